// The editor services' companion for what the user sees of editing: whether the host's dynamic
// input (the input fields beside the cursor) is on. The base library keeps one while its
// service exists; the module's editor reactor tells it when DYNMODE changed.
#pragma once

#include "OxaBaseExport.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaAppEditorServicesGui {
public:
    // Reads DYNMODE as it is now.
    OxaAppEditorServicesGui();

    // DYNMODE changed: the mode is read again (kept as it was when it cannot be read).
    void dynamicInputModeChanged();
    // The drawing of a document that has the file open: true and db set to it; false (db left
    // as it is) when no document has it.
    bool openedDrawing(const wchar_t* path, KoDbDatabase*& db) const;
    // DYNMODE as last read: 0 off, 1 pointer input, 2 dimensional input, 3 both; negative
    // while the user switched it off for a moment.
    int dynamicInputMode() const { return m_mode; }
    // Typed values next to the cursor (grip and edit dimensions) are offered.
    bool dimensionalInputOn() const { return m_mode > 0 && (m_mode & 2) != 0; }

private:
    int m_mode = 0;
};
