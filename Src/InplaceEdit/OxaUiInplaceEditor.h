// The in-place editor of the product's objects, as far as the module's reactors ask it which
// commands an open in-place edit refuses.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaUiInplaceEditor {
public:
    // The answer of the first loaded product application that decides for the command;
    // false when none does.
    static bool isInvalidInPlaceEditCommand(bool sessionOpen, const wchar_t* globalName);
};
