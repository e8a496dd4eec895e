// The trap list, placing traps, locks and glyphs, springing a trap under the
// player and disarming.
//   list | placing | springing | disarming
#include "world/trap.h"

#include "core/random.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "data/world_info.h"
#include "monster/blows.h"
#include "monster/death.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/populate.h"
#include "world/project.h"
#include "world/spells.h"
#include "world/teleport.h"

#include <vector>

// Keeps the level's traps in one array and ties each to its grid: grid_trap holds the slot number,
// and the record in that slot holds the position. The two must change together, which is why
// placing, removing, moving and clearing all update both. Placement picks a kind by test and
// rarity, fills a record and passes it to place_trap_record, which takes a slot from
// new_trap_slot. Springing looks the record up through trap_at, runs the effect for its kind and
// then uses up a charge; disarming either removes the record or may spring it. Compaction
// renumbers slots, so a slot number or record pointer must not be kept across it.
trap_record* trap_list = nullptr;
int trap_capacity = 0;
int trap_max = 1;
int trap_count = 0;

namespace {

// Owns the memory that trap_list points into; whatever resizes it must set trap_list and
// trap_capacity again.
std::vector<trap_record> trap_storage;

// The most tries a placement makes before giving up; the kind search first
// checks that some kind can qualify, so this only bounds very rare kinds.
constexpr int kind_tries = 10000;

// Counts entry 0 too, so the usable kinds run from 1 to this number less one; 0 means the trap
// table is not loaded.
int trap_kind_count() { return trap_info ? trap_head.record_count : 0; }

const trap_entry* kind_of(int kind)
{
    if (!trap_info || kind <= 0 || kind >= trap_head.record_count) return nullptr;
    return &trap_info[kind];
}

bool trap_door_allowed()
{
    // Falling through a trap door adds one to the depth, so the limit here keeps the result at 127
    // or less.
    int q = quest_kind_on_level(player.depth);
    return player.depth < 127 && q != 1 && q != 2;
}

// What a kind must satisfy besides its rarity draw.
using kind_test = bool (*)(const trap_entry& k, int kind, std::uint32_t flags);

bool floor_kind(const trap_entry& k, int kind, std::uint32_t)
{
    // Comparing with the whole mask demands both flags; a plain "and" test would accept a kind
    // that has just one of them.
    if ((k.flags & (TRAPFLAG_FLOOR | TRAPFLAG_PLAYER)) != (TRAPFLAG_FLOOR | TRAPFLAG_PLAYER)) return false;
    if (player.depth < k.trap_level) return false;
    return kind != TRAP_DOOR_KIND || trap_door_allowed();
}

// One shared flag is enough here, and unlike the other two tests the kind's own level is not
// compared with the depth. With no flags given, nothing qualifies.
bool class_kind(const trap_entry& k, int kind, std::uint32_t flags)
{
    if (!(k.flags & flags)) return false;
    return kind != TRAP_DOOR_KIND || trap_door_allowed();
}

bool chest_kind(const trap_entry& k, int, std::uint32_t)
{
    if ((k.flags & (TRAPFLAG_CHEST | TRAPFLAG_PLAYER)) != (TRAPFLAG_CHEST | TRAPFLAG_PLAYER)) return false;
    return player.depth >= k.trap_level;
}

// Draws kinds until one passes the test and its rarity draw; 0 when no kind
// can pass (nothing is drawn then) or the tries run out.
int choose_kind(kind_test test, std::uint32_t flags)
{
    int kinds = trap_kind_count();
    if (kinds < 2) return 0;
    bool any = false;
    // Runs the same test as the draw below but leaves rarity out, so an impossible request ends at
    // once instead of using up all the tries.
    for (int k = 1; k < kinds && !any; k++) any = test(trap_info[k], k, flags);
    if (!any) return 0;
    for (int i = 0; i < kind_tries; i++) {
        int kind = 1 + random_below(kinds - 1);
        const trap_entry& k = trap_info[kind];
        if (!test(k, kind, flags)) continue;
        // Keeps a drawn kind once in trap_rarity times: a kind of rarity 1 turns up four times as
        // often as one of rarity 4.
        if (random_below(k.trap_rarity) != 0) continue;
        return kind;
    }
    return 0;
}

std::uint8_t random_charges(const trap_entry& k)
{
    // A scale of 0 gives 0 charges, which means unlimited use.
    if (!k.charge_scale) return 0;
    // With a scale of 50 at depth 20 the bound is 10, giving 1 to 10 charges.
    std::uint8_t c = static_cast<std::uint8_t>(1 + random_below(k.charge_scale * player.depth / 100));
    // A sum of 256 becomes 0 in a byte, and 0 would make the trap unlimited, so 1 is used instead.
    return c ? c : 1;
}

bool trap_site_ok(int y, int x)
{
    return in_level(y, x) && !(grid_flags[y][x] & grid_blocks_sight) && grid_monster[y][x] <= 0;
}

void trap_message(const char* text) { message_print(MSG_TRAP, 0, text); }

int roll(int count, int sides) { return roll_dice(count, sides); }

} // namespace

