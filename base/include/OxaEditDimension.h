// Dynamic dimensions of a grip drag: an edit dimension shows one length or angle and takes a
// typed value; a grip's dimension set hands the framework its hover and hot dimensions; a set
// value applies a typed value to the grip.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <cstdint>
#include <optional>
#include <vector>

class KoDbDimData;
class OxaGrip;
class OxaGripConstraint;
class OxaGripDimensions;
class OxaStreamKova;

class OXABASE_EXPORT OxaEditDimension {
public:
    // The dimension-data flag word.
    enum Flags : std::uint32_t { kEditable = 1, kInvisible = 2, kFocal = 4, kEditCleared = 8 };

    OxaEditDimension(const KoDbObjectId& entId, void* appData, bool flag)
        : m_entId(entId), m_appData(appData), m_flag(flag)
    {
    }
    virtual ~OxaEditDimension() = default;
    OxaEditDimension(const OxaEditDimension&) = delete;
    OxaEditDimension& operator=(const OxaEditDimension&) = delete;

    virtual void cleanUp() {}
    virtual void updateDynamicPoint(const KoGePoint3d& /*point*/) {}
    // The typed value as the dimension counts it (a sign, a conversion); unchanged by default.
    virtual double preprocessedInput(const KoGeVector3d& /*dir*/, double value) { return value; }
    virtual Kova::ErrorStatus calculateOffsetVec(double /*value*/, KoGeVector3d& offset)
    {
        offset = KoGeVector3d(0, 0, 0);
        return Kova::eNotApplicable;
    }
    virtual void getDimension(KoArray<KoDbDimData*>& /*dims*/) {}
    // The host dimension data; null until a dimension kind builds it.
    virtual KoDbDimData* dimension() { return m_dimData; }
    // Typed values are in units of the factor (drawing units times the factor).
    virtual void setAlternateDimFactor(double factor) { m_altFactor = factor; }
    virtual void setLowerBound(double bound) { m_lower = bound; }
    virtual void setUpperBound(double bound) { m_upper = bound; }
    // Whether a typed value lies within the bounds that are set (both ends included).
    virtual bool checkRangeValidity(double value) const;
    // A typed value in drawing units; the value itself for a factor of zero.
    virtual double processedValue(double value) const;
    virtual void updateDimension() {}

    std::uint32_t flags() const { return m_flags; }
    // Making a dimension editable clears kEditCleared.
    void setFlags(std::uint32_t flags);
    bool isEditable() const { return m_flags & kEditable; }
    void setEditable(bool on) { setFlags(on ? m_flags | kEditable : m_flags & ~kEditable); }
    void setInvisible(bool on) { setFlags(on ? m_flags | kInvisible : m_flags & ~kInvisible); }
    void setFocal(bool on) { setFlags(on ? m_flags | kFocal : m_flags & ~kFocal); }

    // A zero normal gives the world z axis (the reference normal stays then).
    void setNormal(const KoGeVector3d& normal);
    const KoGeVector3d& normal() const { return m_normal; }
    const KoGeVector3d& referenceNormal() const { return m_refNormal; }
    const KoDbObjectId& entId() const { return m_entId; }
    void* appData() const { return m_appData; }
    bool baseFlag() const { return m_flag; }
    double measurement() const { return m_measurement; }
    void setMeasurement(double value) { m_measurement = value; }
    double baselineSpacing() const { return m_baselineSpacing; }
    void setBaselineSpacing(double spacing) { m_baselineSpacing = spacing; }

protected:
    KoDbObjectId m_entId;
    void* m_appData;
    bool m_flag;
    KoDbDimData* m_dimData = nullptr;
    std::optional<double> m_lower;
    std::optional<double> m_upper;
    double m_altFactor = 1.0;
    KoGeVector3d m_normal{0, 0, 1};
    KoGeVector3d m_refNormal{0, 0, 1};
    double m_baselineSpacing = 0.0;
    std::uint32_t m_flags = 0;
    double m_measurement = 0.0;
    bool m_positiveDirSet = false;
};

