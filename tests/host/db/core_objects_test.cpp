#include "core_fixture.h"
#include "KoText.h"
#include "db/KoDbTransactionManager.h"
#include "ed/KoEdIo.h"
#include "rx/KoRxEvent.h"
#include "db/KoDbFreedMemory.h"
#include "db/KoDbMaterial.h"
#include "kogs.h"

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

std::vector<std::wstring> g_events;

struct Watcher : KoDbObjectReactor {
    void openedForModify(const KoDbObject* o) override
    {
        // The old state is still there to read.
        g_events.push_back(L"obj openedForModify " + std::to_wstring(int(static_cast<const CoreTestDot*>(o)->value())));
    }
    void modified(const KoDbObject*) override { g_events.push_back(L"obj modified"); }
    void modifiedXData(const KoDbObject*) override { g_events.push_back(L"obj modifiedXData"); }
    void erased(const KoDbObject*, bool e) override { g_events.push_back(e ? L"obj erased" : L"obj unerased"); }
    void goodbye(const KoDbObject*) override { g_events.push_back(L"obj goodbye"); }
};

struct DbWatcher : KoDbDatabaseReactor {
    void objectAppended(const KoDbDatabase*, const KoDbObject* o) override
    {
        g_events.push_back(std::wstring(L"db appended ") + o->isA()->name());
    }
    void objectOpenedForModify(const KoDbDatabase*, const KoDbObject* o) override
    {
        g_events.push_back(std::wstring(L"db openedForModify ") + o->isA()->name());
    }
    void objectModified(const KoDbDatabase*, const KoDbObject* o) override
    {
        g_events.push_back(std::wstring(L"db modified ") + o->isA()->name());
    }
    void objectErased(const KoDbDatabase*, const KoDbObject*, bool e) override
    {
        g_events.push_back(e ? L"db erased" : L"db unerased");
    }
    void headerSysVarWillChange(const KoDbDatabase*, const wchar_t* n) override
    {
        g_events.push_back(std::wstring(L"db will change ") + n);
    }
    void headerSysVarChanged(const KoDbDatabase*, const wchar_t* n, bool) override
    {
        g_events.push_back(std::wstring(L"db changed ") + n);
    }
    void goodbye(const KoDbDatabase*) override { g_events.push_back(L"db goodbye"); }
};

TEST_F(DbCore, ReactorsHearChangesInTheHostOrder)
{
    g_events.clear();
    DbWatcher dbw;
    Watcher w;
    db->addReactor(&dbw);
    KoDbObjectId dot = addDot(1);
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"db openedForModify KoDbBlockTableRecord",
                                                   L"db appended CoreTestDot", L"db modified CoreTestDot",
                                                   L"db modified KoDbBlockTableRecord"}));
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForRead);
        d->addReactor(&w);
    }
    g_events.clear();
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        d->setValue(2);
        d->erase();
        d->erase(false);
    }
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        // Opened for write but not changed: no "modified".
    }
    EXPECT_EQ(g_events, (std::vector<std::wstring>{
                            L"obj openedForModify 1", L"db openedForModify CoreTestDot", L"obj erased",
                            L"db erased", L"obj unerased", L"db unerased", L"obj modified",
                            L"db modified CoreTestDot", L"obj openedForModify 2", L"db openedForModify CoreTestDot"}));

    g_events.clear();
    db->setInsunits(6);
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"db will change INSUNITS", L"db changed INSUNITS"}));

    g_events.clear();
    kodbSetDbNotificationSuppression(db, true);
    setValue(dot, 3);
    kodbSetDbNotificationSuppression(db, false);
    EXPECT_TRUE(g_events.empty());

    delete db;
    db = nullptr;
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"db goodbye", L"obj goodbye"}));
}

// Hears of erasures only, as a reactor may be made to.
struct ErasureWatcher final : KoDbDatabaseReactor {
    ErasureWatcher() : KoDbDatabaseReactor(false) {}
    void objectErased(const KoDbDatabase*, const KoDbObject*, bool e) override
    {
        g_events.push_back(e ? L"erasures erased" : L"erasures unerased");
    }
};

// Reactors that hear objects appended, opened for modify and changed hear each of those whichever
// reactors made deaf to them come and go beside them (each count of the drawing's listeners kept
// through repeated adds and removals of reactors it never had); a deaf one still hears erasures.
TEST_F(DbCore, ReactorsHearObjectsChangesWhicheverReactorsDeafToThemComeAndGo)
{
    DbWatcher hearing, neverAdded;
    ErasureWatcher deaf;
    const auto changes = [&] {
        g_events.clear();
        const KoDbObjectId dot = addDot(1);
        setValue(dot, 2);
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        EXPECT_EQ(d->erase(), Kova::eOk);
    };
    db->addReactor(&hearing);
    changes();
    const std::vector<std::wstring> alone = g_events;
    db->removeReactor(&hearing);
    ASSERT_EQ(std::count(alone.begin(), alone.end(), L"db appended CoreTestDot"), 1);
    ASSERT_EQ(std::count(alone.begin(), alone.end(), L"db modified CoreTestDot"), 3);

    // The drawing's reactors hear in the order they were added.
    const auto withDeaf = [&](bool deafFirst) {
        std::vector<std::wstring> events;
        for (const std::wstring& e : alone) {
            if (e == L"db erased" && deafFirst)
                events.push_back(L"erasures erased");
            events.push_back(e);
            if (e == L"db erased" && !deafFirst)
                events.push_back(L"erasures erased");
        }
        return events;
    };
    // + adds, - removes: h the hearing reactor, d the deaf one, n one never added.
    for (const std::string steps : {"+d", "+h+d", "+d+h", "+d+h-d", "+h+h+d-h+h", "+h-n+d", "+h-d-d+d", "+h+d-h"}) {
        std::string there;
        for (std::size_t i = 0; i + 1 < steps.size(); i += 2) {
            const char who = steps[i + 1];
            KoDbDatabaseReactor* r = who == 'h'   ? static_cast<KoDbDatabaseReactor*>(&hearing)
                                     : who == 'd' ? static_cast<KoDbDatabaseReactor*>(&deaf)
                                                  : &neverAdded;
            if (steps[i] == '+') {
                db->addReactor(r);
                if (there.find(who) == std::string::npos)
                    there += who;
            } else {
                db->removeReactor(r);
                std::erase(there, who);
            }
        }
        changes();
        const std::size_t h = there.find('h'), d = there.find('d');
        const std::vector<std::wstring> expected =
            h == std::string::npos ? std::vector<std::wstring>{L"erasures erased"}
            : d == std::string::npos ? alone
                                     : withDeaf(d < h);
        EXPECT_EQ(g_events, expected) << steps;
        db->removeReactor(&hearing);
        db->removeReactor(&deaf);
    }
}

struct ModelWatcher : KoGsModelReactor {
    // By handle: the object may be closed already.
    static std::wstring what(KoGiDrawable* d)
    {
        return std::to_wstring(static_cast<KoDbObject*>(d)->objectId().handle().value());
    }
    bool onAdded(KoGsModel*, KoGiDrawable* d, KoGiDrawable*) override { return note(L"model added ", d); }
    bool onModified(KoGsModel*, KoGiDrawable* d, KoGiDrawable*) override { return note(L"model modified ", d); }
    bool onErased(KoGsModel*, KoGiDrawable* d, KoGiDrawable*) override { return note(L"model erased ", d); }
    bool note(const wchar_t* event, KoGiDrawable* d)
    {
        g_events.push_back(event + what(d));
        return true;
    }
};

