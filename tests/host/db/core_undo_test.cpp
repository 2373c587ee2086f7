#include "core_fixture.h"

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
    std::vector<KoDbObjectId> modelSpaceLive()
    {
        std::vector<KoDbObjectId> ids;
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForRead);
        KoDbBlockTableRecordIterator* it = nullptr;
        ms->newIterator(it);
        for (; !it->done(); it->step()) {
            KoDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        delete it;
        return ids;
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

} // namespace