// --- The list ---------------------------------------------------------------

void init_trap_list()
{
    int size = limits ? limits->trap_list_size : 0;
    // Slot 0 is reserved, so two slots are the least that can hold one trap.
    if (size < 2) size = 2;
    trap_storage.assign(static_cast<std::size_t>(size), trap_record{});
    // The assignment above may have moved the storage, so the pointer is taken afresh.
    trap_list = trap_storage.data();
    trap_capacity = size;
    trap_max = 1;
    trap_count = 0;
}

// The slot is counted as live before it is filled, so the caller must store a record with a
// nonzero kind in it straight away.
int new_trap_slot()
{
    if (!trap_list) init_trap_list();
    // New traps go at the end while there is room; holes left by removed traps are searched only
    // once trap_max reaches the capacity.
    if (trap_max < trap_capacity) {
        trap_count++;
        return trap_max++;
    }
    for (int i = 1; i < trap_max; i++) {
        if (trap_list[i].kind) continue;
        trap_count++;
        return i;
    }
    if (level_ready) message_print(MSG_GENERIC, 0, "トラップが多すぎる！");
    return 0;
}

// The position in the given record is ignored and replaced by y and x. The record's kind must not
// be 0, or the slot would count as live yet look free.
int place_trap_record(int y, int x, const trap_record& record)
{
    if (!in_level(y, x) || grid_trap[y][x]) return 0;
    int slot = new_trap_slot();
    if (!slot) return 0;
    trap_list[slot] = record;
    trap_list[slot].pos_y = static_cast<std::uint8_t>(y);
    trap_list[slot].pos_x = static_cast<std::uint8_t>(x);
    grid_trap[y][x] = static_cast<std::int16_t>(slot);
    return slot;
}

void remove_trap_slot(int slot)
{
    if (!trap_list || slot <= 0 || slot >= trap_max || !trap_list[slot].kind) return;
    // The position is copied out first because the record is wiped before the redraw needs it.
    int y = trap_list[slot].pos_y, x = trap_list[slot].pos_x;
    // The grid is cleared only if it still names this slot, so a grid that points to another trap
    // is left alone. trap_max stays as it is, leaving a hole for compaction.
    if (grid_trap[y][x] == slot) grid_trap[y][x] = 0;
    trap_list[slot] = trap_record{};
    trap_count--;
    redraw_grid(y, x);
}

void remove_trap_at(int y, int x)
{
    if (in_level(y, x) && grid_trap[y][x]) remove_trap_slot(grid_trap[y][x]);
}

// The target must be a free slot, since its record is overwritten. The grid is pointed to the new
// slot while the old record still holds the position, and trap_count does not change.
void move_trap_slot(int from, int to)
{
    if (from == to) return;
    trap_record& r = trap_list[from];
    if (r.kind && grid_trap[r.pos_y][r.pos_x] == from) grid_trap[r.pos_y][r.pos_x] = static_cast<std::int16_t>(to);
    trap_list[to] = r;
    r = trap_record{};
}

void compact_trap_list(int n)
{
    if (!trap_list) return;
    if (n > 0) {
        message_print(MSG_GENERIC, 0, "トラップ情報を圧縮しています...");
        player.pending_redraw |= PR_MAP;
        player.pending_window |= PW_OVERHEAD;
    }
    // Asking for more than exist would never finish: all of them is the most.
    if (n > trap_count) n = trap_count;
    int removed = 0;
    for (int cur = 1; removed < n; cur++) {
        // Each pass spares a smaller circle around the player: traps nearer than 95 grids in pass
        // 1, nearer than 90 in pass 2, and none from pass 20 on.
        int limit = 100 - 5 * cur;
        for (int i = 1; i < trap_max; i++) {
            const trap_record& t = trap_list[i];
            if (!t.kind) continue;
            if (limit > 0 && grid_distance(player.pos_y, player.pos_x, t.pos_y, t.pos_x) < limit) continue;
            // A trap in reach goes with a chance of one in ten per pass. A pass runs to its end
            // even when n is reached, so more than n may go.
            if (random_below(100) < 90) continue;
            remove_trap_slot(i);
            removed++;
        }
    }
    // Going downwards, all slots above i are already filled, so the last one can drop into the
    // hole. With slots 1 to 4 in use except 2, slot 4 moves to 2 and trap_max falls from 5 to 4.
    for (int i = trap_max - 1; i >= 1; i--) {
        if (trap_list[i].kind) continue;
        move_trap_slot(trap_max - 1, i);
        trap_max--;
    }
}

