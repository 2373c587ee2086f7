// The byte archive of the graphics-marker cache files and the per-layout cache files.
#include "UtilsFixture.h"
#include "Utils/OxaMemoryMappedArchive.h"
#include "Utils/OxaUiDatabaseCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read. Binary
    // mode keeps line-end bytes as they are.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const std::vector<unsigned char>& bytes)
{
    // Truncating matters because the same path is rewritten with shorter contents, and no tail of
    // the earlier bytes may remain.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class MarkerCacheTest : public UtilsSession {
protected:
    fs::path file(const char* name) { return tempDir("cache") / name; }
};

TEST_F(MarkerCacheTest, StoredBytesComeBackAcrossWindows)
{
    const fs::path small = file("small");
    {
        // The archive lives in its own block because the file is cut to its real length when the
        // archive goes away. Its size is checked after that.
        OxaMemoryMappedArchive a(small.wstring().c_str(), OxaArchive::kStoring);
        ASSERT_TRUE(a.isOpen());
        const char five[] = "abcde";
        EXPECT_FALSE(a.write(five, 0)) << "nothing to write";
        EXPECT_TRUE(a.write(five, 5));
    }
    EXPECT_EQ(fs::file_size(small), 5u) << "cut to the bytes written";

    // More than two windows, written in pieces that straddle the window ends.
    const fs::path big = file("big");
    std::vector<unsigned char> data(2 * OxaMemoryMappedArchive::kWindowSize + 12345);
    // Neighbouring bytes always differ, starting 0, 221, 187, so a byte lost or doubled at a
    // window end shifts the rest and shows in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 7919) >> 3);
    {
        OxaMemoryMappedArchive a(big.wstring().c_str(), OxaArchive::kStoring);
        a.guard();
        // The last piece is shorter than the others, which is why the length is the smaller of the
        // step and what remains.
        for (size_t at = 0; at < data.size(); at += 1000003)
            ASSERT_TRUE(a.serialize(data.data() + at, static_cast<std::uint32_t>(std::min<size_t>(1000003, data.size() - at))));
        EXPECT_GE(a.capacity(), a.offset());
    }
    // The guard written first adds 4 bytes to the data.
    EXPECT_EQ(fs::file_size(big), data.size() + 4);
    std::vector<unsigned char> back(data.size());
    OxaMemoryMappedArchive in(big.wstring().c_str(), OxaArchive::kLoading);
    // Loading has to follow the order of storing: guard first, then the data. The same serialize
    // call writes in a storing archive and reads in a loading one.
    EXPECT_NO_THROW(in.guard());
    EXPECT_TRUE(in.serialize(back.data(), static_cast<std::uint32_t>(back.size())));
    // Compared inside EXPECT_TRUE so that a mismatch does not print both buffers.
    EXPECT_TRUE(back == data);
    unsigned char extra = 0;
    EXPECT_FALSE(in.read(&extra, 1)) << "nothing past the end";
}

