/*
 * Runs the life of a drawing object: joining a drawing, opening and closing by id, erasing,
 * extended data, reactors, filing, copying and stepping back. An id leads to a stub, the stub to
 * the object, and the object's own counts decide who may open it. A change goes from open, which
 * records the old state and warns watchers, through the edits to close, which tells them of it.
 * Watchers, extension dictionary and extended data sit in extras made on first need, so most
 * objects skip that work. Undo and copying both go through dwgOut and dwgIn, where the filer's
 * type decides what is carried over.
 */
#include "db/KoDbObject.h"

#include "KoDbInternal.h"
#include "KoHost.h"
#include "db/entities/KoDbBlockReference.h"
#include "entities/KoDbEntityFiling.h"
#include "KoText.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbFiler.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

KORX_DEFINE(KoDbObject, KoGiDrawable)
KORX_DEFINE(KoDbObjectReactor, KoRxObject)

namespace kohost {

// The extras own their extended data chain; chains handed out by xData are copies.
KoDbObjectExtras::~KoDbObjectExtras() { koutRelRb(xdata); }

KoDbObjectExtras& KoDbOpenAccess::extras(const KoDbObject* obj)
{
    // The const is cast away because a reactor may be added to an object open just for read. The
    // stub's flag is kept in step with the extras, here and in attach.
    auto& e = const_cast<KoDbObject*>(obj)->m_extras;
    if (!e) {
        e = std::make_unique<KoDbObjectExtras>();
        if (obj->m_stub)
            obj->m_stub->hasExtras = true;
    }
    return *e;
}

std::uint8_t KoDbStubTable::slotKindOf(const KoRxClass* cls)
{
    // kKnownSlot is set for non-entities too, so that 0 can mean "class not known" to
    // onLockedLayer.
    return static_cast<std::uint8_t>(kKnownSlot | (cls && cls->isDerivedFrom(KoDbEntity::desc()) ? kEntitySlot : 0));
}

namespace {

bool onLockedLayer(const KoDbObject* o)
{
    // Every open for write asks: the object's class slot mostly says whether it is an entity.
    const KoDbStub* s = KoDbOpenAccess::stub(o);
    // Three outcomes: 0 (no stub, or slot 0 as proxies have) falls back to the class cast, a kind
    // with the entity bit allows a plain static_cast, and any other kind is no entity.
    const std::uint8_t kind = s && s->classSlot ? s->db()->kohostState().stubs.kindOfSlot(s->classSlot) : 0;
    const KoDbEntity* ent = kind ? (kind & KoDbStubTable::kEntitySlot ? static_cast<const KoDbEntity*>(o) : nullptr)
                                 : KoDbEntity::cast(o);
    if (!ent)
        return false;
    KoDbObjectId layer = ent->layerId();
    if (!layer.isValid())
        return false;
    // The layer record is read through its stub without being opened, so the test works even while
    // the layer is open for write.
    const auto* rec = KoDbLayerTableRecord::cast(layer.stub()->object);
    return rec && rec->isLocked();
}

// Out of line, as rarely reached.
template <class Fn>
[[gnu::noinline]] void tellGsModel(const KoDbObject* obj, Fn& fn)
{
    // Objects that are not entities, and anything told during shutdown, never reach the graphics
    // model.
    if (kohost::KoHost::shuttingDown() || !obj->isKindOf(KoDbEntity::desc()))
        return;
    const KoDbDatabase* db = obj->database();
    if (KoGsModel* m = shownInGsModel(db)) {
        KoDbObject* parent = peek<KoDbObject>(obj->ownerId());
        const KoDbTelling telling(db);
        fn(m, const_cast<KoDbObject*>(obj), parent);
    }
}

// The drawing's graphics model, when one shows it, hears of entities added, changed and erased.
// Most drawings are known to be shown by none: that is asked first, inline.
template <class Fn>
[[gnu::always_inline]] inline void forGsModel(const KoDbObject* obj, Fn fn)
{
    const KoDbDatabase* db = obj->database();
    if (!db)
        return;
    // The cached answer counts only while its generation is current. An outdated null goes on to
    // tellGsModel, where shownInGsModel looks the model up again.
    if (const KoDbDatabaseState& st = db->kohostState();
        !st.gsModel && st.gsGeneration == KoGsManager::modelsGeneration())
        return;
    tellGsModel(obj, fn);
}

template <class Fn>
void forObjectReactors(const KoDbObject* obj, Fn fn)
{
    KoDbObjectExtras* x = KoDbOpenAccess::findExtras(obj);
    if (!x || !obj->database() || kodbIsDbNotificationSuppressed(obj->database()))
        return;
    std::vector<KoDbObjectReactor*> rs = x->reactors; // reactors may remove themselves
    const KoDbTelling telling(obj->database());
    for (KoDbObjectReactor* r : rs) {
        // The copy is walked but the live list is asked before each call, so a reactor removed by
        // an earlier one, and perhaps deleted, is not called. One added meanwhile waits for the
        // next notice.
        if (std::find(x->reactors.begin(), x->reactors.end(), r) != x->reactors.end())
            fn(static_cast<KoDbObjectReactor*>(r));
    }
}

template <class Fn>
void forPersistentReactors(const KoDbObject* obj, Fn fn)
{
    KoDbObjectExtras* x = KoDbOpenAccess::findExtras(obj);
    if (!x || !obj->database() || kodbIsDbNotificationSuppressed(obj->database()))
        return;
    // A copy, since a watcher may change the list while it is walked.
    KoDbObjectIdArray ids = x->persistentReactors;
    const KoDbTelling telling(obj->database());
    for (const KoDbObjectId& id : ids) {
        // One removed by a reactor told before it is not told.
        const KoDbObjectExtras* now = KoDbOpenAccess::findExtras(obj);
        if (id.isValid() && !id.isErased() && now && now->persistentReactors.contains(id))
            fn(id.stub()->object);
    }
}

// The object's own reactors hear first, then its persistent ones, then the drawing's. All run
// while the object still has its old contents.
void notifyOpenedForModify(KoDbObject* obj)
{
    forObjectReactors(obj, [&](KoDbObjectReactor* r) { r->openedForModify(obj); });
    forPersistentReactors(obj, [&](KoDbObject* p) { p->openedForModify(obj); });
    forDbChangeReactors(obj->database(), [&](KoDbDatabaseReactor* r) { r->objectOpenedForModify(obj->database(), obj); });
}

} // namespace

KoGsModel* shownInGsModel(const KoDbDatabase* db)
{
    if (!db)
        return nullptr;
    KoDbDatabaseState& st = db->kohostState();
    // A null model is cached as well, so a drawing without graphics asks the manager again only
    // after the generation moves.
    if (const std::uint64_t g = KoGsManager::modelsGeneration(); st.gsGeneration != g) {
        st.gsModel = kogsGetGsManager()->modelOf(db, false);
        st.gsGeneration = g;
    }
    return st.gsModel;
}

namespace {

// What an object's own watchers hear of its change, apart: most objects have none, and their
// closes then need no room for the copies of the watchers' lists.
[[gnu::noinline]] void tellWatchersModified(KoDbObject* obj, bool xdataChanged)
{
    // A change of extended data is told as such first and then as a general change, so a watcher
    // of modified alone misses nothing.
    if (xdataChanged) {
        forObjectReactors(obj, [&](KoDbObjectReactor* r) { r->modifiedXData(obj); });
        forPersistentReactors(obj, [&](KoDbObject* p) { p->modifiedXData(obj); });
    }
    forObjectReactors(obj, [&](KoDbObjectReactor* r) { r->modified(obj); });
    forPersistentReactors(obj, [&](KoDbObject* p) { p->modified(obj); });
}

// What a close that ends a change tells, asked inline there (whoever hears is told out of line).
[[gnu::always_inline]] inline void tellModified(KoDbObject* obj, bool xdataChanged)
{
    noteDrawingChanged(obj->database());
    // Without extras the object has no watchers of its own, nor can it gain any before the
    // drawing's reactors hear.
    if (KoDbOpenAccess::findExtras(obj))
        tellWatchersModified(obj, xdataChanged);
    forDbChangeReactors(obj->database(), [&](KoDbDatabaseReactor* r) { r->objectModified(obj->database(), obj); });
    forGsModel(obj, [](KoGsModel* m, KoDbObject* o, KoDbObject* parent) { m->onModified(o, parent); });
    viewportModified(obj);
}

// What an append tells, likewise; the append has marked the drawing changed.
[[gnu::always_inline]] inline void tellAppended(KoDbObject* obj)
{
    forDbChangeReactors(obj->database(), [&](KoDbDatabaseReactor* r) { r->objectAppended(obj->database(), obj); });
    forGsModel(obj, [](KoGsModel* m, KoDbObject* o, KoDbObject* parent) { m->onAdded(o, parent); });
}

} // namespace

void notifyObjectModified(KoDbObject* obj, bool xdataChanged) { tellModified(obj, xdataChanged); }

void notifyObjectClosed(KoDbObject* obj)
{
    // Only an object's own reactors hear of it, and most objects have none.
    if (!KoDbOpenAccess::findExtras(obj))
        return;
    // Reactors get the id and not the object, which is no longer open at this point.
    KoDbObjectId id = obj->objectId();
    forObjectReactors(obj, [&](KoDbObjectReactor* r) { r->objectClosed(id); });
}

void KoDbOpenAccess::notifyErased(KoDbObject* obj, bool erasing)
{
    noteDrawingChanged(obj->database());
    forObjectReactors(obj, [&](KoDbObjectReactor* r) { r->erased(obj, erasing); });
    forPersistentReactors(obj, [&](KoDbObject* p) { p->erased(obj, erasing); });
    forDbReactors(obj->database(), [&](KoDbDatabaseReactor* r) { r->objectErased(obj->database(), obj, erasing); });
    forGsModel(obj, [erasing](KoGsModel* m, KoDbObject* o, KoDbObject* parent) {
        // An unerased entity is new to the graphics model, so it is reported as added.
        if (erasing)
            m->onErased(o, parent);
        else
            m->onAdded(o, parent);
    });
}

// An object may have many readers or one writer, never both, while notify opens are counted apart
// and do not mind a writer. On each refusal obj is null and the counts are as before.
Kova::ErrorStatus KoDbOpenAccess::open(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased,
                                       bool ignoreLockedLayer)
{
    obj = nullptr;
    if (id.isNull())
        return Kova::eNullObjectId;
    KoDbStub* s = id.stub();
    KoDbObject* o = s->object;
    if (!o)
        return Kova::eUnknownHandle;
    if (s->erased && !openErased)
        return Kova::eWasErased;
    switch (mode) {
    case KoDb::kForRead:
        if (o->m_writers)
            return Kova::eWasOpenForWrite;
        // The reader count is 16 bits wide; one more would wrap to 0 and make a widely read object
        // look closed.
        if (o->m_readers == 0xffff)
            return Kova::eAtMaxReaders;
        // The class may refuse here, so the count goes up afterwards.
        if (Kova::ErrorStatus es = o->subOpen(mode))
            return es;
        ++o->m_readers;
        break;
    case KoDb::kForWrite:
        if (o->m_writers)
            return Kova::eWasOpenForWrite;
        if (o->m_readers)
            return Kova::eWasOpenForRead;
        // Just opening for write asks about the layer; objects on locked layers can still be read.
        if (!ignoreLockedLayer && onLockedLayer(o))
            return Kova::eOnLockedLayer;
        if (Kova::ErrorStatus es = o->subOpen(mode))
            return es;
        o->m_writers = 1;
        // Cleared at each open, so that close reports changes made during this open and not an
        // earlier one.
        o->m_modified = false;
        o->m_xdataChanged = false;
        // Has to come before any watcher or caller gets at the object, as undo and transactions
        // need its state before the change.
        recordBeforeChange(o);
        obj = o;
        try {
            notifyOpenedForModify(o);
        } catch (...) {
            // A watcher that throws refuses the open, which is taken back: left open for write,
            // the object could never be opened again.
            o->m_writers = 0;
            (void)o->subClose();
            obj = nullptr;
            throw;
        }
        return Kova::eOk;
    case KoDb::kForNotify:
        if (o->m_notifiers == 0xff)
            return Kova::eAtMaxReaders;
        ++o->m_notifiers;
        break;
    default: return Kova::eInvalidInput;
    }
    obj = o;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbOpenAccess::upgrade(KoDbObject* o, bool ignoreLockedLayer)
{
    // An object outside a drawing has no open counts to keep, so there is nothing to upgrade.
    if (!o->m_stub)
        return Kova::eOk;
    if (o->m_writers)
        return Kova::eWasOpenForWrite;
    if (o->m_readers == 0)
        return Kova::eNotOpenForRead;
    // The one reader allowed is the caller itself. With two, the other would see the object change
    // under its read.
    if (o->m_readers > 1)
        return Kova::eHadMultipleReaders;
    if (!ignoreLockedLayer && onLockedLayer(o))
        return Kova::eOnLockedLayer;
    // The read is traded for the write, so the caller still owes a single close.
    o->m_readers = 0;
    o->m_writers = 1;
    o->m_modified = false;
    o->m_xdataChanged = false;
    recordBeforeChange(o);
    try {
        notifyOpenedForModify(o);
    } catch (...) {
        // Refused by a watcher's throw: the object is open for read again, as the caller had it.
        o->m_writers = 0;
        o->m_readers = 1;
        throw;
    }
    return Kova::eOk;
}

// Gives the object a stub and so an id. A nonzero handle means it is being read from a drawing and
// keeps that handle; zero means it is new, takes the next free handle, and comes back open for
// write with its append told.
Kova::ErrorStatus KoDbOpenAccess::attach(KoDbDatabase* db, KoDbObject* obj, std::uint64_t h, KoDbObjectId& id,
                                         const KoRxClass* cls)
{
    id.setNull();
    if (!db || !obj)
        return Kova::eNullObjectPointer;
    if (obj->m_stub)
        return Kova::eAlreadyInDb;
    KoDbDatabaseState& st = db->kohostState();
    const bool reading = h != 0;
    KoDbStub* slot = nullptr;
    if (reading) {
        bool made = false;
        slot = &st.stubs.findOrMake(h, made);
    } else {
        // The first handle from the seed on that no stub holds, its stub made as it is found.
        for (bool made = false; !made; ++st.handseed)
            slot = &st.stubs.findOrMake(st.handseed, made);
        h = st.handseed - 1;
    }
    KoDbStub& s = *slot;
    // A stub can exist before its object, so finding one is no conflict; only a stub that already
    // has an object is.
    if (s.object)
        return Kova::eHandleInUse;
    s.object = obj;
    s.erased = false;
    // Extras made before the object had a stub could not set this flag, so it is caught up here.
    s.hasExtras = obj->m_extras != nullptr;
    // A proxy files under the class it stands for, which only the object knows.
    s.classSlot = obj->isAProxy() ? 0 : st.stubs.classSlot(cls ? cls : obj->isA());
    st.stubs.countInstance(s.classSlot);
    // Keeps the seed above each handle read: reading handle 80 with the seed at 32 moves it to 81.
    if (h >= st.handseed)
        st.handseed = h + 1;
    obj->m_stub = &s;
    id = KoDbObjectId(&s);
    // Once for the object's joining and whatever its append tells.
    noteDrawingChanged(db);
    // Objects being read are not left open, not recorded for undo and not announced.
    if (reading)
        return Kova::eOk;
    // A new object stays open for write until its creator closes it.
    obj->m_writers = 1;
    // Makes the first close report a change even if nothing was set after the append.
    obj->m_newObject = true;
    obj->m_modified = false;
    // Recorded before the watchers hear, so changes they make in response come after the append in
    // the record.
    if (st.undoGroupOpen || st.transactionActive)
        recordAppend(obj);
    try {
        kohost::tellAppended(obj);
    } catch (...) {
        // A watcher that throws refuses the append, which is taken back: the caller keeps the object
        // as after a failed append, rather than the drawing holding an object open for good that its
        // owner does not list. What recorded the append finds no object at its stub, and passes it.
        obj->m_writers = 0;
        obj->m_newObject = false;
        // Takes back the count made above. The stub stays behind empty, and its handle is not
        // given out again because the seed has passed it.
        st.stubs.uncountInstance(s.classSlot);
        obj->m_stub->object = nullptr;
        obj->m_stub = nullptr;
        id.setNull();
        throw;
    }
    return Kova::eOk;
}

void KoDbOpenAccess::recordBeforeChange(KoDbObject* obj)
{
    KoDbDatabase* db = obj->database();
    const KoDbDatabaseState& st = db->kohostState();
    // An undo group and a transaction may be active together, and each keeps its own record.
    if (st.undoGroupOpen)
        undoRecordBeforeChange(db, obj);
    if (st.transactionActive)
        transactionRecordBeforeChange(db, obj);
}

void KoDbOpenAccess::recordAppend(KoDbObject* obj)
{
    KoDbDatabase* db = obj->database();
    const KoDbDatabaseState& st = db->kohostState();
    if (st.undoGroupOpen)
        undoRecordAppend(db, obj);
    if (st.transactionActive)
        transactionRecordAppend(db, obj);
}

// Files the whole object into a buffer. The undo filer type matters: unlike a copy filing, it
// includes the extension dictionary and the persistent reactors, so stepping back restores those
// too.
KoDbSnapshot KoDbOpenAccess::snapshot(KoDbObject* obj)
{
    KoDbSnapshot s;
    s.stub = obj->m_stub;
    s.hasData = true;
    s.erased = obj->m_stub->erased;
    KoDbMemoryFiler f(obj->database(), KoDb::kUndoFiler);
    obj->dwgOut(&f);
    s.data = f.takeBuffer();
    return s;
}

bool KoDbOpenAccess::anyOpen(const KoDbStep& step)
{
    for (const KoDbSnapshot& s : step)
        if (s.stub->object && s.stub->object->isOpen())
            return true;
    return false;
}

// Puts each object of the step into its recorded state and returns the states that were replaced.
// Failures do not stop it: a watcher's exception goes to thrown and a failed read to refused, for
// the caller to deal with afterwards.
KoDbStep KoDbOpenAccess::applyStep(KoDbDatabase* db, const KoDbStep& step, std::exception_ptr& thrown,
                                    KoDbStepRefusal& refused)
{
    noteDrawingChanged(db);
    KoDbStep reverse;
    reverse.reserve(step.size());
    // A watcher that throws stops neither the others nor the step: half a step back would be a
    // state the drawing never had. The first exception is handed back.
    const auto tell = [&thrown](auto&& notice) { keepFirstThrow(thrown, notice); };
    // Newest change first, so that an object changed twice ends in its oldest state.
    for (auto it = step.rbegin(); it != step.rend(); ++it) {
        KoDbObject* o = it->stub->object;
        // The stub may have lost its object, for instance when an append was refused after being
        // recorded.
        if (!o)
            continue;
        // Taken before anything is restored, or the state being replaced would be lost.
        reverse.push_back(snapshot(o));
        if (!it->hasData)
            reverse.back().hasData = true;
        // Remembered because the flag is overwritten before the erase notice is decided.
        const bool wasErased = it->stub->erased;
        // Whoever watches the object hears of the restored state as of any change: reactors that
        // keep other objects in step, the graphics and the viewports' scales.
        if (it->hasData)
            tell([&] { notifyOpenedForModify(o); });
        if (it->hasData) {
            KoDbMemoryFiler f(db, KoDb::kUndoFiler, it->data.data(), it->data.size());
            if (const Kova::ErrorStatus es = o->dwgIn(&f))
                refused.note(o->objectId(), es);
        }
        // Set directly and not through erase, so the class cannot refuse and the extension
        // dictionary is not touched; it changes back only if the step records it.
        it->stub->erased = it->erased;
        tell([&] { forObjectReactors(o, [&](KoDbObjectReactor* r) { r->modifyUndone(o); }); });
        if (it->hasData)
            tell([&] { notifyObjectModified(o, false); });
        // Told only if the flag really changed, as a notice that nothing was erased would make the
        // graphics model add the entity twice.
        if (wasErased != it->erased)
            tell([&] { notifyErased(o, it->erased); });
    }
    std::reverse(reverse.begin(), reverse.end());
    return reverse;
}

// ---- resbuf chains through a filer ----

Kova::ErrorStatus fileOutChain(KoDbDwgFiler* f, const resbuf* chain)
{
    // The length is filed ahead of the items, because the reader takes its item count from it.
    std::uint32_t n = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        ++n;
    kohost::ent::KoDwgWriter{f}(n);
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        f->writeInt16(rb->restype);
        switch (koutValueKind(rb->restype)) {
        case KoRbKind::kReal: f->writeDouble(rb->resval.rreal); break;
        case KoRbKind::kPoint:
            for (double d : rb->resval.rpoint)
                f->writeDouble(d);
            break;
        case KoRbKind::kShort: f->writeInt16(rb->resval.rint); break;
        case KoRbKind::kLong: f->writeInt32(rb->resval.rlong); break;
        case KoRbKind::kLong64: f->writeInt64(rb->resval.mnLong64); break;
        case KoRbKind::kString: f->writeString(rb->resval.rstring ? rb->resval.rstring : L""); break;
        // The group number decides the kind of reference: 360-369 hard owner, 350-359 soft owner,
        // 340-349 hard pointer, and the rest soft pointer, so 330 is filed as a soft pointer.
        // fileInChain uses the same ranges, and the two have to change together.
        case KoRbKind::kName: {
            KoDbObjectId id;
            kodbGetObjectId(id, rb->resval.rlname);
            const int c = rb->restype;
            if (c >= 360 && c <= 369)
                f->writeHardOwnershipId(id);
            else if (c >= 340 && c <= 349)
                f->writeHardPointerId(id);
            else if (c >= 350 && c <= 359)
                f->writeSoftOwnershipId(id);
            else
                f->writeSoftPointerId(id);
            break;
        }
        case KoRbKind::kBinary:
            f->writeBinaryChunk(rb->resval.rbinary.buf,
                                static_cast<std::uint32_t>(rb->resval.rbinary.clen < 0 ? 0 : rb->resval.rbinary.clen));
            break;
        // Items of no known kind file their group number alone, and the reader takes just that
        // back.
        case KoRbKind::kNone: break;
        }
    }
    return f->filerStatus();
}

// Builds a new chain that the caller then owns. It is whole or null: a failure partway releases
// what was read.
Kova::ErrorStatus fileInChain(KoDbDwgFiler* f, resbuf*& chain)
{
    chain = nullptr;
    std::uint32_t n = 0;
    // Every object files a chain, nearly always empty.
    if (!kohost::ent::KoDwgReader(f).count(n, 2, 0x100000))
        return f->filerStatus();
    resbuf* last = nullptr;
    for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
        std::int16_t type = 0;
        if (f->readInt16(&type))
            break;
        resbuf* rb = koutNewRb(type);
        if (!rb) {
            // Without an error status, the early break would pass off a short chain as a complete
            // one.
            f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
            break;
        }
        switch (koutValueKind(type)) {
        case KoRbKind::kReal: f->readDouble(&rb->resval.rreal); break;
        case KoRbKind::kPoint:
            for (double& d : rb->resval.rpoint)
                f->readDouble(&d);
            break;
        case KoRbKind::kShort: f->readInt16(&rb->resval.rint); break;
        case KoRbKind::kLong: f->readInt32(&rb->resval.rlong); break;
        case KoRbKind::kLong64: f->readInt64(&rb->resval.mnLong64); break;
        case KoRbKind::kString: {
            std::wstring s;
            f->readString(s);
            // The chain releases its strings with itself, so it needs its own copy rather than the
            // local's buffer.
            rb->resval.rstring = koutNewString(s.c_str());
            break;
        }
        case KoRbKind::kName: {
            KoDbObjectId id;
            const int c = type;
            if (c >= 360 && c <= 369)
                f->readHardOwnershipId(&id);
            else if (c >= 340 && c <= 349)
                f->readHardPointerId(&id);
            else if (c >= 350 && c <= 359)
                f->readSoftOwnershipId(&id);
            else
                f->readSoftPointerId(&id);
            kodbGetKodsName(rb->resval.rlname, id);
            break;
        }
        case KoRbKind::kBinary: f->readBinaryChunk(&rb->resval.rbinary); break;
        case KoRbKind::kNone: break;
        }
        // Linked even when its value failed to read, so that the release below reaches this item
        // too.
        if (last)
            last->rbnext = rb;
        else
            chain = rb;
        last = rb;
    }
    if (f->filerStatus() != Kova::eOk) {
        koutRelRb(chain);
        chain = nullptr;
    }
    return f->filerStatus();
}

} // namespace kohost

