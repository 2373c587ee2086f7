// Commands on selected objects: ERASE, EXPLODE, LIST, and the isolation commands that hide
// objects for a while (not saved with the drawing).
#include "KoCmdSelect.h"

#include "KoCmdSupport.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbObjectIterator.h"
#include "ed/KoEdIo.h"
#include "ed/KoutWcMatch.h"
#include "ed/select/KoEdSelectionSet.h"
#include "ed/select/KoEdSelection.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxService.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <vector>

namespace kohost {

namespace {

// What the isolation commands hid in a document, to show it again.
struct KoIsolation : KoHostArea {
    // Grows with each isolate or hide command until UNISOLATEOBJECTS empties it. It takes in only
    // objects that were visible at the time, so showing them again does not reveal objects that
    // were invisible for another reason.
    std::vector<KoDbObjectId> hidden;
    // How many objects the latest ISOLATEOBJECTS kept. HIDEOBJECTS leaves it alone, and
    // UNISOLATEOBJECTS sets it back to 0.
    int isolated = 0;
};

// The objects the user selects (or the pick-first set); empty when none or cancelled.
std::vector<KoDbObjectId> selectObjects()
{
    kods_name ss{};
    if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != KoRes::kNorm)
        return {};
    // takeSelectionIds also frees the set, so the callers get plain ids and have nothing to
    // release.
    return takeSelectionIds(ss);
}

void setHidden(KoDbObjectId id, bool hide)
{
    KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForWrite);
    if (ent.openStatus() == Kova::eOk)
        ent->setVisibility(hide ? KoDb::kInvisible : KoDb::kVisible);
}

void hide(KoIsolation& iso, const std::vector<KoDbObjectId>& ids)
{
    for (KoDbObjectId id : ids) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        // Skipping invisible objects also keeps an id from being entered twice when isolations
        // follow one another.
        if (ent.openStatus() != Kova::eOk || !ent->isVisible())
            continue;
        // The read access ends here because setHidden opens the same object for writing.
        ent.close();
        setHidden(id, true);
        iso.hidden.push_back(id);
    }
}

} // namespace

void cmdErase()
{
    std::vector<KoDbObjectId> ids = selectObjects();
    int erased = 0;
    for (KoDbObjectId id : ids) {
        // A refusal, as may happen with one object among many, is reported with the object's
        // handle and the loop goes on. The closing count holds the successes alone.
        Kova::ErrorStatus es = eraseObject(id);
        if (es == Kova::eOk)
            ++erased;
        else
            reportFailure(L"Cannot erase the object " + id.handle().ascii(), es);
    }
    if (!ids.empty())
        hostWrite(L"\n" + std::to_wstring(erased) + L" erased.\n");
}

void cmdExplode()
{
    int exploded = 0, refused = 0;
    for (KoDbObjectId id : selectObjects()) {
        // The pieces come back as raw pointers that this function must either hand to the space or
        // delete. Every path below has to account for each of them.
        KoRxObjectArray pieces;
        KoDbObjectId owner;
        Kova::ErrorStatus es;
        {
            // The scope closes the object before its owner is opened for writing and before
            // eraseObject opens it again.
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
            es = ent.openStatus();
            if (es == Kova::eOk) {
                es = ent->explode(pieces);
                owner = ent->ownerId();
            }
        }
        std::vector<KoDbEntity*> parts;
        for (KoRxObject* o : pieces) {
            // A piece that is no entity cannot be placed in a block table record, so it is deleted
            // here and not kept with the parts.
            if (auto* e = KoDbEntity::cast(o))
                parts.push_back(e);
            else
                delete o;
        }
        KoDbObjectPointer<KoDbBlockTableRecord> space(owner, KoDb::kForWrite);
        // One test for three failures: the object did not open or explode, it gave no entities, or
        // its owner cannot be written to. Pieces made so far are deleted and the object stays.
        if (es != Kova::eOk || parts.empty() || space.openStatus() != Kova::eOk) {
            for (KoDbEntity* e : parts)
                delete e;
            ++refused;
            continue;
        }
        // The pieces take the object's place in its space, all or none: the object goes only when
        // every piece is there, so that a refused piece loses nothing of it.
        std::vector<KoDbObjectId> added;
        Kova::ErrorStatus appended = Kova::eOk;
        for (KoDbEntity* e : parts) {
            KoDbObjectId pieceId;
            // After the first refusal no further piece is offered. With three pieces and the
            // second refused, the first is added and closed, the second and third keep a null id
            // and are deleted, and the rollback below then erases the first.
            if (appended == Kova::eOk)
                appended = space->appendKoDbEntity(pieceId, e);
            if (!pieceId.isNull()) {
                added.push_back(pieceId);
                // An added piece belongs to the database, so it is closed and must not be deleted.
                e->close();
            } else {
                delete e;
            }
        }
        // Closed before pieces or the exploded object are erased, as those belong to this same
        // space.
        space.close();
        if (appended != Kova::eOk) {
            for (KoDbObjectId piece : added)
                eraseObject(piece);
            reportFailure(L"Cannot place the pieces of " + id.handle().ascii(), appended);
            ++refused;
            continue;
        }
        if (Kova::ErrorStatus erased = eraseObject(id)) {
            reportFailure(L"Cannot erase the exploded object " + id.handle().ascii(), erased);
            continue;
        }
        ++exploded;
    }
    if (exploded || refused)
        hostWrite(L"\n" + std::to_wstring(exploded) + L" exploded" +
                  (refused ? L", " + std::to_wstring(refused) + L" could not be exploded" : std::wstring()) + L".\n");
}

