#include "core_fixture.h"

#include "db/entities/KoDbViewport.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsModel.h"

#include <memory>
#include <stdexcept>
#include <utility>

// Kept in the drawing and attached to the objects it watches.
class CoreTestWatcher : public KoDbObject {
public:
    KORX_DECLARE(CoreTestWatcher);
    static std::vector<std::wstring>* heard;
    void openedForModify(const KoDbObject*) override { say(L"persistent opened"); }
    void modified(const KoDbObject*) override { say(L"persistent modified"); }

private:
    static void say(const wchar_t* what)
    {
        if (heard)
            heard->push_back(what);
    }
};
std::vector<std::wstring>* CoreTestWatcher::heard = nullptr;
KORX_DEFINE_CREATABLE(CoreTestWatcher, KoDbObject, L"KOTESTWATCHER", L"CoreTests")

// Kept in the drawing and attached to an object; as the object is opened for write it says its
// name and takes the object it watches off one it is given.
class CoreTestRemover : public KoDbObject {
public:
    KORX_DECLARE(CoreTestRemover);
    static std::vector<std::wstring>* heard;
    std::wstring name;
    KoDbObjectId takesOff; // once
    void openedForModify(const KoDbObject* watched) override
    {
        heard->push_back(name);
        if (const KoDbObjectId id = std::exchange(takesOff, KoDbObjectId()); !id.isNull()) {
            EXPECT_EQ(const_cast<KoDbObject*>(watched)->removePersistentReactor(id), Kova::eOk);
        }
    }
};
std::vector<std::wstring>* CoreTestRemover::heard = nullptr;
KORX_DEFINE_CREATABLE(CoreTestRemover, KoDbObject, L"KOTESTREMOVER", L"CoreTests")

namespace {

// The three kinds of change a step has to take back: a field changed, an object appended, one erased.
struct Changes {
    KoDbObjectId changed, appended, erased;
};

class UndoAndAbort : public DbCore {
protected:
    Changes makeChanges()
    {
        Changes c;
        c.changed = kept;
        setValue(kept, 20);
        c.appended = addDot(30);
        KoDbObjectPointer<CoreTestDot> e(toErase, KoDb::kForWrite);
        EXPECT_EQ(e->erase(), Kova::eOk);
        c.erased = toErase;
        return c;
    }
    void expectOriginal(const Changes& c)
    {
        EXPECT_EQ(valueOf(c.changed), 10);
        EXPECT_TRUE(c.appended.isErased());
        EXPECT_FALSE(c.erased.isErased());
        EXPECT_EQ(modelSpaceLive(), (std::vector<KoDbObjectId>{kept, toErase}));
    }
    void expectChanged(const Changes& c)
    {
        EXPECT_EQ(valueOf(c.changed), 20);
        EXPECT_FALSE(c.appended.isErased());
        EXPECT_TRUE(c.erased.isErased());
        EXPECT_EQ(modelSpaceLive(), (std::vector<KoDbObjectId>{kept, c.appended}));
    }
    void SetUp() override
    {
        DbCore::SetUp();
        if (HasFatalFailure())
            return;
        kept = addDot(10);
        toErase = addDot(11);
    }
    KoDbObjectId kept, toErase;
};

TEST_F(UndoAndAbort, UndoRestoresChangedAppendedAndErasedObjectsAndRedoReapplies)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"CHANGE");
    Changes c = makeChanges();
    undo->endGroup();
    expectChanged(c);
    ASSERT_EQ(undo->undoSteps(), 1);
    EXPECT_EQ(undo->nextUndoName(), L"CHANGE");

    ASSERT_EQ(undo->undo(1), Kova::eOk);
    expectOriginal(c);
    ASSERT_EQ(undo->redo(), Kova::eOk);
    expectChanged(c);
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    expectOriginal(c);
}