using kohost::KoDbOpenAccess;

KoDbObject::KoDbObject() = default;

KoDbObject::~KoDbObject()
{
    // Ids still held elsewhere then lead to a stub without an object, and opening them gives
    // eUnknownHandle instead of reaching freed memory.
    if (m_stub && m_stub->object == this)
        m_stub->object = nullptr;
}

Kova::ErrorStatus KoDbObject::setOwnerId(KoDbObjectId owner)
{
    // An object not yet in a drawing may have its owner set without being open.
    if (m_stub && !isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // No object owns itself, directly or through its owners.
    if (m_stub && kohost::ownsThrough(owner, objectId()))
        return Kova::eSelfReference;
    assertWriteEnabled();
    m_ownerId = owner;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbObject::upgradeOpen() { return KoDbOpenAccess::upgrade(this, false); }

Kova::ErrorStatus KoDbObject::downgradeOpen()
{
    if (!m_stub)
        return Kova::eOk;
    if (!m_writers)
        return Kova::eNotOpenForWrite;
    // Asked while the object is still open for write, so a refusal leaves that open unchanged.
    if (Kova::ErrorStatus es = subClose())
        return es;
    // The flags are copied and cleared before anyone is told. Watchers then find the object open
    // for read, and changes they cause are not mixed with these.
    const bool changed = m_modified, xchanged = m_xdataChanged;
    m_writers = 0;
    m_readers = 1;
    m_modified = m_xdataChanged = false;
    if (changed)
        kohost::notifyObjectModified(this, xchanged);
    return Kova::eOk;
}

// Ends one open. A writer goes first, then a reader, then a notifier, so with a reader and a
// notifier open the first close ends the read.
Kova::ErrorStatus KoDbObject::close()
{
    if (!m_stub)
        return Kova::eOk;
    if (m_writers) {
        if (Kova::ErrorStatus es = subClose())
            return es;
        const bool changed = m_modified || m_newObject, xchanged = m_xdataChanged;
        // Given up before the notices go out, so that a watcher can open the object itself;
        // otherwise it would get eWasOpenForWrite.
        m_writers = 0;
        m_modified = m_xdataChanged = false;
        m_newObject = false;
        if (changed)
            kohost::tellModified(this, xchanged);
    } else if (m_readers) {
        if (Kova::ErrorStatus es = subClose())
            return es;
        --m_readers;
    } else if (m_notifiers) {
        --m_notifiers;
    } else {
        return Kova::eNotOpenForRead;
    }
    // Only an object with reactors is told: most have none, and learn it here without a call.
    if (!isOpen() && m_extras)
        kohost::notifyObjectClosed(this);
    return Kova::eOk;
}

void KoDbObject::stopNotOpen() const { korxAbort(L"An object was read while it was not open."); }

void KoDbObject::noteWrite()
{
    // Stops the program instead of returning an error; setters that want to return one test
    // isWriteEnabled first.
    if (!m_writers)
        korxAbort(L"An object was changed while it was not open for write.");
    kohost::noteDrawingChanged(m_stub->db());
}

void KoDbObject::assertNotifyEnabled() const
{
    if (!isOpen())
        korxAbort(L"An object was notified while it was not open.");
}

// Erasing sets a flag on the stub and keeps the object in memory, which is what lets erase(false)
// bring it back.
Kova::ErrorStatus KoDbObject::erase(bool erasing)
{
    if (!m_stub)
        return Kova::eNotInDatabase;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // Repeating the present state is an error, with a code for each direction, and is not told to
    // watchers.
    if (erasing == m_stub->erased)
        return erasing ? Kova::eWasErased : Kova::eWasNotErased;
    // The class may refuse before anything has changed, as the linetype records do for a drawing's
    // standard linetypes.
    if (Kova::ErrorStatus es = subErase(erasing))
        return es;
    assertWriteEnabled();
    m_stub->erased = erasing;
    // What the object owns goes with it.
    KoDbObjectId xd = extensionDictionary();
    if (xd.isValid() && xd.isErased() != erasing) {
        KoDbObject* d = nullptr;
        // The last argument allows erased objects, without which unerasing could not reach the
        // dictionary. If it does not open, the object itself is still erased.
        if (kodbOpenObject(d, xd, KoDb::kForWrite, true) == Kova::eOk) {
            d->erase(erasing);
            d->close();
        }
    }
    // Told last, so that watchers find both the flag and the extension dictionary in their new
    // state.
    KoDbOpenAccess::notifyErased(this, erasing);
    return Kova::eOk;
}

void KoDbObject::setGsNode(KoGsNode* node)
{
    // Clearing the node of an object without extras does nothing, rather than making extras to
    // hold a null.
    if (node || m_extras)
        KoDbOpenAccess::extras(this).gsNode = node;
}

KoGsNode* KoDbObject::gsNode() const { return m_extras ? m_extras->gsNode : nullptr; }

// ---- extension dictionary ----

KoDbObjectId KoDbObject::extensionDictionary() const { return m_extras ? m_extras->extDict : KoDbObjectId(); }

Kova::ErrorStatus KoDbObject::createExtensionDictionary()
{
    if (!m_stub)
        return Kova::eNotInDatabase;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // An erased dictionary does not count, and the new one takes its place.
    if (!extensionDictionary().isNull() && extensionDictionary().isValid() && !extensionDictionary().isErased())
        return Kova::eAlreadyInDb;
    auto* d = new KoDbDictionary();
    d->setTreatElementsAsHard(true);
    // The owner is set before the dictionary joins the drawing, so watchers of the append already
    // see whose it is.
    KoDbOpenAccess::setOwnerRaw(d, objectId());
    KoDbObjectId id;
    if (Kova::ErrorStatus es = database()->addKoDbObject(id, d)) {
        delete d;
        return es;
    }
    // Joining left it open for write, and left so it could not be opened by others.
    d->close();
    assertWriteEnabled();
    KoDbOpenAccess::extras(this).extDict = id;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbObject::releaseExtensionDictionary()
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    KoDbObjectId xd = extensionDictionary();
    if (xd.isNull())
        return Kova::eNullObjectId;
    KoDbDictionary* d = nullptr;
    // Opened even if erased, so that the link to an erased dictionary can be dropped too.
    if (Kova::ErrorStatus es = kodbOpenObject(d, xd, KoDb::kForWrite, true))
        return es;
    if (d->numEntries() > 0) {
        d->close();
        return Kova::eContainerNotEmpty;
    }
    if (!d->isErased())
        d->erase();
    d->close();
    assertWriteEnabled();
    // m_extras needs no test here: a dictionary id that is not null can only have come from it.
    m_extras->extDict.setNull();
    return Kova::eOk;
}

// ---- extended data ----

namespace {

bool isApp(const resbuf* rb, const wchar_t* app)
{
    return rb->restype == 1001 && rb->resval.rstring && kohost::equalsNoCase(rb->resval.rstring, app);
}

// Copies the items from rb up to (not including) the next 1001 item, or the end.
resbuf* copyGroup(const resbuf* rb, const resbuf** next)
{
    resbuf *head = nullptr, *tail = nullptr;
    const resbuf* p = rb;
    // The body runs before the test, so the group's own 1001 item is copied and the next 1001 ends
    // it. For 1001, 1000, 1070, 1001 it copies three items and next points to the fourth.
    do {
        resbuf one = *p;
        // Cut on a local copy of the item, since koutCopyRb would otherwise copy the rest of the
        // chain with it.
        one.rbnext = nullptr;
        resbuf* c = koutCopyRb(&one);
        if (tail)
            tail->rbnext = c;
        else
            head = c;
        tail = c;
        p = p->rbnext;
    } while (p && p->restype != 1001);
    if (next)
        *next = p;
    return head;
}

// Size counted toward the limit: 2 for the group number plus the value. A point takes 26, and the
// string "ACAD" takes 2 + 2 + 4 = 8, by characters and not bytes.
std::size_t itemSize(const resbuf* rb)
{
    switch (koutValueKind(rb->restype)) {
    case KoRbKind::kReal: return 2 + 8;
    case KoRbKind::kPoint: return 2 + 24;
    case KoRbKind::kShort: return 2 + 2;
    case KoRbKind::kLong: return 2 + 4;
    case KoRbKind::kLong64: return 2 + 8;
    case KoRbKind::kString: return 2 + 2 + (rb->resval.rstring ? std::wcslen(rb->resval.rstring) : 0);
    case KoRbKind::kName: return 2 + 8;
    case KoRbKind::kBinary: return 2 + 1 + static_cast<std::size_t>(std::max<short>(rb->resval.rbinary.clen, 0));
    default: return 2;
    }
}

} // namespace

resbuf* KoDbObject::xData(const wchar_t* regappName) const
{
    if (!m_extras || !m_extras->xdata)
        return nullptr;
    // Both branches return a copy, which the caller has to release.
    if (!regappName)
        return koutCopyRb(m_extras->xdata);
    for (const resbuf* rb = m_extras->xdata; rb; rb = rb->rbnext)
        if (isApp(rb, regappName))
            return copyGroup(rb, nullptr);
    return nullptr;
}

std::vector<std::wstring> KoDbObject::xDataApplications() const
{
    std::vector<std::wstring> apps;
    if (m_extras)
        for (const resbuf* rb = m_extras->xdata; rb; rb = rb->rbnext)
            if (rb->restype == 1001 && rb->resval.rstring)
                apps.emplace_back(rb->resval.rstring);
    return apps;
}

// Replaces the extended data of the applications named in the input and keeps the others'. The new
// chain is built beside the old and swapped in at the end, so each refusal leaves the object's
// data unchanged.
Kova::ErrorStatus KoDbObject::setXData(const resbuf* xdata)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // Null changes nothing. Data is removed by passing an application's 1001 item with nothing
    // after it.
    if (!xdata)
        return Kova::eOk;
    if (xdata->restype != 1001 || !xdata->resval.rstring)
        return Kova::eInvalidResBuf;
    for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
        if (rb->restype == 1001) {
            if (!rb->resval.rstring || !*rb->resval.rstring)
                return Kova::eInvalidResBuf;
            // An application has to be registered in the object's drawing. Outside a drawing there
            // is no table to ask, so names pass unchecked.
            if (KoDbDatabase* db = database()) {
                KoDbRegAppTable* t = nullptr;
                bool known = false;
                if (db->getRegAppTable(t, KoDb::kForRead) == Kova::eOk) {
                    known = t->has(rb->resval.rstring);
                    t->close();
                }
                if (!known)
                    return Kova::eRegappIdNotFound;
            }
        } else if (rb->restype < 1000 || rb->restype > 1071) {
            return Kova::eInvalidResBuf;
        }
    }
    // Rebuild: the object's groups not named by the input, then the input's non-empty groups.
    resbuf *head = nullptr, *tail = nullptr;
    auto append = [&](resbuf* c) {
        if (!c)
            return;
        if (tail)
            tail->rbnext = c;
        else
            head = c;
        // A group is a chain of several items, so the tail has to move to its last one or the next
        // append would cut it off.
        tail = koutLastRb(c);
    };
    auto named = [&](const wchar_t* app) {
        for (const resbuf* rb = xdata; rb; rb = rb->rbnext)
            if (isApp(rb, app))
                return true;
        return false;
    };
    if (m_extras)
        for (const resbuf* rb = m_extras->xdata; rb;) {
            const resbuf* next = nullptr;
            resbuf* g = copyGroup(rb, &next);
            // A named application's old group is dropped whole; its items are not merged with the
            // new ones.
            if (named(rb->resval.rstring))
                koutRelRb(g);
            else
                append(g);
            rb = next;
        }
    for (const resbuf* rb = xdata; rb;) {
        const resbuf* next = nullptr;
        resbuf* g = copyGroup(rb, &next);
        // A lone 1001 item adds nothing. Its old group was dropped above, so the application ends
        // up with no data.
        if (g->rbnext)
            append(g);
        else
            koutRelRb(g);
        rb = next;
    }
    std::size_t size = 0;
    for (const resbuf* rb = head; rb; rb = rb->rbnext)
        size += itemSize(rb);
    // The limit covers the object's whole chain, so a small addition can fail because of what
    // other applications hold.
    if (size > 16383) {
        koutRelRb(head);
        return Kova::eXdataSizeExceeded;
    }
    assertWriteEnabled();
    kohost::KoDbObjectExtras& x = KoDbOpenAccess::extras(this);
    // Released only now, because the kept groups were copied from it.
    koutRelRb(x.xdata);
    x.xdata = head;
    // Makes close send modifiedXData ahead of modified.
    m_xdataChanged = true;
    return Kova::eOk;
}