// The graphics model that shows a drawing hears of each entity appended, changed and erased,
// after the drawing's reactors, however often models of this drawing and of others came and went
// before; a model released hears nothing more.
TEST_F(DbCore, TheDrawingsGraphicsModelHearsOfEachEntityWhileItShowsIt)
{
    DbWatcher dbw;
    ModelWatcher mw;
    KoGsManager* gs = kogsGetGsManager();
    addDot(1); // while no model shows the drawing
    KoDbDatabase other;
    // What appending a dot made heard, the blocks' part left out; the dot's handle.
    const auto append = [&](std::wstring& handle) {
        g_events.clear();
        handle = std::to_wstring(addDot(2).handle().value());
        std::vector<std::wstring> heard;
        for (const std::wstring& e : g_events)
            if (e.find(L"KoDbBlockTableRecord") == std::wstring::npos)
                heard.push_back(e);
        return heard;
    };
    std::wstring h;
    for (int round = 0; round < 2; ++round) {
        KoGsModel* model = gs->modelOf(db, true);
        ASSERT_NE(model, nullptr);
        model->addModelReactor(&mw);
        db->addReactor(&dbw);
        std::vector<std::wstring> heard = append(h);
        EXPECT_EQ(heard, (std::vector<std::wstring>{L"db appended CoreTestDot", L"model added " + h,
                                                    L"db modified CoreTestDot", L"model modified " + h}))
            << round;
        // Another drawing's model coming and going changes nothing here.
        ASSERT_NE(other.gsModel(), nullptr);
        gs->releaseModel(&other);
        heard = append(h);
        EXPECT_EQ(heard.size(), 4u) << round;
        {
            KoDbObjectPointer<CoreTestDot> d(addDot(3), KoDb::kForWrite);
            g_events.clear();
            d->erase();
            EXPECT_EQ(g_events, (std::vector<std::wstring>{L"db erased", L"model erased " + std::to_wstring(
                                                                                 d->objectId().handle().value())}))
                << round;
        }
        db->removeReactor(&dbw);
        gs->releaseModel(db);
        // Released: a model told now would be a freed one.
        EXPECT_TRUE(append(h).empty()) << round;
    }
}

// Each of the drawing's reactors hears every event in the order they were added, also when one of
// them removes (and frees) another or itself, or adds a new one, while an event is told: one
// removed is not told that event any more, one added is told from the next event on. With a lone
// reactor (that removes itself), a few, and more than a drawing keeps in place.
struct CountedWatcher : KoDbDatabaseReactor {
    int number = 0;
    std::function<void()> onAppended; // run once, at the first append heard
    void objectAppended(const KoDbDatabase*, const KoDbObject*) override
    {
        g_events.push_back(L"appended " + std::to_wstring(number));
        if (auto run = std::exchange(onAppended, nullptr))
            run();
    }
    void objectModified(const KoDbDatabase*, const KoDbObject* o) override
    {
        if (CoreTestDot::cast(o))
            g_events.push_back(L"modified " + std::to_wstring(number));
    }
};

TEST_F(DbCore, AReactorRemovedWhileAnEventIsToldIsNotToldItAndOneAddedHearsTheNext)
{
    enum class Removal { kAnotherFreed, kItself };
    for (const int count : {1, 3, 12})
        for (const Removal how : {Removal::kAnotherFreed, Removal::kItself}) {
            if (count == 1 && how == Removal::kAnotherFreed)
                continue;
            const int gone = how == Removal::kItself ? 0 : 1;
            std::vector<std::unique_ptr<CountedWatcher>> watchers;
            for (int i = 0; i <= count; ++i) {
                watchers.push_back(std::make_unique<CountedWatcher>());
                watchers.back()->number = i;
            }
            CountedWatcher* late = watchers.back().get();
            for (int i = 0; i < count; ++i)
                db->addReactor(watchers[static_cast<size_t>(i)].get());
            watchers[0]->onAppended = [&] {
                db->removeReactor(watchers[static_cast<size_t>(gone)].get());
                if (how == Removal::kAnotherFreed)
                    watchers[1].reset(); // told after this, it would be a freed one
                db->addReactor(late);
            };
            g_events.clear();
            addDot(1);
            std::vector<std::wstring> expected;
            for (int i = 0; i < count; ++i)
                if (i != gone || how == Removal::kItself)
                    expected.push_back(L"appended " + std::to_wstring(i));
            for (int i = 0; i <= count; ++i)
                if (i != gone)
                    expected.push_back(L"modified " + std::to_wstring(i));
            EXPECT_EQ(g_events, expected) << count << " reactors, removal " << int(how);
            for (const auto& w : watchers)
                if (w)
                    db->removeReactor(w.get());
        }
}

