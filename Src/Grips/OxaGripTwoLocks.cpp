#include "Grips/OxaGripTwoLocks.h"

#include "OxaEditDimension.h"

Kova::ErrorStatus OxaGripTwoLocks::lock(std::uint8_t bit, const KoGeVector3d& offset)
{
    const Kova::ErrorStatus es = buildLock(bit, offset);
    if (es == Kova::eOk) {
        m_lockBits |= bit;
        offsetOf(bit) = offset;
    }
    return es;
}

Kova::ErrorStatus OxaGripTwoLocks::switchLocks(int index, const KoGeVector3d& offset)
{
    if (index != 0 && index != 1)
        return Kova::eInvalidInput;
    const std::uint8_t typed = index == 0 ? m_index0 : (m_index0 == m_first ? m_second : m_first);
    const std::uint8_t partner = typed == m_first ? m_second : m_first;
    if (!(m_lockBits & partner))
        return lock(typed, offset);
    const KoGeVector3d firstOffset = typed == m_first ? offset : m_firstOffset;
    const KoGeVector3d secondOffset = typed == m_second ? offset : m_secondOffset;
    // Either lock that cannot be built leaves the grip off the point asked for.
    const Kova::ErrorStatus firstStatus = lock(m_first, firstOffset);
    const Kova::ErrorStatus secondStatus = lock(m_second, secondOffset);
    return firstStatus != Kova::eOk ? firstStatus : secondStatus;
}

OxaEditDimension* OxaGripTwoLocks::lockedHotDimension(const OxaGripConstraint* self,
                                                      OxaGripDimSetValue* setValue)
{
    OxaGripDynamicConstraintSwitch* sw = setValue ? setValue->dynamicConstraintSwitch() : nullptr;
    if (!sw || sw->constraint() != self)
        return nullptr;
    OxaEditDimension* hot = setValue->hotDimension();
    const int index = sw->constraintIndexFor(setValue);
    return hot && (index == 0 || index == 1) ? hot : nullptr;
}
