/*
 * Checks what the host hands back to its callers: printed text, file paths, menu states and
 * palette colours. The file tests build their own temporary folders and make them known through
 * the support list, the profile's registry key or a full path. Strings and result buffers that
 * come back from a request are released by the caller.
 */
#include "HostSession.h"

#include "ed/KoEdFileDialog.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdMenuCmd.h"
#include "KoText.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoutPrintf.h"
#include "win/KoRegistry.h"

#include <fstream>

namespace {

using Output = HostSession;

TEST_F(Output, PrintfTakesWideStringsForPercentS)
{
    clearLog();
    // The result is the number of characters written, 32 with the leading line break. %5.2f pads
    // 2.5 to five places, and %hs takes a narrow string.
    EXPECT_EQ(koutPrintf(L"\n%s: %d of %5.2f %c %hs 100%%", L"Wände", 3, 2.5, L'Ω', "narrow"), 32);
    EXPECT_EQ(log(), L"\nWände: 3 of  2.50 Ω narrow 100%");
    // A long argument is printed whole.
    std::wstring big(5000, L'x');
    clearLog();
    EXPECT_EQ(koutPrintf(L"%s", big.c_str()), 5000);
    EXPECT_EQ(log(), big);
    // A malformed or writing format prints nothing.
    clearLog();
    EXPECT_EQ(koutPrintf(L"bad %"), -1);
    EXPECT_EQ(koutPrintf(L"%n", nullptr), -1);
    EXPECT_EQ(koutPrintf(nullptr), -1);
    EXPECT_EQ(log(), L"");
}

TEST_F(Output, FindFileSearchesSupportFoldersThenTheWorkingFolder)
{
    auto support = tempDir("support");
    std::ofstream(support / "styles.ldf") << "x";
    wchar_t found[512];
    EXPECT_EQ(koedFindFile(L"styles.ldf", found), -5001);
    kohost::addSupportFolder(kohost::fromUtf8(support.string()));
    ASSERT_EQ(koedFindFile(L"styles.ldf", found), 5100);
    EXPECT_EQ(std::filesystem::path(found), support / "styles.ldf");
    // Backslashes and an absolute path work too; a short buffer is refused.
    std::wstring abs = kohost::fromUtf8((support / "styles.ldf").string());
    ASSERT_EQ(koedFindFile(abs.c_str(), found), 5100);
    wchar_t tiny[4];
    EXPECT_EQ(koedFindFile(L"styles.ldf", tiny, 4), -5001);
    // A path that does not fit leaves an empty string, not a shortened path.
    EXPECT_EQ(tiny[0], L'\0');
    // The profile's support path is searched too.
    auto fromRegistry = tempDir("profile-support");
    std::ofstream(fromRegistry / "other.ldf") << "y";
    EXPECT_EQ(koedFindFile(L"other.ldf", found), -5001);
    HKEY key = nullptr;
    std::wstring general = kohost::currentProfileKey() + L"\\General";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, general.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The value is a list separated by semicolons, and a folder that does not exist is passed
    // over.
    std::wstring list = L"/nonexistent;" + kohost::fromUtf8(fromRegistry.string());
    // The registry counts bytes, so the length is the characters plus the terminator, times the
    // size of wchar_t.
    ASSERT_EQ(RegSetValueExW(key, L"SupportPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(list.c_str()),
                             static_cast<DWORD>((list.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(koedFindFile(L"other.ldf", found), 5100);
    EXPECT_EQ(std::filesystem::path(found), fromRegistry / "other.ldf");
    resbuf prefix{};
    ASSERT_EQ(koedGetVar(L"KOVAPREFIX", &prefix), 5100);
    EXPECT_NE(std::wstring(prefix.resval.rstring).find(kohost::fromUtf8(support.string()) + L";"), std::wstring::npos);
    // The string in the result belongs to the caller and is freed here.
    koutDelBuffer(prefix.resval.rstring);
}

} // namespace

namespace {

TEST_F(Output, MenuCommandsSetItemStates)
{
    kohost::KoMenuItemState st;
    EXPECT_FALSE(kohost::menuItemState(L"ZURE", L"OXAID_OverridesOnOff", st));
    // After the equals sign, !. checks the item and a lone ~ disables it, which also leaves it
    // unchecked. Group and item names are found whatever their case.
    ASSERT_EQ(koedMenuCmd(L"ZURE.OXAID_OverridesOnOff=!."), 5100);
    ASSERT_TRUE(kohost::menuItemState(L"zure", L"oxaid_overridesonoff", st));
    EXPECT_TRUE(st.checked);
    EXPECT_TRUE(st.enabled);
    ASSERT_EQ(koedMenuCmd(L"ZURE.OXAID_OverridesOnOff=~"), 5100);
    ASSERT_TRUE(kohost::menuItemState(L"ZURE", L"OXAID_OverridesOnOff", st));
    EXPECT_FALSE(st.checked);
    EXPECT_FALSE(st.enabled);
    // In turn these lack the equals sign, the dot and the group name; the last has a state that is
    // not known.
    for (const wchar_t* bad : {L"NOEQUALS", L"NODOT=", L".ITEM=", L"G.I=?"})
        EXPECT_EQ(koedMenuCmd(bad), -5001) << testing::PrintToString(std::wstring(bad));
}

} // namespace

namespace {

TEST_F(Output, FileNameRequestChecksReadFilesAndAddsTheExtension)
{
    auto dir = tempDir("files");
    std::ofstream(dir / "plan.dwg") << "x";
    std::wstring d = kohost::fromUtf8(dir.string());
    resbuf* rb = nullptr;
    // The first name is refused because no such file exists. The second has a backslash and no
    // extension, and comes back as plan.dwg.
    answer({d + L"/missing", d + L"\\plan"});
    ASSERT_EQ(koedGetFileNavDialog(L"Open drawing", nullptr, L"dwg;dxf", L"PLV_DEFAULTFNAME", 2, &rb), 5100);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(std::filesystem::path(rb->resval.rstring), dir / "plan.dwg");
    EXPECT_NE(log().find(L"Cannot find the file"), std::wstring::npos);
    koutRelRb(rb);
    // Writing: the file need not exist; an empty reply takes the default.
    answer({L""});
    // The default keeps its own dxf extension although the request names dwg.
    std::wstring def = d + L"/new.dxf";
    ASSERT_EQ(koedGetFileNavDialog(L"Save", def.c_str(), L"dwg", L"PLV_DEFAULTFNAME", 3, &rb), 5100);
    EXPECT_EQ(std::filesystem::path(rb->resval.rstring), dir / "new.dxf");
    koutRelRb(rb);
    answer({L"^C"});
    EXPECT_EQ(koedGetFileNavDialog(L"Save", nullptr, L"dwg", L"PLV_DEFAULTFNAME", 3, &rb), -5002);
    // A cancel resets the pointer, which still held the address of the list released above, so
    // there is nothing to free.
    EXPECT_EQ(rb, nullptr);
}

TEST_F(Output, PaletteColours)
{
    // Red is the lowest byte and blue the highest, so 0x0080FF is full red with half green.
    EXPECT_EQ(koedGetRGB(1), 0x0000FFul);   // red
    EXPECT_EQ(koedGetRGB(5), 0xFF0000ul);   // blue
    EXPECT_EQ(koedGetRGB(7), 0xFFFFFFul);
    EXPECT_EQ(koedGetRGB(10), 0x0000FFul);  // the first hue, full
    EXPECT_EQ(koedGetRGB(30), 0x0080FFul);  // 30 degrees: orange
    EXPECT_EQ(koedGetRGB(250), 0x333333ul);
    // 256 lies past the last palette index, 255, and gives 0.
    EXPECT_EQ(koedGetRGB(256), 0ul);
}

} // namespace
