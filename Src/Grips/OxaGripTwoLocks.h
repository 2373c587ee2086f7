// The two inner locks of a constraint that typed values set, lock index 0 and 1: which are in
// place, the offset each was typed with, and the order they are built in. A lock typed while
// the other is in place rebuilds both, the other through the offset typed for it, so that a
// later value never undoes an earlier one. Module-internal.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "ge/KoGeVector3d.h"

#include <cstdint>

class OxaEditDimension;
class OxaGripConstraint;
class OxaGripDimSetValue;

class OXACORE_EXPORT OxaGripTwoLocks {
public:
    virtual ~OxaGripTwoLocks() = default;

    std::uint8_t lockBits() const { return m_lockBits; }

protected:
    // firstBit is built before secondBit when both are; index 0 sets index0Bit.
    OxaGripTwoLocks(std::uint8_t firstBit, std::uint8_t secondBit, std::uint8_t index0Bit)
        : m_first(firstBit), m_second(secondBit), m_index0(index0Bit)
    {
    }

    // Builds one lock (its bit is set by the caller on success).
    virtual Kova::ErrorStatus buildLock(std::uint8_t bit, const KoGeVector3d& offset) = 0;
    // The lock of the index typed; 3 for another index.
    Kova::ErrorStatus switchLocks(int index, const KoGeVector3d& offset);
    bool bothLocked() const { return (m_lockBits & (m_first | m_second)) == (m_first | m_second); }
    // The hot dimension of a set value whose switch holds this constraint, for lock index 0 or
    // 1; null otherwise.
    static OxaEditDimension* lockedHotDimension(const OxaGripConstraint* self, OxaGripDimSetValue* setValue);

    std::uint8_t m_lockBits = 0;

private:
    Kova::ErrorStatus lock(std::uint8_t bit, const KoGeVector3d& offset);
    KoGeVector3d& offsetOf(std::uint8_t bit) { return bit == m_first ? m_firstOffset : m_secondOffset; }

    std::uint8_t m_first;
    std::uint8_t m_second;
    std::uint8_t m_index0;
    KoGeVector3d m_firstOffset{0, 0, 0};
    KoGeVector3d m_secondOffset{0, 0, 0};
};
