#include "OxaInplaceEditorUtils.h"

#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"

namespace {

OxaDatabaseDataOxaBase* packet(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->getDatabaseData(db) : nullptr;
}

} // namespace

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

Kova::ErrorStatus OxaInplaceEditorUtils::beginSession(const KoDbDatabase* db, const KoDbObjectId& parent,
                                                      const KoDbObjectId& editEntity)
{
    if (parent.isNull() || editEntity.isNull())
        return Kova::eNullObjectId;
    OxaDatabaseDataOxaBase* p = packet(db);
    if (!p)
        return Kova::eNotApplicable;
    return p->m_inplaceEditors.emplace(parent, editEntity).second ? Kova::eOk : Kova::eDuplicateKey;
}

Kova::ErrorStatus OxaInplaceEditorUtils::endSession(const KoDbDatabase* db, const KoDbObjectId& parent)
{
    OxaDatabaseDataOxaBase* p = packet(db);
    return p && p->m_inplaceEditors.erase(parent) ? Kova::eOk : Kova::eKeyNotFound;
}

bool OxaEditInViewEditorUtils::isEditInViewEditingSessionActive(const KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* p = packet(db);
    return p && p->m_editInViewActive;
}

Kova::ErrorStatus OxaEditInViewEditorUtils::beginSession(const KoDbDatabase* db, bool refEditActive)
{
    OxaDatabaseDataOxaBase* p = packet(db);
    if (!p)
        return Kova::eNotApplicable;
    p->m_editInViewActive = true;
    p->m_editInViewRefEdit = refEditActive;
    return Kova::eOk;
}

void OxaEditInViewEditorUtils::endSession(const KoDbDatabase* db)
{
    if (OxaDatabaseDataOxaBase* p = packet(db))
        p->m_editInViewActive = p->m_editInViewRefEdit = false;
}

bool OxaEditInViewEditorUtils::refEditActiveAtSessionStart(const KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* p = packet(db);
    return p && p->m_editInViewActive && p->m_editInViewRefEdit;
}