// A drawing reactor that throws as an object is opened for write, or upgraded to write, refuses
// that open: the exception reaches the caller and the object is as it was, closed or open for read,
// so that it opens for write again.
TEST_F(DbCore, AnOpenForWriteThatAReactorRefusesByAThrowIsTakenBack)
{
    struct Refusing : KoDbDatabaseReactor {
        bool armed = true;
        void objectOpenedForModify(const KoDbDatabase*, const KoDbObject*) override
        {
            if (std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } refusing;
    const KoDbObjectId dot = addDot(1);
    db->addReactor(&refusing);
    KoDbObject* obj = nullptr;
    EXPECT_THROW((void)kodbOpenObject(obj, dot, KoDb::kForWrite), std::runtime_error);
    {
        KoDbObjectPointer<CoreTestDot> again(dot, KoDb::kForWrite);
        EXPECT_EQ(again.openStatus(), Kova::eOk);
    }
    refusing.armed = true;
    KoDbObjectPointer<CoreTestDot> reading(dot, KoDb::kForRead);
    ASSERT_EQ(reading.openStatus(), Kova::eOk);
    EXPECT_THROW((void)reading->upgradeOpen(), std::runtime_error);
    EXPECT_FALSE(reading->isWriteEnabled());
    EXPECT_TRUE(reading->isReadEnabled());
    EXPECT_EQ(reading->upgradeOpen(), Kova::eOk);
    EXPECT_TRUE(reading->isWriteEnabled());
    db->removeReactor(&refusing);
}

// A reactor's throw as a scoped pointer closes its object reaches the caller instead of ending the
// program; while the scope is left by a throw, a second one as the next pointer closes gives way to
// it. Each object is closed either way.
TEST_F(DbCore, AReactorThatThrowsAsAScopedPointerClosesReachesTheCaller)
{
    struct Throwing : KoDbDatabaseReactor {
        int armed = 0;
        void objectModified(const KoDbDatabase*, const KoDbObject*) override
        {
            if (armed > 0)
                throw std::runtime_error(std::to_string(--armed));
        }
    } throwing;
    const KoDbObjectId a = addDot(1), b = addDot(2);
    db->addReactor(&throwing);
    throwing.armed = 1;
    EXPECT_THROW(setValue(a, 3), std::runtime_error);
    throwing.armed = 2;
    try {
        {
            KoDbObjectPointer<CoreTestDot> first(a, KoDb::kForWrite);
            KoDbObjectPointer<CoreTestDot> second(b, KoDb::kForWrite);
            first->setValue(4);
            second->setValue(5);
        }
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "1"); // the second pointer closes first
        EXPECT_EQ(throwing.armed, 0);
    }
    db->removeReactor(&throwing);
    EXPECT_EQ(valueOf(a), 4);
    EXPECT_EQ(valueOf(b), 5);
    KoDbObjectPointer<CoreTestDot> again(a, KoDb::kForWrite);
    EXPECT_EQ(again.openStatus(), Kova::eOk);
}

// A scoped pointer made while an exception is already on its way, in a destructor the unwinding
// runs, passes a reactor's throw as it closes on to the code around it, which may catch it: only a
// pointer the unwinding itself leaves gives way.
TEST_F(DbCore, AScopedPointerMadeWhileUnwindingPassesItsReactorsThrowOn)
{
    struct Throwing : KoDbDatabaseReactor {
        bool armed = false;
        void objectModified(const KoDbDatabase*, const KoDbObject*) override
        {
            if (std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } throwing;
    struct Cleanup {
        KoDbObjectId id;
        Throwing& reactor;
        std::string& caught;
        ~Cleanup()
        {
            try {
                KoDbObjectPointer<CoreTestDot> dot(id, KoDb::kForWrite);
                reactor.armed = true;
                dot->setValue(7);
            } catch (const std::runtime_error& e) {
                caught = e.what();
            }
        }
    };
    const KoDbObjectId a = addDot(1);
    db->addReactor(&throwing);
    std::string caught;
    try {
        Cleanup cleanup{a, throwing, caught};
        throw std::logic_error("first");
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    db->removeReactor(&throwing);
    EXPECT_EQ(caught, "refused");
    EXPECT_EQ(valueOf(a), 7);
    KoDbObjectPointer<CoreTestDot> again(a, KoDb::kForWrite);
    EXPECT_EQ(again.openStatus(), Kova::eOk);
}

// An append a drawing reactor refuses by a throw is taken back: the caller keeps the object, which
// the drawing neither holds open nor lists, and can append it again.
TEST_F(DbCore, AnAppendThatAReactorRefusesByAThrowIsTakenBack)
{
    struct Refusing : KoDbDatabaseReactor {
        bool armed = true;
        void objectAppended(const KoDbDatabase*, const KoDbObject*) override
        {
            if (std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } refusing;
    const KoDbObjectId before = addDot(1);
    db->addReactor(&refusing);
    const std::uint32_t dots = db->instanceCount(CoreTestDot::desc());
    auto dot = std::make_unique<CoreTestDot>();
    dot->setValue(2);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_THROW((void)ms->appendKoDbEntity(id, dot.get()), std::runtime_error);
        EXPECT_TRUE(id.isNull());
    }
    EXPECT_TRUE(dot->objectId().isNull());
    EXPECT_EQ(dot->database(), nullptr);
    EXPECT_EQ(modelSpaceLive(), std::vector<KoDbObjectId>{before});
    EXPECT_EQ(db->instanceCount(CoreTestDot::desc()), dots);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        ASSERT_EQ(ms->appendKoDbEntity(id, dot.get()), Kova::eOk);
        dot.release()->close();
        EXPECT_EQ(valueOf(id), 2);
        ms->close();
        EXPECT_EQ(modelSpaceLive(), (std::vector<KoDbObjectId>{before, id}));
    }
    EXPECT_EQ(db->instanceCount(CoreTestDot::desc()), dots + 1);
    db->removeReactor(&refusing);
}

// Reactors told as a drawing is freed or written, inside destructors, that throw: the exception is
// reported and the work goes on, each reactor after it told still. It ended the program.
struct ThrowingObjectWatch : KoDbObjectReactor {
    bool throwsOnClose = false;
    int goodbyes = 0, closes = 0;
    void goodbye(const KoDbObject*) override
    {
        ++goodbyes;
        throw std::runtime_error("goodbye refused");
    }
    void objectClosed(KoDbObjectId) override
    {
        ++closes;
        if (throwsOnClose)
            throw std::runtime_error("close refused");
    }
};

TEST_F(DbCore, ReactorsThatThrowAsADrawingIsFreedAreReportedAndTheFreeingGoesOn)
{
    struct DrawingWatch : KoDbDatabaseReactor {
        bool throws = false;
        int goodbyes = 0;
        void goodbye(const KoDbDatabase*) override
        {
            ++goodbyes;
            if (throws)
                throw std::runtime_error("drawing goodbye refused");
        }
    };
    struct EventWatch : KoRxEventReactor {
        bool throws = false;
        int told = 0;
        void databaseToBeDestroyed(KoDbDatabase*) override
        {
            ++told;
            if (throws)
                throw std::runtime_error("destroy refused");
        }
    };
    auto* other = new KoDbDatabase();
    const KoDbObjectId a = addDot(1, other), b = addDot(2, other);
    DrawingWatch drawings[2];
    drawings[0].throws = true;
    for (DrawingWatch& w : drawings)
        other->addReactor(&w);
    EventWatch events[2];
    events[0].throws = true;
    for (EventWatch& w : events)
        korxEvent()->addReactor(&w);
    ThrowingObjectWatch objects[2];
    {
        KoDbObjectPointer<CoreTestDot> dot(a, KoDb::kForRead);
        for (ThrowingObjectWatch& w : objects)
            dot->addReactor(&w);
    }
    // Left open in a transaction, the other dot is closed as the drawing goes, its reactor throwing.
    ThrowingObjectWatch closing;
    {
        KoDbObjectPointer<CoreTestDot> dot(b, KoDb::kForRead);
        dot->addReactor(&closing);
    }
    closing.throwsOnClose = true;
    closing.closes = 0;
    other->transactionManager()->startTransaction();
    KoDbObject* held = nullptr;
    ASSERT_EQ(other->transactionManager()->getObject(held, b, KoDb::kForRead), Kova::eOk);

    delete other;
    for (EventWatch& w : events)
        korxEvent()->removeReactor(&w);
    EXPECT_EQ(events[1].told, 1);
    EXPECT_EQ(drawings[1].goodbyes, 1);
    EXPECT_EQ(objects[0].goodbyes, 1);
    EXPECT_EQ(objects[1].goodbyes, 1);
    EXPECT_EQ(closing.closes, 1);
    const std::wstring& log = kohost::outputLog();
    for (const wchar_t* why : {L"destroy refused", L"drawing goodbye refused", L"goodbye refused", L"close refused"})
        EXPECT_NE(log.find(std::wstring(why) + L" (dropped)"), std::wstring::npos) << kohost::toUtf8(why);
}

// An object that the drawing-file or DXF writer opened closes as the writing ends; a reactor
// that throws then is reported, and the file is written.
TEST_F(DbCore, AReactorThatThrowsAsAWriterClosesAnObjectIsReportedAndTheFileWritten)
{
    const KoDbObjectId id = addDot(1);
    ThrowingObjectWatch watch;
    {
        KoDbObjectPointer<CoreTestDot> dot(id, KoDb::kForRead);
        dot->addReactor(&watch);
    }
    watch.throwsOnClose = true;
    const std::filesystem::path dir(::testing::TempDir());
    for (const char* name : {"closing.dwg", "closing.dxf"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = dir / name;
        const int before = watch.closes;
        const size_t logged = kohost::outputLog().size();
        const bool dxf = file.extension() == ".dxf";
        EXPECT_EQ(dxf ? db->dxfOut(file.wstring().c_str()) : db->saveAs(file.wstring().c_str()), Kova::eOk);
        EXPECT_GT(watch.closes, before);
        EXPECT_NE(kohost::outputLog().find(L"close refused (dropped)", logged), std::wstring::npos);
        EXPECT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
    }
    watch.throwsOnClose = false;
    KoDbObjectPointer<CoreTestDot> dot(id, KoDb::kForRead);
    dot->removeReactor(&watch);
}

// An object's own reactor hears that it was closed when its last open ends, whatever the modes
// it was open in, and not at the closes before.
TEST_F(DbCore, AWatchedObjectTellsItsReactorWhenItsLastOpenEnds)
{
    struct ClosedWatcher : KoDbObjectReactor {
        KoDbObjectId expected;
        int heard = 0;
        void objectClosed(KoDbObjectId id) override
        {
            EXPECT_EQ(id, expected);
            ++heard;
        }
    } w;
    const KoDbObjectId dot = addDot(1);
    addDot(2); // unwatched: heard by nobody
    w.expected = dot;
    KoDbObject* o = nullptr;
    ASSERT_EQ(kodbOpenObject(o, dot, KoDb::kForRead), Kova::eOk);
    o->addReactor(&w);
    KoDbObject* again = nullptr;
    ASSERT_EQ(kodbOpenObject(again, dot, KoDb::kForRead), Kova::eOk);
    ASSERT_EQ(kodbOpenObject(again, dot, KoDb::kForNotify), Kova::eOk);
    EXPECT_EQ(o->close(), Kova::eOk);
    EXPECT_EQ(o->close(), Kova::eOk);
    EXPECT_EQ(w.heard, 0);
    EXPECT_EQ(o->close(), Kova::eOk); // the notify open was the last
    EXPECT_EQ(w.heard, 1);
    setValue(dot, 3);
    EXPECT_EQ(w.heard, 2);
    ASSERT_EQ(kodbOpenObject(o, dot, KoDb::kForWrite), Kova::eOk);
    o->removeReactor(&w);
    EXPECT_EQ(o->close(), Kova::eOk);
    EXPECT_EQ(w.heard, 2);
}

// A drawing that goes tells every watched object goodbye, however it came to be watched: watched
// before it joined, watched after, or watched once it had other rarely used state (extended data
// set before it joined). Objects nobody watches hear nothing.
TEST_F(DbCore, AFreedDrawingSaysGoodbyeToEveryWatchedObject)
{
    ASSERT_EQ(kodbRegApp(L"COREAPP"), 5100);
    Watcher before, after, withData;
    const auto append = [&](CoreTestDot* dot) {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, dot), Kova::eOk);
        dot->close();
        return id;
    };
    auto* early = new CoreTestDot();
    early->addReactor(&before);
    append(early);
    for (int i = 0; i < 3; ++i)
        addDot(i); // unwatched
    {
        KoDbObjectPointer<CoreTestDot> d(addDot(7), KoDb::kForRead);
        d->addReactor(&after);
    }
    auto* tagged = new CoreTestDot();
    resbuf* rb = koutBuildList(1001, L"COREAPP", 1000, L"tag", 0);
    ASSERT_EQ(tagged->setXData(rb), Kova::eOk);
    koutRelRb(rb);
    const KoDbObjectId taggedId = append(tagged);
    EXPECT_TRUE(taggedId.kohostMayHaveExtras());
    {
        KoDbObjectPointer<CoreTestDot> d(taggedId, KoDb::kForRead);
        d->addReactor(&withData);
    }
    g_events.clear();
    delete db;
    db = nullptr;
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"obj goodbye", L"obj goodbye", L"obj goodbye"}));
}

