// Opening, closing, bashing and disarming, the alter command, setting the
// character's trap, and the frame every directed grid command shares.
//
// Sections: grid tests; open and close; bash and disarm; the command frame;
// the commands.
#include "player/door.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "monster/death.h"
#include "player/melee.h"
#include "player/move.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/trap.h"

namespace {

// --- Grid tests ------------------------------------------------------------

bool remembered(int y, int x) { return in_level(y, x) && (grid_flags[y][x] & grid_remembered); }

bool trap_has(const trap_record* t, std::uint32_t flag)
{
    if (!t || !trap_info || t->kind <= 0 || t->kind >= trap_head.record_count) return false;
    return (trap_info[t->kind].flags & flag) != 0;
}

// A trap the character knows of and could disarm.
bool disarmable(int y, int x)
{
    const trap_record* t = in_level(y, x) ? trap_at(y, x) : nullptr;
    return t && t->visible && trap_has(t, TRAPFLAG_DISARM);
}

bool player_grid_seen() { return (grid_flags[player.pos_y][player.pos_x] & grid_seen) != 0; }

// What changes when a door opens or closes: the view, the light and who sees whom.
void request_door_updates() { player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS; }

// --- Open and close ----------------------------------------------------------

// Picks the lock on a grid, or removes a lock the character cannot work at
// (one he does not know of, or that is not a lock of his kind). False while
// the lock holds.
bool pick_lock(int y, int x)
{
    trap_record* t = trap_at(y, x);
    if (!trap_has(t, TRAPFLAG_LOCK)) return true;
    if (!t->visible || !trap_has(t, TRAPFLAG_PLAYER)) {
        remove_trap_at(y, x);
        return true;
    }
    int chance = player.skill_disarm;
    if (player.blind || !player_grid_seen()) chance /= 10;
    if (player.confused || player.image) chance /= 10;
    chance -= 4 * t->charges;
    if (chance < 2) chance = 2;
    if (random_below(100) >= chance) {
        if (option_on(opt::flush_failure)) flush_input();
        message_print(MSG_DISARM_FAIL, 0, "鍵をはずせなかった。");
        return false;
    }
    message_print(MSG_OPENDOOR, -1, "鍵をはずした。");
    remove_trap_at(y, x);
    add_experience(1);
    return true;
}

} // namespace

bool open_grid(int y, int x)
{
    if (!in_level(y, x)) return false;
    if (!pick_lock(y, x)) return true;
    const int f = grid_feat[y][x];
    if (f == FEAT_DOOR) {
        set_grid_feat(y, x, FEAT_OPEN);
    } else if (f == FEAT_CHEST || f == FEAT_QUEST_CHEST) {
        trap_record* t = trap_at(y, x);
        if (t) {
            // A trapped chest: the trap goes off and the lid stays shut.
            message_print(MSG_TRAP, 0, "トラップを作動させてしまった！");
            t->visible = 1;
            spring_trap(y, x);
            return false;
        }
        empty_chest(y, x);
    } else {
        return false;
    }
    request_door_updates();
    play_type_sound(MSG_OPENDOOR);
    return false;
}

bool close_grid(int y, int x)
{
    if (!in_level(y, x)) return false;
    const int f = grid_feat[y][x];
    if (f == FEAT_BROKEN) {
        message_print(MSG_FAIL, 0, "ドアは壊れてしまっている。");
    } else if (f == FEAT_OPEN) {
        set_grid_feat(y, x, FEAT_DOOR);
        request_door_updates();
        play_type_sound(MSG_SHUTDOOR);
    }
    return false;
}

// --- Bash and disarm -------------------------------------------------------------