void cmdList()
{
    for (KoDbObjectId id : selectObjects()) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk) {
            reportFailure(L"Cannot list the object " + id.handle().ascii(), ent.openStatus());
            continue;
        }
        hostWrite(L"\n");
        ent->list();
    }
}

void cmdDdatte()
{
    kods_name en{};
    kods_point pt{};
    KoDbObjectId refId;
    for (;;) {
        int rc = koedEntSel(L"\nSelect block reference: ", en, pt);
        // An empty pick asks again, while any other result but a normal one, such as a cancel,
        // leaves the command.
        if (rc == KoRes::kError)
            continue; // nothing picked: ask again
        if (rc != KoRes::kNorm || kodbGetObjectId(refId, en) != Kova::eOk)
            return;
        // The class is read from the id, so a wrong pick is turned down without opening the
        // object.
        if (refId.objectClass() && refId.objectClass()->isDerivedFrom(KoDbBlockReference::desc()))
            break;
        hostWrite(L"\nThat is not a block reference.\n");
    }
    std::vector<KoDbObjectId> atts;
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            return;
        // The iterator is the caller's to delete, and it may be null, hence the test in the loop.
        // The ids are gathered first so that the reference is closed again before its attributes
        // are opened one by one.
        std::unique_ptr<KoDbObjectIterator> it(ref->attributeIterator());
        for (; it && !it->done(); it->step())
            atts.push_back(it->objectId());
    }
    if (atts.empty()) {
        hostWrite(L"\nThe block reference has no attributes.\n");
        return;
    }
    for (KoDbObjectId id : atts) {
        std::wstring tag, value;
        {
            // Opened for reading just to fetch the tag and the old value, then closed, so the
            // attribute is not held open while the user types. It is opened again for writing once
            // there is a new value.
            KoDbObjectPointer<KoDbAttribute> att(id, KoDb::kForRead);
            if (att.openStatus() != Kova::eOk || att->isConstant())
                continue;
            tag = att->tag();
            value = att->textString();
        }
        std::wstring typed;
        KoAsk a = askText(L"\nEnter value for " + tag + L" <" + value + L">: ", typed);
        // A stop ends the command but keeps the values already entered for earlier attributes.
        // Enter leaves this attribute as it is and goes on to the next.
        if (a == KoAsk::kStop)
            return;
        if (a == KoAsk::kNone)
            continue;
        KoDbObjectPointer<KoDbAttribute> att(id, KoDb::kForWrite);
        if (att.openStatus() == Kova::eOk)
            att->setTextString(typed.c_str());
        else
            reportFailure(L"Cannot change " + tag, att.openStatus());
    }
}

void cmdIsolateObjects()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::vector<KoDbObjectId> keep = selectObjects();
    if (keep.empty())
        return;
    // binary_search below needs the ids in order. Sorting once keeps the test cheap in a drawing
    // with many objects.
    std::sort(keep.begin(), keep.end());
    std::vector<KoDbObjectId> others;
    {
        // The scope ends the read access to the space before hide opens its entities for writing.
        KoDbObjectPointer<KoDbBlockTableRecord> space(drawingSpaceId(db), KoDb::kForRead);
        if (space.openStatus() != Kova::eOk)
            return;
        for (KoDbObjectId id : space->entityIds())
            if (!id.isErased() && !std::binary_search(keep.begin(), keep.end(), id))
                others.push_back(id);
    }
    KoIsolation& iso = curDoc()->area<KoIsolation>();
    hide(iso, others);
    // The count is replaced while the hidden list grows. Isolating 2 of 10 objects hides 8;
    // isolating 1 of those 2 then hides one more, which leaves 9 hidden and 1 isolated.
    iso.isolated = static_cast<int>(keep.size());
    hostWrite(L"\n" + std::to_wstring(keep.size()) + L" object(s) isolated.\n");
}

void cmdHideObjects()
{
    if (!currentDrawing())
        return;
    std::vector<KoDbObjectId> ids = selectObjects();
    if (ids.empty())
        return;
    KoIsolation& iso = curDoc()->area<KoIsolation>();
    // The size before and after gives the number newly hidden, so selected objects that were
    // invisible already are not counted.
    size_t before = iso.hidden.size();
    hide(iso, ids);
    hostWrite(L"\n" + std::to_wstring(iso.hidden.size() - before) + L" object(s) hidden.\n");
}

