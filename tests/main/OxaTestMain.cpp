// The main of every test program. The module starts once per process, so a program asked for
// more than one test runs each in a child process of its own, as ctest does, and reports them
// as one run. One test (ctest's way, or a debugger's with --gtest_filter=Suite.Name), a listing,
// or OXA_TEST_IN_PROCESS=1 runs in this process as GoogleTest alone would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kInProcess = "OXA_TEST_IN_PROCESS";

struct ChildRun {
    std::string output; // stdout and stderr, interleaved as written
    int status = 0;     // as waitpid gives it
    bool started = false;
};

// Runs this program again with the arguments given, in this program's environment plus
// kInProcess, and collects what it prints.
ChildRun runChild(const std::vector<std::string>& args)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        // A test never answers a prompt from the terminal.
        if (int null = open("/dev/null", O_RDONLY); null >= 0)
            dup2(null, STDIN_FILENO);
        setenv(kInProcess, "1", 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", args[0].c_str(), std::strerror(errno));
        _exit(127);
    }
    close(fds[1]);
    run.started = true;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            run.output.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    while (waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isDisabled(const std::string& fullName)
{
    const size_t dot = fullName.find('.');
    return startsWith(fullName, "DISABLED_") || fullName.compare(dot + 1, 9, "DISABLED_") == 0;
}

// The full names of the tests the filter selects, in the order GoogleTest runs them.
bool listTests(const std::string& self, const std::string& filter, std::vector<std::string>& names)
{
    const ChildRun run = runChild({self, "--gtest_list_tests", "--gtest_filter=" + filter});
    if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        std::fputs(run.output.c_str(), stderr);
        return false;
    }
    std::string suite;
    size_t at = 0;
    while (at < run.output.size()) {
        size_t end = run.output.find('\n', at);
        if (end == std::string::npos)
            end = run.output.size();
        std::string line = run.output.substr(at, end - at);
        at = end + 1;
        // Typed and value-parameterised tests carry their parameter after "  #".
        if (size_t hash = line.find("  #"); hash != std::string::npos)
            line.resize(hash);
        if (line.empty())
            continue;
        if (line[0] != ' ')
            suite = line;
        else
            names.push_back(suite + line.substr(line.find_first_not_of(' ')));
    }
    return true;
}

// GoogleTest's own lines that frame a one-test run; the parent prints its own.
bool isFrame(std::string_view line)
{
    return startsWith(line, "[==========]") || startsWith(line, "[----------]") || startsWith(line, "[  PASSED  ]") ||
           startsWith(line, "[ RUN      ]") || startsWith(line, "Note: Google Test filter");
}

// The line that closes the test: its mark and name, then its time or its parameter.
bool endsTest(std::string_view line, std::string_view markAndName)
{
    return startsWith(line, markAndName) &&
           (line.size() == markAndName.size() || line[markAndName.size()] == ' ' || line[markAndName.size()] == ',');
}

enum class Outcome { kPassed, kSkipped, kFailed };

// Prints what the child printed for its test; the summary after the run is left out unless the
// child failed after its test (a sanitizer's report at exit, a crash in a destructor).
Outcome report(const std::string& name, const ChildRun& run)
{
    const std::string ok = "[       OK ] " + name;
    const std::string skipped = "[  SKIPPED ] " + name;
    const std::string failed = "[  FAILED  ] " + name;
    bool sawOk = false, sawSkip = false, sawFail = false, ended = false;
    std::string printed, trailer;
    size_t at = 0;
    while (at < run.output.size()) {
        size_t end = run.output.find('\n', at);
        const bool complete = end != std::string::npos;
        if (!complete)
            end = run.output.size();
        const std::string line = run.output.substr(at, end - at);
        at = end + 1;
        if (ended) {
            trailer += line + (complete ? "\n" : "");
            continue;
        }
        if (isFrame(line))
            continue;
        printed += line + (complete ? "\n" : "");
        if (endsTest(line, ok))
            sawOk = ended = true;
        else if (endsTest(line, skipped))
            sawSkip = ended = true;
        else if (endsTest(line, failed))
            sawFail = ended = true;
    }
    const bool exitedOk = run.started && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    Outcome outcome = sawFail || !exitedOk || !(sawOk || sawSkip) ? Outcome::kFailed
                      : sawSkip                                   ? Outcome::kSkipped
                                                                  : Outcome::kPassed;
    if (outcome != Outcome::kFailed) {
        std::fputs(printed.c_str(), stdout);
        return outcome;
    }
    // What follows the test's own lines is kept: it may be all there is of the fault.
    std::string trailerKept;
    for (size_t p = 0; p < trailer.size();) {
        size_t e = trailer.find('\n', p);
        if (e == std::string::npos)
            e = trailer.size();
        const std::string_view line(trailer.data() + p, e - p);
        if (!line.empty() && !isFrame(line) && !startsWith(line, "[  FAILED  ]") &&
            line.find("FAILED TEST") == std::string_view::npos)
            trailerKept.append(line).append("\n");
        p = e + 1;
    }
    std::fputs(printed.c_str(), stdout);
    std::fputs(trailerKept.c_str(), stdout);
    if (!printed.empty() && printed.back() != '\n')
        std::fputs("\n", stdout);
    if (!sawFail) {
        std::string why;
        if (!run.started)
            why = "could not be started";
        else if (WIFSIGNALED(run.status))
            why = std::string("killed by signal ") + std::to_string(WTERMSIG(run.status)) + " (" +
                  strsignal(WTERMSIG(run.status)) + ")";
        else if (WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0)
            why = "exit status " + std::to_string(WEXITSTATUS(run.status)) +
                  (sawOk || sawSkip ? " after the test passed" : "");
        else
            why = "the test did not run";
        std::printf("[  FAILED  ] %s (%s)\n", name.c_str(), why.c_str());
    }
    return Outcome::kFailed;
}

