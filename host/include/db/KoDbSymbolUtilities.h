// Symbol names: which texts may name a record, and the reserved names the host uses.
#pragma once

#include "KoStatus.h"

// 5100 when the name may name a symbol-table record; -5001 otherwise. The vertical bar (the mark of
// names from external references) is allowed only when pipeAllowed is not 0.
int kodbSNValid(const wchar_t* name, int pipeAllowed);

// Reserved names by kind: 0 ByLayer, 1 ByBlock, 2 Normal, 3 Standard, 4 Continuous, 5 Model,
// 6 Layout, 7 Default; null for another kind. The host speaks one language, so the localised form is
// the global one.
const wchar_t* kodbGetReservedString(int kind, bool localized = false);

class KoDbDatabase;
// The drawing's EXTNAMES setting: whether symbol names may be long and hold blanks. True for no
// drawing, the setting of new drawings.
bool kodbGetExtnames(const KoDbDatabase* db);

namespace KoDbSymbolUtilities {

// The host's services for symbol names.
class Services {
public:
    virtual ~Services() = default;
    // Makes a valid symbol name of the text: every character kodbSNValid refuses becomes an
    // underscore (the vertical bar too unless allowVerticalBar) and the name is cut to 255
    // characters. eOk with newName null when the text is valid as it is; eOk with a copy the
    // caller frees with koutDelBuffer when it was repaired; eInvalidInput for a null or empty text.
    virtual Kova::ErrorStatus repairSymbolName(wchar_t*& newName, const wchar_t* oldName,
                                               bool allowVerticalBar) const;
};

// The current host's symbol-name services; null while no host runs.
const Services* servicesPtr106();

} // namespace KoDbSymbolUtilities
