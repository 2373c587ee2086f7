/*
 * Asks for symbol names until one is valid and its existence is as wanted, and looks up style
 * records by alternate name. Both name prompts run through askSymbolName and differ only in the
 * flags they pass. The prompts return 3 for a name and 0 for a cancel, whereas the style lookup
 * returns 0 for found and 3 for not found.
 */
#include "Utils/OxauSymbols.h"

#include "KoText.h"
#include "OxaBaseUtils.h"
#include "OxaDbDictRecord.h"
#include "OxaDbUtils.h"
#include "OxaDict.h"
#include "OxaStrObjIdList.h"
#include "Prompt/OxaUiPromptString.h"
#include "Utils/OxauCommon.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSymbolUtilities.h"
#include "KoResbuf.h"

namespace {

constexpr unsigned int kMsgInvalidName = 11773;
constexpr unsigned int kMsgNameUnsuitable = 11862;

// The one loop of both name prompts: a valid name is kept once its existence is as wanted.
int askSymbolName(const wchar_t* prompt, KoRxClass* symbolClass, OxaRmCString& name, KoDbDatabase* db,
                  bool pipeAllowed, bool mustExist)
{
    OxaUiPromptString ask(prompt, kodbGetExtnames(db) ? 1 : 0);
    for (;;) {
        // Only a cancel leaves the loop without a name; other replies, an empty one included, go
        // on to the validity check.
        if (ask.getString() == OxaUiPr::eCancel)
            return 0;
        const wchar_t* text = ask.m_result.GetString();
        if (kodbSNValid(text, pipeAllowed ? 1 : 0) != KoRes::kNorm) {
            Oxa::koutPrintf(Oxau::resModule(), kMsgInvalidName, text);
            continue;
        }
        // With mustExist false a name already in use is refused; with it true an unknown one is.
        if (Oxa::symbolExists(symbolClass, text, db) != mustExist) {
            Oxa::koutPrintf(Oxau::resModule(), kMsgNameUnsuitable, text);
            continue;
        }
        name = ask.m_result;
        return 3;
    }
}

} // namespace

namespace Oxau {

bool useExtendedSymbolNames()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    return !db || kodbGetExtnames(db);
}

int getNewSymbolName(const wchar_t* prompt, KoRxClass* symbolClass, OxaRmCString& name, KoDbDatabase* db)
{
    return askSymbolName(prompt, symbolClass, name, db, false, false);
}

int getExistingSymbolName(const wchar_t* prompt, KoRxClass* symbolClass, OxaRmCString& name, KoDbDatabase* db,
                          bool pipeAllowed)
{
    return askSymbolName(prompt, symbolClass, name, db, pipeAllowed, true);
}

int getStyleBasedOnAlternateName(const OxaDict* styles, const OxaRmCString& alternateName, KoDbObjectIdArray& ids)
{
    ids.setLogicalLength(0);
    if (alternateName.IsEmpty() || !styles)
        return 3;
    // Through the record list, so that a stand-in for the dictionary finds the drawing's records.
    OxaStrObjIdList records;
    if (styles->getRecordList(records, false) != Kova::eOk)
        return 3;
    KoDbObjectIdArray found;
    for (OxaStrObjIdListIterator it(records); !it.done(); it.next()) {
        KoDbObjectPointer<OxaDbDictRecord> record(it.id(), KoDb::kForRead);
        // A record that cannot be opened is passed over and the search goes on.
        if (record.openStatus() != Kova::eOk)
            continue;
        const std::wstring& own = record->alternateName();
        // The own name counts only when there is no alternate one: a record "A" with the alternate
        // name "B" is found by "b" but not by "A".
        if (kohost::equalsNoCase(own.empty() ? it.name() : own, alternateName.GetString()))
            found.append(it.id());
    }
    if (found.isEmpty())
        return 3;
    ids.append(found);
    return 0;
}

} // namespace Oxau
