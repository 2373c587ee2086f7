#include "OxaInplaceEditorUtils.h"

#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbEditInViewEditor.h"
#include "OxaDbInplaceEditor.h"
#include "OxaEditState.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObjectPointer.h"

#include <cwchar>

namespace {

OxaDatabaseDataOxaBase* packet(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->getDatabaseData(db) : nullptr;
}

bool named(const wchar_t* name, std::initializer_list<const wchar_t*> names)
{
    if (!name)
        return false;
    for (const wchar_t* n : names)
        if (std::wcscmp(name, n) == 0)
            return true;
    return false;
}

// A session object is erased only once its session has ended, and comes back only by undo or redo.
struct SessionWatch final : KoDbDatabaseReactor {
    SessionWatch() : KoDbDatabaseReactor(false) {}
    void objectErased(const KoDbDatabase* db, const KoDbObject* obj, bool erased) override
    {
        if (!OxaDbInplaceEditor::cast(obj))
            return;
        const KoDbObjectId editorId = obj->objectId();
        KoDbObjectId parentId;
        {
            KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead, true);
            if (editor.openStatus() == Kova::eOk)
                parentId = editor->entityId();
        }
        OxaDatabaseDataOxaBase* p = packet(db);
        if (!p || parentId.isNull())
            return;
        auto it = p->m_inplaceEditors.find(parentId);
        if (erased) {
            if (it != p->m_inplaceEditors.end() && it->second == editorId)
                p->m_inplaceEditors.erase(it);
        } else if (it == p->m_inplaceEditors.end() && !parentId.isErased()) {
            p->m_inplaceEditors.emplace(parentId, editorId);
        }
    }
};

} // namespace

KoDbDatabaseReactor* OxaInplaceEditorUtils::newSessionWatch()
{
    return new SessionWatch();
}

const OxaInplaceEditorUtils::EditorMap* OxaInplaceEditorUtils::getInplaceEditorMap(const KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* p = packet(db);
    return p ? &p->m_inplaceEditors : nullptr;
}

bool OxaInplaceEditorUtils::isInplaceEditSessionInProgress(const KoDbDatabase* db)
{
    const EditorMap* editors = getInplaceEditorMap(db);
    return editors && !editors->empty();
}

bool OxaInplaceEditorUtils::isInplaceEditSessionInProgress(const KoDbObjectId& parentId)
{
    const EditorMap* editors = parentId.isNull() ? nullptr : getInplaceEditorMap(parentId.database());
    return editors && editors->count(parentId);
}

Kova::ErrorStatus OxaInplaceEditorUtils::handleInplaceEditorMapOperation(const KoDbObjectId& parentId,
                                                                         const KoDbObjectId& editorId, bool add)
{
    if (parentId.isNull() || (add && editorId.isNull()))
        return Kova::eNullObjectId;
    OxaDatabaseDataOxaBase* p = packet(parentId.database());
    if (!p)
        return Kova::eNotApplicable;
    if (add)
        return p->m_inplaceEditors.emplace(parentId, editorId).second ? Kova::eOk : Kova::eDuplicateKey;
    return p->m_inplaceEditors.erase(parentId) ? Kova::eOk : Kova::eKeyNotFound;
}

Kova::ErrorStatus OxaInplaceEditorUtils::addInplaceEditorToEntity(KoDbEntity* parent, const KoDbObjectId& editorId)
{
    if (!parent)
        return Kova::eNullObjectPointer;
    return handleInplaceEditorMapOperation(parent->objectId(), editorId, true);
}

Kova::ErrorStatus OxaInplaceEditorUtils::deleteInplaceEditorFromEntity(KoDbEntity* parent)
{
    if (!parent)
        return Kova::eNullObjectPointer;
    return handleInplaceEditorMapOperation(parent->objectId(), KoDbObjectId(), false);
}

