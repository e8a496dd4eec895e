// The monster list: sizing it, the effective race, adding, removing, moving
// and compacting records, swapping occupants, and keeping each monster's
// distance and visibility current.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "core/report.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "object/object.h"
#include "persist/pref.h"
#include "player/display.h"
#include "player/player.h"
#include "player/update.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/room_desc.h"

// Monsters live in an array of records addressed by slot number, and grid_monster holds the same
// number on the monster's grid, so adding, removing, moving and swapping keep the two in step.
// Removal leaves a hole; compaction fills it with a record from the top, which renumbers that
// monster, so a slot number must not be kept across a compaction. A unique's race data is merged
// from two tables on request and cached. Visibility is worked out from distance, telepathy and
// sight, and a change redraws the grid and feeds the monster memory. init_monster_list has to run
// before a monster can be added.
monster_record* monster_list = nullptr;
int monster_capacity = 0;
// One past the highest slot handed out, holes below it included. It starts at 1 because slot 0
// never holds a monster: 0 on a grid means nobody is there.
int monster_max = 1;
int monster_count = 0;
int breeder_count = 0;
// Raised when a multi-hued monster is added and dropped by monster_turn_fixups once its scan finds
// none left.
bool shimmer_pending = false;
bool monsters_new = false;
bool monsters_detected = false;
placed_monster last_placed = {};


namespace {

std::vector<monster_record> list_storage;

// Each unique merged with its base race, made the first time it is asked
// for and kept, so a reference to it stays good for as long as the unique
// table is loaded (monster turns hold one across everything they do).
struct merged_unique {
    const monster_entry* base = nullptr;  // the race it was merged with
    monster_entry entry{};
};
std::vector<merged_unique> merged_uniques;
const unique_entry* merged_from = nullptr;  // the unique table they belong to

} // namespace

// When this returns false, *out is untouched, so the caller must test the result before reading
// it.
bool monster_health(int m_idx, monster_health_view* out)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    *out = {};
    out->visible = m->visible != 0;
    out->hp = m->hp;
    out->max_hp = m->max_hp;
    out->asleep = m->sleep > 0;
    out->calm = m->calm > 0;
    out->afraid = m->fear > 0;
    out->confused = m->confusion > 0;
    out->stunned = m->stun > 0;
    out->blinded = m->blindness > 0;
    out->poisoned = m->poison > 0;
    out->bleeding = m->bleeding > 0;
    return true;
}

namespace {

void redraw_if_tracked(int m_idx)
{
    if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
}

} // namespace

void init_monster_list()
{
    int size = limits ? limits->monster_list_size : 0;
    // Slot 0 is reserved, so two records are the least that leave room for one monster.
    if (size < 2) size = 2;
    // This overwrites the records without release_monster, so the live counts and the pool of
    // uniques stay as they were. A list that still holds monsters has to go through wipe_monsters
    // first.
    list_storage.assign(static_cast<std::size_t>(size), monster_record{});
    monster_list = list_storage.data();
    monster_capacity = size;
    monster_max = 1;
    monster_count = 0;
    breeder_count = 0;
    forget_due_monsters();
}

