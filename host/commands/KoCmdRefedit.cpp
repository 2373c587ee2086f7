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
    // Null when the edit came from BEDIT, which hides no reference; closeEdit then has no
    // visibility to restore.
    KoDbObjectId reference;
    // Applied to the clones at checkout and inverted on saving, so it has to stay unchanged while
    // the edit is open. It is the identity for BEDIT.
    KoGeMatrix3d toSpace; // from the block to the space the objects are edited in
    // How the reference stood before REFEDIT hid it. A reference that was invisible already is put
    // back as invisible.
    bool wasVisible = true;
};

// One record for each document. It goes through curDoc() without a test, so callers must have made
// sure that a drawing is open.
RefEdit& refEdit() { return curDoc()->area<RefEdit>(); }

void setVisible(KoDbObjectId id, bool on)
{
    KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
    if (e.openStatus() == Kova::eOk)
        e->setVisibility(on ? KoDb::kVisible : KoDb::kInvisible);
}

// Moves the clones of the transaction's originals (those still there) by m. A clone that
// cannot take m (an object that cannot be mirrored or stretched) stops the move: those moved
// already are moved back and its status is returned.
Kova::ErrorStatus moveClones(KoDbObjectId transId, const KoGeMatrix3d& m)
{
    // The transaction is open just long enough to copy out the ids of the clones. It is closed
    // again before the first clone is opened for writing.
    KoDbObjectPointer<KoDbLongTransaction> lt(transId, KoDb::kForRead);
    if (lt.openStatus() != Kova::eOk)
        return lt.openStatus();
    const KoDbObjectIdArray originals = lt->originObjects();
    std::vector<KoDbObjectId> clones;
    for (const KoDbObjectId& id : originals)
        clones.push_back(lt->cloneOf(id));
    lt.close();
    std::vector<KoDbObjectId> moved;
    for (const KoDbObjectId& c : clones) {
        KoDbObjectPointer<KoDbEntity> e(c, KoDb::kForWrite);
        // A clone that cannot be opened, such as one erased during the edit, is passed over and
        // does not count as a failure.
        if (e.openStatus() != Kova::eOk)
            continue;
        const Kova::ErrorStatus es = e->transformBy(m);
        if (es == Kova::eOk) {
            moved.push_back(c);
            continue;
        }
        // Counts as success, but the clone is left out of the moved list, so a later undo does not
        // touch it.
        if (es == Kova::eNotApplicable) // nothing placed to move
            continue;
        // Undo of a partial move. If the third of five clones refuses m, the first two take the
        // inverse of m, the last two were not reached, and the caller gets the refusing clone's
        // status. This needs a matrix that can be inverted.
        e.close();
        const KoGeMatrix3d back = m.inverse();
        for (const KoDbObjectId& done : moved) {
            KoDbObjectPointer<KoDbEntity> d(done, KoDb::kForWrite);
            if (d.openStatus() == Kova::eOk)
                d->transformBy(back);
        }
        return es;
    }
    return Kova::eOk;
}

// Collects the ids of a block's entities. A block that cannot be read gives an empty array just as
// an empty block does, and both callers answer either case with one message.
KoDbObjectIdArray entitiesOf(KoDbObjectId block)
{
    KoDbObjectIdArray objects;
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk)
        return objects;
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (rec->newIterator(raw) != Kova::eOk)
        return objects;
    // newIterator hands over a raw pointer that the caller must delete; the wrapper does so on
    // leaving the function.
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        if (it->getEntityId(id) == Kova::eOk)
            objects.append(id);
    }
    return objects;
}

// Checks the objects out into the current space, placed by toSpace; false (with a message) when refused.
bool checkOutForEdit(KoDbDatabase* db, KoDbObjectIdArray& objects, const KoGeMatrix3d& toSpace, KoDbObjectId refId)
{
    // Shared by REFEDIT and BEDIT; the latter passes the identity and a null refId. The clones
    // arrive at the block's own coordinates and are then moved by toSpace.
    KoDbObjectId transId;
    KoDbIdMapping map;
    if (Kova::ErrorStatus es =
            koapLongTransactionManagerPtr()->checkOut(transId, objects, db->currentSpaceId(), map, refId)) {
        reportFailure(L"Cannot check out the objects to edit", es);
        return false;
    }
    // Edited where the reference shows them, or not at all.
    if (Kova::ErrorStatus es = moveClones(transId, toSpace)) {
        // moveClones has put back what it moved, but the transaction is still open. Without the
        // abort the document would count as being edited, and the next REFEDIT or BEDIT would be
        // refused.
        koapLongTransactionManagerPtr()->abortLongTransaction(transId);
        reportFailure(L"The reference places objects in a way they cannot be edited in", es);
        return false;
    }
    // Recorded after both the checkout and the move have succeeded, so a refused edit leaves the
    // document's record as it was.
    RefEdit& edit = refEdit();
    edit.reference = refId;
    edit.toSpace = toSpace;
    // A default that suits BEDIT; cmdRefedit overwrites it with the real state after this function
    // returns.
    edit.wasVisible = true;
    return true;
}

