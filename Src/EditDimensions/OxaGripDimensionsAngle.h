// One angular dynamic dimension for a grip: about a centre from a first arm point over an arc
// point to a second arm point. Made with three points the second arm is the grip and the hot
// dimension follows the drag; made with four the owner supplies every point.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"

#include <memory>
#include <optional>

class OxaEditDimensionAngle;

class OXACORE_EXPORT OxaGripDimensionsAngle : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsAngle);

    OxaGripDimensionsAngle(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoGePoint3d& firstArm,
                           const KoGePoint3d& arcPoint, const KoGePoint3d& secondArm,
                           const KoGePoint3d& centre, const KoGeVector3d& normal, const KoGeVector3d& viewDir,
                           double offset, short baseArg, short editFlags);
    OxaGripDimensionsAngle(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoGePoint3d& firstArm,
                           const KoGePoint3d& arcPoint, const KoGePoint3d& centre, const KoGeVector3d& normal,
                           const KoGeVector3d& viewDir, double offset, short baseArg, short editFlags);
    ~OxaGripDimensionsAngle() override;

    void cleanUp() override;
    // The hover dimension is kept until the next hover request or cleanUp: the caller's array
    // holds its data.
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale,
                                       KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    // The points of the next hot update of a four-point set; the centre is that of the arc
    // through the three (not for a grip-dependent set).
    virtual void updateValues(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                              const KoGePoint3d& secondArm);
    // Ignored while a point lies on the centre; three arms in one direction all become the first.
    virtual void updateValues(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                              const KoGePoint3d& secondArm, const KoGePoint3d& centre);
    virtual void setFlipOffset(double offset) { m_flipOffset = offset; }
    virtual double offset() const { return m_offset; }
    // The offset the dimension takes outside when the arc is too small for it inside.
    virtual double flipOffset() const { return m_flipOffset; }
    // The second arm at that angle from the first (radians); a grip-dependent set ignores it.
    virtual void setAngle(double angle);

    void setCCWRotationPositive(bool on) { m_ccwPositive = on; }
    void setCursorPositionSensitive(bool on) { m_cursorSensitive = on; }

    const KoGeVector3d& normal() const { return m_normal; }
    bool isGripDependent() const { return m_gripDependent; }
    OxaEditDimensionAngle* hotDimension() const { return m_hotDim; }
    OxaEditDimensionAngle* hoverDimension() const { return m_hoverDim.get(); }
    // Null while not set.
    const KoGePoint3d* pendingFirstArm() const { return m_pendingFirst.get(); }
    const KoGePoint3d* pendingArcPoint() const { return m_pendingArc.get(); }
    const KoGePoint3d* pendingSecondArm() const { return m_pendingSecond.get(); }
    const KoGePoint3d* pendingCentre() const { return m_pendingCentre.get(); }

protected:
    OxaEditDimensionAngle* makeDimension(const KoGePoint3d& first, const KoGePoint3d& arc,
                                         const KoGePoint3d& second, int placement, void* appData) const;
    // What every dimension of the set takes each time: the reference normal, the rotation sense
    // when one is set, the spacing and the arrowheads.
    void prepare(OxaEditDimensionAngle* dim, const std::optional<bool>& ccw) const;
    // Outside with the flip offset when the arc of that radius has no room for the dimension
    // inside.
    void place(OxaEditDimensionAngle* dim, int placement, double spacing, double radius) const;
    void keepHover(OxaEditDimensionAngle* dim, KoArray<KoDbDimData*>& dims);
    static void detach(OxaGripDimSetValue* setValue, OxaEditDimensionAngle*& dim);
    static void setPoint(OxaRefPtr<KoGePoint3d>& holder, const KoGePoint3d& point);

    KoGeVector3d m_normal;
    KoGePoint3d m_centre;
    KoGePoint3d m_first;
    KoGePoint3d m_arc;
    KoGePoint3d m_second;
    OxaRefPtr<KoGePoint3d> m_pendingCentre;
    OxaRefPtr<KoGePoint3d> m_pendingFirst;
    OxaRefPtr<KoGePoint3d> m_pendingSecond;
    OxaRefPtr<KoGePoint3d> m_pendingArc;
    double m_offset;
    double m_flipOffset;
    OxaRefPtr<OxaGripDimSetValue> m_setValue;
    OxaEditDimensionAngle* m_hotDim = nullptr;
    bool m_gripDependent = true;
    std::uint32_t m_editFlags;
    std::optional<bool> m_ccwPositive;
    bool m_cursorSensitive = false;
    int m_placement = 1;

private:
    void construct(const KoGeVector3d& normal, const KoGeVector3d& viewDir);

    std::unique_ptr<OxaEditDimensionAngle> m_hoverDim;
};
