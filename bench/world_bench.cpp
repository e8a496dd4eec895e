// The world: dungeon levels and the town generated per second over 1,000
// seeds (with the median time of one level), and a full view and light
// update in a large lit room against one empty pass of the level loop, with
// the allocations the view update makes (there must be none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "core/paths.h"
#include "core/term.h"
#include "data/init.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/level_text.h"
#include "world/map.h"
#include "world/trap.h"
#include "world/view.h"

namespace {

std::atomic<long> allocations{0};

double seconds_now() { return bench_seconds(); }

// Generates one level per iteration, seeds 1-1000 in turn, with its monsters
// and objects as in play, and reports the median time of a level. Dungeon
// levels at the depth of the argument (0: each seed its own depth 1-100).
void run_generation(benchmark::State& state, bool town)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    const int depth = town ? 0 : static_cast<int>(state.range(0));
    std::vector<double> times;
    times.reserve(1000);
    std::uint32_t seed = 0;
    for (auto _ : state) {
        seed = seed % 1000 + 1;
        player = player_record{};
        player.depth = static_cast<std::int16_t>(town ? 0 : depth ? depth : 1 + seed % 100);
        town_seed = seed;
        seed_level_generator(seed);
        double t0 = seconds_now();
        generate_level();
        double t1 = seconds_now();
        if (times.size() < 1000) times.push_back(t1 - t0);
        benchmark::DoNotOptimize(grid_feat[player.pos_y][player.pos_x]);
    }
    if (!times.empty()) {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        state.counters["median_us"] = times[times.size() / 2] * 1e6;
        state.counters["levels_per_s_median"] = 1.0 / times[times.size() / 2];
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GenerateDungeonLevel(benchmark::State& state) { run_generation(state, false); }
void BM_GenerateTown(benchmark::State& state) { run_generation(state, true); }

// A 66 by 198 level holding one lit room of 60 by 190 grids, the player in
// the middle with a light of radius 2, on an 80 by 24 main terminal.
struct lit_room {
    lit_room()
    {
        bench_game_ready();
        player = player_record{};
        player.depth = 5;
        player.light_radius = 2;
        player.level_height = MAX_LEVEL_HEIGHT;
        player.level_width = MAX_LEVEL_WIDTH;
        wipe_level_grids();
        for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
            for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
                bool inside = y >= 3 && y < 63 && x >= 4 && x < 194;
                set_grid_feat(y, x, inside ? FEAT_FLOOR : FEAT_WALL_EXTRA);
                if (inside || (y >= 2 && y < 64 && x >= 3 && x < 195)) grid_flags[y][x] |= grid_lit | grid_room;
            }
        }
        place_player(33, 99);
        player.panel_row = 22;
        player.panel_col = 66;
        character_ready = true;
        level_ready = true;
    }
    ~lit_room() { character_ready = level_ready = false; }
};

void BM_ViewUpdateLargeLitRoom(benchmark::State& state)
{
    lit_room room;
    recompute_view();
    long before = allocations.load();
    int step = 0;
    for (auto _ : state) {
        // A step back and forth, so every pass recomputes a moved view (a
        // pass that finds nothing changed returns at once).
        place_player(33, (++step & 1) ? 100 : 99);
        recompute_view();
        benchmark::DoNotOptimize(view_count);
    }
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    state.counters["grids_in_view"] = view_count;
}

// One pass of the level loop with nothing to do: the energy gain, the
// pending-work flush, the cursor and the clock.
void BM_EmptyLevelLoopPass(benchmark::State& state)
{
    lit_room room;
    recompute_view();
    player.speed = 110;
    for (auto _ : state) {
        player.energy = static_cast<std::int16_t>(player.energy + speed_energy_table[player.speed]);
        if (player.energy >= 100) player.energy = 0;
        flush_pending();
        cursor_to_player();
        game_turn++;
        benchmark::DoNotOptimize(player.energy);
    }
}

// The view update against the empty pass, timed in one run.
void BM_ViewToLoopPassRatio(benchmark::State& state)
{
    lit_room room;
    recompute_view();
    constexpr int rounds = 2000;
    double view = 0, pass = 0;
    for (auto _ : state) {
        double t0 = seconds_now();
        for (int i = 0; i < rounds; i++) {
            place_player(33, (i & 1) ? 100 : 99);
            recompute_view();
        }
        double t1 = seconds_now();
        for (int i = 0; i < rounds; i++) {
            player.energy = static_cast<std::int16_t>(player.energy + speed_energy_table[110]);
            if (player.energy >= 100) player.energy = 0;
            flush_pending();
            cursor_to_player();
            game_turn++;
        }
        double t2 = seconds_now();
        view += t1 - t0;
        pass += t2 - t1;
    }
    state.counters["view_per_pass"] = pass > 0 ? view / pass : 0;
}

} // namespace

// Counts every allocation of the benchmark program (the view update is
// measured against it).
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK(BM_GenerateDungeonLevel)->Arg(1)->Arg(20)->Arg(50)->Arg(99)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateTown)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewUpdateLargeLitRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyLevelLoopPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewToLoopPassRatio)->Iterations(5)->Unit(benchmark::kMillisecond);
