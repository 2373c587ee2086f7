// Where an entity's schedule data are shown, when the user placed them elsewhere than the
// entity's own default: a point in the entity's own coordinates, kept in the entity's
// extension dictionary.
#pragma once

#include "OxaDbObject.h"
#include "ge/KoGePoint3d.h"

class OXABASE_EXPORT OxaOverrideScheduleDataLocation : public OxaDbObject {
    KORX_DECLARE(OxaOverrideScheduleDataLocation);

    // The entry of the entity's extension dictionary.
    static const wchar_t* dictionaryKey() { return L"OXA_SCHEDULE_DATA_LOCATION"; }

    OxaOverrideScheduleDataLocation() = default;
    explicit OxaOverrideScheduleDataLocation(const KoGePoint3d& location) : m_location(location) {}
    ~OxaOverrideScheduleDataLocation() override;

    // In the entity's own coordinates.
    KoGePoint3d location() const;
    // 3 for a point that is not finite.
    Kova::ErrorStatus setLocation(const KoGePoint3d& location);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    KoGePoint3d m_location{0, 0, 0};
};