// Reading a file into a drawing that holds objects replaces them: those watched hear goodbye
// before they go, once, as when the drawing itself goes (a reactor would otherwise keep a pointer
// to a freed object, and an xref's reload does just this).
TEST_F(DbCore, ReadingIntoADrawingSaysGoodbyeToTheObjectsItReplaces)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kogoodbye-" + std::to_string(::getpid()) + ".dwg");
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    Watcher w;
    const KoDbObjectId dot = addDot(3);
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForRead);
        d->addReactor(&w);
    }
    addDot(4); // unwatched
    g_events.clear();
    EXPECT_EQ(db->readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    EXPECT_EQ(g_events, (std::vector<std::wstring>{L"obj goodbye"}));
    EXPECT_FALSE(dot.isValid());
    g_events.clear();
    delete db;
    db = nullptr;
    EXPECT_TRUE(g_events.empty());
}

// Says, as it is destroyed, which it was and whether the dot made after it was still there.
class FarewellDot : public CoreTestDot {
public:
    struct Seen {
        int value;
        bool nextThere;
    };
    static std::vector<Seen>* seen;
    KoDbObjectId next;
    ~FarewellDot() override { seen->push_back({order, next.isValid()}); }
    int order = 0;
};
std::vector<FarewellDot::Seen>* FarewellDot::seen = nullptr;

// The objects of a drawing that goes, or that a file read into it replaces, are destroyed once
// each, in the order they were made, each while those made after it are still there (more of
// them than the freeing works on at once).
TEST_F(DbCore, ObjectsThatGoWithTheirDrawingAreDestroyedInOrderOnce)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kofarewell-" + std::to_string(::getpid()) + ".dwg");
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    for (const bool readOver : {false, true}) {
        SCOPED_TRACE(readOver ? "a file read over it" : "the drawing freed");
        if (!db) {
            db = new KoDbDatabase();
            kodbHostApplicationServices()->setWorkingDatabase(db);
        }
        constexpr int kDots = 37;
        std::vector<FarewellDot*> dots;
        std::vector<KoDbObjectId> ids;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
            for (int i = 0; i < kDots; ++i) {
                auto* dot = new FarewellDot();
                dot->order = i;
                KoDbObjectId id;
                ASSERT_EQ(ms->appendKoDbEntity(id, dot), Kova::eOk);
                dot->close();
                dots.push_back(dot);
                ids.push_back(id);
            }
        }
        for (int i = 0; i + 1 < kDots; ++i)
            dots[i]->next = ids[i + 1];
        std::vector<FarewellDot::Seen> seen;
        FarewellDot::seen = &seen;
        if (readOver) {
            ASSERT_EQ(db->readDwgFile(file.wstring().c_str()), Kova::eOk);
        } else {
            delete db;
            db = nullptr;
        }
        FarewellDot::seen = nullptr;
        ASSERT_EQ(seen.size(), std::size_t{kDots});
        for (int i = 0; i < kDots; ++i) {
            EXPECT_EQ(seen[i].value, i);
            EXPECT_EQ(seen[i].nextThere, i + 1 < kDots) << "dot " << i;
        }
        if (readOver) {
            for (const KoDbObjectId& id : ids)
                EXPECT_TRUE(id.isErased() && !id.isValid());
        }
    }
    std::filesystem::remove(file);
}

// A drawing with as many ids as a large drawing has (each an object to be), freed: that gives the
// freed memory back to the system.
void freeALargeDrawing()
{
    auto* d = new KoDbDatabase(false, true);
    for (std::uint64_t h = 0; h < (1u << 16); ++h) {
        KoDbObjectId id;
        ASSERT_EQ(d->getObjectId(id, true, KoDbHandle(0x10000 + h)), Kova::eOk);
    }
    delete d;
}

// Large drawings freed while a hold lives give the freed memory back once, as the last hold goes;
// one freed with no hold gives it back at once, and a hold under which nothing was freed gives
// back nothing.
TEST_F(DbCore, FreedMemoryIsGivenBackOnceAsTheLastHoldGoes)
{
    const unsigned long before = kohost::freedMemoryReturns();
    {
        const kohost::KoDbFreedMemoryHold outer;
        {
            const kohost::KoDbFreedMemoryHold inner;
            freeALargeDrawing();
        }
        freeALargeDrawing();
        EXPECT_EQ(kohost::freedMemoryReturns(), before);
    }
    EXPECT_EQ(kohost::freedMemoryReturns(), before + 1);
    freeALargeDrawing();
    EXPECT_EQ(kohost::freedMemoryReturns(), before + 2);
    { const kohost::KoDbFreedMemoryHold idle; }
    EXPECT_EQ(kohost::freedMemoryReturns(), before + 2);
}

TEST_F(DbCore, BlockIteratorSurvivesErasureAndAppendsDuringTheWalk)
{
    std::vector<KoDbObjectId> dots;
    for (int i = 0; i < 5; ++i)
        dots.push_back(addDot(i));
    std::vector<double> seen;
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
    KoDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Kova::eOk);
    for (; !it->done(); it->step()) {
        KoDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, KoDb::kForWrite), Kova::eOk);
        auto* dot = static_cast<CoreTestDot*>(e);
        seen.push_back(dot->value());
        if (dot->value() == 1) {
            dot->erase(); // the current one
            e->close();
            KoDbObjectPointer<CoreTestDot> next(dots[2], KoDb::kForWrite);
            next->erase(); // and the next one
            continue;
        }
        if (dot->value() == 3) {
            auto* added = new CoreTestDot();
            added->setValue(9);
            ASSERT_EQ(ms->appendKoDbEntity(added), Kova::eOk);
            added->close();
        }
        e->close();
    }
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 3, 4, 9}));
    // Erased entities are there for those who ask.
    int all = 0;
    for (it->start(true, false); !it->done(); it->step(true, false))
        ++all;
    EXPECT_EQ(all, 6);
    delete it;
}