// ---- reactors ----

void KoDbObject::addReactor(KoDbObjectReactor* reactor) const
{
    if (!reactor)
        return;
    auto& rs = KoDbOpenAccess::extras(this).reactors;
    // Adding a reactor twice has no effect, so one removal is enough. The list holds plain
    // pointers and does not own them.
    if (std::find(rs.begin(), rs.end(), reactor) == rs.end())
        rs.push_back(reactor);
}

void KoDbObject::removeReactor(KoDbObjectReactor* reactor) const
{
    if (!m_extras)
        return;
    auto& rs = m_extras->reactors;
    // May be called from within a notice, since forObjectReactors walks a copy and checks this
    // list before each call.
    rs.erase(std::remove(rs.begin(), rs.end(), reactor), rs.end());
}

void KoDbObject::addPersistentReactor(KoDbObjectId reactorId)
{
    // An id already listed is passed over before write access is asked for, so repeating the call
    // is no change.
    if (reactorId.isNull() || hasPersistentReactor(reactorId))
        return;
    assertWriteEnabled();
    KoDbOpenAccess::extras(this).persistentReactors.append(reactorId);
}

Kova::ErrorStatus KoDbObject::removePersistentReactor(KoDbObjectId reactorId)
{
    // An unknown id is reported before the open state is looked at. Passing this test also means
    // m_extras exists.
    if (!hasPersistentReactor(reactorId))
        return Kova::eKeyNotFound;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    assertWriteEnabled();
    m_extras->persistentReactors.remove(reactorId);
    return Kova::eOk;
}

