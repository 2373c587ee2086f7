// The user's export options, kept between exports in the module's user registry area under
// "Preferences\<application>". Getters take the read-the-registry flag; setters the value, then
// whether to keep it in the cache and whether to write it to the registry.
#pragma once

#include "OxaRmCString.h"
#include "db/KoDb.h"

class OxaExportPreferences {
public:
    static KoDb::KoDbDwgVersion exportExplodedToKovaExportFormat(bool fromRegistry);
    static void setExportExplodedToKovaExportFormat(KoDb::KoDbDwgVersion value, bool cache, bool writeRegistry);
    static bool exportExplodedToKovaBindXrefs(bool fromRegistry);
    static void setExportExplodedToKovaBindXrefs(bool value, bool cache, bool writeRegistry);
    static bool exportExplodedToKovaInsertWhenBinding(bool fromRegistry);
    static void setExportExplodedToKovaInsertWhenBinding(bool value, bool cache, bool writeRegistry);
    static OxaRmCString exportExplodedToKovaFilePrefix(bool fromRegistry);
    static void setExportExplodedToKovaFilePrefix(const OxaRmCString& value, bool cache, bool writeRegistry);
    static OxaRmCString exportExplodedToKovaFileSuffix(bool fromRegistry);
    static void setExportExplodedToKovaFileSuffix(const OxaRmCString& value, bool cache, bool writeRegistry);
    static bool maintainExplodedObjectBlockProps(bool fromRegistry);
    static void setMaintainExplodedObjectBlockProps(bool value, bool cache, bool writeRegistry);
};
