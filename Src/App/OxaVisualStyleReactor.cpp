/*
 * Compares a viewport's visual style before and after a modification and regenerates the drawing's
 * entities when the two differ. objectOpenedForModify records the old style, and objectModified
 * compares it with the new one and clears the record, so there is one slot for one open-and-modify
 * pair. Events that come while documents are being switched, during an undo or redo, or under the
 * drawing's guard flags cause no regeneration. The exclusion list matters only at the end, when
 * the regeneration's filter is built.
 */
#include "App/OxaVisualStyleReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaAssert.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbEntity.h"
#include "OxaEntityCollectorFilter.h"
#include "OxaRxClassDecorator.h"
#include "OxaVisualStyleUtils.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "db/entities/KoDbViewport.h"

OXACORE_RX_DEFINE(OxaVisualStyleReactor, KoDbDatabaseReactor, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaVisualStyleReactor(L"OxaVisualStyleReactor", L"KoDbDatabaseReactor",
                                                       &OxaVisualStyleReactor::rxInit, &OxaVisualStyleReactor::desc,
                                                       &_hdllInstance, -1, -1);

namespace {

bool isViewportObject(const KoDbObject* obj)
{
    return KoDbViewportTableRecord::cast(obj) || KoDbViewport::cast(obj);
}

KoDbObjectId styleOfOpen(const KoDbObject* obj)
{
    // Viewport table records arrive here through their abstract base, which is where the style is
    // read.
    if (const auto* record = KoDbAbstractViewTableRecord::cast(obj))
        return record->visualStyle();
    if (const auto* vp = KoDbViewport::cast(obj))
        return vp->visualStyle();
    return KoDbObjectId();
}

// At the modified event the object is closed already: it is read through an open of its own.
KoDbObjectId styleOf(const KoDbObject* obj)
{
    if (obj->isReadEnabled())
        return styleOfOpen(obj);
    KoDbObjectPointer<KoDbObject> open(obj->objectId(), KoDb::kForRead);
    return open.openStatus() == Kova::eOk ? styleOfOpen(open.object()) : KoDbObjectId();
}

// The document manager does not switch documents now (events of a drawing being switched away
// from are not the user's changes).
bool documentsSettled()
{
    KoApDocManager* mgr = kodocManager();
    return !mgr || mgr->isDocumentActivationEnabled();
}

// No guard flag of the drawing's base data is set and no recovery runs; false without data.
bool drawingReady(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    const OxaDatabaseDataOxaBase* data = base ? base->getDatabaseData(db) : nullptr;
    return data && !data->regenGuarded() && !data->recoverActive();
}

} // namespace

Kova::ErrorStatus OxaVisualStyleReactor::addNotRegenEntityType(KoRxClass* cls, bool flag)
{
    if (!cls)
        return Kova::eInvalidInput;
    // emplace does not overwrite: adding a class with true and then with false keeps true. To
    // change a flag, remove the class first.
    if (!m_notRegen.emplace(cls, flag).second)
        return Kova::eDuplicateClassEntry;
    return Kova::eOk;
}

Kova::ErrorStatus OxaVisualStyleReactor::removeNotRegenEntityType(KoRxClass* cls)
{
    if (!cls)
        return Kova::eInvalidInput;
    m_notRegen.erase(cls);
    return Kova::eOk;
}

bool OxaVisualStyleReactor::isNotRegenEntityType(const KoRxClass* cls, bool* flag) const
{
    auto it = m_notRegen.find(cls);
    if (it == m_notRegen.end())
        return false;
    // Written only for a listed class; otherwise the caller's variable keeps its value.
    if (flag)
        *flag = it->second;
    return true;
}

bool OxaVisualStyleReactor::undoCommandActive() const
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = curDoc();
    const OxaDocumentDataOxaCore* data = hub && doc ? hub->getDocumentData(doc) : nullptr;
    return data && (data->undoCommandActive() || data->redoCommandActive());
}

void OxaVisualStyleReactor::objectOpenedForModify(const KoDbDatabase* db, const KoDbObject* obj)
{
    if (!obj || !isViewportObject(obj) || !documentsSettled() || undoCommandActive() || !drawingReady(db))
        return;
    // The object is open at this event and still unchanged, so it is read directly, without the
    // extra open styleOf may need.
    m_recordedStyle = styleOfOpen(obj);
    m_recorded = true;
}

void OxaVisualStyleReactor::forget()
{
    m_recorded = false;
    m_recordedStyle = KoDbObjectId();
}

void OxaVisualStyleReactor::objectModified(const KoDbDatabase* db, const KoDbObject* obj)
{
    // An open that was turned down, for example during an undo, left no record, so its
    // modification ends here.
    if (!m_recorded)
        return;
    if (!obj || !documentsSettled() || !isViewportObject(obj)) {
        forget();
        return;
    }
    // The flags are tested before styleOf, which may have to open the object. A viewport going
    // from the null style to a real one differs and regenerates; one that was merely moved keeps
    // its id and does not.
    if (!undoCommandActive() && drawingReady(db) && styleOf(obj) != m_recordedStyle && database()) {
        OxaAssertSuspend quiet;
        OxaEntityCollectorFilterType filter;
        // The add-on entity class is allowed first, then the listed classes are taken out of it.
        filter.allow(OxaDbEntity::desc(), false);
        for (const auto& [cls, flag] : m_notRegen)
            filter.disallow(cls, flag);
        Oxa::regenNecessaryOxaEntities(database(), filter, true, false);
    }
    // Cleared with or without a regeneration, so an old style is not compared at a later
    // modification.
    forget();
}

void dumpVisualStyleInfo(const KoDbObject* obj, bool isViewport)
{
    if (!obj)
        return;
    KoDbObjectId style;
    if (isViewport) {
        // An object that is not of the kind isViewport announces leaves the style null, and the
        // null id is what gets printed.
        if (const auto* vp = KoDbViewport::cast(obj))
            style = vp->visualStyle();
    } else if (const auto* record = KoDbAbstractViewTableRecord::cast(obj)) {
        style = record->visualStyle();
    }
    OxaVisualStyleUtils::dumpVisualStyleInfo(style);
}