bool bash_grid(int y, int x)
{
    if (!in_level(y, x) || grid_feat[y][x] != FEAT_DOOR) return false;
    message_print(MSG_BASH, 0, "ドアに体当たりをした！");
    int chance = strength_bash_table[static_cast<std::size_t>(stat_index_of(player.stat_effective[A_STR]))] - 10;
    if (chance < 1) chance = 1;
    if (random_below(100) < chance) {
        set_grid_feat(y, x, random_below(100) < 50 ? FEAT_BROKEN : FEAT_OPEN);
        trap_record* t = trap_at(y, x);
        if (trap_has(t, TRAPFLAG_LOCK)) remove_trap_at(y, x);
        message_print(MSG_OPENDOOR, 0, "ドアを壊した！");
        request_door_updates();
        return false;
    }
    const int balance =
        dexterity_balance_table[static_cast<std::size_t>(stat_index_of(player.stat_effective[A_DEX]))] + player.lev;
    if (random_below(100) < balance) {
        message_print(MSG_FAIL, 0, "このドアは頑丈だ。");
        return true;
    }
    message_print(MSG_EFFECT, 0, "体のバランスをくずしてしまった。");
    set_paralyzed(player.paralyzed + 2 + random_below(2));
    return false;
}

bool disarm_grid(int y, int x) { return try_disarm(y, x); }

// --- The command frame -------------------------------------------------------------

namespace {

// Which neighbours easy_direction looks for.
enum class easy_kind { none, openable, closable, disarmable };

// A remembered neighbour inside the level's border that the command could act on.
bool qualifies(easy_kind kind, int y, int x)
{
    if (!in_level_interior(y, x) || !remembered(y, x)) return false;
    const int f = grid_feat[y][x];
    switch (kind) {
    case easy_kind::openable: return f >= FEAT_DOOR && f <= FEAT_QUEST_CHEST;
    case easy_kind::closable: return f == FEAT_OPEN || f == FEAT_BROKEN;
    case easy_kind::disarmable: return disarmable(y, x);
    case easy_kind::none: break;
    }
    return false;
}

// The neighbours in the order easy_direction counts them: south, north,
// east, west, then the diagonals.
constexpr int easy_order[8] = {2, 8, 6, 4, 3, 1, 9, 7};

// The one neighbour that qualifies, 0 when none or several do.
int only_neighbour(easy_kind kind)
{
    int found = 0, count = 0;
    for (int dir : easy_order) {
        if (!qualifies(kind, player.pos_y + ddy[dir], player.pos_x + ddx[dir])) continue;
        found = dir;
        count++;
    }
    return count == 1 ? found : 0;
}

// The checks before a command spends its turn: each explains a refusal.
bool check_open(int y, int x)
{
    if (!remembered(y, x)) {
        message_print(MSG_FAIL, 0, "そこには何も見当たらない。");
        return false;
    }
    const int f = grid_feat[y][x];
    if (f < FEAT_DOOR || f > FEAT_QUEST_CHEST) {
        message_print(MSG_FAIL, 0, "そこには開けるものが見当たらない。");
        return false;
    }
    return true;
}

bool check_close(int y, int x)
{
    if (!remembered(y, x)) {
        message_print(MSG_FAIL, 0, "そこには何も見当たらない。");
        return false;
    }
    const int f = grid_feat[y][x];
    if (f != FEAT_OPEN && f != FEAT_BROKEN) {
        message_print(MSG_FAIL, 0, "そこには閉じるものが見当たらない。");
        return false;
    }
    return true;
}

bool check_tunnel(int y, int x)
{
    if (!remembered(y, x)) {
        message_print(MSG_FAIL, 0, "そこには何も見当たらない。");
        return false;
    }
    const int f = grid_feat[y][x];
    if (f == FEAT_CHEST || f == FEAT_QUEST_CHEST) {
        message_print(MSG_FAIL, 0, "箱は掘れない。");
        return false;
    }
    if (!(grid_flags[y][x] & grid_blocks_sight)) {
        message_print(MSG_FAIL, 0, "そこには掘るものが見当たらない。");
        return false;
    }
    return true;
}

bool check_bash(int y, int x)
{
    if (!remembered(y, x)) {
        message_print(MSG_FAIL, 0, "そこには何も見当たらない。");
        return false;
    }
    if (grid_feat[y][x] != FEAT_DOOR) {
        message_print(MSG_FAIL, 0, "そこには体当たりするものが見当たらない。");
        return false;
    }
    return true;
}

bool check_disarm(int y, int x)
{
    if (!disarmable(y, x)) {
        message_print(MSG_FAIL, 0, "そこには解除するものが見当たらない。");
        return false;
    }
    return true;
}

struct grid_command {
    easy_kind easy;
    bool (*check)(int y, int x);
    bool (*action)(int y, int x);
};

constexpr grid_command open_command = {easy_kind::openable, check_open, open_grid};
constexpr grid_command close_command = {easy_kind::closable, check_close, close_grid};
constexpr grid_command tunnel_command = {easy_kind::none, check_tunnel, tunnel_grid};
constexpr grid_command bash_command = {easy_kind::none, check_bash, bash_grid};
constexpr grid_command disarm_command = {easy_kind::disarmable, check_disarm, disarm_grid};

// A monster in the way is attacked instead; true when there was one.
bool monster_in_the_way(int y, int x)
{
    if (grid_monster[y][x] <= 0) return false;
    message_print(MSG_FAIL, 0, "モンスターが立ちふさがっている！");
    melee_attack(y, x);
    return true;
}

// Runs an action and ends the repetition when it asks for none.
void act(bool (*action)(int y, int x), int y, int x)
{
    if (!action(y, x)) disturb(false);
}

// Reads the direction, checks the grid, pays the turn (a confused character
// may turn elsewhere), turns a count into repetitions and acts.
void run_grid_command(const grid_command& c)
{
    if (c.easy != easy_kind::none && option_on(opt::easy_direction)) {
        const int dir = only_neighbour(c.easy);
        if (dir) player.command_dir = static_cast<std::int16_t>(dir);
    }
    int dir = 0;
    if (!ask_step_direction(&dir)) return;
    if (!c.check(player.pos_y + ddy[dir], player.pos_x + ddx[dir])) return;
    player.action_cost = 100;
    confuse_dir(&dir);
    use_command_arg();
    const int y = player.pos_y + ddy[dir], x = player.pos_x + ddx[dir];
    if (!in_level(y, x) || monster_in_the_way(y, x)) return;
    act(c.action, y, x);
}

} // namespace

