// Preferences of the base library, kept in the registry areas of its application "OxaBase70".
#pragma once

#include "OxaBaseExport.h"
#include "OxaRmCString.h"

class OXABASE_EXPORT OxaBasePreferences {
public:
    // How drawings without a unit setting of their own count: 0 by the drawing's measurement
    // value, 1 imperial, any other value metric. With fromRegistry the user's value (else the
    // machine's) is read, otherwise the value read last; 0 when nothing was ever read.
    static int legacyDrawingUnitMode(bool fromRegistry);

    // Settings of the export to plain drawings. Each getter reads the registry with
    // fromRegistry (the user's value over the machine's) and otherwise gives the value read or
    // set last; each setter keeps the value and, with toRegistry, stores it in the user's area
    // (the machine's with machine).
    // The file version of the export (a drawing version number; -1: the drawing's own).
    static int exportExplodedToKovaExportFormat(bool fromRegistry);
    static bool exportExplodedToKovaBindXrefs(bool fromRegistry);
    static bool exportExplodedToKovaInsertWhenBinding(bool fromRegistry);
    static OxaRmCString exportExplodedToKovaFilePrefix(bool fromRegistry);
    static OxaRmCString exportExplodedToKovaFileSuffix(bool fromRegistry);
    static bool maintainExplodedObjectBlockProps(bool fromRegistry);
    static void setExportExplodedToKovaExportFormat(int value, bool toRegistry, bool machine = false);
    static void setExportExplodedToKovaBindXrefs(bool value, bool toRegistry, bool machine = false);
    static void setExportExplodedToKovaInsertWhenBinding(bool value, bool toRegistry, bool machine = false);
    static void setExportExplodedToKovaFilePrefix(const wchar_t* value, bool toRegistry, bool machine = false);
    static void setExportExplodedToKovaFileSuffix(const wchar_t* value, bool toRegistry, bool machine = false);
    static void setMaintainExplodedObjectBlockProps(bool value, bool toRegistry, bool machine = false);
};
