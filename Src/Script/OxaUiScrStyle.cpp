/*
 * Runs the command-line dialogue for the styles kept in one dictionary: creating, copying,
 * editing, purging and listing them. styleEditor loops over the keywords and hands each choice to
 * a method, and these get their names through getStyleName, which repeats its question until the
 * answer fits. In alternate-name mode the user sees and types alternate names, while the
 * dictionary files records under symbol names made from them, so lookups go through the alternate
 * name. While a record is being renamed, two members remember it so that a listing can still show
 * it.
 */
#include "Script/OxaUiScrStyle.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "OxaBaseUtils.h"
#include "OxaDbDictRecord.h"
#include "OxaDict.h"
#include "OxaStrObjIdList.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrString.h"
#include "Prompt/OxaUiPromptInt.h"
#include "Prompt/OxaUiPromptKeyWord.h"
#include "Prompt/OxaUiPromptString.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauSymbols.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSymbolUtilities.h"
#include "ed/KoutPrintf.h"
#include "ed/KoutWcMatch.h"
#include "ed/KovaString.h"

#include <string>

namespace {

// The values are the numbers of texts in the module's resources and have to agree with them.
// Several of these texts serve as format strings, so their placeholders must match the arguments
// passed along with them.
enum Message : unsigned int {
    kMsgCopyName = 11709,
    kMsgCopied = 11710,
    kMsgCopySource = 11711,
    kMsgNotCopied = 11712,
    kMsgPurged = 11721,
    kMsgPurgeOne = 11722,
    kMsgDescription = 11727,
    kMsgNewName = 11728,
    kMsgEditName = 11729,
    kMsgNoSuchStyle = 11761,
    kMsgInvalidName = 11762,
    kMsgStyleExists = 11763,
    kMsgListHeading = 11796,
    kMsgNoneMatches = 11797,
    kMsgListPattern = 11798,
    kMsgCreated = 11813,
    kMsgNewStyle = 11814,
    kMsgNotCreated = 11815,
    kMsgStyleType = 11830,
    kMsgNothingToPurge = 11832,
    kMsgPurgePattern = 11833,
    kMsgVerifyPurge = 11834,
    kMsgList = 11835,
    kMsgChooseNumber = 11912,
};

// The entries of the editor's keyword array, in order.
enum Entry : int { kNew, kCopy, kEdit, kPurge, kImport, kExport, kList };

const wchar_t* module()
{
    return GetOxaCoreAppName();
}

OxaRmCString text(unsigned int number)
{
    return OxaRmCString(module(), number, true);
}

// The name the record is filed under in its dictionary.
Kova::ErrorStatus recordName(const OxaDbDictRecord* record, OxaRmCString& name)
{
    if (!record)
        return Kova::eNullObjectPointer;
    KoDbObjectPointer<KoDbDictionary> owner(record->ownerId(), KoDb::kForRead);
    if (owner.openStatus() != Kova::eOk)
        return owner.openStatus();
    std::wstring key;
    // The test relies on eOk being zero: any other status counts as true and is passed on. The
    // same form is used throughout the code below.
    if (Kova::ErrorStatus es = owner->nameAt(record->objectId(), key))
        return es;
    name = key;
    return Kova::eOk;
}

bool matches(const std::wstring& name, const wchar_t* pattern)
{
    return koutWcMatchEx(name.c_str(), pattern, true) == KoRes::kNorm;
}

// Takes the entry out of the dictionary and erases its record: purged styles leave nothing
// behind in the drawing.
Kova::ErrorStatus removeEntry(KoDbDictionary* dictionary, const std::wstring& name)
{
    // Needs the dictionary open for write. remove() also hands back the id of the record, which is
    // the way to reach it for erasing once its name is gone.
    KoDbObjectId removed;
    if (Kova::ErrorStatus es = dictionary->remove(name.c_str(), removed))
        return es;
    KoDbObjectPointer<KoDbObject> record(removed, KoDb::kForWrite);
    if (record.openStatus() != Kova::eOk)
        return record.openStatus();
    return record->erase();
}

} // namespace

