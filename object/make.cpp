// Making objects: the kind for a depth, enchantments and curses, material
// prefixes, ego types, artifacts, jewellery, lights, device charges, gold and
// the objects monsters pose as.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/random.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "object/describe.h"
#include "object/object.h"
#include "player/magic.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/generate.h"

namespace {

// The allocation table of choose_kind, rebuilt when its level or filter change.
std::vector<std::uint8_t> kind_table;
int table_level = -1;
kind_filter table_filter = nullptr;
// Sum of the weights in kind_table. A total of 0 also makes choose_kind rebuild, whatever the
// level and filter.
std::int32_t table_total = 0;

// Filter for choose_kind when a good object is wanted. Costly classes must beat a price that
// climbs with object_level: at level 10 a light has to cost 5000, a ring or amulet 12000, and a
// staff, wand, talisman or rod 8000. Classes not named here pass only if they are armour without
// an armour penalty.
bool good_kind(int k_idx)
{
    const kind_entry& k = kind_info[k_idx];
    switch (k.tval) {
    case TV_SHOT: return true;
    case TV_BOW: case TV_HAFTED: case TV_POLEARM: case TV_SWORD: case TV_DIGGING: return k.to_hit >= 0;
    case TV_LIGHT: return k.cost >= object_level * 300 + 2000;
    case TV_AMULET: case TV_RING: return k.cost >= object_level * 1000 + 2000;
    case TV_STAFF: case TV_WAND: case TV_TALISMAN: case TV_ROD: return k.cost >= object_level * 500 + 3000;
    case TV_BOOK: return book_is_good(k.sval);
    default: return tval_is_armour(k.tval) && k.to_ac >= 0;
    }
}

// The filters take nothing but a kind index, so the callers pass the class, colour and symbol
// through these variables and must set them before make_one runs.
int wanted_tval = 0;
bool tval_kind(int k_idx) { return kind_info[k_idx].tval == wanted_tval; }
int wanted_attr = 0, wanted_char = 0;
bool look_kind(int k_idx)
{
    const kind_entry& k = kind_info[k_idx];
    // A flavoured kind matches on the low four bits of its flavor or, failing that, on its own
    // display_attr below. The symbol has to match either way.
    if (k.flavor && (k.flavor & 0x0F) == wanted_attr && k.display_char == wanted_char) return true;
    return k.display_attr == wanted_attr && k.display_char == wanted_char;
}

void peek(const object_record& o, const char* fmt)
{
    if (!option_on(opt::cheat_peek)) return;
    char name[160];
    describe_object_plain(name, sizeof name, o, false, DESC_PLAIN);
    message_format(MSG_CHEAT, -1, fmt, name);
}

// Easy mode and luck raise object_level and may turn on good and great.
void adjust_for_luck(bool* good, bool* great)
{
    // The caller must save object_level beforehand and restore it after, since the raises here
    // stay in the global. Easy mode adds 5 at most and luck 1+2+3+4, so one call raises it by up
    // to 15.
    if (option_on(opt::birth_easy_mode)) {
        if (random_below(1000) < 200) object_level += 5;
        if (!*good) {
            if (random_below(1000) < 100) *good = true;
        } else if (!*great && random_below(1000) < 40) {
            *great = true;
        }
    }
    if (player.luck) {
        for (int step = 1; step <= 4; step++)
            if (random_below(1000) < 100) object_level += step;
        // Each block grants one step at most, good or great. An object made good by easy mode
        // above can still become great here.
        if (!*good) {
            if (random_below(1000) < 50) *good = true;
        } else if (!*great && random_below(1000) < 15) {
            *great = true;
        }
    }
}

int depth_for(bool real_depth) { return real_depth ? player.depth : object_level; }

// Tries the artifacts below first_normal_artifact in index order and takes the first to pass every
// roll, so low indexes get the first chance. The object is untouched unless one passes; then it
// has its kind and a_idx, and add_magic fills in the rest through finish_artifact.
bool make_special_artifact(object_record* o, bool real_depth)
{
    if (option_on(opt::birth_no_artifacts) || object_level == 0) return false;
    const int d = depth_for(real_depth);
    // Without limits the first normal artifact is 1, which leaves this loop nothing to try and
    // hands every artifact to make_normal_artifact.
    const int first_normal = limits ? limits->first_normal_artifact : 1;
    for (int i = 1; i < first_normal && i < artifact_head.record_count; i++) {
        const artifact_entry& a = artifact_info[i];
        if (!a.name || (a.art_state & ART_CREATED)) continue;
        // Too shallow a depth makes the artifact rarer instead of ruling it out: one of level 30
        // at depth 20 passes when random_below(20) gives 0, one time in 20.
        if (a.level > d && random_below((a.level - d) * 2)) continue;
        if (a.rarity > 1 && random_below(a.rarity)) continue;
        int k_idx = 0;
        for (int k = 1; k < kind_head.record_count; k++)
            if (kind_info[k].tval == a.tval && kind_info[k].sval == a.sval) {
                k_idx = k;
                break;
            }
        if (!k_idx) continue;
        const int kl = kind_info[k_idx].level;
        // The base kind has its own depth roll on top of the artifact's: a kind of level 25 at
        // depth 20 passes one time in 25.
        if (kl > d && random_below(5 * kl - 5 * d) != 0) continue;
        prepare_object(o, k_idx);
        o->a_idx = static_cast<std::uint8_t>(i);
        return true;
    }
    return false;
}

// Turns an object already prepared into an artifact of the same tval and sval, without changing
// its kind. Stacks are refused, so the number must still be 1 when this is called.
bool make_normal_artifact(object_record* o, bool real_depth)
{
    if (option_on(opt::birth_no_artifacts) || object_level == 0 || o->number != 1) return false;
    const int d = depth_for(real_depth);
    const int first_normal = limits ? limits->first_normal_artifact : 1;
    for (int i = std::max(1, first_normal); i < artifact_head.record_count; i++) {
        const artifact_entry& a = artifact_info[i];
        if (!a.name || (a.art_state & ART_CREATED)) continue;
        if (a.tval != o->tval || a.sval != o->sval) continue;
        if (d < a.level && random_below(a.level * 2 - d * 2) != 0) continue;
        if (a.rarity > 1 && random_below(a.rarity) != 0) continue;
        o->a_idx = static_cast<std::uint8_t>(i);
        return true;
    }
    return false;
}

// Fuel for a light that has none.
void fuel_light(object_record* o)
{
    // A timeout already set is kept, so calling this twice does not reroll the fuel.
    if (o->timeout == 0) o->timeout = static_cast<std::int16_t>(o->sval == 0 ? random_1_to(5000) : random_1_to(7500));
}

// Needs a valid a_idx. Marking the entry ART_CREATED is what makes both artifact searches pass
// over it from now on.
void finish_artifact(object_record* o)
{
    artifact_entry& a = artifact_info[o->a_idx];
    a.art_state |= ART_CREATED;
    o->pval = a.pval;
    o->toac = a.to_ac;
    o->tohit = a.to_hit;
    o->prefix = a.prefix;
    if (a.cost <= 0) o->ident |= IDENT_BROKEN;
    if (a.flags[2] & OBJ3_LIGHT_CURSE) o->ident |= IDENT_CURSED;
    // An artifact light burns from the start like any other found light.
    if (o->tval == TV_LIGHT) fuel_light(o);
    // Adds 10, or 20 for an artifact costing more than 50000.
    level_rating = static_cast<std::int16_t>(level_rating + 10 + (a.cost > 50000 ? 10 : 0));
    good_item_found = true;
    peek(*o, "伝説のアイテム (%s)");
}

// Draws up to nine random rows and keeps the first that fits and wins its one-in-rarity roll.
// Unfit rows use up a try too, so the object may well end with the prefix it came with.
void give_prefix(object_record* o, const info_header& head, const prefix_entry* table, bool good)
{
    if (head.record_count < 2) return;
    const int material = kind_of(*o).material;
    for (int tries = 0; tries < 9; tries++) {
        // Row 0 is never drawn. The count check above keeps the range passed to random_below at 1
        // or more.
        const int p = 1 + random_below(head.record_count - 1);
        const prefix_entry& e = table[p];
        if (!e.rarity) continue;
        if (e.required_material && e.required_material != material) continue;
        if (good && !(e.flags & PREFIX_GOOD)) continue;
        if (random_below(e.rarity) == 0) {
            o->prefix = static_cast<std::uint8_t>(p);
            return;
        }
    }
}

// Applies a power from -2 to 2 to one bonus; extra counts only at the two extremes. With amount 4
// and extra 3, power 2 adds 7 and power -1 takes 4.
void enchant(std::int16_t* field, int power, int amount, int extra, object_record* o)
{
    if (power > 0) *field = static_cast<std::int16_t>(*field + amount + (power > 1 ? extra : 0));
    if (power < 0) {
        *field = static_cast<std::int16_t>(*field - amount - (power < -1 ? extra : 0));
        // The curse depends on the result, not on the power: a field of 5 lowered by 4 stays at 1
        // and the object is not cursed here.
        if (*field < 0) o->ident |= IDENT_CURSED;
    }
}

void enchant_weapon(object_record* o, int lev, int power)
{
    // Gives 1 to 10: 0 to 2 from the first roll, 0 to 7 from the second, plus 1. The second leans
    // higher as lev grows.
    const int amount = random_below(3) + bonus_roll(7, lev) + 1;
    const int extra = bonus_roll(10, lev);
    enchant(&o->tohit, power, amount, extra, o);
    if (o->tval == TV_DIGGING) {
        // A very bad digger loses its kind's pval for a fresh one from -6 to -10, while a merely
        // bad one has its own pval turned negative.
        if (power == -2) o->pval = static_cast<std::int16_t>(-(6 + random_below(5)));
        else if (power == -1) o->pval = static_cast<std::int16_t>(-o->pval);
    }
}

void enchant_armour(object_record* o, int lev, int power)
{
    const int amount = random_below(3) + bonus_roll(3, lev) + 1;
    const int extra = bonus_roll(5, lev);
    enchant(&o->toac, power, amount, extra, o);
    if (o->tval == TV_DRAG_ARMOR) {
        level_rating = static_cast<std::int16_t>(level_rating + 20);
        peek(*o, "アイテム (%s)");
    }
}

void curse_broken(object_record* o) { o->ident |= IDENT_CURSED | IDENT_BROKEN; }

void magic_light(object_record* o, int lev, int power)
{
    fuel_light(o);
    // Stays -1 for subclasses that carry no pval; those leave with just their fuel, whatever the
    // power.
    int m = -1;
    if (o->sval == 3) m = bonus_roll(3, lev);
    else if (o->sval == 7 || o->sval == 8) m = bonus_roll(5, lev);
    if (m < 0) return;
    o->pval = static_cast<std::int16_t>(m + 1);
    if (power < 0) {
        curse_broken(o);
        o->pval = static_cast<std::int16_t>(-(m + 1));
    }
}

// Sets the bonuses of amulets and rings by subclass, with power giving little more than the sign.
// Subclasses without a branch keep what prepare_object gave them.
void magic_jewel(object_record* o, int lev, int power)
{
    auto br = [lev](int n) { return bonus_roll(n, lev); };
    // Flips the value already in the field, so it has to run after the roll is stored.
    auto maybe_bad = [o, power](std::int16_t* field) {
        if (power < 0) {
            curse_broken(o);
            *field = static_cast<std::int16_t>(-*field);
        }
    };
    const int s = o->sval;
    if (o->tval == TV_AMULET) {
        if (s == 0) {
            curse_broken(o);
            o->pval = static_cast<std::int16_t>(-(random_below(5) + br(5) + 1));
            o->toac = static_cast<std::int16_t>(-(random_below(5) + br(5) + 1));
        } else if (s == 2) {
            curse_broken(o);
            // Ranges from -14 to -5, so this one is bad at any power.
            o->pval = static_cast<std::int16_t>(random_below(5) + br(5) - 14);
        } else if (s == 10) {
            o->pval = static_cast<std::int16_t>(random_below(5) + br(5) + 1);
            maybe_bad(&o->pval);
        } else if (s == 11) {
            o->pval = static_cast<std::int16_t>(random_below(2) + br(4) + 1);
            maybe_bad(&o->pval);
        } else if (s >= 13 && s <= 15) {
            o->pval = static_cast<std::int16_t>(br(5) + 1);
            maybe_bad(&o->pval);
        } else if (s == 16) {
            // From 1 to 4. Power is not consulted in this branch or the next, so a negative power
            // does not curse these two.
            o->pval = static_cast<std::int16_t>(random_below(2) + br(2) + 1);
            level_rating = static_cast<std::int16_t>(level_rating + 15);
            peek(*o, "アイテム (%s)");
        } else if (s == 17) {
            o->pval = static_cast<std::int16_t>(random_below(5) + br(5) + 1);
            o->toac = static_cast<std::int16_t>(random_below(3) + br(3) + 1);
            peek(*o, "アイテム (%s)");
        }
        return;
    }
    if (s == 0) {
        curse_broken(o);
        // From -5 to -15, with a pval from -1 to -6 beside it.
        o->toac = static_cast<std::int16_t>(-(br(10) + 5));
        o->pval = static_cast<std::int16_t>(-(br(5) + 1));
    } else if (s == 17) {
        o->toac = static_cast<std::int16_t>(random_below(5) + br(10) + 6);
        maybe_bad(&o->toac);
    } else if (s >= 18 && s <= 21) {
        level_rating = static_cast<std::int16_t>(level_rating + 10);
        peek(*o, "アイテム (%s)");
    } else if ((s >= 23 && s <= 26) || s == 32 || s == 33) {
        o->pval = static_cast<std::int16_t>(br(s >= 32 ? 4 : 5) + 1);
        maybe_bad(&o->pval);
    } else if (s == 27) {
        o->pval = static_cast<std::int16_t>(br(1) + 1);
        level_rating = static_cast<std::int16_t>(level_rating + 20);
        peek(*o, "アイテム (%s)");
    } else if (s == 28) {
        o->tohit = static_cast<std::int16_t>(roll_dice(2, 5) + br(10));
        maybe_bad(&o->tohit);
    } else if (s == 31) {
        // Starts at 1 to 10, then the loop adds 1 for as long as a coin toss succeeds, about one
        // more on average and with no upper limit.
        o->pval = static_cast<std::int16_t>(random_below(5) + br(5) + 1);
        while (random_below(100) < 50) o->pval++;
        // The rating rises only for the uncursed ring.
        if (power < 0) {
            maybe_bad(&o->pval);
        } else {
            level_rating = static_cast<std::int16_t>(level_rating + 20);
            peek(*o, "アイテム (%s)");
        }
    }
}

struct charge_row {
    std::uint8_t base, range;
};
// Charges of wands and staffs by subclass (0, 0: the kind's own stand).
constexpr std::array<charge_row, 27> wand_charges = {{
    {9, 20}, {9, 20}, {4, 5}, {7, 5}, {5, 10}, {7, 8}, {4, 4}, {7, 10}, {9, 15}, {7, 10},
    {7, 12}, {4, 5}, {7, 10}, {7, 11}, {4, 3}, {7, 8}, {7, 8}, {7, 10}, {7, 8}, {7, 8},
    {7, 8}, {7, 5}, {2, 2}, {2, 3}, {2, 3}, {2, 3}, {7, 15},
}};
constexpr std::array<charge_row, 31> staff_charges = {{
    {9, 8}, {9, 8}, {9, 8}, {2, 3}, {6, 4}, {6, 15}, {5, 3}, {7, 5}, {9, 20}, {6, 5},
    {9, 20}, {7, 15}, {7, 5}, {7, 8}, {9, 15}, {9, 15}, {7, 5}, {5, 3}, {2, 2}, {3, 2},
    {7, 5}, {7, 5}, {5, 3}, {3, 6}, {5, 3}, {2, 3}, {3, 2}, {2, 2}, {4, 5}, {2, 3},
    {3, 4},
}};

// Wand subclass 2 has the row 4, 5 and so gets 4 to 8 charges. A subclass past the end of its
// table keeps the pval it has.
void give_charges(object_record* o)
{
    const charge_row* row = nullptr;
    if (o->tval == TV_WAND && o->sval < wand_charges.size()) row = &wand_charges[o->sval];
    if (o->tval == TV_STAFF && o->sval < staff_charges.size()) row = &staff_charges[o->sval];
    if (row) o->pval = static_cast<std::int16_t>(row->base + random_below(row->range));
}

// Finishes an object whose e_idx is set: picks its random ability, takes over the ego's broken and
// cursed marks and adds the ego's own bonuses on top of those from the enchant functions.
void ego_post(object_record* o, int lev)
{
    const ego_item_entry& e = ego_item_info[o->e_idx];
    int kind = e.ability_kind;
    // Both resist kinds share one range, and the object stores the base kind, so
    // EGO_ABILITY_RESIST never reaches ability_kind.
    if (kind == EGO_ABILITY_RESIST) kind = EGO_ABILITY_BASE_RESIST;
    o->ability_kind = static_cast<std::uint8_t>(kind);
    switch (kind) {
    case EGO_ABILITY_SUSTAIN: o->ability_index = static_cast<std::uint8_t>(random_below(6)); break;
    case EGO_ABILITY_BASE_RESIST: o->ability_index = static_cast<std::uint8_t>(4 + random_below(7)); break;
    case EGO_ABILITY_HIGH_RESIST: o->ability_index = static_cast<std::uint8_t>(11 + random_below(5)); break;
    // Rolls again until an ability is accepted. 2, 4, 6 and 7 pass at once; 0 and 1 pass freely up
    // to lev 20 and less often beyond; 3 and 5 pass one time in ten, with a further chance once
    // lev reaches 32.
    case EGO_ABILITY_POWER:
        for (;;) {
            const int t = random_below(8);
            bool ok = t == 2 || t == 4 || t == 6 || t == 7;
            if (t == 0 || t == 1) ok = random_below(lev) < 20;
            if (t == 3 || t == 5) ok = random_below(10) == 0 || random_below(lev) > 30;
            if (ok) {
                o->ability_index = static_cast<std::uint8_t>(t);
                // Leaves the endless loop; the break after it ends the case.
                break;
            }
        }
        break;
    default: break;
    }
    if (e.cost <= 0) o->ident |= IDENT_BROKEN;
    if (e.flags[2] & OBJ3_LIGHT_CURSE) o->ident |= IDENT_CURSED;
    // Decides the sign of every bonus below, so the marks must be set first. A curse from an
    // earlier enchantment counts as well.
    const bool bad = object_is_cursed(*o) || object_is_broken(*o);
    auto apply = [bad](std::int16_t* field, int max) {
        // A maximum of 0 or less means the ego does not touch that field.
        if (max <= 0) return;
        const int r = random_1_to(max);
        *field = static_cast<std::int16_t>(*field + (bad ? -r : r));
    };
    apply(&o->tohit, e.max_to_hit);
    apply(&o->toac, e.max_to_ac);
    apply(&o->pval, e.max_pval);
    level_rating = static_cast<std::int16_t>(level_rating + e.rating);
}

} // namespace

