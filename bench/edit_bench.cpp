// Loading all nineteen shipped edit files: compiled from their text against
// read from the raw caches, and the ratio of the two in one run.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include <ctime>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "data/info.h"
#include "data/init.h"

namespace {

void quiet(const char*) {}
void quiet_flush() {}

// The benchmarks' private copy of the built data tree (its caches are
// rewritten here).
const std::string& bench_lib() { return bench_lib_copy(); }

bool load_all(cache_mode mode)
{
    int failed = load_all_edit_files(mode);
    free_all_edit_files();
    return failed == 0;
}

// Prepares the tree and writes every cache once.
bool set_up()
{
    set_info_message_hooks(quiet, quiet_flush);
    init_directories(bench_lib().c_str());
    return load_all(CACHE_USE);
}

double seconds_now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_CompileAllFromText(benchmark::State& state)
{
    if (!set_up()) {
        state.SkipWithError("the shipped edit files do not compile (run edit_check)");
        return;
    }
    for (auto _ : state)
        if (!load_all(CACHE_IGNORE)) state.SkipWithError("compile failed");
}
BENCHMARK(BM_CompileAllFromText)->Unit(benchmark::kMillisecond);

void BM_LoadAllFromCaches(benchmark::State& state)
{
    if (!set_up()) {
        state.SkipWithError("the shipped edit files do not compile (run edit_check)");
        return;
    }
    for (auto _ : state)
        if (!load_all(CACHE_USE)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadAllFromCaches)->Unit(benchmark::kMillisecond);

// Times both ways within each iteration and reports text time / cache time,
// a figure that holds on a noisy machine.
void BM_TextToCacheRatio(benchmark::State& state)
{
    if (!set_up()) {
        state.SkipWithError("the shipped edit files do not compile (run edit_check)");
        return;
    }
    double text = 0, cache = 0;
    for (auto _ : state) {
        double t0 = seconds_now();
        load_all(CACHE_IGNORE);
        double t1 = seconds_now();
        load_all(CACHE_USE);
        double t2 = seconds_now();
        text += t1 - t0;
        cache += t2 - t1;
    }
    state.counters["text_ms"] = text * 1000 / static_cast<double>(state.iterations());
    state.counters["cache_ms"] = cache * 1000 / static_cast<double>(state.iterations());
    state.counters["text_per_cache"] = cache > 0 ? text / cache : 0;
}
BENCHMARK(BM_TextToCacheRatio)->Unit(benchmark::kMillisecond);

} // namespace
