// Object making and naming: objects made for a depth (with magic, egos and
// artifacts) and full names written, against plain kind choices, from the
// shipped object files loaded by the real compiler.
#include <benchmark/benchmark.h>


#include "bench/bench_game.h"
#include "core/paths.h"
#include "core/random.h"
#include "data/init.h"
#include "data/object_info.h"
#include "object/describe.h"
#include "object/object.h"
#include "world/generate.h"

namespace {

// The whole game as start-up leaves it, flavours dealt.
bool load_objects()
{
    if (!bench_game_ready()) return false;
    deal_flavours();
    return true;
}

void BM_ChooseKind(benchmark::State& state)
{
    if (!load_objects()) return state.SkipWithError("object files did not load");
    seed_complex(1);
    quick_mode = false;
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(choose_kind(level));
        level = level % 100 + 1; // a new level each call rebuilds the table
    }
}
BENCHMARK(BM_ChooseKind);

void BM_CreateAndDescribeObject(benchmark::State& state)
{
    if (!load_objects()) return state.SkipWithError("object files did not load");
    seed_complex(2);
    quick_mode = false;
    object_level = static_cast<int>(state.range(0));
    char name[200];
    for (auto _ : state) {
        object_record o{};
        if (create_object(&o, false, false, false)) describe_object(name, sizeof name, o, true, DESC_FULL);
        benchmark::DoNotOptimize(name);
        // Keep every artifact available so later rounds make the same mix.
        for (int a = 1; a < artifact_head.record_count; a++) artifact_info[a].art_state = 0;
    }
}
BENCHMARK(BM_CreateAndDescribeObject)->Arg(5)->Arg(40);

} // namespace