TEST_F(MarkerCacheTest, DamagedFilesAreRefusedNotTrusted)
{
    const fs::path p = file("damaged");
    {
        OxaMemoryMappedArchive a(p.wstring().c_str(), OxaArchive::kStoring);
        a.guard();
        const std::uint32_t values[3] = {1, 2, 3};
        a.write(values, sizeof values);
    }
    const std::vector<unsigned char> good = bytesOf(p);
    // Four bytes of tag and three values of four bytes each.
    ASSERT_EQ(good.size(), 16u);
    EXPECT_EQ(std::vector<unsigned char>(good.begin(), good.begin() + 4),
              (std::vector<unsigned char>{0xF0, 0xC0, 0x00, 0x00}));

    // A flipped tag throws the archive's exception, by pointer.
    std::vector<unsigned char> flipped = good;
    // Inverting all bits of a byte is certain to change it; here 0xC0 becomes 0x3F.
    flipped[1] ^= 0xFF;
    writeBytes(p, flipped);
    {
        OxaMemoryMappedArchive a(p.wstring().c_str(), OxaArchive::kLoading);
        try {
            a.guard();
            ADD_FAILURE() << "a wrong tag must throw";
        } catch (OxaArchiveException* e) {
            EXPECT_EQ(e->code(), 1);
            // The exception is thrown as a pointer, so whoever catches it has to delete it.
            delete e;
        }
    }
    // A cut file gives what is left and says the rest is missing.
    for (size_t keep : {size_t(0), size_t(2), size_t(9)}) {
        SCOPED_TRACE(keep);
        writeBytes(p, std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(keep)));
        OxaMemoryMappedArchive a(p.wstring().c_str(), OxaArchive::kLoading);
        std::uint32_t values[3] = {0, 0, 0};
        bool threw = false;
        try {
            a.guard();
        } catch (OxaArchiveException* e) {
            threw = true;
            delete e;
        }
        // Keeping 0 or 2 bytes cuts the tag itself and the guard throws. Keeping 9 leaves the tag,
        // the first value and one byte of the second, so the guard passes and the 12-byte read
        // reports failure.
        EXPECT_EQ(threw, keep < 4);
        EXPECT_FALSE(a.read(values, sizeof values));
    }
    // A file that cannot be opened moves nothing; its guard throws like a wrong tag.
    OxaMemoryMappedArchive none((tempDir("cache") / "no" / "such" / "file").wstring().c_str(), OxaArchive::kLoading);
    EXPECT_FALSE(none.isOpen());
    std::uint32_t v = 0;
    EXPECT_FALSE(none.read(&v, 4));
    EXPECT_THROW(
        {
            try {
                none.guard();
            } catch (OxaArchiveException* e) {
                // EXPECT_THROW would drop the pointer and leak the object, so it is deleted here.
                // The rethrow passes on a pointer that is matched by type and must not be followed
                // any more.
                delete e;
                throw;
            }
        },
        OxaArchiveException*);
}

TEST_F(MarkerCacheTest, OneFilePerLayoutGoneWithTheCache)
{
    OxaRmCString prefix(L"x");
    ASSERT_TRUE(OxaUiDatabaseCache::createCacheName(prefix));
    // A braced GUID has 32 digits, 4 hyphens and 2 braces, 38 characters in all, so the opening
    // brace must stand that far from the end.
    EXPECT_EQ(prefix.Find(L'{'), prefix.GetLength() - 38) << "a braced GUID at the end";
    EXPECT_EQ(prefix.Find(L'.'), -1) << "no extension";

    fs::path model, sheet;
    {
        OxaUiDatabaseCache cache;
        cache.restoreGsMarkerMapOfLayout(OxaRmCString(L"Model"), nullptr);
        EXPECT_EQ(cache.fileCount(), 0) << "restoring a layout never cached does nothing";
        cache.cacheGsMarkerMapOfLayout(OxaRmCString(L"Model"), nullptr);
        const OxaRmCString first = cache.cacheFile(L"Model");
        cache.cacheGsMarkerMapOfLayout(OxaRmCString(L"Model"), nullptr);
        EXPECT_EQ(cache.cacheFile(L"Model"), first) << "the same file again";
        cache.cacheGsMarkerMapOfLayout(OxaRmCString(L"Sheet"), nullptr);
        EXPECT_NE(cache.cacheFile(L"Sheet"), first);
        // The paths are copied out while the cache is alive, because the files are looked for
        // again after it is destroyed.
        model = fs::path(first.GetString());
        sheet = fs::path(cache.cacheFile(L"Sheet").GetString());
        EXPECT_TRUE(fs::exists(model));
        // With a null second argument the file is still created, but nothing is written to it.
        EXPECT_EQ(fs::file_size(model), 0u);
        cache.restoreGsMarkerMapOfLayout(OxaRmCString(L"Sheet"), nullptr);
        EXPECT_TRUE(fs::exists(sheet));
    }
    EXPECT_FALSE(fs::exists(model));
    EXPECT_FALSE(fs::exists(sheet));
}

} // namespace
