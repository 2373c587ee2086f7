// Transient graphics: drawables shown over the drawing without being part of it (drags,
// previews, rollover markers), and the temporary vectors of koedGrDraw. Both are kept as
// recordings that the host's display and tests read.
#pragma once

#include "KoResbuf.h"
#include "ge/KoArray.h"
#include "gi/KoGiDrawable.h"
#include "gi/KoGiRecorder.h"

#include <vector>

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
    struct KoTransient {
        KoGiDrawable* drawable = nullptr;
        KoGiTransientDrawingMode mode = kKoGiMain;
        int subDrawingMode = 0;
        std::vector<int> viewports; // empty: every viewport
        kohost::KoGiRecording graphics;
        int updates = 0;
    };

    virtual ~KoGiTransientManager() = default;

    // Shows the drawable in the viewports listed (every one for an empty list). False for
    // a null drawable, a bad mode or a drawable already shown.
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
};
const std::vector<KoGrDrawVector>& grDrawVectors();
void clearGrDraw();

} // namespace kohost
