/*
 * Turns a number typed into a grip's dimension into a displacement of the grip. The dimension data
 * carries a callback and, as application data, an OxaGripDimSetValue, which checks the value's
 * range, scales it and computes the offset; a constraint can then replace that offset. A drag ties
 * set values to its constraint through an OxaGripDynamicConstraintSwitch, which keeps a lock index
 * for each, and has to untie them before the switch is destroyed.
 */
#include "OxaEditDimension.h"

#include "OxaGrip.h"
#include "OxaStreamKova.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <algorithm>
#include <cmath>

KORX_DEFINE(OxaEditDimension, KoRxObject)
KORX_DEFINE(OxaGripDimensions, KoRxObject)

void OxaGripDimensions::pushGraphics(OxaStreamKova* stream)
{
    if (stream)
        stream->pushColor(kGraphicsColor);
}

void OxaGripDimensions::popGraphics(OxaStreamKova* stream)
{
    if (stream)
        stream->popColor();
}

OxaEditDimension::~OxaEditDimension()
{
    delete m_dimData;
}

void OxaEditDimension::cleanUp()
{
    // Nulling the pointer keeps the destructor from deleting the data twice and lets appendOnBuild
    // build it anew.
    delete m_dimData;
    m_dimData = nullptr;
}

KoDbDimData* OxaEditDimension::createDimData(KoDbDimension* dimension, void* appData, std::uint32_t flags)
{
    if (!dimension)
        return nullptr;
    return new KoDbDimData(dimension, &OxaEditDimension::dimValueCallback, flags, appData);
}

KoGeVector3d OxaEditDimension::dimValueCallback(KoDbDimData* data, KoDbEntity*, double value,
                                                const KoGeVector3d& offset)
{
    // The cast back from a void pointer holds only if an OxaGripDimSetValue pointer was stored, so
    // application data paired with this callback must be of that type.
    auto* setValue = data ? static_cast<OxaGripDimSetValue*>(data->appData()) : nullptr;
    KoGeVector3d result = offset;
    const Kova::ErrorStatus es = setValue ? setValue->setDimValue(value, offset, result) : Kova::eNotApplicable;
    if (es == Kova::eOk)
        return result;
    // The refusal is recorded on the data, and the incoming offset goes back unchanged.
    if (data)
        data->refuseValue(es);
    return offset;
}

bool OxaEditDimension::adoptDimension(KoDbDimension* dimension)
{
    m_dimData = createDimData(dimension, m_appData, m_flags);
    if (!m_dimData) {
        delete dimension;
        return false;
    }
    m_dimData->setOwnerId(m_entId);
    return true;
}

void OxaEditDimension::appendOnBuild(KoArray<KoDbDimData*>& dims)
{
    // Data that exists was already built, so nothing is appended again until cleanUp has run.
    if (m_dimData)
        return;
    if (KoDbDimData* data = dimension())
        dims.append(data);
}

// Belongs before the dimension is built: adoptDimension copies the id and application data at that
// moment, and data that already exists is not updated here.
void OxaEditDimension::setOwner(void* appData, const KoDbObjectId& entId, bool flag)
{
    m_flag = flag;
    m_entId = entId;
    m_appData = appData;
}

void OxaEditDimension::faceNormalTo(const KoGeVector3d& refDir)
{
    // A normal of (0,0,1) against a reference of (0,0,-1) gives -1 and is flipped; a perpendicular
    // reference gives 0 and leaves it alone.
    if (m_normal.dotProduct(refDir) < 0.0)
        m_normal = -m_normal;
}

int OxaEditDimension::checkRangeValidity(double value) const
{
    // Both bounds are inclusive and either may be absent: with bounds of 2 and 5, both 2 and 5 are
    // in range, 1.9 is below and 5.1 above.
    if (m_lower && m_lower->GetValue() > value)
        return kBelowLower;
    if (m_upper && m_upper->GetValue() < value)
        return kAboveUpper;
    return m_lower || m_upper ? kInRange : kNoBounds;
}

int OxaEditDimension::setAlternateDimFactor(double factor, OxaUnit::BuiltinUnits)
{
    m_altFactor = factor;
    return 0;
}

void OxaEditDimension::setLowerBound(double bound, OxaUnit::BuiltinUnits unit)
{
    m_lower.reset(new OxaUnitVar(bound, OxaUnitType(unit, 1), 1));
}

void OxaEditDimension::setUpperBound(double bound, OxaUnit::BuiltinUnits unit)
{
    m_upper.reset(new OxaUnitVar(bound, OxaUnitType(unit, 1), 1));
}

double OxaEditDimension::processedValue(double value) const
{
    // A factor of 0 stands for no scaling and must not reach the division; with a factor of 2, an
    // entered 8 becomes 4.
    return m_altFactor != 0.0 ? value / m_altFactor : value;
}

void OxaEditDimension::setFlags(std::uint32_t flags)
{
    if (flags & kEditable)
        flags &= ~kEditCleared;
    m_flags = flags;
    if (m_dimData)
        m_dimData->setBitFlags(flags);
}

void OxaEditDimension::setAppData(void* appData)
{
    m_appData = appData;
    if (m_dimData)
        m_dimData->setAppData(appData);
}

void OxaEditDimension::setNormal(const KoGeVector3d& normal)
{
    if (normal.length() == 0.0) {
        m_normal = KoGeVector3d(0, 0, 1);
        return;
    }
    m_normal = normal.normal();
    m_refNormal = m_normal;
}

int OxaGripDynamicConstraintSwitch::constraintIndexFor(const OxaGripDimSetValue* setValue) const
{
    for (const auto& [value, index] : m_locks)
        if (value == setValue)
            return index;
    return -1;
}

