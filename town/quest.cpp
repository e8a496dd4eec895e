// The quest list at run time: finding a depth's quest, the quest texts,
// making guild quests, failing them, the rules of entering and leaving a
// quest level, the quest monsters of a new level and the quest command.
#include "town/quest.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/populate.h"

namespace {

// Keeps the run-time state of quests in quest_info, which is scanned from slot 0 on each lookup;
// with no list loaded the slot count is 0 and the scans find nothing. player.active_quest holds
// the level of the guild quest, not its slot, and held_quest turns it back into a slot. Making a
// quest sets that level together with base_level and active_level, arriving on the level sets
// entered, and the timeout and the item check act only on entered quests. An active_level of 0
// means closed, with reward_kind telling whether a reward still waits.
int quest_slots() { return quest_info ? quest_head.record_count : 0; }

bool guild_kind(int kind) { return kind == QUEST_GUILD_RACE || kind == QUEST_GUILD_UNIQUE || kind == QUEST_GUILD_ITEM; }
// Leaves out item quests, which is what exempts them from quest_timeout.
bool kill_kind(int kind) { return kind == QUEST_GUILD_RACE || kind == QUEST_GUILD_UNIQUE; }

// The guild quest the character holds (open, or done with its reward
// waiting), -1 when none.
int held_quest()
{
    if (!player.active_quest) return -1;
    for (int q = 0; q < quest_slots(); q++) {
        const quest_entry& e = quest_info[q];
        // The match is on base_level because active_level is 0 once the quest is done; a waiting
        // reward then still marks it as held. fail_quest clears both, so a failed quest is no
        // longer found.
        if (guild_kind(e.quest_kind) && e.base_level == player.active_quest && (e.active_level || e.reward_kind))
            return q;
    }
    return -1;
}

void depth_text(char* buf, std::size_t size, int level)
{
    // A level counts as 50 feet, so level 10 reads 500.
    if (option_on(opt::depth_in_feet))
        format_into(buf, size, "地下 %d フィート", level * 50);
    else
        format_into(buf, size, "地下 %d 階", level);
}

// The name of a race to kill; a unique race is named by its first unique.
const char* target_race_name(int r_idx, char* buf, std::size_t size)
{
    int u_idx = 0;
    // The range is checked before the flags are read. A race that is not unique keeps u_idx 0.
    if (monster_info && r_idx > 0 && r_idx < monster_head.record_count && (monster_info[r_idx].flags[0] & MON1_UNIQUE)) {
        for (int u = 1; u < unique_head.record_count; u++)
            if (unique_info[u].race == r_idx) {
                u_idx = u;
                break;
            }
    }
    monster_name(buf, size, r_idx, 0, u_idx);
    return buf;
}

// A race that can hold a kill quest: not breeding, not unique, and if it
// never moves, able to reach the player from afar.
bool fit_for_kill_quest(const monster_entry& r)
{
    if (r.flags[0] & (MON1_MULTIPLY | MON1_UNIQUE)) return false;
    if (!(r.flags[1] & MON2_NEVER_MOVE)) return true;
    constexpr std::uint32_t arrows_and_breaths = 0x1FFFFFF0u;  // spell word 1, bits 4-28
    constexpr std::uint32_t harmless = SPELL2_DRAIN_MANA | SPELL2_SCARE | SPELL2_BLIND | SPELL2_CONF | SPELL2_SLOW |
                                       SPELL2_HOLD | 0x00100000u;  // and the spare bit
    constexpr std::uint32_t summons = 0xFFFF0000u;                 // spell word 3, S_KIN .. S_UNIQUE
    if (r.spells[0] & arrows_and_breaths) return true;
    // One spell outside the harmless set is enough. A race with only SCARE and BLIND in this word
    // goes on to the summon and teleport test.
    if (r.spells[1] & ~harmless) return true;
    return (r.spells[2] & (summons | SPELL3_BLINK_TO | SPELL3_TELE_TO)) != 0;
}

// A random floor grid with no object and no monster; false when none is found.
bool free_floor_grid(int* y, int* x)
{
    const int h = player.level_height, w = player.level_width;
    // Such a level has no interior, and the draws below need a range of at least 1.
    if (h <= 2 || w <= 2) return false;
    // The search is by chance, so false after 10000 misses does not prove that the level is full.
    for (int tries = 0; tries < 10000; tries++) {
        // Draws rows 1 to h - 2 and columns 1 to w - 2, which keeps off the outer border.
        const int ty = 1 + random_below(h - 2), tx = 1 + random_below(w - 2);
        if (grid_feat[ty][tx] != FEAT_FLOOR || grid_object[ty][tx] || grid_monster[ty][tx]) continue;
        *y = ty;
        *x = tx;
        return true;
    }
    return false;
}

} // namespace