// Takes ownership of the dictionary, which the destructor deletes. A null dictionary is accepted,
// and the commands then return without doing anything. A null style type is replaced by the
// module's own text.
OxaUiScrStyle::OxaUiScrStyle(OxaDict* dictionary, bool alternateNameMode, const wchar_t* styleType)
    : m_dictionary(dictionary), m_alternateNameMode(alternateNameMode),
      m_styleType(styleType ? OxaRmCString(styleType) : text(kMsgStyleType))
{
    if (m_dictionary)
        m_dictionary->isValid(false);
}

OxaUiScrStyle::~OxaUiScrStyle()
{
    delete m_dictionary;
}

// Returns to the prompt after each command and ends when the prompt gives no keyword or one the
// array does not know.
void OxaUiScrStyle::styleEditor()
{
    if (!m_dictionary)
        return;
    const OxaCoreApp* app = OxaCoreApp::getApp();
    OxaKeywordArray keywords(app ? app->appName() : module());
    keywords.append(11859u, L"New", 11782u, true, true);
    keywords.append(11855u, L"Copy", 11778u, true, true);
    keywords.append(11856u, L"Edit", 11779u, true, true);
    keywords.append(11860u, L"Purge", 11783u, true, true);
    // Import and Export are appended with both flags off and have no case in the switch, yet they
    // must keep their places: find() returns the position, and without these two "?" would come
    // back as 4 instead of 6, which is kList.
    keywords.append(11858u, L"Import", 11781u, false, false);
    keywords.append(11857u, L"Export", 11780u, false, false);
    keywords.append(static_cast<unsigned int>(kMsgList), L"?", static_cast<unsigned int>(kMsgList), true,
                    true);

    OxaRmCString options, list;
    keywords.makeOptionsList(options);
    keywords.makeKeywordList(list);
    OxaRmCString message;
    message.Format(L"%s %s", m_styleType.GetString(), options.GetString());
    OxaUiPromptKeyWord prompt(message, list);
    for (;;) {
        if (prompt.getKeyWord() != OxaUiPr::eOk)
            return;
        int index = -1;
        if (!keywords.find(prompt.keyWordPicked(), index))
            return;
        switch (index) {
        case kNew:
            newStyle();
            break;
        case kCopy:
            copyStyle();
            break;
        case kEdit:
            editStyle();
            break;
        case kPurge:
            purgeStyle();
            break;
        case kList:
            listStyle();
            break;
        default:
            break;
        }
    }
}

// Returns false on cancel alone; every other unsuitable answer leads to a message or a listing and
// the question again. With existing set, the name must belong to a style, otherwise it must be
// free. In alternate-name mode alternateName holds what was typed and name the symbol name made
// from it; outside that mode alternateName is left untouched. The dictionary is used without a
// test, so callers have to check it first.
bool OxaUiScrStyle::getStyleName(const wchar_t* message, OxaRmCString& name, OxaRmCString& alternateName,
                                 bool existing)
{
    const OxaRmCString listText = text(kMsgList);
    for (;;) {
        const bool extended = Oxau::useExtendedSymbolNames();
        OxaUiPrString ask(message, extended);
        if (ask.go() == OxaUiPr::eCancel)
            return false;
        name = ask.value();
        // Copied before the upper-casing below, so the alternate name keeps the letters as the
        // user typed them.
        if (m_alternateNameMode)
            alternateName = name;
        if (!extended)
            name.MakeUpper();
        // An empty answer or the list keyword shows the styles and asks again, so the code further
        // down can count on a name with at least one character.
        if (name.IsEmpty() || name == listText) {
            listStyle();
            continue;
        }
        // Changes name in place to something the dictionary accepts; the message shows the
        // alternate name, which is what the user knows.
        if (m_alternateNameMode && makeValidSymbolName(name) != Kova::eOk) {
            Oxa::koutPrintf(module(), kMsgInvalidName, alternateName.GetString());
            continue;
        }
        if (existing) {
            if (m_alternateNameMode) {
                KoDbObjectId id;
                if (getStyleBasedOnAlternateName(alternateName, id) == Kova::eOk)
                    return true;
                Oxa::koutPrintf(module(), kMsgNoSuchStyle, alternateName.GetString());
            } else {
                if (m_dictionary->hasRecord(name))
                    return true;
                Oxa::koutPrintf(module(), kMsgNoSuchStyle, name.GetString());
            }
            continue;
        }
        if (m_alternateNameMode) {
            // In this mode the alternate name has to be unique, not the record name. Two different
            // alternate names may be repaired to the same symbol name, so a taken record name is
            // no reason to refuse: the loop below moves on through further candidates until one is
            // free.
            if (!styleWithAlternateNameExists(alternateName)) {
                OxaIncrementingString candidates(name, 0, 2, 0);
                OxaRmCString free = name;
                while (m_dictionary->hasRecord(free) && candidates.next(free)) {
                }
                name = free;
                return true;
            }
            Oxa::koutPrintf(module(), kMsgStyleExists, alternateName.GetString());
            continue;
        }
        // Names beginning with "*" are the product's own anonymous names.
        if (name.GetAt(0) == L'*')
            return true;
        // A name starting with "*" has already returned above, so neither this check nor the one
        // for an existing record applies to it.
        if (kodbSNValid(name, 0) != KoRes::kNorm) {
            Oxa::koutPrintf(module(), kMsgInvalidName, name.GetString());
            continue;
        }
        if (m_dictionary->hasRecord(name)) {
            Oxa::koutPrintf(module(), kMsgStyleExists, name.GetString());
            continue;
        }
        return true;
    }
}

