// Using items: quaffing a potion and aiming a wand, each with the item
// prompt answered and the pending work flushed, against one ordinary player
// turn (a step with its view update and redraw), the item and direction
// prompts alone and, for the wand, the bare projection it fires. The *_per_turn counters say
// how many turns' bookkeeping a use costs beyond its prompts and projection.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/term.h"
#include "object/describe.h"
#include "object/effect.h"
#include "object/inven.h"
#include "object/object.h"
#include "object/use.h"
#include "player/move.h"
#include "player/player.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/project.h"

namespace {

bool ready_to_use()
{
    if (!bench_game_ready()) return false;
    deal_flavours();
    bench_plain_level(10);
    place_player(33, 99);
    player.panel_row = 22;
    player.panel_col = 66;
    player.skill_device = 200;
    player.food = 5000;
    wipe_inventory();
    set_option(opt::auto_more, true);
    character_ready = true;
    level_ready = true;
    return true;
}

void end_use() { character_ready = level_ready = false; }

// A known item of a kind, carried in the first pack slot.
bool carry_known(int tval, int sval, int number, int pval)
{
    const int k = find_kind(tval, sval);
    if (k <= 0) return false;
    object_record o{};
    prepare_object(&o, k);
    o.number = static_cast<std::uint8_t>(number);
    o.pval = static_cast<std::int16_t>(pval);
    mark_object_known(&o);
    kind_info[k].aware = 1;
    return pack_add(o) >= 0;
}

int slot_of(int tval)
{
    for (int i = 0; i < INVEN_PACK; i++)
        if (inventory[static_cast<std::size_t>(i)].tval == tval) return i;
    return 0;
}

void press(const char* keys)
{
    for (const char* p = keys; *p; p++) term_key_press(static_cast<unsigned char>(*p));
}

// An ordinary turn: one step (back and forth) and the pending work.
void step_turn(int i)
{
    press((i & 1) ? "4" : "6");
    do_cmd_walk();
    flush_pending();
    cursor_to_player();
}

void BM_UseAgainstTurn(benchmark::State& state)
{
    if (!ready_to_use()) return state.SkipWithError("the data tree did not load");
    if (!carry_known(TV_POTION, 31, 99, 0) || !carry_known(TV_WAND, 0, 1, 30000))
        return state.SkipWithError("no potion or wand kind");
    const int potion = slot_of(TV_POTION), wand = slot_of(TV_WAND);
    char quaff_keys[2] = {static_cast<char>('a' + potion), 0};
    char aim_keys[3] = {static_cast<char>('a' + wand), '6', 0};
    constexpr int rounds = 5000;
    double quaff = 0, aim = 0, bolt = 0, pass = 0, prompt = 0, direction = 0;
    for (auto _ : state) {
        double t0 = bench_seconds();
        for (int i = 0; i < rounds; i++) {
            inventory[static_cast<std::size_t>(potion)].number = 99;
            player.hp = 100;
            press(quaff_keys);
            quaff_command();
            flush_pending();
        }
        double t1 = bench_seconds();
        for (int i = 0; i < rounds; i++) {
            inventory[static_cast<std::size_t>(wand)].pval = 30000;
            press(aim_keys);
            aim_wand_command();
            flush_pending();
        }
        double t2 = bench_seconds();
        for (int i = 0; i < rounds; i++)
            fire_projection(WHO_PLAYER, 0, player.pos_y, player.pos_x + 1, 7, projection_kind::magic_missile,
                            proj_through | proj_stop | proj_kill);
        double t3 = bench_seconds();
        for (int i = 0; i < rounds; i++) step_turn(i);
        double t4 = bench_seconds();
        for (int i = 0; i < rounds; i++) {
            int choice = 0;
            item_filter_tval = TV_POTION;
            press(quaff_keys);
            choose_item(&choice, "どの薬を飲みますか? ", "飲める薬がない。", USE_INVEN | USE_FLOOR);
            flush_pending();
        }
        double t5 = bench_seconds();
        for (int i = 0; i < rounds; i++) {
            int dir = 0;
            player.command_dir = 0;
            press("6");
            ask_aim_direction(&dir);
            flush_pending();
        }
        double t6 = bench_seconds();
        prompt += t5 - t4;
        direction += t6 - t5;
        quaff += t1 - t0;
        aim += t2 - t1;
        bolt += t3 - t2;
        pass += t4 - t3;
    }
    const double per = 1e6 / (static_cast<double>(rounds) * static_cast<double>(state.iterations()));
    state.counters["quaff_us"] = quaff * per;
    state.counters["aim_us"] = aim * per;
    state.counters["bolt_us"] = bolt * per;
    state.counters["turn_us"] = pass * per;
    state.counters["prompt_us"] = prompt * per;
    state.counters["direction_us"] = direction * per;
    // What the use itself adds to its item prompt, in ordinary turns.
    state.counters["quaff_less_prompt_per_turn"] = pass > 0 ? (quaff - prompt) / pass : 0;
    state.counters["aim_less_prompts_and_bolt_per_turn"] = pass > 0 ? (aim - prompt - direction - bolt) / pass : 0;
    end_use();
}

} // namespace

BENCHMARK(BM_UseAgainstTurn)->Iterations(5)->Unit(benchmark::kMillisecond);