// Keeps the storage for the next level; only the records, the grid links that match them and the
// two counters are reset.
void clear_trap_list()
{
    if (!trap_list) return;
    for (int i = trap_max - 1; i >= 1; i--) {
        trap_record& t = trap_list[i];
        if (t.kind && grid_trap[t.pos_y][t.pos_x] == i) grid_trap[t.pos_y][t.pos_x] = 0;
        t = trap_record{};
    }
    trap_max = 1;
    trap_count = 0;
}

// Grid links are not touched here; trap_at checks trap_list first and so finds no trap until the
// list exists again.
void free_trap_list()
{
    trap_storage.clear();
    trap_storage.shrink_to_fit();
    trap_list = nullptr;
    trap_capacity = 0;
    trap_max = 1;
    trap_count = 0;
}

void trap_list_upkeep()
{
    if (!trap_list) return;
    // With 500 slots this starts at 469 traps, and asking for 64 makes room for a while instead of
    // compacting again after the next few placements.
    if (trap_capacity < trap_count + 32)
        compact_trap_list(64);
    else if (trap_count + 32 < trap_max)
        compact_trap_list(0);
}

const char* trap_display_name(int kind)
{
    const trap_entry* k = kind_of(kind);
    return k ? info_name(trap_head, k->display_name) : "";
}

// --- Placing ------------------------------------------------------------------

bool place_random_trap(int y, int x)
{
    if (!trap_site_ok(y, x)) return false;
    int kind = choose_kind(floor_kind, 0);
    if (!kind) return false;
    // A zeroed record starts out hidden, so the player does not know of the trap yet.
    trap_record r{};
    r.kind = static_cast<std::int16_t>(kind);
    r.charges = random_charges(trap_info[kind]);
    return place_trap_record(y, x, r) != 0;
}

bool place_trap_of_class(std::uint32_t class_flags, int y, int x)
{
    if (!trap_site_ok(y, x)) return false;
    int kind = choose_kind(class_kind, class_flags);
    if (!kind) return false;
    trap_record r{};
    r.kind = static_cast<std::int16_t>(kind);
    r.charges = random_charges(trap_info[kind]);
    return place_trap_record(y, x, r) != 0;
}

bool place_chest_trap(int y, int x)
{
    if (!in_level(y, x)) return false;
    // The feature is checked in place of trap_site_ok, so neither sight blocking nor a monster on
    // the grid matters for a chest.
    if (grid_feat[y][x] != FEAT_CHEST && grid_feat[y][x] != FEAT_QUEST_CHEST) return false;
    int kind = choose_kind(chest_kind, 0);
    if (!kind) return false;
    trap_record r{};
    r.kind = static_cast<std::int16_t>(kind);
    // Chest traps get the full scale as charges, without the random draw that floor traps have.
    r.charges = trap_info[kind].charge_scale;
    return place_trap_record(y, x, r) != 0;
}

bool place_lock(int y, int x, bool visible, int kind)
{
    if (!in_level(y, x)) return false;
    if (grid_feat[y][x] != FEAT_DOOR && grid_feat[y][x] != FEAT_SECRET) return false;
    const trap_entry* k = kind_of(kind);
    if (!k) return false;
    trap_record r{};
    r.kind = static_cast<std::int16_t>(kind);
    r.visible = visible ? 1 : 0;
    // A TRAP_LOCK gets a strength from 1 to the kind's scale; another kind, such as
    // TRAP_LOCK_SPELL, gets the whole scale.
    r.charges = kind == TRAP_LOCK ? static_cast<std::uint8_t>(1 + random_below(k->charge_scale)) : k->charge_scale;
    return place_trap_record(y, x, r) != 0;
}

