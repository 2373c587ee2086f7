/*
 * Writes a key under the current user with plain Windows calls and reads it back through
 * OxaRegistryAccess. Reads give nothing until Open succeeds, and enumeration fails again after
 * Close.
 */
#include "HostSession.h"
#include "OxaRegistryAccess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class OxaRegistryAccessTest : public HostSession {};

void setString(HKEY k, const wchar_t* name, const wchar_t* text)
{
    // The size is in bytes and includes the terminating zero: for "1" that is two characters times
    // sizeof(wchar_t).
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
}

TEST_F(OxaRegistryAccessTest, ReadsStringsAndEnumeratesValueNames)
{
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\OxaTest\\Commands", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    setString(k, L"OxaVersion", L"1");
    setString(k, L"OxaDwgUnits", L"");
    DWORD n = 7;
    RegSetValueExW(k, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof(n));
    RegCloseKey(k);

    OxaRegistryAccess reg(HKEY_CURRENT_USER, L"Software\\OxaTest\\Commands");
    EXPECT_FALSE(reg.IsOpen());
    EXPECT_TRUE(reg.GetString(L"OxaVersion").IsEmpty()); // not open yet
    ASSERT_TRUE(reg.Open(0x20019));
    EXPECT_EQ(reg.GetString(L"OxaVersion"), L"1");
    OxaRmCString s;
    // An empty string that exists is a success. The returned flag is what tells it from a missing
    // value or one of another type.
    EXPECT_TRUE(reg.GetString(L"OxaDwgUnits", s));
    EXPECT_FALSE(reg.GetString(L"Count", s)); // not text
    EXPECT_FALSE(reg.GetString(L"Missing", s));

    OxaRmCStringArray names;
    ASSERT_TRUE(reg.EnumValueNames(names));
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], L"OxaVersion");
    // Names of every value type are listed, so the number that GetString refuses appears here too.
    EXPECT_EQ(names[2], L"Count");
    reg.Close();
    EXPECT_FALSE(reg.EnumValueNames(names));

    OxaRegistryAccess none(HKEY_CURRENT_USER, L"Software\\OxaTest\\Nothing");
    EXPECT_FALSE(none.Open());
}

} // namespace