// Rolls a bonus from 0 to max that centres on max * level / 128. Remainders become chances, so
// small values of max still grow with level: for max 7 at level 50 the mean is 2, or 3 with chance
// 94 in 128, and the deviation is 1, or 2 three times in four.
int bonus_roll(int max, int level)
{
    if (level > 127) level = 127;
    int mean = max * level / 128;
    if (random_below(128) < (max * level) % 128) mean++;
    int dev = max / 4;
    if (random_below(4) < max % 4) dev++;
    int v = random_normal(mean, dev);
    return std::clamp(v, 0, max);
}

void forget_kind_table() { table_level = -1; table_total = 0; }

// Reads a kind's chance at a level from its allocation points, drawing a straight line between the
// nearest one at or below the level and the nearest above. With chance 20 at level 10 and 60 at
// level 30, level 15 gives 20 + 5 * 40 / 20 = 30.
int kind_alloc_chance(const kind_entry& e, int level)
{
    int low = -1, low_p = 0, high = -1, high_p = 0;
    // The first zero chance ends the list. The points need not be sorted by level.
    for (int p = 0; p < alloc_point_count && e.alloc_chance[p]; p++) {
        const int l = e.alloc_level[p];
        if (l <= level && (low < 0 || l > low)) {
            low = l;
            low_p = e.alloc_chance[p];
        }
        if (l > level && (high < 0 || l < high)) {
            high = l;
            high_p = e.alloc_chance[p];
        }
    }
    // Below its lowest point a kind cannot appear. Past its highest, the chance of that last point
    // holds.
    if (low < 0) return 0;
    int prob = low_p;
    if (high >= 0 && level != low) prob = low_p + (level - low) * (high_p - low_p) / (high - low);
    return std::clamp(prob, 0, 255);
}