bool set_player_trap(int y, int x)
{
    // Just one trap of the player's may exist on the level, so the whole list is searched before a
    // new one is set.
    for (int i = 1; trap_list && i < trap_max; i++) {
        if (trap_list[i].kind == TRAP_PLAYER) {
            message_print(MSG_FAIL, 0, "まず前の罠を外して装備を取り戻さなくてはならない。");
            return false;
        }
    }
    if (!in_level(y, x) || grid_feat[y][x] != FEAT_FLOOR || grid_object[y][x]) return false;
    // Charges stay 0, so the record counts as unlimited and spring_trap does not use it up.
    trap_record r{};
    r.kind = TRAP_PLAYER;
    r.visible = 1;
    if (!place_trap_record(y, x, r)) return false;
    redraw_grid(y, x);
    message_print(MSG_SUCCEED, 0, "トラップを仕掛けた。");
    return true;
}

bool place_glyph(int kind)
{
    int y = player.pos_y, x = player.pos_x;
    // The glyph goes under the player, on plain floor without a trap; a kind the table does not
    // hold is refused before a slot is taken.
    if (!in_level(y, x) || grid_feat[y][x] != FEAT_FLOOR || grid_trap[y][x] || !kind_of(kind)) return false;
    trap_record r{};
    r.kind = static_cast<std::int16_t>(kind);
    r.visible = 1;
    if (!place_trap_record(y, x, r)) return false;
    redraw_grid(y, x);
    return true;
}

// --- Springing ---------------------------------------------------------------

bool trap_strikes(int power)
{
    int r = random_below(100);
    // One roll in ten ignores armour: 0 to 4 hits outright and 5 to 9 misses outright, so neither
    // heavy armour nor none at all settles the matter.
    if (r < 10) return r < 5;
    if (power <= 0) return false;
    // Three quarters of the armour must be matched: with power 125 and a total armour of 40 the
    // mark is 30, and 96 of the 125 rolls hit.
    return 1 + random_below(power) >= (player.ac + player.to_ac) * 3 / 4;
}