TEST_F(DbCore, SymbolTablesLookUpWithoutCaseAndRenameWithChecks)
{
    KoDbObjectId walls = addLayer(L"Walls");
    KoDbObjectPointer<KoDbLayerTable> t(db->layerTableId(), KoDb::kForWrite);
    KoDbObjectId id;
    EXPECT_EQ(t->getAt(L"wALLS", id), Kova::eOk);
    EXPECT_EQ(id, walls);
    EXPECT_TRUE(t->has(L"0"));
    EXPECT_FALSE(t->has(L"Doors"));

    auto* dup = new KoDbLayerTableRecord();
    dup->setName(L"WALLS");
    EXPECT_EQ(t->add(dup), Kova::eDuplicateRecordName);
    EXPECT_EQ(dup->setName(L"bad<name>"), Kova::eInvalidSymbolTableName);
    EXPECT_EQ(dup->setName(L""), Kova::eInvalidSymbolTableName);
    delete dup;

    KoDbObjectPointer<KoDbLayerTableRecord> rec(walls, KoDb::kForWrite);
    EXPECT_EQ(rec->setName(L"0"), Kova::eDuplicateRecordName);
    ASSERT_EQ(rec->setName(L"Doors"), Kova::eOk);
    EXPECT_TRUE(t->has(L"doors"));
    EXPECT_FALSE(t->has(L"walls"));
    // An erased record frees its name.
    ASSERT_EQ(rec->erase(), Kova::eOk);
    EXPECT_FALSE(t->has(L"Doors"));
    EXPECT_EQ(t->getAt(L"Doors", id, true), Kova::eOk);
}

// The name index grows with its table: every record stays found under its name in any case, from
// a table of a few records to thousands, and after a rename has the index made again.
// An entity takes only a live layer as its layer and only a live linetype as its linetype, of its
// own drawing once it has one: in a drawing as made, as read from a file and as copied whole.
TEST_F(DbCore, AnEntityTakesOnlyALiveLayerAndALiveLinetypeOfItsDrawing)
{
    addLayer(L"Walls");
    const KoDbObjectId gone = addLayer(L"Gone");
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(gone, KoDb::kForWrite);
        ASSERT_EQ(rec->erase(), Kova::eOk);
    }
    const KoDbObjectId dot = addDot(1);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kolayers-" + std::to_string(::getpid()) + ".dwg");
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbDatabase* copied = nullptr;
    ASSERT_EQ(db->wblock(copied), Kova::eOk);
    std::unique_ptr<KoDbDatabase> copy(copied);

    for (KoDbDatabase* d : {db, &read, copy.get()}) {
        KoDbObjectId walls;
        {
            KoDbObjectPointer<KoDbLayerTable> layers(d->layerTableId(), KoDb::kForRead);
            ASSERT_EQ(layers->getAt(L"Walls", walls), Kova::eOk);
        }
        KoDbObjectId someEntity;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> ms(d->modelSpaceId(), KoDb::kForRead);
            ASSERT_FALSE(ms->entityIds().isEmpty());
            someEntity = ms->entityIds()[0];
        }
        const struct {
            const char* what;
            KoDbObjectId id;
            Kova::ErrorStatus layer, linetype;
        } cases[] = {
            {"a layer", walls, Kova::eOk, Kova::eUndefinedLineType},
            {"the linetype", d->byLayerLinetype(), Kova::eInvalidLayer, Kova::eOk},
            {"a block", d->modelSpaceId(), Kova::eInvalidLayer, Kova::eUndefinedLineType},
            {"an entity", someEntity, Kova::eInvalidLayer, Kova::eUndefinedLineType},
            {"nothing", KoDbObjectId(), Kova::eInvalidLayer, Kova::eUndefinedLineType},
        };
        for (const auto& c : cases) {
            CoreTestDot loose; // in no drawing: takes records of any
            EXPECT_EQ(loose.setLayer(c.id), c.layer) << c.what;
            EXPECT_EQ(loose.setLinetype(c.id), c.linetype) << c.what;
            if (c.layer == Kova::eOk) {
                EXPECT_EQ(loose.layerId(), c.id) << c.what;
            }
            KoDbObjectPointer<CoreTestDot> inDb(dot, KoDb::kForWrite);
            const Kova::ErrorStatus elsewhere = d == db ? Kova::eOk : Kova::eWrongDatabase;
            EXPECT_EQ(inDb->setLayer(c.id), c.layer == Kova::eOk ? elsewhere : c.layer) << c.what;
            EXPECT_EQ(inDb->setLinetype(c.id), c.linetype == Kova::eOk ? elsewhere : c.linetype) << c.what;
        }
    }
    CoreTestDot loose;
    EXPECT_EQ(loose.setLayer(gone), Kova::eInvalidLayer);
}

TEST_F(DbCore, ASymbolTableFindsEachOfThousandsOfRecordsByName)
{
    KoDbObjectPointer<KoDbLayerTable> t(db->layerTableId(), KoDb::kForWrite);
    KoDbObjectId zero;
    ASSERT_EQ(t->getAt(L"0", zero), Kova::eOk); // the index is live from here on
    std::vector<KoDbObjectId> ids;
    const auto nameOf = [](int i) { return L"Layer-" + std::to_wstring(i); };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
            KoDbObjectId id;
            std::wstring lower = nameOf(i);
            for (wchar_t& c : lower)
                c = static_cast<wchar_t>(std::towlower(c));
            ASSERT_EQ(t->getAt(lower.c_str(), id), Kova::eOk) << i;
            ASSERT_EQ(id, ids[i]) << i;
        }
        KoDbObjectId none;
        EXPECT_EQ(t->getAt(L"Layer-5000", none), Kova::eKeyNotFound);
        EXPECT_EQ(t->getAt(L"0", none), Kova::eOk);
        EXPECT_EQ(none, zero);
    };
    for (int i = 0; i < 5000; ++i) {
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(nameOf(i).c_str());
        KoDbObjectId id;
        ASSERT_EQ(t->add(id, rec), Kova::eOk) << i;
        rec->close();
        ids.push_back(id);
        if (i == 10 || i == 1000)
            check("while it grows");
    }
    check("grown");
    auto* dup = new KoDbLayerTableRecord();
    dup->setName(L"LAYER-4321");
    EXPECT_EQ(t->add(dup), Kova::eDuplicateRecordName);
    delete dup;
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(ids[77], KoDb::kForWrite);
        ASSERT_EQ(rec->setName(L"Renamed"), Kova::eOk);
    }
    KoDbObjectId renamed;
    EXPECT_EQ(t->getAt(L"RENAMED", renamed), Kova::eOk);
    EXPECT_EQ(renamed, ids[77]);
    EXPECT_EQ(t->getAt(nameOf(77).c_str(), renamed), Kova::eKeyNotFound);
    for (int i : {0, 76, 78, 4999}) {
        KoDbObjectId id;
        EXPECT_EQ(t->getAt(nameOf(i).c_str(), id), Kova::eOk) << i;
        EXPECT_EQ(id, ids[i]) << i;
    }
}

