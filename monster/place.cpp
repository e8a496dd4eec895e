// Placing monsters: one monster with its unique, ego, colour, sleep, hit
// points and speed; companions, groups, peer groups and escorts; random
// monsters far from the player; summons and clones.
#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "object/describe.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/trap.h"
#include "world/view.h"

// Puts monsters on the level. Placements here end in spawn_one_monster, which checks the grid and
// race, settles unique and ego, rolls the numbers and adds the record. spawn_monster_with_company
// calls it for the leader and then fills the surroundings, while random spawns and summons pick a
// race and go through that function. Filtered race draws read the filter_ variables below, so
// these must be set before choose_filtered is called. summon_kin_symbol plays the same part for
// kin summons and is set by the caller.
char summon_kin_symbol = 0;

namespace {

// What the file-local filters below compare against (set just before use).
int filter_level = 0;
// Race kept out of the escort draw; 0 keeps none out, as 0 stands for "no race".
int filter_r_idx = 0;
char filter_symbol = 0;
std::uint32_t filter_required = 0, filter_forbidden = 0;
int filter_summon = 0;

std::uint32_t race_flags(int r_idx, int word) { return monster_info[r_idx].flags[word]; }

// Companions must match the leader's level exactly and still have a unique free, since they are
// placed with PLACE_UNIQUE.
bool companion_filter(int r)
{
    const monster_entry& e = monster_info[r];
    return e.level == filter_level && e.uniques_left > 0 && (e.flags[0] & MON1_COMPANION);
}

// Escorts share the leader's symbol, are no deeper than filter_level and are never unique races.
bool escort_filter(int r)
{
    const monster_entry& e = monster_info[r];
    return e.default_char == filter_symbol && e.level <= filter_level && !(e.flags[0] & MON1_UNIQUE) &&
           r != filter_r_idx;
}

// One shared required flag is enough, but a single forbidden flag rules the race out. choose_ego
// applies the same two tests to the leader.
bool peer_filter(int r)
{
    std::uint32_t f4 = race_flags(r, 3);
    return (race_flags(r, 0) & MON1_GRP_PEER) && !(f4 & filter_forbidden) && (f4 & filter_required);
}

// Most kinds shut out unique races. The three HI kinds and SUMMON_UNIQUE do not, and
// summon_monster picks a placement mode to match.
bool summon_filter(int r)
{
    const monster_entry& e = monster_info[r];
    bool unique = e.flags[0] & MON1_UNIQUE;
    char c = static_cast<char>(e.default_char);
    std::uint32_t f4 = e.flags[3];
    switch (filter_summon) {
    case SUMMON_ANY: return true;
    case SUMMON_ANIMAL: return (f4 & MON4_ANIMAL) && !unique;
    case SUMMON_SPIDER: return c == 'S' && !unique;
    case SUMMON_HOUND: return (c == 'C' || c == 'Z') && !unique;
    case SUMMON_FAERY: return (f4 & MON4_FAERY) && !unique;
    case SUMMON_APE: return c == 'Y' && !unique;
    case SUMMON_NAGA: return c == 'N' && !unique;
    case SUMMON_DEMON: return (f4 & MON4_DEMON) && !unique;
    case SUMMON_UNDEAD: return (f4 & MON4_UNDEAD) && !unique;
    case SUMMON_DRAGON: return (f4 & MON4_DRAGON) && !unique;
    case SUMMON_HI_DEMON: return c == 'U';
    case SUMMON_HI_UNDEAD: return ((f4 & MON4_UNDEAD) && e.level > 40) || c == 'V' || c == 'W' || c == 'L';
    case SUMMON_HI_DRAGON: return c == 'D';
    // Asks for a free unique rather than the unique flag, because an ordinary race can have named
    // uniques too.
    case SUMMON_UNIQUE: return e.uniques_left > 0;
    case SUMMON_KIN: return c == summon_kin_symbol && !unique;
    default: return false;
    }
}

// A race for `level` under a filter; the filter is cleared again afterwards.
int choose_filtered(int level, bool (*filter)(int))
{
    set_alloc_filter(filter);
    int r = choose_monster_race(level);
    // Left in place, the filter would also narrow later plain draws such as the one in
    // spawn_monster.
    set_alloc_filter(nullptr);
    return r;
}

// Both flags are needed: a trap that is a glyph without the monster flag does not count.
bool grid_has_glyph(int y, int x)
{
    const trap_record* t = trap_at(y, x);
    if (!t || !trap_info) return false;
    std::uint32_t f = trap_info[t->kind].flags;
    return (f & TRAPFLAG_MONSTER) && (f & TRAPFLAG_GLYPH);
}

// Bounds come first because the grid arrays are indexed straight after. Glyphs are not tested
// here; spawn_one_monster refuses them.
bool grid_open_for_monster(int y, int x)
{
    return in_level(y, x) && !(grid_flags[y][x] & grid_blocks_sight) && grid_monster[y][x] == 0;
}

// The largest group flag wins. The class times nine is the size limit in grow_group.
int size_class_of(std::uint32_t f1)
{
    if (f1 & MON1_GRP_27) return 3;
    if (f1 & MON1_GRP_18) return 2;
    if (f1 & MON1_GRP_9) return 1;
    return 0;
}

// An ego for an ordinary monster of race r (0 when none qualifies). The
// draw is bounded so that data with no fitting ego cannot hang placement.
int choose_ego(const monster_entry& r)
{
    // Record 0 means "no ego", so draws run from 1 to the last record.
    int last = ego_mon_info ? ego_mon_head.record_count - 1 : 0;
    if (last < 1) return 0;
    for (int tries = 0; tries < 1000; tries++) {
        int e = random_1_to(last);
        const ego_mon_entry& ego = ego_mon_info[e];
        if (!ego.rarity) continue;
        if (r.flags[3] & ego.forbidden_flags) continue;
        if (!(r.flags[3] & ego.required_flags)) continue;
        // Compared with monster_level, not with the level of the race itself.
        if (ego.level > monster_level) continue;
        // Rarity n passes one time in n: an ego of rarity 4 is kept in a quarter of its draws.
        if (random_below(ego.rarity) != 0) continue;
        return e;
    }
    return 0;
}

// Group growth shared by place_group and place_ego_group: members join by
// the neighbours of members already placed, nearest first.
void grow_group(int y, int x, int level, bool asleep, int size_class, int mode, int r_idx, bool (*filter)(int))
{
    int depth = player.depth;
    // Races shallower than the player come in larger groups. Level 10 at depth 15 gives k = 11;
    // with size class 2 the next line then draws 1 to 11, the leader included.
    int k = level < depth ? 2 * (depth - level) + 1 : 1;
    int total = 1 + random_below(size_class * k / 2);
    if (random_below(5) == 0) total += random_1_to(2);
    // The upper limit of 9, 18 or 27 also keeps members within its array, so a size class above 3
    // would need a larger one.
    total = std::clamp(total, 1, 9 * size_class);

    // Members add to level_rating as they are placed. Restoring it at the end lets the group count
    // no more than its leader did.
    std::int16_t saved_rating = level_rating;
    // South, north, east, west, then the diagonals.
    static constexpr int step_y[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int step_x[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    std::uint16_t members[27 + 1];
    int count = 1;
    members[0] = pack_grid(y, x);
    // The array doubles as a queue: members appended below are visited in turn, so the group
    // spreads outward. It stops early when no visited member has a usable neighbour.
    for (int i = 0; i < count && count < total; i++) {
        int my = grid_row(members[i]), mx = grid_col(members[i]);
        for (int s = 0; s < 8 && count < total; s++) {
            int ny = my + step_y[s], nx = mx + step_x[s];
            if (!grid_open_for_monster(ny, nx)) continue;
            // With a filter, a new race is drawn for each open grid, so peers may be of mixed
            // races.
            int r = filter ? choose_filtered(level, filter) : r_idx;
            if (!r) continue;
            // A refused grid, such as one with a glyph, is not queued and does not count towards
            // the total.
            if (spawn_one_monster(ny, nx, r, 0, asleep, mode)) members[count++] = pack_grid(ny, nx);
        }
    }
    level_rating = saved_rating;
}

} // namespace

// Gives the display colour of a monster with MON1_ATTR_MIMIC, drawn once at placement according to
// the symbol it shows.
std::uint8_t mimic_colour(char symbol)
{
    switch (symbol) {
    // A mimic of a potion or a ring takes the colour of one of their flavours.
    case '!': return random_flavour_colour(FLAVOUR_POTION);
    case '=': return random_flavour_colour(FLAVOUR_RING);
    case '$': {
        static constexpr std::uint8_t gold[5] = {4, 1, 9, 6, 5};
        return gold[random_below(5)];
    }
    case '?': {
        // Of eleven outcomes, four give 12, four give 13, and 8, 9 and 10 give 4, 5 and 6.
        int r = random_below(11);
        if (r < 4) return 12;
        if (r < 8) return 13;
        return static_cast<std::uint8_t>(4 + (r - 8));
    }
    case '|': {
        static constexpr std::uint8_t blade[3] = {1, 9, 2};
        return blade[random_below(3)];
    }
    default: return static_cast<std::uint8_t>(random_1_to(15));
    }
}

// Returns true only when the monster stands on the grid. Modes other than PLACE_NORMAL and
// PLACE_UNIQUE never yield a unique; PLACE_UNIQUE yields nothing else.
bool spawn_one_monster(int y, int x, int r_idx, int u_idx, bool asleep, int mode)
{
    if (!monster_list || !in_level(y, x)) return false;
    if (grid_flags[y][x] & grid_blocks_sight) return false;
    if (grid_monster[y][x] != 0 || grid_has_glyph(y, x)) return false;
    if (r_idx <= 0 || !monster_info || r_idx >= monster_head.record_count) return false;

    const monster_entry& race = monster_info[r_idx];
    bool race_unique = race.flags[0] & MON1_UNIQUE;
    int chosen = 0;
    // No unique can be used here, so a unique race or a demand for a unique fails, while an
    // ordinary race goes on with chosen left at 0.
    if (race.uniques_left == 0 || (mode != PLACE_NORMAL && mode != PLACE_UNIQUE)) {
        if (race_unique || mode == PLACE_UNIQUE) return false;
    } else if (race_unique || mode == PLACE_UNIQUE) {
        chosen = choose_unique(r_idx, u_idx, false);
        if (!chosen) return false;
    } else {
        // Here 0 is a valid result: the monster is simply an ordinary one of its race.
        chosen = choose_unique(r_idx, u_idx, true);
    }
    if (chosen && quest_holds_unique_elsewhere(chosen)) return false;
    // A peer takes over an existing ego, so its race must be able to carry one.
    if (mode == PLACE_PEER && (chosen || !(race.flags[0] & MON1_EGO))) return false;

    // The depth news and the rating, kept until the monster is placed.
    int depth = player.depth;
    int unique_level = chosen ? unique_info[chosen].level : 0;
    int rating = 0;
    const char* news = nullptr;
    // Out-of-depth placements raise the rating. At depth 20 an ordinary monster of level 30 adds
    // 10 and a unique race of that level 20; an ordinary race of level 30 with a unique of level
    // 35 adds 20 + 30 = 50.
    if (race.level > depth) {
        if (chosen) {
            news = "深層のユニーク・モンスター (%s)。";
            rating = 2 * (race.level - depth);
            if (!race_unique) rating += 2 * (unique_level - depth);
        } else {
            news = "深層のモンスター (%s)。";
            rating = race.level - depth;
        }
    } else if (chosen && !race_unique && unique_level > depth) {
        news = "深層のユニーク・モンスター (%s)。";
        rating = 2 * (unique_level - depth);
    } else if (chosen) {
        news = "ユニーク・モンスター (%s).";
    }

    monster_record m = {};
    m.r_idx = static_cast<std::int16_t>(r_idx);
    m.u_idx = static_cast<std::int16_t>(chosen);
    // Peers copy the ego index from last_placed, which each successful placement rewrites; other
    // modes draw a fresh one.
    if (!chosen && (race.flags[0] & MON1_EGO))
        m.ego_idx = static_cast<std::int16_t>(mode == PLACE_PEER ? last_placed.ego_idx : choose_ego(race));
    // Must follow the index assignments, since the lookup depends on them. From here r supplies
    // the numbers, while race stays the base race.
    const monster_entry& r = effective_race(m);

    m.display_attr = (r.flags[0] & MON1_ATTR_MIMIC) ? mimic_colour(static_cast<char>(r.default_char)) : r.display_attr;
    if (asleep && r.sleep > 0) {
        int s = r.sleep;
        // A sleep value of 20 gives 41 to 240. The cap keeps large values within the 16-bit field.
        m.sleep = static_cast<std::uint16_t>(std::min(65535, s * 2 + 1 + random_below(s * 10)));
    }

    int hp;
    if (chosen) {
        hp = r.hp;
    } else {
        int h = r.hp;
        if (m.ego_idx) h = h * ego_mon_info[m.ego_idx].hp_percent / 100;
        // Ordinary hit points spread around the mean with about a seventh of it as deviation: 70
        // gives (100 + 5) / 10 = 10. Uniques skip the roll and take their exact value.
        hp = random_normal(h, (h * 10 / 7 + 5) / 10) + (h > 1 ? 1 : 0);
    }
    if (option_on(opt::birth_easy_mode)) hp = hp / 2 + 1;
    m.max_hp = static_cast<std::int16_t>(std::clamp(hp, 1, 32767));
    m.hp = m.max_hp;

    int speed = r.speed;
    if (!chosen) {
        // Speed varies by up to a tenth of the energy gained at that speed, either way. The clamp
        // keeps the table index in range.
        int i = speed_energy_table[std::clamp(speed, 0, 199)] / 10;
        if (i > 0) speed += random_below(2 * i + 1) - i;
        if (m.ego_idx) speed += ego_mon_info[m.ego_idx].speed_adjust;
    }
    if (option_on(opt::birth_nightmare_mode)) speed += random_1_to(5);
    m.speed = m.base_speed = static_cast<std::uint8_t>(std::clamp(speed, 0, 199));
    // A random start keeps monsters placed together from all acting on the same turn.
    m.energy = static_cast<std::uint8_t>(random_below(100));

    m.mflags = MFLAG_NEW_THIS_TURN;
    if (mode == PLACE_DUPLICATE) m.mflags |= MFLAG_DUPLICATE;
    monsters_new = true;

    // The unique is reserved before the record is added, so the list sees
    // consistent counts; undone if the list is full.
    if (chosen) {
        unique_info[chosen].live_depth = static_cast<std::int16_t>(depth);
        monster_info[r_idx].uniques_left--;
    }
    if (!add_monster_at(y, x, m)) {
        if (chosen) {
            unique_info[chosen].live_depth = -1;
            monster_info[r_idx].uniques_left++;
        }
        return false;
    }
    // Written only after success, so a failed attempt leaves the previous monster's indices in
    // place.
    last_placed = {m.r_idx, m.ego_idx, m.u_idx};
    level_rating = static_cast<std::int16_t>(level_rating + rating);
    if (news && option_on(opt::cheat_hear)) {
        char name[80];
        monster_name(name, sizeof name, m.r_idx, m.ego_idx, m.u_idx);
        message_format(MSG_CHEAT, -1, news, name);
    }
    return true;
}

void place_group(int y, int x, int r_idx, bool asleep, int size_class, int mode)
{
    if (size_class <= 0 || r_idx <= 0) return;
    grow_group(y, x, monster_info[r_idx].level, asleep, size_class, mode, r_idx, nullptr);
}

// The leader is read back from the grid, so it must already have been placed there.
void place_ego_group(int y, int x, bool asleep, int size_class)
{
    monster_record* leader = in_level(y, x) ? monster_at_slot(grid_monster[y][x]) : nullptr;
    if (!leader || size_class <= 0) return;
    if (!leader->ego_idx) {
        // Without an ego there are no peers to match: an ordinary group.
        place_group(y, x, leader->r_idx, asleep, size_class, PLACE_NO_UNIQUE);
        return;
    }
    const ego_mon_entry& ego = ego_mon_info[leader->ego_idx];
    filter_required = ego.required_flags;
    filter_forbidden = ego.forbidden_flags;
    grow_group(y, x, monster_info[leader->r_idx].level, asleep, size_class, PLACE_PEER, 0, peer_filter);
}

// The result tells of the leader alone; companions or escorts that fail to fit do not change it.
bool spawn_monster_with_company(int y, int x, int r_idx, int u_idx, bool asleep, int mode, bool company)
{
    if (!spawn_one_monster(y, x, r_idx, u_idx, asleep, mode)) return false;
    if (!company) return true;
    // A copy, so the leader's data stays fixed while further monsters are added to the list.
    const monster_record leader = monster_list[grid_monster[y][x]];
    const monster_entry& race = monster_info[r_idx];
    std::uint32_t f1 = leader.u_idx ? unique_info[leader.u_idx].flags[0] : race.flags[0];

    if (f1 & MON1_COMPANION) {
        filter_level = race.level;
        for (int i = 0; i < 10; i++) {
            int ny, nx;
            scatter_near(&ny, &nx, y, x, 3);
            if (!grid_open_for_monster(ny, nx)) continue;
            int r = choose_filtered(race.level, companion_filter);
            if (!r) break;
            spawn_one_monster(ny, nx, r, 0, asleep, PLACE_UNIQUE);
        }
    }

    int size = size_class_of(f1);
    if (!size) return true;
    if (!(f1 & MON1_GRP_ESCORT)) {
        // Seven times in eight a peer race gets an ego group, otherwise a plain group of its own
        // race.
        if ((f1 & MON1_GRP_PEER) && random_below(8) < 7)
            place_ego_group(y, x, asleep, size);
        else
            place_group(y, x, r_idx, asleep, size, PLACE_NO_UNIQUE);
        return true;
    }

    int level = leader.u_idx ? unique_info[leader.u_idx].level : race.level;
    filter_level = level;
    filter_symbol = static_cast<char>(race.default_char);
    // A unique leader may be escorted by its own base race; an ordinary leader may not.
    filter_r_idx = leader.u_idx ? 0 : r_idx;
    // Fifty tries, not fifty escorts: occupied grids and refused placements use them up. The group
    // flag's size does not alter this number.
    for (int i = 0; i < 50; i++) {
        int ny, nx;
        scatter_near(&ny, &nx, y, x, 3);
        if (!grid_open_for_monster(ny, nx)) continue;
        int r = choose_filtered(level, escort_filter);
        if (!r) break;
        if (!spawn_one_monster(ny, nx, r, 0, asleep, PLACE_NO_UNIQUE)) continue;
        // Escorts that normally come in groups bring a small one, at most nine with the escort
        // itself.
        if (size_class_of(monster_info[r].flags[0])) place_group(ny, nx, r, asleep, 1, PLACE_NO_UNIQUE);
    }
    return true;
}

bool spawn_monster(int y, int x)
{
    int r = choose_monster_race(monster_level);
    if (!r) return false;
    return spawn_monster_with_company(y, x, r, 0, true, PLACE_NORMAL, true);
}

// The first empty floor grid farther than distance decides the result, even when the spawn there
// fails.
bool spawn_monster_far(int distance)
{
    int h = player.level_height, w = player.level_width;
    if (h > 0 && w > 0) {
        for (int tries = 0; tries < 9999; tries++) {
            int y = random_below(h), x = random_below(w);
            if (!grid_is_empty_floor(y, x)) continue;
            if (grid_distance(y, x, player.pos_y, player.pos_x) <= distance) continue;
            return spawn_monster(y, x);
        }
    }
    if (option_on(opt::cheat_wizard) || option_on(opt::cheat_hear))
        message_print(MSG_CHEAT, -1, "警告！新たなモンスターを配置できません。");
    return false;
}

bool summon_monster(int y, int x, int level, summon_kind kind)
{
    int ny = 0, nx = 0;
    bool found = false;
    for (int i = 0; i < 20 && !found; i++) {
        // Fifteen tries stay within distance 1, the last five reach to 2.
        scatter_near(&ny, &nx, y, x, i < 15 ? 1 : 2);
        found = grid_open_for_monster(ny, nx) && !grid_has_glyph(ny, nx);
    }
    if (!found) return false;
    filter_summon = kind;
    // Averages the requested level with the depth and adds 5: level 30 at depth 20 draws at 30.
    int r = choose_filtered((level + player.depth) / 2 + 5, summon_filter);
    if (!r) return false;
    int mode = PLACE_NO_UNIQUE;
    if (kind == SUMMON_HI_DEMON || kind == SUMMON_HI_UNDEAD || kind == SUMMON_HI_DRAGON) mode = PLACE_NORMAL;
    if (kind == SUMMON_UNIQUE) mode = PLACE_UNIQUE;
    return spawn_monster_with_company(ny, nx, r, 0, false, mode, true);
}

// The first open neighbouring grid settles the outcome. Both modes bar uniques, so a unique race
// cannot be copied, and a named unique of an ordinary race yields an ordinary monster.
bool clone_monster(int m_idx, bool duplicate)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    for (int i = 0; i < 18; i++) {
        int ny, nx;
        scatter_near(&ny, &nx, m->pos_y, m->pos_x, 1);
        if (!grid_open_for_monster(ny, nx)) continue;
        return spawn_one_monster(ny, nx, m->r_idx, 0, false, duplicate ? PLACE_DUPLICATE : PLACE_NO_UNIQUE);
    }
    return false;
}
