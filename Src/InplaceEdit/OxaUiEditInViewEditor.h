// The edit-in-view editor, as far as the module's reactors ask it which commands an open
// edit-in-view session refuses.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaUiEditInViewEditor {
public:
    // Commands that write, close or leave the drawing; closing a reference edit only when one
    // was running as the working drawing's session began.
    static bool isInvalidEditInViewCommand(const wchar_t* globalName);
};