// An ordinary monster gets the race table's own record, a unique its merged copy. Asking for the
// same unique with another race rewrites that copy in place, under any reference still held. Bad
// indices end the game instead of returning something usable.
const monster_entry& effective_race(int r_idx, int u_idx)
{
    if (r_idx == 0) fatal_exit("Error obtaining monster attributes code - missing r_idx.");
    if (r_idx < 0 || !monster_info || r_idx >= monster_head.record_count)
        fatal_exit("Error obtaining monster attributes code - illegal r_idx");
    if (u_idx == 0) return monster_info[r_idx];
    if (u_idx < 0 || !unique_info || u_idx >= unique_head.record_count)
        fatal_exit("Error obtaining monster attributes code - illegal u_idx");
    // The cache is rebuilt when the unique table has a new address or count. A table reloaded at
    // the same address with the same count goes unnoticed here; forget_merged_uniques covers that
    // case.
    if (merged_from != unique_info || merged_uniques.size() != static_cast<std::size_t>(unique_head.record_count)) {
        merged_uniques.assign(static_cast<std::size_t>(unique_head.record_count), merged_unique{});
        merged_from = unique_info;
    }
    merged_unique& slot = merged_uniques[static_cast<std::size_t>(u_idx)];
    const monster_entry& r = monster_info[r_idx];
    // A fresh slot has a null base, so the first request falls through to the full merge.
    if (slot.base == &r) {
        // What the game changes in a race record while it runs follows it.
        slot.entry.display_char = r.display_char;
        slot.entry.live_count = r.live_count;
        slot.entry.uniques_left = r.uniques_left;
        return slot.entry;
    }

    const unique_entry& u = unique_info[u_idx];
    monster_entry& merge = slot.entry;
    merge = r;
    merge.name = r.name;
    merge.hp = u.hp;
    merge.ac = u.ac;
    merge.sleep = u.sleep;
    merge.vision = u.vision;
    merge.speed = u.speed;
    merge.exp = u.exp;
    merge.level = u.level;
    merge.rarity = u.rarity;
    merge.default_attr = u.attr;
    merge.display_attr = u.attr;
    merge.display_char = r.display_char;
    for (int i = 0; i < monster_blow_count; i++) merge.blows[i] = u.blows[i];
    // The first flag word is the unique's alone, so a race's MON1_MULTIPLY does not pass to it.
    // The other flag words and the spells add up: 0x1 in the race and 0x4 in the unique give 0x5.
    merge.flags[0] = u.flags[0];
    for (int i = 1; i < 4; i++) merge.flags[i] = r.flags[i] | u.flags[i];
    for (int i = 0; i < 3; i++) merge.spells[i] = r.spells[i] | u.spells[i];
    // A zero frequency in the unique's record keeps the race's own.
    if (u.spell_freq) merge.spell_freq = u.spell_freq;
    slot.base = &r;
    return merge;
}


int add_monster_at(int y, int x, const monster_record& record)
{
    // The player's grid holds a negative number, so this test refuses it as well as a grid with
    // another monster.
    if (!monster_list || !in_level(y, x) || grid_monster[y][x] != 0) return 0;
    int slot = 0;
    // New slots are taken from the top while any remain; holes are searched only when monster_max
    // has reached the capacity.
    if (monster_max < monster_capacity) {
        slot = monster_max++;
    } else {
        for (int i = 1; i < monster_capacity; i++)
            if (!monster_list[i].r_idx) {
                slot = i;
                break;
            }
    }
    // Slot 0 is never handed out, so 0 serves as the failure result, here and above.
    if (!slot) {
        if (level_ready) msg_print("モンスターが多すぎる！");
        return 0;
    }
    monster_count++;
    monster_record& m = monster_list[slot];
    m = record;
    // The position in the copied record is replaced by the grid asked for, and this must come
    // before the view update, which measures from it.
    m.pos_y = static_cast<std::uint8_t>(y);
    m.pos_x = static_cast<std::uint8_t>(x);
    grid_monster[y][x] = static_cast<std::int16_t>(slot);
    // A full update, because the distance copied with the record need not fit the new grid.
    update_monster_view(slot, true);
    const monster_entry& r = effective_race(m);
    if (r.flags[0] & MON1_ATTR_MULTI) shimmer_pending = true;
    if (r.flags[0] & MON1_MULTIPLY) breeder_count++;
    if (monster_info[m.r_idx].live_count < 255) monster_info[m.r_idx].live_count++;
    return slot;
}

