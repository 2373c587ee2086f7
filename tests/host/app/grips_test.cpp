// What a grip edit tells the rest of the host: the lock it takes, its commands with their reactors
// and undo steps, and the pick-first set it works on.
#include "commands_fixture.h"

#include "ap/KoApDocManager.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbTransactionManager.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEditor.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The size of the pick-first set.
int pickFirstSize()
{
    resbuf* set = nullptr;
    std::int32_t n = 0;
    if (koedSSGetFirst(&set, nullptr) == KoRes::kNorm && set) {
        koedSSLength(set->resval.rlname, &n);
        koedSSFree(set->resval.rlname);
        koutRelRb(set);
    }
    return n;
}

// Records lock changes and command events in the order they come, with the pick-first set's size
// as each command starts.
struct Watcher : KoApDocManagerReactor, KoEditorReactor {
    std::vector<std::wstring> events;
    bool vetoGripEdit = false;
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                    const wchar_t* name) override
    {
        events.push_back(std::wstring(L"lock ") + (name ? name : L""));
        if (vetoGripEdit && name && std::wstring(name) == L"#GRIP_EDIT")
            KoApDocManagerReactor::veto();
    }
    void commandWillStart(const wchar_t* name) override
    {
        events.push_back(std::wstring(L"start ") + name + L" " + std::to_wstring(pickFirstSize()));
    }
    void commandEnded(const wchar_t* name) override { events.push_back(std::wstring(L"end ") + name); }
    void commandCancelled(const wchar_t* name) override { events.push_back(std::wstring(L"cancel ") + name); }
};

class GripEdit : public CommandSession {
protected:
    void SetUp() override
    {
        CommandSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(run(L"LINE", {L"0,0", L"10,0", L""}), Kova::eOk);
        line = entities().back();
        ASSERT_EQ(run(L"#" + line.handle().ascii()), Kova::eOk);
        kodocManager()->addReactor(&watch);
        koedEditor()->addReactor(&watch);
    }
    void TearDown() override
    {
        kodocManager()->removeReactor(&watch);
        koedEditor()->removeReactor(&watch);
        CommandSession::TearDown();
    }
    KoGePoint3d end() const
    {
        KoDbObjectPointer<KoDbLine> l(line, KoDb::kForRead);
        return l->endPoint();
    }
    KoDbObjectId line;
    Watcher watch;
};

TEST_F(GripEdit, EachModeIsOneCommandUnderTheGripEditLock)
{
    ASSERT_EQ(run(L"~grip 3", {L"~key SPACE", L"@0,5"}), Kova::eOk);
    // Each lock change is heard as it is taken and as it is given back.
    const std::vector<std::wstring> expected = {
        L"lock #GRIP_EDIT", L"lock GRIP_STRETCH", L"start GRIP_STRETCH 1", L"end GRIP_STRETCH", L"lock GRIP_STRETCH",
        L"lock GRIP_MOVE",  L"start GRIP_MOVE 1", L"end GRIP_MOVE",        L"lock GRIP_MOVE",   L"lock #GRIP_EDIT",
    };
    EXPECT_EQ(watch.events, expected);
    EXPECT_EQ(end(), KoGePoint3d(10, 5, 0)) << "MOVE moved the line from the hot grip";
    EXPECT_EQ(pickFirstSize(), 1) << "the edited objects stay selected";
    // The stretch left nothing to undo: one U takes back the move.
    ASSERT_EQ(run(L"U"), Kova::eOk);
    EXPECT_EQ(end(), KoGePoint3d(10, 0, 0));
}

TEST_F(GripEdit, ACancelledDragChangesNothing)
{
    ASSERT_EQ(run(L"~grip 3", {L"~move 20,4", L"7", L"^C"}), Kova::eOk);
    EXPECT_NE(std::find(watch.events.begin(), watch.events.end(), L"cancel GRIP_STRETCH"), watch.events.end());
    EXPECT_EQ(end(), KoGePoint3d(10, 0, 0));
    EXPECT_EQ(pickFirstSize(), 1);
}

TEST_F(GripEdit, AVetoedLockStartsNoEdit)
{
    watch.vetoGripEdit = true;
    ASSERT_EQ(run(L"10,0", {L"20,0"}), Kova::eOk);
    EXPECT_EQ(watch.events, std::vector<std::wstring>{L"lock #GRIP_EDIT"});
    EXPECT_EQ(end(), KoGePoint3d(10, 0, 0));
    EXPECT_NE(log().find(L"the grip cannot be edited"), std::wstring::npos);
}

// A drawing reactor that refuses by a throw to let a second line be changed, and from then on
// refuses every change of the first, as the edit takes it back.
struct RefusesTheLines : KoDbDatabaseReactor {
    KoDbObjectId first, second;
    bool armed = false;
    int refused = 0;
    void refuse(const KoDbObject* o)
    {
        if (o->objectId() == second || (armed && o->objectId() == first)) {
            armed = true;
            ++refused;
            throw std::runtime_error("refused");
        }
    }
    void objectOpenedForModify(const KoDbDatabase*, const KoDbObject* o) override { refuse(o); }
    void objectModified(const KoDbDatabase*, const KoDbObject* o) override
    {
        if (armed && o->objectId() == first) {
            ++refused;
            throw std::runtime_error("refused again");
        }
    }
};

// An edit that a reactor's throw ends is taken back, and that throw is the one the command
// fails with: the edit was taken back in a destructor, where a second throw as the first line
// was put back ended the program.
TEST_F(GripEdit, AnEditAReactorEndsByAThrowIsTakenBackAndFailsWithThatThrow)
{
    ASSERT_EQ(run(L"LINE", {L"0,20", L"10,20", L""}), Kova::eOk);
    const KoDbObjectId second = entities().back();
    ASSERT_EQ(run(L"#" + second.handle().ascii()), Kova::eOk);
    RefusesTheLines refuse;
    refuse.first = line;
    refuse.second = second;
    db()->addReactor(&refuse);
    run(L"~grip 3", {L"~key SPACE", L"@0,5"});
    db()->removeReactor(&refuse);
    EXPECT_GE(refuse.refused, 2);
    EXPECT_NE(log().find(L"GRIP_MOVE failed: refused\n"), std::wstring::npos);
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
    EXPECT_EQ(end(), KoGePoint3d(10, 0, 0));
}

} // namespace