// A reactor that throws as an undo puts its objects back reaches the caller, and the undo is still
// whole: every object of the step is back, the step can be redone, and later changes are recorded.
TEST_F(UndoAndAbort, AReactorThatThrowsAsAnUndoPutsObjectsBackLeavesTheUndoWhole)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"CHANGE");
    Changes c = makeChanges();
    undo->endGroup();
    // The erased object is the newest change: the first that the undo puts back.
    struct Refusing : KoDbObjectReactor {
        void modified(const KoDbObject*) override { throw std::runtime_error("reactor"); }
    } refusing;
    {
        KoDbObjectPointer<CoreTestDot> e(c.erased, KoDb::kForRead, true);
        ASSERT_EQ(e.openStatus(), Kova::eOk);
        e->addReactor(&refusing);
    }
    EXPECT_THROW(undo->undo(1), std::runtime_error);
    {
        KoDbObjectPointer<CoreTestDot> e(c.erased, KoDb::kForRead, true);
        ASSERT_EQ(e.openStatus(), Kova::eOk);
        e->removeReactor(&refusing);
    }
    expectOriginal(c);
    EXPECT_EQ(undo->undoSteps(), 0);
    ASSERT_EQ(undo->redoSteps(), 1);
    ASSERT_EQ(undo->redo(), Kova::eOk);
    expectChanged(c);
    undo->beginGroup(L"LATER");
    setValue(kept, 7);
    undo->endGroup();
    ASSERT_EQ(undo->undoSteps(), 2) << "changes after the throw are recorded";
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 20);
}

TEST_F(UndoAndAbort, EachGroupIsOneStepAndAnObjectIsSavedOncePerGroup)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"FIRST");
    setValue(kept, 1);
    setValue(kept, 2); // second write open in the group: the step still goes back to 10
    undo->beginGroup(L"NESTED");
    setValue(kept, 3);
    undo->endGroup();
    undo->endGroup();
    undo->beginGroup(L"SECOND");
    setValue(kept, 4);
    undo->endGroup();
    undo->beginGroup(L"NOTHING");
    undo->endGroup();
    EXPECT_EQ(undo->undoSteps(), 2);

    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 3);
    ASSERT_EQ(undo->undo(5), Kova::eOk); // more than there are: takes back what there is
    EXPECT_EQ(valueOf(kept), 10);
    EXPECT_EQ(undo->undo(1), Kova::eInvalidInput);

    // A change after an undo drops what could have been redone.
    undo->beginGroup(L"THIRD");
    setValue(kept, 5);
    undo->endGroup();
    EXPECT_EQ(undo->redo(), Kova::eInvalidInput);
}

TEST_F(UndoAndAbort, UndoWaitsWhileAnObjectOfTheStepIsOpen)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"CHANGE");
    setValue(kept, 7);
    undo->endGroup();
    KoDbObjectPointer<CoreTestDot> reader(kept, KoDb::kForRead);
    EXPECT_EQ(undo->undo(1), Kova::eOtherObjectsBusy);
    EXPECT_EQ(reader->value(), 7);
    reader.close();
    EXPECT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 10);
}

TEST_F(UndoAndAbort, NothingIsRecordedOutsideAGroupOrWhileRecordingIsOff)
{
    KoDbUndoController* undo = db->undoController();
    setValue(kept, 1);
    db->disableUndoRecording(true);
    undo->beginGroup(L"OFF");
    setValue(kept, 2);
    undo->endGroup();
    db->disableUndoRecording(false);
    EXPECT_EQ(undo->undoSteps(), 0);
    EXPECT_EQ(valueOf(kept), 2);
}

TEST_F(UndoAndAbort, AbortRestoresEverythingSinceTheTransactionStarted)
{
    KoDbTransactionManager* tm = kodbTransactionManagerPtr();
    ASSERT_NE(tm, nullptr);
    tm->startTransaction();
    Changes c = makeChanges();
    expectChanged(c);
    ASSERT_EQ(tm->abortTransaction(), Kova::eOk);
    expectOriginal(c);
    EXPECT_EQ(tm->numActiveTransactions(), 0);
}

