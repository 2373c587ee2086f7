// Tests whose outcomes are known, for the check of how a test program reports when run as it is.
// Each test that starts the module needs a process of its own.
#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "HostSession.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class ProbeModuleTest : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_ATTACH, nullptr), TRUE);
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
        HostSession::TearDown();
    }
    void startsOnce() { EXPECT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK); }

private:
    int m_anchor = 0;
    int m_appId = 0;
};

TEST_F(ProbeModuleTest, First) { startsOnce(); }
TEST_F(ProbeModuleTest, Second) { startsOnce(); }

TEST(ProbeOutcome, Passes) { std::printf("printed by the test\n"); }
TEST(ProbeOutcome, Fails) { EXPECT_EQ(1 + 1, 3) << "told by the test"; }
TEST(ProbeOutcome, Crashes) { std::raise(SIGSEGV); }
TEST(ProbeOutcome, Skips) { GTEST_SKIP() << "not on this machine"; }
TEST(ProbeOutcome, FailsAtExit) { std::atexit([] { std::_Exit(23); }); }

} // namespace
