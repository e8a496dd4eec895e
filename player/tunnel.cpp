// Tunnelling: one attempt at the rock, rubble, vein or door next to the
// character, by a table of how hard each kind of grid is to dig.
#include "player/door.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "data/world_info.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/trap.h"

namespace {

// How hard a grid is: the attempt succeeds when random_below(range) + base
// is below the digging skill; `digging` is said while it does not.
struct dig_hardness {
    int range, base;
    const char* digging;
};

constexpr dig_hardness granite = {1600, 40, "花崗岩の壁に穴を掘っている。"};
constexpr dig_hardness magma = {400, 10, "溶岩の鉱脈に穴を掘っている。"};
constexpr dig_hardness quartz = {800, 20, "石英の鉱脈に穴を掘っている。"};
constexpr dig_hardness rubble = {200, 0, "岩石をくずしている。"};
constexpr dig_hardness secret_door = {1200, 30, "花崗岩の壁に穴を掘っている。"};
constexpr dig_hardness door = {1200, 30, "ドアに穴を開けている。"};

// The lock on a grid (nullptr for none).
trap_record* lock_on(int y, int x)
{
    trap_record* t = trap_at(y, x);
    if (!t || !trap_info || t->kind <= 0 || t->kind >= trap_head.record_count) return nullptr;
    return (trap_info[t->kind].flags & TRAPFLAG_LOCK) ? t : nullptr;
}

bool dig_succeeds(const dig_hardness& h) { return random_below(h.range) + h.base < player.skill_dig; }

// The grid becomes floor: forgotten first (it is seen again as floor), its
// lock gone, and everything that depends on the view recomputed.
void dig_through(int y, int x)
{
    play_type_sound(MSG_DIG);
    grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
    set_grid_feat(y, x, FEAT_FLOOR);
    if (lock_on(y, x)) remove_trap_at(y, x);
    player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS;
    player.pending_redraw |= PR_MAP;
}

// A vein dug through; one with treasure (seen or hidden) gives gold.
void finish_vein(int y, int x, bool treasure)
{
    dig_through(y, x);
    if (!treasure) {
        message_print(MSG_DIG, -1, "穴を掘り終えた。");
        return;
    }
    const int saved = object_level;
    object_level = player.depth + 5;
    place_new_gold(y, x);
    object_level = saved;
    message_print(MSG_DIG, -1, "何かを発見した！");
}

bool still_digging(const dig_hardness& h)
{
    message_print(MSG_DIG, 0, h.digging);
    return true;
}

bool dig_vein(int y, int x, const dig_hardness& h, bool treasure)
{
    if (!dig_succeeds(h)) return still_digging(h);
    finish_vein(y, x, treasure);
    return false;
}

bool dig_rubble(int y, int x)
{
    if (!dig_succeeds(rubble)) return still_digging(rubble);
    dig_through(y, x);
    message_print(MSG_DIG, -1, "岩石をくずした。");
    if (random_below(100) <= 9) {
        place_new_object(y, x, false, false);
        if (grid_flags[y][x] & grid_seen) message_print(MSG_DIG, -1, "何かを発見した！");
    }
    return false;
}

// Digging at a secret door may find it instead: then it is a closed door
// (with its lock showing) and the digging stops.
bool dig_secret_door(int y, int x)
{
    if (dig_succeeds(secret_door)) {
        finish_vein(y, x, false);
        return false;
    }
    still_digging(secret_door);
    if (random_below(100) < 25 && random_below(100) < player.skill_perception) {
        message_print(MSG_FIND, 0, "隠しドアを発見した。");
        set_grid_feat(y, x, FEAT_DOOR);
        if (trap_record* lock = lock_on(y, x)) lock->visible = 1;
        return false;
    }
    return true;
}

} // namespace

bool tunnel_grid(int y, int x)
{
    if (!in_level(y, x)) return false;
    const int f = grid_feat[y][x];
    // Only what blocks sight can be dug, and never a chest (a confused
    // character may have turned towards one).
    if (!feat_blocks_sight(f) || f == FEAT_CHEST || f == FEAT_QUEST_CHEST) return false;
    if (feat_is_permanent(f)) {
        message_print(MSG_DIG, 0, "この岩は硬すぎて掘れないようだ。");
        return false;
    }
    if (feat_is_granite(f)) {
        if (!dig_succeeds(granite)) return still_digging(granite);
        finish_vein(y, x, false);
        return false;
    }
    switch (f) {
    case FEAT_MAGMA: return dig_vein(y, x, magma, false);
    case FEAT_MAGMA_H:
    case FEAT_MAGMA_K: return dig_vein(y, x, magma, true);
    case FEAT_QUARTZ: return dig_vein(y, x, quartz, false);
    case FEAT_QUARTZ_H:
    case FEAT_QUARTZ_K: return dig_vein(y, x, quartz, true);
    case FEAT_RUBBLE: return dig_rubble(y, x);
    case FEAT_SECRET: return dig_secret_door(y, x);
    default: break;
    }
    if (!dig_succeeds(door)) return still_digging(door);
    finish_vein(y, x, false);
    return false;
}
