// Firing a missile against what it must not exceed: a player turn's
// bookkeeping (a turn of holding still) plus the bolt projection of the same
// flight, all timed in one run on a plain level with a monster eight grids
// away.
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/bench_game.h"
#include "core/random.h"
#include "core/term.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/missile.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/project.h"

namespace {

constexpr int target_distance = 8;

// This thread's processor time: the machine may be busy with other work,
// and only what the game itself spends is compared.
double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The range: a bow worn, a full quiver's worth of arrows in the pack, and a
// monster with hit points enough for every round.
struct shooting_range {
    int m_idx = 0;
    int my = 0, mx = 0;
    bool ready = false;

    shooting_range()
    {
        if (!bench_game_ready()) return;
        bench_plain_level(5);
        seed_complex(7);
        quick_mode = false;
        options_reset();
        set_option(opt::auto_more, true);
        settings.delay_factor = 0;
        character_ready = level_ready = true;
        clear_object_list();
        wipe_inventory();
        object_record bow{};
        prepare_object(&bow, find_kind(TV_BOW, 1));
        mark_object_known(&bow);
        inventory[INVEN_BOW] = bow;
        refill();
        player.skill_shoot = 60;
        player.shots = 1;
        my = player.pos_y;
        mx = player.pos_x + target_distance;
        for (int r = 1; r < monster_head.record_count && !m_idx; r++) {
            if (monster_info[r].flags[0] & MON1_UNIQUE) continue;
            if (spawn_one_monster(my, mx, r, 0, false, PLACE_NO_UNIQUE)) m_idx = grid_monster[my][mx];
        }
        player.pending_update |= PU_BONUS | PU_VIEW | PU_MONSTERS;
        flush_pending();
        ready = m_idx > 0;
    }
    ~shooting_range() { character_ready = level_ready = false; }

    void refill()
    {
        inventory[0] = object_record{};
        object_record arrows{};
        prepare_object(&arrows, find_kind(TV_SHOT, 0));
        arrows.number = 99;
        mark_object_known(&arrows);
        inventory[0] = arrows;
        recount_inventory();
    }
    // What a round leaves behind is swept away untimed: the arrows come
    // back, the fallen ones go, the monster is whole and where it was.
    void sweep()
    {
        if (inventory[0].number < 50) refill();
        for (int y = my - 3; y <= my + 3; y++)
            for (int x = mx - 3; x <= mx + 3; x++) remove_pile(y, x);
        if (monster_record* m = monster_at_slot(m_idx)) m->hp = m->max_hp = 30000;
        message_shown = false;
    }
};

// One whole player turn as the level loop runs it, with the keys given:
// the pending work, reading the command through the keymaps, running it,
// and the refresh that ends the pass.
void player_turn_with(const char* keys)
{
    for (const char* k = keys; *k; k++) term_key_press(static_cast<unsigned char>(*k));
    player.energy = 100;
    player_turn();
    term_refresh();
    input_closed = false;
    player.leave_level = false;
}

void BM_FireMissile(benchmark::State& state)
{
    shooting_range range;
    if (!range.ready) {
        state.SkipWithError("the shooting range could not be set up");
        return;
    }
    for (auto _ : state) {
        player_turn_with("fa6");
        state.PauseTiming();
        range.sweep();
        state.ResumeTiming();
    }
}

// A turn spent firing against a turn spent holding still (the bookkeeping
// every turn has: the flush, reading and running a command, the refresh)
// plus the bolt projection of the same flight, in processor time. Argument
// 1: the item prompt shows the pack list, as it does by default; 0:
// always_show_lists off, the prompt alone.
void BM_FireToTurnPlusBolt(benchmark::State& state)
{
    shooting_range range;
    set_option(opt::always_show_lists, state.range(0) != 0);
    if (!range.ready) {
        state.SkipWithError("the shooting range could not be set up");
        return;
    }
    constexpr int rounds = 500;
    double fire = 0, turn = 0, bolt = 0;
    for (auto _ : state) {
        for (int i = 0; i < rounds; i++) {
            const double t0 = cpu_seconds();
            player_turn_with("fa6");
            const double t1 = cpu_seconds();
            range.sweep();
            const double t2 = cpu_seconds();
            player_turn_with(",");
            const double t3 = cpu_seconds();
            fire_projection(WHO_PLAYER, 0, range.my, range.mx, 5, projection_kind::arrow, proj_stop | proj_kill);
            term_refresh();
            const double t4 = cpu_seconds();
            range.sweep();
            fire += t1 - t0;
            turn += t3 - t2;
            bolt += t4 - t3;
        }
    }
    const double n = static_cast<double>(state.iterations()) * rounds;
    state.counters["fire_turn_us"] = fire / n * 1e6;
    state.counters["hold_turn_us"] = turn / n * 1e6;
    state.counters["bolt_us"] = bolt / n * 1e6;
    state.counters["fire_per_turn_plus_bolt"] = turn + bolt > 0 ? fire / (turn + bolt) : 0;
}

} // namespace

BENCHMARK(BM_FireMissile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FireToTurnPlusBolt)->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);