namespace {

void pit_landing(const char* what)
{
    message_print(MSG_FFALL, 0, "落し穴の底に柔らかに着地した。");
    if (what) message_print(MSG_FFALL, 0, what);
}

void add_cut(int amount)
{
    // Adds to the wound already there, so repeated traps make a cut worse.
    if (!player.no_cut) set_cut(player.cut + amount);
}

// Serves kinds 16 to 19 and 40 to 42. The kind chooses what follows the damage, and the default
// branch stands for 19 and 42, which drain constitution.
void dart_trap(const char* cause, int kind)
{
    if (!trap_strikes(125)) {
        trap_message("小さなダーツが飛んできた！が、運良く当たらなかった。");
        return;
    }
    trap_message("小さなダーツが飛んできて刺さった！");
    absorb_damage(roll(1, 4), cause);
    switch (kind) {
    case 16: set_slow(player.slow + 20 + random_below(20)); break;
    case 17:
    case 40: drain_stat(A_STR, 1, false, true); break;
    case 18:
    case 41: drain_stat(A_DEX, 1, false, true); break;
    default: drain_stat(A_CON, 1, false, true); break;
    }
}

// Carries out the effect by kind number; several numbers share a case, such as 6 and 36. It may
// move the player or change the level's grids, so the caller has to look the trap up again
// afterwards.
void trap_effect(int kind, int y, int x)
{
    const char* cause = trap_display_name(kind);
    switch (kind) {
    case 1:
        trap_message("床が抜けて下の階に落ちてしまった！");
        if (player.feather)
            message_print(MSG_FFALL, 0, "下の階に柔らかに着地した。");
        else
            absorb_damage(roll(2, 8), cause);
        // A player killed by the fall stays on this depth, so the death belongs to the level where
        // the trap was.
        if (!player.dead) {
            player.depth++;
            player.leave_level = true;
        }
        break;
    case 2:
        trap_message("落し穴に落ちてしまった！");
        if (player.feather) pit_landing(nullptr);
        else absorb_damage(roll(2, 6), cause);
        break;
    case 3: {
        trap_message("スパイクが敷かれた落し穴に落ちてしまった！");
        if (player.feather) {
            pit_landing("敷かれていたスパイクに触らずに済んだ。");
            break;
        }
        int d = roll(2, 6);
        if (random_below(100) < 50) {
            trap_message("スパイクが刺さった！");
            // Doubled before the cut is drawn, so a roll of 7 means 14 damage and a cut of 1 to
            // 14.
            d *= 2;
            add_cut(1 + random_below(d));
        }
        absorb_damage(d, cause);
        break;
    }
    case 4: {
        trap_message("スパイクが敷かれた落し穴に落ちてしまった！");
        if (player.feather) {
            pit_landing("敷かれていたスパイクに触らずに済んだ。");
            break;
        }
        int d = roll(2, 6);
        if (random_below(100) < 50) {
            trap_message("毒を塗られたスパイクが刺さった！");
            // The cut is drawn from twice the first roll, before poison raises d. A roll of 7 cuts
            // for 1 to 14, then deals 14 damage if the poison is resisted, or 28 with 1 to 28
            // added to the poisoning.
            add_cut(1 + random_below(2 * d));
            if (player.no_poison || partial_resist_roll(RES_POIS)) {
                message_print(MSG_RESIST, 0, "しかし毒の影響はなかった！");
                d *= 2;
            } else {
                d *= 4;
                set_poisoned(player.poisoned + 1 + random_below(d));
            }
        }
        absorb_damage(d, cause);
        break;
    }
    case 5: {
        trap_message("ダガーが敷かれた落し穴に落ちてしまった！");
        if (player.feather) {
            pit_landing("敷かれていたダガーに触らずに済んだ。");
            break;
        }
        trap_message("ダガーがあちこちに刺さった！");
        int d = roll(2, 6);
        // The bound is drawn anew at each check, so six daggers are certain and the fifteenth is
        // the last possible one.
        for (int i = 0; i < 6 + random_below(10); i++) d += roll(3, 3);
        add_cut(1 + random_below(d));
        absorb_damage(d, cause);
        break;
    }
    case 6:
    case 36: {
        trap_message("突如吹き出した煙に包まれた！");
        int n = 3 + random_below(3);
        for (int i = 0; i < n; i++) summon_monster(y, x, player.depth, 0);
        break;
    }
    case 7:
        trap_message("テレポート・トラップにひっかかった！");
        teleport_self(90);
        break;
    case 8:
        trap_message("記憶喪失のトラップに引っかかった！");
        if (random_below(100) < player.skill_save) {
            message_print(MSG_RESIST, 0, "しかし、記憶を何とか保った！");
        } else {
            forget_knowledge();
            message_print(MSG_EFFECT, 0, "記憶が薄れてしまった。");
        }
        break;
    case 9:
    case 38:
        trap_message("古代の呪いを呼び覚ましてしまった！");
        if (!curse_equipment()) trap_message("しかし何も起こらなかった。");
        break;
    case 10: {
        trap_message("古代の呪いを呼び覚ましてしまった！");
        // Only the chosen piece is tried; when it cannot be cursed, the other is not tried in its
        // place.
        bool cursed = random_below(2) == 1 ? curse_melee_weapon() : curse_body_armour();
        if (!cursed) trap_message("しかし何も起こらなかった。");
        break;
    }
    case 11:
    case 37:
        trap_message("突然、かん高い音がした！");
        enrage_monsters(0);
        break;
    case 12:
        trap_message("炎に包まれた！");
        fire_strike(roll(4, 6), cause);
        break;
    case 13:
        trap_message("酸が吹きかけられた！");
        acid_strike(roll(4, 6), cause);
        break;
    case 14:
        trap_message("稲妻に打たれた！");
        lightning_strike(roll(4, 6), cause);
        break;
    case 15:
    case 39:
        trap_message("魔力消去の力が押し寄せるのを感じた！");
        disenchant_equipment();
        break;
    case 16:
    case 17:
    case 40:
    case 18:
    case 41:
    case 19:
    case 42: dart_trap(cause, kind); break;
    case 20:
        trap_message("黒いガスに包み込まれた！");
        if (!player.no_blind) set_blind(player.blind + 25 + random_below(50));
        break;
    case 21:
    case 43:
        trap_message("きらめくガスに包み込まれた！");
        if (!player.no_conf) set_confused(player.confused + 10 + random_below(20));
        break;
    case 22:
    case 35:
        trap_message("刺激的な緑色のガスに包み込まれた！");
        if (!player.no_poison && !partial_resist_roll(RES_POIS)) set_poisoned(player.poisoned + 10 + random_below(20));
        break;
    case 23:
    case 44:
        trap_message("奇妙な白い霧に包まれた！");
        if (!player.free_action) set_paralyzed(player.paralyzed + 5 + random_below(10));
        break;
    case 24:
    case 45:
        trap_message("多くの色の入り混じった奇妙な霧に包まれた！");
        if (!partial_resist_roll(RES_CHAOS)) set_image(player.image + 20 + random_below(20));
        break;
    case 25:
        if (trap_strikes(175)) {
            trap_message("巨大な刃が壁からつきでて刺さった！");
            // Damage grows by one die for each five levels: depth 20 rolls 5d6.
            absorb_damage(roll(player.depth / 5 + 1, 6), cause);
        } else {
            trap_message("巨大な刃が壁からつきでた！が、運良く当たらなかった。");
        }
        break;
    case 26:
        if (trap_strikes(200)) {
            trap_message("回転する円盤が壁から飛び出してきて当たった！");
            int d = roll(player.depth / 8 + 1, 6);
            add_cut(d / 2 + 1 + random_below(d / 2));
            absorb_damage(d, cause);
        } else {
            trap_message("回転する円盤が壁から飛び出してきた！が、運良く当たらなかった。");
        }
        break;
    case 27:
        trap_message("周囲のダンジョンが揺れた");
        quake_area(y, x, 10);
        break;
    case 28:
        trap_message("岩が頭の上から落ちてきた。");
        absorb_damage(roll(2, 10), cause);
        if (!player.no_stun) set_stun(player.stun + 11 + random_below(10));
        break;
    // Kinds 29 to 34, the glyphs, locks and the player's own trap, have no case above, so
    // springing one does nothing here.
    default: break;
    }
}

} // namespace

