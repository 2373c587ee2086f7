// Two user preferences of the module: whether similar dialogs share one screen position and
// whether similar viewer windows do. Each has a machine-wide default and a per-user value
// under the host's current profile, and a cache filled at start-up.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRegDefsUi.h"
#include "OxaRmCString.h"

class KoDbDatabase;

class OXACORE_EXPORT OxaCorePreferences {
public:
    static const wchar_t* strPreferences();
    // "Preferences\<application name>"; empty without an application.
    static OxaRmCString strPreferencesApp();
    static const wchar_t* strUseCommonPositionForSimilarDialogs();
    static const wchar_t* strUseCommonViewerPositionForSimilarDialogs();

    // From the registry when readRegistry is set (the cache is left as it is), else the cache.
    static bool useCommonPositionForSimilarDialogs(bool readRegistry);
    static void setUseCommonPositionForSimilarDialogs(bool value, bool cache, bool writeRegistry);
    static bool useCommonViewerPositionForSimilarDialogs(bool readRegistry);
    static void setUseCommonViewerPositionForSimilarDialogs(bool value, bool cache, bool writeRegistry);

private:
    static bool read(const wchar_t* valueName, bool cached, bool readRegistry);
    static void set(const wchar_t* valueName, bool& cached, bool value, bool cache, bool writeRegistry);
    static bool m_useCommonPos;
    static bool m_useCommonViewerPos;
};

// The base library's registry defaults bound to this module's application.
class OXACORE_EXPORT OxaRegDefsUiBase : public OxaRegDefsUi {
public:
    OxaRegDefsUiBase(KoDbDatabase* db, const wchar_t* name);
    ~OxaRegDefsUiBase() override;
};