// An object that refuses the state an undo or an abort would give back: kept out of model space
// (in the named objects dictionary), so that the changes' checks there still hold.
class RefusedStateBack : public UndoAndAbort {
protected:
    void SetUp() override
    {
        UndoAndAbort::SetUp();
        if (HasFatalFailure())
            return;
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* r = new CoreTestRefusing();
        r->setValue(1);
        r->setRefuses(true);
        ASSERT_EQ(nod->setAt(L"BRITTLE", r, brittle), Kova::eOk);
        r->close();
    }
    // The change after which its former state is refused.
    void change()
    {
        KoDbObjectPointer<CoreTestRefusing> r(brittle, KoDb::kForWrite);
        ASSERT_EQ(r.openStatus(), Kova::eOk);
        r->setRefuses(false);
        r->setValue(2);
    }
    KoDbObjectId brittle;
};

// The undo fails with the object's status and names it; the drawing and the steps stay as they
// were: the other objects of the step are not half taken back, nor is the refusing one half read.
TEST_F(RefusedStateBack, TheUndoFailsNamesTheObjectAndChangesNothing)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"CHANGE");
    Changes c = makeChanges();
    change();
    undo->endGroup();

    EXPECT_EQ(undo->undo(1), Kova::eDwgObjectImproperlyRead);
    expectChanged(c);
    EXPECT_DOUBLE_EQ(valueOf(brittle), 2);
    EXPECT_EQ(undo->notRestored(), KoDbObjectIdArray{brittle});
    EXPECT_EQ(undo->undoSteps(), 1);
    EXPECT_EQ(undo->redoSteps(), 0);
}

// An abort takes back all it can and fails with the status of what it could not.
TEST_F(RefusedStateBack, TheAbortFails)
{
    KoDbTransactionManager* tm = kodbTransactionManagerPtr();
    tm->startTransaction();
    Changes c = makeChanges();
    change();
    EXPECT_EQ(tm->abortTransaction(), Kova::eDwgObjectImproperlyRead);
    expectOriginal(c);
    EXPECT_EQ(tm->numActiveTransactions(), 0);
}

TEST_F(UndoAndAbort, NestedTransactionsCommitIntoTheOuterOne)
{
    KoDbTransactionManager* tm = db->transactionManager();
    tm->startTransaction();
    setValue(kept, 1);
    tm->startTransaction();
    setValue(kept, 2);
    KoDbObjectId added = addDot(3);
    ASSERT_EQ(tm->endTransaction(), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 2);
    tm->startTransaction();
    setValue(kept, 4);
    ASSERT_EQ(tm->abortTransaction(), Kova::eOk); // only the inner change goes
    EXPECT_EQ(valueOf(kept), 2);
    ASSERT_EQ(tm->abortTransaction(), Kova::eOk); // the committed inner changes go with the outer one
    EXPECT_EQ(valueOf(kept), 10);
    EXPECT_TRUE(added.isErased());
    EXPECT_EQ(tm->abortTransaction(), Kova::eInvalidInput);
}

// What changes once an inner group or transaction has ended still belongs to the outer one, and
// once the outer one has ended nothing more is recorded.
TEST_F(UndoAndAbort, ChangesAfterAnInnerGroupOrTransactionEndedAreTakenBackWithTheOuterOne)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"OUTER");
    undo->beginGroup(L"INNER");
    undo->endGroup();
    Changes c = makeChanges();
    undo->endGroup();
    setValue(kept, 21); // outside any group
    ASSERT_EQ(undo->undoSteps(), 1);
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    expectOriginal(c);

    KoDbTransactionManager* tm = db->transactionManager();
    tm->startTransaction();
    tm->startTransaction();
    ASSERT_EQ(tm->endTransaction(), Kova::eOk);
    const KoDbObjectId added = addDot(31);
    setValue(kept, 32);
    ASSERT_EQ(tm->abortTransaction(), Kova::eOk);
    EXPECT_TRUE(added.isErased());
    EXPECT_EQ(valueOf(kept), 10);
    setValue(kept, 33); // after the last transaction: stays
    EXPECT_EQ(valueOf(kept), 33);
    EXPECT_EQ(tm->numActiveTransactions(), 0);
}

