// What the product knows of its runtime classes beyond the host's descriptors: the class
// decorators of the loaded modules and the icons that stand for the classes.
#pragma once

#include "OxaBaseExport.h"
#include "OxaRxClassDecorator.h"
#include "win/KoWinTypes.h"

class KoRxClass;

class OXABASE_EXPORT OxaDecoratorManager {
public:
    // The decorator of that class name, or null.
    static OxaRxClassDecorator* find(const wchar_t* className);
    // The class's icon, or null. Icons are resources, which this platform does not ship.
    static HICON classIcon(const KoRxClass* cls);
};
