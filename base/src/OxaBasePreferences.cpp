/*
 * Reads the legacy drawing unit mode from the registry on request and keeps it in a host area for
 * later calls.
 */
#include "OxaBasePreferences.h"

#include "KoHost.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"

namespace {

struct PreferencesArea : kohost::KoHostArea {
    int legacyUnitMode = 0;
};

} // namespace

int OxaBasePreferences::legacyDrawingUnitMode(bool fromRegistry)
{
    PreferencesArea& area = kohost::KoHost::instance().area<PreferencesArea>();
    if (!fromRegistry)
        return area.legacyUnitMode;
    // The user's value wins over the machine's, which wins over 0: with machine 1 and no user
    // value the result is 1.
    int mode = 0;
    if (OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70")) {
        if (OxaRegistryInfo* machine = base->appRegistryInfo())
            mode = machine->getRegistryInt(L"Preferences", L"LegacyDrawingUnitMode", mode);
        if (OxaRegistryInfo* user = base->userRegistryInfo()) {
            user->setToCurrentProfileKey();
            mode = user->getRegistryInt(L"Preferences", L"LegacyDrawingUnitMode", mode);
        }
    }
    area.legacyUnitMode = mode;
    return mode;
}
