// Editing a reference in place through the long-transaction manager.
#include "KoCmdRefedit.h"

#include "KoCmdSupport.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbObjectIterator.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/select/KoEdSelection.h"
#include "kodb.h"

#include <memory>

namespace kohost {

namespace {

// The reference being edited in a document: hidden while its objects are edited in its place.
struct RefEdit : KoHostArea {
    KoDbObjectId reference;
    KoGeMatrix3d toSpace; // from the block to the space the objects are edited in
    bool wasVisible = true;
};

RefEdit& refEdit() { return curDoc()->area<RefEdit>(); }

void setVisible(KoDbObjectId id, bool on)
{
    KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
    if (e.openStatus() == Kova::eOk)
        e->setVisibility(on ? KoDb::kVisible : KoDb::kInvisible);
}

// Moves the clones of the transaction's originals (those still there) by m.
void moveClones(KoDbObjectId transId, const KoGeMatrix3d& m)
{
    KoDbObjectPointer<KoDbLongTransaction> lt(transId, KoDb::kForRead);
    if (lt.openStatus() != Kova::eOk)
        return;
    const KoDbObjectIdArray originals = lt->originObjects();
    std::vector<KoDbObjectId> clones;
    for (const KoDbObjectId& id : originals)
        clones.push_back(lt->cloneOf(id));
    lt.close();
    for (const KoDbObjectId& c : clones) {
        KoDbObjectPointer<KoDbEntity> e(c, KoDb::kForWrite);
        if (e.openStatus() == Kova::eOk)
            e->transformBy(m);
    }
}

} // namespace

void cmdRefedit()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    if (!ltm->currentLongTransactionFor(curDoc()).isNull()) {
        hostWrite(L"\nA reference is being edited already: close it with REFCLOSE first.\n");
        return;
    }
    kods_name en{};
    kods_point pt{};
    if (koedEntSel(L"\nSelect reference: ", en, pt) != KoRes::kNorm)
        return;
    KoDbObjectId refId;
    kodbGetObjectId(refId, en);
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    if (ref.openStatus() != Kova::eOk) {
        hostWrite(L"\nThe object is no block or external reference.\n");
        return;
    }
    const KoGeMatrix3d toSpace = ref->blockTransform();
    const bool visible = ref->isVisible();
    KoDbObjectId block = ref->blockTableRecord();
    ref.close();
    // An external reference's objects live in its own drawing's model space.
    KoDbObjectIdArray objects;
    KoDbObjectId source = block;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
        if (rec.openStatus() != Kova::eOk) {
            reportFailure(L"REFEDIT", rec.openStatus());
            return;
        }
        if (rec->isFromExternalReference()) {
            KoDbDatabase* xdb = rec->xrefDatabase();
            if (!xdb) {
                hostWrite(L"\nThe external reference is not loaded.\n");
                return;
            }
            source = xdb->modelSpaceId();
        }
    }
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(source, KoDb::kForRead);
        if (rec.openStatus() != Kova::eOk) {
            reportFailure(L"REFEDIT", rec.openStatus());
            return;
        }
        std::unique_ptr<KoDbBlockTableRecordIterator> it;
        KoDbBlockTableRecordIterator* raw = nullptr;
        if (rec->newIterator(raw) == Kova::eOk)
            it.reset(raw);
        for (; it && !it->done(); it->step()) {
            KoDbObjectId id;
            if (it->getEntityId(id) == Kova::eOk)
                objects.append(id);
        }
    }
    if (objects.isEmpty()) {
        hostWrite(L"\nThe reference shows no objects to edit.\n");
        return;
    }
    KoDbObjectId transId;
    KoDbIdMapping map;
    if (Kova::ErrorStatus es = ltm->checkOut(transId, objects, db->currentSpaceId(), map, refId)) {
        reportFailure(L"Cannot check out the reference's objects", es);
        return;
    }
    moveClones(transId, toSpace);
    RefEdit& edit = refEdit();
    edit.reference = refId;
    edit.toSpace = toSpace;
    edit.wasVisible = visible;
    setVisible(refId, false);
    hostWrite(L"\n" + std::to_wstring(objects.length()) +
              L" objects of the reference are ready to edit in its place; REFCLOSE saves or discards them.\n");
}

void cmdRefclose()
{
    if (!currentDrawing())
        return;
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    KoDbObjectId transId = ltm->currentLongTransactionFor(curDoc());
    if (transId.isNull()) {
        hostWrite(L"\nNo reference is being edited.\n");
        return;
    }
    std::wstring option;
    KoAsk a = askKeyword(L"\nEnter option [Save/Discard reference changes] <Save>: ", L"Save Discard", option);
    if (a == KoAsk::kStop)
        return;
    RefEdit& edit = refEdit();
    const bool save = a == KoAsk::kNone || option == L"Save";
    Kova::ErrorStatus es;
    if (save) {
        moveClones(transId, edit.toSpace.inverse()); // back into the block's own coordinates
        KoDbIdMapping errors;
        es = ltm->checkIn(transId, errors);
    } else {
        es = ltm->abortLongTransaction(transId);
    }
    if (es != Kova::eOk) {
        if (save)
            moveClones(transId, edit.toSpace);
        reportFailure(save ? L"Cannot save the reference's objects back" : L"Cannot discard the edit", es);
        return;
    }
    setVisible(edit.reference, edit.wasVisible);
    hostWrite(save ? L"\nThe reference's changes were saved back.\n" : L"\nThe reference's changes were discarded.\n");
    edit.reference = KoDbObjectId();
    edit.toSpace = KoGeMatrix3d::kIdentity;
}

} // namespace kohost
