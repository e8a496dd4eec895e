// The rolls of character creation (statistics, hit points, age, height,
// weight, history, gold), the player wipe and the starting outfit.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/random.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "object/alchemy.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "player/birth.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/options.h"

// Rolls a new character into the shared player record, after clearing that record and the per-game
// marks in the content tables. The wipe comes first because it blanks the whole record, and race
// and class must be set before the rolls that read them. Gold follows statistics and history,
// since it uses stat_maximum and social_class. The outfit is returned as a list of kinds and
// numbers, and its weapon choice reads stat_effective, so compute_bonuses has to run before
// choose_outfit.
bool previous_character_available = false;

namespace {

// Total cost by base value, starting at 6: a base of 10 costs 5 and one of 15 costs 31.
constexpr std::array<std::uint8_t, 10> point_costs = {0, 1, 2, 3, 5, 8, 12, 17, 23, 31};

// Tries at the random hit-point table before the last roll is kept.
constexpr int HP_ROLL_TRIES = 10000;

} // namespace

int point_cost(int base)
{
    if (base < 6) return 0;
    if (base > 15) base = 15;
    return point_costs[base - 6];
}

// Sex, race and class are reset with the rest of the record, so choices made earlier are lost
// unless the caller kept them. A table whose pointer is null is skipped.
void player_wipe()
{
    player = player_record{};
    for (auto& entry : player.spell_order) entry = {99, 99};
    player.food = 9999;
    copy_bounded(player.cause_of_death, "(元気に生きている)", sizeof(player.cause_of_death));

    // The per-game marks of the content tables.
    if (kind_info)
        for (int k = 0; k < kind_head.record_count; k++) kind_info[k].aware = kind_info[k].tried = 0;
    if (artifact_info)
        for (int a = 0; a < artifact_head.record_count; a++) artifact_info[a].art_state = 0;
    if (quest_info) {
        for (int q = 0; q < quest_head.record_count; q++) {
            quest_entry& e = quest_info[q];
            // Fixed quests keep their definition: only the progress is reset and the level returns
            // to base_level. An entry of another kind is blanked whole.
            if (e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_FIXED_UNIQUE) {
                e.active_level = e.base_level;
                e.killed = 0;
                e.entered = 0;
                e.reward_kind = 0;
            } else {
                e = quest_entry{};
            }
        }
    }
    if (monster_info)
        for (int r = 0; r < monster_head.record_count; r++) monster_info[r].live_count = 0;
    if (unique_info) {
        for (int u = 0; u < unique_head.record_count; u++) {
            unique_info[u].unique_dead = 0;
            unique_info[u].live_depth = -1;
        }
    }
    forget_recipes();
    // Every unique lives again, so each race counts its uniques afresh; the
    // memory forgets the kills of the life before (what was seen stays).
    count_uniques_per_race();
    clear_kills_this_life();
    wipe_inventory();
}

// Three dice of 3, 4 and 5 sides make one statistic, and all eighteen are thrown again until they
// sum to 42 to 54, which keeps characters close in total. Dice of 2, 3 and 4 give 2 + 3 + 4 + 2 =
// 11 before the class adjustment. The race adjustment is left to compute_bonuses.
void roll_stats()
{
    std::array<int, 18> dice{};
    int sum = 0;
    do {
        sum = 0;
        for (int i = 0; i < 18; i++) {
            dice[i] = random_1_to(3 + i % 3);
            sum += dice[i];
        }
    } while (sum < 42 || sum > 54);
    const p_class_entry& cls = player_class();
    for (int j = 0; j < PY_STAT_COUNT; j++) {
        int v = dice[3 * j] + dice[3 * j + 1] + dice[3 * j + 2] + 2;
        v = shift_stat(v, cls.stat_adj[j]);
        player.stat_maximum[j] = player.stat_current[j] = player.stat_birth[j] = static_cast<std::uint8_t>(v);
    }
}

// hp_table is a running total: entry 0 is the hit die itself and each later entry adds the gain of
// one level.
void roll_hit_points()
{
    const p_race_entry& race = player_race();
    const p_class_entry& cls = player_class();
    player.lev = player.level_max = 1;
    player.exp_factor = static_cast<std::uint16_t>(race.exp_factor + cls.exp_factor);
    int hd = std::clamp(race.hit_die + cls.hit_die, 1, 255);
    player.hit_die = static_cast<std::uint8_t>(hd);
    player.max_hp = static_cast<std::int16_t>(hd);
    player.hp_table[0] = static_cast<std::int16_t>(hd);

    if (option_on(opt::birth_random_hp)) {
        // The accepted band for the final total. A hit die of 10 over 50 levels gives (27 / 8 + 1)
        // * 50 = 200 and (45 / 8 + 1) * 50 = 300.
        int lo = (3 * (hd - 1) / 8 + 1) * PY_MAX_LEVEL;
        int hi = (5 * (hd - 1) / 8 + 1) * PY_MAX_LEVEL;
        // The last entry lies between hd + 49 and 50 hd; when the band is out
        // of that reach (a hit die of 2) the first roll stands.
        bool reachable = hi >= hd + (PY_MAX_LEVEL - 1) && lo <= hd * PY_MAX_LEVEL;
        for (int tries = 0; tries < HP_ROLL_TRIES; tries++) {
            for (int i = 1; i < PY_MAX_LEVEL; i++)
                player.hp_table[i] = static_cast<std::int16_t>(player.hp_table[i - 1] + random_1_to(hd));
            int last = player.hp_table[PY_MAX_LEVEL - 1];
            if (!reachable || (last >= lo && last <= hi)) break;
        }
    } else {
        for (int i = 1; i < PY_MAX_LEVEL; i++) {
            // An even die of 10 gains 6 and 5 in turn, averaging 5.5 a level; an odd die of 9
            // gains 5 each time.
            int gain = (hd + 1) / 2 + ((i % 2 == 1 && hd % 2 == 0) ? 1 : 0);
            player.hp_table[i] = static_cast<std::int16_t>(player.hp_table[i - 1] + gain);
        }
    }
}