// Switches a grip's constraint to the inner lock that fits a hot dimension.
class OXABASE_EXPORT OxaGripDynamicConstraintSwitch {
public:
    explicit OxaGripDynamicConstraintSwitch(OxaGripConstraint* constraint) : m_constraint(constraint) {}
    virtual ~OxaGripDynamicConstraintSwitch() = default;
    OxaGripConstraint* constraint() const { return m_constraint; }
    // Which inner lock the dimension edits: its place in the list given, -1 when not listed.
    int constraintIndexFor(const OxaEditDimension* dim) const;
    void setDimensionOrder(std::vector<const OxaEditDimension*> order) { m_order = std::move(order); }

private:
    OxaGripConstraint* m_constraint;
    std::vector<const OxaEditDimension*> m_order;
};

// The application data of a hot edit dimension: applies a typed value to the grip.
class OXABASE_EXPORT OxaGripDimSetValue {
public:
    OxaGripDimSetValue(OxaEditDimension* dim, OxaGripDimensions* dims,
                       OxaGripDynamicConstraintSwitch* sw = nullptr)
        : m_dim(dim), m_dims(dims), m_switch(sw)
    {
    }
    virtual ~OxaGripDimSetValue() = default;
    OxaEditDimension* hotDimension() const { return m_dim; }
    OxaGripDimensions* dimensionSet() const { return m_dims; }
    OxaGripDynamicConstraintSwitch* dynamicConstraintSwitch() const { return m_switch; }

private:
    OxaEditDimension* m_dim;
    OxaGripDimensions* m_dims;
    OxaGripDynamicConstraintSwitch* m_switch;
};

// A grip's dimension set: the hover and hot dimensions the framework shows for the grip.
class OXABASE_EXPORT OxaGripDimensions {
public:
    OxaGripDimensions(OxaGrip* grip, short kind) : m_grip(grip), m_kind(kind) {}
    virtual ~OxaGripDimensions() = default;
    OxaGripDimensions(const OxaGripDimensions&) = delete;
    OxaGripDimensions& operator=(const OxaGripDimensions&) = delete;

    virtual void reorient(const KoGeVector3d& /*xDir*/, const KoGeVector3d& /*yDir*/) {}
    virtual Kova::ErrorStatus draw(OxaStreamKova* /*stream*/) { return Kova::eOk; }
    virtual void cleanUp() {}
    virtual Kova::ErrorStatus getHoverDimensions(KoArray<KoDbDimData*>& /*dims*/, double /*pixelSize*/)
    {
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getHotDimensions(KoArray<KoDbDimData*>& /*dims*/, double /*pixelSize*/)
    {
        return Kova::eNotApplicable;
    }
    virtual void updateDimensions() {}
    virtual void setDimensionInvisible(bool on) { m_invisible = on; }
    virtual void appendSetDimValuesAt(const KoGePoint3d& /*point*/) {}
    virtual void setupSwitchConstraint(OxaGripDynamicConstraintSwitch* /*sw*/) {}
    virtual double preprocessedInput(OxaEditDimension* /*dim*/, double value) { return value; }
    virtual void update() {}

    OxaGrip* grip() const { return m_grip; }
    short kind() const { return m_kind; }
    bool isDimensionInvisible() const { return m_invisible; }
    void setSpacingScale(double scale) { m_spacingScale = scale; }
    double spacingScale() const { return m_spacingScale; }
    void setSpacingDistance(double distance) { m_spacingDistance = distance; }
    double spacingDistance() const { return m_spacingDistance; }
    void setViewDir(const KoGeVector3d& dir) { m_viewDir = dir; }
    const KoGeVector3d& viewDir() const { return m_viewDir; }
    void setNormalUnmodified(const KoGeVector3d& normal) { m_refNormal = normal; }
    const KoGeVector3d& referenceNormal() const { return m_refNormal; }
    // Whether the set draws guide graphics of its own.
    void setupGraphics(bool on) { m_graphics = on; }
    bool hasGraphics() const { return m_graphics; }

private:
    OxaGrip* m_grip;
    short m_kind;
    bool m_invisible = false;
    double m_spacingScale = 1.0;
    double m_spacingDistance = 0.0;
    KoGeVector3d m_viewDir{0, 0, 1};
    KoGeVector3d m_refNormal{0, 0, 1};
    bool m_graphics = false;
};
