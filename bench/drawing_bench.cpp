// Drawing size benchmark: builds a drawing of N entities (lines, lightweight polylines and block
// references with attributes), saves it, reads it back and writes it as DXF. Prints per N the
// entities per second of each step, the file size and peak memory per entity, and how saving plus
// reading compares with writing and reading as many bytes with plain stdio. A second row per N does
// the same with lines only, the simplest entity, for the memory a plain entity costs.
//
//   drawing_bench [N ...]      (default: 10000 100000 1000000)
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
    for (std::uintmax_t left = bytes; left > 0;) {
        const std::size_t k = static_cast<std::size_t>(std::min<std::uintmax_t>(left, buf.size()));
        std::fwrite(buf.data(), 1, k, f);
        left -= k;
    }
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    while (std::fread(buf.data(), 1, buf.size(), f) > 0) {
    }
    std::fclose(f);
    const auto t1 = Clock::now();
    std::remove(path.c_str());
    return seconds(t0, t1);
}

int runOne(long n, const std::string& dir, bool linesOnly)
{
    kohost::KoHost::instance();
    const long base = residentKb();
    const std::string dwg = dir + "/bench.dwg", dxf = dir + "/bench.dxf";
    const std::wstring wdwg(dwg.begin(), dwg.end()), wdxf(dxf.begin(), dxf.end());

    auto t0 = Clock::now();
    auto* db = new KoDbDatabase(true, true);
    build(db, n, linesOnly);
    auto t1 = Clock::now();
    if (db->saveAs(wdwg.c_str()) != Kova::eOk)
        return 1;
    auto t2 = Clock::now();
    delete db;
    auto* back = new KoDbDatabase(false, true);
    auto t3 = Clock::now();
    if (back->readDwgFile(wdwg.c_str()) != Kova::eOk)
        return 2;
    auto t4 = Clock::now();
    if (back->dxfOut(wdxf.c_str()) != Kova::eOk)
        return 3;
    auto t5 = Clock::now();
    const long peak = peakKb();
    delete back;

    const std::uintmax_t bytes = std::filesystem::file_size(dwg);
    // The best of three, so that a busy machine does not flatter the drawing file.
    double plain = stdioSeconds(dir + "/plain.bin", bytes);
    for (int i = 0; i < 2; ++i)
        plain = std::min(plain, stdioSeconds(dir + "/plain.bin", bytes));
    const double save = seconds(t1, t2), read = seconds(t3, t4);
    std::printf("%9ld %-6s build %9.0f/s  save %9.0f/s  read %9.0f/s  dxf %9.0f/s  file %5.1f B/ent  "
                "peak %6.1f B/ent  (save+read)/stdio %5.2f\n",
                n, linesOnly ? "lines" : "mixed", n / seconds(t0, t1), n / save, n / read, n / seconds(t4, t5), double(bytes) / n,
                1024.0 * double(peak - base) / n, (save + read) / plain);
    std::fflush(stdout);
    std::remove(dwg.c_str());
    std::remove(dxf.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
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
                std::_Exit(runOne(n, dir, linesOnly));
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
