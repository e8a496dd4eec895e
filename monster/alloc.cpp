// The race allocation table: which races a level may hold and how often,
// the race filter, and choosing a race or a unique for a level.
#include <algorithm>
#include <vector>

#include "core/random.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "player/player.h"
#include "world/generate.h"

race_alloc_entry* race_alloc_table = nullptr;
int race_alloc_count = 0;

namespace {

std::vector<race_alloc_entry> alloc_storage;
std::vector<int> unique_candidates;
// Running totals of prob_final over the table for the current draw, so a
// draw finds its entry by binary search instead of walking the table.
std::vector<int> running_totals;

// One draw over the prob_final column; -1 when the total is 0. The entry is
// the first whose running total exceeds the drawn value, as a walk down the
// column subtracting each weight would find it.
int draw_entry(int total)
{
    if (total <= 0) return -1;
    int value = random_below(total);
    auto at = std::upper_bound(running_totals.begin(), running_totals.end(), value);
    if (at == running_totals.end()) return -1;
    return static_cast<int>(at - running_totals.begin());
}

// The races that a quest holds for another level: a quest's target race
// is kept off every level but its own. Few quests name races, so the list
// is short and built once per choice.
void races_held_elsewhere(std::vector<int>& held)
{
    held.clear();
    if (!quest_info) return;
    for (int q = 0; q < quest_head.record_count; q++) {
        const quest_entry& e = quest_info[q];
        if ((e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_GUILD_RACE) && e.active_level != 0 &&
            e.active_level != player.depth)
            held.push_back(e.target);
    }
}

} // namespace

bool quest_holds_race_elsewhere(int r_idx)
{
    if (!quest_info) return false;
    for (int q = 0; q < quest_head.record_count; q++) {
        const quest_entry& e = quest_info[q];
        if ((e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_GUILD_RACE) && e.target == r_idx &&
            e.active_level != 0 && e.active_level != player.depth)
            return true;
    }
    return false;
}

bool quest_holds_unique_elsewhere(int u_idx)
{
    if (!quest_info) return false;
    for (int q = 0; q < quest_head.record_count; q++) {
        const quest_entry& e = quest_info[q];
        if ((e.quest_kind == QUEST_FIXED_UNIQUE || e.quest_kind == QUEST_GUILD_UNIQUE) && e.target == u_idx &&
            e.active_level != 0 && e.active_level != player.depth)
            return true;
    }
    return false;
}

bool build_race_alloc_table()
{
    alloc_storage.clear();
    bool town = false;
    for (int r = 1; monster_info && r < monster_head.record_count; r++) {
        const monster_entry& e = monster_info[r];
        if (!e.rarity || !e.name) continue;
        race_alloc_entry a = {};
        a.r_idx = static_cast<std::int16_t>(r);
        a.level = static_cast<std::uint8_t>(e.level > 127 ? 127 : e.level);
        a.prob_base = static_cast<std::uint8_t>(100 / e.rarity);
        a.prob_filtered = a.prob_base;
        alloc_storage.push_back(a);
        if (a.level == 0) town = true;
    }
    std::stable_sort(alloc_storage.begin(), alloc_storage.end(),
                     [](const race_alloc_entry& a, const race_alloc_entry& b) { return a.level < b.level; });
    race_alloc_table = alloc_storage.data();
    race_alloc_count = static_cast<int>(alloc_storage.size());
    return town;
}

void free_race_alloc_table()
{
    alloc_storage.clear();
    race_alloc_table = nullptr;
    race_alloc_count = 0;
}

void set_alloc_filter(bool (*filter)(int r_idx))
{
    for (int i = 0; i < race_alloc_count; i++) {
        race_alloc_entry& a = race_alloc_table[i];
        a.prob_filtered = (!filter || filter(a.r_idx)) ? a.prob_base : 0;
    }
}

bool alloc_filter_active()
{
    for (int i = 0; i < race_alloc_count; i++)
        if (race_alloc_table[i].prob_filtered != race_alloc_table[i].prob_base) return true;
    return false;
}

int choose_monster_race(int level)
{
    int base = level;
    if (level > 0) {
        int boost = std::min(base / 10 + 1, 5);
        if (random_below(40) == 0) level += boost;
        if (random_below(40) == 0) level += boost;
    }
    static std::vector<int> held;
    races_held_elsewhere(held);
    running_totals.resize(static_cast<std::size_t>(race_alloc_count));
    int total = 0;
    int listed = race_alloc_count;
    for (int i = 0; i < race_alloc_count; i++) {
        race_alloc_entry& a = race_alloc_table[i];
        a.prob_final = 0;
        if (a.level > level) {
            for (int j = i + 1; j < race_alloc_count; j++) race_alloc_table[j].prob_final = 0;
            listed = i;
            break;
        }
        running_totals[static_cast<std::size_t>(i)] = total;
        if (level > 0 && a.level == 0) continue;
        const monster_entry& r = monster_info[a.r_idx];
        if ((r.flags[0] & MON1_UNIQUE) && r.uniques_left == 0) continue;
        if (!held.empty() && std::find(held.begin(), held.end(), a.r_idx) != held.end()) continue;
        a.prob_final = a.prob_filtered;
        total += a.prob_final;
        running_totals[static_cast<std::size_t>(i)] = total;
    }
    // Entries past the level's end add nothing and are never drawn.
    running_totals.resize(static_cast<std::size_t>(listed));
    int pick = draw_entry(total);
    if (pick < 0) return 0;
    int roll = random_below(100);
    if (roll < 60) {
        int second = draw_entry(total);
        if (second >= 0 && race_alloc_table[second].level >= race_alloc_table[pick].level) pick = second;
    }
    if (roll < 10) {
        int third = draw_entry(total);
        if (third >= 0 && race_alloc_table[third].level >= race_alloc_table[pick].level) pick = third;
    }
    return race_alloc_table[pick].r_idx;
}

int choose_unique(int r_idx, int wanted, bool rolls)
{
    unique_candidates.clear();
    if (!unique_info) return 0;
    for (int u = 1; u < unique_head.record_count; u++) {
        const unique_entry& e = unique_info[u];
        if (e.race != r_idx || (wanted && u != wanted)) continue;
        if (e.unique_dead || e.live_depth >= 0) continue;
        if (rolls) {
            if (e.level > monster_level && random_below(2 * (e.level - monster_level)) != 0) continue;
            if (e.rarity > 1 && random_below(e.rarity) != 0) continue;
        }
        unique_candidates.push_back(u);
    }
    if (unique_candidates.empty()) return 0;
    return unique_candidates[static_cast<std::size_t>(random_below(static_cast<int>(unique_candidates.size())))];
}