int choose_kind(int level, kind_filter filter)
{
    // One time in twenty the level rises by a random amount, with a deviation of 14 at level 30.
    // The abs keeps it from falling.
    if (level > 0 && random_below(20) == 0) level += std::abs(random_normal(0, level / 3 + 4));
    level = std::min(level, 128);
    const int count = kind_head.record_count;
    if (level != table_level || filter != table_filter || table_total == 0 ||
        static_cast<int>(kind_table.size()) != count) {
        kind_table.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
        table_total = 0;
        for (int k = 1; k < count; k++) {
            if (filter && !filter(k)) continue;
            const int prob = kind_alloc_chance(kind_info[k], level);
            // The table holds bytes, hence the clamp to 255.
            kind_table[k] = static_cast<std::uint8_t>(std::clamp(prob, 0, 255));
            table_total += kind_table[k];
        }
        table_level = level;
        table_filter = filter;
    }
    // Nothing passed the filter at this level. Index 0 is the answer for no kind, and callers must
    // check for it.
    if (table_total <= 0) return 0;
    // A weighted draw: with weights 3, 0 and 5 for kinds 1 to 3, a roll of 4 drops to 1 after kind
    // 1, passes the zero and lands on kind 3.
    std::int32_t r = random_below(table_total);
    for (int k = 1; k < count; k++) {
        if (r < kind_table[k]) return k;
        r -= kind_table[k];
    }
    return 0;
}