bool KoDbObject::hasPersistentReactor(KoDbObjectId reactorId) const
{
    return m_extras && m_extras->persistentReactors.contains(reactorId);
}

KoDbObjectIdArray KoDbObject::getPersistentReactors() const
{
    return m_extras ? m_extras->persistentReactors : KoDbObjectIdArray();
}

// ---- filing ----

Kova::ErrorStatus KoDbObject::dwgOutFields(KoDbDwgFiler* f) const
{
    // A copy is a new object: it shares neither the extension dictionary nor the reactors.
    const bool copy = f->filerType() == KoDb::kCopyFiler;
    KoDbObjectId xd = copy ? KoDbObjectId() : extensionDictionary();
    const bool noReactors = copy || !m_extras || m_extras->persistentReactors.empty();
    using Mem = kohost::KoDbMemoryFiler;
    // This shortcut has to file the same values in the same order as the general path below, since
    // either reader path may meet them.
    if (Mem* m = f->kohostMemory(); m && noReactors) {
        // Nearly every object, in one piece: what the fields below file one by one.
        const std::uint64_t owner = m->handleOf(m_ownerId, Mem::kSoftPointer), dict = m->handleOf(xd, Mem::kHardOwner);
        kohost::ent::KoDwgWriter(f).fields(owner, dict, std::uint32_t{0});
        return f->filerStatus();
    }
    kohost::ent::KoDwgWriter io(f);
    io(kohost::ent::KoSoftPointer{const_cast<KoDbObjectId&>(m_ownerId)});
    io(kohost::ent::KoHardOwner{xd});
    if (noReactors) {
        io(std::uint32_t{0});
        return io.status();
    }
    // A copy, because the writer's id wrappers take a reference that is not const.
    KoDbObjectIdArray rs = m_extras->persistentReactors;
    io(static_cast<std::uint32_t>(rs.length()));
    for (KoDbObjectId& id : rs)
        io(kohost::ent::KoSoftPointer{id});
    return io.status();
}