void cmdUnisolateObjects()
{
    if (!currentDrawing())
        return;
    KoIsolation& iso = curDoc()->area<KoIsolation>();
    int shown = 0;
    // An object erased since it was hidden is passed over and not counted; its id goes with the
    // rest when the list is cleared.
    for (KoDbObjectId id : iso.hidden)
        if (!id.isErased()) {
            setHidden(id, false);
            ++shown;
        }
    iso.hidden.clear();
    iso.isolated = 0;
    hostWrite(L"\n" + std::to_wstring(shown) + L" object(s) shown again.\n");
}

namespace {

// A colour as typed: an index 0..256, or BYBLOCK/BYLAYER; false when it is neither.
bool parseColour(std::wstring text, int& index)
{
    // Works on the function's own copy of the text, so "bylayer" and "ByLayer" are both
    // understood.
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    if (text == L"BYBLOCK") {
        index = 0;
        return true;
    }
    if (text == L"BYLAYER") {
        index = 256;
        return true;
    }
    wchar_t* end = nullptr;
    long v = std::wcstol(text.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at the "a" and is refused. Empty text needs a
    // test of its own, because there the end pointer already stands on the terminator. 0 and 256
    // come out the same as BYBLOCK and BYLAYER, and index is set only on success.
    if (text.empty() || *end || v < 0 || v > 256)
        return false;
    index = static_cast<int>(v);
    return true;
}

} // namespace

void cmdQselect()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::wstring cls = L"*", layer = L"*", colourText;
    KoAsk a = askText(L"\nObject type <*>: ", cls, false);
    if (a == KoAsk::kStop)
        return;
    // An empty reply can leave the string empty, since askText writes to it before returning
    // kNone, so the wildcard is put back. The layer below is treated the same way.
    if (a == KoAsk::kNone)
        cls = L"*";
    a = askText(L"\nLayer <*>: ", layer, false);
    if (a == KoAsk::kStop)
        return;
    if (a == KoAsk::kNone)
        layer = L"*";
    // Outside the 0 to 256 that parseColour returns, so it cannot be mistaken for a typed colour.
    // Refused entries leave it at -1, and Enter after them still means any colour.
    int colour = -1; // any
    for (;;) {
        a = askText(L"\nColor number, BYLAYER or BYBLOCK <any>: ", colourText, false);
        if (a == KoAsk::kStop)
            return;
        if (a == KoAsk::kNone || parseColour(colourText, colour))
            break;
        hostWrite(L"\nA colour is a number from 0 to 256, BYLAYER or BYBLOCK.\n");
    }
    std::vector<KoDbObjectId> found;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(drawingSpaceId(db), KoDb::kForRead);
        if (space.openStatus() != Kova::eOk) {
            reportFailure(L"Cannot read the current space", space.openStatus());
            return;
        }
        for (KoDbObjectId id : space->entityIds()) {
            if (id.isErased())
                continue;
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
            if (ent.openStatus() != Kova::eOk)
                continue;
            // An entity must pass all three tests. Class and layer are matched as wildcard
            // patterns, and the colour is compared with the entity's own index: one coloured by
            // its layer is found as 256, not under the layer's colour.
            if (koutWcMatchEx(ent->isA()->name(), cls.c_str(), true) != KoRes::kNorm ||
                koutWcMatchEx(ent->layer().c_str(), layer.c_str(), true) != KoRes::kNorm ||
                (colour >= 0 && ent->colorIndex() != colour))
                continue;
            found.push_back(id);
        }
    }
    kods_name ss{};
    // Without an entity or a set to extend, the call makes a new empty set, which the loop below
    // then fills.
    if (koedSSAdd(nullptr, nullptr, ss) != KoRes::kNorm) {
        hostWrite(L"\nNo selection set is left to make.\n");
        return;
    }
    for (KoDbObjectId id : found) {
        kods_name en{};
        if (kodbGetKodsName(en, id) == Kova::eOk)
            koedSSAdd(en, ss, ss);
    }
    // An empty set empties the pick-first set, as a search that found nothing should.
    koedSSSetFirst(ss, nullptr);
    koedSSFree(ss);
    hostWrite(L"\n" + std::to_wstring(found.size()) + L" item(s) selected.\n");
}

void registerSelectionService()
{
    KoRxDynamicLinker* linker = korxDynamicLinker();
    // Makes a second call harmless: the name is registered once and no further service object is
    // created.
    if (linker->isServiceRegistered(L"KoSelection"))
        return;
    auto* service = new KoRxService();
    // The object is deleted here only if the linker refuses it; after a successful registration it
    // must stay alive.
    if (!linker->registerService(L"KoSelection", service))
        delete service;
}

} // namespace kohost

extern "C" bool koselGetHiddenObjectsCount(KoDbDatabase* db, int& isolated, int& hidden)
{
    // A null database and one without a document both return false, and the two counts are then
    // left unwritten.
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    if (!doc)
        return false;
    kohost::KoIsolation& iso = doc->area<kohost::KoIsolation>();
    isolated = iso.isolated;
    // Ids of erased objects stay in the list until UNISOLATEOBJECTS clears it, so they are left
    // out here. The number thus agrees with what that command would show again.
    hidden = static_cast<int>(std::count_if(iso.hidden.begin(), iso.hidden.end(),
                                            [](const KoDbObjectId& id) { return !id.isErased(); }));
    return true;
}
