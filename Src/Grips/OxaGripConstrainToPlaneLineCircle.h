// Keeps a dragged grip in polar terms about a fixed centre: in the plane through the centre (or
// free while nothing is locked, when asked), with two locks that typed values set: a circle
// about the centre (a distance) and a line through it (a direction); with both the grip sits
// where the ray of the line meets the circle.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"
#include "Grips/OxaGripTwoLocks.h"

#include <cstdint>

class KoGeCircArc3d;
class KoGeLine3d;
class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToPlaneLineCircle : public OxaGripConstraintCursorBased,
                                                         public OxaGripTwoLocks {
    OXACORE_RX_DECLARE(OxaGripConstrainToPlaneLineCircle);

    enum LockBits : std::uint8_t { kLine = 1, kCircle = 2 };

    OxaGripConstrainToPlaneLineCircle(OxaGrip* grip, const KoGePoint3d& centre, const KoGeVector3d& normal,
                                      bool freeWhenUnlocked);
    ~OxaGripConstrainToPlaneLineCircle() override;

    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    // Index 0 takes a distance (the circle), index 1 a direction (the line); a lock made before
    // keeps the value typed for it.
    Kova::ErrorStatus switchConstraint(int index, const KoGeVector3d& offset) override;
    // The typed distance is laid off along the grip's current direction from the centre, the
    // typed direction at the grip's current distance.
    bool calculateOffsetVec(OxaGripDimSetValue* setValue, double value, const KoGeVector3d& offset,
                            KoGeVector3d& result) override;
    void releaseInnerConstraints() override;
    bool allInnerConstraintsInitialized() const override;

    Kova::ErrorStatus initLinearConstraint(const KoGeVector3d& offset);
    Kova::ErrorStatus initCircularConstraint(const KoGeVector3d& offset);
    Kova::ErrorStatus releaseLinearConstraint();
    Kova::ErrorStatus releaseCircularConstraint();

    virtual Kova::ErrorStatus drawPlaneConstraintGraphics(OxaStreamKova* stream);
    virtual Kova::ErrorStatus drawLineConstraintGraphics(OxaStreamKova* stream);
    virtual Kova::ErrorStatus drawCircleConstraintGraphics(OxaStreamKova* stream);
    virtual Kova::ErrorStatus drawLineAndCircleConstraintGraphics(OxaStreamKova* stream);
    virtual Kova::ErrorStatus processPlane(KoGePoint3d& result);
    virtual Kova::ErrorStatus processLineConstraint(KoGePoint3d& result);
    virtual Kova::ErrorStatus processCircleConstraint(KoGePoint3d& result);
    virtual Kova::ErrorStatus processLinearAndCircleConstraint(KoGePoint3d& result);

    // The projection, the cursor line, the swept angle and the change of radius.
    void drawCommonGraphics(OxaStreamKova* stream);

    const KoGePoint3d& centre() const { return m_centre; }
    const KoGeVector3d& lineDirection() const { return m_lineDir; }
    const KoGeCircArc3d* circle() const { return m_circle; }
    const KoGeLine3d* line() const { return m_line; }

    bool drawProjectionLine() const { return m_drawProjection; }
    void setDrawProjectionLine(bool on) { m_drawProjection = on; }
    bool drawCursorLine() const { return m_drawCursor; }
    void setDrawCursorLine(bool on) { m_drawCursor = on; }
    bool drawArc() const { return m_drawArc; }
    void setDrawArc(bool on) { m_drawArc = on; }
    bool drawRadialLine() const { return m_drawRadial; }
    void setDrawRadialLine(bool on) { m_drawRadial = on; }

private:
    Kova::ErrorStatus buildLock(std::uint8_t bit, const KoGeVector3d& offset) override;
    KoGePoint3d onPlane() const;
    // Type 1 with the badge while the grip stands on the centre.
    void pushAtCentre(OxaStreamKova* stream);

    KoGeVector3d m_normal;
    KoGePlane* m_plane = nullptr;
    KoGeVector3d m_lineDir{0, 0, 0};
    KoGeLine3d* m_line = nullptr;
    KoGeCircArc3d* m_circle = nullptr;
    KoGePoint3d m_centre;
    bool m_drawProjection = true;
    bool m_drawCursor = true;
    bool m_drawArc = true;
    bool m_drawRadial = true;
    bool m_freeWhenUnlocked;
};