TEST_F(UndoAndAbort, ObjectsGotThroughATransactionStayOpenUntilItEnds)
{
    KoDbTransactionManager* tm = db->transactionManager();
    KoDbTransaction* t = tm->startTransaction();
    KoDbObject* r = nullptr;
    KoDbObject* w = nullptr;
    ASSERT_EQ(tm->getObject(r, kept, KoDb::kForRead), Kova::eOk);
    ASSERT_EQ(t->getObject(w, kept, KoDb::kForWrite), Kova::eOk); // the same object, now writable
    EXPECT_EQ(r, w);
    EXPECT_TRUE(w->isWriteEnabled());
    static_cast<CoreTestDot*>(w)->setValue(8);
    EXPECT_EQ(t->numOpenedObjects(), 1);
    KoDbObject* other = nullptr;
    EXPECT_EQ(kodbOpenObject(other, kept, KoDb::kForRead), Kova::eWasOpenForWrite);
    ASSERT_EQ(tm->endTransaction(), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 8);
    EXPECT_EQ(tm->getObject(r, kept, KoDb::kForRead), Kova::eInvalidInput);
}

// A reactor that throws as a transaction closes its objects (at its end or its abort) reaches the
// caller, and the transaction still ends: every object it opened is closed, it is off the stack,
// and an abort still takes the drawing back.
TEST_F(UndoAndAbort, AReactorThatThrowsAsATransactionClosesItsObjectsLeavesNoneOpen)
{
    // Throws once, as the transaction closes the object.
    struct Refusing : KoDbObjectReactor {
        bool armed = true;
        void modified(const KoDbObject*) override
        {
            if (std::exchange(armed, false))
                throw std::runtime_error("reactor");
        }
    } refusing;
    for (const bool aborting : {false, true}) {
        SCOPED_TRACE(aborting ? "abort" : "end");
        refusing.armed = true;
        KoDbTransactionManager* tm = db->transactionManager();
        tm->startTransaction();
        KoDbObject* first = nullptr;
        KoDbObject* last = nullptr;
        ASSERT_EQ(tm->getObject(first, kept, KoDb::kForWrite), Kova::eOk);
        ASSERT_EQ(tm->getObject(last, toErase, KoDb::kForWrite), Kova::eOk);
        static_cast<CoreTestDot*>(first)->setValue(aborting ? 40 : 30);
        static_cast<CoreTestDot*>(last)->setValue(aborting ? 41 : 31);
        // The newest is closed first: its reactor throws before the other is closed.
        last->addReactor(&refusing);
        if (aborting)
            EXPECT_THROW(tm->abortTransaction(), std::runtime_error);
        else
            EXPECT_THROW(tm->endTransaction(), std::runtime_error);
        EXPECT_EQ(tm->numActiveTransactions(), 0);
        for (const KoDbObjectId& id : {kept, toErase}) {
            KoDbObject* again = nullptr;
            ASSERT_EQ(kodbOpenObject(again, id, KoDb::kForWrite), Kova::eOk) << "closed";
            again->removeReactor(&refusing);
            again->close();
        }
        EXPECT_EQ(valueOf(kept), 30) << (aborting ? "an abort takes its own changes back" : "an end keeps them");
    }
}

