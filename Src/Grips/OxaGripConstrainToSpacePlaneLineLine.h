// Lets a dragged grip move freely in space until typed coordinates lock it: the first locks it
// onto the plane on which that coordinate is constant, each further one onto a line in that
// plane, two lines fixing a point. The three axes are the constructor's.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"

#include <cstdint>

class KoGeLine3d;
class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToSpacePlaneLineLine : public OxaGripConstraintCursorBased {
    OXACORE_RX_DECLARE(OxaGripConstrainToSpacePlaneLineLine);

    enum LockBits : std::uint8_t { kPlane = 1, kLineX = 2, kLineY = 4 };

    OxaGripConstrainToSpacePlaneLineLine(OxaGrip* grip, const KoGeVector3d& xDir, const KoGeVector3d& yDir,
                                         const KoGeVector3d& zDir);
    ~OxaGripConstrainToSpacePlaneLineLine() override;

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    // The grip's axes are the constraint's x and y axes.
    Kova::ErrorStatus processGripXYAxes(KoGeVector3d& xAxis, KoGeVector3d& yAxis) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    // Index 0, 1, 2: a typed x, y, z coordinate (as an offset from the base point). A lock made
    // before keeps the coordinate typed for it; a failed lock answers its status.
    Kova::ErrorStatus switchConstraint(int index, const KoGeVector3d& offset) override;
    // Computes no offset of its own: false, the result untouched.
    bool calculateOffsetVec(OxaGripDimSetValue* setValue, double value, const KoGeVector3d& offset,
                            KoGeVector3d& result) override;
    // Free again; the plane's axis is remembered.
    void releaseInnerConstraints() override;

    Kova::ErrorStatus initConstraintPlane(const KoGeVector3d& offset);
    Kova::ErrorStatus initConstraintPlaneLineX(const KoGeVector3d& offset);
    Kova::ErrorStatus initConstraintPlaneLineY(const KoGeVector3d& offset);
    Kova::ErrorStatus releaseConstraintPlane();
    Kova::ErrorStatus releaseConstraintPlaneLineX();
    Kova::ErrorStatus releaseConstraintPlaneLineY();

    virtual Kova::ErrorStatus switchConstraintX(const KoGeVector3d& offset);
    virtual Kova::ErrorStatus switchConstraintY(const KoGeVector3d& offset);
    virtual Kova::ErrorStatus switchConstraintZ(const KoGeVector3d& offset);
    virtual Kova::ErrorStatus processPlane(KoGePoint3d& result);
    virtual Kova::ErrorStatus processPlaneLineX(KoGePoint3d& result);
    virtual Kova::ErrorStatus processPlaneLineY(KoGePoint3d& result);
    virtual Kova::ErrorStatus processPlaneLineXLineY(KoGePoint3d& result);

    std::uint8_t lockBits() const { return m_lockBits; }
    // 0 none, 1 x, 2 y, 3 z.
    int planeAxis() const { return m_planeAxis; }
    const KoGePlane* lockPlane() const { return m_lockPlane; }
    const KoGeLine3d* lineX() const { return m_lineX; }
    const KoGeLine3d* lineY() const { return m_lineY; }
    int lineXAxis() const { return m_lineXAxis; }
    int lineYAxis() const { return m_lineYAxis; }

    bool drawProjectionLine() const { return m_drawProjection; }
    void setDrawProjectionLine(bool on) { m_drawProjection = on; }
    bool drawAxisLines() const { return m_drawAxis; }
    void setDrawAxisLines(bool on) { m_drawAxis = on; }

private:
    // The lock plane's normal and its two line directions for a plane axis.
    void setFrame(int axis);
    Kova::ErrorStatus switchAxis(int axis, const KoGeVector3d& offset);
    Kova::ErrorStatus lockLine(std::uint8_t bit, const KoGeVector3d& offset);
    Kova::ErrorStatus initLine(KoGeLine3d*& line, std::uint8_t bit, const KoGeVector3d& along,
                               const KoGeVector3d& kept, const KoGeVector3d& offset);
    KoGePoint3d onLockPlane() const;

    KoGeVector3d m_xDir, m_yDir, m_zDir;
    KoGePlane* m_zPlane = nullptr;
    KoGePlane* m_xPlane = nullptr;
    KoGePlane* m_yPlane = nullptr;
    KoGePlane* m_lockPlane = nullptr;
    KoGeVector3d m_lineXDir{0, 0, 0};
    KoGeVector3d m_lineYDir{0, 0, 0};
    KoGeVector3d m_lockNormal{0, 0, 0};
    KoGeLine3d* m_lineX = nullptr;
    KoGeLine3d* m_lineY = nullptr;
    bool m_drawProjection = true;
    bool m_drawAxis = false;
    std::uint8_t m_lockBits = 0;
    int m_planeAxis = 0;
    int m_lineXAxis = 0;
    int m_lineYAxis = 0;
    // The offsets the two lines were typed with.
    KoGeVector3d m_lineXOffset{0, 0, 0};
    KoGeVector3d m_lineYOffset{0, 0, 0};
};
