// Stepping, searching, running, resting and the stairs, with their commands.
//
// Sections: the step (walls, doors, shops, traps); searching; holding;
// running (start, run test, steps); resting; stairs.
#include "player/move.h"

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "core/term.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "object/inven.h"
#include "player/door.h"
#include "player/explore.h"
#include "player/melee.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/map.h"
#include "world/populate.h"
#include "world/trap.h"

namespace {

// Queued in new_command when the player stands on a shop entrance, so that the shop is entered as
// the next command.
constexpr int KEY_SHOP = '_';

// The bounds test comes first, so a grid beyond the level counts as not remembered and its flags
// are not read.
bool remembered(int y, int x) { return in_level(y, x) && (grid_flags[y][x] & grid_remembered); }

// Does no bounds check of its own: call it only for a grid known to be inside the level.
bool blocks(int y, int x) { return feat_blocks_sight(grid_feat[y][x]); }

// A wall for running: inside the level, remembered, and of the wall features.
bool run_wall(int y, int x) { return remembered(y, x) && feat_is_wall(grid_feat[y][x]); }

// Beyond the level or not remembered.
bool unseen(int y, int x) { return !remembered(y, x); }

// Null for no trap, for an unloaded trap table and for a kind outside 1 to record_count - 1, so a
// bad index never reaches the table.
const trap_entry* trap_kind_of(const trap_record* t)
{
    if (!t || !trap_info || t->kind <= 0 || t->kind >= trap_head.record_count) return nullptr;
    return &trap_info[t->kind];
}

// False for a null record, so callers may pass the result of trap_at without testing it.
bool trap_has(const trap_record* t, std::uint32_t flag)
{
    const trap_entry* k = trap_kind_of(t);
    return k && (k->flags & flag);
}

// A visible trap the player could walk into (for easy_alter and running).
bool visible_trap_with(int y, int x, std::uint32_t flag)
{
    const trap_record* t = in_level(y, x) ? trap_at(y, x) : nullptr;
    return t && t->visible && trap_has(t, flag);
}

bool player_grid_seen() { return (grid_flags[player.pos_y][player.pos_x] & grid_seen) != 0; }

} // namespace

// A typed count of 5 leaves 4 repetitions, the present execution being the first. Clearing
// command_arg matters: left standing, it would set the count to 4 again on the next call.
void use_command_arg()
{
    if (player.command_arg) {
        player.repeat_count = static_cast<std::int16_t>(player.command_arg - 1);
        player.pending_redraw |= PR_STATE;
        player.command_arg = 0;
    }
}

namespace {

// The passive search of each step, and the search mode's own.
void passive_search()
{
    // At a perception of 50 or more the search is certain; below that it comes once in (50 -
    // skill) steps, so 45 gives one in 5 and 0 one in 50. Testing for 50 first keeps the argument
    // of random_below positive.
    if (player.skill_perception >= 50 || random_below(50 - player.skill_perception) == 0) search_around();
    // Search mode adds a search of its own, so both may happen in the same step.
    if (player.searching) search_around();
}

// A trap under the player after a step.
void meet_trap(int y, int x)
{
    trap_record* t = trap_at(y, x);
    if (!t || !trap_has(t, TRAPFLAG_PLAYER)) return;
    disturb(false);
    // A trap without TRAPFLAG_DETECT only interrupts the player: it is neither revealed nor sprung
    // here.
    if (!trap_has(t, TRAPFLAG_DETECT)) return;
    const char* name = trap_display_name(t->kind);
    // Only a trap already visible allows an avoidance roll; a hidden one is handled below.
    if (t->visible) {
        int chance = player.skill_avoid_traps;
        if (player.blind || !player_grid_seen()) chance /= 10;
        if (player.confused || player.image) chance /= 7;
        // The trap kind cannot be null here, since trap_has found flags on it. With a skill of 40,
        // a power of 50 and depth 20 the loss is 50 * 20 / 100 + 1 = 11, leaving 29 percent.
        // Blindness first cuts the 40 to 4, so the result is -7 and the roll cannot succeed.
        chance -= trap_kind_of(t)->trap_power * player.depth / 100 + 1;
        if (player.trap_safe) {
            message_format(MSG_RESIST, 0, "聖なる力によって%sの発動が阻止された！", name);
        } else if (random_below(100) < chance) {
            message_format(MSG_RESIST, 0, "%sを回避した！", name);
        } else {
            spring_trap(y, x);
        }
        return;
    }
    // A hidden trap is revealed whatever follows, and then goes off unless trap_safe holds;
    // skill_avoid_traps plays no part.
    t->visible = 1;
    redraw_grid(y, x);
    if (player.trap_safe) {
        message_print(MSG_FIND, 0, "急に危険を感じた。かろうじてトラップを避けた！");
    } else {
        message_print(MSG_FIND, 0, "トラップだ！");
        spring_trap(y, x);
    }
}

// Stays in place: the searches, the pile underfoot, a shop entrance.
void hold(bool pickup)
{
    use_command_arg();
    player.action_cost = 100;
    passive_search();
    pick_up_pile(pickup);
    // Must follow the setting of action_cost above: the entrance takes the cost back to 0, so
    // queuing the shop command uses no turn.
    if (feat_is_shop(grid_feat[player.pos_y][player.pos_x])) {
        disturb(false);
        player.new_command = KEY_SHOP;
        player.action_cost = 0;
    }
}

} // namespace

