/*
 * Collects a set of objects, first from those selected before the command and, when none of them
 * pass, from an interactive host selection. go() empties the last result, then reads the locked
 * layers and expands the allowed classes, because the pick-first tests and the selection filter
 * work on these lists. verifyPickfirstSet() fills m_set through takePickfirst(); failing that,
 * promptedSelect() runs the host selection and its result is narrowed by class and classification.
 * Keywords arrive through a static callback that finds its prompt in m_currentPromptObj, which
 * promptedSelect() sets for the length of one host selection.
 */
#include "Prompt/OxaUiPrEntitySet.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseUtils.h"
#include "OxaResbufList.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoutPrintf.h"
#include "ed/select/KoEdSelection.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <memory>

namespace {

constexpr unsigned int kMsgAllowedClasses = 11774;
constexpr unsigned int kMsgNoClassFilter = 11775;
constexpr unsigned int kMsgFilterTitle = 11776;
constexpr unsigned int kMsgFilterLocked = 11777;
constexpr unsigned int kMsgPickfirstEmpty = 11884;
constexpr unsigned int kMsgPickfirstOpenFailed = 11885;
constexpr unsigned int kMsgWrongClassCount = 11886;
constexpr unsigned int kMsgLockedCount = 11887;
constexpr unsigned int kMsgWrongClassOne = 11888;
constexpr unsigned int kMsgLockedOne = 11889;
constexpr unsigned int kMsgSingleOnly = 11890;
constexpr unsigned int kMsgOutsideWorkSetOne = 11916;
constexpr unsigned int kMsgOutsideWorkSetCount = 11917;
constexpr unsigned int kMsgClassificationOne = 11918;
constexpr unsigned int kMsgClassificationCount = 11919;

} // namespace

OxaUiPrEntitySet* OxaUiPrEntitySet::m_currentPromptObj = nullptr;

void OxaUiPrEntitySet::print(unsigned int number)
{
    Oxa::koutPrintf(GetOxaCoreAppName(), number);
}

void OxaUiPrEntitySet::printCount(int count, unsigned int one, unsigned int several)
{
    if (count == 1)
        print(one);
    else if (count > 1)
        Oxa::koutPrintf(GetOxaCoreAppName(), several, count);
}

bool OxaUiPrEntitySet::recordedPickfirst(KoDbObjectIdArray& ids)
{
    // The output is emptied first, so a false return leaves no old ids behind. A recorded but
    // empty set still returns true.
    ids.removeAll();
    OxaCoreServices* services = OxaCoreServices::service();
    const OxaDocumentDataOxaCore* data = services ? services->getDocumentData(curDoc()) : nullptr;
    if (!data)
        return false;
    ids = data->m_pickFirstIds;
    return true;
}

int OxaUiPrEntitySet::takePickfirst(const KoDbObjectIdArray& ids, bool workSet,
                                    const std::function<bool(KoRxClass*)>& classAllowed,
                                    const std::function<bool(const KoDbEntity*)>& locked,
                                    const std::function<void(const KoDbObjectId&)>& take)
{
    // The long transaction of the document, when the work set counts and one runs.
    KoDbObjectPointer<KoDbLongTransaction> transaction;
    // Without a long transaction manager, a running transaction or a successful open, no object is
    // refused for the work set.
    if (workSet && koapLongTransactionManagerPtr()) {
        const KoDbObjectId transId = koapLongTransactionManagerPtr()->currentLongTransactionFor(curDoc());
        if (!transId.isNull())
            transaction.open(transId, KoDb::kForRead);
    }
    const bool workSetCounts = transaction.openStatus() == Kova::eOk;
    int wrongClass = 0, lockedCount = 0, outsideWorkSet = 0, taken = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KoDbEntity* entity = nullptr;
        const Kova::ErrorStatus es = kodbOpenKoDbEntity(entity, ids[i], KoDb::kForRead);
        if (es != Kova::eOk) {
            Oxa::koutPrintf(GetOxaCoreAppName(), kMsgPickfirstOpenFailed, Oxa::rxErrorStr(es).GetString());
            continue;
        }
        // The tests form a chain, so a refused object is counted once, under the first test it
        // fails: one of a wrong class on a locked layer counts as wrong class only. workSetCounts
        // is tested before transaction is dereferenced, as there may be no open transaction.
        if (!classAllowed(entity->isA())) {
            ++wrongClass;
        } else if (locked(entity)) {
            ++lockedCount;
        } else if (workSetCounts && !transaction->workSetHas(ids[i], false)) {
            ++outsideWorkSet;
        } else {
            take(ids[i]);
            ++taken;
        }
        entity->close();
    }
    koutPrintf(L"\n");
    printCount(wrongClass, kMsgWrongClassOne, kMsgWrongClassCount);
    printCount(lockedCount, kMsgLockedOne, kMsgLockedCount);
    printCount(outsideWorkSet, kMsgOutsideWorkSetOne, kMsgOutsideWorkSetCount);
    // Objects that failed to open matter here too: with 3 ids, of which 1 fails to open and 2 are
    // of a wrong class, the class message counts 2 and the empty message follows. With no ids at
    // all it is left out.
    if (ids.length() >= 1 && taken == 0)
        print(kMsgPickfirstEmpty);
    return taken;
}

