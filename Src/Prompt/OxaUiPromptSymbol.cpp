/*
 * Asks for a symbol name, resolves it in the working database and keeps both the name and the id.
 * One request line is built per call of go, and the loop repeats it after each "?" until another
 * reply or a cancel ends it. getObjectId and getName report what the last lookup or setDefault
 * left, so they are of use after go.
 */
#include "Prompt/OxaUiPromptSymbol.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "OxaDbUtils.h"
#include "OxaStrObjIdList.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdInput.h"
#include "ed/KoutPrintf.h"

namespace {

KoDbDatabase* working() { return kodbHostApplicationServices()->workingDatabase(); }

} // namespace

OxaUiPromptSymbol::OxaUiPromptSymbol(const wchar_t* message, KoRxClass* recordClass)
    : OxaUiPrompt(message, L""), m_message(message), m_recordClass(recordClass)
{
}

OxaUiPromptSymbol::~OxaUiPromptSymbol() = default;

void OxaUiPromptSymbol::setDefault(const wchar_t* name, bool hasDefault)
{
    m_name = OxaRmCString(name ? name : L"");
    m_hasDefault = hasDefault;
}

Kova::ErrorStatus OxaUiPromptSymbol::getObjectId(KoDbObjectId& id) const
{
    id = m_objectId;
    return m_objectId.isNull() ? Kova::eNotApplicable : Kova::eOk;
}

bool OxaUiPromptSymbol::getName(OxaRmCString& name) const
{
    name = m_name;
    return !m_name.IsEmpty();
}

void OxaUiPromptSymbol::listNames() const
{
    OxaStrObjIdList list;
    KoDbDatabase* db = working();
    // Block records have a collector of their own; the other classes are collected by record
    // class.
    const Kova::ErrorStatus es = m_recordClass == KoDbBlockTableRecord::desc()
                                     ? Oxa::collectBlockIds(db, list, true, true, true, true)
                                     : Oxa::collectSymbolIds(m_recordClass, list, true, db);
    if (es != Kova::eOk)
        return;
    for (OxaStrObjIdListIterator it(list); !it.done(); it.next())
        koutPrintf(L"%s\n", it.name().c_str());
}

void OxaUiPromptSymbol::lookUp()
{
    // The working database is fetched at each lookup rather than kept, since it can change between
    // calls.
    m_objectId = Oxa::nameToSymbolId(m_recordClass, m_name.GetString(), working());
}

OxaUiPr::Status OxaUiPromptSymbol::go()
{
    OxaRmCString line;
    // The flag only chooses the line shown. An empty reply looks up m_name either way.
    if (m_hasDefault)
        line.FormatMessage(GetOxaCoreAppName(), 11936, m_message.GetString(), m_name.GetString());
    else
        line.Format(OxaRmCString(GetOxaCoreAppName(), 11937).GetString(), m_message.GetString());
    while (true) {
        wchar_t reply[512] = {};
        if (koedGetString(0, line.GetString(), reply, 512) != KoRes::kNorm)
            return OxaUiPr::eCancel;
        // Only the first character counts, so "?abc" lists the names too and is not taken as a
        // name.
        if (reply[0] == L'?') {
            listNames();
            continue;
        }
        if (reply[0] == L'\0') {
            lookUp();
            // eNone is returned even when the default was found; the caller learns that from
            // getObjectId.
            return OxaUiPr::eNone;
        }
        // The typed name replaces the default, found or not, and is the one offered by the next
        // go.
        m_name = OxaRmCString(reply);
        lookUp();
        return m_objectId.isNull() ? OxaUiPr::eNone : OxaUiPr::eOk;
    }
}