// A record made without a linetype or text style has the drawing's defaults once in its table,
// as any CAD host gives them; one that names its own keeps it.
TEST_F(DbCore, NewRecordsTakeTheDrawingsDefaults)
{
    const KoDbObjectId fresh = addLayer(L"Fresh");
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(fresh, KoDb::kForRead);
        EXPECT_EQ(rec->linetypeObjectId(), db->continuousLinetype());
    }
    KoDbObjectId dashed;
    {
        KoDbObjectPointer<KoDbLinetypeTable> lt(db->linetypeTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLinetypeTableRecord();
        rec->setName(L"DASHED");
        ASSERT_EQ(lt->add(dashed, rec), Kova::eOk);
        rec->close();
    }
    {
        KoDbObjectPointer<KoDbLayerTable> t(db->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(L"Own");
        rec->setLinetypeObjectId(dashed);
        KoDbObjectId id;
        ASSERT_EQ(t->add(id, rec), Kova::eOk);
        EXPECT_EQ(rec->linetypeObjectId(), dashed);
        rec->close();
    }
    {
        KoDbObjectPointer<KoDbDimStyleTable> ds(db->dimStyleTableId(), KoDb::kForWrite);
        auto* rec = new KoDbDimStyleTableRecord();
        rec->setName(L"Plan");
        KoDbObjectId id;
        ASSERT_EQ(ds->add(id, rec), Kova::eOk);
        KoDbObjectPointer<KoDbTextStyleTable> ts(db->textStyleTableId(), KoDb::kForRead);
        KoDbObjectId standard;
        ASSERT_EQ(ts->getAt(L"Standard", standard), Kova::eOk);
        EXPECT_EQ(rec->dimtxsty(), standard);
        rec->close();
    }
}

// A linetype file's entry loads as the pattern it gives, or not at all: a pattern longer than a
// record holds, or one that cannot be read, leaves the drawing without that linetype.
TEST_F(DbCore, ALinetypeLoadsFromItsFileWholeOrNotAtAll)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("core_objects_" + std::to_string(::getpid()) + ".lin");
    struct Case {
        const char* line;
        Kova::ErrorStatus status;
        int dashes;
    };
    const Case cases[] = {
        {"A,.5,-.25", Kova::eOk, 2},
        {"A,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1", Kova::eOk, 12},
        {"A,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1,1", Kova::eTooManyLineTypeElements, 0},
        {"A,1,,-1", Kova::eUndefinedLineType, 0},
        {"A,1,nan", Kova::eUndefinedLineType, 0},
        {"B,1,-1", Kova::eUndefinedLineType, 0},
    };
    for (const Case& c : cases) {
        {
            std::ofstream out(file, std::ios::binary);
            out << "*OTHER,other\nA,1\n*Patterned,test ---\n" << c.line << "\n";
        }
        KoDbDatabase d;
        EXPECT_EQ(kodbLoadLineTypeFile(&d, L"PATTERNED", file.wstring().c_str()), c.status) << c.line;
        KoDbObjectPointer<KoDbLinetypeTable> lt(d.linetypeTableId(), KoDb::kForRead);
        KoDbLinetypeTableRecord* rec = nullptr;
        const bool has = lt->getAt(L"PATTERNED", rec, KoDb::kForRead) == Kova::eOk;
        EXPECT_EQ(has, c.status == Kova::eOk) << c.line;
        if (has) {
            EXPECT_EQ(rec->numDashes(), c.dashes) << c.line;
            EXPECT_EQ(rec->comments(), L"test ---") << c.line;
            rec->close();
        }
    }
    std::filesystem::remove(file);
}

TEST_F(DbCore, AnonymousBlocksGetTheNextFreeName)
{
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
    std::vector<std::wstring> names;
    for (int i = 0; i < 3; ++i) {
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(L"*U");
        ASSERT_EQ(bt->add(btr), Kova::eOk);
        names.push_back(btr->name());
        EXPECT_TRUE(btr->isAnonymous());
        btr->close();
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"*U1", L"*U2", L"*U3"}));
    // A number given by name is passed by the next ones asked for, also while the table's index
    // of names is up to date.
    auto* named = new KoDbBlockTableRecord();
    named->setName(L"*U5");
    ASSERT_EQ(bt->add(named), Kova::eOk);
    named->close();
    std::set<std::wstring> seen{names.begin(), names.end()};
    seen.insert(L"*U5");
    for (int i = 0; i < 3; ++i) {
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(L"*U");
        ASSERT_EQ(bt->add(btr), Kova::eOk);
        EXPECT_TRUE(seen.insert(btr->name()).second) << "a second block named " << std::string(btr->name().begin(), btr->name().end());
        btr->close();
    }
    // The prefix asked for in lower case names the block in upper case, as every prefix does.
    for (const wchar_t* ask : {L"*u", L"*D", L"*x", L"*T", L"*e"}) {
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(ask);
        ASSERT_EQ(bt->add(btr), Kova::eOk);
        const std::wstring& got = btr->name();
        EXPECT_TRUE(got.size() > 2 && got[0] == L'*' && got[1] == static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ask[1]))) &&
                    got.find_first_not_of(L"0123456789", 2) == std::wstring::npos)
            << std::string(got.begin(), got.end());
        EXPECT_TRUE(seen.insert(got).second);
        btr->close();
    }
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForRead);
    EXPECT_FALSE(ms->isAnonymous());
    EXPECT_TRUE(ms->isLayout());
}

// A name that a file or a rename gave may carry the highest number a counter holds: the blocks
// asked for after it still get names of the prefix and digits that no other block of the table
// has, the first of them free.
TEST_F(DbCore, AnonymousBlocksPastTheHighestNumberTakeTheFirstFreeOne)
{
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
    const auto add = [&](const std::wstring& name) {
        auto* btr = new KoDbBlockTableRecord();
        EXPECT_EQ(btr->setName(name.c_str()), Kova::eOk);
        EXPECT_EQ(bt->add(btr), Kova::eOk);
        std::wstring got = btr->name();
        btr->close();
        return got;
    };
    add(L"*U1");
    add(L"*U" + std::to_wstring(std::numeric_limits<long>::max()));
    EXPECT_EQ(add(L"*U"), L"*U2");
    EXPECT_EQ(add(L"*U"), L"*U3");
}

// Each prefix counts on from the highest number its names have, whether a name came with its record,
// in either case, or by a rename; a name that only begins like one is no number of it.
TEST_F(DbCore, EachAnonymousPrefixCountsOnFromItsOwnHighestName)
{
    KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
    const auto add = [&](const wchar_t* name) {
        auto* btr = new KoDbBlockTableRecord();
        EXPECT_EQ(btr->setName(name), Kova::eOk);
        EXPECT_EQ(bt->add(btr), Kova::eOk);
        std::wstring got = btr->name();
        btr->close();
        return got;
    };
    add(L"*U9");
    add(L"*d4");
    add(L"*UX12");
    add(L"*E");
    {
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(L"Plain");
        KoDbObjectId id;
        ASSERT_EQ(bt->add(id, btr), Kova::eOk);
        EXPECT_EQ(btr->setName(L"*x2"), Kova::eOk);
        btr->close();
    }
    const struct {
        const wchar_t* ask;
        const wchar_t* got;
    } cases[] = {{L"*u", L"*U10"}, {L"*D", L"*D5"}, {L"*X", L"*X3"}, {L"*t", L"*T1"}, {L"*E", L"*E2"}, {L"*U", L"*U11"}};
    for (const auto& c : cases)
        EXPECT_EQ(add(c.ask), c.got) << std::string(c.ask, c.ask + 2);
    KoDbObjectId found;
    EXPECT_EQ(bt->getAt(L"*u10", found), Kova::eOk);
    EXPECT_EQ(bt->getAt(L"*UX12", found), Kova::eOk);
}

