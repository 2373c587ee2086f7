/*
 * Narrows the subentity prompt per class, both while the cursor hovers and after a pick. The pick
 * loop is inherited: it calls isValidSelectionAt(), which checks the object's class and then the
 * filter registered for it, and on refusal showWrongObjectTypeMessage(). During hovering
 * ssgetRolloverFilter() passes the path to the same filter and keeps the object and markers
 * highlighted, so that clearRollover() can undo them. Filters and display names are looked up by
 * class and should be registered before go().
 */
#include "Prompt/OxaUiPrSubentityNameHighlight.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntity.h"
#include "Utils/OxaUiSubentitySSGetFilter.h"
#include "db/KoDbObjectPointer.h"
#include "ed/select/KoDbFullSubentPath.h"

#include <vector>

namespace {

constexpr unsigned int kMsgWrongClass = 11840;
// The host's status for a null filter.
constexpr Kova::ErrorStatus kNullFilter = static_cast<Kova::ErrorStatus>(506);

} // namespace

OxaUiPrSubentityNameHighlight::OxaUiPrSubentityNameHighlight(const wchar_t* message, const wchar_t* keywords)
    : OxaUiPrSubentity(message, keywords)
{
}

OxaUiPrSubentityNameHighlight::~OxaUiPrSubentityNameHighlight() = default;

Kova::ErrorStatus OxaUiPrSubentityNameHighlight::registerFilter(const OxaUiSubentitySSGetFilter* filter)
{
    if (!filter)
        return kNullFilter;
    // Ownership is taken before the checks, so a filter without a class is deleted on return.
    std::unique_ptr<const OxaUiSubentitySSGetFilter> owned(filter);
    KoRxClass* cls = filter->worksWith();
    // A filter for no class would be left to nobody: it goes now.
    if (!cls)
        return Kova::eOk;
    if (m_filters.count(cls)) {
        // Hands the filter back to the caller; without this it would be deleted here while the
        // caller still holds it.
        owned.release();
        return Kova::eDuplicateKey;
    }
    m_filters[cls] = std::move(owned);
    return Kova::eOk;
}

void OxaUiPrSubentityNameHighlight::insertDispName(KoRxClass* cls, const OxaRmCString& name)
{
    if (cls)
        m_dispNames[cls] = name;
}

void OxaUiPrSubentityNameHighlight::removeDispName(KoRxClass* cls) { m_dispNames.erase(cls); }

// A class without a registered name falls back to the general display name of its type.
void OxaUiPrSubentityNameHighlight::dispName(KoRxClass* cls, OxaRmCString& name) const
{
    auto it = m_dispNames.find(cls);
    name = it != m_dispNames.end() ? it->second : Oxa::classTypeToDisplayName(cls);
}

// Unlike correctClass(), this opens the object, so one that cannot be opened is refused.
bool OxaUiPrSubentityNameHighlight::isAllowedObject(const KoDbObjectId& id) const
{
    if (m_allowedClasses.isEmpty())
        return false;
    KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return false;
    for (int i = 0; i < m_allowedClasses.length(); ++i) {
        const KoRxClass* cls = m_allowedClasses.at(i);
        if (m_allowedClasses.exactOnly(i) ? entity->isA() == cls : entity->isKindOf(cls))
            return true;
    }
    return false;
}

// Without a filter, objects of a wrong class reach isValidSelectionAt() and can be answered with a
// message. With the flag off the base class's filter is used.
resbuf* OxaUiPrSubentityNameHighlight::buildSelSetFilter()
{
    return m_notifyValidNames ? nullptr : OxaUiPrSubentity::buildSelSetFilter();
}

// Looks for the exact class: a filter registered for a base class does not serve objects of a
// derived one.
const OxaUiSubentitySSGetFilter* OxaUiPrSubentityNameHighlight::filterFor(const KoDbObjectId& id) const
{
    auto it = m_filters.find(id.objectClass());
    return it == m_filters.end() ? nullptr : it->second.get();
}

bool OxaUiPrSubentityNameHighlight::isValidSelectionAt(long index)
{
    resbuf* list = memberDescription(index);
    if (!list)
        return false;
    const KoDbObjectId id = memberId(index);
    if (id.isNull() || !isAllowedObject(id)) {
        koutRelRb(list);
        return false;
    }
    std::int64_t marker = -1;
    KoGePoint3d point;
    KoGeVector3d vector(0, 0, 0);
    // An unreadable pick is refused when it is read again for the picks.
    if (!retrieveResBuf(list, marker, point, vector))
        return true;
    koutRelRb(list);
    const OxaUiSubentitySSGetFilter* filter = filterFor(id);
    // An allowed class without a filter of its own accepts any component.
    return !filter || filter->checker()->isValid(id, point, marker);
}

void OxaUiPrSubentityNameHighlight::showWrongObjectTypeMessage()
{
    // Joined once, at the first refusal, and reused afterwards, so later changes to the names or
    // classes do not show in the message.
    if (m_wrongObjectNames.IsEmpty()) {
        std::wstring joined;
        for (int i = 0; i < m_allowedClasses.length(); ++i) {
            OxaRmCString name;
            dispName(m_allowedClasses.at(i), name);
            if (i > 0)
                joined += L", ";
            joined += name.GetString();
        }
        m_wrongObjectNames = OxaRmCString(joined.c_str());
    }
    Oxa::koutPrintf(GetOxaCoreAppName(), kMsgWrongClass, m_wrongObjectNames.GetString());
}

void OxaUiPrSubentityNameHighlight::clearRollover()
{
    KoDbObjectPointer<OxaDbEntity> entity(m_rolloverObject, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return;
    // The stored object and markers are needed for this call, so they are forgotten only
    // afterwards.
    entity->unhighlightGsMarkers(std::vector<KoGsMarker>(m_rolloverMarkers.begin(), m_rolloverMarkers.end()));
    m_rolloverObject = KoDbObjectId();
    m_rolloverMarkers.removeAll();
}

Kova::ErrorStatus OxaUiPrSubentityNameHighlight::ssgetRolloverFilter(const KoDbFullSubentPath& subEntityPath,
                                                                      KoDbFullSubentPath& highlightPath)
{
    // The previous highlight goes first, since the members describing it are about to be handed to
    // the filter.
    clearRollover();
    KoDbObjectIdArray ids = highlightPath.objectIds();
    if (ids.isEmpty())
        return Kova::eOk;
    const KoDbObjectId last = ids[ids.length() - 1];
    if (!correctClass(last)) {
        highlightPath.objectIds().setLogicalLength(0);
        return Kova::eOk;
    }
    if (const OxaUiSubentitySSGetFilter* filter = filterFor(last))
        filter->ssgetRolloverFilter(subEntityPath, highlightPath, m_rolloverObject, m_rolloverMarkers);
    return Kova::eOk;
}

OxaUiPr::Status OxaUiPrSubentityNameHighlight::go()
{
    const OxaUiPr::Status status = OxaUiPrSubentity::go();
    if (status != OxaUiPr::eCancel)
        return status;
    // Other results keep the rollover object and markers, so the caller can still read them after
    // the prompt.
    clearRollover();
    return status;
}
