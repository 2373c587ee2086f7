#include "db/file/KoDwgStream.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <string>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

class FileStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testFolder("kodwgstream-");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    static std::string slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static Kova::ErrorStatus save(const fs::path& p, const std::string& s, bool backup = false)
    {
        kohost::KoDwgOutFile out;
        if (Kova::ErrorStatus es = out.open(p.wstring()))
            return es;
        out.write(s.data(), s.size());
        return out.commit(backup);
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

TEST(FileChecksum, BothFormsMatchTheStandardCheckValueInPiecesAndWhole)
{
    const std::string s = "123456789";
    for (auto crc : {&kohost::dwgChecksum, &kohost::dwgChecksumPortable}) {
        EXPECT_EQ(crc(s.data(), s.size(), 0), 0xE3069283u);
        // Continuing over pieces of every split (the 8-byte steps and the tail) gives the same value.
        for (std::size_t cut = 0; cut <= s.size(); ++cut)
            EXPECT_EQ(crc(s.data() + cut, s.size() - cut, crc(s.data(), cut, 0)), 0xE3069283u) << cut;
    }
    std::string big(100003, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7919);
    EXPECT_EQ(kohost::dwgChecksum(big.data(), big.size()), kohost::dwgChecksumPortable(big.data(), big.size()));
    // Long runs are summed in parallel pieces of 12 KiB: lengths on and beside their edges, from
    // offsets that are not 8-aligned, continued from a value of an earlier piece.
    for (std::size_t length : {12287u, 12288u, 12289u, 24576u, 24583u, 36871u, 99999u})
        for (std::size_t offset : {0u, 3u}) {
            const std::uint32_t before = kohost::dwgChecksumPortable(big.data(), 11);
            EXPECT_EQ(kohost::dwgChecksum(big.data() + offset, length, before),
                      kohost::dwgChecksumPortable(big.data() + offset, length, before))
                << length << "+" << offset;
        }
}

TEST(FileChecksum, SumsOfRunsJoinIntoTheSumOfTheWhole)
{
    std::string big(70001, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 40503u >> 3);
    const std::uint32_t whole = kohost::dwgChecksum(big.data(), big.size());
    // Empty runs on either side, short runs, and runs longer than the parallel lanes.
    for (std::size_t cut : {0u, 1u, 7u, 8u, 4096u, 12289u, 69999u, 70001u}) {
        const std::uint32_t first = kohost::dwgChecksum(big.data(), cut);
        const std::uint32_t second = kohost::dwgChecksum(big.data() + cut, big.size() - cut);
        EXPECT_EQ(kohost::dwgChecksumJoin(first, second, big.size() - cut), whole) << cut;
    }
    // Three runs, joined left to right.
    const std::uint32_t a = kohost::dwgChecksum(big.data(), 100), b = kohost::dwgChecksum(big.data() + 100, 30000),
                        c = kohost::dwgChecksum(big.data() + 30100, big.size() - 30100);
    EXPECT_EQ(kohost::dwgChecksumJoin(kohost::dwgChecksumJoin(a, b, 30000), c, big.size() - 30100), whole);
}

TEST_F(FileStream, CommitReplacesTheTargetAndLeavesNoTemporaryFile)
{
    fs::path p = dir / "a.dwg";
    put(p, "old");
    ASSERT_EQ(save(p, std::string(3u << 20, 'x')), Kova::eOk); // larger than the buffer
    EXPECT_EQ(slurp(p), std::string(3u << 20, 'x'));
    EXPECT_EQ(entries(), 1u);
}

// Bytes that differ from one MiB to the next, so that pieces written or read out of order show.
std::string varied(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 2654435761u) >> 13);
    return s;
}

TEST_F(FileStream, ManySmallWritesOverSeveralBuffersArriveInOrderWithTheirChecksum)
{
    const std::string bytes = varied((7u << 19) + 12345); // three and a half buffers and a bit
    fs::path p = dir / "a.dwg";
    kohost::KoDwgOutFile out;
    ASSERT_EQ(out.open(p.wstring()), Kova::eOk);
    for (std::size_t at = 0, step = 1; at < bytes.size(); at += step, step = step % 997 + 13)
        out.write(bytes.data() + at, std::min(step, bytes.size() - at));
    // Asked while full buffers may still be on their way to the file.
    EXPECT_EQ(out.checksum(), kohost::dwgChecksumPortable(bytes.data(), bytes.size()));
    EXPECT_EQ(out.written(), bytes.size());
    ASSERT_EQ(out.commit(false), Kova::eOk);
    EXPECT_EQ(slurp(p), bytes);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileStream, RunsHandedOverWithTheirSumsArriveInOrderAmongPlainWrites)
{
    const std::string bytes = varied((9u << 19) + 777);
    fs::path p = dir / "a.dwg";
    kohost::KoDwgOutFile out;
    ASSERT_EQ(out.open(p.wstring()), Kova::eOk);
    kohost::KoDwgBytes run;
    std::size_t at = 0;
    for (std::size_t k = 0; at < bytes.size(); ++k) {
        // Plain writes that fill buffers, then runs of many sizes, some larger than a buffer; the
        // room given back is reused and may be larger than the run put in it.
        const std::size_t n = std::min(bytes.size() - at, k % 3 == 0 ? std::size_t{300001} : 1000 + k * 40503 % (3u << 20));
        if (k % 3 == 0) {
            out.write(bytes.data() + at, n);
        } else {
            if (run.size() < n)
                run.resize(n);
            std::memcpy(run.data(), bytes.data() + at, n);
            out.writeSummed(run, n, kohost::dwgChecksum(bytes.data() + at, n));
        }
        at += n;
    }
    EXPECT_EQ(out.written(), bytes.size());
    EXPECT_EQ(out.checksum(), kohost::dwgChecksumPortable(bytes.data(), bytes.size()));
    ASSERT_EQ(out.commit(false), Kova::eOk);
    EXPECT_EQ(slurp(p), bytes);
}

