// DXF writing benchmark: builds a drawing of N entities (a quarter each: lines, circles, closed
// four-vertex 2d polylines and references to a small block), writes it with dxfOut and has
// python3-ezdxf write the same entities in the same run. Prints the medians (and range) of the
// runs, the megabytes of DXF per second and how many times faster dxfOut is, each next to its aim.
// Only the writing is timed on both sides: the entities are made beforehand.
//
//   dxf_bench [N] [--runs R] [--no-ezdxf]      (default: 100000 entities, 3 runs)
//
// Without /usr/bin/python3 or its ezdxf the comparison row says so and is skipped.
#include "BenchBlocks.h"
#include "KoHost.h"
#include "db/entities/KoDbEntities.h"
#include "kodb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kAimMBps = 150;
constexpr double kAimRatio = 100;

// The same drawing as build() below, made with ezdxf; prints the seconds of each save.
// Exits with 3 when ezdxf cannot be imported.
const char* const kEzdxfScript = R"PY(
import sys, time
try:
    import ezdxf
except ImportError:
    sys.exit(3)
n, path, runs = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
doc = ezdxf.new("R12")
blk = doc.blocks.new("Tag")
blk.add_line((0, 0, 0), (1, 0, 0))
blk.add_circle((0.5, 0, 0), 0.25)
msp = doc.modelspace()
for i in range(n):
    x, y = (i % 1000) * 3.7, (i // 1000) * 2.9
    k = i % 4
    if k == 0:
        msp.add_line((x, y, 0), (x + 0.5, y + 0.5, 0))
    elif k == 1:
        msp.add_circle((x, y, 0), 0.35)
    elif k == 2:
        msp.add_polyline2d([(x, y), (x + 0.5, y), (x + 0.5, y + 0.5), (x, y + 0.5)], close=True)
    else:
        msp.add_blockref("Tag", (x, y, 0))
for _ in range(runs):
    t = time.perf_counter()
    doc.saveas(path)
    print(time.perf_counter() - t, flush=True)
)PY";

KoDbObjectId makeBlock(KoDbDatabase* db)
{
    return addBenchBlock(db, L"Tag",
                         {new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)),
                          new KoDbCircle(KoGePoint3d(0.5, 0, 0), KoGeVector3d::kZAxis, 0.25)});
}

void build(KoDbDatabase* db, long n)
{
    const KoDbObjectId block = makeBlock(db);
    KoDbBlockTableRecord* ms = nullptr;
    kodbOpenObject(ms, db->modelSpaceId(), KoDb::kForWrite);
    for (long i = 0; i < n; ++i) {
        // Coordinates as computed ones are: most need all their digits to read back the same.
        const double x = static_cast<double>(i % 1000) * 3.7, y = static_cast<double>(i / 1000) * 2.9;
        KoDbEntity* e;
        switch (i % 4) {
        case 0: e = new KoDbLine(KoGePoint3d(x, y, 0), KoGePoint3d(x + 0.5, y + 0.5, 0)); break;
        case 1: e = new KoDbCircle(KoGePoint3d(x, y, 0), KoGeVector3d::kZAxis, 0.35); break;
        case 2: {
            KoGePoint3dArray pts;
            pts.append(KoGePoint3d(x, y, 0));
            pts.append(KoGePoint3d(x + 0.5, y, 0));
            pts.append(KoGePoint3d(x + 0.5, y + 0.5, 0));
            pts.append(KoGePoint3d(x, y + 0.5, 0));
            e = new KoDb2dPolyline(KoDb::k2dSimplePoly, pts, 0, true);
            break;
        }
        default: e = new KoDbBlockReference(KoGePoint3d(x, y, 0), block); break;
        }
        e->setDatabaseDefaults(db);
        ms->appendKoDbEntity(e);
        e->close();
    }
    ms->close();
}

// The processor time of the whole process so far (every thread, user and system).
double cpuSeconds()
{
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t k = v.size() / 2;
    return v.size() % 2 ? v[k] : (v[k - 1] + v[k]) / 2;
}

// The seconds of each ezdxf save; empty with `why` set when ezdxf is not there or failed.
std::vector<double> ezdxfSeconds(long n, const std::string& path, int runs, std::string& why)
{
    std::vector<double> times;
    if (::access("/usr/bin/python3", X_OK) != 0) {
        why = "/usr/bin/python3 not found";
        return times;
    }
    int out[2];
    if (::pipe(out) != 0) {
        why = "no pipe";
        return times;
    }
    const std::string ns = std::to_string(n), rs = std::to_string(runs);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl("/usr/bin/python3", "python3", "-c", kEzdxfScript, ns.c_str(), path.c_str(), rs.c_str(),
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t k; (k = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(k));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = WIFEXITED(status) && WEXITSTATUS(status) == 3 ? "python3-ezdxf not installed" : "ezdxf failed";
        return times;
    }
    for (const char* p = text.c_str(); *p;) {
        char* end = nullptr;
        const double t = std::strtod(p, &end);
        if (end == p)
            break;
        times.push_back(t);
        p = end;
    }
    if (times.empty())
        why = "ezdxf printed no times";
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    long n = 100000;
    int runs = 3;
    bool ezdxf = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-ezdxf"))
            ezdxf = false;
        else
            n = std::max(1L, std::atol(argv[i]));
    }
    kohost::KoHost::instance();
    char tmpl[] = "/tmp/dxf-bench-XXXXXX";
    const char* dirp = ::mkdtemp(tmpl);
    if (!dirp)
        return 1;
    const std::string dir = dirp, ours = dir + "/host.dxf", theirs = dir + "/ezdxf.dxf";
    const std::wstring wours(ours.begin(), ours.end());

    auto* db = new KoDbDatabase(true, true);
    build(db, n);
    std::vector<double> times, cpu;
    for (int r = 0; r < runs; ++r) {
        const double c0 = cpuSeconds();
        const auto t0 = Clock::now();
        if (db->dxfOut(wours.c_str()) != Kova::eOk) {
            std::printf("dxfOut failed\n");
            return 1;
        }
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        cpu.push_back(cpuSeconds() - c0);
    }
    delete db;
    const double mb = static_cast<double>(std::filesystem::file_size(ours)) / 1e6;
    const double ourMedian = median(times);
    std::printf("%7ld entities  dxfOut  %6.1f MB  %7.3f s (%.3f to %.3f)  %6.0f MB/s  (aim >= %.0f MB/s)  "
                "processor %.3f s\n",
                n, mb, ourMedian, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), mb / ourMedian, kAimMBps, median(cpu));
    std::fflush(stdout);

    if (ezdxf) {
        std::string why;
        const std::vector<double> theirTimes = ezdxfSeconds(n, theirs, runs, why);
        if (theirTimes.empty()) {
            std::printf("%7ld entities  ezdxf   skipped: %s\n", n, why.c_str());
        } else {
            const double theirMb = static_cast<double>(std::filesystem::file_size(theirs)) / 1e6;
            const double theirMedian = median(theirTimes);
            std::printf("%7ld entities  ezdxf   %6.1f MB  %7.3f s (%.3f to %.3f)  dxfOut is %5.0f x faster  "
                        "(aim >= %.0f x)\n",
                        n, theirMb, theirMedian, *std::min_element(theirTimes.begin(), theirTimes.end()),
                        *std::max_element(theirTimes.begin(), theirTimes.end()), theirMedian / ourMedian,
                        kAimRatio);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
