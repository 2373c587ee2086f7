/*
 * Asks for drawing objects and keeps those of the allowed classes. The single-object prompt loops
 * over koedEntSel until a pick passes correctClass(), then stores the id and pick point for
 * open(). The selection prompt loops over whole selections and gathers the matching ids. Both
 * share one class test, and the subentity variant answers eCancel without asking.
 */
#include "Prompt/OxaUiPromptEntity.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Utils/OxaKovaSelSet.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbEntity.h"
#include "ed/KoEdInput.h"
#include "ed/KoutPrintf.h"
#include "ed/KovaVar.h"
#include "ed/select/KoEdSelection.h"

namespace {

constexpr unsigned int kMsgMissedPick = 11818;
constexpr unsigned int kMsgWrongClass = 11840;
// The adserr value that getEntity() takes as an empty reply; other values after a failed pick
// count as a miss.
constexpr int kErrnoEmptyPick = 52;

// Whether the object is of a kind of one of the classes; none given accepts every object.
bool isOfAllowedClass(const KoDbObjectId& id, const KoArray<KoRxClass*>& classes)
{
    if (classes.isEmpty())
        return true;
    for (KoRxClass* cls : classes) {
        // Opened and closed once per class, so the object is never left open when the function
        // returns. An object that cannot be opened matches no class and is refused.
        KoDbEntity* entity = Oxa::openKoDbEntity(id, KoDb::kForRead);
        if (!entity)
            continue;
        // The result is kept before close(), because the entity must not be used afterwards. A
        // null class matches nothing.
        const bool kind = cls && entity->isKindOf(cls);
        entity->close();
        if (kind)
            return true;
    }
    return false;
}

OxaRmCString promptLine(const OxaRmCString& message)
{
    OxaRmCString line;
    line.Format(L"\n%s: ", message.GetString());
    return line;
}

} // namespace

// ---- one object ----

OxaUiPromptEntity::OxaUiPromptEntity(const wchar_t* message, const wchar_t* keyWords, KoRxClass* cls)
    : OxaUiPrompt(message, keyWords)
{
    // A null class is not stored: the list stays empty, and an empty list accepts every object.
    if (cls)
        m_allowedClasses.append(cls);
}

OxaUiPromptEntity::~OxaUiPromptEntity() = default;

OxaUiPr::Status OxaUiPromptEntity::go() { return getEntity(); }

void OxaUiPromptEntity::addAllowedClass(KoRxClass* cls) { m_allowedClasses.append(cls); }

KoDbEntity* OxaUiPromptEntity::open(KoDb::OpenMode mode) const { return Oxa::openKoDbEntity(m_objectId, mode); }

bool OxaUiPromptEntity::correctClass(const KoDbObjectId& id) const
{
    if (isOfAllowedClass(id, m_allowedClasses))
        return true;
    OxaRmCString names;
    // The separator goes before each name but the first, so two classes read "first, second".
    for (int i = 0; i < m_allowedClasses.length(); ++i) {
        if (i)
            names += L", ";
        names += Oxa::classTypeToDisplayName(m_allowedClasses[i]);
    }
    // The message is the one the newer entity prompt prints, a printf-style text.
    OxaRmCString text;
    text.Format(OxaRmCString(GetOxaCoreAppName(), kMsgWrongClass).GetString(), names.GetString());
    Oxa::alertBox(text.GetString());
    return false;
}

