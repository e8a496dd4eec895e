// A monster's turn with spell choice against a melee-only turn: one caster
// in view of the player (a shipped race with bolts, curses and status
// spells, casting every turn) and one monster without spells standing next
// to him. The ratio benchmark times both inside one iteration and reports
// caster_ns, melee_ns and their ratio.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/random.h"
#include "data/flag_names.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"

namespace {

// The first shipped race with the spell word bits asked for (0 for none).
int race_with(std::uint32_t w2, bool no_spells)
{
    for (int r = 1; r < monster_head.record_count; r++) {
        const monster_entry& e = monster_info[r];
        if (e.flags[0] & MON1_UNIQUE) continue;
        if (no_spells ? (e.spell_freq == 0 && !(e.flags[1] & MON2_NEVER_BLOW) && !(e.flags[1] & MON2_NEVER_MOVE))
                      : (e.spells[1] & w2) == w2)
            return r;
    }
    return 0;
}

struct duel {
    int caster = 0, brute = 0;
    int caster_race = 0;
    std::uint8_t saved_freq = 0;
};

// The player in the middle of a plain level, the caster five grids east in
// view, the melee monster next to him on the west.
bool set_up(duel& d)
{
    if (!bench_game_ready()) return false;
    seed_complex(11);
    quick_mode = false;
    settings.delay_factor = 0;
    bench_plain_level(5);
    d.caster_race = race_with(SPELL2_MISSILE, false);
    const int brute_race = race_with(0, true);
    if (!d.caster_race || !brute_race) return false;
    d.saved_freq = monster_info[d.caster_race].spell_freq;
    monster_info[d.caster_race].spell_freq = 100;
    const int py = player.pos_y, px = player.pos_x;
    if (!spawn_one_monster(py, px + 5, d.caster_race, 0, false, PLACE_NO_UNIQUE)) return false;
    d.caster = grid_monster[py][px + 5];
    if (!spawn_one_monster(py, px - 1, brute_race, 0, false, PLACE_NO_UNIQUE)) return false;
    d.brute = grid_monster[py][px - 1];
    player.pending_update |= PU_VIEW | PU_MONSTERS | PU_DISTANCE;
    flush_pending();
    monster_turn_fixups();
    return d.caster && d.brute;
}

void tear_down(duel& d)
{
    if (d.caster_race) monster_info[d.caster_race].spell_freq = d.saved_freq;
}

// Puts a monster back where it started (a blink or a step moves it) and
// keeps the player alive and in place.
void restore(int m_idx, int y, int x)
{
    player.hp = player.max_hp;
    player.dead = false;
    player.leave_level = false;
    player.blind = player.confused = player.afraid = player.paralyzed = player.slow = 0;
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    if (m->pos_y != y || m->pos_x != x) swap_occupants(m->pos_y, m->pos_x, y, x);
    m->hp = m->max_hp;
    m->mflags &= static_cast<std::uint8_t>(~MFLAG_NEW_THIS_TURN);
    update_monster_view(m_idx, true);
}

void one_turn(int m_idx, int y, int x)
{
    monster_turn(m_idx);
    restore(m_idx, y, x);
    input_closed = false;
}

void BM_MonsterTurnCasterInView(benchmark::State& state)
{
    duel d;
    if (!set_up(d)) {
        state.SkipWithError("no game or no caster race");
        return;
    }
    const int y = monster_list[d.caster].pos_y, x = monster_list[d.caster].pos_x;
    for (auto _ : state) one_turn(d.caster, y, x);
    tear_down(d);
}
BENCHMARK(BM_MonsterTurnCasterInView);

void BM_MonsterTurnMeleeOnly(benchmark::State& state)
{
    duel d;
    if (!set_up(d)) {
        state.SkipWithError("no game or no melee race");
        return;
    }
    const int y = monster_list[d.brute].pos_y, x = monster_list[d.brute].pos_x;
    for (auto _ : state) one_turn(d.brute, y, x);
    tear_down(d);
}
BENCHMARK(BM_MonsterTurnMeleeOnly);

// Both turns in each iteration, timed apart: the ratio holds on a noisy machine.
void BM_MonsterTurnCasterAgainstMelee(benchmark::State& state)
{
    duel d;
    if (!set_up(d)) {
        state.SkipWithError("no game or no races");
        return;
    }
    const int cy = monster_list[d.caster].pos_y, cx = monster_list[d.caster].pos_x;
    const int by = monster_list[d.brute].pos_y, bx = monster_list[d.brute].pos_x;
    double caster = 0, melee = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        double t0 = bench_seconds();
        for (int i = 0; i < 50; i++) one_turn(d.caster, cy, cx);
        double t1 = bench_seconds();
        for (int i = 0; i < 50; i++) one_turn(d.brute, by, bx);
        double t2 = bench_seconds();
        caster += t1 - t0;
        melee += t2 - t1;
        n += 50;
    }
    tear_down(d);
    state.counters["caster_ns"] = n ? caster * 1e9 / static_cast<double>(n) : 0.0;
    state.counters["melee_ns"] = n ? melee * 1e9 / static_cast<double>(n) : 0.0;
    state.counters["caster_over_melee"] = melee > 0 ? caster / melee : 0.0;
}
BENCHMARK(BM_MonsterTurnCasterAgainstMelee);

} // namespace