// The arguments each child gets besides its filter: those that shape one test's run. The
// listing, the filter, repetition and the report belong to this process.
std::vector<std::string> childArguments(int argc, char** argv)
{
    static const char* const kOwn[] = {"--gtest_filter",   "--gtest_list_tests", "--gtest_repeat",
                                       "--gtest_shuffle",  "--gtest_random_seed", "--gtest_fail_fast",
                                       "--gtest_output",   "--gtest_brief"};
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        bool own = false;
        for (const char* o : kOwn)
            own = own || startsWith(a, o);
        if (!own)
            out.emplace_back(a);
    }
    return out;
}

// One exact test name: no pattern, no list, no negative part.
bool namesOneTest(const std::string& filter)
{
    return filter.find_first_of("*?:-") == std::string::npos && filter.find('.') != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> original(argv, argv + argc);
    std::vector<char*> given;
    for (const std::string& a : original)
        given.push_back(const_cast<char*>(a.c_str()));
    int gtestArgc = argc;
    testing::InitGoogleTest(&gtestArgc, argv);

    const char* inProcess = std::getenv(kInProcess);
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool sharded = std::getenv("GTEST_TOTAL_SHARDS") != nullptr;
    if ((inProcess && *inProcess && std::strcmp(inProcess, "0") != 0) || GTEST_FLAG_GET(list_tests) ||
        namesOneTest(filter) || sharded)
        return RUN_ALL_TESTS();
    if (!GTEST_FLAG_GET(output).empty())
        std::fprintf(stderr, "note: no test report is written when the tests run in processes of their own; "
                             "select one test or set %s=1 for one\n", kInProcess);

    const std::string self = original[0];
    std::vector<std::string> names;
    if (!listTests(self, filter, names))
        return 1;
    if (!GTEST_FLAG_GET(also_run_disabled_tests))
        std::erase_if(names, isDisabled);
    const std::vector<std::string> extra = childArguments(static_cast<int>(given.size()), given.data());

    bool anyFailed = false;
    const int repeat = GTEST_FLAG_GET(repeat);
    for (int round = 0; repeat < 0 || round < std::max(repeat, 1); ++round) {
        if (repeat != 1)
            std::printf("\nRepeating all tests (iteration %d) . . .\n\n", round + 1);
        std::printf("[==========] Running %zu tests, each in a process of its own.\n", names.size());
        std::vector<std::string> failed, skipped;
        const auto began = std::chrono::steady_clock::now();
        size_t ran = 0;
        for (const std::string& name : names) {
            ++ran;
            std::printf("[ RUN      ] %s\n", name.c_str());
            std::fflush(stdout);
            std::vector<std::string> args{self, "--gtest_filter=" + name};
            args.insert(args.end(), extra.begin(), extra.end());
            switch (report(name, runChild(args))) {
            case Outcome::kPassed:
                break;
            case Outcome::kSkipped:
                skipped.push_back(name);
                break;
            case Outcome::kFailed:
                failed.push_back(name);
                break;
            }
            std::fflush(stdout);
            if (!failed.empty() && GTEST_FLAG_GET(fail_fast))
                break;
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        std::printf("[==========] %zu tests ran. (%lld ms total)\n", ran, static_cast<long long>(ms.count()));
        std::printf("[  PASSED  ] %zu tests.\n", ran - failed.size() - skipped.size());
        if (!skipped.empty()) {
            std::printf("[  SKIPPED ] %zu tests, listed below:\n", skipped.size());
            for (const std::string& n : skipped)
                std::printf("[  SKIPPED ] %s\n", n.c_str());
        }
        if (!failed.empty()) {
            std::printf("[  FAILED  ] %zu tests, listed below:\n", failed.size());
            for (const std::string& n : failed)
                std::printf("[  FAILED  ] %s\n", n.c_str());
            std::printf("\n%2zu FAILED TEST%s\n", failed.size(), failed.size() == 1 ? "" : "S");
            anyFailed = true;
            if (GTEST_FLAG_GET(fail_fast))
                break;
        }
    }
    return anyFailed ? 1 : 0;
}
