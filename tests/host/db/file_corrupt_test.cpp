// Damaged drawing files: every cut and many flipped bytes give a status, never a crash, a leak or a
// half-read drawing.
#include "file_sample.h"

#include "db/file/KoDwgStream.h"

#include <cstring>
#include <limits>
#include <random>

namespace {

using namespace filetest;

class FileCorrupt : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        if (HasFatalFailure())
            return;
        buildSample(db);
        ASSERT_EQ(db->saveAs(path("good.dwg").c_str()), Kova::eOk);
        good = slurp(dir / "good.dwg");
        target = new KoDbDatabase();
        marker = append(target->modelSpaceId(), new KoDbCircle(KoGePoint3d(), KoGeVector3d::kZAxis, 1), target);
        before = filedContents(target);
    }
    void TearDown() override
    {
        delete target;
        FileTest::TearDown();
    }
    Kova::ErrorStatus readBytes(const std::string& bytes)
    {
        put(dir / "bad.dwg", bytes);
        return target->readDwgFile(path("bad.dwg").c_str());
    }
    // Puts the checksum right again, so that the reader has to cope with the damage itself.
    static void reseal(std::string& bytes)
    {
        const std::uint32_t crc = kohost::dwgChecksum(bytes.data(), bytes.size() - 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
    }
    void expectUntouched(const char* what)
    {
        EXPECT_TRUE(marker.isValid()) << what;
        EXPECT_TRUE(filedContents(target) == before) << what;
    }

    std::string good;
    KoDbDatabase* target = nullptr;
    KoDbObjectId marker;
    std::map<std::uint64_t, std::pair<std::wstring, std::vector<std::uint8_t>>> before;
};

TEST_F(FileCorrupt, EveryCutIsRefusedAndChangesNothing)
{
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        ASSERT_NE(readBytes(good.substr(0, cut)), Kova::eOk) << "cut at " << cut;
        ASSERT_TRUE(marker.isValid()) << "cut at " << cut;
    }
    expectUntouched("after all cuts");
    EXPECT_EQ(readBytes(good + "x"), Kova::eDwgNotRecoverable);
}

TEST_F(FileCorrupt, FlippedBytesAreCaughtByTheChecksum)
{
    std::mt19937 rng(20261226);
    for (int i = 0; i < 200; ++i) {
        std::string bad = good;
        const std::size_t at = rng() % (bad.size() - 4);
        bad[at] = static_cast<char>(bad[at] ^ (1 + rng() % 255));
        ASSERT_NE(readBytes(bad), Kova::eOk) << "byte " << at;
    }
    expectUntouched("after flips");
}

TEST_F(FileCorrupt, DamageBehindAGoodChecksumNeverCrashes)
{
    std::mt19937 rng(7);
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        std::string bad = good;
        for (int k = 0; k < 1 + i % 4; ++k) {
            const std::size_t at = rng() % (bad.size() - 4);
            bad[at] = static_cast<char>(rng());
        }
        reseal(bad);
        const Kova::ErrorStatus es = readBytes(bad);
        if (es != Kova::eOk) {
            ++refused;
            ASSERT_TRUE(marker.isValid()) << i;
            continue;
        }
        // Damage that still reads (a changed coordinate, say) gives a drawing that works as one.
        ASSERT_EQ(target->saveAs(path("again.dwg").c_str()), Kova::eOk) << i;
        KoDbDatabase again(false, true);
        ASSERT_EQ(again.readDwgFile(path("again.dwg").c_str()), Kova::eOk) << i;
        delete target;
        target = new KoDbDatabase();
        marker = append(target->modelSpaceId(), new KoDbCircle(KoGePoint3d(), KoGeVector3d::kZAxis, 1), target);
    }
    EXPECT_GT(refused, 100);
}

// A real no arc or ellipse of the host holds, written over one field behind a good checksum: the
// drawing is refused, rather than handing its walks a NaN or a parameter far past a turn to count
// chords and panels with.
TEST_F(FileCorrupt, AnglesAndParametersBeyondATurnAreRefused)
{
    // Values found nowhere else in the file, so that each names its one field.
    const double ellipseStart = 0.3183098861837907, ellipseEnd = 2.718281828459045;
    const double arcStart = 1.4142135623730951, arcEnd = 2.23606797749979;
    append(db->modelSpaceId(),
           new KoDbEllipse(KoGePoint3d(2, 2, 0), KoGeVector3d::kZAxis, KoGeVector3d(3, 0, 0), 0.5, ellipseStart,
                           ellipseEnd),
           db);
    append(db->modelSpaceId(), new KoDbArc(KoGePoint3d(), KoGeVector3d::kZAxis, 2, arcStart, arcEnd), db);
    ASSERT_EQ(db->saveAs(path("reals.dwg").c_str()), Kova::eOk);
    const std::string sound = slurp(dir / "reals.dwg");
    {
        KoDbDatabase check(false, true);
        ASSERT_EQ(check.readDwgFile(path("reals.dwg").c_str()), Kova::eOk);
    }

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (double field : {ellipseStart, ellipseEnd, arcStart, arcEnd}) {
        for (double value : {nan, inf, -inf, 1e300, -0.5, 7.0}) {
            std::string bad = sound;
            const std::string from(reinterpret_cast<const char*>(&field), 8);
            const std::size_t at = bad.find(from);
            ASSERT_NE(at, std::string::npos) << field;
            ASSERT_EQ(bad.find(from, at + 1), std::string::npos) << field;
            std::memcpy(bad.data() + at, &value, 8);
            reseal(bad);
            EXPECT_EQ(readBytes(bad), Kova::eDwgObjectImproperlyRead) << field << " made " << value;
        }
    }
    expectUntouched("after the refusals");
}

TEST_F(FileCorrupt, WhatIsNotADrawingGetsAClearStatus)
{
    std::string otherVersion = good;
    const std::int16_t v = 30;
    std::memcpy(otherVersion.data() + 10, &v, 2);
    reseal(otherVersion);
    // Below the oldest layout read, and past the one written.
    std::string olderLayout = good, newerLayout = good;
    olderLayout[8] = 0;
    newerLayout[8] = 4;
    reseal(olderLayout);
    reseal(newerLayout);
    const struct {
        const char* what;
        std::string bytes;
        Kova::ErrorStatus es;
    } cases[] = {
        {"empty", "", Kova::eDwgNotRecoverable},
        {"text", std::string(200, 'a'), Kova::eDwgNotRecoverable},
        {"unknown version", otherVersion, Kova::eInvalidDwgVersion},
        {"layout older than any", olderLayout, Kova::eDwgNotRecoverable},
        {"layout newer than the one written", newerLayout, Kova::eDwgNotRecoverable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readBytes(c.bytes), c.es) << c.what;
    EXPECT_EQ(target->readDwgFile(path("none.dwg").c_str()), Kova::eFileNotFound);
    EXPECT_EQ(target->readDwgFile(dir.wstring().c_str()), Kova::eFileAccessErr);
    expectUntouched("after the refusals");
}

} // namespace