void roll_age_height_weight()
{
    const p_race_entry& race = player_race();
    player.age = static_cast<std::int16_t>(race.base_age + random_1_to(race.age_range));
    if (player.sex == 1) {
        player.height = random_normal(race.male_height, race.male_height_spread);
        player.weight = random_normal(race.male_weight, race.male_weight_spread);
    } else {
        player.height = random_normal(race.female_height, race.female_height_spread);
        player.weight = random_normal(race.female_weight, race.female_weight_spread);
    }
    player.height_birth = player.height;
    player.weight_birth = player.weight;
}

// Walks from the race's first chart, appending the text of the line rolled and moving to its
// next_chart until that is 0. Social class starts at 1 to 4 and collects the bonus of each line
// used.
void roll_history()
{
    player.history[0] = '\0';
    int social = random_1_to(4);
    int chart = player_race().hist_chart;
    // A chart that leads back to itself or names no line ends the history
    // instead of looping: at most one step per history line.
    int steps = p_hist_info ? p_hist_head.record_count : 0;
    while (chart != 0 && steps-- > 0) {
        int roll = random_1_to(100);
        const p_hist_entry* pick = nullptr;
        for (int i = 0; i < p_hist_head.record_count; i++) {
            const p_hist_entry& h = p_hist_info[i];
            // The first line whose roll reaches the number thrown is taken, so the lines of a
            // chart must stand in rising order. With lines at 20 and 100, a 35 takes the second.
            if (h.chart == chart && h.roll >= roll) {
                pick = &h;
                break;
            }
        }
        if (!pick) break;
        append_bounded_text(player.history, info_text(p_hist_head, pick->text), sizeof(player.history));
        // Bonuses are stored with 50 as zero: 65 adds 15 and 40 takes away 10.
        social += pick->social_bonus - 50;
        chart = pick->next_chart;
    }
    player.social_class = static_cast<std::int16_t>(std::clamp(social, 1, 100));
}

// Better statistics cost gold. With social class 50, no kit and six values of 10, the start of 251
// to 300 loses 6 * 25 = 150, leaving 101 to 150. A value below 5 adds gold.
void roll_gold()
{
    bool kit = option_on(opt::birth_start_kit);
    int gold = random_below(50) + 3 * player.social_class + (kit ? 50 : 100) + 1;
    for (int j = 0; j < PY_STAT_COUNT; j++) {
        int s = player.stat_maximum[j];
        if (s >= 19)
            gold -= 150;
        else if (s >= 17)
            gold -= 100;
        else if (s == 16)
            gold -= 75;
        else
            gold -= 5 * (s - 5);
    }
    // The floor is applied before the easy-mode gift, so the gift is added in full even to a
    // character at the floor.
    gold = std::max(gold, kit ? 0 : 50);
    if (option_on(opt::birth_easy_mode)) gold += 200;
    player.gold = player.gold_birth = gold;
}

int lookup_kind(int tval, int sval)
{
    if (!kind_info) return 0;
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == tval && kind_info[k].sval == sval && kind_info[k].name) return k;
    return 0;
}

