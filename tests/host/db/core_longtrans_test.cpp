// Reference edits of another drawing's objects: checked out into the drawing edited, checked
// back into the reference's drawing.
#include "core_fixture.h"

#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbTransactionManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

class OtherDrawingEdit : public DbCore {
protected:
    void SetUp() override
    {
        DbCore::SetUp();
        if (HasFatalFailure())
            return;
        xref = std::make_unique<KoDbDatabase>(true, true);
        walls = addLayer(xref.get(), L"WALLS", 3);
        a = addDot(1, xref.get());
        b = addDot(2, xref.get());
        {
            KoDbObjectPointer<CoreTestDot> d(a, KoDb::kForWrite);
            d->setLayer(walls);
            d->setLink(b); // a points at b: after the edit it must point at b again
        }
        KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
        auto* block = new KoDbBlockTableRecord();
        block->setName(L"REF");
        block->setPathName(L"ref.dwg");
        block->setXrefDatabase(xref.get());
        ASSERT_EQ(bt->add(xrefBlock, block), Kova::eOk);
        block->close();
    }
    void TearDown() override
    {
        DbCore::TearDown();
        xref.reset();
    }
    static KoDbObjectId addLayer(KoDbDatabase* d, const wchar_t* name, int colour)
    {
        KoDbObjectPointer<KoDbLayerTable> t(d->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(name);
        KoCmColor c;
        c.setColorIndex(static_cast<std::int16_t>(colour));
        rec->setColor(c);
        KoDbObjectId id;
        EXPECT_EQ(t->add(id, rec), Kova::eOk);
        rec->close();
        return id;
    }
    KoDbObjectId checkOut(KoDbObjectIdArray ids = {})
    {
        if (ids.empty())
            ids = {a, b};
        KoDbIdMapping map;
        KoDbObjectId lt;
        EXPECT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db->modelSpaceId(), map), Kova::eOk);
        return lt;
    }
    KoDbObjectId cloneOf(const KoDbObjectId& lt, const KoDbObjectId& original)
    {
        KoDbObjectPointer<KoDbLongTransaction> t(lt, KoDb::kForRead);
        return t.openStatus() == Kova::eOk ? t->cloneOf(original) : KoDbObjectId();
    }
    KoDbObjectId addBlock(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
        auto* block = new KoDbBlockTableRecord();
        block->setName(name);
        KoDbObjectId id;
        EXPECT_EQ(bt->add(id, block), Kova::eOk);
        block->close();
        return id;
    }
    int liveEntities(const KoDbObjectId& block)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForRead);
        int n = 0;
        for (const KoDbObjectId& id : b->entityIds())
            n += id.isErased() ? 0 : 1;
        return n;
    }

    std::unique_ptr<KoDbDatabase> xref;
    KoDbObjectId walls, a, b, xrefBlock;
};