// --- The step ------------------------------------------------------------------
bool walk_test(int dir)
{
    int y = player.pos_y + ddy[dir];
    int x = player.pos_x + ddx[dir];
    // An unremembered grid passes, so this test does not give away a wall the player has yet to
    // find; step_player deals with it. Being remembered also implies being inside the level, which
    // makes the feature lookups valid.
    if (!remembered(y, x) || !blocks(y, x)) return true;
    int f = grid_feat[y][x];
    // Let through because step_player will alter the door instead of bumping into it.
    if (f == FEAT_DOOR && option_on(opt::easy_alter)) return true;
    const char* text = "行く手に壁がある！";
    if (f == FEAT_RUBBLE)
        text = "行く手に岩石がある！";
    else if (f == FEAT_DOOR)
        text = "行く手にドアがある！";
    else if (f == FEAT_CHEST || f == FEAT_QUEST_CHEST)
        text = "行く手に箱がある！";
    message_print(MSG_HITWALL, 0, text);
    return false;
}

// The cases are tried in a fixed order: monster, easy_alter, obstacle, and only then the move. The
// caller sets action_cost beforehand, because a shop entrance resets it to 0 here.
void step_player(int dir, bool jumping)
{
    int y = player.pos_y + ddy[dir];
    int x = player.pos_x + ddx[dir];
    if (!in_level(y, x)) return;

    // Tested before the obstacle check, so a monster standing in a blocking grid can still be
    // attacked.
    if (grid_monster[y][x] > 0) {
        melee_attack(y, x);
        return;
    }

    // An unremembered door does not qualify. The first step against it falls through to the
    // obstacle branch, which marks it remembered, and the next step then alters it.
    if (option_on(opt::easy_alter) && !jumping &&
        ((remembered(y, x) && grid_feat[y][x] == FEAT_DOOR) || visible_trap_with(y, x, TRAPFLAG_DISARM))) {
        // The automatic 99 repetitions are set only when none are under way and no count was
        // typed, so a count chosen by the player is kept.
        if (player.repeat_count == 0 && option_on(opt::always_repeat) && player.command_arg <= 0) {
            player.repeat_count = 99;
            player.command_arg = 0;
        }
        alter_grid(dir);
        return;
    }

    if (blocks(y, x)) {
        disturb(false);
        int f = grid_feat[y][x];
        bool known = remembered(y, x);
        const char* text;
        if (f == FEAT_RUBBLE)
            text = known ? "岩石が行く手をはばんでいる。" : "岩石が行く手をはばんでいるようだ。";
        else if (f == FEAT_DOOR)
            text = known ? "ドアが行く手をはばんでいる。" : "ドアが行く手をはばんでいるようだ。";
        else
            text = known ? "壁が行く手をはばんでいる。" : "壁が行く手をはばんでいるようだ。";
        message_print(MSG_HITWALL, 0, text);
        // Bumping into an unknown obstacle is how it becomes known: from now on walk_test and the
        // run test take it into account.
        if (!known) {
            grid_flags[y][x] |= grid_remembered;
            redraw_grid(y, x);
        }
        return;
    }

    // Kept from before the move, so that the grid left behind is redrawn as well as the one
    // entered.
    int old_y = player.pos_y, old_x = player.pos_x;
    place_player(y, x);
    redraw_grid(old_y, old_x);
    redraw_grid(y, x);
    player.pending_update |= PU_VIEW | PU_FLOW | PU_DISTANCE | PU_PANEL | PU_ROOM;
    player.pending_window |= PW_OVERHEAD;

    // Comes before meet_trap on purpose: the search covers the player's own grid and may reveal
    // the trap there, which then allows an avoidance roll instead of going off as a hidden one.
    passive_search();
    // The inequality acts as an exclusive or: walking picks up when the option is on, jumping when
    // it is off.
    pick_up_pile(jumping != option_on(opt::always_pickup));

    if (feat_is_shop(grid_feat[y][x])) {
        disturb(false);
        player.new_command = KEY_SHOP;
        player.action_cost = 0;
        // Leaves before meet_trap, so a shop entrance is not checked for traps.
        return;
    }
    meet_trap(y, x);
}

