// Dynamic dimensions of a grip drag: an edit dimension shows one length or angle and takes a
// typed value; a grip's dimension set hands the framework its hover and hot dimensions; a set
// value applies a typed value to the grip.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRefPtr.h"
#include "OxaUnitVar.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "rx/KoRxClass.h"

#include <cstdint>
#include <utility>
#include <vector>

class KoDbDimData;
class KoDbDimension;
class KoDbEntity;
class OxaDbEntity;
class OxaGrip;
class OxaGripConstraint;
class OxaGripDimensions;
class OxaGripDimSetValue;
class OxaStreamKova;

// The dimension data an edit dimension builds are its own: cleanUp and the destructor delete
// them (with the host dimension they hold); a caller's array only borrows them.
class OXABASE_EXPORT OxaEditDimension : public KoRxObject {
    KORX_DECLARE(OxaEditDimension);

    // The dimension-data flag word (the host's dimension-data flags).
    enum Flags : std::uint32_t { kEditable = 1, kInvisible = 2, kFocal = 4, kEditCleared = 8 };
    // Answers of checkRangeValidity; a value is refused only below or above a bound.
    enum RangeCheck : int { kInRange = 0, kBelowLower = 2, kAboveUpper = 3, kNoBounds = 4 };
    static bool isAccepted(int rangeCheck) { return rangeCheck == kInRange || rangeCheck == kNoBounds; }

    OxaEditDimension(const KoDbObjectId& entId, void* appData, bool flag)
        : m_entId(entId), m_appData(appData), m_flag(flag)
    {
    }
    ~OxaEditDimension() override;
    OxaEditDimension(const OxaEditDimension&) = delete;
    OxaEditDimension& operator=(const OxaEditDimension&) = delete;

    // Releases the dimension data.
    virtual void cleanUp();
    virtual void updateDynamicPoint(const KoGePoint3d& /*point*/) {}
    // The typed value as the dimension counts it (a sign, a conversion); unchanged by default.
    virtual double preprocessedInput(const KoGeVector3d& /*dir*/, double value) { return value; }
    // The grip's displacement from its base point for a typed value; none by default.
    virtual KoGeVector3d calculateOffsetVec(double /*value*/) { return KoGeVector3d(0, 0, 0); }
    virtual void getDimension(KoArray<KoDbDimData*>& /*dims*/) {}
    // The host dimension data; null until a dimension kind builds it.
    virtual KoDbDimData* dimension() { return m_dimData; }
    // Typed values are in units of the factor (drawing units times the factor); answers 0.
    virtual int setAlternateDimFactor(double factor, OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone);
    // Bounds of typed values, counted in the unit given.
    virtual void setLowerBound(double bound, OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone);
    virtual void setUpperBound(double bound, OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone);
    // Where a typed value lies against the bounds that are set (both ends included): a
    // RangeCheck.
    virtual int checkRangeValidity(double value) const;
    // Null while not set.
    const OxaUnitVar* lowerBound() const { return m_lower.get(); }
    const OxaUnitVar* upperBound() const { return m_upper.get(); }
    // A typed value in drawing units; the value itself for a factor of zero.
    virtual double processedValue(double value) const;
    virtual void updateDimension() {}

    std::uint32_t flags() const { return m_flags; }
    // Making a dimension editable clears kEditCleared. The word goes to the dimension data too.
    void setFlags(std::uint32_t flags);
    bool isEditable() const { return m_flags & kEditable; }
    void setEditable(bool on) { setFlags(on ? m_flags | kEditable : m_flags & ~kEditable); }
    void setInvisible(bool on) { setFlags(on ? m_flags | kInvisible : m_flags & ~kInvisible); }
    void setFocal(bool on) { setFlags(on ? m_flags | kFocal : m_flags & ~kFocal); }