namespace {

// The bookkeeping on the race and unique records when a monster leaves. A
// living unique goes back to the pool; a killed one keeps the depth it died
// on, which the character dump names.
void release_monster(const monster_record& m)
{
    if (!monster_info || m.r_idx >= monster_head.record_count) return;
    monster_entry& race = monster_info[m.r_idx];
    if (race.live_count) race.live_count--;
    if (m.u_idx && unique_info && m.u_idx < unique_head.record_count) {
        unique_entry& u = unique_info[m.u_idx];
        // Leaving here keeps live_depth, the depth of the kill, and does not return the unique to
        // the pool.
        if (u.unique_dead) return;
        // A live_depth of -1 marks a unique that is not placed, so a second release cannot count
        // it back twice.
        if (u.live_depth >= 0) race.uniques_left++;
        u.live_depth = -1;
    }
}

} // namespace

// Leaves a hole and does not lower monster_max, so a loop over the slots may remove monsters as it
// goes. The race counters are settled first, while the record still says what the monster was.
void remove_monster(int m_idx)
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    if (effective_race(*m).flags[0] & MON1_MULTIPLY) breeder_count--;
    release_monster(*m);
    if (player.health_who == m_idx) {
        player.health_who = 0;
        player.pending_redraw |= PR_HEALTH;
    }
    if (target.who == m_idx) target_clear();
    // Copied out because the record is cleared before the redraw needs the position.
    int y = m->pos_y, x = m->pos_x;
    if (in_level(y, x) && grid_monster[y][x] == m_idx) grid_monster[y][x] = 0;
    // The hoard has to go before the record is cleared, since first_held is lost with it.
    if (m->first_held) hoard_drop_all(m_idx);
    *m = monster_record{};
    monster_count--;
    if (in_level(y, x) && level_ready) redraw_grid(y, x);
    player.pending_window |= PW_MONLIST;
}

void remove_monster_at(int y, int x)
{
    // Zero is an empty grid and a negative number the player; neither is a monster to remove.
    if (in_level(y, x) && grid_monster[y][x] > 0) remove_monster(grid_monster[y][x]);
}

// Renumbers a monster and takes the grid, the health display, the target and the hoard along.
// Whatever stands in the destination slot is overwritten without a check, so it must be a hole.
void move_monster_slot(int from, int to)
{
    if (from == to || !monster_list) return;
    monster_record& m = monster_list[from];
    if (!m.r_idx) return;
    if (in_level(m.pos_y, m.pos_x) && grid_monster[m.pos_y][m.pos_x] == from)
        grid_monster[m.pos_y][m.pos_x] = static_cast<std::int16_t>(to);
    if (player.health_who == from) player.health_who = static_cast<std::int16_t>(to);
    if (target.who == from) target.who = static_cast<std::int16_t>(to);
    // The record moves first: its hoard is found through the new slot.
    monster_list[to] = m;
    m = monster_record{};
    if (monster_list[to].first_held) rehome_hoard(to);
}

// Removes up to count monsters, then closes the holes. With a count of 0 nobody is removed and no
// message is shown.
void monster_list_compact(int count)
{
    if (!monster_list) return;
    if (count > 0) msg_print("モンスター情報を圧縮しています...");
    int deleted = 0;
    int quest_race = 0, quest_unique = 0;
    if (quest_info) {
        for (int q = 0; q < quest_head.record_count; q++) {
            const quest_entry& e = quest_info[q];
            if (!e.quest_kind || e.active_level != player.depth || player.depth == 0) continue;
            if (e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_GUILD_RACE) quest_race = e.target;
            if (e.quest_kind == QUEST_FIXED_UNIQUE || e.quest_kind == QUEST_GUILD_UNIQUE) quest_unique = e.target;
        }
    }
    // Each pass widens the choice. Pass 1 takes levels up to 5 at distance 95 or more, pass 3
    // levels up to 15 at distance 85 or more, and from pass 20 distance no longer protects.
    for (int i = 1; deleted < count && monster_count > 0; i++) {
        int near = 5 * (20 - i);
        for (int m_idx = 1; m_idx < monster_max && deleted < count; m_idx++) {
            monster_record& m = monster_list[m_idx];
            if (!m.r_idx) continue;
            const monster_entry& r = effective_race(m);
            if (r.level > 5 * i) continue;
            if (near > 0 && m.distance < near) continue;
            // The chance to be spared: 90 leaves a monster one chance in ten of being removed in a
            // pass.
            int chance = 90;
            bool quest = (quest_race && m.r_idx == quest_race) || (quest_unique && m.u_idx == quest_unique);
            // A quest monster of an ordinary race is untouchable for 999 passes. After that it
            // drops to 90, so that the loop, which has no limit on passes, can still end when
            // little else is left.
            if (quest && i < 1000) chance = 100;
            if (m.u_idx || (r.flags[0] & MON1_UNIQUE)) chance = 99;
            if (random_below(100) < chance) continue;
            remove_monster(m_idx);
            deleted++;
        }
    }
    // Close the holes from the top.
    for (int i = monster_max - 1; i >= 1; i--) {
        // Going down, the slots above i are already filled, so the top record is a live one or the
        // hole itself. With 1, 3 and 5 in use and monster_max 6, slot 5 moves to 4, then 4 to 2,
        // leaving 1 to 3 in use and monster_max 4.
        if (monster_list[i].r_idx) continue;
        move_monster_slot(monster_max - 1, i);
        monster_max--;
    }
    while (monster_max > 1 && !monster_list[monster_max - 1].r_idx) monster_max--;
}

