// Monster turns as in play: a full list spread over a large open level, and a
// resting player's turn with 200 awake monsters around him in view, moving
// and fighting. Each reports monster turns per game turn (the energy the
// monsters gained over the 100 an action costs) beside its time.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/random.h"
#include "core/term.h"
#include "data/limits.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "player/player.h"
#include "ui/input.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/level_text.h"
#include "world/tick.h"
#include "world/trap.h"

namespace {

// Energy all live monsters gain in one game turn, in hundredths of a turn.
long monster_energy_per_turn()
{
    long energy = 0;
    for (int i = 1; i < monster_max; i++) {
        const monster_record& m = monster_list[i];
        if (m.r_idx > 0) energy += speed_energy_table[m.speed < 200 ? m.speed : 199];
    }
    return energy;
}

// Monsters spread over the level (asleep or awake as placement leaves them).
void fill_level(int depth)
{
    bench_plain_level(depth);
    for (int tries = 0; tries < 100000 && monster_count < monster_capacity - 1; tries++)
        spawn_monster(random_1_to(MAX_LEVEL_HEIGHT - 2), random_1_to(MAX_LEVEL_WIDTH - 2));
}

// `count` monsters, awake, within sight of the player in the middle.
void crowd_level(int depth, int count)
{
    bench_plain_level(depth);
    const int py = player.pos_y, px = player.pos_x;
    for (int tries = 0; tries < 100000 && monster_count < count; tries++) {
        const int y = py - 8 + random_below(17), x = px - 18 + random_below(37);
        if (y == py && x == px) continue;
        spawn_monster(y, x);
    }
    for (int i = 1; i < monster_max; i++) monster_list[i].sleep = 0;
    player.pending_update |= PU_VIEW | PU_MONSTERS;
    flush_pending();
}

// A generated level at depth with `count` monsters on it, every one awake
// (as after a fight has woken the level): the monsters that notice the
// player hunt him, the rest keep their own ways.
void awake_level(int depth, int count)
{
    player = player_record{};
    player.lev = 20;
    player.max_hp = player.hp = 200;
    player.speed = 110;
    player.depth = static_cast<std::int16_t>(depth);
    seed_level_generator(static_cast<std::uint32_t>(depth * 7919 + count));
    generate_level();
    for (int tries = 0; tries < 10000 && monster_count < count; tries++) spawn_monster_far(0);
    for (int i = 1; i < monster_max; i++) monster_list[i].sleep = 0;
    player.pending_update |= PU_VIEW | PU_MONSTERS;
    flush_pending();
}

void BM_GameTurnsWithFullMonsterList(benchmark::State& state)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    seed_complex(42);
    quick_mode = false;
    fill_level(static_cast<int>(state.range(0)));
    std::int64_t turns = 0, energy = 0;
    for (auto _ : state) {
        if (monster_count < monster_capacity / 2) {
            state.PauseTiming();
            fill_level(static_cast<int>(state.range(0)));
            state.ResumeTiming();
        }
        energy += monster_energy_per_turn();
        monster_gain_energy();
        run_due_monster_turns(100);
        monster_upkeep();
        game_turn++;
        turns++;
    }
    state.SetItemsProcessed(turns);
    state.counters["monster_turns_per_game_turn"] = turns ? static_cast<double>(energy) / 100.0 / turns : 0.0;
    state.counters["turns_per_s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameTurnsWithFullMonsterList)->Arg(5)->Arg(30);

// Player turns rested on one level before it is made again: the level goes
// through the same turns however many iterations the run takes, so runs of
// different lengths (and builds) measure the same work.
constexpr int resting_cycle = 100;

// One player turn of resting (ten game turns at normal speed) as the level
// loop runs it: list upkeep, energy, monster turns before and after the
// player, the world tick every tenth turn, the pending work and the refresh.
// Argument 0: `count` awake monsters spread over a generated level (play);
// argument 1: all of them crowding the player in view (the worst case).
// Breeders among them multiply during the cycle: the "monsters" counter
// gives the mean count.
void resting_turns(benchmark::State& state, int count, bool crowd)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    auto set_up = [&] {
        seed_complex(9);
        quick_mode = false;
        if (crowd)
            crowd_level(5, count);
        else
            awake_level(5, count);
    };
    set_up();
    std::int64_t game_turns = 0, energy = 0, player_turns = 0, monsters = 0;
    int rested = 0;
    for (auto _ : state) {
        if (rested == resting_cycle || player.dead) {
            state.PauseTiming();
            set_up();
            rested = 0;
            state.ResumeTiming();
        }
        rested++;
        // Sampled once a player turn: the count moves little within ten
        // game turns and a pass over the list each game turn would cost
        // as much as the energy step it measures.
        energy += 10 * monster_energy_per_turn();
        monsters += 10 * monster_count;
        for (int t = 0; t < 10; t++) {
            monster_list_upkeep();
            trap_list_upkeep();
            player.energy = static_cast<std::int16_t>(player.energy + speed_energy_table[110]);
            monster_gain_energy();
            while (player.energy >= 100) {
                run_due_monster_turns(player.energy + 1 < 255 ? player.energy + 1 : 255);
                // The character rests on whatever happens around him.
                player.hp = player.max_hp;
                player.rest_count = 9999;
                input_closed = false;
                player.leave_level = false;
                player_turn();
                player_turns++;
            }
            run_due_monster_turns(100);
            world_tick();
            monster_upkeep();
            flush_pending();
            term_refresh();
            game_turn++;
            game_turns++;
        }
    }
    state.counters["us_per_player_turn"] = benchmark::Counter(
        player_turns ? static_cast<double>(player_turns) : 1.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["monsters"] = game_turns ? static_cast<double>(monsters) / static_cast<double>(game_turns) : 0.0;
    state.counters["monster_turns_per_game_turn"] =
        game_turns ? static_cast<double>(energy) / 100.0 / static_cast<double>(game_turns) : 0.0;
}

void BM_RestingTurnWithActiveMonsters(benchmark::State& state)
{
    resting_turns(state, 200, state.range(0) != 0);
}
BENCHMARK(BM_RestingTurnWithActiveMonsters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlaceOneMonsterWithCompany(benchmark::State& state)
{
    if (!bench_game_ready()) {
        state.SkipWithError("the shipped data tree does not load");
        return;
    }
    seed_complex(7);
    quick_mode = false;
    fill_level(20);
    for (auto _ : state) {
        if (monster_count > monster_capacity - 40) {
            state.PauseTiming();
            wipe_monsters();
            state.ResumeTiming();
        }
        spawn_monster(random_1_to(MAX_LEVEL_HEIGHT - 2), random_1_to(MAX_LEVEL_WIDTH - 2));
    }
}
BENCHMARK(BM_PlaceOneMonsterWithCompany);

} // namespace