int quest_index_at(int depth)
{
    // Depth 0 has to be refused here, because closed quests have an active_level of 0 and would
    // match the town.
    if (depth <= 0) return -1;
    for (int q = 0; q < quest_slots(); q++)
        if (quest_info[q].quest_kind && quest_info[q].active_level == depth) return q;
    return -1;
}

int quest_kind_at(int depth)
{
    const int q = quest_index_at(depth);
    return q < 0 ? 0 : quest_info[q].quest_kind;
}

int quest_item_slot()
{
    for (int slot = 0; slot < INVEN_PACK; slot++)
        if (inventory[static_cast<std::size_t>(slot)].kind && inventory[static_cast<std::size_t>(slot)].tval == TV_QUEST)
            return slot;
    return -1;
}

void quest_text(char* buf, std::size_t size, int level, int form)
{
    // Emptied before the lookup, so a level without a quest yields "". A size of 0 leaves no byte
    // to write.
    if (size) buf[0] = '\0';
    const int q = quest_index_at(level);
    if (q < 0 || !size) return;
    const quest_entry& e = quest_info[q];
    char depth[64];
    depth_text(depth, sizeof(depth), level);
    // An item quest has no target monster, so it is finished before any name is looked up.
    if (e.quest_kind == QUEST_GUILD_ITEM) {
        constexpr const char* first = "任務を達成するには伝説的なアイテムを";
        constexpr const char* second = "手に入れなければならない。";
        if (form == 2)
            format_into(buf, size, "%s", depth);
        else if (form == 4)
            format_into(buf, size, "%s%sで%s", first, depth, second);
        else
            format_into(buf, size, "%s%s", first, second);
        return;
    }
    char name[160], object[200];
    if (e.quest_kind == QUEST_FIXED_UNIQUE || e.quest_kind == QUEST_GUILD_UNIQUE) {
        // For these kinds the target is an index into unique_info, not a race; the race comes from
        // the entry, or is 0 when the index is out of range.
        const int r = (unique_info && e.target > 0 && e.target < unique_head.record_count) ? unique_info[e.target].race : 0;
        monster_name(name, sizeof(name), r, 0, e.target);
        format_into(object, sizeof(object), "%sを", name);
    } else {
        target_race_name(e.target, name, sizeof(name));
        // The text gives the kills still to do: 7 wanted and 4 done prints 3, while a single one
        // left prints the name alone.
        const int left = e.to_kill - e.killed;
        if (left < 2)
            format_into(object, sizeof(object), "%sを", name);
        else
            format_into(object, sizeof(object), "%sを %d 体", name, left);
    }
    const char* opening = (e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_FIXED_UNIQUE)
                              ? "完全な勝利を手にするには"
                              : "任務を達成するには";
    if (form == 2)
        format_into(buf, size, "%s", depth);
    else if (form == 4)
        format_into(buf, size, "%s%sで%s倒さなければならない。", opening, depth, object);
    else
        format_into(buf, size, "%s%s倒さなければならない。", opening, object);
}