// For callers with no use for the alternate name; it is collected all the same and dropped.
bool OxaUiScrStyle::getStyleName(const wchar_t* message, OxaRmCString& name, bool existing)
{
    OxaRmCString alternateName;
    return getStyleName(message, name, alternateName, existing);
}

// Compares without regard to case, so "Door" and "DOOR" count as the same alternate name. A record
// that cannot be opened is passed over, and a list that cannot be read counts as no match.
bool OxaUiScrStyle::styleWithAlternateNameExists(const OxaRmCString& alternateName) const
{
    KoDbObjectIdArray ids;
    if (!m_dictionary || m_dictionary->getRecordList(ids) != Kova::eOk)
        return false;
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<OxaDbDictRecord> record(id, KoDb::kForRead);
        if (record.openStatus() == Kova::eOk &&
            kohost::equalsNoCase(record->alternateName(), alternateName.GetString()))
            return true;
    }
    return false;
}

// Alternate names need not be unique among the records already in the drawing, so several may
// match. One match is taken at once; with more, the user is shown a numbered list and picks from
// it. No match gives eInvalidInput, and a number prompt left without an answer gives
// eNullObjectId.
Kova::ErrorStatus OxaUiScrStyle::getStyleBasedOnAlternateName(const OxaRmCString& alternateName,
                                                              KoDbObjectId& id)
{
    KoDbObjectIdArray ids;
    if (Oxau::getStyleBasedOnAlternateName(m_dictionary, alternateName, ids) != 0 || ids.isEmpty())
        return Kova::eInvalidInput;
    if (ids.length() == 1) {
        id = ids.first();
        return Kova::eOk;
    }
    // Fetched for the record names, shown in brackets behind the alternate names: these are what
    // tells the matches apart.
    OxaStrObjIdList records;
    m_dictionary->getRecordList(records, false);
    for (int i = 0; i < ids.length(); ++i) {
        KoDbObjectPointer<OxaDbDictRecord> record(ids[i], KoDb::kForRead);
        if (record.openStatus() != Kova::eOk)
            return Kova::eInvalidInput;
        std::wstring name;
        records.findName(ids[i], name);
        koutPrintf(L"  %i.  %s(%s)\n", i + 1, record->alternateName().c_str(), name.c_str());
    }
    OxaRmCString message;
    message.Format(text(kMsgChooseNumber), ids.length());
    OxaUiPromptInt ask(message, L"", OxaUiPromptInt::kInRange);
    ask.setRange(1, ids.length());
    if (ask.getInt() != OxaUiPr::eOk)
        return Kova::eNullObjectId;
    // The list is numbered from 1 and the array from 0: with three matches, the answer 2 selects
    // ids[1]. The range set above keeps the index inside the array.
    id = ids[ask.m_value - 1];
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiScrStyle::makeValidSymbolName(OxaRmCString& name)
{
    const KoDbSymbolUtilities::Services* services = KoDbSymbolUtilities::servicesPtr106();
    if (!services)
        return Kova::eNullObjectPointer;
    wchar_t* repaired = nullptr;
    const Kova::ErrorStatus es = services->repairSymbolName(repaired, name, false);
    if (repaired) {
        name = repaired;
        // The repaired name comes in a buffer that the caller has to free, which is done once its
        // text has been copied. Without a buffer the name stays unchanged, and the status tells
        // the caller whether to accept it.
        koutDelBuffer(repaired);
    }
    return es;
}

KoDbObjectId OxaUiScrStyle::newStyle()
{
    OxaRmCString name, alternateName;
    if (!m_dictionary || !getStyleName(text(kMsgNewStyle), name, alternateName, false))
        return KoDbObjectId();
    // The dictionary's once added; one refused, by a status or a reactor's throw, is freed.
    KoDbObjectPointer<OxaDbDictRecord> record(m_dictionary->newRecord());
    KoDbObjectId id;
    // Stands for the case that newRecord() gave nothing; otherwise the result of addRecord()
    // replaces it.
    Kova::ErrorStatus es = Kova::eOutOfMemory;
    if (record) {
        // Set before the record is added, so it never stands in the dictionary without its
        // alternate name.
        if (m_alternateNameMode)
            record->setAlternateName(alternateName);
        es = m_dictionary->addRecord(name, record, id);
        if (es != Kova::eOk)
            Oxa::rxErrorMsg(es);
    }
    if (es != Kova::eOk) {
        Oxa::koutPrintf(module(), kMsgNotCreated, name.GetString());
        return KoDbObjectId();
    }
    Oxa::koutPrintf(module(), kMsgCreated, name.GetString());
    // Closed before the editor starts, which receives just the id and not this open record.
    record.close();
    editStyleObject(id);
    return id;
}

void OxaUiScrStyle::editStyle()
{
    OxaRmCString name, alternateName;
    if (!m_dictionary || !getStyleName(text(kMsgEditName), name, alternateName, true))
        return;
    KoDbObjectId id;
    // The record's name is made from the alternate name but need not be it: in alternate-name
    // mode the style is the one the alternate name found.
    const Kova::ErrorStatus es =
        m_alternateNameMode ? getStyleBasedOnAlternateName(alternateName, id) : m_dictionary->getAt(name, id);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return;
    }
    editStyleObject(id);
}