// REFCLOSE and BCLOSE: the edit saved back or discarded, whichever started it.
void closeEdit(const wchar_t* prompt)
{
    if (!currentDrawing())
        return;
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    // The transaction manager decides whether an edit is open, not the RefEdit record. That is why
    // REFCLOSE can also end a BEDIT, and BCLOSE a REFEDIT.
    KoDbObjectId transId = ltm->currentLongTransactionFor(curDoc());
    if (transId.isNull()) {
        hostWrite(L"\nNo block or reference is being edited.\n");
        return;
    }
    std::wstring option;
    KoAsk a = askKeyword(prompt, L"Save Discard", option);
    if (a == KoAsk::kStop)
        return;
    RefEdit& edit = refEdit();
    // Enter means Save, as both prompts offer. A stop has returned above and leaves the edit open.
    const bool save = a == KoAsk::kNone || option == L"Save";
    Kova::ErrorStatus es;
    if (save) {
        // Back into the block's own coordinates; what cannot go back stays open for editing.
        es = moveClones(transId, edit.toSpace.inverse());
        // The clones must be in block coordinates before checkIn, or the block would take them
        // over displaced by the placement of the reference. If checkIn refuses, they are moved out
        // again, so the user still sees them in place and can try once more.
        if (es == Kova::eOk) {
            KoDbIdMapping errors;
            es = ltm->checkIn(transId, errors);
            if (es != Kova::eOk)
                moveClones(transId, edit.toSpace);
        }
    } else {
        es = ltm->abortLongTransaction(transId);
    }
    // Returns before the reference is shown and before the record is reset, since a later REFCLOSE
    // or BCLOSE still needs toSpace and the reference.
    if (es != Kova::eOk) {
        reportFailure(save ? L"Cannot save the edited objects back" : L"Cannot discard the edit", es);
        return;
    }
    if (!edit.reference.isNull())
        setVisible(edit.reference, edit.wasVisible);
    hostWrite(save ? L"\nThe changes were saved back.\n" : L"\nThe changes were discarded.\n");
    // Back to the empty state, so that a following BEDIT does not find the reference of this edit.
    edit.reference = KoDbObjectId();
    edit.toSpace = KoGeMatrix3d::kIdentity;
}

} // namespace

void cmdRefedit()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    // A document has one edit at a time, because RefEdit has room for a single reference and
    // matrix.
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
    // Placement, visibility and block id are copied out while the reference is open for reading.
    // It is closed at once because setVisible opens the same object for writing further down.
    const KoGeMatrix3d toSpace = ref->blockTransform();
    const bool visible = ref->isVisible();
    KoDbObjectId block = ref->blockTableRecord();
    ref.close();
    // An external reference's objects live in its own drawing's model space.
    KoDbObjectIdArray objects;
    // The block whose entities are checked out: the referenced block itself or, for an external
    // reference, the model space of the other drawing. The edit is placed by the same
    // blockTransform in both cases.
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
    objects = entitiesOf(source);
    if (objects.isEmpty()) {
        hostWrite(L"\nThe reference shows no objects to edit.\n");
        return;
    }
    if (!checkOutForEdit(db, objects, toSpace, refId))
        return;
    // The order matters: checkOutForEdit sets wasVisible to true, so the real value has to be
    // written after it. Hiding comes last, so a refused checkout leaves the reference on screen.
    refEdit().wasVisible = visible;
    setVisible(refId, false);
    hostWrite(L"\n" + std::to_wstring(objects.length()) +
              L" objects of the reference are ready to edit in its place; REFCLOSE saves or discards them.\n");
}

void cmdBedit()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    if (!koapLongTransactionManagerPtr()->currentLongTransactionFor(curDoc()).isNull()) {
        hostWrite(L"\nA block or reference is being edited already: close it with BCLOSE first.\n");
        return;
    }
    std::wstring name;
    if (askText(L"\nEnter block name: ", name, false) != KoAsk::kValue)
        return;
    // The result of getAt is not looked at here. Whether there is a block to edit is settled by
    // opening the record below, and an unknown name ends in the same message as a layout or an
    // external reference.
    KoDbObjectId block;
    {
        KoDbBlockTable* table = nullptr;
        if (db->getBlockTable(table, KoDb::kForRead) == Kova::eOk) {
            table->getAt(name.c_str(), block);
            table->close();
        }
    }
    KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk || rec->isLayout() || rec->isFromExternalReference()) {
        hostWrite(L"\nThe drawing has no block \"" + name + L"\" to edit.\n");
        return;
    }
    // Closed before entitiesOf opens the same record for itself.
    rec.close();
    KoDbObjectIdArray objects = entitiesOf(block);
    if (objects.isEmpty()) {
        hostWrite(L"\nThe block holds no objects to edit.\n");
        return;
    }
    // The block's objects as the block holds them, at its own coordinates.
    if (!checkOutForEdit(db, objects, KoGeMatrix3d::kIdentity, KoDbObjectId()))
        return;
    hostWrite(L"\n" + std::to_wstring(objects.length()) + L" objects of block " + name +
              L" are ready to edit; BCLOSE saves or discards them.\n");
}

void cmdRefclose() { closeEdit(L"\nEnter option [Save/Discard reference changes] <Save>: "); }

void cmdBclose() { closeEdit(L"\nSave the changes to the block? [Save/Discard] <Save>: "); }

} // namespace kohost
