// What the editor's reactors hear while objects are cloned, and what a refused clone leaves behind.
#include "core_fixture.h"

#include "db/KoDbDictionary.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbXrecord.h"
#include "ed/KoEditor.h"
#include "ge/KoGeMatrix3d.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Filled in while the notification runs, since the mapping need not outlive the clone. The
// database pointer is kept for comparison only and is not followed.
struct Heard {
    std::string event;
    KoDbDatabase* to; // the destination the event names (the mapping's for mapping events)
    int context;      // the mapping's deep-clone context, -1 without a mapping
};

// Writes down clone, wblock and insert notifications in the order they arrive. It can interfere at
// one point, the xlation event, with a refusal status or with a throw; left at its defaults it
// only listens.
class CloneListener : public KoEditorReactor {
public:
    std::vector<Heard> heard;
    // Stays in force until a test sets it back to eOk, so one setting refuses each clone that
    // follows.
    Kova::ErrorStatus refuseWith = Kova::eOk;
    bool throwOnXlation = false;

    // Drops the database and the context, so that a whole sequence can be compared with a plain
    // list of names and a failure prints both orders.
    std::vector<std::string> events() const
    {
        std::vector<std::string> out;
        for (const Heard& h : heard)
            out.push_back(h.event);
        return out;
    }

    void beginDeepClone(KoDbDatabase* pTo, KoDbIdMapping& m) override
    {
        heard.push_back({"beginDeepClone", pTo, m.deepCloneContext()});
    }
    void beginDeepCloneXlation(KoDbIdMapping& m, Kova::ErrorStatus* es) override
    {
        heard.push_back({"beginDeepCloneXlation", m.destDb(), m.deepCloneContext()});
        // The status is written only to refuse; otherwise it keeps what the caller put there.
        if (refuseWith != Kova::eOk)
            *es = refuseWith;
        // The event is in the list by now, so a clone stopped by the throw still shows
        // beginDeepCloneXlation ahead of its abort.
        if (throwOnXlation)
            throw std::runtime_error("a reactor's own fault");
    }
    void abortDeepClone(KoDbIdMapping& m) override { heard.push_back({"abortDeepClone", m.destDb(), m.deepCloneContext()}); }
    void endDeepClone(KoDbIdMapping& m) override { heard.push_back({"endDeepClone", m.destDb(), m.deepCloneContext()}); }
    // Wblock and insert notifications bring no mapping, so they are noted with -1 and the context
    // comparison passes them over.
    void beginWblock(KoDbDatabase* pTo, KoDbDatabase*) override { heard.push_back({"beginWblock", pTo, -1}); }
    void abortWblock(KoDbDatabase* pTo) override { heard.push_back({"abortWblock", pTo, -1}); }
    void endWblock(KoDbDatabase* pTo) override { heard.push_back({"endWblock", pTo, -1}); }
    void beginInsert(KoDbDatabase* pTo, const wchar_t* name, KoDbDatabase*) override
    {
        // The name tells the two forms of insert apart: inserting as a block passes one, inserting
        // under a transform passes null.
        heard.push_back({std::string("beginInsert ") + (name ? "named" : "transformed"), pTo, -1});
    }
    void abortInsert(KoDbDatabase* pTo) override { heard.push_back({"abortInsert", pTo, -1}); }
    void endInsert(KoDbDatabase* pTo) override { heard.push_back({"endInsert", pTo, -1}); }
};

class CloneEvents : public DbCore {
protected:
    void SetUp() override
    {
        DbCore::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before db is used.
        if (HasFatalFailure())
            return;
        koedEditor()->addReactor(&listener);
        source = std::make_unique<KoDbDatabase>(true, true);
        srcDot = addDot(4, source.get());
        // With one dot in each drawing, liveEntities(db) starts at 1, and a source merged into
        // model space brings exactly one more.
        dot = addDot(2);
    }
    void TearDown() override
    {
        // The editor was given the address of a fixture member, so the listener has to be taken
        // off before the fixture is destroyed.
        koedEditor()->removeReactor(&listener);
        source.reset();
        DbCore::TearDown();
    }
    // Leaves out ids that are listed but erased, so an entity added and then taken back does not
    // count.
    int liveEntities(KoDbDatabase* d)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(d->modelSpaceId(), KoDb::kForRead);
        int n = 0;
        for (const KoDbObjectId& id : ms->entityIds())
            n += id.isErased() ? 0 : 1;
        return n;
    }

    CloneListener listener;
    std::unique_ptr<KoDbDatabase> source;
    KoDbObjectId srcDot, dot;
};

using Events = std::vector<std::string>;

