// Annotation scales: the drawing's list of scales (paper units to drawing units) and the current one
// (CANNOSCALE). The list is kept in the named-object dictionary, so files and copies carry it.
#pragma once

#include "KoStatus.h"
#include "rx/KoRxObject.h"

#include <cstdint>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbViewport;

class KoDbAnnotationScale {
public:
    KoDbAnnotationScale() = default;
    KoDbAnnotationScale(const wchar_t* name, double paperUnits, double drawingUnits);

    Kova::ErrorStatus getName(std::wstring& name) const;
    Kova::ErrorStatus setName(const wchar_t* name);
    Kova::ErrorStatus getPaperUnits(double& units) const;
    Kova::ErrorStatus setPaperUnits(double units);
    Kova::ErrorStatus getDrawingUnits(double& units) const;
    Kova::ErrorStatus setDrawingUnits(double units);
    // Paper units per drawing unit; 3 when the drawing units are 0.
    Kova::ErrorStatus getScale(double& scale) const;
    // Identifies the scale within its drawing (0 for a scale not in a drawing's list).
    std::int64_t uniqueIdentifier() const { return m_id; }
    void setUniqueIdentifier(std::int64_t id) { m_id = id; }
    bool matchScaleId(std::int64_t id) const { return m_id != 0 && m_id == id; }

private:
    std::wstring m_name = L"1:1";
    double m_paper = 1.0, m_drawing = 1.0;
    std::int64_t m_id = 0;
};

class KoDbAnnotationScaleReactor : public KoRxObject {
public:
    KORX_DECLARE(KoDbAnnotationScaleReactor);
    ~KoDbAnnotationScaleReactor() override = default;
    // The current scale of the drawing (or of a viewport, when one is given) changed.
    virtual void annotationScaleChanged(const KoDbDatabase* db, const KoDbViewport* viewport,
                                        const KoDbAnnotationScale* scale, bool toBeDestroyed) = 0;
};

// Reactors of every drawing of the host; not owned. false for null or one added twice.
bool kodbAddAnnotationScaleReactor(KoDbAnnotationScaleReactor* reactor);
bool kodbRemoveAnnotationScaleReactor(KoDbAnnotationScaleReactor* reactor);

// Name of the drawing's scale list in the named-object dictionary.
const wchar_t* kodbAnnotationScaleCollectionName();

// The drawing's scales in list order.
std::vector<KoDbAnnotationScale> kodbAnnotationScales(const KoDbDatabase* db);
// Adds a scale to the drawing's list; 23 when a scale of that name is there.
Kova::ErrorStatus kodbAddAnnotationScale(KoDbDatabase* db, const KoDbAnnotationScale& scale);
