#include "InplaceEdit/OxaInplaceEditSupport.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbInplaceEditor.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbObjectPointer.h"
#include "ed/select/KoEdSelection.h"

namespace OxaInplaceEdit {

OxaDocumentDataOxaCore* documentDataOf(const KoDbDatabase* db, KoApDocument** doc)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* d = db ? kodocManager()->document(db) : nullptr;
    if (doc)
        *doc = d;
    return hub && d ? hub->getDocumentData(d) : nullptr;
}

OxaObjRelGraph* objRelGraphOf(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->objRelGraph(db) : nullptr;
}

void clearPickfirst() { koedSSSetFirst(nullptr, nullptr); }

bool setPickfirst(const KoDbObjectIdArray& ids)
{
    kods_name ss = {0, 0};
    bool made = false;
    for (const KoDbObjectId& id : ids) {
        kods_name ename;
        if (Oxa::objIdToEname(id, ename) == Kova::eOk && koedSSAdd(ename, made ? ss : nullptr, ss) == KoRes::kNorm)
            made = true;
    }
    if (!made)
        return false;
    const bool accepted = koedSSSetFirst(ss, nullptr) == KoRes::kNorm;
    koedSSFree(ss);
    return accepted;
}

bool selectedComponents(const KoDbObjectId& editorId, KoDbObjectIdArray& entities)
{
    KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead);
    if (editor.openStatus() != Kova::eOk || !editor->selectsComponents())
        return false;
    editor->getInplaceEditEntities(entities);
    return !entities.isEmpty();
}

} // namespace OxaInplaceEdit
