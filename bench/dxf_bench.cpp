// DXF writing benchmark: builds a drawing of N entities (a quarter each: lines, circles, closed
// four-vertex 2d polylines and references to a small block), writes it with dxfOut and has
// python3-ezdxf write the same entities in the same run. Prints the medians (and range) of the
// runs, the megabytes of DXF per second and how many times faster dxfOut is, each next to its aim.
// Only the writing is timed on both sides: the entities are made beforehand, and each side writes
// once untimed first. The two take turns, one write each, so that both see the same load.
//
//   dxf_bench [N] [--runs R] [--no-ezdxf]      (default: 100000 entities, 5 runs)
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

// The same drawing as build() below, made with ezdxf. It says "ready" once it has written it once,
// then writes it again for each line it reads and prints the seconds each took.
// Exits with 3 when ezdxf cannot be imported.
const char* const kEzdxfScript = R"PY(
import sys, time
try:
    import ezdxf
except ImportError:
    sys.exit(3)
n, path = int(sys.argv[1]), sys.argv[2]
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
doc.saveas(path)
print("ready", flush=True)
for _ in sys.stdin:
    t = time.perf_counter()
    doc.saveas(path)
    print(time.perf_counter() - t, flush=True)
)PY";

// The ezdxf side: a python3 process that writes the drawing on request.
class Ezdxf {
public:
    // False, with `why` set, when python3 or its ezdxf is not there or failed.
    bool start(long n, const std::string& path, std::string& why)
    {
        if (::access("/usr/bin/python3", X_OK) != 0) {
            why = "/usr/bin/python3 not found";
            return false;
        }
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) {
            why = "no pipe";
            return false;
        }
        const std::string ns = std::to_string(n);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]})
                ::close(fd);
            ::execl("/usr/bin/python3", "python3", "-c", kEzdxfScript, ns.c_str(), path.c_str(),
                    static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_to = in[1];
        m_from = out[0];
        if (m_pid < 0 || line() != "ready") {
            why = finish() == 3 ? "python3-ezdxf not installed" : "ezdxf failed";
            return false;
        }
        return true;
    }
    // The seconds of one write; negative when it failed.
    double write()
    {
        if (::write(m_to, "\n", 1) != 1)
            return -1;
        const std::string t = line();
        char* end = nullptr;
        const double s = std::strtod(t.c_str(), &end);
        return end == t.c_str() ? -1 : s;
    }
    // Ends the process; its exit status.
    int finish()
    {
        if (m_to >= 0)
            ::close(m_to);
        if (m_from >= 0)
            ::close(m_from);
        m_to = m_from = -1;
        int status = 0;
        if (m_pid > 0)
            ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~Ezdxf() { finish(); }

private:
    std::string line()
    {
        std::string text;
        for (char c; ::read(m_from, &c, 1) == 1 && c != '\n';)
            text += c;
        return text;
    }

    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
};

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

} // namespace

int main(int argc, char** argv)
{
    long n = 100000;
    int runs = 5;
    bool withEzdxf = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-ezdxf"))
            withEzdxf = false;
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

    Ezdxf ezdxf;
    std::string why;
    if (withEzdxf && !ezdxf.start(n, theirs, why))
        withEzdxf = false;
    auto* db = new KoDbDatabase(true, true);
    build(db, n);
    std::vector<double> times, cpu, theirTimes;
    bool ok = db->dxfOut(wours.c_str()) == Kova::eOk;
    for (int r = 0; ok && r < runs; ++r) {
        const double c0 = cpuSeconds();
        const auto t0 = Clock::now();
        ok = db->dxfOut(wours.c_str()) == Kova::eOk;
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        cpu.push_back(cpuSeconds() - c0);
        if (withEzdxf) {
            const double t = ezdxf.write();
            if (t < 0) {
                why = "ezdxf failed";
                withEzdxf = false;
            } else {
                theirTimes.push_back(t);
            }
        }
    }
    delete db;
    if (!ok) {
        std::printf("dxfOut failed\n");
        return 1;
    }
    const double mb = static_cast<double>(std::filesystem::file_size(ours)) / 1e6;
    const double ourMedian = median(times);
    std::printf("%7ld entities  dxfOut  %6.1f MB  %7.3f s (%.3f to %.3f)  %6.0f MB/s  (aim >= %.0f MB/s)  "
                "processor %.3f s\n",
                n, mb, ourMedian, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), mb / ourMedian, kAimMBps, median(cpu));
    if (withEzdxf) {
        const double theirMb = static_cast<double>(std::filesystem::file_size(theirs)) / 1e6;
        const double theirMedian = median(theirTimes);
        std::printf("%7ld entities  ezdxf   %6.1f MB  %7.3f s (%.3f to %.3f)  dxfOut is %5.0f x faster  "
                    "(aim >= %.0f x)\n",
                    n, theirMb, theirMedian, *std::min_element(theirTimes.begin(), theirTimes.end()),
                    *std::max_element(theirTimes.begin(), theirTimes.end()), theirMedian / ourMedian, kAimRatio);
    } else if (!why.empty()) {
        std::printf("%7ld entities  ezdxf   skipped: %s\n", n, why.c_str());
    }
    ezdxf.finish();
    std::filesystem::remove_all(dir);
    return 0;
}