// --- Searching ---------------------------------------------------------------
void search_around()
{
    // Percent chance for each grid. The penalties multiply: a skill of 60 falls to 6 when blind,
    // and to 0 when also confused, which finds nothing.
    int chance = player.skill_perception;
    if (player.blind || !player_grid_seen()) chance /= 10;
    if (player.confused || player.image) chance /= 10;
    for (int y = player.pos_y - 1; y <= player.pos_y + 1; y++) {
        for (int x = player.pos_x - 1; x <= player.pos_x + 1; x++) {
            // Every grid inside the level gets its own roll, so one search may find some things
            // and miss others.
            if (!in_level(y, x) || random_below(100) >= chance) continue;
            trap_record* t = trap_at(y, x);
            if (grid_feat[y][x] == FEAT_SECRET) {
                message_print(MSG_FIND, 0, "隠しドアを発見した。");
                set_grid_feat(y, x, FEAT_DOOR);
                // A lock on the door shows together with it. Another kind of trap on that grid is
                // not revealed by this pass, as the branch below is skipped.
                if (t && trap_has(t, TRAPFLAG_LOCK)) t->visible = 1;
                redraw_grid(y, x);
                disturb(false);
            } else if (t && !t->visible && trap_has(t, TRAPFLAG_DETECT)) {
                message_print(MSG_FIND, 0, "トラップを発見した。");
                t->visible = 1;
                redraw_grid(y, x);
                disturb(false);
            }
        }
    }
}

// --- Walking and holding --------------------------------------------------------
void do_cmd_hold() { hold(!option_on(opt::always_pickup)); }
void do_cmd_pickup() { hold(option_on(opt::always_pickup)); }

// Unlike the search made while stepping or holding, this one takes place without a preliminary
// roll.
void do_cmd_search()
{
    use_command_arg();
    player.action_cost = 100;
    search_around();
}

void do_cmd_toggle_search()
{
    player.searching = player.searching ? 0 : 1;
    player.pending_update |= PU_BONUS;
    player.pending_redraw |= PR_STATE | PR_SPEED;
}