Kova::ErrorStatus OxaInplaceEditorUtils::addEditorToExtentionDictionaryAndClose(KoDbEntity* parent,
                                                                               OxaDbInplaceEditor* editor,
                                                                               KoDbObjectId& editorId)
{
    if (!parent || !editor)
        return Kova::eNullObjectPointer;
    if (parent->extensionDictionary().isNull())
        if (Kova::ErrorStatus es = parent->createExtensionDictionary())
            return es;
    KoDbObjectPointer<KoDbDictionary> dict(parent->extensionDictionary(), KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    if (dict->has(kEditorKey))
        return Kova::eDuplicateKey;
    KoDbObjectId id;
    if (Kova::ErrorStatus es = dict->setAt(kEditorKey, editor, id))
        return es;
    editor->close();
    editorId = id;
    return Kova::eOk;
}

Kova::ErrorStatus OxaInplaceEditorUtils::removeEditorFromExtentionDictionary(KoDbEntity* parent)
{
    if (!parent)
        return Kova::eNullObjectPointer;
    KoDbObjectPointer<KoDbDictionary> dict(parent->extensionDictionary(), KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    KoDbObjectId removed;
    if (Kova::ErrorStatus es = dict->remove(kEditorKey, removed))
        return es;
    KoDbObjectPointer<KoDbObject> editor(removed, KoDb::kForWrite);
    return editor.openStatus() == Kova::eOk ? editor->erase() : editor.openStatus();
}

bool OxaInplaceEditorUtils::currentInplaceEditorId(const KoDbObjectId& parentId, KoDbObjectId& editorId)
{
    KoDbObjectPointer<KoDbObject> parent(parentId, KoDb::kForRead);
    return parent.openStatus() == Kova::eOk && currentInplaceEditorId(parent.object(), editorId);
}

bool OxaInplaceEditorUtils::currentInplaceEditorId(const KoDbObject* parent, KoDbObjectId& editorId)
{
    if (!parent)
        return false;
    // An erased parent's dictionary went with it: only a running session is known then.
    if (parent->isErased()) {
        const EditorMap* editors = getInplaceEditorMap(parent->database());
        auto it = editors ? editors->find(parent->objectId()) : EditorMap::const_iterator();
        if (!editors || it == editors->end())
            return false;
        editorId = it->second;
        return true;
    }
    KoDbObjectPointer<KoDbDictionary> dict(parent->extensionDictionary(), KoDb::kForRead);
    KoDbObjectId id;
    if (dict.openStatus() != Kova::eOk || dict->getAt(kEditorKey, id) != Kova::eOk || id.isNull())
        return false;
    editorId = id;
    return true;
}

KoDbObjectId OxaInplaceEditorUtils::entityIdInInPlaceEditMode(const KoDbDatabase* db)
{
    const EditorMap* editors = getInplaceEditorMap(db);
    return editors && !editors->empty() ? editors->begin()->first : KoDbObjectId();
}

KoDbObjectId OxaInplaceEditorUtils::inplaceEditorIdInInPlaceEditMode(const KoDbDatabase* db)
{
    const EditorMap* editors = getInplaceEditorMap(db);
    return editors && !editors->empty() ? editors->begin()->second : KoDbObjectId();
}

KoDbObjectId OxaInplaceEditorUtils::inplaceEditorIdForInplaceEditEntityId(const KoDbObjectId& id)
{
    const EditorMap* editors = id.isNull() ? nullptr : getInplaceEditorMap(id.database());
    if (!editors)
        return KoDbObjectId();
    for (const auto& entry : *editors) {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(entry.second, KoDb::kForRead);
        KoDbObjectIdArray entities;
        if (editor.openStatus() == Kova::eOk && editor->getInplaceEditEntities(entities) == Kova::eOk &&
            entities.contains(id))
            return entry.second;
    }
    return KoDbObjectId();
}

KoDbObjectId OxaInplaceEditorUtils::parentEntityIdForInplaceEditorId(const KoDbObjectId& editorId)
{
    KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead);
    return editor.openStatus() == Kova::eOk ? editor->entityId() : KoDbObjectId();
}

KoDbObjectId OxaInplaceEditorUtils::parentEntityIdForInplaceEditEntityId(const KoDbObjectId& id)
{
    const KoDbObjectId editorId = inplaceEditorIdForInplaceEditEntityId(id);
    return editorId.isNull() ? KoDbObjectId() : parentEntityIdForInplaceEditorId(editorId);
}

bool OxaInplaceEditorUtils::selectionSetHasEntitiesFromInPlaceEditSession(const KoDbDatabase* db,
                                                                         const KoDbObjectIdArray& ids,
                                                                         KoDbObjectIdArray* found)
{
    const EditorMap* editors = getInplaceEditorMap(db);
    if (!editors || editors->empty())
        return false;
    KoDbObjectIdArray entities;
    for (const auto& entry : *editors) {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(entry.second, KoDb::kForRead);
        if (editor.openStatus() == Kova::eOk)
            editor->getInplaceEditEntities(entities);
    }
    bool any = false;
    for (const KoDbObjectId& id : ids)
        if (entities.contains(id)) {
            any = true;
            if (!found)
                break;
            found->append(id);
        }
    return any;
}

bool OxaInplaceEditorUtils::currentInplaceEditEntityEcs(const KoDbObjectId& id, KoGeMatrix3d& ecs)
{
    const KoDbObjectId editorId = inplaceEditorIdForInplaceEditEntityId(id);
    KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead);
    KoDbObjectIdArray entities;
    if (editor.openStatus() != Kova::eOk || editor->getInplaceEditEntities(entities) != Kova::eOk ||
        entities.isEmpty() || entities.first() != id)
        return false;
    KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return false;
    entity->getEcs(ecs);
    return true;
}