TEST_F(DbCore, DictionariesOwnTheirEntriesAndHideErasedOnes)
{
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    auto* sub = new KoDbDictionary();
    KoDbObjectId subId;
    ASSERT_EQ(nod->setAt(L"OXA_DATA", sub, subId), Kova::eOk);
    auto* rec = new KoDbXrecord();
    KoDbObjectId recId;
    ASSERT_EQ(sub->setAt(L"Entry", rec, recId), Kova::eOk);
    EXPECT_EQ(rec->ownerId(), subId);
    resbuf* data = koutBuildList(70, 3, 340, nullptr, 0);
    kodbGetKodsName(data->rbnext->resval.rlname, subId);
    ASSERT_EQ(rec->setFromRbChain(data), Kova::eOk);
    koutRelRb(data);
    rec->close();

    KoDbObjectId found;
    EXPECT_EQ(sub->getAt(L"ENTRY", found), Kova::eOk);
    EXPECT_EQ(found, recId);
    std::wstring name;
    EXPECT_EQ(sub->nameAt(recId, name), Kova::eOk);
    EXPECT_EQ(name, L"Entry");
    EXPECT_EQ(sub->setName(L"entry", L"Renamed"), Kova::eOk);
    EXPECT_EQ(sub->getAt(L"Entry", found), Kova::eKeyNotFound);

    // Erasing the dictionary erases what it holds; the entry is gone from the named-object dictionary.
    ASSERT_EQ(sub->erase(), Kova::eOk);
    EXPECT_TRUE(recId.isErased());
    EXPECT_FALSE(nod->has(L"OXA_DATA"));
    EXPECT_EQ(nod->numEntries(), 2u); // the layouts and the annotation scales remain
    ASSERT_EQ(sub->erase(false), Kova::eOk);
    EXPECT_TRUE(nod->has(L"oxa_data"));
    sub->close();

    // Removal by id leaves the object without owner.
    EXPECT_EQ(nod->remove(subId), Kova::eOk);
    EXPECT_EQ(nod->remove(subId), Kova::eKeyNotFound);
    {
        KoDbObjectPointer<KoDbDictionary> removed(subId, KoDb::kForRead);
        EXPECT_TRUE(removed->ownerId().isNull());
    }

    // The xrecord's chain came through intact, its name pointing at the dictionary.
    KoDbObjectPointer<KoDbXrecord> x(recId, KoDb::kForRead, true);
    resbuf* back = nullptr;
    ASSERT_EQ(x->rbChain(&back), Kova::eOk);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->restype, 70);
    EXPECT_EQ(back->resval.rint, 3);
    ASSERT_NE(back->rbnext, nullptr);
    KoDbObjectId pointed;
    ASSERT_EQ(kodbGetObjectId(pointed, back->rbnext->resval.rlname), Kova::eOk);
    EXPECT_EQ(pointed, subId);
    koutRelRb(back);
}

// Copying another object's data onto one in the drawing changes its data only: its extension
// dictionary and the objects that watch it stay its own.
TEST_F(DbCore, CopyFromKeepsTheTargetsExtensionDictionaryAndReactors)
{
    const KoDbObjectId target = addDot(1), source = addDot(2), watcher = addDot(3);
    KoDbObjectId dict;
    {
        KoDbObjectPointer<CoreTestDot> t(target, KoDb::kForWrite);
        ASSERT_EQ(t->createExtensionDictionary(), Kova::eOk);
        t->addPersistentReactor(watcher);
        dict = t->extensionDictionary();
    }
    KoDbObjectPointer<CoreTestDot> src(source, KoDb::kForRead);
    KoDbObjectPointer<CoreTestDot> t(target, KoDb::kForWrite);
    ASSERT_EQ(t->copyFrom(src.object()), Kova::eOk);
    EXPECT_EQ(t->value(), 2);
    EXPECT_EQ(t->extensionDictionary(), dict);
    KoDbObjectIdArray reactors = t->getPersistentReactors();
    EXPECT_EQ(reactors.length(), 1);
    EXPECT_TRUE(reactors.contains(watcher));
}

// Flag groups (290 to 299) keep their values through filing, as every other group does.
TEST_F(DbCore, FlagGroupsOfDataListsSurviveFiling)
{
    KoDbObjectId recId;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* rec = new KoDbXrecord();
        ASSERT_EQ(nod->setAt(L"FLAGS", rec, recId), Kova::eOk);
        resbuf* data = koutBuildList(290, 1, 299, 0, 291, 1, 0);
        ASSERT_EQ(rec->setFromRbChain(data), Kova::eOk);
        koutRelRb(data);
        rec->close();
    }
    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db->wblock(copy), Kova::eOk);
    std::unique_ptr<KoDbDatabase> owned(copy);
    KoDbObjectId there;
    ASSERT_EQ(copy->getObjectId(there, false, recId.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbXrecord> x(there, KoDb::kForRead);
    ASSERT_EQ(x.openStatus(), Kova::eOk);
    resbuf* back = nullptr;
    ASSERT_EQ(x->rbChain(&back), Kova::eOk);
    std::vector<std::pair<int, int>> got;
    for (const resbuf* rb = back; rb; rb = rb->rbnext)
        got.emplace_back(rb->restype, rb->resval.rint);
    koutRelRb(back);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{290, 1}, {299, 0}, {291, 1}}));
}

TEST_F(DbCore, DictionaryIteratorWalksInKeyOrderWhileEntriesChange)
{
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    KoDbObjectId id;
    for (const wchar_t* k : {L"B", L"D", L"A"}) {
        auto* x = new KoDbXrecord();
        ASSERT_EQ(nod->setAt(k, x, id), Kova::eOk);
        x->close();
    }
    std::vector<std::wstring> seen;
    KoDbDictionaryIterator* it = nod->newIterator();
    for (; !it->done(); it->next()) {
        seen.push_back(it->name());
        if (seen.back() == L"B") {
            nod->remove(L"D");
            auto* x = new KoDbXrecord();
            nod->setAt(L"C", x, id);
            x->close();
        }
    }
    delete it;
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"A", L"B", L"C", L"KOVA_LAYOUT", L"KOVA_SCALELIST"}));
}

TEST_F(DbCore, ExtendedDataNeedsARegisteredApplicationAndReplacesPerApplication)
{
    KoDbObjectId dot = addDot(1);
    KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
    resbuf* xd = koutBuildList(1001, L"OXAAPP", 1000, L"first", 1070, 7, 0);
    EXPECT_EQ(d->setXData(xd), Kova::eRegappIdNotFound);
    EXPECT_EQ(kodbRegApp(L"OxaApp"), KoRes::kNorm);
    EXPECT_EQ(kodbRegApp(L"OxaApp"), KoRes::kNorm);
    ASSERT_EQ(d->setXData(xd), Kova::eOk);
    koutRelRb(xd);
    resbuf* other = koutBuildList(1001, L"KOVA", 1040, 2.5, 0);
    ASSERT_EQ(d->setXData(other), Kova::eOk);
    koutRelRb(other);
    EXPECT_EQ(d->xDataApplications(), (std::vector<std::wstring>{L"OXAAPP", L"KOVA"}));

    resbuf* mine = d->xData(L"oxaapp");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(mine->rbnext, nullptr);
    EXPECT_EQ(std::wstring(mine->rbnext->resval.rstring), L"first");
    ASSERT_NE(mine->rbnext->rbnext, nullptr);
    EXPECT_EQ(mine->rbnext->rbnext->resval.rint, 7);
    EXPECT_EQ(mine->rbnext->rbnext->rbnext, nullptr); // KOVA's data is not part of it
    koutRelRb(mine);

    // The application name alone removes that application's data.
    resbuf* clear = koutBuildList(1001, L"OXAAPP", 0);
    ASSERT_EQ(d->setXData(clear), Kova::eOk);
    koutRelRb(clear);
    EXPECT_EQ(d->xData(L"OXAAPP"), nullptr);
    EXPECT_EQ(d->xDataApplications(), (std::vector<std::wstring>{L"KOVA"}));

    resbuf* bad = koutBuildList(1000, L"no application first", 0);
    EXPECT_EQ(d->setXData(bad), Kova::eInvalidResBuf);
    koutRelRb(bad);
}