// Empties the level in one go. Unlike remove_monster it drops no hoards and redraws no grids, but
// the race and unique counters are still settled for each monster.
void wipe_monsters()
{
    if (!monster_list) return;
    for (int i = 1; i < monster_max; i++) {
        monster_record& m = monster_list[i];
        if (!m.r_idx) continue;
        release_monster(m);
        if (in_level(m.pos_y, m.pos_x) && grid_monster[m.pos_y][m.pos_x] == i) grid_monster[m.pos_y][m.pos_x] = 0;
        m = monster_record{};
    }
    monster_max = 1;
    monster_count = 0;
    breeder_count = 0;
    forget_due_monsters();
    shimmer_pending = false;
    player.health_who = 0;
    target_clear();
}

// Either grid may be empty, which makes this a plain move. The coordinates are not checked, so
// both must lie in the level.
void swap_occupants(int y1, int x1, int y2, int x2)
{
    // Positive is a monster's slot, negative the player, 0 nobody.
    int a = grid_monster[y1][x1], b = grid_monster[y2][x2];
    int old_room_y = player.pos_y, old_room_x = player.pos_x;
    bool player_moved = false;
    grid_monster[y1][x1] = static_cast<std::int16_t>(b);
    grid_monster[y2][x2] = static_cast<std::int16_t>(a);
    if (a > 0 && monster_list[a].r_idx) {
        monster_list[a].pos_y = static_cast<std::uint8_t>(y2);
        monster_list[a].pos_x = static_cast<std::uint8_t>(x2);
        update_monster_view(a, true);
    } else if (a < 0) {
        player.pos_y = static_cast<std::int16_t>(y2);
        player.pos_x = static_cast<std::int16_t>(x2);
        player_moved = true;
    }
    if (b > 0 && monster_list[b].r_idx) {
        monster_list[b].pos_y = static_cast<std::uint8_t>(y1);
        monster_list[b].pos_x = static_cast<std::uint8_t>(x1);
        update_monster_view(b, true);
    } else if (b < 0) {
        player.pos_y = static_cast<std::int16_t>(y1);
        player.pos_x = static_cast<std::int16_t>(x1);
        player_moved = true;
    }
    if (player_moved) {
        // A monster changing places with the player may have been measured above from the player's
        // old grid, so distances are among the updates requested.
        player.pending_update |= PU_VIEW | PU_LIGHT | PU_FLOW | PU_DISTANCE | PU_PANEL;
        player.pending_window |= PW_OVERHEAD;
        bool was_room = in_level(old_room_y, old_room_x) && (grid_flags[old_room_y][old_room_x] & grid_room);
        bool now_room = grid_flags[player.pos_y][player.pos_x] & grid_room;
        bool new_block = old_room_y / BLOCK_SIZE != player.pos_y / BLOCK_SIZE ||
                         old_room_x / BLOCK_SIZE != player.pos_x / BLOCK_SIZE;
        // The room update is requested on entering a room from outside it or on crossing into
        // another block, not on steps within one block.
        if (now_room && (!was_room || new_block)) player.pending_update |= PU_ROOM;
    }
    if (level_ready) {
        redraw_grid(y1, x1);
        redraw_grid(y2, x2);
    }
}