// Both names are settled before any record is opened, so cancelling either question changes
// nothing. Whatever fails afterwards ends in the one message that the style was not copied.
void OxaUiScrStyle::copyStyle()
{
    OxaRmCString sourceName, sourceAlternate, copyName, copyAlternate;
    if (!m_dictionary || !getStyleName(text(kMsgCopySource), sourceName, sourceAlternate, true) ||
        !getStyleName(text(kMsgCopyName), copyName, copyAlternate, false))
        return;
    KoDbObjectId sourceId;
    Kova::ErrorStatus es = m_alternateNameMode ? getStyleBasedOnAlternateName(sourceAlternate, sourceId)
                                               : m_dictionary->getAt(sourceName, sourceId);
    bool copied = false;
    if (es == Kova::eOk) {
        OxaDbDictRecord* source = nullptr;
        es = kodbOpenObject(source, sourceId, KoDb::kForRead);
        if (es != Kova::eOk) {
            Oxa::rxErrorMsg(es);
        } else {
            KoDbObjectId copyId;
            es = m_dictionary->copyRecord(source, copyName, copyId);
            if (es != Kova::eOk) {
                Oxa::rxErrorMsg(es);
            } else {
                // The copy comes with the source's alternate name, which would leave two styles
                // known by one name: it is given its own even where that equals its record name.
                if (m_alternateNameMode) {
                    KoDbObjectPointer<OxaDbDictRecord> copy(copyId, KoDb::kForWrite);
                    if (copy.openStatus() == Kova::eOk)
                        copy->setAlternateName(copyAlternate);
                }
                if (m_alternateNameMode)
                    Oxa::koutPrintf(module(), kMsgCopied, sourceAlternate.GetString(),
                                    copyAlternate.GetString());
                else
                    Oxa::koutPrintf(module(), kMsgCopied, sourceName.GetString(), copyName.GetString());
                copied = true;
            }
            // Reached whether or not the copy succeeded, since source is a plain pointer that
            // nothing else closes.
            source->close();
        }
    }
    if (!copied)
        Oxa::koutPrintf(module(), kMsgNotCopied, sourceName.GetString(), copyName.GetString());
}

