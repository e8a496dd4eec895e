// The debug commands: summoning a race, making an object of a kind, jumping
// to a depth, raising the character's level, healing, mapping the level and
// knowing everything. Each marks the game as one that used the debug mode.
#include "world/debug.h"

#include "core/text.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/timed.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/spells.h"
#include "world/view.h"

#include <cstdlib>

namespace {

// Carries out the debug commands, which change the game's state directly. One dispatcher reads a
// key, asks for a number where one is needed and calls the matching command. The commands can also
// be called on their own, so they check or clamp their own arguments and set the debug mark as
// their first step, even when they then fail. Results reach the screen and the level through the
// pending flags on the player record and through the flag that ends the level loop.
void mark_debug_used() { settings.cheat_marks[static_cast<int>(opt::cheat_debug) - first_cheat_option] = 1; }

// Asks for a whole number in [low, high]; false on escape or a bad answer.
bool ask_number(const char* prompt, int low, int high, int* out)
{
    char buf[16] = "";
    if (!ask_text(prompt, buf, sizeof buf)) return false;
    char* end = nullptr;
    const long v = std::strtol(buf, &end, 10);
    // An empty answer leaves end at buf, and trailing text such as "12x" leaves *end non-zero;
    // both are refused like a number out of range. *out is written only on success.
    if (end == buf || *end || v < low || v > high) {
        message_format(MSG_FAIL, 0, "%d から %d までの数を入れてください。", low, high);
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

} // namespace

void debug_summon(int r_idx)
{
    mark_debug_used();
    // Index 0 is not accepted as a race. The prompt allows up to 32767, so the real size of the
    // table is tested here.
    if (!monster_info || r_idx <= 0 || r_idx >= monster_head.record_count) {
        message_print(MSG_FAIL, 0, "その種族はいない。");
        return;
    }
    // A scattered grid may be occupied or not plain floor, and placing may fail too; each such
    // case uses up one of the 20 tries.
    for (int tries = 0; tries < 20; tries++) {
        int y, x;
        scatter_near(&y, &x, player.pos_y, player.pos_x, 1);
        if (!grid_is_empty_floor(y, x)) continue;
        if (spawn_one_monster(y, x, r_idx, 0, false, PLACE_NORMAL)) {
            update_stuff();
            return;
        }
    }
    message_print(MSG_FAIL, 0, "モンスターを呼び出せなかった。");
}

void debug_make_object(int k_idx)
{
    mark_debug_used();
    if (!kind_info || k_idx <= 0 || k_idx >= kind_head.record_count || !kind_info[k_idx].name) {
        message_print(MSG_FAIL, 0, "そのアイテムはない。");
        return;
    }
    object_record o{};
    prepare_object(&o, k_idx);
    // The object is enchanted for the current depth, so the same kind can turn out differently
    // deeper down.
    add_magic(&o, player.depth, false, false, false, false);
    set_origin(&o, ORIGIN_DEBUG, 0, 0, 0);
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    message_format(MSG_GENERIC, 0, "%sを作った。", name);
    // Into the pack when it fits, else at the player's feet.
    if (!pack_has_room(o) || pack_add(o) < 0) drop_object_near(o, -1, player.pos_y, player.pos_x);
}

// Only sets the new depth and asks to leave. The level itself is made by the main loop in
// start_game once level_loop has returned.
void debug_jump(int depth)
{
    mark_debug_used();
    if (depth < 0) depth = 0;
    if (depth > 127) depth = 127;
    message_format(MSG_GENERIC, 0, "%d 階にジャンプした。", depth);
    player.depth = static_cast<std::int16_t>(depth);
    player.leave_level = true;
}

// Raises the level by granting the missing experience, and never lowers it. The threshold for
// level 30 is looked up with 29, and an experience factor of 0 counts as 100.
void debug_gain_level(int lev)
{
    mark_debug_used();
    if (lev > PY_MAX_LEVEL) lev = PY_MAX_LEVEL;
    if (lev <= player.lev) return;
    const std::int64_t want = experience_for_level(lev - 1, player.exp_factor ? player.exp_factor : 100);
    if (want > player.exp) add_experience(static_cast<std::int32_t>(want - player.exp));
}

void debug_heal()
{
    mark_debug_used();
    player.hp = player.max_hp;
    player.hp_frac = 0;
    player.sp = player.max_sp;
    player.sp_frac = 0;
    // The harmful states end through their setters instead of by plain assignment, so whatever a
    // setter does at the end of a state still happens.
    set_blind(0);
    set_confused(0);
    set_poisoned(0);
    set_afraid(0);
    set_paralyzed(0);
    set_image(0);
    set_stun(0);
    set_cut(0);
    set_diseased(0);
    set_slow(0);
    player.pending_redraw |= PR_HP | PR_MANA;
}

void debug_map()
{
    mark_debug_used();
    // The lighting covers the whole level, but sense_all reaches only the grids of the current map
    // panel.
    light_whole_level();
    sense_all();
    player.pending_update |= PU_VIEW | PU_MONSTERS;
    player.pending_redraw |= PR_MAP;
}

void debug_know_all()
{
    mark_debug_used();
    // Kinds are counted from 1, and the test of kind_info skips the loop when the table isn't
    // loaded.
    for (int k = 1; kind_info && k < kind_head.record_count; k++) kind_info[k].aware = 1;
    for (object_record& o : inventory) {
        if (!o.kind) continue;
        learn_kind(o);
        mark_object_known(&o);
        o.ident |= IDENT_MENTAL;
    }
    if (race_memory)
        for (int r = 1; r < monster_head.record_count; r++)
            if (race_memory[r].sights <= 0) race_memory[r].sights = 1;
    player.pending_update |= PU_BONUS;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_INVEN | PW_EQUIP;
}

void do_cmd_debug()
{
    if (!option_on(opt::cheat_debug)) {
        msg_print("デバッグモードは現在無効です。");
        return;
    }
    int key;
    // Escape here or at a number prompt returns before any command has run, so the game is not
    // marked.
    if (!ask_key("デバッグコマンド (n召喚 o生成 j階 l経験 h回復 m地図 k知識): ", &key)) return;
    int n = 0;
    switch (key) {
    case 'n':
        if (ask_number("種族番号: ", 1, 32767, &n)) debug_summon(n);
        break;
    case 'o':
        if (ask_number("アイテム番号: ", 1, 32767, &n)) debug_make_object(n);
        break;
    case 'j':
        if (ask_number("行き先の階: ", 0, 127, &n)) debug_jump(n);
        break;
    case 'l':
        if (ask_number("レベル: ", 1, PY_MAX_LEVEL, &n)) debug_gain_level(n);
        break;
    case 'h': debug_heal(); break;
    case 'm': debug_map(); break;
    case 'k': debug_know_all(); break;
    default: message_print(MSG_FAIL, 0, "そのデバッグコマンドはない。"); break;
    }
}
