// The module's script-language functions: their table, and their registration with the
// host per document and dispatch when the host calls one. The index of an entry is its
// function code with the host.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT LispImp {
public:
    struct Entry {
        const wchar_t* name;
        void (*function)();
        const wchar_t* scriptName;
    };
    // Ends with an entry whose name is null.
    static const Entry m_funcList[];

    virtual ~LispImp() = default;

    // Defines the functions in the current document; 0 when the host refused one (the rest
    // are then not defined), else 1.
    int loadFunc();
    int unloadFunc();
    // Runs the function the host is calling; nil to the script for an unknown code. 1.
    int doFunc();
};

// "wuv_endcheckin_message" (the block table's id in the script's integer form): lets the model
// space's located objects drop references that lead nowhere and brings them up to date after
// the drawing was checked in.
void wuv_endcheckin_message();
// "OxaDisplayConfigCurrent": the current viewport's display configuration, or nil.
void oxa_current_display_config();
