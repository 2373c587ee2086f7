// The export of drawings with 1k, 10k and 100k add-on objects: time per object, and the export's
// time against a plain save and reload of the same drawing; and that save and reload per add-on
// object against a drawing of as many lines. Each figure is printed with its aim.
#include "ModuleBenchHost.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "OxaDbWall.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ExportHost : public ModuleBenchHost {
public:
    ExportHost() : ModuleBenchHost("export") {}
    // A new document whose drawing holds n walls, saved in the scratch folder; the seconds of that
    // first save, which records the walls' graphics, or -1 when it failed. With plain, lines in the
    // walls' places: what a host entity costs.
    double newDrawing(int n, bool plain = false)
    {
        kodocManager()->appContextNewDocument(L"");
        KoDbDatabase* d = db();
        KoDbObjectPointer<KoDbBlockTableRecord> space(d->modelSpaceId(), KoDb::kForWrite);
        for (int i = 0; i < n; ++i) {
            const double x = (i % 100) * 3.0, y = (i / 100) * 3.0;
            KoDbEntity* e = plain ? static_cast<KoDbEntity*>(new KoDbLine(KoGePoint3d(x, y, 0), KoGePoint3d(x + 2, y, 0)))
                                  : new OxaDbWall(KoGePoint3d(x, y, 0), KoGePoint3d(x + 2, y, 0), 0.2, 3);
            e->setDatabaseDefaults(d);
            space->appendKoDbEntity(e);
            e->close();
        }
        space.close();
        // A name of its own, also when a drawing of the same size was made before: a document may
        // not save over the file another document holds.
        const fs::path plan =
            file((plain ? "lines" : "walls") + std::to_string(n) + "-" + std::to_string(++m_drawings) + ".dwg");
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        if (kodocManager()->saveDocument(kodocManager()->curDocument(), plan.wstring().c_str()) != Kova::eOk)
            return -1;
        lastSaveCpu = threadSeconds() - cpuStart;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The processor time of the calling thread in the last first save: on a machine busy with
    // other work, steadier than the time it took.
    double lastSaveCpu = 0;
    int m_drawings = 0;
    static double threadSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    KoDbDatabase* db() const { return kodocManager()->curDocument()->database(); }
    fs::path out(const char* name) const { return file(name); }
};

ExportHost& host()
{
    static ExportHost h;
    return h;
}

// The process's resident memory, in MiB.
double residentMiB()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Export(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ExportHost& host = ::host();
    if (host.newDrawing(n) < 0)
        state.SkipWithError("the first save failed");
    // The two are timed in turns, each by its quickest round: a machine busy with other work
    // slows single rounds of the smaller drawings by more than they take.
    const int rounds = n <= 1000 ? 5 : n <= 10000 ? 3 : 2;
    double exportTime = 0, exportCpu = 0, roundTrip = 0, residentBefore = 0, residentAfter = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            // Every round writes a new file, whichever rows ran before: a rename over a file makes
            // the file system send the new one to the disk first (tens to a hundred milliseconds at
            // 100k), which only rounds after an earlier export paid, so that a row run alone was
            // mostly timed by its first round and the same row after the smaller ones was not.
            std::error_code gone;
            fs::remove(host.out("plain.dwg"), gone);
            fs::remove(host.out("plain.bak"), gone);
            residentBefore = residentMiB();
            auto start = std::chrono::steady_clock::now();
            const double cpuStart = ExportHost::threadSeconds();
            {
                OxaObjectExploderImp exporter;
                if (exporter.exportToMorvik_Guts(host.out("plain.dwg").wstring(), KoDb::kDwgVersion31, true) !=
                    Kova::eOk)
                    state.SkipWithError("the export failed");
            }
            const double e = seconds(start);
            const double cpu = ExportHost::threadSeconds() - cpuStart;
            residentAfter = residentMiB();

            start = std::chrono::steady_clock::now();
            KoDbDatabase back(false, true);
            if (host.db()->saveAs(host.out("copy.dwg").wstring().c_str()) != Kova::eOk ||
                back.readDwgFile(host.out("copy.dwg").wstring().c_str()) != Kova::eOk)
                state.SkipWithError("the save and reload failed");
            const double t = seconds(start);
            exportTime = r == 0 ? e : std::min(exportTime, e);
            exportCpu = r == 0 ? cpu : std::min(exportCpu, cpu);
            roundTrip = r == 0 ? t : std::min(roundTrip, t);
        }
    }
    state.counters["us_per_object(aim<=10)"] = exportTime / n * 1e6;
    // The calling thread's processor time: steadier than the time taken on a busy machine.
    state.counters["caller_cpu_us_per_object"] = exportCpu / n * 1e6;
    state.counters["round_trip_ms"] = roundTrip * 1e3;
    // What the last export kept of the memory it took, once its drawings went.
    state.counters["resident_kept_mb"] = residentAfter - residentBefore;
    state.counters["ratio_to_round_trip(aim<=2)"] = roundTrip > 0 ? exportTime / roundTrip : 0;
}

// The quickest of some rounds of saving the current drawing and reading it back; -1 when one
// failed.
double saveAndReload(ExportHost& host, int rounds)
{
    double best = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        KoDbDatabase back(false, true);
        if (host.db()->saveAs(host.out("copy.dwg").wstring().c_str()) != Kova::eOk ||
            back.readDwgFile(host.out("copy.dwg").wstring().c_str()) != Kova::eOk)
            return -1;
        const double t = seconds(start);
        best = r == 0 ? t : std::min(best, t);
    }
    return best;
}

// Saving and reading back a drawing of add-on objects against one of as many lines, taken in turns;
// and the first save of each, which for the walls records their graphics.
void BM_SaveReload(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ExportHost& host = ::host();
    const int rounds = n <= 1000 ? 5 : n <= 10000 ? 3 : 2;
    double walls = 0, lines = 0, wallBytes = 0, firstWalls = 0, firstLines = 0, firstWallsCpu = 0;
    for (auto _ : state) {
        firstWalls = host.newDrawing(n);
        firstWallsCpu = host.lastSaveCpu;
        walls = saveAndReload(host, rounds);
        wallBytes = static_cast<double>(fs::file_size(host.out("copy.dwg")));
        firstLines = host.newDrawing(n, true);
        lines = saveAndReload(host, rounds);
        if (firstWalls < 0 || firstLines < 0 || walls < 0 || lines < 0)
            state.SkipWithError("a save or reload failed");
    }
    state.counters["us_per_object(aim<=3)"] = walls / n * 1e6;
    state.counters["us_per_plain_entity"] = lines / n * 1e6;
    state.counters["ratio_to_plain(aim<=5)"] = lines > 0 ? walls / lines : 0;
    state.counters["file_bytes_per_object"] = wallBytes / n;
    state.counters["first_save_us_per_object"] = firstWalls / n * 1e6;
    state.counters["first_save_us_per_plain_entity"] = firstLines / n * 1e6;
    state.counters["first_save_cpu_us_per_object"] = firstWallsCpu / n * 1e6;
}

} // namespace

BENCHMARK(BM_Export)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveReload)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