TEST_F(OtherDrawingEdit, TheClonesComeIntoTheDrawingEditedAndTheirStateGoesBack)
{
    const KoDbObjectId lt = checkOut();
    ASSERT_FALSE(lt.isNull());
    KoDbObjectId ca = cloneOf(lt, a), cb = cloneOf(lt, b);
    {
        KoDbObjectPointer<KoDbLongTransaction> t(lt, KoDb::kForRead);
        EXPECT_EQ(t->type(), KoDbLongTransaction::kXrefDb);
        EXPECT_EQ(t->xrefBlockId(), xrefBlock);
        EXPECT_EQ(t->originBlock(), xref->modelSpaceId());
        KoDbObjectPointer<CoreTestDot> clone(ca, KoDb::kForWrite);
        ASSERT_EQ(clone.openStatus(), Kova::eOk);
        EXPECT_EQ(clone->database(), db);
        EXPECT_EQ(clone->link(), cb);
        EXPECT_EQ(clone->layerId().database(), db) << "the layer came along";
        clone->setValue(10);
    }
    KoDbObjectId fresh = addDot(7); // a new object of the drawing edited, pointed at by the edit
    {
        KoDbObjectPointer<CoreTestDot> clone(cb, KoDb::kForWrite);
        clone->setLink(fresh);
    }
    KoDbIdMapping errors;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, errors), Kova::eOk);

    EXPECT_DOUBLE_EQ(valueOf(a), 10);
    KoDbObjectPointer<CoreTestDot> original(a, KoDb::kForRead);
    EXPECT_EQ(original->link(), b) << "not the copy made on the way back";
    EXPECT_EQ(original->layerId(), walls);
    EXPECT_EQ(original->ownerId(), xref->modelSpaceId());
    KoDbObjectPointer<CoreTestDot> second(b, KoDb::kForRead);
    ASSERT_FALSE(second->link().isNull());
    EXPECT_EQ(second->link().database(), xref.get()) << "what it points at now lives in the reference's drawing";
    EXPECT_DOUBLE_EQ(valueOf(second->link()), 7);
    EXPECT_EQ(liveEntities(xref->modelSpaceId()), 3) << "a, b and the object b points at";
    EXPECT_TRUE(ca.isErased());
    EXPECT_TRUE(koapLongTransactionManagerPtr()->currentLongTransactionFor(nullptr).isNull());
}

TEST_F(OtherDrawingEdit, AnErasedCloneErasesItsOriginalAndAbortKeepsThemAll)
{
    KoDbObjectId lt = checkOut();
    {
        KoDbObjectPointer<CoreTestDot> clone(cloneOf(lt, b), KoDb::kForWrite);
        clone->erase();
    }
    KoDbIdMapping errors;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, errors), Kova::eOk);
    EXPECT_TRUE(b.isErased());
    EXPECT_FALSE(a.isErased());

    lt = checkOut({a});
    const KoDbObjectId ca = cloneOf(lt, a);
    {
        KoDbObjectPointer<CoreTestDot> clone(ca, KoDb::kForWrite);
        clone->setValue(99);
    }
    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(lt), Kova::eOk);
    EXPECT_DOUBLE_EQ(valueOf(a), 1);
    EXPECT_TRUE(ca.isErased());
    EXPECT_EQ(liveEntities(xref->modelSpaceId()), 1);
}

// A check-in writes the edit back also into originals on a locked layer (one the drawing they
// come from was saved with, say), in the same drawing and in another alike: the lock keeps the
// user's hands off them, not the edit they made through the clones.
TEST_F(OtherDrawingEdit, ACheckInWritesBackOriginalsOnALockedLayer)
{
    for (const bool sameDrawing : {true, false}) {
        SCOPED_TRACE(sameDrawing ? "same drawing" : "other drawing");
        const KoDbObjectId original = sameDrawing ? addDot(1) : a;
        const KoDbObjectId gone = sameDrawing ? addDot(2) : b;
        KoDbIdMapping map;
        KoDbObjectId lt;
        KoDbObjectIdArray ids{original, gone};
        ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, sameDrawing ? addBlock(L"EDIT") : db->modelSpaceId(),
                                                            map),
                  Kova::eOk);
        KoDbObjectPointer<CoreTestDot>(cloneOf(lt, original), KoDb::kForWrite)->setValue(7);
        KoDbObjectPointer<CoreTestDot>(cloneOf(lt, gone), KoDb::kForWrite)->erase();
        KoDbObjectId layer;
        {
            KoDbObjectPointer<CoreTestDot> o(original, KoDb::kForRead);
            layer = o->layerId();
        }
        {
            KoDbObjectPointer<CoreTestDot> g(gone, KoDb::kForWrite);
            g->setLayer(layer);
        }
        KoDbObjectPointer<KoDbLayerTableRecord>(layer, KoDb::kForWrite)->setIsLocked(true);
        KoDbIdMapping errors;
        EXPECT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, errors), Kova::eOk);
        KoDbObjectPointer<KoDbLayerTableRecord>(layer, KoDb::kForWrite)->setIsLocked(false);
        EXPECT_DOUBLE_EQ(valueOf(original), 7);
        EXPECT_TRUE(gone.isErased());
        EXPECT_TRUE(lt.isErased()) << "the check-in is over";
        if (!sameDrawing) {
            EXPECT_EQ(liveEntities(xref->modelSpaceId()), 1) << "no copy of the way back left";
        }
    }
}

