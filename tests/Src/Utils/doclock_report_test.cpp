// Refused document locks: the caller gets the status back and, while the base library's
// application exists, the user reads why on the command line.
#include "../App/AppSession.h"
#include "KoStatus.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"

#include <gtest/gtest.h>

namespace {

// Every lock-mode change is vetoed by a reactor, so each lock attempt fails, and the tests check
// the returned status, the logged message and the caller's lock pointer. The fixture adds the
// reactor once the application has started and removes it before the session ends.
struct Veto : KoApDocManagerReactor {
    void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode, KoAp::DocLockMode,
                                    const wchar_t*) override
    {
        veto();
    }
};

class DocLockReportTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before going on.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
        kodocManager()->addReactor(&m_veto);
    }
    void TearDown() override
    {
        kodocManager()->removeReactor(&m_veto);
        AppSession::TearDown();
    }
    Veto m_veto;
};

TEST_F(DocLockReportTest, RefusedLockIsReportedWithTheStatusText)
{
    // Drops whatever startup logged, so the refusal must be the single message counted below.
    clearLog();
    OxaDocLockWrite lock(doc());
    const Kova::ErrorStatus es = lock.lock();
    ASSERT_NE(es, Kova::eOk);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].module, L"OxaBase70");
    EXPECT_EQ(messages()[0].number, 13498);
    ASSERT_EQ(messages()[0].args.size(), 1u);
    EXPECT_EQ(messages()[0].args[0], kovaErrorStatusText(es));
}

TEST_F(DocLockReportTest, RefusedLockLeavesNoLockObject)
{
    OxaDocLockWrite* lock = nullptr;
    EXPECT_NE(Oxau::lockDatabaseForWrite(db(), lock, false, false), Kova::eOk);
    EXPECT_EQ(lock, nullptr);
    KoApDocument* first = doc();
    // The veto is lifted while the second document is created and made current, then put back for
    // the attempt under test.
    kodocManager()->removeReactor(&m_veto);
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    kodocManager()->addReactor(&m_veto);
    // Refused while making the other drawing current: nothing changes hands.
    EXPECT_NE(Oxau::lockDatabaseForWrite(first->database(), lock, true, false), Kova::eOk);
    EXPECT_EQ(lock, nullptr);
    EXPECT_NE(kodocManager()->curDocument(), first);
}

} // namespace
