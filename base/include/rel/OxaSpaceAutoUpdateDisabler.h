// While one lives, the add-on's spaces of the drawing do not update themselves when the objects
// that bound them change: a copy that replaces many definitions updates them once at the end.
#pragma once

#include "OxaBaseExport.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaSpaceAutoUpdateDisabler {
public:
    explicit OxaSpaceAutoUpdateDisabler(KoDbDatabase* db);
    ~OxaSpaceAutoUpdateDisabler();
    OxaSpaceAutoUpdateDisabler(const OxaSpaceAutoUpdateDisabler&) = delete;
    OxaSpaceAutoUpdateDisabler& operator=(const OxaSpaceAutoUpdateDisabler&) = delete;

    // Whether a disabler of the drawing lives.
    static bool isDisabled(const KoDbDatabase* db);

private:
    KoDbDatabase* m_db;
};
