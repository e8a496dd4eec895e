// The town: drawing a building's whole screen (owner, twelve priced items,
// gold) as a visit does on entering and after each purchase, and ten passes
// of the world tick's store upkeep over every shop.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/random.h"
#include "object/describe.h"
#include "player/player.h"
#include "town/store.h"

namespace {

bool stores_stocked()
{
    if (!bench_game_ready()) return false;
    deal_flavours();
    seed_complex(16);
    quick_mode = false;
    player.max_depth = 10;
    player.gold = 5000;
    stock_stores();
    return buildings[STORE_GENERAL].stock_count > 0;
}

void BM_StoreScreen(benchmark::State& state)
{
    if (!stores_stocked()) return state.SkipWithError("the stores did not stock");
    current_building = static_cast<int>(state.range(0));
    store_top = 0;
    for (auto _ : state) display_store();
    current_building = -1;
}
BENCHMARK(BM_StoreScreen)->Arg(STORE_GENERAL)->Arg(STORE_BLACK_MARKET)->Unit(benchmark::kMicrosecond);

void BM_TenStoreUpkeeps(benchmark::State& state)
{
    if (!stores_stocked()) return state.SkipWithError("the stores did not stock");
    for (auto _ : state)
        for (int pass = 0; pass < 10; pass++) maintain_stores();
}
BENCHMARK(BM_TenStoreUpkeeps)->Unit(benchmark::kMillisecond);

} // namespace
