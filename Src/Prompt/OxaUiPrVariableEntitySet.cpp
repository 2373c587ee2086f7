/*
 * Prompts for a set of objects whose size can be limited, accepting a selection made beforehand if
 * it passes. go() tries verifyPickfirstSet() first and prompts only when that yields nothing, then
 * sends the new selection through the class, count and classification checks. While the prompt
 * runs, a static pointer leads the keyword callback back to the running object.
 */
#include "Prompt/OxaUiPrVariableEntitySet.h"

#include "App/OxaCoreApp.h"
#include "db/KoDbEntity.h"
#include "ed/KoutPrintf.h"

namespace {

constexpr unsigned int kMsgPickfirstTooMany = 11890;
constexpr unsigned int kMsgSelectedTooMany = 11930;
constexpr unsigned int kMsgClassificationOne = 11918;
constexpr unsigned int kMsgClassificationCount = 11919;
const wchar_t* const kFilterKeyword = L"FIlter _ FIlter";

} // namespace

// The callback is static and receives only text, so it finds its prompt through this pointer; it
// is null while no prompt runs.
OxaUiPrVariableEntitySet* OxaUiPrVariableEntitySet::m_currentPromptObj = nullptr;

OxaUiPrVariableEntitySet::OxaUiPrVariableEntitySet(const wchar_t* message, std::int32_t maxCount)
    : OxaUiPrEntitySet(message, nullptr), m_maxCount(maxCount)
{
}

OxaUiPrVariableEntitySet::OxaUiPrVariableEntitySet(std::int32_t maxCount) : m_maxCount(maxCount) {}

OxaUiPrVariableEntitySet::~OxaUiPrVariableEntitySet()
{
    // Keeps the callback from reaching a destroyed prompt.
    if (m_currentPromptObj == this)
        m_currentPromptObj = nullptr;
}

// A limit of -1 means none. With a limit of 5, five objects pass and six do not; singleOnly
// refuses two whatever the limit.
bool OxaUiPrVariableEntitySet::tooMany(int count, bool singleOnly) const
{
    return (singleOnly && count >= 2) || (m_maxCount != -1 && count > m_maxCount);
}

bool OxaUiPrVariableEntitySet::verifySelectedSet(bool singleOnly)
{
    if (tooMany(m_set.length(), singleOnly)) {
        koutPrintf(L"\n");
        print(kMsgSelectedTooMany);
        return false;
    }
    if (!m_allowedClassifications.isEmpty()) {
        // Runs after the count check, so objects it would remove still count: with a limit of 3,
        // four selected are refused even if two would be dropped here.
        const int removed = OxaDbClassificationSystemDef::filterEntitySet(m_set, m_allowedClassifications, false);
        printCount(removed, kMsgClassificationOne, kMsgClassificationCount);
    }
    return !m_set.isEmpty();
}

// Each way out cleans the pickfirst set, so it is not offered twice. The limit applies to the
// recorded set before classes and locked layers are considered.
bool OxaUiPrVariableEntitySet::verifyPickfirstSet(bool singleOnly)
{
    KoDbObjectIdArray pickfirst;
    if (m_disallowPickfirstSet || !recordedPickfirst(pickfirst)) {
        cleanPickfirstSet();
        return false;
    }
    m_set.removeAll();
    if (tooMany(pickfirst.length(), singleOnly)) {
        koutPrintf(L"\n");
        print(kMsgPickfirstTooMany);
        cleanPickfirstSet();
        return false;
    }
    takePickfirst(
        pickfirst, false, [this](KoRxClass* cls) { return isCorrectClassType(cls); },
        [this](const KoDbEntity* e) { return m_filterLockedLayers && m_lockedLayerIds.contains(e->layerId()); },
        [this](const KoDbObjectId& id) { m_set.append(id); });
    cleanPickfirstSet();
    return !m_set.isEmpty();
}

resbuf* OxaUiPrVariableEntitySet::keywordCallback(const wchar_t*)
{
    if (m_currentPromptObj)
        m_currentPromptObj->displaySelSetFilter();
    return nullptr;
}

OxaUiPr::Status OxaUiPrVariableEntitySet::go()
{
    m_pickedKeyWord.Empty();
    m_set.removeAll();
    getLockedLayers();
    getAllowableClassTypes();
    if (verifyPickfirstSet(false))
        return OxaUiPr::eOk;

    const FilterPtr filter(buildSelSetFilter());
    m_selSet.setKeywordCallback(kFilterKeyword, &OxaUiPrVariableEntitySet::keywordCallback);
    m_selSet.setFilterLockedLayers(m_filterLockedLayers);
    m_selSet.setRejectNonCurrentSpace(m_rejectNonCurrentSpace);
    m_selSet.setRejectPaperSpaceViewport(m_rejectPaperSpaceViewport);

    int status;
    {
        // Clears the pointer however the block is left, an exception included.
        struct Running {
            explicit Running(OxaUiPrVariableEntitySet* p) { m_currentPromptObj = p; }
            ~Running() { m_currentPromptObj = nullptr; }
        } running(this);
        for (;;) {
            status = promptedSelect(filter.get());
            // A modeless interruption ends the prompt only where the caller allows it.
            if (status != OxaKovaSelSet::kModeless || m_allowModeless)
                break;
        }
    }
    switch (status) {
    case OxaKovaSelSet::kSelected:
        m_selSet.asArray(m_set);
        // Comes before the verification, so objects of a disallowed class do not count towards the
        // limit.
        removeDisallowedClasses();
        // A selection that is too large or ends up empty is reported as a cancel; the user is not
        // prompted again.
        return verifySelectedSet(false) ? OxaUiPr::eOk : OxaUiPr::eCancel;
    case OxaKovaSelSet::kNone:
        return OxaUiPr::eNone;
    case OxaKovaSelSet::kModeless:
        return OxaUiPr::eModeless;
    default:
        return OxaUiPr::eCancel;
    }
}
