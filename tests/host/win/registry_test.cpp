/*
 * Checks a registry that lives in a JSON file under the home directory: what it stores, what it
 * refuses and how it behaves when the file is damaged, cannot be written or is shared. Tests write
 * through the registry calls, then drop the host or reload, so that the answers come from the file
 * and not from memory. Profiles are checked on top of this, as each one keeps its settings under
 * its own key. The last two tests fork real processes, each with its own host, to prove that one
 * writer does not undo the work of another.
 */
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "KoText.h"
#include "WinTestHome.h"
#include "ed/KoEdIo.h"
#include "win/KoRegistry.h"

namespace {

struct Typed {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
};

// Text is stored with its terminator, which the caller has to include in the size, so even an
// empty string takes one wchar_t.
std::vector<BYTE> wide(const std::wstring& s)
{
    std::vector<BYTE> b((s.size() + 1) * sizeof(wchar_t));
    std::memcpy(b.data(), s.c_str(), b.size());
    return b;
}

template <class T>
std::vector<BYTE> raw(T v)
{
    std::vector<BYTE> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// Also opens the key if it already exists, which several tests use to get a second handle. On
// failure it records the error and returns null, as an ASSERT cannot be used in a function that
// returns a value. The caller closes the handle.
HKEY create(HKEY root, const wchar_t* path)
{
    HKEY h = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr), ERROR_SUCCESS);
    return h;
}