// --- Running -------------------------------------------------------------------
namespace {

// Turns a direction by offset places in the cycle, positive to the left and negative to the right.
// The running code uses offsets from -2 to 2, and the table must have entries that far on both
// sides of each start.
int cycle_at(int dir, int offset) { return direction_cycle[cycle_start[dir] + offset]; }

// Diagonal directions have odd numbers and straight ones even.
bool diagonal(int dir) { return dir & 1; }

bool wall_from(int y, int x, int dir) { return run_wall(y + ddy[dir], x + ddx[dir]); }

// Whether a remembered grid is worth stopping a run for.
bool interesting(int y, int x)
{
    int f = grid_feat[y][x];
    // A floor grid matters only for a visible trap that affects the player; objects and monsters
    // are tested separately by the run test.
    if (f == FEAT_FLOOR) return visible_trap_with(y, x, TRAPFLAG_PLAYER);
    // The two range tests depend on the numeric order of the feature constants. A secret door is
    // passed over like a wall, so the run does not betray it.
    if (f == FEAT_SECRET || (f >= FEAT_MAGMA && f <= FEAT_QUARTZ_H) || (f >= FEAT_WALL_EXTRA && f <= FEAT_PERM_SOLID))
        return false;
    if (f == FEAT_LESS || f == FEAT_MORE) return !option_on(opt::run_ignore_stairs);
    if (f == FEAT_OPEN || f == FEAT_BROKEN) return !option_on(opt::run_ignore_doors);
    // Whatever is not listed above stops the run.
    return true;
}

bool visible_monster_at(int y, int x)
{
    int m = grid_monster[y][x];
    monster_look look;
    return m > 0 && visible_monster_look(m, false, &look);
}

bool known_objects_at(int y, int x)
{
    std::uint8_t a, c;
    return floor_object_glyph(y, x, &a, &c);
}

} // namespace

// Records which sides have walls and thereby chooses between the two ways of running: open area,
// or corridor when both sides are walled. The first step is then taken at once, without asking
// run_should_stop.
void start_run(int dir)
{
    player.running = true;
    player.run_cur_dir = player.run_old_dir = static_cast<std::uint8_t>(dir);
    player.run_open_area = true;
    player.run_break_left = player.run_break_right = false;
    // Without a typed count the run is limited to 1000 steps.
    player.run_steps = static_cast<std::int16_t>(player.command_arg > 0 ? player.command_arg : 1000);
    player.command_arg = 0;
    player.pending_update |= PU_TORCH;

    int py = player.pos_y, px = player.pos_x;
    int ay = py + ddy[dir], ax = px + ddx[dir];
    bool short_left = false, deep_left = false, short_right = false, deep_right = false;
    int left = cycle_at(dir, 1), right = cycle_at(dir, -1);
    // A short wall lies diagonally ahead of the player, or beside him when he runs at an angle; a
    // deep one lies in the same direction from the next grid. The deep one is looked for only when
    // there is no short one.
    if (wall_from(py, px, left)) {
        player.run_break_left = true;
        short_left = true;
    } else if (wall_from(ay, ax, left)) {
        player.run_break_left = true;
        deep_left = true;
    }
    if (wall_from(py, px, right)) {
        player.run_break_right = true;
        short_right = true;
    } else if (wall_from(ay, ax, right)) {
        player.run_break_right = true;
        deep_right = true;
    }
    if (player.run_break_left && player.run_break_right) {
        player.run_open_area = false;
        // Only run_old_dir is turned: the first step still goes the way asked, while the next run
        // test looks around the direction in which the corridor continues. A wall that is deep on
        // the left only turns it one place right. In a straight run with a wall beyond the next
        // grid, one that is short on the left only turns it two places right.
        if (diagonal(dir)) {
            // Entering a corridor at an angle.
            if (deep_left && !deep_right)
                player.run_old_dir = static_cast<std::uint8_t>(cycle_at(dir, -1));
            else if (deep_right && !deep_left)
                player.run_old_dir = static_cast<std::uint8_t>(cycle_at(dir, 1));
        } else if (wall_from(ay, ax, dir)) {
            // Entering a corridor that turns at once.
            if (short_left && !short_right)
                player.run_old_dir = static_cast<std::uint8_t>(cycle_at(dir, -2));
            else if (short_right && !short_left)
                player.run_old_dir = static_cast<std::uint8_t>(cycle_at(dir, 2));
        }
    }
    // The first step counts too: a count of 5 gives one step here and at most four from run_step.
    player.run_steps--;
    player.action_cost = 100;
    step_player(player.run_cur_dir, false);
}