TEST_F(FileStream, AnAbandonedLargeWriteLeavesNeitherTargetNorTemporaryFile)
{
    fs::path p = dir / "a.dwg";
    put(p, "old");
    {
        kohost::KoDwgOutFile out;
        ASSERT_EQ(out.open(p.wstring()), Kova::eOk);
        const std::string bytes = varied(5u << 20);
        out.write(bytes.data(), bytes.size());
    }
    EXPECT_EQ(slurp(p), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileStream, ViewsGiveTheBytesInPlaceAcrossRefillsAndRefuseWhatCannotBeHad)
{
    const std::string bytes = varied((6u << 19) + 77);
    fs::path p = dir / "in.bin";
    put(p, bytes);
    kohost::KoDwgInFile in;
    ASSERT_EQ(in.open(p.wstring()), Kova::eOk);
    EXPECT_FALSE(in.fitsBuffer((1u << 20) + 1));
    EXPECT_EQ(in.view((1u << 20) + 1), nullptr);
    std::size_t at = 0;
    // Pieces that straddle the end of the buffer, alternating with plain reads.
    for (std::size_t n : {1000u, 1048000u, 5000u, 1u << 20, 3u, 700000u}) {
        const unsigned char* v = in.view(n);
        ASSERT_NE(v, nullptr) << at;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(v), n), bytes.substr(at, n)) << at;
        at += n;
        char b[5];
        ASSERT_TRUE(in.read(b, sizeof b));
        EXPECT_EQ(std::string(b, sizeof b), bytes.substr(at, sizeof b));
        at += sizeof b;
    }
    EXPECT_EQ(in.view(in.remaining() + 1), nullptr);
    EXPECT_EQ(in.remaining(), bytes.size() - at);
    ASSERT_NE(in.view(in.remaining()), nullptr);
    EXPECT_EQ(in.checksum(), kohost::dwgChecksumPortable(bytes.data(), bytes.size()));
}

TEST_F(FileStream, BackupKeepsThePreviousFileBesideTheNewOne)
{
    fs::path p = dir / "a.dwg";
    put(p, "old");
    ASSERT_EQ(save(p, "new", true), Kova::eOk);
    EXPECT_EQ(slurp(p), "new");
    EXPECT_EQ(slurp(dir / "a.bak"), "old");
    ASSERT_EQ(save(dir / "b.dwg", "first", true), Kova::eOk); // nothing to back up
    EXPECT_FALSE(fs::exists(dir / "b.bak"));
}

// Handles this process holds on files of the folder that no name reaches any more.
std::size_t handlesOnGoneFiles(const fs::path& dir)
{
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        const std::string to = fs::read_symlink(e.path(), ec).string();
        n += !ec && to.rfind(dir.string(), 0) == 0 && to.find(" (deleted)") != std::string::npos;
    }
    return n;
}

TEST_F(FileStream, ALargeFileTheCommitReplacesIsLetGoAndABackupKeepsItWhole)
{
    const std::string old = varied(9u << 20), fresh = varied((3u << 20) + 5);
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with a backup" : "without one");
        fs::path p = dir / (backup ? "b.dwg" : "a.dwg");
        put(p, old);
        ASSERT_EQ(save(p, fresh, backup), Kova::eOk);
        EXPECT_EQ(slurp(p), fresh);
        if (backup) {
            EXPECT_EQ(slurp(dir / "b.bak"), old);
        }
        // The old file goes on a thread of its own: soon, not necessarily by now.
        for (int i = 0; i < 200 && handlesOnGoneFiles(dir) > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(handlesOnGoneFiles(dir), 0u);
    }
    EXPECT_EQ(entries(), 3u);
}

TEST_F(FileStream, AnAbandonedWriteLeavesTheTargetAsItWas)
{
    fs::path p = dir / "a.dwg";
    put(p, "old");
    {
        kohost::KoDwgOutFile out;
        ASSERT_EQ(out.open(p.wstring()), Kova::eOk);
        out.write("partial", 7);
    }
    EXPECT_EQ(slurp(p), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileStream, UnwritableTargetsAreRefusedAndKept)
{
    fs::path ro = dir / "ro.dwg";
    put(ro, "keep");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(save(ro, "new"), Kova::eFileAccessErr);
    EXPECT_EQ(slurp(ro), "keep");

    fs::create_directory(dir / "sub");
    EXPECT_EQ(save(dir / "sub", "new"), Kova::eFileAccessErr); // a folder
    EXPECT_EQ(save(dir / "missing" / "a.dwg", "new"), Kova::eFileNotFound);
    put(dir / "file", "x");
    EXPECT_NE(save(dir / "file" / "a.dwg", "new"), Kova::eOk); // a file used as a folder
    EXPECT_EQ(entries(), 3u);
}

TEST_F(FileStream, ReadsRefuseToRunPastTheEnd)
{
    fs::path p = dir / "in.bin";
    put(p, "abcdef");
    kohost::KoDwgInFile in;
    EXPECT_EQ(kohost::KoDwgInFile().open((dir / "none").wstring()), Kova::eFileNotFound);
    ASSERT_EQ(in.open(p.wstring()), Kova::eOk);
    char buf[8] = {};
    EXPECT_TRUE(in.read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_FALSE(in.read(buf, 3));
    EXPECT_EQ(in.remaining(), 2u);
    EXPECT_TRUE(in.read(buf, 2));
    EXPECT_EQ(in.checksum(), kohost::dwgChecksum("abcdef", 6));
}

} // namespace