void put(HKEY h, const wchar_t* name, DWORD type, const std::vector<BYTE>& data)
{
    EXPECT_EQ(RegSetValueExW(h, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

class RegistryTest : public WinTestHome {};

TEST_F(RegistryTest, EveryValueTypeSurvivesTheFileInOrder)
{
    // The list is built with an explicit length of 7, because a plain literal would end at the
    // first null. The added null and the one from wide give it the double terminator that
    // REG_MULTI_SZ uses.
    const std::vector<Typed> values = {
        {L"Name", REG_SZ, wide(L"Plan \u00e9tage \u4e2d")},
        {L"Empty", REG_SZ, wide(L"")},
        {L"Path", REG_EXPAND_SZ, wide(L"%TEMP%\\x")},
        {L"Count", REG_DWORD, raw<std::uint32_t>(0xDEADBEEF)},
        {L"Big", REG_QWORD, raw<std::uint64_t>(0x0123456789ABCDEFull)},
        {L"Blob", REG_BINARY, {0, 1, 2, 254, 255}},
        {L"List", REG_MULTI_SZ, wide(std::wstring(L"one\0two", 7) + L'\0')},
        {L"Odd", REG_DWORD, {1, 2, 3}}, // kept as given, though not a valid DWORD
        {L"", REG_SZ, wide(L"default")},
    };
    HKEY h = create(HKEY_CURRENT_USER, L"Software\\RegTest\\Deep");
    for (const Typed& v : values)
        put(h, v.name, v.type, v.data);
    RegCloseKey(h);

    kohost::KoHost::reset(); // a new host reads the file again
    // The path differs from the created one in case and has a trailing backslash, yet must reach
    // the same key.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\REGTEST\\deep\\", 0, KEY_READ, &h), ERROR_SUCCESS);
    for (DWORD i = 0; i < values.size(); ++i) {
        wchar_t name[64];
        // Both sizes go in as capacity and come out as the length used, so they are set anew for
        // each value. The name is measured in characters without its terminator, the data in
        // bytes.
        DWORD nameSize = 64, type = 0, size = 256;
        BYTE data[256];
        ASSERT_EQ(RegEnumValueW(h, i, name, &nameSize, nullptr, &type, data, &size), ERROR_SUCCESS) << i;
        EXPECT_STREQ(name, values[i].name);
        EXPECT_EQ(nameSize, std::wcslen(values[i].name));
        EXPECT_EQ(type, values[i].type) << kohost::toUtf8(name);
        EXPECT_EQ(std::vector<BYTE>(data, data + size), values[i].data) << kohost::toUtf8(name);
    }
    wchar_t name[64];
    DWORD nameSize = 64;
    // The index one past the last value ends the enumeration; the outputs that are not wanted may
    // be null.
    EXPECT_EQ(RegEnumValueW(h, static_cast<DWORD>(values.size()), name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(h);

    auto j = nlohmann::json::parse(readFile(home + "/registry.json"));
    // Index 3 is Count, because the file keeps values in the order they were set.
    EXPECT_EQ(j["HKEY_CURRENT_USER"]["keys"]["Software"]["keys"]["RegTest"]["keys"]["Deep"]["values"][3]["data"],
              0xDEADBEEFu)
        << "values are stored readably";
}

TEST_F(RegistryTest, QueriesAccessAndDeletion)
{
    HKEY w = create(HKEY_LOCAL_MACHINE, L"Software\\RegTest\\Sub");
    put(w, L"Text", REG_SZ, wide(L"abcdef"));

    // Sizes: asked with no buffer, refused into a small one.
    DWORD type = 0, size = 0;
    // With no buffer the call only reports the size: six letters and the terminator make 7 wide
    // characters.
    ASSERT_EQ(RegQueryValueExW(w, L"TEXT", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7 * sizeof(wchar_t));
    BYTE small[8];
    size = sizeof small;
    // The data does not fit into 8 bytes, so the call fails but still sets size to what is needed.
    EXPECT_EQ(RegQueryValueExW(w, L"Text", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7 * sizeof(wchar_t));
    EXPECT_EQ(RegQueryValueExW(w, L"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    HKEY r = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\RegTest\\Sub", 0, KEY_READ, &r), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(r, L"Text", 0, REG_SZ, small, 4), ERROR_ACCESS_DENIED) << "opened for reading";
    // Starts non-null so that the check below proves a failed open clears the handle.
    HKEY none = reinterpret_cast<HKEY>(this);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\NoSuchKey", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(none, nullptr);

    // This opens the key that already exists as the parent of Sub, and Sub is its only subkey.
    HKEY parent = create(HKEY_LOCAL_MACHINE, L"Software\\RegTest");
    DWORD subkeys = 0, values = 0;
    EXPECT_EQ(RegQueryInfoKeyW(parent, &subkeys, &values), ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 1u);
    EXPECT_EQ(RegDeleteValueW(w, L"text"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(w, L"text"), ERROR_FILE_NOT_FOUND);
    // Closing the handle does not remove the key, so Leaf still keeps Sub from being deleted on
    // its own; RegDeleteTreeW takes both.
    HKEY leaf = create(w, L"Leaf");
    RegCloseKey(leaf);
    EXPECT_EQ(RegDeleteKeyW(parent, L"Sub"), ERROR_ACCESS_DENIED) << "it still has a subkey";
    EXPECT_EQ(RegDeleteTreeW(parent, L"Sub"), ERROR_SUCCESS);
    // Handles to a deleted key stay valid handles but reach nothing.
    EXPECT_EQ(RegQueryValueExW(r, L"Text", nullptr, &type, nullptr, &size), ERROR_KEY_DELETED);
    for (HKEY h : {w, r, parent})
        EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // Closing a handle ends it for good, unlike deleting its key, which leaves it open but
    // useless.
    EXPECT_EQ(RegCloseKey(w), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(w, L"Text", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ProfileSwitchKeepsEachProfilesSettings)
{
    EXPECT_EQ(kohost::currentProfile(), kohost::kDefaultProfile);
    // The key is looked up on each call, so the same lambda writes to whichever profile is current
    // at that moment.
    auto writeUnderProfile = [](const std::wstring& v) {
        HKEY h = create(HKEY_CURRENT_USER, (kohost::currentProfileKey() + L"\\General").c_str());
        put(h, L"Color", REG_SZ, wide(v));
        RegCloseKey(h);
    };
    auto readUnderProfile = [] {
        HKEY h;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (kohost::currentProfileKey() + L"\\General").c_str(), 0, KEY_READ, &h))
            return std::wstring(L"<none>");
        wchar_t buf[64] = {};
        DWORD size = sizeof buf;
        RegQueryValueExW(h, L"Color", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(h);
        return std::wstring(buf);
    };
    writeUnderProfile(L"red");
    ASSERT_TRUE(kohost::setCurrentProfile(L"Drafting"));
    EXPECT_EQ(kohost::currentProfileKey(), L"Software\\Morvik\\Profiles\\Drafting");
    EXPECT_EQ(readUnderProfile(), L"<none>");
    writeUnderProfile(L"blue");

    // The choice of profile must itself be stored, since the new host has to come up with
    // Drafting.
    kohost::KoHost::reset();
    EXPECT_EQ(kohost::currentProfile(), L"Drafting");
    EXPECT_EQ(readUnderProfile(), L"blue");
    ASSERT_TRUE(kohost::setCurrentProfile(kohost::kDefaultProfile));
    EXPECT_EQ(readUnderProfile(), L"red");
    EXPECT_EQ(kohost::profiles().size(), 2u);
    // The name becomes one step of the key path, so a backslash would reach a nested key and an
    // empty name the Profiles key itself.
    EXPECT_FALSE(kohost::setCurrentProfile(L"a\\b"));
    EXPECT_FALSE(kohost::setCurrentProfile(L""));
}

TEST_F(RegistryTest, DamagedFileIsKeptAsideAndReplaced)
{
    // The damage goes from broken text to valid JSON of the wrong shape: a cut file, no JSON, an
    // array at the top, values that are not a list, a DWORD (type 4) holding a word, a key name
    // with a backslash, and binary data (type 3) with an odd number of hex digits.
    const char* damaged[] = {
        "{\"format\": \"morvik-registry\", \"HKEY_CURRENT_USER\": {\"values\": [",
        "not json at all",
        "[1, 2, 3]",
        "{\"format\": \"morvik-registry\", \"HKEY_CURRENT_USER\": {\"values\": {}}}",
        "{\"format\": \"morvik-registry\", \"HKEY_CURRENT_USER\": {\"values\": [{\"name\": \"x\", \"type\": 4, "
        "\"data\": \"four\"}]}}",
        "{\"format\": \"morvik-registry\", \"HKEY_LOCAL_MACHINE\": {\"keys\": {\"a\\\\b\": {}}}}",
        "{\"format\": \"morvik-registry\", \"HKEY_LOCAL_MACHINE\": {\"values\": [{\"name\": \"x\", \"type\": 3, "
        "\"hex\": \"abc\"}]}}",
    };
    for (const char* text : damaged) {
        // The reset comes before the damaged text is written, so that the host reads it at its
        // first registry call.
        kohost::KoHost::reset();
        std::ofstream(home + "/registry.json") << text;
        HKEY h;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"", 0, KEY_READ, &h), ERROR_SUCCESS) << text;
        // Starts at 99, so a count of 0 must have been set by the call.
        DWORD values = 99;
        RegQueryInfoKeyW(h, nullptr, &values);
        EXPECT_EQ(values, 0u) << text;
        RegCloseKey(h);
        EXPECT_NE(kohost::outputLog().find(L"damaged"), std::wstring::npos) << text;
        // Each round has to replace the copy set aside by the round before, as the text must match
        // this one exactly.
        EXPECT_EQ(readFile(home + "/registry.json.corrupt"), text);
        EXPECT_TRUE(nlohmann::json::accept(readFile(home + "/registry.json"))) << "replaced by an empty store";
    }
}

TEST_F(RegistryTest, UnwritableHomeIsReportedOnceAndChangesStayInMemory)
{
    // A plain file in the middle of the path means the home directory cannot be created, whatever
    // the user's permissions are.
    std::ofstream(home + "/plainfile") << "x";
    setenv("MORVIK_HOME", (home + "/plainfile/sub").c_str(), 1);
    kohost::KoHost::reset();
    HKEY h = create(HKEY_CURRENT_USER, L"Software\\RegTest");
    // Each write reports success although nothing reaches the disk. Two are made so that a message
    // repeated for every failure would be found by the second search.
    put(h, L"A", REG_DWORD, raw<std::uint32_t>(1));
    put(h, L"B", REG_DWORD, raw<std::uint32_t>(2));
    std::wstring log = kohost::outputLog();
    size_t first = log.find(L"Cannot write the registry file");
    ASSERT_NE(first, std::wstring::npos);
    EXPECT_EQ(log.find(L"Cannot write the registry file", first + 1), std::wstring::npos);
    std::uint32_t b = 0;
    DWORD size = sizeof b;
    EXPECT_EQ(RegQueryValueExW(h, L"B", nullptr, nullptr, reinterpret_cast<BYTE*>(&b), &size), ERROR_SUCCESS);
    EXPECT_EQ(b, 2u);
    RegCloseKey(h);
}

namespace {

// Returns 0 both for a stored zero and for any failure, so a caller who must tell them apart has
// to look at status. That is set by the open if the key is missing and by the query otherwise.
std::uint32_t number(const wchar_t* key, const wchar_t* name, LONG& status)
{
    HKEY h = nullptr;
    status = RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h);
    if (status != ERROR_SUCCESS)
        return 0;
    std::uint32_t v = 0;
    DWORD size = sizeof v;
    status = RegQueryValueExW(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(h);
    return v;
}

// Runs `work` in another process with its own host on the same registry file.
void inOtherProcess(const std::function<void()>& work)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The fork copied the parent's host with all it had read, so the child drops it and starts
        // from the file.
        kohost::KoHost::reset();
        work();
        // _exit ends the child without running the remaining tests or TearDown, which would delete
        // the home directory the parent still uses. Failed checks in the child reach the parent
        // only through this exit code.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace

// Two sessions on one registry file: each write keeps what the other wrote since it read the file.
TEST_F(RegistryTest, TwoProcessesOnOneFileKeepEachOthersChanges)
{
    // The handle stays open while the other process works, so this host still holds Old and Shared
    // as 1 when it writes again.
    HKEY mine = create(HKEY_CURRENT_USER, L"Software\\RegTest");
    put(mine, L"Old", REG_DWORD, raw<std::uint32_t>(1));
    put(mine, L"Shared", REG_DWORD, raw<std::uint32_t>(1));
    inOtherProcess([] {
        HKEY other = create(HKEY_CURRENT_USER, L"Software\\RegTest");
        put(other, L"Theirs", REG_DWORD, raw<std::uint32_t>(2));
        put(other, L"Shared", REG_DWORD, raw<std::uint32_t>(2));
        EXPECT_EQ(RegDeleteValueW(other, L"Old"), ERROR_SUCCESS);
        RegCloseKey(other);
        HKEY gone = create(HKEY_CURRENT_USER, L"Software\\Gone");
        RegCloseKey(gone);
    });
    // This process has not seen any of that, and changes something else.
    put(mine, L"Mine", REG_DWORD, raw<std::uint32_t>(3));
    RegCloseKey(mine);
    // This process may know Gone from the file by now. Its next write, of Later, must not bring
    // the key back.
    inOtherProcess([] { EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Gone"), ERROR_SUCCESS); });
    put(create(HKEY_CURRENT_USER, L"Software\\Later"), L"X", REG_DWORD, raw<std::uint32_t>(4));

    kohost::reloadRegistry();
    LONG status = 0;
    EXPECT_EQ(number(L"Software\\RegTest", L"Theirs", status), 2u);
    // Only the other process changed Shared after both had it, so writing Mine must not put the
    // older 1 back.
    EXPECT_EQ(number(L"Software\\RegTest", L"Shared", status), 2u) << "the later write wins";
    EXPECT_EQ(number(L"Software\\RegTest", L"Mine", status), 3u);
    number(L"Software\\RegTest", L"Old", status);
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND) << "a deletion by the other process stays";
    // The key itself is gone, so the status comes from the failed open and the value name does not
    // matter.
    number(L"Software\\Gone", L"", status);
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(number(L"Software\\Later", L"X", status), 4u);
}

// Processes writing at the same time lose nothing: the lock orders their re-reads and writes.
TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNothing)
{
    // That makes 100 values with distinct names, P0V0 to P3V24, so no write may replace another
    // and each loss can be counted.
    constexpr int kProcesses = 4, kValues = 25;
    std::vector<pid_t> pids;
    for (int p = 0; p < kProcesses; ++p) {
        // All children are started before any is waited for, so that their writes overlap.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            kohost::KoHost::reset();
            HKEY h = create(HKEY_CURRENT_USER, L"Software\\RegTest");
            for (int i = 0; i < kValues; ++i)
                put(h, (L"P" + std::to_wstring(p) + L"V" + std::to_wstring(i)).c_str(), REG_DWORD,
                    raw<std::uint32_t>(static_cast<std::uint32_t>(i)));
            RegCloseKey(h);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The writing happened in other hosts, so this one has to read the file again after the last
    // child has ended.
    kohost::reloadRegistry();
    int missing = 0;
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kValues; ++i) {
            LONG status = 0;
            const std::wstring name = L"P" + std::to_wstring(p) + L"V" + std::to_wstring(i);
            // The status is needed as well, because the first value of each process is 0, which
            // number also returns for a missing one.
            if (number(L"Software\\RegTest", name.c_str(), status) != static_cast<std::uint32_t>(i) ||
                status != ERROR_SUCCESS)
                ++missing;
        }
    EXPECT_EQ(missing, 0);
}