// Picks an ego type by weight, stores it in e_idx and returns the power the object should now
// have: -2 for a cursed ego, 2 for any other. With 0 no ego was set and the caller keeps its own
// power.
int choose_ego(object_record* o, bool only_good)
{
    if (o->a_idx || o->e_idx) return 0;
    int level = object_level;
    // One time in twenty the level is stretched: 20 becomes 41 on a roll of 64 and 2561 on a roll
    // of 1, enough to open far deeper egos.
    if (level > 0 && random_below(20) == 0) level = level * 128 / random_1_to(128) + 1;
    const int material = object_material(*o);
    const int weight = object_weight(*o);
    std::int32_t total = 0;
    std::vector<std::int32_t> chance(static_cast<std::size_t>(std::max<int>(ego_item_head.record_count, 1)), 0);
    for (int i = 1; i < ego_item_head.record_count; i++) {
        const ego_item_entry& e = ego_item_info[i];
        if (!e.rarity || level < e.level) continue;
        if (only_good && (e.flags[2] & OBJ3_LIGHT_CURSE)) continue;
        if (e.required_material && e.required_material != material) continue;
        if (e.min_weight && weight < e.min_weight) continue;
        if (e.max_weight && weight > e.max_weight) continue;
        bool fits = false;
        for (const ego_item_class& c : e.classes)
            if (c.tval && c.tval == o->tval && o->sval >= c.min_sval && o->sval <= c.max_sval) fits = true;
        if (!fits) continue;
        // The file writes rarity as one in N.
        chance[i] = std::max(1, 100 / e.rarity);
        total += chance[i];
    }
    if (total <= 0) return 0;
    std::int32_t r = random_below(total);
    for (int i = 1; i < ego_item_head.record_count; i++) {
        if (r < chance[i]) {
            o->e_idx = static_cast<std::uint8_t>(i);
            return (ego_item_info[i].flags[2] & OBJ3_LIGHT_CURSE) ? -2 : 2;
        }
        r -= chance[i];
    }
    return 0;
}