// The clones go at the end of a check-in or an abort also when the user locked their layer in the
// drawing edited meanwhile: left there, they would stay as copies beside what shows the reference.
TEST_F(OtherDrawingEdit, ClonesOnALayerLockedDuringTheEditStillGo)
{
    for (const bool checkingIn : {true, false}) {
        SCOPED_TRACE(checkingIn ? "check-in" : "abort");
        const KoDbObjectId lt = checkOut({a});
        const KoDbObjectId ca = cloneOf(lt, a);
        KoDbObjectId layer;
        {
            KoDbObjectPointer<CoreTestDot> clone(ca, KoDb::kForWrite);
            clone->setValue(5);
            layer = clone->layerId();
        }
        KoDbObjectPointer<KoDbLayerTableRecord>(layer, KoDb::kForWrite)->setIsLocked(true);
        KoDbIdMapping errors;
        if (checkingIn)
            EXPECT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, errors), Kova::eOk);
        else
            EXPECT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(lt), Kova::eOk);
        KoDbObjectPointer<KoDbLayerTableRecord>(layer, KoDb::kForWrite)->setIsLocked(false);
        EXPECT_TRUE(ca.isErased());
        EXPECT_DOUBLE_EQ(valueOf(a), 5);
    }
}

TEST_F(OtherDrawingEdit, ObjectsOfADrawingTheEditedOneDoesNotShowAreRefused)
{
    KoDbDatabase stranger(true, true);
    KoDbObjectIdArray ids{addDot(5, &stranger)};
    KoDbIdMapping map;
    KoDbObjectId lt;
    EXPECT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, db->modelSpaceId(), map), Kova::eWrongDatabase);
    EXPECT_TRUE(lt.isNull());
    KoDbObjectIdArray mixed{a, ids[0]};
    EXPECT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, mixed, db->modelSpaceId(), map), Kova::eInvalidInput);
}

// Checked out of and back into the same drawing, an original that pointed at another points at
// it again, not at the other's clone, which the check-in erases.
TEST_F(OtherDrawingEdit, ACheckInWithinOneDrawingPointsTheOriginalsAtEachOtherAgain)
{
    const KoDbObjectId x = addDot(1), y = addDot(2), z = addDot(3);
    KoDbObjectPointer<CoreTestDot>(x, KoDb::kForWrite)->setLink(y);
    KoDbIdMapping map;
    KoDbObjectId lt;
    KoDbObjectIdArray ids{x, y};
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, addBlock(L"EDIT"), map), Kova::eOk);
    const KoDbObjectId cy = cloneOf(lt, y);
    EXPECT_EQ(KoDbObjectPointer<CoreTestDot>(cloneOf(lt, x), KoDb::kForRead)->link(), cy);
    KoDbObjectPointer<CoreTestDot>(cy, KoDb::kForWrite)->setLink(z); // to an object not checked out
    KoDbIdMapping errors;
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkIn(lt, errors), Kova::eOk);
    EXPECT_TRUE(cy.isErased());
    EXPECT_EQ(KoDbObjectPointer<CoreTestDot>(x, KoDb::kForRead)->link(), y);
    EXPECT_EQ(KoDbObjectPointer<CoreTestDot>(y, KoDb::kForRead)->link(), z);
}