void alter_grid(int dir)
{
    const int y = player.pos_y + ddy[dir], x = player.pos_x + ddx[dir];
    if (!in_level(y, x)) return;
    if (grid_monster[y][x] > 0) {
        melee_attack(y, x);
        return;
    }
    const int f = remembered(y, x) ? grid_feat[y][x] : static_cast<int>(FEAT_NONE);
    if (f >= FEAT_SECRET && f <= FEAT_PERM_SOLID) {
        act(tunnel_grid, y, x);
    } else if (f == FEAT_DOOR) {
        act(open_grid, y, x);
    } else if (disarmable(y, x)) {
        act(disarm_grid, y, x);
    } else {
        message_print(MSG_FAIL, 0, "おっと...");
        disturb(false);
    }
}

// --- The commands ----------------------------------------------------------------

void do_cmd_open() { run_grid_command(open_command); }
void do_cmd_close() { run_grid_command(close_command); }
void do_cmd_tunnel() { run_grid_command(tunnel_command); }
void do_cmd_bash() { run_grid_command(bash_command); }
void do_cmd_disarm() { run_grid_command(disarm_command); }

void do_cmd_alter()
{
    int dir = 0;
    if (!ask_step_direction(&dir)) return;
    player.action_cost = 100;
    confuse_dir(&dir);
    use_command_arg();
    alter_grid(dir);
}

void do_cmd_set_trap()
{
    const std::uint32_t flags = p_class_info ? p_class_info[player.pclass].flags : 0;
    if (!(flags & CLASSFLAG_TRAP_PLACE)) {
        message_print(MSG_FAIL, 0, "トラップを仕掛けるための知識がない！");
        return;
    }
    set_player_trap(player.pos_y, player.pos_x);
    player.action_cost = 100;
}