// Rolls a power from -2 to 2, tries for an artifact, then for an ego, and lastly sets the bonuses
// for the object's class. The object must already have its kind.
void add_magic(object_record* o, int lev, bool okay, bool good, bool great, bool real_depth)
{
    lev = std::min(lev, 127);
    // At lev 30 these are 40 and 20: 40% of plain objects turn out good, a fifth of them
    // excellent, and 40% of the rest turn out bad, again a fifth of them very bad.
    const int f1 = std::min(lev + 10, 75);
    const int f2 = std::min(f1 / 2, 20);
    int power = 0;
    if (good || random_below(100) < f1) {
        power = 1;
        if (great || random_below(100) < f2) power = 2;
    } else if (random_below(100) < f1) {
        power = -1;
        if (random_below(100) < f2) power = -2;
    }
    int rolls = 0;
    // An object that is already an artifact gets no rolls. Otherwise great earns four tries and
    // power 2 earns one.
    if (okay && !o->a_idx) rolls = great ? 4 : (power == 2 ? 1 : 0);
    for (int i = 0; i < rolls && !o->a_idx; i++) make_normal_artifact(o, real_depth);
    // Artifacts take fixed values from their table and skip everything below, prefixes and random
    // bonuses included.
    if (o->a_idx && o->a_idx < artifact_head.record_count) {
        finish_artifact(o);
        return;
    }
    const bool only_good = good || great;
    auto ego_then_power = [&]() {
        if (power == 2 || power == -2) {
            // The ego can reverse the power: when neither good nor great was asked for, a 2 may
            // come back as -2 and the enchantment that follows then does harm.
            const int r = choose_ego(o, only_good);
            if (r) power = r;
        }
    };
    const int t = o->tval;
    if (tval_is_weapon(t)) give_prefix(o, w_prefix_head, w_prefix_info, good);
    if (t == TV_SHOT || t == TV_BOW || t == TV_DIGGING || tval_is_weapon(t)) {
        ego_then_power();
        if (power) enchant_weapon(o, lev, power);
    } else if (tval_is_armour(t)) {
        if (t == TV_SOFT_ARMOR) give_prefix(o, a_prefix_head, a_prefix_info, good);
        ego_then_power();
        if (power) enchant_armour(o, lev, power);
    } else if (t == TV_LIGHT) {
        // Plain lights and jewellery are often made bad here, jewellery three times in four. Good
        // ones have power 1 or more and escape this.
        if (power == 0 && random_below(100) < 35) power = -1;
        magic_light(o, lev, power);
    } else if (t == TV_AMULET || t == TV_RING) {
        if (power == 0 && random_below(100) < 75) power = -1;
        magic_jewel(o, lev, power);
    } else if (t == TV_INSTRUMENT) {
        // At lev 40 the roll is 1 to 4. The cap of 5 begins to matter from lev 61, where the roll
        // could reach 6.
        o->pval = static_cast<std::int16_t>(std::min(5, random_1_to((lev - 1) / 12 + 1)));
    } else if (t == TV_STAFF || t == TV_WAND) {
        give_charges(o);
    }
    if (o->e_idx && o->e_idx < ego_item_head.record_count) {
        ego_post(o, lev);
        peek(*o, "名のあるアイテム (%s)");
    } else {
        // The kind's own cost and curse flag count only without an ego; ego_post uses the ego's
        // instead.
        const kind_entry& k = kind_of(*o);
        if (k.cost <= 0) o->ident |= IDENT_BROKEN;
        if (k.flags[2] & OBJ3_LIGHT_CURSE) o->ident |= IDENT_CURSED;
    }
}

