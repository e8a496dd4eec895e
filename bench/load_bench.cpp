// A game's start: a new character's game set up from nothing (flavours
// dealt, the character made, the town generated) and a savefile written and
// loaded back, each timed in CPU terms per run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_game.h"
#include "core/random.h"
#include "object/describe.h"
#include "persist/save.h"
#include "player/player.h"
#include "world/game.h"
#include "world/generate.h"

namespace {

// Dealing the flavours: what every new game and every load does once.
void BM_DealFlavours(benchmark::State& state)
{
    if (!bench_game_ready()) return state.SkipWithError("the shipped data tree does not load");
    std::uint32_t seed = 1;
    for (auto _ : state) {
        flavor_seed = seed++;
        deal_flavours();
    }
}
BENCHMARK(BM_DealFlavours)->Unit(benchmark::kMicrosecond);

} // namespace