// Not a pure query: it also picks run_cur_dir and run_old_dir for the next step and updates the
// break flags, so call it once before each step. It scans the grids ahead, then either watches the
// side walls (open area) or follows the only way on (corridor).
bool run_should_stop()
{
    int prev = player.run_old_dir;
    // A straight heading looks at three neighbours, a diagonal one at five, since a diagonal step
    // brings more new grids next to the player.
    int max = diagonal(prev) ? 2 : 1;
    int option = 0, option2 = 0, check = 0;
    int py = player.pos_y, px = player.pos_x;

    for (int i = -max; i <= max; i++) {
        int dir = cycle_at(prev, i);
        int y = py + ddy[dir], x = px + ddx[dir];
        if (!in_level(y, x)) continue;
        if (visible_monster_at(y, x) || known_objects_at(y, x)) return true;
        bool known = remembered(y, x);
        if (known && interesting(y, x)) return true;
        // An unremembered grid counts as open, so a corridor can be followed into the unknown.
        if (!known || !blocks(y, x)) {
            if (player.run_open_area) continue;
            // A corridor may offer one way on, or two adjacent ones that form a bend. A third
            // opening, or a second one not next to the first, is a junction and stops the run.
            if (!option) {
                option = dir;
            } else if (option2) {
                return true;
            } else if (option != cycle_at(prev, i - 1)) {
                return true;
            } else if (diagonal(dir)) {
                // Of two adjacent openings, option is always the straight one and option2 the
                // diagonal one; check is the direction on the far side of option from option2. If
                // the openings lie at offsets 0 and 1 of a straight heading, option is offset 0,
                // option2 offset 1 and check offset -1.
                check = cycle_at(prev, i - 2);
                option2 = dir;
            } else {
                check = cycle_at(prev, i + 1);
                option2 = option;
                option = dir;
            }
        } else if (player.run_open_area) {
            // Negative offsets lie to the right. The flag means that there is now an obstacle on
            // that side, so a later gap there is worth a stop.
            if (i < 0) player.run_break_right = true;
            if (i > 0) player.run_break_left = true;
        }
    }

    if (player.run_open_area) {
        // Stops where a side that had a wall opens up, or where a wall appears across from one
        // already followed. The second loop mirrors this for the left.
        for (int i = -max; i < 0; i++) {
            int dir = cycle_at(prev, i);
            if (!run_wall(py + ddy[dir], px + ddx[dir])) {
                if (player.run_break_right) return true;
            } else if (player.run_break_left) {
                return true;
            }
        }
        for (int i = max; i > 0; i--) {
            int dir = cycle_at(prev, i);
            if (!run_wall(py + ddy[dir], px + ddx[dir])) {
                if (player.run_break_left) return true;
            } else if (player.run_break_right) {
                return true;
            }
        }
    } else if (!option) {
        // No way on: a dead end.
        return true;
    } else if (!option2) {
        // With a single way on the run simply turns into it, bends included.
        player.run_cur_dir = player.run_old_dir = static_cast<std::uint8_t>(option);
    } else if (!option_on(opt::run_cut_corners)) {
        // Steps straight into the corner but remembers the diagonal as the old direction, so the
        // next test looks around the bend.
        player.run_cur_dir = static_cast<std::uint8_t>(option);
        player.run_old_dir = static_cast<std::uint8_t>(option2);
    } else {
        int hy = py + ddy[option], hx = px + ddx[option];
        // Walls beyond the straight grid and at its check side show that it is merely the corner
        // of a bend, so the diagonal step skips it.
        if (wall_from(hy, hx, option) && wall_from(hy, hx, check)) {
            player.run_cur_dir = player.run_old_dir = static_cast<std::uint8_t>(option2);
        } else if (unseen(hy + ddy[option], hx + ddx[option]) && unseen(hy + ddy[option2], hx + ddx[option2])) {
            player.run_cur_dir = static_cast<std::uint8_t>(option);
            player.run_old_dir = static_cast<std::uint8_t>(option2);
        } else {
            // Something known to be other than a plain bend: the choice is left to the player.
            return true;
        }
    }
    // Needed above all in an open area, where the scan does not stop for a wall straight ahead.
    return wall_from(py, px, player.run_cur_dir);
}

void run_step()
{
    // An automatic walk takes precedence and does its own stepping, so the run counters are not
    // touched.
    if (auto_walk_underway() != walk_kind::none) {
        auto_walk_step();
        return;
    }
    // The step limit is tested first, so an exhausted run ends without the run test changing its
    // directions.
    if (player.run_steps <= 0 || run_should_stop()) {
        disturb(false);
        return;
    }
    player.run_steps--;
    player.action_cost = 100;
    step_player(player.run_cur_dir, false);
}

