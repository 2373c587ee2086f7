#include "InplaceEdit/OxaUiInplaceEditor.h"

#include "OxaAppDictionary.h"
#include "OxaAppNol.h"

bool OxaUiInplaceEditor::isInvalidInPlaceEditCommand(bool sessionOpen, const wchar_t* globalName)
{
    if (!globalName)
        return false;
    for (OxaAppNol* app : OxaAppDictionary::getApps()) {
        bool handled = false;
        bool invalid = app ? app->isInvalidInPlaceEditCommand(sessionOpen, globalName, handled) : false;
        if (handled)
            return invalid;
    }
    return false;
}