// Tries a unique first, then falls back to races near the level. The slot is overwritten only once
// a target is found, so a false return leaves the old entry and player.active_quest as they were.
bool make_kill_quest(int slot, int level, int count, int difficulty)
{
    if (slot < 0 || slot >= quest_slots()) return false;
    quest_entry& q = quest_info[slot];
    const int c = difficulty;
    bool unique_quest = false;
    // The chance in percent grows with level and difficulty: level 20 and difficulty 5 give (4 +
    // 5) * 2 = 18.
    if (level >= 5 && random_below(100) < (level / 5 + c) * 2) {
        std::vector<int> uniques;
        // At level 20 and difficulty 5 this accepts uniques of level 24 to 27.
        const int lowest = level + 2 * c / 3 + 1, highest = level + c + 2;
        for (int u = 1; u < unique_head.record_count; u++) {
            const unique_entry& e = unique_info[u];
            if (e.unique_dead || e.level < lowest || e.level > highest) continue;
            bool taken = false;
            // A unique that a fixed quest already asks for is passed over, so the two quests never
            // share a target.
            for (int other = 0; other < quest_slots(); other++)
                if (quest_info[other].quest_kind == QUEST_FIXED_UNIQUE && quest_info[other].target == u) taken = true;
            if (!taken) uniques.push_back(u);
        }
        if (!uniques.empty()) {
            q = quest_entry{};
            q.quest_kind = QUEST_GUILD_UNIQUE;
            q.to_kill = 1;
            q.target = static_cast<std::int16_t>(uniques[static_cast<std::size_t>(random_below(static_cast<int>(uniques.size())))]);
            unique_quest = true;
        }
    }
    if (!unique_quest) {
        std::vector<int> races;
        int n = count;
        // Walks from three levels above the difficulty offset downwards. The limit of five is
        // tested between levels, and a level adds all its fitting races, so the list can end up
        // longer than five.
        for (int j = c + 3; races.size() < 5 && j >= -50 && level + j >= 1; j--) {
            // The chance to skip a level. With difficulty 5, offsets 8 to 6 are skipped 80 times
            // in 100, offsets 5 to 2 20 times, and lower ones never; monster level 1 is never
            // skipped either.
            const int chance = (j < c - 3 || level + j <= 1) ? 0 : (j > c ? 80 : 20);
            if (random_below(100) < chance) {
                // Passing over a level at or below the difficulty offset adds 1 to 3 kills, so
                // weaker targets come in greater numbers.
                if (j <= c) n += roll_dice(2, 2) - 1;
                continue;
            }
            for (int r = 1; r < monster_head.record_count; r++) {
                const monster_entry& e = monster_info[r];
                if (e.level == level + j && fit_for_kill_quest(e)) races.push_back(r);
            }
            // The same rise applies while the levels searched have offered no race at all.
            if (races.empty()) n += roll_dice(2, 2) - 1;
        }
        if (races.empty()) {
            message_print(MSG_FAIL, 0, "クエスト・モンスターに選択可能なモンスターがいない。");
            return false;
        }
        n = std::clamp(n, 1, 63);
        // Halves upwards, so 7 becomes 4 and 1 stays 1.
        if (option_on(opt::birth_easy_mode)) n = (n + 1) / 2;
        q = quest_entry{};
        q.quest_kind = QUEST_GUILD_RACE;
        q.target = static_cast<std::int16_t>(races[static_cast<std::size_t>(random_below(static_cast<int>(races.size())))]);
        q.to_kill = static_cast<std::int16_t>(n);
    }
    q.killed = 0;
    q.entered = 0;
    // Both levels start equal; base_level is the one that later ties a closed quest to
    // player.active_quest.
    q.active_level = q.base_level = static_cast<std::uint8_t>(level);
    player.active_quest = static_cast<std::uint16_t>(level);
    const int unique_cut = unique_quest ? 10 : 0;
    // At level 10 and difficulty 2 the gold chance is 95 - 20 - 20 = 55 and the good item chance
    // 95 - 10 - 9 = 76; a unique target lowers each by 10.
    const int gold_chance = std::max(95 - 20 * (c - 1) - 2 * level - unique_cut, 0);
    const int good_chance = std::max(95 - 10 * (c - 1) - (level - 1) - unique_cut, 0);
    // The second chance is rolled only when gold misses. In the last case the fame is compared
    // with a draw from 10 to 59: up to 10 it always gives kind 3, from 60 on always kind 4.
    if (random_below(100) < gold_chance)
        q.reward_kind = 1;
    else if (random_below(100) < good_chance)
        q.reward_kind = 2;
    else
        q.reward_kind = random_below(50) + 10 < player.fame ? 4 : 3;
    return true;
}

bool make_item_quest(int slot, int level)
{
    if (slot < 0 || slot >= quest_slots()) return false;
    quest_entry& q = quest_info[slot];
    q = quest_entry{};
    q.quest_kind = QUEST_GUILD_ITEM;
    q.active_level = q.base_level = static_cast<std::uint8_t>(level);
    // A fame of 30 beats the draws 10 to 29, so kind 4 comes 40 times in 100.
    q.reward_kind = random_below(50) + 10 < player.fame ? 4 : 3;
    player.active_quest = static_cast<std::uint16_t>(level);
    return true;
}