// A check-in that a throw cuts short once the originals took their clones' state leaves them as
// they were before it began, in another drawing and in the drawing edited alike: their values and
// links back, none erased, no copy of the way back left, no transaction left open.
TEST_F(OtherDrawingEdit, ACheckInCutShortByAThrowLeavesTheOriginalsAsTheyWere)
{
    // Throws at the first object erased in its drawing once armed: the check-in's last step there.
    struct Refusing : KoDbDatabaseReactor {
        bool armed = false, thrown = false;
        void objectErased(const KoDbDatabase*, const KoDbObject*, bool erasing) override
        {
            if (armed && erasing && !thrown) {
                thrown = true;
                throw std::runtime_error("refused");
            }
        }
    };
    for (const bool otherDrawing : {true, false}) {
        SCOPED_TRACE(otherDrawing ? "another drawing" : "the drawing edited");
        KoDbDatabase* origin = otherDrawing ? xref.get() : db;
        KoDbObjectId x = a, y = b, toBlock = db->modelSpaceId();
        if (!otherDrawing) {
            x = addDot(1);
            y = addDot(2);
            KoDbObjectPointer<CoreTestDot>(x, KoDb::kForWrite)->setLink(y);
            toBlock = addBlock(L"EDIT");
        }
        const int before = liveEntities(origin->modelSpaceId());
        KoDbIdMapping map;
        KoDbObjectId lt;
        KoDbObjectIdArray ids{x, y};
        ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(lt, ids, toBlock, map), Kova::eOk);
        const KoDbObjectId cx = cloneOf(lt, x), cy = cloneOf(lt, y);
        KoDbObjectPointer<CoreTestDot>(cx, KoDb::kForWrite)->setValue(10);
        KoDbObjectPointer<CoreTestDot>(cy, KoDb::kForWrite)->setValue(20);

        Refusing refusing;
        origin->addReactor(&refusing);
        refusing.armed = true;
        KoDbIdMapping errors;
        EXPECT_THROW(koapLongTransactionManagerPtr()->checkIn(lt, errors), std::runtime_error);
        origin->removeReactor(&refusing);
        ASSERT_TRUE(refusing.thrown);

        EXPECT_DOUBLE_EQ(valueOf(x), 1);
        EXPECT_DOUBLE_EQ(valueOf(y), 2);
        EXPECT_EQ(KoDbObjectPointer<CoreTestDot>(x, KoDb::kForRead)->link(), y);
        EXPECT_FALSE(x.isErased());
        EXPECT_FALSE(y.isErased());
        EXPECT_EQ(liveEntities(origin->modelSpaceId()), before);
        EXPECT_TRUE(cx.isErased());
        EXPECT_TRUE(cy.isErased());
        EXPECT_TRUE(lt.isErased());
        EXPECT_EQ(origin->transactionManager()->numActiveTransactions(), 0);
        EXPECT_EQ(db->transactionManager()->numActiveTransactions(), 0);
        EXPECT_TRUE(koapLongTransactionManagerPtr()->currentLongTransactionFor(nullptr).isNull());
    }
}