// --- Resting ---------------------------------------------------------------------
void do_cmd_rest()
{
    int count = player.command_arg;
    // A typed count skips the question. The default answer is '&', and 'h' and 's' are accepted
    // although the prompt does not mention them.
    if (count < 1) {
        char answer[8] = "&";
        if (!ask_text("休憩 (0-9999, '*' で HP/MP, '&' で必要なだけ): ", answer, 5)) return;
        if (answer[0] == '&')
            count = -2;
        else if (answer[0] == '*')
            count = -1;
        else if (answer[0] == 'h')
            count = -3;
        else if (answer[0] == 's')
            count = -4;
        else {
            // Text that is not a number yields 0 and cancels the command before any turn is
            // charged.
            count = std::atoi(answer);
            if (count < 1) return;
        }
    }
    // Caps only the counted rests, so 20000 becomes 9999; the negative modes pass unchanged.
    if (count > 9999) count = 9999;
    player.action_cost = 100;
    player.rest_count = static_cast<std::int16_t>(count);
    player.command_arg = 0;
    // Resting ends search mode, hence the request to recompute the bonuses and redraw state and
    // speed.
    player.searching = 0;
    player.pending_update |= PU_BONUS;
    player.pending_redraw |= PR_STATE | PR_SPEED;
    if (option_on(opt::fresh_before)) term_refresh();
}

// --- Stairs ------------------------------------------------------------------------
namespace {

// Leaving a level that holds an unfinished guild quest needs a yes.
bool quest_allows_leaving()
{
    if (!option_on(opt::verify_leave_quest) || !quest_info) return true;
    for (int q = 0; q < quest_head.record_count; q++) {
        const quest_entry& e = quest_info[q];
        // Level 0 means the quest is not active. Without the first test such entries would match
        // the town, whose depth is also 0.
        if (!e.active_level || e.active_level != player.depth) continue;
        bool at_risk = e.quest_kind == QUEST_GUILD_RACE || e.quest_kind == QUEST_GUILD_UNIQUE ||
                       (e.quest_kind == QUEST_GUILD_ITEM && !player_has_quest_item());
        // The first quest at risk decides: its answer is returned and later entries are not asked
        // about. A guild item quest is at risk only while the item is not held.
        if (at_risk) return ask_yes_no("クエストに失敗するかもしれませんがよろしいですか? ");
    }
    return true;
}

void take_stairs(bool up)
{
    player.action_cost = 100;
    message_print(MSG_STAIRS, 0,
                  up ? "階段を上って新たなる迷宮へと足を踏み入れた。" : "階段を下りて新たなる迷宮へと足を踏み入れた。");
    // The flag names the staircase opposite to the one taken, that is, the way back.
    if (up) {
        player.create_stairs_down = true;
        player.depth--;
    } else {
        player.create_stairs_up = true;
        player.depth++;
    }
    // The level is only marked to be left; it is not replaced within this call.
    player.leave_level = true;
}

} // namespace

void do_cmd_go_up()
{
    if (grid_feat[player.pos_y][player.pos_x] != FEAT_LESS) {
        message_print(MSG_FAIL, 0, "ここには上り階段が見当たらない。");
        return;
    }
    if (!quest_allows_leaving()) return;
    // Refused before take_stairs, so neither the depth nor action_cost changes.
    if (option_on(opt::birth_ironman)) {
        msg_print("何も起こらなかった。");
        return;
    }
    take_stairs(true);
}

void do_cmd_go_down()
{
    int y = player.pos_y, x = player.pos_x;
    if (grid_feat[y][x] != FEAT_MORE) {
        // Springs the trap directly, without the avoidance roll of meet_trap and without the quest
        // question, which is asked only on a staircase.
        if (trap_at(y, x)) {
            // A trap door (or any trap) is entered by going down onto it.
            player.action_cost = 100;
            spring_trap(y, x);
            return;
        }
        message_print(MSG_FAIL, 0, "ここには下り階段が見当たらない。");
        return;
    }
    if (!quest_allows_leaving()) return;
    take_stairs(false);
}