void fail_quest()
{
    // Looked up before player.active_quest is cleared, since held_quest depends on it. With no
    // quest held, the message and the loss of fame still follow.
    const int q = held_quest();
    if (q >= 0) {
        quest_info[q].active_level = 0;
        quest_info[q].reward_kind = 0;
    }
    player.active_quest = 0;
    message_print(MSG_QUEST_FAIL, 0, "クエストに失敗した！");
    if (player.fame) player.fame = static_cast<std::int16_t>(player.fame / 2);
    if (option_on(opt::disturb_minor)) disturb(false);
}

void quest_timeout()
{
    const int q = held_quest();
    if (q < 0 || quest_info[q].active_level == player.depth) return;
    if (random_below(2) != 0) return;
    const quest_entry& e = quest_info[q];
    // A quest waiting for its reward has active_level 0 and passes the depth test above, so it is
    // turned away here instead of failing.
    if (e.entered && e.active_level && kill_kind(e.quest_kind)) fail_quest();
}

void note_quest_level_entered()
{
    const int q = held_quest();
    // Without the depth test, a finished quest with active_level 0 would be marked in the town.
    if (q >= 0 && player.depth > 0 && quest_info[q].active_level == player.depth) quest_info[q].entered = 1;
}

void check_item_quest_on_leaving()
{
    const int q = held_quest();
    if (q < 0) return;
    const quest_entry& e = quest_info[q];
    // Until the quest's own level has been reached entered is 0, so leaving other levels on the
    // way there costs nothing.
    if (e.quest_kind == QUEST_GUILD_ITEM && e.entered && quest_item_slot() < 0) fail_quest();
}

bool quest_blocks_down_stairs(int depth)
{
    const int kind = quest_kind_at(depth);
    return kind == QUEST_FIXED_RACE || kind == QUEST_FIXED_UNIQUE;
}

void place_quest_monsters()
{
    if (player.depth <= 0 || !monster_placement_ready()) return;
    for (int q = 0; q < quest_slots(); q++) {
        const quest_entry& e = quest_info[q];
        if (!e.quest_kind || e.active_level != player.depth) continue;
        int y, x;
        if (e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_GUILD_RACE) {
            if (e.target <= 0 || e.target >= monster_head.record_count) continue;
            // A failed placement is tried again a few times, then given up.
            for (int misses = 0; misses < 20 && monster_info[e.target].live_count < e.to_kill - e.killed;) {
                if (monster_list_full() || !free_floor_grid(&y, &x)) break;
                // The loop counts living monsters of the race, not calls: with to_kill 7 and
                // killed 2 it goes on until five are alive, including those that were there
                // before.
                if (!spawn_monster_with_company(y, x, e.target, 0, true, 0, true)) misses++;
            }
        } else if (e.quest_kind == QUEST_FIXED_UNIQUE || e.quest_kind == QUEST_GUILD_UNIQUE) {
            if (e.target <= 0 || e.target >= unique_head.record_count) continue;
            const unique_entry& u = unique_info[e.target];
            // A unique that is dead or already on this level is not placed again.
            if (u.unique_dead || u.live_depth == player.depth) continue;
            // Each try draws a new grid, and the first success ends the loop.
            for (int tries = 0; tries < 20; tries++) {
                if (monster_list_full() || !free_floor_grid(&y, &x)) break;
                if (spawn_monster_with_company(y, x, u.race, e.target, true, 2, true)) break;
            }
        }
    }
}

void quest_feeling(char* buf, std::size_t size) { quest_text(buf, size, player.depth, 3); }

void do_cmd_quest()
{
    const int q = held_quest();
    if (q < 0) {
        message_print(MSG_DESCRIBE, 0, "現在、クエストを遂行していない。");
        return;
    }
    // Held but without a level means that only the reward is left to collect.
    if (!quest_info[q].active_level) {
        message_print(MSG_DESCRIBE, 0, "ギルドに行って報酬を受け取ろう！");
        return;
    }
    char text[256];
    quest_text(text, sizeof(text), quest_info[q].active_level, 4);
    message_print(MSG_DESCRIBE, 0, text);
}

// A quest that only waits for its reward does not count, matching the test in dump_quest_text.
bool quest_dump_present()
{
    const int q = held_quest();
    return q >= 0 && quest_info[q].active_level != 0;
}

void dump_quest_text(std::FILE* file)
{
    const int q = held_quest();
    if (q < 0 || !quest_info[q].active_level) return;
    char text[256];
    quest_text(text, sizeof(text), quest_info[q].active_level, 4);
    std::fprintf(file, "%s\n", text);
}