OxaUiPr::Status OxaUiPromptEntity::getEntity()
{
    const OxaRmCString line = promptLine(message());
    // Leaves only through a return; each continue inside the switch starts a new pick.
    for (;;) {
        // Repeated on every round because the host applies these keywords to the next input call
        // only.
        koedInitGet(0, keyWords());
        kods_name ename = {0, 0};
        kods_point point = {0, 0, 0};
        switch (koedEntSel(line.GetString(), ename, point)) {
        case KoRes::kNorm: {
            KoDbObjectId id;
            Oxa::enameToObjId(ename, id);
            // The alert has already been shown at this point. The members are still unwritten, so
            // a refused pick does not disturb an earlier result.
            if (!correctClass(id))
                continue;
            m_pickPoint.set(point[0], point[1], point[2]);
            m_objectId = id;
            return OxaUiPr::eOk;
        }
        case KoRes::kError: {
            int errorNumber = 0;
            // kError covers both a click on empty space and an empty reply, and only adserr tells
            // them apart. It has to be read before another host call can change it.
            Oxau::getSysVar(KovaVar::adserr, errorNumber);
            if (errorNumber == kErrnoEmptyPick)
                return m_allowNone ? OxaUiPr::eNone : OxaUiPr::eCancel;
            Oxa::koutPrintf(GetOxaCoreAppName(), kMsgMissedPick);
            continue;
        }
        case KoRes::kKeyword:
            readPickedKeyWord();
            return OxaUiPr::eKeyWord;
        default:
            return OxaUiPr::eCancel;
        }
    }
}

// ---- subentity ----

OxaUiPromptSubentity::OxaUiPromptSubentity(const wchar_t* message, const wchar_t* keyWords, KoRxClass* cls)
    : OxaUiPromptEntity(message, keyWords, cls)
{
}

OxaUiPromptSubentity::~OxaUiPromptSubentity() = default;

OxaUiPr::Status OxaUiPromptSubentity::go() { return getEntity(); }

OxaUiPr::Status OxaUiPromptSubentity::getEntity() { return OxaUiPr::eCancel; }

std::int32_t OxaUiPromptSubentity::marker(std::int32_t index) const
{
    return index >= 0 && index < m_markers.length() ? m_markers[index] : -1;
}

// ---- selection ----

OxaUiPromptSelectEnt::OxaUiPromptSelectEnt(const wchar_t* message, const wchar_t* keyWords, KoRxClass* cls)
    : OxaUiPrompt(message, keyWords)
{
    if (cls)
        m_allowedClasses.append(cls);
}

OxaUiPromptSelectEnt::~OxaUiPromptSelectEnt() = default;

OxaUiPr::Status OxaUiPromptSelectEnt::go() { return getEntity(); }

void OxaUiPromptSelectEnt::addAllowedClass(KoRxClass* cls) { m_allowedClasses.append(cls); }

void OxaUiPromptSelectEnt::setAllowedClass(KoRxClass* cls)
{
    // Replaces the whole list, unlike addAllowedClass(), which extends it.
    m_allowedClasses.removeAll();
    m_allowedClasses.append(cls);
}

bool OxaUiPromptSelectEnt::correctClass(const KoDbObjectId& id) const
{
    // Stays silent, since the selection loop calls it for many objects and simply drops the wrong
    // ones.
    return isOfAllowedClass(id, m_allowedClasses);
}

OxaUiPr::Status OxaUiPromptSelectEnt::getEntity()
{
    const OxaRmCString line = promptLine(message());
    OxaKovaSelSet selection;
    do {
        // Emptied on every round, so a cancelled or failed selection leaves no ids from an earlier
        // run.
        m_selectedIds.removeAll();
        koutPrintf(L"%s", line.GetString());
        const int status = selection.userSelect();
        if (status != OxaKovaSelSet::kSelected)
            return status == OxaKovaSelSet::kCanceled ? OxaUiPr::eCancel : OxaUiPr::eNone;
        KoDbObjectIdArray ids;
        selection.asArray(ids);
        // The duplicate test comes first and spares opening an object already kept. Ids A, B, A
        // with B of a wrong class leave just A; if nothing is left, the user is asked again.
        for (const KoDbObjectId& id : ids)
            if (!m_selectedIds.contains(id) && correctClass(id))
                m_selectedIds.append(id);
    } while (m_selectedIds.isEmpty());
    return OxaUiPr::eOk;
}