void OxaGripDynamicConstraintSwitch::setConstraintIndex(const OxaGripDimSetValue* setValue, int index)
{
    // Removing the old entry first leaves at most one lock per set value, and makes a negative
    // index a plain removal.
    std::erase_if(m_locks, [setValue](const auto& lock) { return lock.first == setValue; });
    if (setValue && index >= 0)
        m_locks.emplace_back(setValue, index);
}

void OxaGripDimensions::appendSetDimValuesAt(const KoArray<KoDbDimData*>& dims,
                                             std::vector<OxaGripDimSetValue*>& values)
{
    for (int i = 0; i < dims.length(); ++i) {
        // Only the framework's value function takes its set value from the application data.
        if (!dims[i] || dims[i]->dimValueFunc() != &OxaEditDimension::dimValueCallback)
            continue;
        auto* value = static_cast<OxaGripDimSetValue*>(dims[i]->appData());
        // Dimensions can share a set value; listing it once gives it a single lock.
        if (value && std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
}

void OxaGripDimensions::setupSwitchConstraint(OxaGripDynamicConstraintSwitch* sw, int lockIndex,
                                              const KoArray<KoDbDimData*>& hot)
{
    if (!sw || lockIndex < 0)
        return;
    std::vector<OxaGripDimSetValue*> values;
    appendSetDimValuesAt(hot, values);
    int index = lockIndex;
    for (OxaGripDimSetValue* value : values) {
        // The index advances only for values taken: starting at 0, with the second of three values
        // held by another switch, the first gets 0 and the third gets 1.
        if (value->dynamicConstraintSwitch() && value->dynamicConstraintSwitch() != sw)
            continue;
        value->setDynamicConstraintSwitch(sw);
        if (!value->dimensionSet())
            value->setDimensionSet(this);
        sw->setConstraintIndex(value, index++);
    }
}

void OxaGripDimensions::releaseSwitchConstraint(OxaGripDynamicConstraintSwitch* sw, const KoArray<KoDbDimData*>& hot)
{
    std::vector<OxaGripDimSetValue*> values;
    appendSetDimValuesAt(hot, values);
    for (OxaGripDimSetValue* value : values) {
        // Only ties to this very switch are undone, so values held by another switch keep their
        // lock.
        if (!sw || value->dynamicConstraintSwitch() != sw)
            continue;
        value->setDynamicConstraintSwitch(nullptr);
        if (value->dimensionSet() == this)
            value->setDimensionSet(nullptr);
        sw->setConstraintIndex(value, -1);
    }
}

Kova::ErrorStatus OxaGripDimSetValue::setDimValue(double value, const KoGeVector3d& offset,
                                                  KoGeVector3d& result)
{
    OxaEditDimension* dim = m_dim;
    if (!dim || !std::isfinite(value))
        return Kova::eInvalidInput;
    // The range applies to the value as entered, before scaling: with bounds 1 to 10 and a factor
    // of 2, an entered 8 passes and goes on as 4.
    if (!OxaEditDimension::isAccepted(dim->checkRangeValidity(value)))
        return Kova::eOutOfRange;
    double v = dim->processedValue(value);
    v = dim->preprocessedInput(offset, v);
    if (m_dims) {
        double prepared = v;
        if (m_dims->preprocessedInput(this, offset, v, prepared))
            v = prepared;
    }

    KoGeVector3d displacement = dim->calculateOffsetVec(v);
    OxaGripConstraint* constraint = m_switch ? m_switch->constraint() : nullptr;
    int lock = m_switch ? m_switch->constraintIndexFor(this) : -1;
    if (constraint && lock >= 0) {
        KoGeVector3d locked;
        if (constraint->calculateOffsetVec(this, v, offset, locked))
            displacement = locked;
        // A constraint without inner locks leaves the dimension's displacement as it is.
        Kova::ErrorStatus es = constraint->switchConstraint(lock, displacement);
        if (es != Kova::eOk && es != Kova::eNotApplicable)
            return es;
        // Every lock in place: the constraint decides where the grip is.
        KoGePoint3d held;
        if (es == Kova::eOk && m_grip && m_grip->isBasePointSet() && constraint->allInnerConstraintsInitialized() &&
            constraint->process(held) == Kova::eOk)
            displacement = held - m_grip->basePoint();
    }
    // Without a base point there is nothing to add the displacement to, so the grip stays put and
    // only the result reports it.
    if (m_grip && m_grip->isBasePointSet())
        m_grip->setProposedPoint(m_grip->basePoint() + displacement);
    result = displacement;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripDimSetValue::applyToEntity(OxaDbEntity* entity, double value, KoGeVector3d& appliedOffset)
{
    appliedOffset = KoGeVector3d(0, 0, 0);
    if (!std::isfinite(value))
        return Kova::eInvalidInput;
    if (m_dim) {
        if (!OxaEditDimension::isAccepted(m_dim->checkRangeValidity(value)))
            return Kova::eOutOfRange;
        value = m_dim->processedValue(value);
    }
    KoGeVector3d applied(0, 0, 0);
    // The overload that reports an offset is tried first; when it does not apply, the plain one
    // decides and appliedOffset stays zero.
    Kova::ErrorStatus es = setDimValue2(entity, value, applied);
    if (es == Kova::eNotApplicable)
        return setDimValue2(entity, value);
    if (es == Kova::eOk)
        appliedOffset = applied;
    return es;
}

void OxaGripDimensions::verifyDimEdit(std::uint32_t& flags)
{
    // Only the two low bits survive, and bit 1 only together with bit 0: 7 becomes 3, while 2
    // becomes 0.
    flags &= 3u;
    if (!(flags & 1u))
        flags = 0;
}