// Without full the stored distance is trusted, which holds only if neither the monster nor the
// player has moved since it was taken.
void update_monster_view(int m_idx, bool full)
{
    monster_record* mp = monster_at_slot(m_idx);
    if (!mp) return;
    monster_record& m = *mp;
    const monster_entry& r = effective_race(m);
    if (full) {
        int dy = std::abs(player.pos_y - m.pos_y), dx = std::abs(player.pos_x - m.pos_x);
        // The longer axis plus half the shorter: 3 down and 8 across give 8 + 1 = 9. The cap at
        // 255 keeps the result within its byte.
        int d = (dy > dx) ? dy + dx / 2 : dx + dy / 2;
        m.distance = static_cast<std::uint8_t>(d > 255 ? 255 : d);
    }
    // A marked monster counts as seen at any distance, whatever the senses below find.
    bool seen = (m.mflags & MFLAG_MARKED) != 0;
    bool direct = false;
    std::uint32_t f1 = r.flags[0], f2 = r.flags[1];
    // What the senses teach, learnt once the visibility below is settled.
    std::uint32_t teach1 = 0, teach2 = 0;
    if (m.distance <= 20) {
        if (player.telepathy) {
            if (f2 & MON2_EMPTY_MIND) {
                teach2 |= MON2_EMPTY_MIND;
            } else if (f2 & MON2_WEIRD_MIND) {
                // Weird minds are sensed by slot number, one slot in ten (5, 15, 25 and so on), so
                // the answer stays the same from call to call while the monster keeps its slot.
                if (m_idx % 10 == 5) {
                    seen = true;
                    teach2 |= MON2_WEIRD_MIND;
                    teach1 |= f1 & (MON1_SMART | MON1_STUPID);
                }
            } else {
                seen = true;
                teach1 |= f1 & (MON1_SMART | MON1_STUPID);
            }
        }
        std::uint8_t g = grid_flags[m.pos_y][m.pos_x];
        if ((g & grid_in_view) && player.blind <= 0) {
            // There are three ways to see a monster in view: by its body heat within infravision
            // range, by the light it carries, or on a lit grid. Invisibility defeats the last two,
            // though seeing invisible restores the lit grid.
            bool warm = m.distance <= player.infravision_range && !(f2 & MON2_COLD_BLOOD);
            bool glowing = (f2 & MON2_HAS_LITE) && !(f2 & MON2_INVISIBLE);
            bool lit = (g & grid_seen) && (!(f2 & MON2_INVISIBLE) || player.sees_invisible);
            direct = warm || glowing || lit;
            if (direct && m.distance <= player.infravision_range) teach2 |= f2 & MON2_COLD_BLOOD;
            if (lit) teach2 |= f2 & MON2_INVISIBLE;
        }
    }
    if (direct) seen = true;

    if (seen != (m.visible != 0)) {
        // Set before memory_learn, which ignores a monster that is not visible, and before the
        // redraw, so the map shows the new state.
        m.visible = seen ? 1 : 0;
        if (level_ready && in_level(m.pos_y, m.pos_x)) redraw_grid(m.pos_y, m.pos_x);
        redraw_if_tracked(m_idx);
        player.pending_window |= PW_MONLIST;
        if (seen) {
            memory_learn(m, LEARN_SIGHT, 0, false);
            if (f2 & MON2_HAS_LITE) learn_flag(m, 2, MON2_HAS_LITE);
        }
        if (option_on(opt::disturb_move) && character_ready) disturb(false);
    }
    if (teach1) learn_flag(m, 1, teach1);
    if (teach2) learn_flag(m, 2, teach2);
    // Direct sight is tracked apart from visible, so a monster known by telepathy that then steps
    // into view disturbs the player again.
    bool was_direct = (m.mflags & MFLAG_IN_VIEW) != 0;
    if (direct != was_direct) {
        if (direct)
            m.mflags |= MFLAG_IN_VIEW;
        else
            m.mflags &= static_cast<std::uint8_t>(~MFLAG_IN_VIEW);
        if (option_on(opt::disturb_near) && character_ready) disturb(false);
    }
}