// Fills the list with the names the user knows the styles by, in place of whatever it held. In
// alternate-name mode a record with no alternate name, or one that cannot be opened, appears under
// its record name, so no style drops out of the list. Needs a dictionary.
bool OxaUiScrStyle::listedNames(OxaStrObjIdList& names) const
{
    names.removeAll();
    if (!m_alternateNameMode) {
        if (Kova::ErrorStatus es = m_dictionary->getRecordList(names)) {
            Oxa::rxErrorMsg(es);
            return false;
        }
        return true;
    }
    OxaStrObjIdList records;
    if (Kova::ErrorStatus es = m_dictionary->getRecordList(records, false)) {
        Oxa::rxErrorMsg(es);
        return false;
    }
    for (OxaStrObjIdListIterator it(records); !it.done(); it.next()) {
        KoDbObjectPointer<OxaDbDictRecord> record(it.id(), KoDb::kForRead);
        const bool hasAlternate = record.openStatus() == Kova::eOk && !record->alternateName().empty();
        names.AddAlpha(hasAlternate ? record->alternateName().c_str() : it.name().c_str(), it.id());
    }
    return true;
}

void OxaUiScrStyle::listStyle()
{
    OxaStrObjIdList names;
    if (!m_dictionary || !listedNames(names))
        return;
    // Set while editName asks for a new name, where an empty answer leads here. The record being
    // renamed is added if the list lacks it; the search goes by id, so it is not shown twice.
    if (m_editedRecord) {
        std::wstring shown;
        if (!names.findName(m_editedRecord->objectId(), shown)) {
            const std::wstring& alternate = m_editedRecord->alternateName();
            names.AddAlpha(m_alternateNameMode && !alternate.empty() ? alternate.c_str()
                                                                     : m_editedRecordName.GetString(),
                           m_editedRecord->objectId());
        }
    }
    OxaUiPrStringDef ask(text(kMsgListPattern), L"*", Oxau::useExtendedSymbolNames());
    if (ask.go() == OxaUiPr::eCancel)
        return;
    const OxaRmCString pattern = ask.value();
    bool any = false;
    for (OxaStrObjIdListIterator it(names); !it.done(); it.next()) {
        if (!matches(it.name(), pattern))
            continue;
        // The heading waits for the first match, so a pattern that fits nothing prints just the
        // message below.
        if (!any)
            Oxa::koutPrintf(module(), kMsgListHeading);
        any = true;
        koutPrintf(L"\n  %s", it.name().c_str());
    }
    if (!any)
        Oxa::koutPrintf(module(), kMsgNoneMatches);
}

// Narrows the styles down in steps: the standard entry is left out where the dictionary has one,
// the database and the dictionary then strike those that may not go, and the user's pattern
// selects from the rest. The dictionary is opened for read, and each way out after that closes it.
void OxaUiScrStyle::purgeStyle()
{
    if (!m_dictionary)
        return;
    OxaStrObjIdList names;
    if (Kova::ErrorStatus es = m_dictionary->getRecordList(names)) {
        Oxa::rxErrorMsg(es);
        return;
    }
    const bool keepStandard = m_dictionary->hasStandardEntries();
    KoDbObjectIdArray candidates;
    // With "Standard", "A" and "B" in a dictionary that has standard entries, "A" and "B" remain;
    // without such entries all three do.
    for (OxaStrObjIdListIterator it(names); !it.done(); it.next())
        if (!keepStandard || !kohost::equalsNoCase(it.name(), KovaString::standard))
            candidates.append(it.id());

    KoDbDictionary* dictionary = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(dictionary, m_dictionary->dictId(), KoDb::kForRead)) {
        Oxa::rxErrorMsg(es);
        return;
    }
    KoDbDatabase* db = dictionary->database();
    // purge() shortens the array it is given, so the test for an empty array has to come after the
    // call.
    if (!db || db->purge(candidates) != Kova::eOk || candidates.isEmpty()) {
        Oxa::koutPrintf(module(), kMsgNothingToPurge);
        dictionary->close();
        return;
    }
    m_dictionary->filterForPurge(candidates);
    if (candidates.isEmpty()) {
        Oxa::koutPrintf(module(), kMsgNothingToPurge);
        dictionary->close();
        return;
    }
    OxaUiPrStringDef ask(text(kMsgPurgePattern), L"*", Oxau::useExtendedSymbolNames());
    bool verify = true;
    if (ask.go() != OxaUiPr::eCancel && Oxau::yesNoPromptDef(text(kMsgVerifyPurge), verify, true) == 3) {
        // Write access is requested once the user has answered both questions, and removeEntry
        // cannot do without it.
        if (Kova::ErrorStatus es = dictionary->upgradeOpen())
            Oxa::rxErrorMsg(es);
        else
            doPurge(candidates, names, ask.value(), verify, dictionary);
    }
    dictionary->close();
}