void OxaInplaceEditorUtils::registerEditStates(const OxaDbInplaceEditor* editor)
{
    if (!editor)
        return;
    OxaEditState::registerNewState(editor->parentEditStateClass(), editor->entityId());
    if (const KoRxClass* cls = editor->componentEditStateClass()) {
        KoDbObjectIdArray entities;
        editor->getInplaceEditEntities(entities);
        for (const KoDbObjectId& id : entities)
            OxaEditState::registerNewState(cls, id);
    }
}

void OxaInplaceEditorUtils::purgeInplaceEditProfiles(KoDbDatabase* db, const KoDbObjectIdArray& profiles)
{
    for (const KoDbObjectId& id : profiles) {
        if (id.isNull() || id.database() != db)
            continue;
        KoDbObjectPointer<KoDbObject> profile(id, KoDb::kForWrite);
        if (profile.openStatus() == Kova::eOk)
            profile->erase();
    }
}

bool OxaInplaceEditorUtils::invalidCommandInInPlaceEditMode(const KoDbDatabase* db, const wchar_t* globalName,
                                                           int& status)
{
    status = 0;
    if (!isInplaceEditSessionInProgress(db))
        return false;
    if (named(globalName, {L"CLOSE", L"CLOSEALL", L"QUIT", L"SAVE", L"QSAVE", L"SAVEAS", L"WBLOCK", L"-WBLOCK",
                           L"REFEDIT", L"BEDIT", L"-BEDIT"}))
        status = 1;
    else if (named(globalName, {L"COPY", L"MIRROR", L"ARRAY", L"-ARRAY", L"ARRAYCLASSIC", L"EXPLODE", L"BLOCK",
                                L"-BLOCK", L"COPYCLIP", L"CUTCLIP", L"COPYBASE", L"OFFSET"}))
        status = 2;
    return status != 0;
}

bool OxaInplaceEditorUtils::updateAnchoredObjectsForInplaceEditOperation(const KoDbDatabase* db,
                                                                         const wchar_t* globalName)
{
    const EditorMap* editors = getInplaceEditorMap(db);
    if (!editors || editors->empty() ||
        !named(globalName, {L"FILLET", L"CHAMFER", L"LENGTHEN", L"PEDIT", L"SPLINEDIT", L"JOIN"}))
        return false;
    KoDbObjectIdArray parents;
    for (const auto& entry : *editors)
        parents.append(entry.first);
    kodbQueueForRegen(parents.asArrayPtr(), parents.length());
    return true;
}

KoDbObjectId OxaEditInViewEditorUtils::editInViewEditorForDatabase(const KoDbDatabase* db)
{
    KoDbDictionary* nod = nullptr;
    if (!db || db->getNamedObjectsDictionary(nod, KoDb::kForRead) != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectId id;
    if (nod->getAt(kEditorKey, id) != Kova::eOk)
        id = KoDbObjectId();
    nod->close();
    return id;
}

bool OxaEditInViewEditorUtils::isEditInViewEditingSessionActive(const KoDbDatabase* db)
{
    return !editInViewEditorForDatabase(db).isNull();
}

Kova::ErrorStatus OxaEditInViewEditorUtils::beginSession(KoDbDatabase* db, OxaDbEditInViewEditor* editor,
                                                         KoDbObjectId& editorId)
{
    if (!db || !editor)
        return Kova::eNullObjectPointer;
    KoDbDictionary* nod = nullptr;
    if (Kova::ErrorStatus es = db->getNamedObjectsDictionary(nod, KoDb::kForWrite))
        return es;
    Kova::ErrorStatus es = nod->has(kEditorKey) ? Kova::eDuplicateKey : nod->setAt(kEditorKey, editor, editorId);
    nod->close();
    if (es == Kova::eOk)
        editor->close();
    return es;
}

Kova::ErrorStatus OxaEditInViewEditorUtils::endSession(KoDbDatabase* db)
{
    KoDbDictionary* nod = nullptr;
    if (!db)
        return Kova::eNullObjectPointer;
    if (Kova::ErrorStatus es = db->getNamedObjectsDictionary(nod, KoDb::kForWrite))
        return es;
    KoDbObjectId removed;
    Kova::ErrorStatus es = nod->remove(kEditorKey, removed);
    nod->close();
    if (es != Kova::eOk)
        return es;
    KoDbObjectPointer<KoDbObject> editor(removed, KoDb::kForWrite);
    return editor.openStatus() == Kova::eOk ? editor->erase() : editor.openStatus();
}
