#include "HostSession.h"
#include "OxaRegistryInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

class OxaRegistryInfoTest : public HostSession {
protected:
    OxaRegistryInfo info{HKEY_LOCAL_MACHINE, L"Software\\Morvik\\OXA\\OxaTest70"};

    void setRaw(const wchar_t* section, const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY k = nullptr;
        std::wstring key = info.key() + L"\\" + section;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(k);
    }
    void setText(const wchar_t* section, const wchar_t* name, const wchar_t* text)
    {
        setRaw(section, name, REG_SZ, text, static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
    }
    void setDword(const wchar_t* section, const wchar_t* name, DWORD v)
    {
        setRaw(section, name, REG_DWORD, &v, 4);
    }
};

TEST_F(OxaRegistryInfoTest, MissingValuesGiveTheDefaultAndAreStoredOnlyWhenAsked)
{
    EXPECT_TRUE(info.getRegistryBool(L"Preferences", L"Flag", true));
    EXPECT_FALSE(info.getRegistryBool(L"Preferences", L"Flag", false));
    EXPECT_EQ(info.getRegistryString(L"Preferences", L"Name", L"1:100"), L"1:100");
    EXPECT_EQ(info.getRegistryString(L"Preferences", L"Name", nullptr), L"");
    EXPECT_EQ(info.getRegistryInt(L"Preferences", L"Count", 42), 42);
    EXPECT_DOUBLE_EQ(info.getRegistryDouble(L"Preferences", L"Scale", 2.5), 2.5);
    // Nothing was written by those reads.
    EXPECT_EQ(info.getRegistryInt(L"Preferences", L"Count", 7), 7);

    EXPECT_EQ(info.getRegistryInt(L"Preferences", L"Count", 42, true), 42);
    EXPECT_EQ(info.getRegistryString(L"Defaults\\DwgSetup\\Metric", L"Name", L"1:50", true), L"1:50");
    EXPECT_FALSE(info.getRegistryBool(L"Preferences", L"Flag", false, true));
    EXPECT_EQ(info.getRegistryInt(L"Preferences", L"Count", 7), 42);
    EXPECT_EQ(info.getRegistryString(L"Defaults\\DwgSetup\\Metric", L"Name", L"x"), L"1:50");
    EXPECT_FALSE(info.getRegistryBool(L"Preferences", L"Flag", true));
}

TEST_F(OxaRegistryInfoTest, WrittenValuesReadBack)
{
    for (double v : {0.1, -1e300, 1.0 / 3.0, 0.0, std::numeric_limits<double>::denorm_min()}) {
        ASSERT_TRUE(info.writeRegistryDouble(L"Preferences", L"Scale", v));
        EXPECT_EQ(info.getRegistryDouble(L"Preferences", L"Scale", 99.0), v);
    }
    for (bool v : {true, false}) {
        ASSERT_TRUE(info.writeRegistryBool(L"Preferences", L"Flag", v));
        EXPECT_EQ(info.getRegistryBool(L"Preferences", L"Flag", !v), v);
    }
    // The store on disk keeps them for the next host.
    kohost::reloadRegistry();
    EXPECT_FALSE(info.getRegistryBool(L"Preferences", L"Flag", true));
    // An empty section is the key itself.
    ASSERT_TRUE(info.writeRegistryBool(L"", L"Top", true));
    HKEY k = info.getAppRegistryKey();
    ASSERT_NE(k, nullptr);
    DWORD v = 0, size = sizeof v, type = 0;
    EXPECT_EQ(RegQueryValueExW(k, L"Top", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    RegCloseKey(k);
}

TEST_F(OxaRegistryInfoTest, ValuesOfAnotherKindAreReadWhereTheyMeanSomething)
{
    setText(L"S", L"BoolText", L"True");
    setText(L"S", L"BoolJunk", L"maybe");
    setDword(L"S", L"Number", 5);
    setText(L"S", L"IntText", L"-12");
    setText(L"S", L"IntJunk", L"12abc");
    setText(L"S", L"DoubleText", L"1.5e3");
    setText(L"S", L"Empty", L"");
    EXPECT_TRUE(info.getRegistryBool(L"S", L"BoolText", false));
    EXPECT_FALSE(info.getRegistryBool(L"S", L"BoolJunk", false));
    EXPECT_TRUE(info.getRegistryBool(L"S", L"Number", false));
    EXPECT_EQ(info.getRegistryInt(L"S", L"IntText", 0), -12);
    EXPECT_EQ(info.getRegistryInt(L"S", L"IntJunk", 3), 3);
    EXPECT_DOUBLE_EQ(info.getRegistryDouble(L"S", L"DoubleText", 0), 1500.0);
    EXPECT_DOUBLE_EQ(info.getRegistryDouble(L"S", L"Number", 0), 5.0);
    EXPECT_DOUBLE_EQ(info.getRegistryDouble(L"S", L"Empty", 4.0), 4.0);
    EXPECT_EQ(info.getRegistryString(L"S", L"Number", L""), L"5");
    EXPECT_EQ(info.getRegistryString(L"S", L"Empty", L"def"), L""); // present, though empty
}

TEST_F(OxaRegistryInfoTest, ProfileAreaFollowsTheCurrentProfileWhenSwitched)
{
    auto user = OxaRegistryInfo::forCurrentProfile(L"OXA");
    ASSERT_TRUE(user->writeRegistryBool(L"Preferences\\OxaTest70", L"Flag", true));
    ASSERT_TRUE(kohost::setCurrentProfile(L"Second"));
    // Still the first profile until switched.
    EXPECT_TRUE(user->getRegistryBool(L"Preferences\\OxaTest70", L"Flag", false));
    user->setToCurrentProfileKey();
    EXPECT_FALSE(user->getRegistryBool(L"Preferences\\OxaTest70", L"Flag", false));
    EXPECT_EQ(user->key(), kohost::currentProfileKey() + L"\\OXA");
    // A fixed area stays where it is.
    std::wstring before = info.key();
    info.setToCurrentProfileKey();
    EXPECT_EQ(info.key(), before);
}

TEST_F(OxaRegistryInfoTest, AppKeyOpensOnlyWhenItExistsUnlessWritten)
{
    EXPECT_EQ(info.getAppRegistryKey(KEY_READ), nullptr);
    HKEY k = info.getAppRegistryKey(KEY_WRITE);
    ASSERT_NE(k, nullptr);
    RegCloseKey(k);
    k = info.getAppRegistryKey(0x20019);
    EXPECT_NE(k, nullptr);
    RegCloseKey(k);
}

} // namespace