OxaUiPrEntitySet::OxaUiPrEntitySet() : OxaUiPrBase(L"", nullptr) {}

OxaUiPrEntitySet::OxaUiPrEntitySet(const wchar_t* message, const wchar_t* keywords) : OxaUiPrBase(message, keywords)
{
}

OxaUiPrEntitySet::~OxaUiPrEntitySet()
{
    // A prompt destroyed while still registered must not leave the callback a dangling pointer.
    if (m_currentPromptObj == this)
        m_currentPromptObj = nullptr;
}

Kova::ErrorStatus OxaUiPrEntitySet::setFilterLockedLayers(bool on)
{
    m_filterLockedLayers = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrEntitySet::setDisallowPickfirstSet(bool on)
{
    m_disallowPickfirstSet = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrEntitySet::setRejectNonCurrentSpace(bool on)
{
    m_rejectNonCurrentSpace = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrEntitySet::setRejectPaperSpaceViewport(bool on)
{
    m_rejectPaperSpaceViewport = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrEntitySet::setFilterEntitiesNotInWorkSet(bool on)
{
    m_filterEntitiesNotInWorkSet = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrEntitySet::addAllowedClass(KoRxClass* cls, bool exactClassOnly)
{
    return m_allowedClasses.add(cls, exactClassOnly);
}

Kova::ErrorStatus OxaUiPrEntitySet::addAllowedClassifications(const OxaClassificationArray* classifications)
{
    if (!classifications)
        return Kova::eOk;
    // Duplicates do not stop the loop: with A held, passing A and B appends B and returns
    // eDuplicateKey. A new classification listed twice in the argument counts as a duplicate as
    // well, since its first occurrence is already appended.
    bool held = false;
    for (int i = 0; i < classifications->length(); ++i) {
        if (m_allowedClassifications.contains((*classifications)[i]))
            held = true;
        else
            m_allowedClassifications.append((*classifications)[i]);
    }
    return held ? Kova::eDuplicateKey : Kova::eOk;
}

bool OxaUiPrEntitySet::isCorrectClassType(KoRxClass* cls) const
{
    // An empty list accepts every class. The comparison is by exact class, so a derived class
    // passes only if getAllowableClassTypes() put it in the list.
    return m_allowableClasses.isEmpty() || m_allowableClasses.contains(cls);
}

void OxaUiPrEntitySet::cleanPickfirstSet()
{
    if (m_skipFullReset)
        return;
    const kods_name none = {0, 0};
    koedSSSetFirst(none, none);
}

Kova::ErrorStatus OxaUiPrEntitySet::getLockedLayers()
{
    m_lockedLayerIds.removeAll();
    m_lockedLayerNames.RemoveAll();
    if (!m_filterLockedLayers)
        return Kova::eOk;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return Kova::eExplodeBeforeTransform; // no working drawing
    KoDbObjectPointer<KoDbLayerTable> table(db->layerTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return table.openStatus();
    KoDbLayerTableIterator* it = nullptr;
    if (Kova::ErrorStatus es = table->newIterator(it, true, true))
        return es;
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        if (it->getRecordId(id) != Kova::eOk)
            continue;
        KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForRead);
        if (layer.openStatus() != Kova::eOk || !layer->isLocked())
            continue;
        // A name that cannot be read is stored empty rather than skipped, which keeps
        // m_lockedLayerIds and m_lockedLayerNames in step, index by index.
        std::wstring name;
        if (layer->getName(name) != Kova::eOk)
            name.clear();
        m_lockedLayerIds.append(id);
        m_lockedLayerNames.Add(OxaRmCString(name));
    }
    delete it;
    return Kova::eOk;
}

void OxaUiPrEntitySet::getAllowableClassTypes()
{
    // A snapshot: classes added later do not affect the filter, the display or the class tests
    // until this runs again.
    m_allowableClasses = m_allowedClasses.expanded();
}

// Null means either no class limit or a class without a DXF name; in the second case
// removeDisallowedClasses() does the filtering afterwards.
resbuf* OxaUiPrEntitySet::buildSelSetFilter()
{
    if (m_allowableClasses.isEmpty())
        return nullptr;
    // The host filters by DXF name: objects of a class without one would be refused however
    // they were picked, so such a class leaves the selection unfiltered and the classes are
    // checked after it instead, as for the pick-first set.
    for (int i = 0; i < m_allowableClasses.length(); ++i) {
        const wchar_t* dxf = m_allowableClasses[i]->dxfName();
        if (!dxf || !*dxf)
            return nullptr;
    }
    // Group 0 carries the entity type name and the -4 groups bracket the alternatives, so the
    // names LINE and CIRCLE give -4 "<or", 0 "LINE", 0 "CIRCLE", -4 "or>".
    OxaResbufList list;
    list.addString(-4, L"<or");
    for (int i = 0; i < m_allowableClasses.length(); ++i)
        list.addString(0, m_allowableClasses[i]->dxfName());
    list.addString(-4, L"or>");
    return list.detach();
}

void OxaUiPrEntitySet::displaySelSetFilter()
{
    print(kMsgFilterTitle);
    Oxa::koutPrintf(GetOxaCoreAppName(), kMsgFilterLocked, Oxa::booleanToStr(m_filterLockedLayers).GetString());
    print(kMsgAllowedClasses);
    if (m_allowableClasses.isEmpty()) {
        print(kMsgNoClassFilter);
    } else {
        for (int i = 0; i < m_allowableClasses.length(); ++i)
            koutPrintf(L"\n    %-31s  (%s)", Oxa::classTypeToDisplayName(m_allowableClasses[i]).GetString(),
                       m_allowableClasses[i]->name());
    }
    koutPrintf(L"\n");
}

// Every path goes through cleanPickfirstSet(), whether the objects were taken or not. The first
// two early returns leave m_set untouched; go() has emptied it before.
bool OxaUiPrEntitySet::verifyPickfirstSet(bool singleOnly)
{
    if (m_disallowPickfirstSet) {
        cleanPickfirstSet();
        return false;
    }
    KoDbObjectIdArray pickfirst;
    if (!recordedPickfirst(pickfirst)) {
        cleanPickfirstSet();
        return false;
    }
    m_set.removeAll();
    const int n = pickfirst.length();
    // The number is judged before the objects are tested: 3 objects of which only 1 is allowed are
    // still refused.
    if (singleOnly && n >= 2) {
        koutPrintf(L"\n");
        print(kMsgSingleOnly);
        cleanPickfirstSet();
        return false;
    }
    // Partial success is enough: of 4 objects with 1 on a filtered locked layer, 3 go to m_set and
    // the method returns true, so the user is not asked. The layer test relies on
    // getLockedLayers() having run, the class test on getAllowableClassTypes().
    takePickfirst(
        pickfirst, m_filterEntitiesNotInWorkSet, [this](KoRxClass* cls) { return isCorrectClassType(cls); },
        [this](const KoDbEntity* e) { return m_filterLockedLayers && m_lockedLayerIds.contains(e->layerId()); },
        [this](const KoDbObjectId& id) { m_set.append(id); });
    cleanPickfirstSet();
    return !m_set.isEmpty();
}

void OxaUiPrEntitySet::removeDisallowedClasses()
{
    if (m_allowableClasses.isEmpty())
        return;
    // A null filter lets objects of other classes through the host selection. The class is read
    // from the id, with no object opened here, and the order of selection is kept.
    KoDbObjectIdArray kept;
    for (int i = 0; i < m_set.length(); ++i)
        if (isCorrectClassType(m_set[i].objectClass()))
            kept.append(m_set[i]);
    m_set = kept;
}

resbuf* OxaUiPrEntitySet::keywordCallback(const wchar_t* keyword)
{
    if (!m_currentPromptObj || !keyword || !*keyword)
        return nullptr;
    // The keyword is recorded only when there is an item to end the selection with; otherwise go()
    // would see a keyword although nothing had ended the selection.
    resbuf* rb = endSelectionList();
    if (rb)
        m_currentPromptObj->m_pickedKeyWord = keyword;
    return rb;
}

int OxaUiPrEntitySet::promptedSelect(const resbuf* filter)
{
    const OxaRmCString text = message();
    // Registered before the host call, because keywords arrive during it, and unregistered by the
    // destructor on either return.
    RunningPrompt running(this);
    if (text.IsEmpty())
        return m_selSet.userSelect(filter);
    OxaRmCString selectPrompt;
    selectPrompt.Format(L"\n%s: ", text.GetString());
    return m_selSet.userSelect(selectPrompt.GetString(), nullptr, filter);
}

resbuf* OxaUiPrEntitySet::endSelectionList()
{
    resbuf* rb = koutNewRb(KoRt::kShort);
    if (!rb)
        return nullptr;
    rb->rbnext = nullptr;
    rb->resval.rint = -1;
    return rb;
}

OxaUiPr::Status OxaUiPrEntitySet::go()
{
    m_pickedKeyWord.Empty();
    m_set.removeAll();
    getLockedLayers();
    getAllowableClassTypes();
    if (verifyPickfirstSet(false))
        return OxaUiPr::eOk;

    const FilterPtr filter(buildSelSetFilter());
    const OxaRmCString keywords = keyWords();
    m_selSet.setKeywordCallback(keywords.GetString(), &OxaUiPrEntitySet::keywordCallback);
    m_selSet.setFilterLockedLayers(m_filterLockedLayers);
    m_selSet.setRejectNonCurrentSpace(m_rejectNonCurrentSpace);
    m_selSet.setRejectPaperSpaceViewport(m_rejectPaperSpaceViewport);
    m_selSet.setRejectEntsNotInLongTransaction(m_filterEntitiesNotInWorkSet);
    m_selSet.setTreatErrorAsNone(false);

    int status;
    for (;;) {
        status = promptedSelect(filter.get());
        // A modeless interruption ends the prompt only where the caller allows it.
        if (status != OxaKovaSelSet::kModeless || m_allowModeless)
            break;
    }

    const bool keywordPicked = *keyWordPicked() != L'\0';
    switch (status) {
    case OxaKovaSelSet::kSelected: {
        if (keywordPicked)
            return OxaUiPr::eKeyWord;
        m_selSet.asArray(m_set);
        removeDisallowedClasses();
        if (!m_allowedClassifications.isEmpty()) {
            const int removed =
                OxaDbClassificationSystemDef::filterEntitySet(m_set, m_allowedClassifications, false);
            printCount(removed, kMsgClassificationOne, kMsgClassificationCount);
        }
        // A selection can still end as eNone: of 5 selected objects, 2 may fall to the class check
        // and the other 3 to the classification filter; the message then counts 3 and m_set is
        // empty.
        return m_set.isEmpty() ? OxaUiPr::eNone : OxaUiPr::eOk;
    }
    case OxaKovaSelSet::kNone:
        return OxaUiPr::eNone;
    case OxaKovaSelSet::kError:
        // m_pickedKeyWord was emptied at the start, so a keyword found here was recorded during
        // this run and decides between eKeyWord and eNone.
        return keywordPicked ? OxaUiPr::eKeyWord : OxaUiPr::eNone;
    case OxaKovaSelSet::kModeless:
        return OxaUiPr::eModeless;
    default:
        return OxaUiPr::eCancel;
    }
}
