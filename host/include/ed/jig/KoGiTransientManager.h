// Transient graphics: drawables shown over the drawing without being part of it (drags,
// previews, rollover markers), and the temporary vectors of koedGrDraw. Both belong to the
// document and the viewports they were drawn in, and are kept as recordings, one for each
// viewport in that viewport's view, that TRANSIENTS lists and a PLOT run during a command draws.
#pragma once

#include "KoResbuf.h"
#include "ge/KoArray.h"
#include "gi/KoGiDrawable.h"
#include "gi/KoGiRecorder.h"

#include <cstdint>
#include <vector>

class KoApDocument;
class KoDbEntity;

enum KoGiTransientDrawingMode {
    kKoGiMain = 0,
    kKoGiSprite,
    kKoGiDirectShortTerm,
    kKoGiHighlight,
    kKoGiDirectTopmost,
    kKoGiContrast,
    kKoGiDrawingModeCount,
};

class KoGiTransientManager {
public:
    struct KoShown {
        int viewport = 0;
        kohost::KoGiRecording graphics; // drawn in that viewport's view
    };
    struct KoTransient {
        KoGiDrawable* drawable = nullptr;
        KoGiTransientDrawingMode mode = kKoGiMain;
        int subDrawingMode = 0;
        std::vector<int> viewports; // empty: every viewport of the space worked in
        kohost::KoGiRecording graphics; // as drawn in the current viewport (else the first shown)
        std::vector<KoShown> shown;
        std::uint64_t document = 0; // kohost::documentSerial() of the document it was added in
        int updates = 0;
    };

    virtual ~KoGiTransientManager() = default;

    // Shows the drawable in the viewports listed of the current document (for an empty list,
    // every viewport that shows the space worked in). False for a null drawable, a bad mode or
    // a drawable already shown.
    virtual bool addTransient(KoGiDrawable* drawable, KoGiTransientDrawingMode mode, int subDrawingMode,
                              const KoArray<int>& viewportNumbers);
    // Takes it away from the viewports listed (from all for an empty list).
    virtual bool eraseTransient(KoGiDrawable* drawable, const KoArray<int>& viewportNumbers);
    virtual bool eraseTransients(KoGiTransientDrawingMode mode, int subDrawingMode,
                                 const KoArray<int>& viewportNumbers);
    // Draws it again after it changed.
    virtual void updateTransient(KoGiDrawable* drawable, const KoArray<int>& viewportNumbers);
    // A sub-mode of the mode that no transient uses; 0 (eOk) with the mode in subDrawingMode.
    virtual int getFreeSubDrawingMode(KoGiTransientDrawingMode mode, int& subDrawingMode,
                                      const KoArray<int>& viewportNumbers);

    const std::vector<KoTransient>& transients() const { return m_transients; }
    const KoTransient* find(const KoGiDrawable* drawable) const;

private:
    std::vector<KoTransient> m_transients;
};

KoGiTransientManager* kogiGetTransientManager();

// A temporary vector between two points of the user coordinate system, in a colour index
// (-1 draws in exclusive-or ink: drawing the same vector again takes it away), highlighted
// when hl is nonzero. Returns 5100. A regeneration clears them.
int koedGrDraw(const kods_point from, const kods_point to, int color, int hl);

namespace kohost {

// Shows a database entity (drawn by its own worldDraw/viewportDraw) as a transient.
class KoEdEntityDrawable : public KoGiDrawable {
public:
    explicit KoEdEntityDrawable(KoDbEntity* entity = nullptr) : m_entity(entity) {}
    void setEntity(KoDbEntity* entity) { m_entity = entity; }
    KoDbEntity* entity() const { return m_entity; }
    bool isPersistent() const override { return false; }
    void setGsNode(KoGsNode* node) override { m_node = node; }
    KoGsNode* gsNode() const override { return m_node; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits* traits) override;
    bool subWorldDraw(KoGiWorldDraw* wd) override;
    void subViewportDraw(KoGiViewportDraw* vd) override;

private:
    KoDbEntity* m_entity;
    KoGsNode* m_node = nullptr;
};

struct KoGrDrawVector {
    KoGePoint3d from, to; // world
    int color = 0;
    bool highlight = false;
    int viewport = 0; // the viewport current when it was drawn
};
// The vectors of the current document.
const std::vector<KoGrDrawVector>& grDrawVectors();
// Takes the current document's vectors away (a regeneration does).
void clearGrDraw();

// A number that tells documents apart for as long as the host runs (0: no document).
std::uint64_t documentSerial(KoApDocument* doc);
// What is drawn over the drawing in a viewport of the current document: the transients shown
// there, then the vectors drawn in it (each a two-point polyline in its colour; exclusive-or
// ink as colour 7).
KoGiRecording screenGraphics(int viewport);

} // namespace kohost