namespace {

bool make_one(object_record* o, kind_filter filter, bool good, bool great, bool real_depth, bool try_special)
{
    // The extra 10 levels help only in choosing the kind; add_magic gets the plain object_level.
    const int base = good ? object_level + 10 : object_level;
    bool made = false;
    // One chance in 10 for good objects, otherwise one in 1000, and only where the caller allows
    // it.
    if (try_special && random_below(good ? 10 : 1000) == 0) made = make_special_artifact(o, real_depth);
    if (!made) {
        const int k = choose_kind(base, filter);
        if (!k) return false;
        prepare_object(o, k);
    }
    add_magic(o, object_level, true, good, great, real_depth);
    const kind_entry& kind = kind_of(*o);
    // Comes after add_magic because make_normal_artifact refuses any object whose number is not 1.
    if (kind.quantity_dice > 1 || kind.quantity_sides > 1)
        o->number = static_cast<std::uint8_t>(std::clamp(roll_dice(kind.quantity_dice, kind.quantity_sides), 1, STACK_MAX));
    // An unspoiled object from deeper than the player adds the difference: a level 30 kind at
    // depth 20 adds 10.
    if (!object_is_cursed(*o) && !object_is_broken(*o) && player.depth < kind.level) {
        level_rating = static_cast<std::int16_t>(level_rating + kind.level - player.depth);
        peek(*o, "アイテム (%s)");
    }
    return true;
}

} // namespace

