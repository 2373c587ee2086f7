/*
 * Checks the stored window colours: a changed pair survives a registry reload, belongs to one
 * profile, and gives way to the defaults where no usable value is stored. The first test uses the
 * set and get calls; the second writes raw values under the current profile's key and reads them
 * with the same get call.
 */
#include "HostSession.h"

#include "ed/KoEdColors.h"
#include "win/KoRegistry.h"

#include <string>

namespace {

class ColorsTest : public HostSession {};

TEST_F(ColorsTest, ColoursAreKeptPerProfileWithDefaults)
{
    KoEdColorSettings colours;
    // Starting from a value that is not the default shows that the call writes the field.
    colours.modelBackground = 0x123456;
    ASSERT_TRUE(koedGetCurrentColors(&colours));
    EXPECT_EQ(colours.modelBackground, 0x000000u) << "a fresh profile has the defaults";
    EXPECT_EQ(colours.layoutBackground, 0xFFFFFFu);

    colours.modelBackground = 0x203040;
    colours.layoutBackground = 0xF0E0D0;
    ASSERT_TRUE(koedSetCurrentColors(&colours));
    kohost::reloadRegistry();
    KoEdColorSettings read;
    ASSERT_TRUE(koedGetCurrentColors(&read));
    EXPECT_EQ(read.modelBackground, 0x203040u) << "read back from the store's file";
    EXPECT_EQ(read.layoutBackground, 0xF0E0D0u);

    ASSERT_TRUE(kohost::setCurrentProfile(L"Other"));
    ASSERT_TRUE(koedGetCurrentColors(&read));
    EXPECT_EQ(read.modelBackground, 0x000000u) << "another profile keeps its own";

    EXPECT_FALSE(koedGetCurrentColors(nullptr));
    EXPECT_FALSE(koedSetCurrentColors(nullptr));
}

TEST_F(ColorsTest, AValueOfAnotherTypeKeepsTheDefault)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kohost::currentProfileKey() + L"\\Drawing Window").c_str(), 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring text = L"red";
    // REG_SZ data includes the terminating null: (3 + 1) * sizeof(wchar_t) bytes for "red".
    ASSERT_EQ(RegSetValueExW(key, L"ModelBackground", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             DWORD((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const DWORD blue = 0xFF0000;
    // The fallback is per value: this DWORD is read although its neighbour is not.
    ASSERT_EQ(RegSetValueExW(key, L"LayoutBackground", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&blue),
                             sizeof(blue)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    KoEdColorSettings colours;
    ASSERT_TRUE(koedGetCurrentColors(&colours));
    EXPECT_EQ(colours.modelBackground, 0x000000u);
    EXPECT_EQ(colours.layoutBackground, 0xFF0000u);
}

} // namespace
