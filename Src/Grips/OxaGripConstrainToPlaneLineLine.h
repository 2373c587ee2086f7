// Keeps a dragged grip in the plane through its base point; typed values lock it further: an x
// value onto a line along the y direction, a y value onto a line along the x direction, both
// onto the point where the two lines meet.
#pragma once

#include "Grips/OxaGripConstraintCursorBased.h"
#include "Grips/OxaGripTwoLocks.h"

#include <cstdint>

class KoGeLine3d;
class KoGePlane;

class OXACORE_EXPORT OxaGripConstrainToPlaneLineLine : public OxaGripConstraintCursorBased,
                                                       public OxaGripTwoLocks {
    OXACORE_RX_DECLARE(OxaGripConstrainToPlaneLineLine);

    // Lock bits: the X line runs along the x direction and fixes the y coordinate.
    enum LockBits : std::uint8_t { kLineX = 1, kLineY = 2 };

    OxaGripConstrainToPlaneLineLine(OxaGrip* grip, const KoGeVector3d& xDir, const KoGeVector3d& yDir,
                                    const KoGeVector3d& normal);
    ~OxaGripConstrainToPlaneLineLine() override;

    void init();

    Kova::ErrorStatus process(KoGePoint3d& result) override;
    Kova::ErrorStatus draw(OxaStreamKova* stream) override;

    // Index 0 takes an x value (the Y line), index 1 a y value (the X line); a line locked
    // before keeps the value typed for it.
    Kova::ErrorStatus switchConstraint(int index, const KoGeVector3d& offset) override;
    bool calculateOffsetVec(OxaGripDimSetValue* setValue, double value, const KoGeVector3d& offset,
                            KoGeVector3d& result) override;
    void releaseInnerConstraints() override;
    bool allInnerConstraintsInitialized() const override;

    Kova::ErrorStatus initConstraintLineX(const KoGeVector3d& offset);
    Kova::ErrorStatus initConstraintLineY(const KoGeVector3d& offset);
    Kova::ErrorStatus releaseConstraintLineX();
    Kova::ErrorStatus releaseConstraintLineY();

    virtual Kova::ErrorStatus processPlane(KoGePoint3d& result);
    virtual Kova::ErrorStatus processLineX(KoGePoint3d& result);
    virtual Kova::ErrorStatus processLineY(KoGePoint3d& result);
    virtual Kova::ErrorStatus processLineXLineY(KoGePoint3d& result);

    const KoGePlane* plane() const { return m_plane; }
    const KoGeLine3d* lineX() const { return m_lineX; }
    const KoGeLine3d* lineY() const { return m_lineY; }

    bool drawProjectionLine() const { return m_drawProjection; }
    void setDrawProjectionLine(bool on) { m_drawProjection = on; }
    bool drawCursorLine() const { return m_drawCursor; }
    void setDrawCursorLine(bool on) { m_drawCursor = on; }
    bool drawAxisLines() const { return m_drawAxis; }
    void setDrawAxisLines(bool on) { m_drawAxis = on; }

private:
    // Builds the line of one lock through the base point + offset; 3 for a direction the
    // working plane cannot hold.
    Kova::ErrorStatus initLine(KoGeLine3d*& line, KoGeVector3d& dir, std::uint8_t bit,
                               const KoGeVector3d& offset);
    Kova::ErrorStatus buildLock(std::uint8_t bit, const KoGeVector3d& offset) override;
    // The raw cursor point brought into the working plane.
    KoGePoint3d onPlane() const;

    KoGeVector3d m_normal;
    KoGePlane* m_plane = nullptr;
    KoGeVector3d m_xDir;
    KoGeVector3d m_yDir;
    KoGeLine3d* m_lineX = nullptr;
    KoGeLine3d* m_lineY = nullptr;
    bool m_drawProjection = true;
    bool m_drawCursor = true;
    bool m_drawAxis = false;
};