// A transaction inside another works on the same open objects: what the outer one opened is
// there for the inner one (for write too), and what the inner one opened stays open until the
// outermost ends.
TEST_F(UndoAndAbort, NestedTransactionsShareTheObjectsTheyOpened)
{
    KoDbTransactionManager* tm = db->transactionManager();
    KoDbTransaction* outer = tm->startTransaction();
    KoDbObject* r = nullptr;
    ASSERT_EQ(outer->getObject(r, kept, KoDb::kForRead), Kova::eOk);
    KoDbTransaction* inner = tm->startTransaction();
    KoDbObject* w = nullptr;
    ASSERT_EQ(inner->getObject(w, kept, KoDb::kForWrite), Kova::eOk);
    EXPECT_EQ(w, r);
    EXPECT_TRUE(w->isWriteEnabled());
    static_cast<CoreTestDot*>(w)->setValue(8);
    KoDbObject* other = nullptr;
    ASSERT_EQ(tm->getObject(other, toErase, KoDb::kForRead), Kova::eOk);
    ASSERT_EQ(tm->endTransaction(), Kova::eOk);
    EXPECT_TRUE(other->isReadEnabled()) << "committed into the outer transaction, still open";
    EXPECT_EQ(outer->numOpenedObjects(), 2);

    // An inner transaction that is aborted takes back its change of the outer one's object.
    inner = tm->startTransaction();
    ASSERT_EQ(inner->getObject(w, kept, KoDb::kForWrite), Kova::eOk);
    static_cast<CoreTestDot*>(w)->setValue(9);
    ASSERT_EQ(tm->abortTransaction(), Kova::eOk);
    EXPECT_EQ(static_cast<CoreTestDot*>(r)->value(), 8);
    ASSERT_EQ(tm->endTransaction(), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 8);
    KoDbObjectPointer<CoreTestDot> closed(toErase, KoDb::kForWrite);
    EXPECT_EQ(closed.openStatus(), Kova::eOk);
}

TEST_F(UndoAndAbort, AnAbortedTransactionInsideACommandLeavesNothingToUndo)
{
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"CMD");
    db->transactionManager()->startTransaction();
    makeChanges();
    db->transactionManager()->abortTransaction();
    undo->endGroup();
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_EQ(valueOf(kept), 10);
    EXPECT_FALSE(toErase.isErased());
}

struct ChangeWatch : KoDbDatabaseReactor, KoDbObjectReactor {
    std::vector<std::wstring> heard;
    const KoDbObject* of = nullptr;
    void objectOpenedForModify(const KoDbDatabase*, const KoDbObject* o) override { note(o, L"db opened"); }
    void objectModified(const KoDbDatabase*, const KoDbObject* o) override { note(o, L"db modified"); }
    void openedForModify(const KoDbObject* o) override { note(o, L"object opened"); }
    void modified(const KoDbObject* o) override { note(o, L"object modified"); }
    void note(const KoDbObject* o, const wchar_t* what)
    {
        if (o == of)
            heard.push_back(what);
    }
};

struct ScaleWatch : KoDbAnnotationScaleReactor {
    std::vector<std::wstring> seen;
    void annotationScaleChanged(const KoDbDatabase*, const KoDbViewport* vp, const KoDbAnnotationScale* s,
                                bool) override
    {
        std::wstring n;
        s->getName(n);
        if (vp)
            seen.push_back(n);
    }
};

