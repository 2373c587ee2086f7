// Finds the curve of the streamed objects nearest a pick point: nothing is drawn, every line
// segment (measured in the view plane, so depth does not count) and every circular arc is
// measured, and the nearest segment and the nearest arc are kept. One stream serves one
// search; its results are read directly after streaming.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaStreamKova.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

#include <cstdint>
#include <vector>

class KoDbBlockReference;

class OXACORE_EXPORT OxaStreamClosestCurve : public OxaStreamKova {
    OXACORE_RX_DECLARE(OxaStreamClosestCurve);

    enum ClosestKind : std::int32_t { kNone = 0, kSegment = 1, kArc = 2 };

    OxaStreamClosestCurve();
    // Segments are projected onto the plane through the origin across the current view.
    OxaStreamClosestCurve(const KoDbDatabase* db, const KoGePoint3d& pickPoint);
    ~OxaStreamClosestCurve() override;

    // Only these entities are measured, also where block references show them; empty: all.
    void setNestedEntityFilter(const KoDbObjectIdArray& ids);

    Kova::ErrorStatus stream(KoDbEntity* entity, bool pushProps = true) override;
    using OxaStreamKova::streamWcs;
    Kova::ErrorStatus streamWcs(const KoGePoint3d& from, const KoGePoint3d& to) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;

    // The distance of the nearest curve kept; infinity when none was.
    double closestSegDistance() const;

    KoGeLineSeg3d m_closestSeg;
    KoGeCircArc3d m_closestArc;
    double m_closestSegDist;
    double m_closestArcDist;
    KoGePoint3d m_pickPoint;
    KoGePlane m_projPlane;
    KoDbObjectIdArray m_nestedEntityFilter{0, 8};
    bool m_skipHatches = true;
    bool m_skipMText = true;
    std::int32_t m_closestKind = kNone;

private:
    // Plays a reference's contents back one entity at a time, so that the filter sees them.
    Kova::ErrorStatus streamReference(KoDbBlockReference* reference);
    // The blocks of the references being played back: a block that holds itself ends there.
    std::vector<KoDbObjectId> m_referencePath;
};