// Walks the ids and takes each name from the list read earlier, so removing entries does not
// disturb the loop. The dictionary must be open for write and is left open for the caller to
// close.
void OxaUiScrStyle::doPurge(const KoDbObjectIdArray& ids, const OxaStrObjIdList& names,
                            const wchar_t* pattern, bool verify, KoDbDictionary* dictionary)
{
    if (!dictionary)
        return;
    for (const KoDbObjectId& id : ids) {
        std::wstring name;
        if (!names.findName(id, name) || !matches(name, pattern))
            continue;
        if (verify) {
            OxaRmCString question;
            question.Format(text(kMsgPurgeOne), name.c_str());
            bool yes = false;
            // Breaking off the question ends the whole purge, though styles removed before it stay
            // removed. Answering no passes over this one style, and no is also the default.
            if (Oxau::yesNoPromptDef(question, yes, false) != 3)
                return;
            if (!yes)
                continue;
            if (Kova::ErrorStatus es = removeEntry(dictionary, name))
                Oxa::rxErrorMsg(es);
            continue;
        }
        if (Kova::ErrorStatus es = removeEntry(dictionary, name))
            Oxa::rxErrorMsg(es);
        else
            Oxa::koutPrintf(module(), kMsgPurged, name.c_str());
    }
}

// Gives the record a new name and, in alternate-name mode, a new alternate name. The caller keeps
// the record open and remains responsible for closing it. A cancelled prompt or a refused rename
// gives eInvalidInput.
Kova::ErrorStatus OxaUiScrStyle::editName(OxaDbDictRecord* record)
{
    OxaRmCString oldName;
    if (Kova::ErrorStatus es = recordName(record, oldName)) {
        Oxa::rxErrorMsg(es);
        return es;
    }
    // Held for the length of the prompt so that listStyle can show this record, and cleared again
    // below; the pointer must not outlive the call, as the record belongs to the caller.
    m_editedRecord = record;
    m_editedRecordName = oldName;
    Kova::ErrorStatus result = Kova::eInvalidInput;
    OxaRmCString newName, newAlternate;
    if (getStyleName(text(kMsgNewName), newName, newAlternate, false) &&
        m_dictionary->renameRecord(oldName, newName)) {
        if (m_alternateNameMode) {
            // A record that is already open for write reports eWasOpenForWrite, which is as good
            // as a successful upgrade here.
            const Kova::ErrorStatus es = record->upgradeOpen();
            if (es == Kova::eOk || es == Kova::eWasOpenForWrite)
                record->setAlternateName(newAlternate);
        }
        result = Kova::eOk;
    }
    m_editedRecord = nullptr;
    m_editedRecordName.Empty();
    return result;
}

Kova::ErrorStatus OxaUiScrStyle::editDescription(OxaDbDictRecord* record)
{
    if (!record)
        return Kova::eNullObjectPointer;
    // The present description is offered as the default. The record is not upgraded until the user
    // has answered, so a cancelled prompt leaves it as the caller opened it.
    OxaUiPromptStringDef ask(text(kMsgDescription), record->description().c_str(), 1);
    if (ask.getString() != OxaUiPr::eOk)
        return Kova::eInvalidInput;
    // A record the caller opened for read is changed all the same.
    if (!record->isWriteEnabled()) {
        if (Kova::ErrorStatus es = record->upgradeOpen())
            return es;
    }
    return record->setDescription(ask.m_result);
}