void spring_trap(int y, int x)
{
    trap_record* t = trap_at(y, x);
    if (!t) return;
    // Slot and kind are noted before the effect runs, because t may no longer point to this trap
    // afterwards.
    int slot = grid_trap[y][x];
    int kind = t->kind;
    trap_effect(kind, y, x);
    // The effect may have removed or moved the trap (an earthquake, say).
    if (grid_trap[y][x] == slot && trap_list[slot].kind == kind && trap_list[slot].charges > 0) {
        // The last charge removes the trap. One with 0 charges never gets here and stays for good.
        if (--trap_list[slot].charges == 0) remove_trap_slot(slot);
    }
    grid_flags[y][x] |= grid_remembered;
}

// --- Disarming ------------------------------------------------------------

bool try_disarm(int y, int x)
{
    trap_record* t = trap_at(y, x);
    if (!t || !t->visible) return false;
    const trap_entry* k = kind_of(t->kind);
    if (!k || !(k->flags & TRAPFLAG_DISARM)) return false;

    int i = player.skill_disarm;
    // The two penalties multiply: a skill of 80 falls to 8 when blind, and to 0 when confused as
    // well.
    if (player.blind || !(grid_flags[player.pos_y][player.pos_x] & grid_seen)) i /= 10;
    if (player.confused || player.image) i /= 10;
    // The difficulty grows with depth: power 50 at depth 20 gives 11. A skill of 60 then leaves a
    // chance of 49 in 100, and the chance never drops below 2.
    int j = k->trap_power * player.depth / 100 + 1;
    int chance = i - j;
    if (chance < 2) chance = 2;
    bool player_kind = k->flags & TRAPFLAG_PLAYER;

    // Kinds without the player flag cannot fail, whatever the roll.
    if (random_below(100) >= chance && player_kind) {
        // A failed try sets the trap off in j of i cases, 11 of 60 in the example above. The first
        // comparison also catches a skill reduced to 0, before random_below(i) is reached.
        if (j >= i || j >= 1 + random_below(i)) {
            message_format(MSG_DISARM_FAIL, 0, "%sを作動させてしまった！", "トラップ");
            spring_trap(y, x);
            // The trap may be gone after springing, so t is not used again, and false stops the
            // command from repeating.
            return false;
        }
        if (option_on(opt::flush_failure)) flush_input();
        message_format(MSG_DISARM_FAIL, 0, "%sの解除に失敗した。", "トラップ");
        return true;
    }
    if (player_kind) {
        message_format(MSG_DISARM_SUCCEED, 0, "%sを解除した。", "トラップ");
        int exp = player.depth / 2 + 2 * j + 1;
        // Depth 20 and difficulty 11 earn 33; a trap with 5 charges left doubles that to 66, while
        // 2 or 3 charges change nothing.
        if (t->charges > 1) exp *= t->charges / 2;
        add_experience(exp);
    }
    // Removal comes last because t points into the record it wipes, and the charges are read from
    // there for the experience.
    remove_trap_slot(grid_trap[y][x]);
    return false;
}