void update_all_monsters(bool full)
{
    if (!monster_list) return;
    for (int i = 1; i < monster_max; i++)
        if (monster_list[i].r_idx) update_monster_view(i, full);
}

void monster_list_upkeep()
{
    if (!monster_list) return;
    // With fewer than 32 slots to spare, up to 64 monsters are removed. Otherwise only holes are
    // closed, once there are 32 of them: 100 monsters with monster_max at 133.
    if (monster_capacity < monster_count + 32)
        monster_list_compact(64);
    else if (monster_count + 32 < monster_max)
        monster_list_compact(0);
}

void monster_turn_fixups()
{
    if (!monster_list) return;
    // Multi-hued monsters take a new colour each turn (the map draws it).
    if (shimmer_pending && !option_on(opt::avoid_other)) {
        bool any = false;
        for (int i = 1; i < monster_max; i++) {
            const monster_record& m = monster_list[i];
            if (!m.r_idx || !(effective_race(m).flags[0] & MON1_ATTR_MULTI)) continue;
            any = true;
            if (m.visible && level_ready) redraw_grid(m.pos_y, m.pos_x);
        }
        // The scan stays armed while one multi-hued monster lives, seen or not.
        shimmer_pending = any;
    }
    if (monsters_new) {
        for (int i = 1; i < monster_max; i++) monster_list[i].mflags &= static_cast<std::uint8_t>(~MFLAG_NEW_THIS_TURN);
        monsters_new = false;
    }
    if (monsters_detected) {
        for (int i = 1; i < monster_max; i++) {
            monster_record& m = monster_list[i];
            if (!m.r_idx) continue;
            if ((m.mflags & MFLAG_MARKED) && !(m.mflags & MFLAG_JUST_SHOWN)) {
                m.mflags &= static_cast<std::uint8_t>(~MFLAG_MARKED);
                // Once unmarked, the monster stays visible only if telepathy or sight still shows
                // it; nobody moved, so the distance is kept.
                update_monster_view(i, false);
            }
            m.mflags &= static_cast<std::uint8_t>(~MFLAG_JUST_SHOWN);
        }
        monsters_detected = false;
    }
}

int monster_carry(int m_idx, int o_idx)
{
    if (!monster_at_slot(m_idx)) return 0;
    return hoard_carry(m_idx, o_idx);
}

void free_monster_tables()
{
    // Needs the list and the race and unique tables still in place, because it settles their
    // counters.
    wipe_monsters();
    list_storage.clear();
    list_storage.shrink_to_fit();
    monster_list = nullptr;
    monster_capacity = 0;
    free_race_alloc_table();
    forget_merged_uniques();
}

// Ends every reference effective_race gave out for a unique, so none may be in use.
void forget_merged_uniques()
{
    merged_uniques.clear();
    merged_from = nullptr;
}

// Merged uniques pick up the restored symbol at their next effective_race call; their colour comes
// from the unique's record and is not affected.
void reset_monster_visuals()
{
    for (int r = 0; monster_info && r < monster_head.record_count; r++) {
        monster_info[r].display_attr = monster_info[r].default_attr;
        monster_info[r].display_char = monster_info[r].default_char;
    }
}

// The race and unique tables must be loaded first: the memory is sized from them.
void init_monsters()
{
    reset_monster_visuals();
    init_monster_list();
    init_monster_memory();
    if (!build_race_alloc_table()) fatal_exit("町のモンスターがない！");
}
