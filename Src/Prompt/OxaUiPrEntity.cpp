/*
 * Lets the user pick one entity and keeps its id and pick point. go() runs its own loop instead of
 * askLoop(), because a failed pick needs the host's error number to tell an empty reply from a
 * miss. takePick() tests the class and, if asked to, the layer lock. ssgetRolloverFilter() applies
 * the same tests silently, so that highlighting agrees with what a pick would accept.
 */
#include "Prompt/OxaUiPrEntity.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaEdRolloverReactor.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdInput.h"
#include "ed/KovaVar.h"
#include "ed/select/KoEdSelection.h"

namespace {

constexpr unsigned int kMsgMissedPick = 11818;
constexpr unsigned int kMsgWrongClass = 11840;
constexpr unsigned int kMsgWrongClassShort = 12035;
// Value of adserr that go() reads as an empty reply; other values count as a missed pick.
constexpr int kErrnoEmptyPick = 52;

} // namespace

OxaUiPrEntity::OxaUiPrEntity(const wchar_t* message, const wchar_t* keywords) : OxaUiPrBase(message, keywords) {}

OxaUiPrEntity::~OxaUiPrEntity() = default;

Kova::ErrorStatus OxaUiPrEntity::setFilterLockedLayers(bool filter)
{
    m_filterLockedLayers = filter;
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrEntity::addAllowedClass(KoRxClass* cls, bool exactClassOnly)
{
    return m_allowedClasses.add(cls, exactClassOnly);
}

// With report off it only answers, which suits hovering. With report on it prints either the short
// message or one listing the allowed classes, such as "A, B".
bool OxaUiPrEntity::correctClass(const KoDbEntity* entity, bool report) const
{
    if (m_allowedClasses.matches(entity))
        return true;
    if (!report)
        return false;
    if (m_useShortErrorMessage) {
        Oxa::koutPrintf(GetOxaCoreAppName(), kMsgWrongClassShort);
        return false;
    }
    OxaRmCString names;
    for (int i = 0; i < m_allowedClasses.length(); ++i) {
        if (i)
            names += L", ";
        names += Oxa::classTypeToDisplayName(m_allowedClasses.at(i));
    }
    Oxa::koutPrintf(GetOxaCoreAppName(), kMsgWrongClass, names.GetString());
    return false;
}

// Empties the highlight path for an entity that a pick would refuse. An empty path, or an entity
// that cannot be opened, is left as it is, and the result is eOk in every case.
Kova::ErrorStatus OxaUiPrEntity::ssgetRolloverFilter(const KoDbFullSubentPath& /*subEntityPath*/,
                                                     KoDbFullSubentPath& highlightPath)
{
    KoDbObjectIdArray& ids = highlightPath.objectIds();
    if (ids.isEmpty())
        return Kova::eOk;
    KoDbEntity* entity = Oxa::openKoDbEntity(ids.last(), KoDb::kForRead);
    if (!entity)
        return Kova::eOk;
    if (!correctClass(entity, false) || (m_filterLockedLayers && Oxa::isOnLockedLayer(entity, false)))
        ids.setLogicalLength(0);
    entity->close();
    return Kova::eOk;
}

int OxaUiPrEntity::pickEntity(const wchar_t* prompt, kods_name ename, kods_point point)
{
    return koedEntSel(prompt, ename, point);
}

// A refused entity gives kPickAgain and the question is repeated; an entity that cannot be opened
// gives kPickFailed and ends go(). The id and point are stored only for an accepted pick, so a
// refusal keeps the earlier ones.
OxaUiPrEntity::PickVerdict OxaUiPrEntity::takePick(const kods_name ename, const kods_point point)
{
    KoDbObjectId id;
    Oxa::enameToObjId(ename, id);
    KoDbEntity* entity = nullptr;
    const Kova::ErrorStatus es = kodbOpenKoDbEntity(entity, id, KoDb::kForRead);
    if (es != Kova::eOk) {
        Oxa::rxErrorMsg(es);
        return kPickFailed;
    }
    // The class test comes first, so an entity of the wrong class on a locked layer gets only the
    // class message.
    const bool refused =
        !correctClass(entity, true) || (m_filterLockedLayers && Oxa::isOnLockedLayer(entity, true));
    // Closed before the verdict is looked at, so both outcomes release the entity.
    entity->close();
    if (refused)
        return kPickAgain;
    m_pickPoint.set(point[0], point[1], point[2]);
    m_objectId = id;
    return kPickTaken;
}

OxaUiPr::Status OxaUiPrEntity::go()
{
    // A local object, so it lives for the whole question and is destroyed on every return path.
    OxaEdRolloverReactor rollover(this, m_filterLockedLayers);

    const OxaRmCString text = message();
    OxaRmCString firstPrompt, rePrompt;
    firstPrompt.Format(L"\n%s: ", text.GetString());
    rePrompt.Format(L"\r%s: ", text.GetString());

    bool again = false; // the last turn was interrupted modelessly
    for (;;) {
        // Held in a variable so that the pointer passed to koedInitGet() stays valid during the
        // call.
        const OxaRmCString keywords = keyWords();
        koedInitGet(0, keywords.IsEmpty() ? nullptr : keywords.GetString());
        kods_name ename = {0, 0};
        kods_point point = {0, 0, 0};
        const int rc = pickEntity(again ? rePrompt.GetString() : firstPrompt.GetString(), ename, point);
        again = false;
        switch (rc) {
        case KoRes::kNorm:
            switch (takePick(ename, point)) {
            case kPickTaken:
                return OxaUiPr::eOk;
            // Inside the nested switches, continue moves on to the next turn of the for loop; a
            // break would only leave the inner switch.
            case kPickAgain:
                continue;
            case kPickFailed:
                return OxaUiPr::eCancel;
            }
            continue;
        case KoRes::kError: {
            int errorNumber = 0;
            // Read before the message is printed, so that the number still belongs to the failed
            // pick.
            Oxau::getSysVar(KovaVar::adserr, errorNumber);
            if (errorNumber == kErrnoEmptyPick)
                return m_allowNone ? OxaUiPr::eNone : OxaUiPr::eCancel;
            Oxa::koutPrintf(GetOxaCoreAppName(), kMsgMissedPick);
            continue;
        }
        case KoRes::kKeyword:
            readPickedKeyWord();
            return OxaUiPr::eKeyWord;
        case KoRes::kModeless:
            if (m_allowModeless)
                return OxaUiPr::eModeless;
            // Only this path selects the "\r" prompt; a miss or a refused entity asks on a new
            // line.
            again = true;
            continue;
        default:
            return OxaUiPr::eCancel;
        }
    }
}
