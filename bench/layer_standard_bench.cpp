// Layer standards at 1k, 10k and 100k entries: the text form (description values, and whole
// standards in one file), the archive form, and layer names split by a standard. Each prints
// the time per entry, which should stay flat as the entries grow.
#include "ModuleBenchHost.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "Keying/OxaLayerFields.h"
#include "ap/KoApDocManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The host with the module started and a document to keep the standards in.
class StandardsHost : public ModuleBenchHost {
public:
    StandardsHost() : ModuleBenchHost("standard") { kodocManager()->appContextNewDocument(L""); }
    KoDbDatabase* db() const { return kodocManager()->curDocument()->database(); }
};

StandardsHost& host()
{
    static StandardsHost h;
    return h;
}

// Discipline letter, "-" and a four-character major group with n described values, optional
// "-" minor group, optional "-" status.
void fillOffice(KoOxaUkLayerStandard& s, int values)
{
    while (s.numComponentFields() < 4)
        s.newComponentFieldAt(s.numComponentFields());
    const wchar_t delimiters[] = {0, L'-', L'-', L'-'};
    const unsigned widths[] = {1, 4, 4, 1};
    for (int i = 0; i < 4; ++i) {
        KoOxaUkLayerComponentField* c = s.componentField(i);
        c->setMaxWidth(widths[i]);
        c->setDelimiter(delimiters[i]);
        c->setOptional(i >= 2);
    }
    s.componentField(1)->setMustMatchDescription(true);
    while (s.numDescriptiveFields() < 4)
        s.newDescriptiveFieldAt(s.numDescriptiveFields());
    for (int d = 0; d < 4; ++d)
        s.descriptiveField(d)->insertSubFieldAt(0, d, nullptr);
    LayerFieldDescription& major = s.descriptiveField(1)->descriptionMap();
    wchar_t key[16];
    for (int v = 0; v < values; ++v) {
        std::swprintf(key, 16, L"-%04X", v & 0xFFFF);
        major.setDescription(key, L"described value");
    }
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void perEntry(benchmark::State& state, double total, int n)
{
    state.counters["us_per_entry"] = total / n * 1e6;
}

// One standard whose descriptive field lists n values, written and read back.
void BM_TextFormValues(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KoOxaUkLayerStandard s(host().db());
    s.setName(L"Office");
    fillOffice(s, n);
    const std::wstring path = host().file("values.txt").wstring();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.writeToTextFile(path.c_str());
        KoOxaUkLayerStandardsList list(nullptr);
        list.readFromTextFile(path.c_str());
        total = seconds(start);
        benchmark::DoNotOptimize(list.size());
    }
    perEntry(state, total, n);
}

// n small standards in one file, every second one of a taken name.
void BM_TextFormStandards(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const fs::path path = host().file("standards.txt");
    {
        std::ofstream out(path);
        for (int i = 0; i < n; ++i)
            out << "**Std" << (i % 2 ? 0 : i) << "\n*C\n-\nName A\nMaxWidth 2\n*\n*D\n-\nField\n0\nAB    x\n*\n**\n";
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        KoOxaUkLayerStandardsList list(nullptr);
        list.readFromTextFile(path.wstring().c_str());
        total = seconds(start);
        if (list.size() != n)
            state.SkipWithError("standards were lost");
    }
    perEntry(state, total, n);
}

// The archive form of a standard with n values: stored and loaded, as copies and ".ldf" files are.
void BM_ArchiveForm(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KoOxaUkLayerStandard s(host().db());
    s.setName(L"Office");
    fillOffice(s, n);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        KoOxaUkLayerStandard copy(s);
        total = seconds(start);
        benchmark::DoNotOptimize(copy.numComponentFields());
    }
    perEntry(state, total, n);
}

// n layer names split by a standard with n values in its must-match field.
void BM_ParseNames(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KoOxaUkLayerStandardsList list(nullptr);
    fillOffice(*list.newLayerStd(L"Office"), n);
    std::vector<std::wstring> names;
    wchar_t name[32];
    for (int i = 0; i < n; ++i) {
        std::swprintf(name, 32, i % 3 ? L"A-%04X-FULL-N" : L"A-%04X-N", i & 0xFFFF);
        names.emplace_back(name);
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int fits = 0;
        for (const std::wstring& s : names)
            fits += OxaLayerFields(&list, s.c_str(), L"Office").isInFormat() ? 1 : 0;
        total = seconds(start);
        if (fits != n)
            state.SkipWithError("names did not fit");
    }
    perEntry(state, total, n);
}

} // namespace

BENCHMARK(BM_TextFormValues)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextFormStandards)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArchiveForm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ParseNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
