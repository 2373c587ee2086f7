// The data of one dynamic dimension of a drag: the dimension entity the editor shows (owned,
// never in a drawing), how it is shown, and the function that takes a value the user types into
// it. The editor sends a typed value to the focal editable dimension through acceptValue.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeVector3d.h"

#include <cstdint>

class KoDbDimData;
class KoDbDimension;
class KoDbEntity;

// Takes a typed value for the dimension data; answers the displacement that the value gives the
// dragged point (offset is the displacement the drag has now). A function that cannot use the
// value calls refuseValue on the data and answers offset.
using KoDbDimDataSetValueFunc = KoGeVector3d (*)(KoDbDimData* data, KoDbEntity* entity, double value,
                                                 const KoGeVector3d& offset);

class KoDbDimData {
public:
    enum DimDataFlags : std::uint32_t {
        kDimEditable = 0x1,
        kDimInvisible = 0x2,
        kDimFocal = 0x4,
        // Shown as a plain value, not offered for input; making a dimension editable clears it.
        kDimReadOnly = 0x8,
    };

    KoDbDimData() = default;
    // Takes the dimension over.
    explicit KoDbDimData(KoDbDimension* dimension, KoDbDimDataSetValueFunc setValueFunc = nullptr,
                         std::uint32_t bitFlags = 0, void* appData = nullptr);
    ~KoDbDimData();
    KoDbDimData(const KoDbDimData&) = delete;
    KoDbDimData& operator=(const KoDbDimData&) = delete;

    KoDbDimension* dimension() const { return m_dimension; }
    // Takes the new one over and deletes the one held before.
    void setDimension(KoDbDimension* dimension);
    // The object whose drag the dimension belongs to.
    const KoDbObjectId& ownerId() const { return m_ownerId; }
    void setOwnerId(const KoDbObjectId& id) { m_ownerId = id; }
    std::uint32_t bitFlags() const { return m_flags; }
    void setBitFlags(std::uint32_t flags) { m_flags = flags; }
    bool isEditable() const { return m_flags & kDimEditable; }
    bool isInvisible() const { return m_flags & kDimInvisible; }
    bool isFocal() const { return m_flags & kDimFocal; }
    void* appData() const { return m_appData; }
    void setAppData(void* appData) { m_appData = appData; }
    KoDbDimDataSetValueFunc dimValueFunc() const { return m_setValue; }
    void setDimValueFunc(KoDbDimDataSetValueFunc func) { m_setValue = func; }

    // Hands a typed value to the value function: eNotApplicable when the dimension is not
    // editable or has no value function; the status the function refused the value with (offset
    // unchanged); else eOk and the function's displacement in offset.
    Kova::ErrorStatus acceptValue(KoDbEntity* entity, double value, KoGeVector3d& offset);
    // Called by the value function: the value it was given is not taken, for that reason (an
    // eOk is taken as eInvalidInput).
    void refuseValue(Kova::ErrorStatus why) { m_refusal = why == Kova::eOk ? Kova::eInvalidInput : why; }

private:
    KoDbDimension* m_dimension = nullptr;
    KoDbObjectId m_ownerId;
    std::uint32_t m_flags = 0;
    void* m_appData = nullptr;
    KoDbDimDataSetValueFunc m_setValue = nullptr;
    Kova::ErrorStatus m_refusal = Kova::eOk;
};