TEST_F(CloneEvents, EveryCloneIsAnnouncedInOrderToItsDestination)
{
    struct Case {
        const char* what;
        std::function<KoDbDatabase*()> run; // answers the destination
        Events expected;
        int context; // of the deep-clone events
    };
    // Keeps a drawing made by wblock alive after its lambda returns, because the loop still
    // compares its address with what was heard. The next wblock case replaces it.
    std::unique_ptr<KoDbDatabase> written;
    // The cases run in order on the same drawing, so the block name Plan can be used by only one
    // of them.
    const Case cases[] = {
        {"deep clone",
         [&] {
             KoDbIdMapping map;
             // The lambdas use EXPECT because a failing ASSERT returns without a value, which does
             // not compile in a function that answers a pointer.
             EXPECT_EQ(db->deepCloneObjects(KoDbObjectIdArray{dot}, db->modelSpaceId(), map), Kova::eOk);
             return db;
         },
         {"beginDeepClone", "beginDeepCloneXlation", "endDeepClone"}, KoDb::kDcCopy},
        {"wblock clone",
         [&] {
             KoDbIdMapping map;
             // The call is made on the source and the destination follows from the owner id alone,
             // so the events must name db and not the drawing that was called.
             EXPECT_EQ(source->wblockCloneObjects(KoDbObjectIdArray{srcDot}, db->modelSpaceId(), map, KoDb::kDrcIgnore),
                       Kova::eOk);
             return db;
         },
         {"beginDeepClone", "beginDeepCloneXlation", "endDeepClone"}, KoDb::kDcWblkObjects},
        {"wblock of objects",
         [&] {
             KoDbDatabase* out = nullptr;
             EXPECT_EQ(db->wblock(out, KoDbObjectIdArray{dot}, KoGePoint3d()), Kova::eOk);
             written.reset(out);
             return out;
         },
         {"beginWblock", "beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "endWblock"}, KoDb::kDcWblock},
        {"wblock of the whole drawing",
         [&] {
             KoDbDatabase* out = nullptr;
             // Copying the whole drawing raises no deep-clone events, so the -1 given for this
             // case is never compared with anything.
             EXPECT_EQ(db->wblock(out), Kova::eOk);
             written.reset(out);
             return out;
         },
         {"beginWblock", "endWblock"}, -1},
        {"insert as a block",
         [&] {
             KoDbObjectId block;
             EXPECT_EQ(db->insert(block, L"Plan", source.get()), Kova::eOk);
             return db;
         },
         {"beginInsert named", "beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "endInsert"}, KoDb::kDcInsert},
        {"insert under a transform",
         [&] {
             EXPECT_EQ(db->insert(KoGeMatrix3d::translation(KoGeVector3d(1, 0, 0)), source.get()), Kova::eOk);
             return db;
         },
         {"beginInsert transformed", "beginDeepClone", "beginDeepCloneXlation", "endDeepClone", "endInsert"},
         KoDb::kDcInsert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.heard.clear();
        // A wblock makes its own destination, so the pointer to compare with is known only after
        // the run.
        KoDbDatabase* to = c.run();
        EXPECT_EQ(listener.events(), c.expected);
        for (const Heard& h : listener.heard) {
            EXPECT_EQ(h.to, to) << h.event;
            // In an insert case five events are heard, and only the three in the middle, which
            // came with a mapping, are held to kDcInsert.
            if (h.context >= 0) {
                EXPECT_EQ(h.context, c.context) << h.event;
            }
        }
    }
}

// What was begun is undone from the inside out: a plain deep clone ends with one abort, while an
// insert or a wblock hears abortDeepClone first and its own abort last.
TEST_F(CloneEvents, ARefusedCloneIsAbortedAndLeavesNothingBehind)
{
    listener.refuseWith = Kova::eInvalidInput;

    KoDbIdMapping within;
    EXPECT_EQ(db->deepCloneObjects(KoDbObjectIdArray{dot}, db->modelSpaceId(), within), Kova::eInvalidInput);
    EXPECT_EQ(listener.events(), (Events{"beginDeepClone", "beginDeepCloneXlation", "abortDeepClone"}));
    // The 1 is the dot from SetUp; a clone left behind would make it 2.
    EXPECT_EQ(liveEntities(db), 1);

    listener.heard.clear();
    KoDbObjectId block;
    EXPECT_EQ(db->insert(block, L"Plan", source.get()), Kova::eInvalidInput);
    EXPECT_TRUE(block.isNull());
    EXPECT_EQ(listener.events(),
              (Events{"beginInsert named", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortInsert"}));

    listener.heard.clear();
    EXPECT_EQ(db->insert(KoGeMatrix3d::kIdentity, source.get()), Kova::eInvalidInput);
    EXPECT_EQ(listener.events().back(), "abortInsert");
    EXPECT_EQ(liveEntities(db), 1) << "the refused insert brought no entity";

    listener.heard.clear();
    // Starts as a value that is not null and must not be followed, so the null check below shows
    // that the refused wblock set the pointer itself.
    KoDbDatabase* out = reinterpret_cast<KoDbDatabase*>(1);
    EXPECT_EQ(db->wblock(out, KoDbObjectIdArray{dot}, KoGePoint3d()), Kova::eInvalidInput);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(listener.events(),
              (Events{"beginWblock", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortWblock"}));

    // Once allowed, the same insert goes through: the refused one left no block of that name.
    listener.refuseWith = Kova::eOk;
    EXPECT_EQ(db->insert(block, L"Plan", source.get()), Kova::eOk);
    EXPECT_EQ(db->insert(KoGeMatrix3d::kIdentity, source.get()), Kova::eOk);
    // The dot from SetUp and the one merged by the insert under a transform. The insert as a block
    // put its dot into Plan, outside model space.
    EXPECT_EQ(liveEntities(db), 2);
}

// An object that cannot be filed but by throwing, as when memory runs out.
class ThrowingRecord : public KoDbXrecord {
public:
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { throw std::bad_alloc(); }
};

// A reactor or an object that throws on the way leaves no reactor waiting for an end that never
// comes: what began is heard aborted as the exception goes by.
TEST_F(CloneEvents, WhatBeganIsAbortedWhenAnExceptionGoesBy)
{
    // The lambdas drop the returned status, since each call is expected to leave by the exception.
    const struct {
        const char* what;
        std::function<void()> run;
        Events expected;
    } cases[] = {
        {"deep clone",
         [&] {
             KoDbIdMapping map;
             db->deepCloneObjects(KoDbObjectIdArray{dot}, db->modelSpaceId(), map);
         },
         {"beginDeepClone", "beginDeepCloneXlation", "abortDeepClone"}},
        {"insert as a block",
         [&] {
             KoDbObjectId block;
             db->insert(block, L"Plan", source.get());
         },
         {"beginInsert named", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortInsert"}},
        {"insert under a transform", [&] { db->insert(KoGeMatrix3d::kIdentity, source.get()); },
         {"beginInsert transformed", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortInsert"}},
        {"wblock of objects",
         [&] {
             KoDbDatabase* out = nullptr;
             db->wblock(out, KoDbObjectIdArray{dot}, KoGePoint3d());
             // Reached only when wblock did not throw, so that a failing case does not leak the
             // drawing too.
             delete out;
         },
         {"beginWblock", "beginDeepClone", "beginDeepCloneXlation", "abortDeepClone", "abortWblock"}},
    };
    listener.throwOnXlation = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        listener.heard.clear();
        // The listener's own exception type is expected: the clone sends its abort events and lets
        // the exception through unchanged.
        EXPECT_THROW(c.run(), std::runtime_error);
        EXPECT_EQ(listener.events(), c.expected);
    }
    // Switched off so that the next exception can come only from filing the record; its different
    // type, bad_alloc, shows the same.
    listener.throwOnXlation = false;

    // The whole drawing's copy, with an object whose filing throws.
    KoDbObjectId record;
    {
        // The inner scope closes the dictionary, open for write here, before the whole drawing is
        // copied.
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* x = new ThrowingRecord;
        ASSERT_EQ(nod->setAt(L"THROWS", x, record), Kova::eOk);
        x->close();
    }
    listener.heard.clear();
    KoDbDatabase* out = nullptr;
    EXPECT_THROW(db->wblock(out), std::bad_alloc);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(listener.events(), (Events{"beginWblock", "abortWblock"}));
}

TEST_F(CloneEvents, CallsRefusedUpFrontAnnounceNothing)
{
    KoDbIdMapping map;
    // srcDot belongs to the other drawing, and a deep clone works within one.
    EXPECT_NE(db->deepCloneObjects(KoDbObjectIdArray{srcDot}, db->modelSpaceId(), map), Kova::eOk);
    KoDbObjectId block;
    EXPECT_EQ(db->insert(block, L"Self", db), Kova::eInsertFailed);
    EXPECT_EQ(db->insert(block, L"", source.get()), Kova::eInvalidBlockName);
    // The list was not cleared between the calls, so this one look covers the three of them.
    EXPECT_TRUE(listener.heard.empty());
}

} // namespace