Kova::ErrorStatus KoDbObject::dwgInFields(KoDbDwgFiler* f)
{
    using Mem = kohost::KoDbMemoryFiler;
    namespace ent = kohost::ent;
    KoDbObjectId owner, xd;
    KoDbObjectIdArray rs;
    std::uint64_t ownerHandle = 0, dictHandle = 0;
    std::uint32_t n = 0;
    Mem* m = f->kohostMemory();
    // Looks ahead without moving the filer and gives the size of the fields, or 0 if they cannot
    // be taken at once. With reactors present, the general path can thus start from the same
    // place.
    const std::size_t head = m ? ent::peekFields(*m, ownerHandle, dictHandle, n) : 0;
    if (head && n == 0) {
        // Nearly every object has no reactors: its fields in one piece, as below.
        m->skip(head);
        owner = m->idOf(ownerHandle, Mem::kSoftPointer);
        xd = m->idOf(dictHandle, Mem::kHardOwner);
    } else {
        ent::KoDwgReader io(f);
        io(ent::KoSoftPointer{owner});
        io(ent::KoHardOwner{xd});
        // The look ahead may have set n, so it is cleared before the count is read properly.
        n = 0;
        io.count(n, 8, 0x100000);
        for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
            KoDbObjectId id;
            io(ent::KoSoftPointer{id});
            rs.append(id);
        }
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    // Reached only after a good read, so a failed one leaves owner, dictionary and reactors as
    // they were.
    m_ownerId = owner;
    // Existing extras are overwritten even when nothing was filed, which clears the old dictionary
    // and reactors. copyFrom saves them beforehand for that reason.
    if (!xd.isNull() || !rs.empty() || m_extras) {
        auto& x = KoDbOpenAccess::extras(this);
        x.extDict = xd;
        x.persistentReactors = std::move(rs);
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbObject::dxfOutFields(KoDbDxfFiler* f) const
{
    f->writeDbHandle(5, handle());
    return f->filerStatus();
}

// Files the class's fields first and the extended data after them; dwgIn depends on this order.
Kova::ErrorStatus KoDbObject::dwgOut(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = dwgOutFields(f))
        return es;
    const resbuf* xdata = m_extras ? m_extras->xdata : nullptr;
    if (kohost::KoDbMemoryFiler* m = f->kohostMemory(); m && !xdata) {
        // The empty chain nearly every object files.
        const std::uint32_t none = 0;
        // These four zero bytes stand for the item count of an empty chain, as fileOutChain would
        // write it.
        m->put(&none, 4);
        return f->filerStatus();
    }
    return kohost::fileOutChain(f, xdata);
}

Kova::ErrorStatus KoDbObject::dwgIn(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = dwgInFields(f))
        return es;
    resbuf* chain = nullptr;
    kohost::KoDbMemoryFiler* m = f->kohostMemory();
    // Four zero bytes are a count of zero and are skipped. With any other count, or another kind
    // of filer, fileInChain reads the chain from its start.
    if (const std::uint8_t* p = m ? m->peek(4) : nullptr; p && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0)
        m->skip(4); // the empty chain nearly every object files
    else if (Kova::ErrorStatus es = kohost::fileInChain(f, chain))
        return es;
    // The object's old extended data gives way to what was read, even if that is empty, so a copy
    // takes over the source's data entirely.
    if (chain || m_extras) {
        auto& x = KoDbOpenAccess::extras(this);
        koutRelRb(x.xdata);
        x.xdata = chain;
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbObject::dxfOut(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = dxfOutFields(f))
        return es;
    if (m_extras)
        for (const resbuf* rb = m_extras->xdata; rb; rb = rb->rbnext)
            if (Kova::ErrorStatus es = f->writeResBuf(*rb))
                return es;
    return f->filerStatus();
}

// Makes a new object of the same class outside any drawing, which the caller owns. A class that
// cannot be created or a failed copy gives null, with nothing left behind.
KoRxObject* KoDbObject::clone() const
{
    KoRxObject* made = isA()->create();
    KoDbObject* c = KoDbObject::cast(made);
    if (!c) {
        delete made;
        return nullptr;
    }
    if (c->copyFrom(this) != Kova::eOk) {
        delete c;
        return nullptr;
    }
    return c;
}

Kova::ErrorStatus KoDbObject::copyFrom(const KoRxObject* other)
{
    const KoDbObject* src = KoDbObject::cast(other);
    if (!src)
        return Kova::eInvalidInput;
    // The classes have to match exactly; a derived class is refused too, as it files fields the
    // other does not read.
    if (src->isA() != isA())
        return Kova::eNotThatKindOfClass;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // A reference in a block takes no block that leads back to it.
    if (const auto* ref = KoDbBlockReference::cast(src); ref && m_stub && kohost::blockReaches(ref->kohostBlock(), m_ownerId))
        return Kova::eSelfReference;
    kohost::KoDbMemoryFiler f(src->database(), KoDb::kCopyFiler);
    if (Kova::ErrorStatus es = src->dwgOut(&f))
        return es;
    f.rewind();
    // An object in a database keeps its place, its extension dictionary and who watches it: they
    // belong to it, not to the source.
    const KoDbObjectId keepOwner = m_ownerId, keepDict = extensionDictionary();
    const KoDbObjectIdArray keepReactors = m_extras ? m_extras->persistentReactors : KoDbObjectIdArray();
    Kova::ErrorStatus es = dwgIn(&f);
    // Put back even if the read failed. An object outside a drawing, such as one made by clone,
    // keeps the source's owner instead and has no dictionary or reactors.
    if (m_stub) {
        m_ownerId = keepOwner;
        if (m_extras || !keepDict.isNull() || !keepReactors.isEmpty()) {
            kohost::KoDbObjectExtras& x = kohost::KoDbOpenAccess::extras(this);
            x.extDict = keepDict;
            x.persistentReactors = keepReactors;
        }
    }
    assertWriteEnabled();
    return es;
}
