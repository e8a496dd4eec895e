// Walking by itself: the choice of the next exploring step on a level of the
// largest size (goal: under 100 us a step), in the worst case of an open
// level known from wall to wall (the search visits every grid and finds
// nothing) and on generated dungeon levels known but for their far corner;
// and a travel step across the whole level. The steps of a walk through a
// map that does not change read the distances kept from the step before; the
// MapChanging cases change a grid at every step (the kept distances are
// mended), and the MapSettled case times the step that works them out.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_game.h"
#include "player/explore.h"
#include "player/player.h"
#include "monster/monster.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/level_text.h"

namespace {

// The grid in the far corner of the open level from (1, 1).
constexpr int FAR_Y = MAX_LEVEL_HEIGHT - 2, FAR_X = MAX_LEVEL_WIDTH - 2;

// The open level of the largest size, known from wall to wall, the
// character at (1, 1) (in the middle when at_corner is false); and, when
// far_corner_unknown, the grid in the far corner forgotten, so that the
// nearest grid worth exploring is as far as it can be. False (the benchmark
// skipped) when the data tree does not load.
bool open_level(benchmark::State& state, bool at_corner, bool far_corner_unknown)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return false;
    }
    bench_plain_level(5);
    if (at_corner) place_player(1, 1);
    if (far_corner_unknown) grid_flags[FAR_Y][FAR_X] &= static_cast<std::uint8_t>(~grid_remembered);
    return true;
}

void BM_ExploreStepOpenLevelAllKnown(benchmark::State& state)
{
    if (!open_level(state, false, false)) return;
    for (auto _ : state) benchmark::DoNotOptimize(explore_direction());
    state.counters["cells"] = MAX_LEVEL_HEIGHT * MAX_LEVEL_WIDTH;
}

// The worst case of an open level: known from wall to wall but for one grid
// in the far corner, so the search visits every grid before it finds it.
void BM_ExploreStepOpenLevelFarCorner(benchmark::State& state)
{
    if (!open_level(state, true, true)) return;
    int dir = 0;
    for (auto _ : state) {
        dir = explore_direction();
        benchmark::DoNotOptimize(dir);
    }
    state.counters["found"] = dir != 0;
}

// Generated dungeon levels of the largest size, every grid remembered but
// the floor grid furthest from the character, so the nearest unknown grid is
// as far as it can be.
void BM_ExploreStepDungeonFarthestGrid(benchmark::State& state)
{
    if (!open_level(state, false, false)) return;
    seed_level_generator(static_cast<std::uint32_t>(state.range(0)));
    generate_level();
    wipe_monsters(); // a monster in sight would close its corridor
    // The floor grid the walk reaches last: a flood from the character.
    std::vector<std::uint16_t> queue{pack_grid(player.pos_y, player.pos_x)};
    std::vector<bool> reached(MAX_LEVEL_HEIGHT * 256, false);
    reached[queue[0]] = true;
    for (std::size_t i = 0; i < queue.size(); i++) {
        const int y = grid_row(queue[i]), x = grid_col(queue[i]);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int ny = y + dy, nx = x + dx;
                if (!in_level(ny, nx) || reached[pack_grid(ny, nx)]) continue;
                const int f = grid_feat[ny][nx];
                if (f != FEAT_FLOOR && f != FEAT_OPEN && f != FEAT_BROKEN && f != FEAT_DOOR && f != FEAT_LESS &&
                    f != FEAT_MORE)
                    continue;
                reached[pack_grid(ny, nx)] = true;
                queue.push_back(pack_grid(ny, nx));
            }
    }
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) {
            grid_flags[y][x] |= grid_remembered;
            grid_walk_notes[y][x] = 0;
        }
    const int far_y = grid_row(queue.back()), far_x = grid_col(queue.back());
    state.counters["grids_reached"] = static_cast<double>(queue.size());
    grid_flags[far_y][far_x] &= static_cast<std::uint8_t>(~grid_remembered);
    int dir = 0;
    for (auto _ : state) {
        dir = explore_direction();
        benchmark::DoNotOptimize(dir);
    }
    state.counters["found"] = dir != 0;
    state.counters["height"] = player.level_height;
    state.counters["width"] = player.level_width;
}

void BM_TravelStepAcrossOpenLevel(benchmark::State& state)
{
    if (!open_level(state, true, false)) return;
    for (auto _ : state) benchmark::DoNotOptimize(travel_direction(FAR_Y, FAR_X));
}

// The same two worst cases when the known map changes at every step (a
// monster moving in sight, a grid seen for the first time), so that the
// distances kept from the last step are mended at every step. Exploring, one of the three grids next to the corner is stood on
// and not by turns (it stops and starts being a goal); travelling, a floor
// grid in the middle of the level is forgotten and remembered by turns.
void toggle_stood_by_corner() { grid_walk_notes[FAR_Y - 1][FAR_X - 1] ^= walk_stood; }
void toggle_middle_remembered() { grid_flags[MAX_LEVEL_HEIGHT / 2][MAX_LEVEL_WIDTH / 2] ^= grid_remembered; }

void BM_ExploreStepOpenLevelFarCornerMapChanging(benchmark::State& state)
{
    if (!open_level(state, true, true)) return;
    int dir = 0;
    for (auto _ : state) {
        toggle_stood_by_corner();
        dir = explore_direction();
        benchmark::DoNotOptimize(dir);
    }
    state.counters["found"] = dir != 0;
}

void BM_TravelStepAcrossOpenLevelMapChanging(benchmark::State& state)
{
    if (!open_level(state, true, false)) return;
    for (auto _ : state) {
        toggle_middle_remembered();
        benchmark::DoNotOptimize(travel_direction(FAR_Y, FAR_X));
    }
}

// The step that works out the distances kept for the steps after it: a
// block of 9 x 9 grids in the middle is forgotten or remembered (too many
// grids for the kept distances to be mended), the next step searches, and
// the one after it, on a map that stayed the same, works them out.
void BM_TravelStepAcrossOpenLevelMapSettled(benchmark::State& state)
{
    if (!open_level(state, true, false)) return;
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = MAX_LEVEL_HEIGHT / 2 - 4; y <= MAX_LEVEL_HEIGHT / 2 + 4; y++)
            for (int x = MAX_LEVEL_WIDTH / 2 - 4; x <= MAX_LEVEL_WIDTH / 2 + 4; x++) grid_flags[y][x] ^= grid_remembered;
        benchmark::DoNotOptimize(travel_direction(FAR_Y, FAR_X));
        state.ResumeTiming();
        benchmark::DoNotOptimize(travel_direction(FAR_Y, FAR_X));
    }
}

} // namespace

BENCHMARK(BM_ExploreStepOpenLevelAllKnown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExploreStepOpenLevelFarCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExploreStepDungeonFarthestGrid)->Arg(8)->Arg(9)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TravelStepAcrossOpenLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExploreStepOpenLevelFarCornerMapChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TravelStepAcrossOpenLevelMapChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TravelStepAcrossOpenLevelMapSettled)->Unit(benchmark::kMicrosecond);