    // A zero normal gives the world z axis (the reference normal stays then).
    void setNormal(const KoGeVector3d& normal);
    // The reference normal alone (unit; a zero vector gives the z axis).
    void setNormalUnmodified(const KoGeVector3d& normal)
    {
        m_refNormal = normal.isZeroLength() ? KoGeVector3d(0, 0, 1) : normal.normal();
    }
    const KoGeVector3d& normal() const { return m_normal; }
    const KoGeVector3d& referenceNormal() const { return m_refNormal; }
    const KoDbObjectId& entId() const { return m_entId; }
    void* appData() const { return m_appData; }
    // The application data go to the dimension data too, when they exist.
    void setAppData(void* appData);
    bool baseFlag() const { return m_flag; }
    double measurement() const { return m_measurement; }
    void setMeasurement(double value) { m_measurement = value; }
    double baselineSpacing() const { return m_baselineSpacing; }
    void setBaselineSpacing(double spacing) { m_baselineSpacing = spacing; }
    // The scale of the view the dimension is shown in (what one pixel measures).
    double spacingScale() const { return m_spacingScale; }
    void setSpacingScale(double scale) { m_spacingScale = scale; }

    // The framework's value function of every edit dimension's data: hands a typed value to the
    // set value in the data's application data and answers the grip's displacement; without a
    // set value, or when it refuses the value, the data are told the refusal and the offset
    // stays as it was.
    static KoGeVector3d dimValueCallback(KoDbDimData* data, KoDbEntity* entity, double value,
                                         const KoGeVector3d& offset);

protected:
    // New dimension data that own the dimension and carry the application data, the flags and
    // the framework's value function; null for a null dimension.
    static KoDbDimData* createDimData(KoDbDimension* dimension, void* appData, std::uint32_t flags);
    // Takes a new host dimension into new dimension data owned here, owner and flags set; false
    // (the dimension deleted) when no data could be made.
    bool adoptDimension(KoDbDimension* dimension);
    // Appends the dimension data on the call that builds them only (dimension builds them).
    void appendOnBuild(KoArray<KoDbDimData*>& dims);
    // The base flag, owner and application data given anew to a set-up.
    void setOwner(void* appData, const KoDbObjectId& entId, bool flag);
    // Turns the normal to face refDir; nothing else follows it.
    void faceNormalTo(const KoGeVector3d& refDir);

    KoDbObjectId m_entId;
    void* m_appData;
    bool m_flag;
    KoDbDimData* m_dimData = nullptr;
    OxaRefPtr<OxaUnitVar> m_lower;
    OxaRefPtr<OxaUnitVar> m_upper;
    double m_altFactor = 1.0;
    KoGeVector3d m_normal{0, 0, 1};
    KoGeVector3d m_refNormal{0, 0, 1};
    double m_baselineSpacing = 0.0;
    std::uint32_t m_flags = 0;
    double m_measurement = 0.0;
    bool m_positiveDirSet = false;
    double m_spacingScale = 1.0;
};

// Switches a grip's constraint to the inner lock that a set value's typed values set. A grip
// dimension set tells it the lock of each of its set values (setupSwitchConstraint).
class OXABASE_EXPORT OxaGripDynamicConstraintSwitch {
public:
    explicit OxaGripDynamicConstraintSwitch(OxaGripConstraint* constraint) : m_constraint(constraint) {}
    virtual ~OxaGripDynamicConstraintSwitch() = default;
    OxaGripConstraint* constraint() const { return m_constraint; }
    // Which inner lock the set value's typed values set; -1 for a set value not told of.
    int constraintIndexFor(const OxaGripDimSetValue* setValue) const;
    // A negative index forgets the set value.
    void setConstraintIndex(const OxaGripDimSetValue* setValue, int index);

private:
    OxaGripConstraint* m_constraint;
    std::vector<std::pair<const OxaGripDimSetValue*, int>> m_locks;
};

// The application data of a hot edit dimension: applies a typed value to the grip. The grip,
// the dimension set and the switch are not owned; the dimension set that makes the hot
// dimension links it here.
class OXABASE_EXPORT OxaGripDimSetValue {
public:
    explicit OxaGripDimSetValue(OxaGrip* grip, OxaGripDimensions* dims = nullptr,
                                OxaGripDynamicConstraintSwitch* sw = nullptr)
        : m_grip(grip), m_dims(dims), m_switch(sw)
    {
    }
    virtual ~OxaGripDimSetValue() = default;
    OxaGripDimSetValue(const OxaGripDimSetValue&) = delete;
    OxaGripDimSetValue& operator=(const OxaGripDimSetValue&) = delete;