namespace {

// The damage dice of a weapon made with a prefix's damage percentage (the
// dice nearest the scaled maximum whose average matches).
void prefixed_dice(int dice, int sides, int percent, int* out_dice, int* out_sides)
{
    *out_dice = dice;
    *out_sides = sides;
    if (percent == 100 || percent <= 0) return;
    // Both figures are ten times the real ones, to keep a decimal. For 2 dice of 5 sides at 150
    // percent they are 90 and 150: one die gives 17 sides (170), two give 8 (160), and three give
    // 5 (150), an exact match that ends the search.
    int avg10 = std::max((sides + 1) * dice * 5 * percent / 100, 10);
    int max10 = std::max(dice * sides * percent * 10 / 100, 10);
    int best_distance = std::abs(dice * sides * 10 - max10);
    for (int n = 1; n <= avg10; n++) {
        int t = 2 * avg10 / n;
        int s = (t + 5) / 10 - 1;
        if (s < 1) break;
        int distance = std::abs(n * s * 10 - max10);
        if (distance == 0) {
            *out_dice = n;
            *out_sides = s;
            return;
        }
        if (distance < best_distance) {
            best_distance = distance;
            *out_dice = n;
            *out_sides = s;
        }
    }
}

struct weapon_candidate {
    std::uint8_t tval, sval;
};
// Order matters: classes without the good-weapon flag see just the first eight, and on equal
// scores the earlier entry wins.
constexpr weapon_candidate starting_weapons[17] = {
    {23, 0},  {23, 1},  {23, 10}, {21, 0},  {21, 11}, {21, 10}, {22, 0},  {22, 1},  {22, 10},
    {23, 11}, {23, 20}, {23, 21}, {21, 1},  {21, 21}, {21, 20}, {22, 11}, {22, 20},
};

// Drops an entry with no kind, no number or no room left, so callers can pass the result of
// lookup_kind untested.
void add_item(outfit_list& out, int k_idx, int number, int fuel, int prefix, bool from_class)
{
    if (!k_idx || number <= 0 || out.count >= OUTFIT_MAX) return;
    out.items[out.count++] = {static_cast<std::int16_t>(k_idx), static_cast<std::uint8_t>(number),
                              static_cast<std::uint8_t>(prefix), fuel, from_class};
}

// The starting weapon: the best score of (sides + 1) x dice x blows among the
// candidates the character can wield freely.
void choose_weapon(outfit_list& out)
{
    const p_class_entry& cls = player_class();
    if (cls.flags & CLASSFLAG_WEAPON_NONE) return;
    int prefix = player_race().start_prefix;
    const prefix_entry* pre =
        (prefix > 0 && w_prefix_info && prefix < w_prefix_head.record_count) ? &w_prefix_info[prefix] : nullptr;
    if (!pre) prefix = 0;
    int candidates = (cls.flags & CLASSFLAG_WEAPON_GOOD) ? 17 : 8;
    // Both this limit and compute_blows read stat_effective, which must be up to date by now.
    int hold = strength_hold_table[stat_index_of(player.stat_effective[A_STR])];
    int best_k = 0, best_score = -1;
    for (int c = 0; c < candidates; c++) {
        const weapon_candidate& w = starting_weapons[c];
        if ((cls.flags & CLASSFLAG_BLESS_WEAPON) && w.tval != 21) continue;
        int k = lookup_kind(w.tval, w.sval);
        if (!k) continue;
        const kind_entry& kind = kind_info[k];
        // A temporary object with zeroed flags, so it brings no blow bonus of its own to
        // compute_blows.
        worn_item item{};
        item.tval = kind.tval;
        item.sval = kind.sval;
        item.weight = kind.weight;
        if (pre && pre->weight_percent > 0)
            item.weight = static_cast<std::int16_t>(kind.weight * pre->weight_percent / 100);
        int dice = kind.dice, sides = kind.sides;
        if (pre) prefixed_dice(kind.dice, kind.sides, pre->damage_percent, &dice, &sides);
        item.dice = static_cast<std::uint8_t>(dice);
        item.sides = static_cast<std::uint8_t>(sides);
        if (item.weight / 10 > hold) continue;
        int score = (sides + 1) * dice * compute_blows(&item, true);
        if (score > best_score) {
            best_score = score;
            best_k = k;
        }
    }
    // When nothing fits, best_k is still 0 and add_item ignores it. The list carries the prefix
    // index, not the changed dice.
    add_item(out, best_k, 1, 0, prefix, false);
}

} // namespace

outfit_list choose_outfit()
{
    outfit_list out{};
    add_item(out, lookup_kind(80, 32), random_1_to(4) + 3, 0, 0, false);
    if (option_on(opt::birth_start_kit)) {
        struct kit_entry {
            std::uint8_t tval, sval, min, max;
            std::int32_t fuel;
        };
        constexpr kit_entry kit[5] = {{39, 1, 1, 1, 5000}, {77, 0, 5, 5, 0}, {35, 1, 1, 1, 0},
                                      {70, 9, 1, 1, 0},    {75, 31, 1, 1, 0}};
        for (const kit_entry& e : kit) {
            int number = e.min + random_below(e.max - e.min);
            add_item(out, lookup_kind(e.tval, e.sval), number, e.fuel, 0, false);
        }
    } else {
        int number = random_1_to(4) + 3;
        int fuel = (4 + random_below(3)) * 500;
        add_item(out, lookup_kind(39, 0), number, fuel, 0, false);
    }
    choose_weapon(out);
    for (const start_item& s : player_class().items) {
        if (!s.tval) continue;
        int k = lookup_kind(s.tval, s.sval);
        if (!k) continue;
        // Both ends count: a min of 2 and a max of 4 give 2, 3 or 4.
        int number = s.min + random_below(s.max - s.min + 1);
        add_item(out, k, number, 0, 0, true);
    }
    return out;
}