// Taking a change back is a change: every watcher that follows objects hears of it, or anything
// kept in step with the object (anchors, relations, the screen) shows the state before the undo.
TEST_F(UndoAndAbort, UndoRedoAndAbortTellEveryWatcherOfTheRestoredObject)
{
    ChangeWatch w;
    CoreTestWatcher::heard = &w.heard;
    KoDbObjectId watcher;
    {
        KoDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
        ASSERT_EQ(nod->setAt(L"WATCHER", new CoreTestWatcher(), watcher), Kova::eOk);
        nod->close();
        KoDbObjectPointer<CoreTestDot> dot(kept, KoDb::kForWrite);
        dot->addPersistentReactor(watcher);
        KoDbObject* raw = dot.object();
        w.of = raw;
        raw->addReactor(&w);
    }
    db->addReactor(&w);
    KoGsModel* model = kogsGetGsManager()->modelOf(db, true);
    ASSERT_NE(model, nullptr);
    const std::vector<std::wstring> onChange = {L"object opened", L"persistent opened", L"db opened",
                                                L"object modified", L"persistent modified", L"db modified"};

    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"CHANGE");
    setValue(kept, 20);
    undo->endGroup();
    for (const char* what : {"undo", "redo", "abort"}) {
        w.heard.clear();
        const std::uint32_t drawn = model->invalidations();
        if (what == std::string("undo")) {
            ASSERT_EQ(undo->undo(1), Kova::eOk);
        } else if (what == std::string("redo")) {
            ASSERT_EQ(undo->redo(), Kova::eOk);
        } else {
            db->transactionManager()->startTransaction();
            setValue(kept, 30);
            w.heard.clear();
            ASSERT_EQ(db->transactionManager()->abortTransaction(), Kova::eOk);
        }
        EXPECT_EQ(w.heard, onChange) << what;
        EXPECT_GT(model->invalidations(), drawn) << what;
    }
    EXPECT_EQ(valueOf(kept), 20);
    db->removeReactor(&w);
    CoreTestWatcher::heard = nullptr;
    {
        KoDbObjectPointer<CoreTestDot> dot(kept, KoDb::kForRead);
        dot->removeReactor(&w);
    }

    // A viewport whose scale an undo changes tells the scale's watchers, as setting it does.
    KoDbObjectId vpId;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db->paperSpaceId(), KoDb::kForWrite);
        auto* vp = new KoDbViewport();
        ASSERT_EQ(paper->appendKoDbEntity(vpId, vp), Kova::eOk);
        const KoDbAnnotationScale fifty(L"1:50", 1, 50);
        ASSERT_EQ(vp->setAnnotationScale(&fifty), Kova::eOk);
        vp->close();
    }
    ScaleWatch scales;
    ASSERT_TRUE(kodbAddAnnotationScaleReactor(&scales));
    undo->beginGroup(L"SCALE");
    {
        KoDbObjectPointer<KoDbViewport> vp(vpId, KoDb::kForWrite);
        const KoDbAnnotationScale twenty(L"1:20", 1, 20);
        ASSERT_EQ(vp->setAnnotationScale(&twenty), Kova::eOk);
    }
    undo->endGroup();
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    ASSERT_EQ(undo->redo(), Kova::eOk);
    EXPECT_EQ(scales.seen, (std::vector<std::wstring>{L"1:20", L"1:50", L"1:20"}));
    EXPECT_TRUE(kodbRemoveAnnotationScaleReactor(&scales));
}

} // namespace

// An object's persistent reactor that one told before it takes off is not told that change, nor
// later ones; one that takes itself off hears the change it was told of and no later one.
TEST_F(DbCore, APersistentReactorTakenOffWhileAChangeIsToldIsNotToldIt)
{
    std::vector<std::wstring> heard;
    CoreTestRemover::heard = &heard;
    for (const bool itself : {false, true}) {
        const KoDbObjectId dot = addDot(1);
        KoDbObjectId ids[2];
        CoreTestRemover* removers[2] = {};
        {
            KoDbDictionary* nod = nullptr;
            ASSERT_EQ(db->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
            for (int i = 0; i < 2; ++i) {
                removers[i] = new CoreTestRemover();
                removers[i]->name = L"r" + std::to_wstring(i);
                ASSERT_EQ(nod->setAt((L"REMOVER" + std::to_wstring(i) + (itself ? L"S" : L"")).c_str(), removers[i],
                                     ids[i]),
                          Kova::eOk);
                removers[i]->close();
            }
            nod->close();
        }
        removers[0]->takesOff = itself ? ids[0] : ids[1];
        {
            KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
            d->addPersistentReactor(ids[0]);
            d->addPersistentReactor(ids[1]);
        }
        heard.clear();
        setValue(dot, 2);
        const std::wstring kept = itself ? L"r1" : L"r0";
        EXPECT_EQ(heard, (itself ? std::vector<std::wstring>{L"r0", L"r1"} : std::vector<std::wstring>{L"r0"}))
            << "itself " << itself;
        heard.clear();
        setValue(dot, 3);
        EXPECT_EQ(heard, std::vector<std::wstring>{kept}) << "itself " << itself;
    }
    CoreTestRemover::heard = nullptr;
}