    OxaGrip* grip() const { return m_grip; }
    OxaEditDimension* hotDimension() const { return m_dim; }
    void setHotDimension(OxaEditDimension* dim) { m_dim = dim; }
    // A set that preprocesses the typed values of this set value (null when none does).
    OxaGripDimensions* dimensionSet() const { return m_dims; }
    void setDimensionSet(OxaGripDimensions* dims) { m_dims = dims; }
    OxaGripDynamicConstraintSwitch* dynamicConstraintSwitch() const { return m_switch; }
    void setDynamicConstraintSwitch(OxaGripDynamicConstraintSwitch* sw) { m_switch = sw; }

    // A typed value: the hot dimension checks and converts it, it and the dimension set
    // preprocess it, and the displacement it gives (through the constraint's inner lock when
    // the switch knows the dimension, else the dimension's own) becomes the grip's proposed
    // point off its base point. offset is the drag's displacement now. eInvalidInput without a
    // hot dimension or for a value that is no number, eOutOfRange when the dimension refuses
    // the value; the grip stays then.
    virtual Kova::ErrorStatus setDimValue(double value, const KoGeVector3d& offset, KoGeVector3d& result);
    // A typed value that changes the entity (open for write) itself rather than moving the grip:
    // the offset form reports the displacement it applied. Not applicable by default.
    virtual Kova::ErrorStatus setDimValue2(OxaDbEntity* /*entity*/, double /*value*/, KoGeVector3d& /*appliedOffset*/)
    {
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus setDimValue2(OxaDbEntity* /*entity*/, double /*value*/) { return Kova::eNotApplicable; }
    // The framework's road to the two above: the hot dimension checks and converts the value as
    // for setDimValue, then the offset form and, when it does not apply, the plain form get it.
    // eNotApplicable when neither applies (the value then goes to setDimValue); appliedOffset is
    // zero unless the offset form reports one.
    Kova::ErrorStatus applyToEntity(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset);

private:
    OxaGrip* m_grip;
    OxaEditDimension* m_dim = nullptr;
    OxaGripDimensions* m_dims;
    OxaGripDynamicConstraintSwitch* m_switch;
};

// A grip's dimension set: the hover and hot dimensions the framework shows for the grip.
class OXABASE_EXPORT OxaGripDimensions : public KoRxObject {
    KORX_DECLARE(OxaGripDimensions);

    // The kinds of angle a rotating grip's set labels: its arc point, the whole angle, the
    // change of angle.
    enum dimType : int { kArcPoint = 0, kWholeAngle = 1, kDeltaAngle = 2 };

    OxaGripDimensions(OxaGrip* grip, short kind) : m_grip(grip), m_kind(kind) {}
    ~OxaGripDimensions() override = default;
    OxaGripDimensions(const OxaGripDimensions&) = delete;
    OxaGripDimensions& operator=(const OxaGripDimensions&) = delete;

