#include "OxaBasePreferences.h"

#include "KoHost.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaRegistryInfo.h"

#include <string>

namespace {

struct PreferencesArea : kohost::KoHostArea {
    int legacyUnitMode = 0;
    int exportFormat = -1;
    bool bindXrefs = true;
    bool insertWhenBinding = false;
    // Until the user chooses, exported drawings are named as the exporter's own option record
    // names them: "KOVA-" before the drawing's name, nothing after it.
    std::wstring filePrefix = L"KOVA-";
    std::wstring fileSuffix;
    bool maintainBlockProps = false;
};

PreferencesArea& prefs()
{
    return kohost::KoHost::instance().area<PreferencesArea>();
}

constexpr const wchar_t* kSection = L"Preferences";

// The machine's value, then the user's over it.
template <class T, class Read> T readPref(const wchar_t* name, T value, Read read)
{
    if (OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70")) {
        if (OxaRegistryInfo* machine = base->appRegistryInfo())
            value = read(*machine, name, value);
        if (OxaRegistryInfo* user = base->userRegistryInfo()) {
            user->setToCurrentProfileKey();
            value = read(*user, name, value);
        }
    }
    return value;
}

OxaRegistryInfo* writeArea(bool machine)
{
    OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70");
    if (!base)
        return nullptr;
    if (machine)
        return base->appRegistryInfo();
    OxaRegistryInfo* user = base->userRegistryInfo();
    if (user)
        user->setToCurrentProfileKey();
    return user;
}

bool readBool(const wchar_t* name, bool& field, bool fromRegistry)
{
    if (fromRegistry)
        field = readPref(name, field, [](OxaRegistryInfo& r, const wchar_t* n, bool d) {
            return r.getRegistryBool(kSection, n, d);
        });
    return field;
}

void writeBool(const wchar_t* name, bool& field, bool value, bool toRegistry, bool machine)
{
    field = value;
    if (OxaRegistryInfo* r = toRegistry ? writeArea(machine) : nullptr)
        r->writeRegistryBool(kSection, name, value);
}

OxaRmCString readText(const wchar_t* name, std::wstring& field, bool fromRegistry)
{
    if (fromRegistry)
        field = readPref(name, field, [](OxaRegistryInfo& r, const wchar_t* n, const std::wstring& d) {
            return std::wstring(r.getRegistryString(kSection, n, d.c_str()).str());
        });
    return OxaRmCString(field);
}

void writeText(const wchar_t* name, std::wstring& field, const wchar_t* value, bool toRegistry, bool machine)
{
    field = value ? value : L"";
    if (OxaRegistryInfo* r = toRegistry ? writeArea(machine) : nullptr)
        r->writeRegistryString(kSection, name, field.c_str());
}

} // namespace

int OxaBasePreferences::legacyDrawingUnitMode(bool fromRegistry)
{
    PreferencesArea& area = prefs();
    if (!fromRegistry)
        return area.legacyUnitMode;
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

int OxaBasePreferences::exportExplodedToKovaExportFormat(bool fromRegistry)
{
    PreferencesArea& a = prefs();
    if (fromRegistry)
        a.exportFormat = readPref(
            L"ExportExplodedFormat", a.exportFormat,
            [](OxaRegistryInfo& r, const wchar_t* n, int d) { return r.getRegistryInt(kSection, n, d); });
    return a.exportFormat;
}

void OxaBasePreferences::setExportExplodedToKovaExportFormat(int value, bool toRegistry, bool machine)
{
    prefs().exportFormat = value;
    if (OxaRegistryInfo* r = toRegistry ? writeArea(machine) : nullptr)
        r->writeRegistryInt(kSection, L"ExportExplodedFormat", value);
}

bool OxaBasePreferences::exportExplodedToKovaBindXrefs(bool fromRegistry)
{
    return readBool(L"ExportExplodedBindXrefs", prefs().bindXrefs, fromRegistry);
}

void OxaBasePreferences::setExportExplodedToKovaBindXrefs(bool value, bool toRegistry, bool machine)
{
    writeBool(L"ExportExplodedBindXrefs", prefs().bindXrefs, value, toRegistry, machine);
}

bool OxaBasePreferences::exportExplodedToKovaInsertWhenBinding(bool fromRegistry)
{
    return readBool(L"ExportExplodedInsertWhenBinding", prefs().insertWhenBinding, fromRegistry);
}

void OxaBasePreferences::setExportExplodedToKovaInsertWhenBinding(bool value, bool toRegistry, bool machine)
{
    writeBool(L"ExportExplodedInsertWhenBinding", prefs().insertWhenBinding, value, toRegistry, machine);
}

OxaRmCString OxaBasePreferences::exportExplodedToKovaFilePrefix(bool fromRegistry)
{
    return readText(L"ExportExplodedFilePrefix", prefs().filePrefix, fromRegistry);
}

void OxaBasePreferences::setExportExplodedToKovaFilePrefix(const wchar_t* value, bool toRegistry,
                                                           bool machine)
{
    writeText(L"ExportExplodedFilePrefix", prefs().filePrefix, value, toRegistry, machine);
}

OxaRmCString OxaBasePreferences::exportExplodedToKovaFileSuffix(bool fromRegistry)
{
    return readText(L"ExportExplodedFileSuffix", prefs().fileSuffix, fromRegistry);
}

void OxaBasePreferences::setExportExplodedToKovaFileSuffix(const wchar_t* value, bool toRegistry,
                                                           bool machine)
{
    writeText(L"ExportExplodedFileSuffix", prefs().fileSuffix, value, toRegistry, machine);
}

bool OxaBasePreferences::maintainExplodedObjectBlockProps(bool fromRegistry)
{
    return readBool(L"MaintainExplodedObjectBlockProps", prefs().maintainBlockProps, fromRegistry);
}

void OxaBasePreferences::setMaintainExplodedObjectBlockProps(bool value, bool toRegistry, bool machine)
{
    writeBool(L"MaintainExplodedObjectBlockProps", prefs().maintainBlockProps, value, toRegistry, machine);
}