// A check-in whose edits cannot all go back fails and changes nothing: the originals stay as they
// were (one taken back that had already gone), the edits stay in their clones and the edit stays
// open, so that it can be checked in once what stood in the way is gone. Its reactors hear the
// check-in begin and be aborted. In another drawing the copy back fails (a clone refuses what it
// would be copied from); in the drawing edited an original cannot be opened for write (it is held
// open elsewhere).
TEST_F(OtherDrawingEdit, ACheckInThatCannotTakeTheEditsBackKeepsThemOpen)
{
    struct Steps : KoApLongTransactionReactor {
        std::vector<std::wstring> heard;
        KoDbObjectId converts; // a clone the reactor changes as a check-in begins, as units are converted
        void beginCheckIn(KoDbLongTransaction&) override
        {
            heard.push_back(L"begin in");
            KoDbObjectPointer<CoreTestDot> clone(converts, KoDb::kForWrite);
            clone->setValue(clone->value() + 1);
        }
        void endCheckIn(KoDbLongTransaction&) override { heard.push_back(L"end in"); }
        void abortLongTransaction(KoDbLongTransaction&) override { heard.push_back(L"abort"); }
    };
    auto setRefuses = [](KoDbObjectId id, bool on) {
        KoDbObjectPointer<CoreTestRefusing> r(id, KoDb::kForWrite);
        ASSERT_EQ(r.openStatus(), Kova::eOk);
        r->setRefuses(on);
    };
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    for (const bool otherDrawing : {true, false}) {
        SCOPED_TRACE(otherDrawing ? "another drawing" : "the drawing edited");
        KoDbDatabase* origin = otherDrawing ? xref.get() : db;
        KoDbObjectId x, y, toBlock = otherDrawing ? db->modelSpaceId() : addBlock(L"EDIT");
        x = addDot(1, origin);
        {
            KoDbObjectPointer<KoDbBlockTableRecord> ms(origin->modelSpaceId(), KoDb::kForWrite);
            auto* r = new CoreTestRefusing();
            r->setValue(2);
            ASSERT_EQ(ms->appendKoDbEntity(y, r), Kova::eOk);
            r->close();
        }
        KoDbIdMapping map;
        KoDbObjectId lt;
        KoDbObjectIdArray ids{x, y};
        ASSERT_EQ(ltm->checkOut(lt, ids, toBlock, map), Kova::eOk);
        const KoDbObjectId cx = cloneOf(lt, x), cy = cloneOf(lt, y);
        KoDbObjectPointer<CoreTestDot>(cx, KoDb::kForWrite)->setValue(10);
        KoDbObjectPointer<CoreTestDot>(cy, KoDb::kForWrite)->setValue(20);
        std::optional<KoDbObjectPointer<KoDbObject>> held;
        if (otherDrawing)
            setRefuses(cy, true);
        else
            held.emplace(y, KoDb::kForRead);

        Steps steps;
        steps.converts = cx;
        ltm->addReactor(&steps);
        KoDbIdMapping errors;
        EXPECT_EQ(ltm->checkIn(lt, errors), otherDrawing ? Kova::eDwgObjectImproperlyRead : Kova::eWasOpenForRead);
        EXPECT_EQ(steps.heard, (std::vector<std::wstring>{L"begin in", L"abort"}));
        EXPECT_DOUBLE_EQ(valueOf(x), 1);
        EXPECT_DOUBLE_EQ(valueOf(y), 2);
        EXPECT_EQ(liveEntities(origin->modelSpaceId()), otherDrawing ? 4 : 2) << "no copy of the way back left";
        EXPECT_DOUBLE_EQ(valueOf(cx), 10) << "what the reactor did as the check-in began is taken back";
        EXPECT_DOUBLE_EQ(valueOf(cy), 20);
        EXPECT_FALSE(lt.isErased());
        EXPECT_EQ(ltm->currentLongTransactionFor(nullptr), lt);
        EXPECT_EQ(origin->transactionManager()->numActiveTransactions(), 0);

        if (otherDrawing)
            setRefuses(cy, false);
        else
            held.reset();
        steps.heard.clear();
        EXPECT_EQ(ltm->checkIn(lt, errors), Kova::eOk);
        ltm->removeReactor(&steps);
        EXPECT_EQ(steps.heard, (std::vector<std::wstring>{L"begin in", L"end in"}));
        EXPECT_DOUBLE_EQ(valueOf(x), 11) << "changed as the check-in began once";
        EXPECT_DOUBLE_EQ(valueOf(y), 20);
        EXPECT_TRUE(cx.isErased());
        EXPECT_TRUE(lt.isErased());
        EXPECT_TRUE(ltm->currentLongTransactionFor(nullptr).isNull());
    }
}

