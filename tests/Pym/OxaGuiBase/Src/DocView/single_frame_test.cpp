/*
 * Checks which frames the manager tells about application and drawing events, in what order, and
 * what it does with a frame it is asked to destroy. Named frames append what they hear to one
 * shared string, so a single comparison shows both who was told and when. Frames that delete
 * themselves with their window stand for the case where the manager's pointer goes stale during
 * its own call. The manager is one shared instance, so the fixture clears the record before a test
 * and empties the keys after it.
 */
#include "HostSession.h"

#include "OxaGuiBase/Src/DocView/OxaSingleFrameManager.h"
#include "OxaSingleFrame.h"

#include <string>

namespace {

std::wstring g_heard;

class Frame : public OxaSingleFrame {
public:
    explicit Frame(std::wstring name) : m_name(std::move(name)) {}
    void onAppExit() override { heard(L"exit"); }
    void onInitData() override { heard(L"init"); }
    void onExitDwg(KoDbDatabase* db) override { heard(db ? L"close" : L"close-null"); }
    void onNewDwg(KoDbDatabase* db) override { heard(db ? L"new" : L"new-null"); }
    int destroyed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        // Counted before the base class handles the message, so the count does not depend on what
        // the base does with the window.
        if (message == WM_DESTROY)
            ++destroyed;
        return OxaSingleFrame::WindowProc(message, w, l);
    }

private:
    void heard(const wchar_t* what) { g_heard += m_name + L":" + what + L" "; }
    std::wstring m_name;
};

// Owns itself: its window's end deletes it.
class SelfOwnedFrame : public OxaSingleFrame {
public:
    static int deleted;
    ~SelfOwnedFrame() override { ++deleted; }

protected:
    // MFC calls this last, once the window is gone; deleting here needs a frame made with new.
    void PostNcDestroy() override { delete this; }
};
int SelfOwnedFrame::deleted = 0;

class SingleFrames : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        g_heard.clear();
        SelfOwnedFrame::deleted = 0;
    }
    void TearDown() override
    {
        // The frames are locals of the tests while the manager lives on; null under the keys drops
        // pointers that would dangle in the next test.
        for (UINT_PTR key : {1, 2, 3, 4, 5, 6})
            mgr.addFrame(key, nullptr);
        HostSession::TearDown();
    }
    OxaSingleFrameManager& mgr = OxaSingleFrameManager::instance();
};

TEST_F(SingleFrames, NotificationsReachOpenFramesInKeyOrder)
{
    Frame a(L"a"), b(L"b"), closed(L"closed"), keeper(L"keeper");
    // Windows are made and frames listed out of key order, so the order a, b can only come from
    // the keys.
    ASSERT_TRUE(b.CreateEx(WS_VISIBLE));
    ASSERT_TRUE(a.CreateEx(0));
    ASSERT_TRUE(keeper.CreateEx(OxaSingleFrameManager::kNoNewDwgStyle));
    mgr.addFrame(3, &b);
    mgr.addFrame(1, &a);
    mgr.addFrame(2, &closed); // no window
    mgr.addFrame(4, &keeper);
    mgr.addFrame(0, &a); // a null key is skipped

    mgr.exitApp();
    EXPECT_EQ(g_heard, L"a:exit b:exit keeper:exit ");
    g_heard.clear();
    mgr.initData();
    EXPECT_EQ(g_heard, L"a:init b:init keeper:init ");
    g_heard.clear();
    mgr.exitDwg(db());
    EXPECT_EQ(g_heard, L"a:close b:close keeper:close ");
    g_heard.clear();
    mgr.newDwg(db());
    // The keeper heard the three earlier events; its kNoNewDwgStyle window leaves it out of this
    // one alone.
    EXPECT_EQ(g_heard, L"a:new b:new ");
    mgr.addFrame(0, nullptr);
}

TEST_F(SingleFrames, DestroyingAFrameClosesItsWindowAndForgetsIt)
{
    Frame a(L"a"), b(L"b"), stranger(L"stranger");
    ASSERT_TRUE(a.CreateEx(0));
    ASSERT_TRUE(b.CreateEx(0));
    ASSERT_TRUE(stranger.CreateEx(0));
    mgr.addFrame(1, &a);
    mgr.addFrame(2, &b);

    // The stranger has a window but was never listed, so the call must leave it open.
    mgr.destroyFrame(&stranger);
    EXPECT_EQ(stranger.destroyed, 0);
    EXPECT_NE(stranger.GetSafeHwnd(), nullptr);

    mgr.destroyFrame(&a);
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(a.GetSafeHwnd(), nullptr);
    EXPECT_EQ(mgr.frame(1), nullptr);
    EXPECT_EQ(mgr.frame(2), &b);
    mgr.exitApp();
    EXPECT_EQ(g_heard, L"b:exit ");

    // A listed frame whose window is already gone is only forgotten.
    ASSERT_TRUE(b.DestroyWindow());
    mgr.destroyFrame(&b);
    // The one count comes from DestroyWindow above; destroyFrame adds no second.
    EXPECT_EQ(b.destroyed, 1);
    EXPECT_EQ(mgr.frame(2), nullptr);
}

TEST_F(SingleFrames, AFrameThatDeletesItselfWithItsWindowIsNotTouchedAgain)
{
    auto* frame = new SelfOwnedFrame;
    ASSERT_TRUE(frame->CreateEx(0));
    mgr.addFrame(5, frame);
    mgr.destroyFrame(frame);
    EXPECT_EQ(SelfOwnedFrame::deleted, 1);
    EXPECT_EQ(mgr.frame(5), nullptr);
    mgr.exitApp(); // would reach freed memory if it were still listed
}

// A frame that closes another while it hears of the exit: the closed one hears nothing.
class Closer : public Frame {
public:
    Closer(OxaSingleFrameManager& m, OxaSingleFrame* victim) : Frame(L"closer"), m_mgr(m), m_victim(victim) {}
    void onAppExit() override
    {
        // Recorded first, so the expected string holds the closer's own entry whatever the
        // destruction does.
        Frame::onAppExit();
        m_mgr.destroyFrame(m_victim);
    }

private:
    OxaSingleFrameManager& m_mgr;
    OxaSingleFrame* m_victim;
};

TEST_F(SingleFrames, FramesClosedDuringANotificationMissTheRestOfIt)
{
    auto* victim = new SelfOwnedFrame;
    ASSERT_TRUE(victim->CreateEx(0));
    Closer closer(mgr, victim);
    ASSERT_TRUE(closer.CreateEx(0));
    // The closer's lower key makes it hear the exit while the victim is still waiting its turn.
    mgr.addFrame(1, &closer);
    mgr.addFrame(2, victim);
    mgr.exitApp();
    EXPECT_EQ(g_heard, L"closer:exit ");
    EXPECT_EQ(SelfOwnedFrame::deleted, 1);
}

} // namespace
