/*
 * Checks the Windows path, file, handle, search and environment calls against a real file system
 * that uses forward slashes. Files are usually made through one interface and inspected through
 * the other, so a wrong path translation shows up as a missing file. The path splitting test works
 * on text alone and needs no home directory; the others run inside a fresh one. Many checks
 * concern the failure side: the return value, the error code left behind and the size reported for
 * a short buffer.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "KoText.h"
#include "WinTestHome.h"
#include "win/KoWinFile.h"
#include "win/KoWinSystem.h"

class WinFilesTest : public WinTestHome {
protected:
    // The home path keeps its forward slashes, so tests that append a backslash part also cover
    // mixed separators.
    std::wstring whome() const { return kohost::fromUtf8(home); }
};

TEST(WinPathTest, SplitAndMakeWithEitherSeparator)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* dir;
        const wchar_t* name;
        const wchar_t* ext;
    };
    // The directory keeps its trailing separator and the extension its dot, so joining the parts
    // needs no guesswork. Only the last dot counts: house.v2.dwg gives house.v2 and .dwg.
    const Case cases[] = {
        {L"E:\\plans\\house.dwg", L"E:", L"\\plans\\", L"house", L".dwg"},
        {L"/srv/plans/house.v2.dwg", L"", L"/srv/plans/", L"house.v2", L".dwg"},
        {L"mixed\\a/b.txt", L"", L"mixed\\a/", L"b", L".txt"},
        {L"noext", L"", L"", L"noext", L""},
        {L"dir\\", L"", L"dir\\", L"", L""},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, c.drive) << kohost::toUtf8(c.path);
        EXPECT_STREQ(dir, c.dir) << kohost::toUtf8(c.path);
        EXPECT_STREQ(name, c.name) << kohost::toUtf8(c.path);
        EXPECT_STREQ(ext, c.ext) << kohost::toUtf8(c.path);
        wchar_t joined[_MAX_PATH];
        _wmakepath(joined, drive, dir, name, ext);
        // Joining must restore the exact text, including which kind of slash was used.
        EXPECT_STREQ(joined, c.path);
    }
    wchar_t joined[_MAX_PATH];
    // A null drive is skipped, and the separator and dot missing from the parts are put in.
    _wmakepath(joined, nullptr, L"C:\\out", L"report", L"txt");
    EXPECT_STREQ(joined, L"C:\\out\\report.txt");

    EXPECT_TRUE(PathIsRelativeW(L"plans\\a.dwg"));
    EXPECT_FALSE(PathIsRelativeW(L"\\plans"));
    EXPECT_FALSE(PathIsRelativeW(L"/plans"));
    // A drive letter is enough to make a path not relative, even with no slash after it.
    EXPECT_FALSE(PathIsRelativeW(L"C:plans"));
    EXPECT_EQ(kohost::nativePath(L"C:\\plans\\a.dwg"), L"/plans/a.dwg");
}

TEST_F(WinFilesTest, RealFilesThroughWindowsStylePaths)
{
    std::wstring path = L"C:" + whome() + L"\\sub\\data.txt";
    // No forward slash is left, so every call below has to translate the path and drop the drive.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    std::filesystem::create_directories(home + "/sub");
    FILE* f = _wfopen(path.c_str(), L"wt");
    ASSERT_NE(f, nullptr);
    std::fputs("hello", f);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(home + "/sub/data.txt"));
    // Mode 6 asks for reading (4) and writing (2) together.
    EXPECT_EQ(_waccess(path.c_str(), 6), 0);

    DWORD attrs = GetFileAttributesW(path.c_str());
    EXPECT_NE(attrs, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attrs & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesW((whome() + L"\\sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    chmod((home + "/sub/data.txt").c_str(), 0444);
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    // On POSIX, removing a file depends on the permissions of its directory, so mode 0444 does not
    // prevent it.
    EXPECT_EQ(_wremove(path.c_str()), 0);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // Cleared first, so that ENOENT can only come from the call that follows.
    errno = 0;
    EXPECT_EQ(_waccess(path.c_str(), 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_wfopen(path.c_str(), L"r"), nullptr);
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WNetGetUniversalNameW(path.c_str(), UNIVERSAL_NAME_INFO_LEVEL, nullptr, nullptr),
              static_cast<DWORD>(ERROR_NOT_CONNECTED));
}

TEST_F(WinFilesTest, TemporaryNamesAreUniqueAndCreated)
{
    // GetTempPath takes its directory from TMPDIR, which makes the expected result known.
    setenv("TMPDIR", home.c_str(), 1);
    wchar_t tmp[1024];
    DWORD n = GetTempPath(1024, tmp);
    EXPECT_EQ(std::wstring(tmp, n), whome() + L"/");
    // On success the result leaves out the terminator; for a short buffer it includes it, hence n
    // + 1.
    EXPECT_EQ(GetTempPath(2, tmp), n + 1) << "too small: the size needed";

    std::set<std::wstring> names;
    for (int i = 0; i < 20; ++i) {
        wchar_t name[MAX_PATH];
        // The number 0 asks for a free name and creates the file. Only the first three letters of
        // the prefix are used, so ZEBRA becomes ZEB.
        UINT u = GetTempFileName(whome().c_str(), L"ZEBRA", 0, name);
        ASSERT_NE(u, 0u);
        std::wstring s = name;
        EXPECT_TRUE(s.ends_with(L".tmp"));
        EXPECT_NE(s.find(L"/ZEB"), std::wstring::npos);
        EXPECT_TRUE(std::filesystem::exists(kohost::toUtf8(s))) << "made, so that nobody else takes it";
        names.insert(s);
    }
    EXPECT_EQ(names.size(), 20u);
    wchar_t fixed[MAX_PATH];
    EXPECT_EQ(GetTempFileName(whome().c_str(), L"Oxa", 0x1F, fixed), 0x1Fu);
    EXPECT_FALSE(std::filesystem::exists(kohost::toUtf8(fixed))) << "a given number only names the file";
    EXPECT_EQ(GetTempFileName((whome() + L"/missing").c_str(), L"Oxa", 0, fixed), 0u);

    wchar_t* t = _wtempnam(whome().c_str(), L"~");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::wstring(t).rfind(whome() + L"/~", 0), 0u);
    std::free(t);
    // The variable belongs to the whole process and names a directory that is about to be removed,
    // so later tests must not inherit it.
    unsetenv("TMPDIR");
}

TEST_F(WinFilesTest, HandlesFindAndEnvironment)
{
    std::wstring path = whome() + L"\\plan.ldf";
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(GetFileSize(h, nullptr), 10u);
    // SetEndOfFile cuts at the current position, so moving to 4 first leaves "0123" of the ten
    // digits.
    EXPECT_EQ(SetFilePointer(h, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 4u);
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    char buf[16] = {};
    DWORD got = 0;
    // Asking for 16 bytes when 4 remain still succeeds; only the count tells how much arrived.
    EXPECT_TRUE(ReadFile(h, buf, 16, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "0123");
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(GetFileInformationByHandle(h, &info));
    EXPECT_EQ(info.nFileSizeLow, 4u);
    // The high part counts steps of about 429.5 seconds, which puts 0x01D00000 in late 2014. A
    // time counted from 1970 would stay far below it.
    EXPECT_GT(info.ftLastWriteTime.dwHighDateTime, 0x01D00000u) << "counted from 1601";
    EXPECT_TRUE(CloseHandle(h));
    // A closed handle is refused by later calls instead of being closed or read again.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(ReadFile(h, buf, 1, &got, nullptr));
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

    // The upper case extension checks that the search pattern ignores case.
    std::ofstream(home + "/second.LDF") << "x";
    std::ofstream(home + "/other.txt") << "x";
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((whome() + L"\\*.ldf").c_str(), &fd);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The first match is delivered by FindFirstFileW itself, so it goes in before the loop. A set
    // is used because directory order is not fixed.
    std::set<std::wstring> found{fd.cFileName};
    while (FindNextFileW(find, &fd))
        found.insert(fd.cFileName);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    EXPECT_EQ(found, (std::set<std::wstring>{L"plan.ldf", L"second.LDF"}));
    EXPECT_EQ(FindFirstFileW((whome() + L"\\*.none").c_str(), &fd), INVALID_HANDLE_VALUE);

    setenv("OXA_TEST_PATH", "a;b;c", 1);
    wchar_t env[8];
    // The value has 5 characters: a short buffer reports 6 with the terminator, a successful call
    // 5 without it.
    EXPECT_EQ(GetEnvironmentVariableW(L"OXA_TEST_PATH", env, 3), 6u) << "too small: the size needed";
    EXPECT_EQ(GetEnvironmentVariableW(L"OXA_TEST_PATH", env, 8), 5u);
    EXPECT_STREQ(env, L"a;b;c");
    EXPECT_EQ(GetEnvironmentVariableW(L"OXA_TEST_UNSET_VAR", env, 8), 0u);
}

TEST_F(WinFilesTest, AtomicWriteLeavesTheOldFileOnFailure)
{
    std::wstring path = whome() + L"/kept.txt";
    ASSERT_TRUE(kohost::writeFileAtomically(path, "first"));
    ASSERT_TRUE(kohost::writeFileAtomically(path, "second"));
    std::string why;
    // A plain file stands where a directory would be needed, so nothing can be created below it.
    std::ofstream(home + "/blocker") << "x";
    EXPECT_FALSE(kohost::writeFileAtomically(whome() + L"/blocker/inside.txt", "x", &why));
    EXPECT_FALSE(why.empty());
    std::ifstream in(home + "/kept.txt");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "second");
    int leftovers = 0;
    // The dot at the end of the prefix keeps kept.txt itself out of the count.
    for (const auto& e : std::filesystem::directory_iterator(home))
        leftovers += e.path().filename().string().starts_with("kept.txt.") ? 1 : 0;
    EXPECT_EQ(leftovers, 0) << "no temporary file is left behind";
}