// A reactor that throws as an abort or the end of a check-in is told does not leave the long
// transaction running: the reactor after it is told too, the transaction ends (an abort's clones
// gone), the drawing takes a new one, and the exception reaches the caller.
TEST_F(OtherDrawingEdit, AReactorThatThrowsAtTheLastStepStillEndsTheTransaction)
{
    struct Last : KoApLongTransactionReactor {
        bool throws = false;
        int told = 0;
        void step()
        {
            ++told;
            if (throws)
                throw std::runtime_error("reactor");
        }
        void abortLongTransaction(KoDbLongTransaction&) override { step(); }
        void endCheckIn(KoDbLongTransaction&) override { step(); }
    };
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    for (const bool checkingIn : {false, true}) {
        SCOPED_TRACE(checkingIn ? "end of check-in" : "abort");
        Last throwing, after;
        throwing.throws = true;
        ltm->addReactor(&throwing);
        ltm->addReactor(&after);
        const KoDbObjectId lt = checkOut();
        const KoDbObjectId clone = cloneOf(lt, a);
        KoDbIdMapping errors;
        if (checkingIn)
            EXPECT_THROW(ltm->checkIn(lt, errors), std::runtime_error);
        else
            EXPECT_THROW(ltm->abortLongTransaction(lt), std::runtime_error);
        ltm->removeReactor(&throwing);
        ltm->removeReactor(&after);
        EXPECT_EQ(after.told, 1);
        EXPECT_TRUE(lt.isErased());
        EXPECT_TRUE(clone.isErased());
        EXPECT_TRUE(ltm->currentLongTransactionFor(nullptr).isNull());
        const KoDbObjectId next = checkOut();
        ASSERT_FALSE(next.isNull());
        EXPECT_EQ(ltm->abortLongTransaction(next), Kova::eOk);
    }
}

// Says each step it hears; at the step `at` it runs `leave` once.
struct StepLeaver : KoApLongTransactionReactor {
    std::wstring name, at;
    std::vector<std::wstring>* heard = nullptr;
    std::function<void()> leave;
    void hear(const wchar_t* step)
    {
        heard->push_back(name + L" " + step);
        if (at == step)
            if (auto run = std::exchange(leave, nullptr))
                run();
    }
    void beginCheckOut(KoDbLongTransaction&, KoDbObjectIdArray&) override { hear(L"begin out"); }
    void endCheckOut(KoDbLongTransaction&) override { hear(L"end out"); }
    void beginCheckIn(KoDbLongTransaction&) override { hear(L"begin in"); }
    void endCheckIn(KoDbLongTransaction&) override { hear(L"end in"); }
};

// Of two long-transaction reactors, the first removes the second and frees it, or removes
// itself, while it is told a step: the one removed is told no step after (nor the rest of that
// one), whichever step it is.
TEST_F(OtherDrawingEdit, AReactorRemovedWhileAStepIsToldIsNotToldIt)
{
    const std::vector<std::wstring> steps = {L"begin out", L"end out", L"begin in", L"end in"};
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    for (std::size_t at = 0; at < steps.size(); ++at)
        for (const bool itself : {false, true}) {
            std::vector<std::wstring> heard;
            std::unique_ptr<StepLeaver> rs[2] = {std::make_unique<StepLeaver>(), std::make_unique<StepLeaver>()};
            for (int i = 0; i < 2; ++i) {
                rs[i]->name = L"r" + std::to_wstring(i);
                rs[i]->heard = &heard;
                ltm->addReactor(rs[i].get());
            }
            rs[0]->at = steps[at];
            rs[0]->leave = [&] {
                ltm->removeReactor(rs[itself ? 0 : 1].get());
                if (!itself)
                    rs[1].reset(); // told after this, it would be a freed one
            };
            const KoDbObjectId lt = checkOut();
            KoDbIdMapping errors;
            EXPECT_EQ(ltm->checkIn(lt, errors), Kova::eOk);
            std::vector<std::wstring> expected;
            for (std::size_t s = 0; s < steps.size(); ++s) {
                if (!itself || s <= at)
                    expected.push_back(L"r0 " + steps[s]);
                if (itself || s < at)
                    expected.push_back(L"r1 " + steps[s]);
            }
            EXPECT_EQ(heard, expected) << "at " << at << ", itself " << itself;
            for (const auto& r : rs)
                if (r)
                    ltm->removeReactor(r.get());
        }
}

} // namespace