    virtual void reorient(const KoGeVector3d& /*xDir*/, const KoGeVector3d& /*yDir*/) {}
    virtual Kova::ErrorStatus draw(OxaStreamKova* /*stream*/) { return Kova::eOk; }
    virtual void cleanUp() {}
    // The dimensions shown while the cursor rests on the grip (hover) and while it is dragged
    // (hot), appended to dims; scale is the size of a pixel in drawing units (0 when unknown).
    virtual Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& /*entId*/, double /*scale*/,
                                                 KoArray<KoDbDimData*>& /*dims*/)
    {
        return Kova::eNotApplicable;
    }
    virtual Kova::ErrorStatus getHotDimensions(const KoDbObjectId& /*entId*/, double /*scale*/,
                                               KoArray<KoDbDimData*>& /*dims*/)
    {
        return Kova::eNotApplicable;
    }
    // The grip moved: the hot dimensions follow.
    virtual void updateDimensions(const KoDbEntity* /*entity*/, KoArray<KoDbDimData*>* /*dims*/) {}
    virtual void setDimensionInvisible(bool on) { m_invisible = on; }
    // The set values that the dimension data carry (their application data), each once, appended
    // to values in the order of the data: a set's hot dimensions carry the set values that
    // apply what is typed into them.
    virtual void appendSetDimValuesAt(const KoArray<KoDbDimData*>& dims, std::vector<OxaGripDimSetValue*>& values);
    // Lets typed values reach the inner locks of the switch's constraint: the set values of the
    // hot dimensions given (as appendSetDimValuesAt lists them) set the locks lockIndex,
    // lockIndex + 1, ... in turn. A set value that has no switch yet is linked to this one, and
    // to this set when it has no dimension set; one linked to another switch is left alone.
    virtual void setupSwitchConstraint(OxaGripDynamicConstraintSwitch* sw, int lockIndex,
                                       const KoArray<KoDbDimData*>& hot);
    // Undoes setupSwitchConstraint for the switch: its set values are unlinked from it and
    // from this set where setupSwitchConstraint linked them.
    void releaseSwitchConstraint(OxaGripDynamicConstraintSwitch* sw, const KoArray<KoDbDimData*>& hot);
    // The set's own preparation of a value typed for one of its set values: true with the
    // prepared value in result; false (result untouched) for a value it does not prepare.
    virtual bool preprocessedInput(OxaGripDimSetValue* /*setValue*/, const KoGeVector3d& /*offset*/,
                                   double /*value*/, double& /*result*/)
    {
        return false;
    }
    virtual void update() {}

    // Whether the framework shows hover and hot dimensions now (the user can switch them off).
    bool isHoverDimension() const { return m_hoverOn; }
    void setHoverDimension(bool on) { m_hoverOn = on; }
    bool isHotDimension() const { return m_hotOn; }
    void setHotDimension(bool on) { m_hotOn = on; }
    // Keeps of the edit flags what a set understands: 1 editable, 2 focal; a focal dimension
    // takes the typed value, so focal without editable is dropped.
    static void verifyDimEdit(std::uint32_t& flags);

    OxaGrip* grip() const { return m_grip; }
    short kind() const { return m_kind; }
    bool isDimensionInvisible() const { return m_invisible; }
    void setSpacingScale(double scale) { m_spacingScale = scale; }
    double spacingScale() const { return m_spacingScale; }
    void setSpacingDistance(double distance) { m_spacingDistance = distance; }
    double spacingDistance() const { return m_spacingDistance; }
    void setViewDir(const KoGeVector3d& dir) { m_viewDir = dir; }
    const KoGeVector3d& viewDir() const { return m_viewDir; }
    // The normal as the owner gave it (unit; a zero vector gives the z axis).
    void setNormalUnmodified(const KoGeVector3d& normal)
    {
        m_refNormal = normal.isZeroLength() ? KoGeVector3d(0, 0, 1) : normal.normal();
    }
    const KoGeVector3d& referenceNormal() const { return m_refNormal; }
    // Whether the set draws guide graphics of its own.
    void setupGraphics(bool on) { m_graphics = on; }
    bool hasGraphics() const { return m_graphics; }
    // Bracket the set's own graphics: the guide colour is in force in between.
    void pushGraphics(OxaStreamKova* stream);
    void popGraphics(OxaStreamKova* stream);
    enum : std::int16_t { kGraphicsColor = 8 };

private:
    OxaGrip* m_grip;
    short m_kind;
    bool m_invisible = false;
    double m_spacingScale = 1.0;
    double m_spacingDistance = 0.0;
    KoGeVector3d m_viewDir{0, 0, 1};
    KoGeVector3d m_refNormal{0, 0, 1};
    bool m_graphics = false;
    bool m_hoverOn = true;
    bool m_hotOn = true;
};
