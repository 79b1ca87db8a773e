// The text table: reading the whole shipped table at start-up (budget 20 ms) and one text
// lookup (budget 1 microsecond), for an id at the start and at the end of the table.
#include <benchmark/benchmark.h>

#include "localisation/text_loader_manager.h"
#include "platform/core/log.h"

using namespace portolan;

static void BM_ReadGameTextTable(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLoaderManager::ReadXML(TextLoaderManager::kGameTable));
    state.SetLabel("budget 20 ms");
}
BENCHMARK(BM_ReadGameTextTable)->Unit(benchmark::kMillisecond);

static void BM_GetText(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TextLoaderManager::ReadXML(TextLoaderManager::kGameTable);
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::DE);
    // "About" is the first row; "High" is the last, the longest scan.
    const char* id = state.range(0) == 0 ? "About" : "High";
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLoaderManager::GetText(id));
    state.SetLabel(std::string(id) + ", budget 1 us");
}
BENCHMARK(BM_GetText)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

static void BM_GetTextLongText(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TextLoaderManager::ReadXML(TextLoaderManager::kGameTable);
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::FR);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLoaderManager::GetText(TextIds::GetLicence));
    state.SetLabel("a tutorial paragraph, budget 1 us");
}
BENCHMARK(BM_GetTextLongText)->Unit(benchmark::kNanosecond);
