// Quality-assurance switches of the product: named flags that testers turn on to see internal
// behaviour. A factory object registers one flag for the life of the process.
#pragma once

#include "OxaBaseExport.h"

#include <string>

class OXABASE_EXPORT OxaQAFlagsFactory {
public:
    using ChangeCallback = void (*)(const wchar_t* name, bool on);

    // A second factory of the same name keeps the first registration's description and value.
    OxaQAFlagsFactory(const wchar_t* name, const wchar_t* description, ChangeCallback onChange, bool visible,
                      bool initiallyOn = false);

    // False for a flag nobody registered.
    static bool isRegistered(const wchar_t* name);
    static bool isSet(const wchar_t* name);
    // False (nothing changes) for an unregistered flag; the change callback hears a real change.
    static bool set(const wchar_t* name, bool on);
    static std::wstring description(const wchar_t* name);
};