bool create_object(object_record* o, bool good, bool great, bool real_depth)
{
    // adjust_for_luck changes the global level, so it is put back on success and failure alike.
    const int saved = object_level;
    adjust_for_luck(&good, &great);
    // Reads good after the luck rolls, so a lucky object also gets the stricter filter.
    const bool made = make_one(o, good ? good_kind : nullptr, good, great, real_depth, true);
    object_level = saved;
    if (!made) *o = object_record{};
    return made;
}

bool create_object_of_tval(object_record* o, int tval, bool good, bool great, bool real_depth)
{
    const int saved = object_level;
    adjust_for_luck(&good, &great);
    wanted_tval = tval;
    bool made = false;
    for (int tries = 0; tries < 100; tries++) {
        made = make_one(o, tval_kind, good, great, real_depth, false);
        // Only good requests are repeated, while the result is worth nothing. After 100 tries the
        // last one is kept and still counts as made.
        if (!made || !good || object_worth(*o) > 0) break;
    }
    object_level = saved;
    if (!made) *o = object_record{};
    return made;
}

bool create_mimic_object(object_record* o, int colour, int symbol)
{
    if (symbol == '$') {
        // Indexed by the monster's colour. A 0, like a colour out of range, lets create_gold
        // choose the type by level.
        static constexpr std::array<int, 16> gold_by_colour = {0, 15, 6, 0, 14, 16, 13, 3, 0, 12, 0, 11, 0, 18, 17, 0};
        const int sval = (colour >= 0 && colour < 16) ? gold_by_colour[colour] : 0;
        return create_gold(o, sval);
    }
    const int saved = object_level;
    bool good = false, great = false;
    adjust_for_luck(&good, &great);
    wanted_attr = colour;
    wanted_char = symbol;
    const bool made = make_one(o, look_kind, good, great, true, false);
    object_level = saved;
    if (!made) *o = object_record{};
    return made;
}

bool create_gold(object_record* o, int sval)
{
    // Without a given type, the level sets the range: at object_level 10 this yields 1 to 7.
    if (sval <= 0) sval = (random_below(object_level + 2) + 1) / 2 + 1;
    sval = std::clamp(sval, 1, 18);
    const int k = find_kind(TV_GOLD, sval);
    // Unlike the other makers, this leaves the object as it was on failure.
    if (!k) return false;
    prepare_object(o, k);
    o->ident &= ~IDENT_BROKEN;
    const std::int32_t cost = kind_info[k].cost;
    // A cost of 10 gives 10 to 53. The sum is worked out in 32 bits and clamped because pval holds
    // only 16.
    const std::int32_t amount = cost + random_below(4) + 4 * random_below(cost + 1);
    o->pval = static_cast<std::int16_t>(std::clamp<std::int32_t>(amount, 1, 32767));
    return true;
}
