// Drawing size benchmark: builds a drawing of N entities (lines, lightweight polylines and block
// references with attributes), saves it, reads it back and writes it as DXF. Prints per N the
// entities per second of each step, the file size and peak memory per entity, and how saving plus
// reading compares with writing and reading as many bytes with plain stdio. A second row per N does
// the same with lines only, the simplest entity, for the memory a plain entity costs.
//
//   drawing_bench [-r REPEATS] [N ...]      (default: 5 repeats; 10000 100000 1000000)
//
// Save, read and the stdio baseline take turns REPEATS times in one process, so that each ratio
// compares runs taken under the same load; the row gives the medians, and the ratio's median and
// range over the repeats. The first turn saves the drawing built, each later one the drawing the
// turn before read back. Neither side asks the system to sync the file to the disk (the save does
// not call fsync, nor does the baseline): both end when the bytes are in the page cache. Like the
// save, the baseline makes a new file each time; it writes from one warm 1 MiB buffer in pieces of
// that size, and reads the file back the same way.
//
// Each N runs in a child process of its own, so that its peak memory is its own.
#include "BenchBlocks.h"
#include "KoHost.h"
#include "db/entities/KoDbEntities.h"
#include "kodb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peakKb()
{
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

KoDbObjectId makeBlock(KoDbDatabase* db)
{
    return addBenchBlock(db, L"Tag",
                         {new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)),
                          new KoDbAttributeDefinition(KoGePoint3d(0, 0.2, 0), L"", L"ID", L"Id", 0.2),
                          new KoDbAttributeDefinition(KoGePoint3d(0, 0.5, 0), L"", L"ROOM", L"Room", 0.2)});
}

void build(KoDbDatabase* db, long n, bool linesOnly)
{
    const KoDbObjectId block = makeBlock(db);
    KoDbBlockTableRecord* ms = nullptr;
    kodbOpenObject(ms, db->modelSpaceId(), KoDb::kForWrite);
    wchar_t text[32];
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
        KoDbEntity* e;
        switch (linesOnly ? 0 : i % 3) {
        case 0: e = new KoDbLine(KoGePoint3d(x, y, 0), KoGePoint3d(x + 0.5, y + 0.5, 0)); break;
        case 1: {
            auto* pl = new KoDbPolyline();
            pl->addVertexAt(0, KoGePoint2d(x, y));
            pl->addVertexAt(1, KoGePoint2d(x + 0.5, y));
            pl->addVertexAt(2, KoGePoint2d(x + 0.5, y + 0.5), 0.4);
            pl->addVertexAt(3, KoGePoint2d(x, y + 0.5));
            pl->setClosed(true);
            e = pl;
            break;
        }
        default: e = new KoDbBlockReference(KoGePoint3d(x, y, 0), block); break;
        }
        e->setDatabaseDefaults(db);
        ms->appendKoDbEntity(e);
        if (auto* ref = KoDbBlockReference::cast(e)) {
            std::swprintf(text, 32, L"%ld", i);
            for (const wchar_t* tag : {L"ID", L"ROOM"}) {
                auto* a = new KoDbAttribute(KoGePoint3d(x, y + 0.2, 0), text, tag, 0.2);
                a->setDatabaseDefaults(db);
                ref->appendAttribute(a);
                a->close();
            }
        }
        e->close();
    }
    ms->close();
}

// Writes and reads back `bytes` bytes with stdio in the same 1 MiB pieces the drawing file uses.
double stdioSeconds(const std::string& path, std::uintmax_t bytes)
{
    std::vector<char> buf(1 << 20, 'x');
    const auto t0 = Clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return -1;
    for (std::uintmax_t left = bytes; left > 0;) {
        const std::size_t k = static_cast<std::size_t>(std::min<std::uintmax_t>(left, buf.size()));
        std::fwrite(buf.data(), 1, k, f);
        left -= k;
    }
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    while (std::fread(buf.data(), 1, buf.size(), f) > 0) {
    }
    std::fclose(f);
    const auto t1 = Clock::now();
    std::remove(path.c_str());
    return seconds(t0, t1);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int runOne(long n, const std::string& dir, bool linesOnly, int repeats)
{
    kohost::KoHost::instance();
    const long base = residentKb();
    const std::string dwg = dir + "/bench.dwg", dxf = dir + "/bench.dxf";
    const std::wstring wdwg(dwg.begin(), dwg.end()), wdxf(dxf.begin(), dxf.end());

    auto t0 = Clock::now();
    auto* db = new KoDbDatabase(true, true);
    build(db, n, linesOnly);
    const double buildTime = seconds(t0, Clock::now());
    std::vector<double> saves, reads, plains, ratios;
    double dxfTime = 0;
    long peak = 0;
    std::uintmax_t bytes = 0;
    for (int r = 0; r < repeats; ++r) {
        // A new file each time, as the baseline's, rather than one renamed over the last.
        std::remove(dwg.c_str());
        auto t1 = Clock::now();
        if (db->saveAs(wdwg.c_str()) != Kova::eOk)
            return 1;
        auto t2 = Clock::now();
        // One drawing at a time, so that the peak is that of one: the next turn saves what was read.
        delete db;
        auto* back = new KoDbDatabase(false, true);
        auto t3 = Clock::now();
        if (back->readDwgFile(wdwg.c_str()) != Kova::eOk)
            return 2;
        auto t4 = Clock::now();
        if (r == 0) {
            if (back->dxfOut(wdxf.c_str()) != Kova::eOk)
                return 3;
            dxfTime = seconds(t4, Clock::now());
            std::remove(dxf.c_str());
            // Of the first turn alone, that of the drawing built and of the one read back: later
            // turns only add what their heaps keep between them.
            peak = peakKb();
        }
        db = back;
        bytes = std::filesystem::file_size(dwg);
        const double plain = stdioSeconds(dir + "/plain.bin", bytes);
        if (plain <= 0)
            return 4;
        saves.push_back(seconds(t1, t2));
        reads.push_back(seconds(t3, t4));
        plains.push_back(plain);
        ratios.push_back((saves.back() + reads.back()) / plain);
    }
    delete db;

    const double save = median(saves), read = median(reads);
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%9ld %-6s build %9.0f/s  save %9.0f/s %7.1f ms  read %9.0f/s %7.1f ms  stdio %7.1f ms  dxf %9.0f/s  "
                "file %5.1f B/ent  peak %6.1f B/ent  (save+read)/stdio %5.2f (%.2f-%.2f, aim <= 3)\n",
                n, linesOnly ? "lines" : "mixed", n / buildTime, n / save, 1e3 * save, n / read, 1e3 * read,
                1e3 * median(plains), n / dxfTime, double(bytes) / n, 1024.0 * double(peak - base) / n, median(ratios),
                *lo, *hi);
    std::fflush(stdout);
    std::remove(dwg.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    int repeats = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-r" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    char tmpl[] = "/tmp/drawing-bench-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir)
        return 1;
    int failed = 0;
    for (long n : sizes)
        for (bool linesOnly : {false, true}) {
            const pid_t pid = ::fork();
            if (pid == 0)
                std::_Exit(runOne(n, dir, linesOnly, repeats));
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::printf("%9ld  failed (%d)\n", n, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                failed = 1;
            }
        }
    ::rmdir(dir);
    return failed;
}
