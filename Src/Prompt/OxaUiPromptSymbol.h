// The name of an existing symbol-table record of one class (a block, a layer, a text style...)
// asked on the command line and looked up in the working drawing. A reply beginning with "?"
// lists the names first.
#pragma once

#include "Prompt/OxaUiPrompt.h"
#include "db/KoDbObjectId.h"

class KoRxClass;

class OXACORE_EXPORT OxaUiPromptSymbol : public OxaUiPrompt {
public:
    OxaUiPromptSymbol(const wchar_t* message, KoRxClass* recordClass);

    // 3 for a typed name that exists; 1 for an empty reply (the default looked up) or a name
    // that does not exist; 0 for anything else.
    OxaUiPr::Status go() override;
    ~OxaUiPromptSymbol() override;

    void setDefault(const wchar_t* name, bool hasDefault);
    // 0 with the record found, 2 when there is none.
    Kova::ErrorStatus getObjectId(KoDbObjectId& id) const;
    bool getName(OxaRmCString& name) const;

private:
    void listNames() const;
    void lookUp();

    OxaRmCString m_message;
    OxaRmCString m_name;
    KoRxClass* m_recordClass;
    KoDbObjectId m_objectId;
    bool m_hasDefault = true;
};
