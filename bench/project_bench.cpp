// Projections as in play: a radius-2 fire ball bursting among a full monster
// list on a large open level, and an 18-grid lightning beam through a row of
// monsters, both with the delay factor at 0 (drawn, but never paused). The
// resting turn of monster_bench.cpp is the player turn to compare them with.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/random.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/project.h"

namespace {

// Every slot of the monster list filled over the level.
void full_level()
{
    bench_plain_level(20);
    for (int tries = 0; tries < 100000 && monster_count < monster_capacity - 1; tries++)
        spawn_monster(random_1_to(MAX_LEVEL_HEIGHT - 2), random_1_to(MAX_LEVEL_WIDTH - 2));
    player.pending_update |= PU_VIEW | PU_MONSTERS;
    flush_pending();
}

void BM_BallAmongAFullMonsterList(benchmark::State& state)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    seed_complex(11);
    quick_mode = false;
    settings.delay_factor = 0;
    full_level();
    std::int64_t struck = 0, balls = 0;
    for (auto _ : state) {
        if (monster_count < monster_capacity * 3 / 4) {
            state.PauseTiming();
            full_level();
            state.ResumeTiming();
        }
        // The caster somewhere new each time (the balls thin out the monsters
        // where they burst), the ball four to eight grids away.
        const int py = 10 + random_below(MAX_LEVEL_HEIGHT - 20), px = 10 + random_below(MAX_LEVEL_WIDTH - 30);
        if (grid_is_empty_floor(py, px)) place_player(py, px);
        const int y = player.pos_y - 4 + random_below(9), x = player.pos_x + 4 + random_below(5);
        fire_projection(WHO_PLAYER, 2, y, x, 20, projection_kind::fire, proj_grid | proj_item | proj_kill);
        struck += struck_count;
        balls++;
        player.hp = player.max_hp;
    }
    state.counters["monsters"] = static_cast<double>(monster_count);
    state.counters["struck_per_ball"] = balls ? static_cast<double>(struck) / static_cast<double>(balls) : 0.0;
    state.counters["us_per_ball"] = benchmark::Counter(static_cast<double>(balls),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BallAmongAFullMonsterList)->Unit(benchmark::kMicrosecond);

void BM_EighteenGridBeam(benchmark::State& state)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    seed_complex(12);
    quick_mode = false;
    settings.delay_factor = 0;
    auto set_up = [] {
        bench_plain_level(20);
        // Every other grid of the beam's row holds a monster.
        for (int i = 2; i <= 18; i += 2)
            spawn_one_monster(player.pos_y, player.pos_x + i, choose_monster_race(20), 0, false, PLACE_NO_UNIQUE);
        player.pending_update |= PU_VIEW | PU_MONSTERS;
        flush_pending();
    };
    set_up();
    std::int64_t beams = 0;
    for (auto _ : state) {
        if (monster_count < 5) {
            state.PauseTiming();
            set_up();
            state.ResumeTiming();
        }
        fire_projection(WHO_PLAYER, 0, player.pos_y, player.pos_x + 1, 1, projection_kind::lightning,
                        proj_beam | proj_through | proj_kill);
        beams++;
    }
    state.counters["us_per_beam"] = benchmark::Counter(static_cast<double>(beams),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EighteenGridBeam)->Unit(benchmark::kMicrosecond);

} // namespace