TEST_F(DbCore, ExtendedDataFollowsARenamedApplicationOrLayerThroughUndoAndRedo)
{
    ASSERT_EQ(kodbRegApp(L"OXAAPP"), KoRes::kNorm);
    const KoDbObjectId walls = addLayer(L"WALLS");
    KoDbObjectId dot = addDot(1);
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        resbuf* xd = koutBuildList(1001, L"OXAAPP", 1070, 7, 1003, L"Walls", 0);
        ASSERT_EQ(d->setXData(xd), Kova::eOk);
        koutRelRb(xd);
    }
    KoDbObjectId app;
    {
        KoDbObjectPointer<KoDbRegAppTable> t(db->regAppTableId(), KoDb::kForRead);
        ASSERT_EQ(t->getAt(L"OXAAPP", app), Kova::eOk);
    }
    // The number and the layer name the data holds under that application; -1 for none.
    const auto under = [&](const wchar_t* name) {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForRead);
        resbuf* xd = d->xData(name);
        std::pair<int, std::wstring> got{-1, L""};
        if (xd && xd->rbnext && xd->rbnext->rbnext)
            got = {xd->rbnext->resval.rint, xd->rbnext->rbnext->resval.rstring};
        koutRelRb(xd);
        return got;
    };
    using Got = std::pair<int, std::wstring>;
    const Got none{-1, L""};
    KoDbUndoController* undo = db->undoController();
    undo->beginGroup(L"RENAME");
    {
        KoDbObjectPointer<KoDbRegAppTableRecord> rec(app, KoDb::kForWrite);
        ASSERT_EQ(rec->setName(L"OxaRenamed"), Kova::eOk);
        KoDbObjectPointer<KoDbLayerTableRecord> layer(walls, KoDb::kForWrite);
        ASSERT_EQ(layer->setName(L"Partitions"), Kova::eOk);
    }
    undo->endGroup();
    EXPECT_EQ(under(L"OXARENAMED"), (Got{7, L"Partitions"}));
    EXPECT_EQ(under(L"OXAAPP"), none);
    EXPECT_EQ(KoDbObjectPointer<CoreTestDot>(dot, KoDb::kForRead)->xDataApplications(),
              (std::vector<std::wstring>{L"OxaRenamed"}));

    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_EQ(under(L"OXAAPP"), (Got{7, L"WALLS"}));
    EXPECT_EQ(under(L"OXARENAMED"), none);
    ASSERT_EQ(undo->redo(), Kova::eOk);
    EXPECT_EQ(under(L"OXARENAMED"), (Got{7, L"Partitions"}));
}

TEST_F(DbCore, ObjectsSurviveTheirOwnFilingWithExtendedDataAndExtensionDictionary)
{
    KoDbObjectId dot = addDot(4.5);
    KoDbObjectId layer = addLayer(L"Hatch");
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        d->setLayer(layer);
        d->setColorIndex(3);
        d->setLink(layer);
        resbuf* xd = koutBuildList(1001, L"KOVA", 1010, (const double[]){1, 2, 3}, 0);
        ASSERT_EQ(d->setXData(xd), Kova::eOk);
        koutRelRb(xd);
        ASSERT_EQ(d->createExtensionDictionary(), Kova::eOk);
        EXPECT_EQ(d->createExtensionDictionary(), Kova::eAlreadyInDb);
    }
    KoDbObjectPointer<CoreTestDot> src(dot, KoDb::kForRead);
    kohost::KoDbMemoryFiler f(db, KoDb::kUndoFiler);
    ASSERT_EQ(src->dwgOut(&f), Kova::eOk);
    CoreTestDot copy;
    f.rewind();
    ASSERT_EQ(copy.dwgIn(&f), Kova::eOk);
    EXPECT_EQ(copy.value(), 4.5);
    EXPECT_EQ(copy.layerId(), layer);
    EXPECT_EQ(copy.link(), layer);
    EXPECT_EQ(copy.colorIndex(), 3);
    EXPECT_EQ(copy.extensionDictionary(), src->extensionDictionary());
    resbuf* xd = copy.xData(L"KOVA");
    ASSERT_NE(xd, nullptr);
    ASSERT_NE(xd->rbnext, nullptr);
    EXPECT_EQ(xd->rbnext->resval.rpoint[2], 3);
    koutRelRb(xd);

    // Every cut of the filed bytes is refused, never read past.
    const auto& bytes = f.buffer();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        kohost::KoDbMemoryFiler cut(db, KoDb::kFileFiler, bytes.data(), n);
        CoreTestDot target;
        EXPECT_NE(target.dwgIn(&cut), Kova::eOk) << n;
    }
    // A clone is a new object: it shares no extension dictionary.
    KoDbObjectPointer<CoreTestDot> cl(static_cast<CoreTestDot*>(src->clone()));
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->value(), 4.5);
    EXPECT_TRUE(cl->extensionDictionary().isNull());
}

// A material filed before materials kept a map tile size reads back, with no tile size.
TEST_F(DbCore, AMaterialOfTheEarlierLayoutReadsBack)
{
    KoDbMaterial m;
    ASSERT_EQ(m.setName(L"Brick"), Kova::eOk);
    ASSERT_EQ(m.setMapTileSize(250.0), Kova::eOk);
    kohost::KoDbMemoryFiler f(db, KoDb::kFileFiler);
    ASSERT_EQ(m.dwgOutFields(&f), Kova::eOk);
    std::vector<std::uint8_t> bytes = f.buffer();
    {
        kohost::KoDbMemoryFiler now(db, KoDb::kFileFiler, bytes.data(), bytes.size());
        KoDbMaterial back;
        ASSERT_EQ(back.dwgInFields(&now), Kova::eOk);
        EXPECT_EQ(back.mapTileSize(), 250.0);
    }
    bytes.resize(bytes.size() - sizeof(double));
    kohost::KoDbMemoryFiler earlier(db, KoDb::kFileFiler, bytes.data(), bytes.size());
    KoDbMaterial old;
    ASSERT_EQ(old.dwgInFields(&earlier), Kova::eOk);
    EXPECT_EQ(old.name(), L"Brick");
    EXPECT_EQ(old.mapTileSize(), 0.0);
}

TEST_F(DbCore, InstanceCountsCountWhatJoinedUntilCleared)
{
    const std::uint32_t layers = db->instanceCount(KoDbLayerTableRecord::desc());
    EXPECT_GE(layers, 1u);
    const KoDbObjectId first = addDot(1);
    addDot(2);
    {
        KoDbObjectPointer<CoreTestDot> d(first, KoDb::kForWrite);
        ASSERT_EQ(d->erase(), Kova::eOk);
    }
    EXPECT_EQ(db->instanceCount(CoreTestDot::desc()), 2u);
    db->clearDbInstanceCount(CoreTestDot::desc());
    EXPECT_EQ(db->instanceCount(CoreTestDot::desc()), 0u);
    EXPECT_EQ(db->instanceCount(KoDbLayerTableRecord::desc()), layers);
    addDot(3);
    EXPECT_EQ(db->instanceCount(CoreTestDot::desc()), 1u);
    EXPECT_EQ(db->instanceCount(KoDbLine::desc()), 0u);
}

TEST_F(DbCore, TwoDatabasesKeepTheirObjectsApart)
{
    auto* other = new KoDbDatabase(true, true);
    KoDbObjectId here = addDot(1), there = addDot(2, other);
    EXPECT_EQ(here.database(), db);
    EXPECT_EQ(there.database(), other);
    EXPECT_NE(db->modelSpaceId(), other->modelSpaceId());
    // An entity takes layers of its own database only.
    KoDbObjectPointer<CoreTestDot> d(here, KoDb::kForWrite);
    EXPECT_EQ(d->setLayer(other->layerZero()), Kova::eWrongDatabase);
    d.close();
    delete other;
    EXPECT_EQ(valueOf(here), 1);
}

} // namespace
