#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "App/OxaCorePreferences.h"
#include "HostSession.h"
#include "OxaRegistryInfo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Read = bool (*)(bool);
using Write = void (*)(bool, bool, bool);
struct Preference {
    const wchar_t* name;
    Read read;
    Write write;
};
const Preference kPreferences[] = {
    {L"UseCommonPositionForSimilarDialogs", &OxaCorePreferences::useCommonPositionForSimilarDialogs,
     &OxaCorePreferences::setUseCommonPositionForSimilarDialogs},
    {L"UseCommonViewerPositionForSimilarDialogs", &OxaCorePreferences::useCommonViewerPositionForSimilarDialogs,
     &OxaCorePreferences::setUseCommonViewerPositionForSimilarDialogs},
};

class PreferencesTest : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_ATTACH, nullptr), TRUE);
        ASSERT_NE(OxaCoreApp::getApp(), nullptr);
        // The caches outlive the application: a start in an earlier test of this process filled them.
        for (const Preference& p : kPreferences)
            p.write(false, true, false);
    }
    void TearDown() override
    {
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
        HostSession::TearDown();
    }
    void setMachine(const wchar_t* value, bool on)
    {
        ASSERT_TRUE(OxaCoreApp::getApp()->appRegistryInfo()->writeRegistryBool(L"Preferences", value, on));
    }
    std::optional<bool> userValue(const wchar_t* value)
    {
        OxaRegistryInfo* user = OxaCoreApp::getApp()->userRegistryInfo();
        if (user->getRegistryBool(L"Preferences\\OxaCore70", value, true) ==
            user->getRegistryBool(L"Preferences\\OxaCore70", value, false))
            return user->getRegistryBool(L"Preferences\\OxaCore70", value, false);
        return std::nullopt;
    }

private:
    int m_anchor = 0;
};

TEST_F(PreferencesTest, NamesAndKeys)
{
    EXPECT_STREQ(OxaCorePreferences::strPreferences(), L"Preferences");
    EXPECT_EQ(OxaCorePreferences::strPreferencesApp(), L"Preferences\\OxaCore70");
    EXPECT_STREQ(OxaCorePreferences::strUseCommonPositionForSimilarDialogs(), kPreferences[0].name);
    EXPECT_STREQ(OxaCorePreferences::strUseCommonViewerPositionForSimilarDialogs(), kPreferences[1].name);
}

TEST_F(PreferencesTest, UserValueOverMachineValueOverTrue)
{
    for (const Preference& p : kPreferences) {
        EXPECT_TRUE(p.read(true)) << p.name; // nothing in the registry
        setMachine(p.name, false);
        EXPECT_FALSE(p.read(true)) << p.name;
        p.write(true, false, true);
        EXPECT_EQ(userValue(p.name), std::optional<bool>(true)) << p.name;
        EXPECT_TRUE(p.read(true)) << p.name;
        p.write(false, false, true);
        setMachine(p.name, true);
        EXPECT_FALSE(p.read(true)) << p.name;
    }
}

TEST_F(PreferencesTest, CacheAndRegistryChangeSeparately)
{
    for (const Preference& p : kPreferences) {
        p.write(p.read(true), true, false); // start-up: cached, not written back
        EXPECT_TRUE(p.read(false)) << p.name;
        EXPECT_EQ(userValue(p.name), std::nullopt) << p.name;

        p.write(false, false, true);
        EXPECT_TRUE(p.read(false)) << p.name;
        EXPECT_FALSE(p.read(true)) << p.name;
        p.write(false, true, false);
        EXPECT_FALSE(p.read(false)) << p.name;
    }
    // The two preferences do not share a value.
    OxaCorePreferences::setUseCommonPositionForSimilarDialogs(true, true, true);
    EXPECT_FALSE(OxaCorePreferences::useCommonViewerPositionForSimilarDialogs(false));
    EXPECT_FALSE(OxaCorePreferences::useCommonViewerPositionForSimilarDialogs(true));
}

TEST_F(PreferencesTest, WithoutTheApplicationEveryReadIsTrue)
{
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    ASSERT_EQ(OxaCoreApp::getApp(), nullptr);
    EXPECT_TRUE(OxaCorePreferences::strPreferencesApp().IsEmpty());
    for (const Preference& p : kPreferences) {
        p.write(false, false, true); // nowhere to write
        EXPECT_TRUE(p.read(true)) << p.name;
    }
}

TEST_F(PreferencesTest, RegistryDefaultsBelongToTheModulesApplication)
{
    OxaRegDefsUiBase defs(db(), L"Door");
    EXPECT_EQ(defs.app(), OxaCoreApp::getApp());
    EXPECT_EQ(defs.database(), db());
    EXPECT_EQ(defs.name(), L"Door");
}

} // namespace
