// What an object is worth and what it adds up to: weight, to-hit, armour,
// dice, material, colour, flags, slays, resistances and value from its kind,
// artifact, ego type and prefix; the stacking rule and merged origins.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "data/flag_names.h"
#include "core/random.h"
#include "object/object.h"
#include "player/player.h"
#include "persist/pref.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

namespace {

// Computes what an object is and costs on demand, joining its record with the kind, artifact, ego
// and prefix tables. The lookups come first: an index of zero or past the table gives null, or an
// empty kind, so later code reads the tables without range checks. object_flags and object_prefix
// then feed the price, launcher and dice code, and object_worth chooses between full_value for
// known objects and a rougher price for the rest. Stacking is a pair of steps: objects_stack gives
// the verdict, and merge_into_stack relies on it without asking again.
const artifact_entry* artifact_of(const object_record& o)
{
    if (!o.a_idx || o.a_idx >= artifact_head.record_count) return nullptr;
    return &artifact_info[o.a_idx];
}
// Index 0 means no ego type. An index past the table also gives null, so such a record reads as an
// object without an ego.
const ego_item_entry* ego_of(const object_record& o)
{
    if (!o.e_idx || o.e_idx >= ego_item_head.record_count) return nullptr;
    return &ego_item_info[o.e_idx];
}
// For these two ego types object_ac and object_dice return zero before they look at the artifact,
// kind or prefix.
bool blasted(const object_record& o) { return o.e_idx == EGO_BLASTED_A || o.e_idx == EGO_BLASTED_B; }

// kind_of returns a reference, so a bad index needs an object that outlives the call; this one
// serves for all of them.
const kind_entry empty_kind{};

// Objects identified enough to stack: known, or an aware easy-to-know kind.
bool known_for_stacking(const object_record& o) { return object_is_known(o); }

// Applies the prefix's percentage with integer division, so cheap goods can round down to nothing:
// 1 at 50 percent gives 0. The floor of 1 keeps such an object sellable, but only if its kind has
// a price. The kind's cost is a separate argument because object_worth may pass a guessed price as
// the value.
std::int32_t scale_cost(const object_record& o, std::int32_t value, std::int32_t kind_cost)
{
    if (const prefix_entry* p = object_prefix(o)) {
        value = value * p->cost_percent / 100;
        if (kind_cost > 0 && value <= 0) value = 1;
    }
    return value;
}

// One flat price per object type, so the price of an unidentified flavour does not tell which kind
// it is. Types not listed give 0.
std::int32_t unaware_value(int tval)
{
    switch (tval) {
    case TV_LIGHT: return 230;
    case TV_AMULET: return 240;
    case TV_RING: return 235;
    case TV_STAFF: return 375;
    case TV_WAND: return 250;
    case TV_TALISMAN:
    case TV_ROD: return 450;
    case TV_SCROLL:
    case TV_POTION:
    case TV_DUST: return 100;
    case TV_FOOD: return 20;
    default: return 0;
    }
}

// Prices the extra ability of an ego item, and only once IDENT_MENTAL is set; until then it adds
// nothing. The index means something different for each ability kind, so the kind is switched on
// first.
std::int32_t ability_value(const object_record& o)
{
    if (!(o.ident & IDENT_MENTAL)) return 0;
    const int i = o.ability_index;
    switch (o.ability_kind) {
    case EGO_ABILITY_SUSTAIN: return i <= 4 ? 2250 : 1750;
    case EGO_ABILITY_POWER:
        switch (i) {
        case 0: return 1250;
        case 1: return 1000;
        case 3: case 5: return 15000;
        case 6: return 1500;
        case 7: return 5000;
        case 2: case 4: return 3000;
        default: return 0;
        }
    // Both resist kinds share one table because their index is the same resistance number that
    // object_resists uses.
    case EGO_ABILITY_BASE_RESIST:
    case EGO_ABILITY_HIGH_RESIST:
        switch (i) {
        case 5: return 6000;
        case 6: return 5000;
        case 7: case 8: case 10: return 2500;
        case 11: return 4000;
        case 12: case 15: return 10000;
        case 13: case 14: return 8000;
        case 4: case 9: return 3000;
        default: return 0;
        }
    default: return 0;
    }
}

// Worth is summed in 64 bits (large bonuses times their prices pass 32 bits)
// and given back within 0 .. the largest 32-bit value.
std::int32_t clamp_worth(std::int64_t value)
{
    // Clamping before the cast means the narrowing cannot wrap: a negative sum gives 0, and a huge
    // one the 32-bit maximum.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// Price of one fully known object, before discount. A cost of zero or less in the kind, artifact
// or ego entry makes the whole object worthless, whatever its bonuses. The upper bound is left to
// clamp_worth.
std::int64_t full_value(const object_record& o)
{
    const kind_entry& k = kind_of(o);
    if (k.cost <= 0) return 0;
    std::int64_t value = scale_cost(o, k.cost, k.cost);
    std::uint32_t f[3];
    object_flags(o, f);
    if (const artifact_entry* a = artifact_of(o)) {
        if (a->cost <= 0) return 0;
        // The artifact's cost replaces the prefix-scaled kind cost, while an ego's cost is added
        // to it. The bonuses below are then added in either case.
        value = a->cost;
    } else if (const ego_item_entry* e = ego_of(o)) {
        if (e->cost <= 0) return 0;
        value += e->cost;
        value += ability_value(o);
    }
    const int t = o.tval;
    const bool pval_wear = t == TV_BOW || tval_is_weapon(t) || t == TV_DIGGING || tval_is_armour(t) ||
                           t == TV_LIGHT || t == TV_SPIKE_LIGHT || t == TV_AMULET || t == TV_RING;
    if (pval_wear) {
        // A negative pval on something worn cancels all other value, as the negative bonuses
        // further down do.
        if (o.pval < 0) return 0;
        if (o.pval) {
            // Price per pval point for each flag the object carries. A pval of 2 with OBJ1_STR and
            // OBJ1_STEALTH adds 2 * 1250 + 2 * 750 = 4000. The flags are already merged, so one
            // given by both kind and ego is paid for once.
            struct { std::uint32_t flag; std::int64_t each; } constexpr pval_costs[] = {
                {OBJ1_STR, 1250}, {OBJ1_INT, 1250}, {OBJ1_WIS, 1250}, {OBJ1_DEX, 1250}, {OBJ1_CON, 1250},
                {OBJ1_CHR, 1250}, {OBJ1_HEALTH, 1750}, {OBJ1_MANA, 1750}, {OBJ1_SP_DUR, 2000},
                {OBJ1_SP_DAM, 4000}, {OBJ1_STEALTH, 750}, {OBJ1_PERCEPTION, 500}, {OBJ1_INFRA, 250},
                {OBJ1_TUNNEL, 250}, {OBJ1_BLOWS, 10000}, {OBJ1_SPEED, 150000},
            };
            for (const auto& c : pval_costs)
                if (f[0] & c.flag) value += c.each * o.pval;
        }
    } else if (t == TV_INSTRUMENT) {
        // The base price covers a pval of 1: a pval of 3 adds 10000, and a pval of 0 takes 5000
        // off.
        value += 5000LL * (o.pval - 1);
    }
    switch (t) {
    case TV_SHOT:
        if (o.tohit < 0) return 0;
        value += 25LL * o.tohit;
        break;
    case TV_BOW: case TV_HAFTED: case TV_POLEARM: case TV_SWORD: case TV_DIGGING: {
        if (o.tohit < 0) return 0;
        // A prefix's to-hit penalty is taken off the object's own bonus and paid at 50 a point
        // instead of 600. With a bonus of 5, a prefix of -3 and no armour bonus, hit is 2 and the
        // sum is 600 * 2 + 50 * 3 = 1350.
        int penalty = 0;
        if (const prefix_entry* p = object_prefix(o))
            if (p->to_hit < 0) penalty = -p->to_hit;
        const int hit = std::max(0, o.tohit - penalty);
        value += 600LL * (hit + o.toac) + 50LL * penalty;
        break;
    }
    case TV_AMULET: case TV_RING:
        if (o.tohit < 0 || o.toac < 0) return 0;
        value += 1250LL * o.tohit + 600LL * o.toac;
        break;
    case TV_STAFF: case TV_WAND:
        // Each charge adds a twentieth of the price. The division comes first, so 375 with 8
        // charges gains 18 * 8 = 144, and a price below 20 gains nothing.
        value += value / 20 * o.pval;
        break;
    default:
        // Armour to-hit is priced against the kind's own figure: a kind at -2 with an object at -1
        // gains 500. The armour bonus counts in full.
        if (tval_is_armour(t)) value += 500LL * (o.tohit - k.to_hit) + 600LL * o.toac;
        break;
    }
    return std::max<std::int64_t>(0, value);
}

} // namespace

// Never fails: zero, a negative index or one past the table gives empty_kind, so callers can read
// fields at once.
const kind_entry& kind_of(const object_record& o)
{
    if (o.kind <= 0 || o.kind >= kind_head.record_count) return empty_kind;
    return kind_info[o.kind];
}

// Linear search from index 1, since 0 stands for no kind; the first match wins. A miss is reported
// to the player and returns 0, which prepare_object turns into a blank record.
int find_kind(int tval, int sval)
{
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == tval && kind_info[k].sval == sval) return k;
    message_format(MSG_GENERIC, 0, "アイテムがない (%d,%d)", tval, sval);
    return 0;
}

// Overwrites the whole record, so anything set on it earlier is lost. A bad index leaves it blank;
// otherwise the kind's bonuses become the starting values and the count is 1.
void prepare_object(object_record* o, int k_idx)
{
    *o = object_record{};
    if (k_idx <= 0 || k_idx >= kind_head.record_count) return;
    const kind_entry& k = kind_info[k_idx];
    o->kind = static_cast<std::int16_t>(k_idx);
    o->tval = k.tval;
    o->sval = k.sval;
    o->pval = k.pval;
    o->tohit = k.to_hit;
    o->toac = k.to_ac;
    o->number = 1;
    // Kinds without a price start out broken, which objects_stack compares and object_worth treats
    // as worthless.
    if (k.cost <= 0) o->ident |= IDENT_BROKEN;
    if (k.flags[2] & OBJ3_LIGHT_CURSE) o->ident |= IDENT_CURSED;
}

// Awareness is stored in the kind table, so learning one object's kind makes every object of that
// kind aware.
bool object_is_aware(const object_record& o) { return kind_of(o).aware != 0; }
// An object is known by its own mark, or without one when its kind is aware and flagged easy to
// know.
bool object_is_known(const object_record& o)
{
    const kind_entry& k = kind_of(o);
    return (o.ident & IDENT_KNOWN) || (k.aware && (k.flags[2] & OBJ3_EASY_KNOW));
}
bool object_is_cursed(const object_record& o) { return (o.ident & IDENT_CURSED) != 0; }
bool object_is_broken(const object_record& o) { return (o.ident & IDENT_BROKEN) != 0; }
bool object_is_artifact(const object_record& o) { return o.a_idx != 0; }

// The discount field has two uses: values from FEELING_BASE up are feelings, lower ones are price
// cuts. Full knowledge replaces a feeling, so that is cleared, while a real discount stays.
void mark_object_known(object_record* o)
{
    o->ident &= ~(IDENT_SENSE | IDENT_EMPTY);
    o->ident |= IDENT_KNOWN;
    if (o->discount >= FEELING_BASE) o->discount = 0;
}

// The prefix number indexes one of two tables, chosen by the object's type, so the same number
// means different things on a weapon and on soft armour. Other types get null even when the number
// is set.
const prefix_entry* object_prefix(const object_record& o)
{
    if (!o.prefix) return nullptr;
    if (tval_is_weapon(o.tval) && o.prefix < w_prefix_head.record_count) return &w_prefix_info[o.prefix];
    if (o.tval == TV_SOFT_ARMOR && o.prefix < a_prefix_head.record_count) return &a_prefix_info[o.prefix];
    return nullptr;
}

// An artifact's weight replaces the kind's, and the prefix percentage applies to either, rounded
// down: 150 at 85 percent is 127.
int object_weight(const object_record& o)
{
    const artifact_entry* a = artifact_of(o);
    int w = a ? a->weight : kind_of(o).weight;
    if (const prefix_entry* p = object_prefix(o)) w = w * p->weight_percent / 100;
    return w;
}

// The prefix's to-hit is not stored in the record, so weapon code needs this sum rather than the
// bare field. Soft armour gets no such addition.
int object_tohit(const object_record& o)
{
    int hit = o.tohit;
    if (tval_is_weapon(o.tval))
        if (const prefix_entry* p = object_prefix(o)) hit += p->to_hit;
    return hit;
}

// Base armour only; the object's toac bonus is not included. A prefix can lower soft armour to 0
// but not below.
int object_ac(const object_record& o)
{
    if (blasted(o)) return 0;
    const artifact_entry* a = artifact_of(o);
    int ac = a ? a->ac : kind_of(o).ac;
    if (o.tval == TV_SOFT_ARMOR)
        if (const prefix_entry* p = object_prefix(o)) ac = std::max(0, ac + p->ac_adjust);
    return ac;
}

// Finds dice whose average and maximum both come near the scaled originals. For each dice count
// the sides follow from the average, and the pair closest to the scaled maximum wins. 2d5 at 150
// percent aims at average 9 and maximum 15: 1d17 misses by 2, 2d8 by 1, and 3d5 fits exactly.
void scale_dice(int dice, int sides, int percent, int* out_dice, int* out_sides)
{
    *out_dice = dice;
    *out_sides = sides;
    if (percent == 100 || dice <= 0 || sides <= 0) return;
    // Both targets are kept in tenths to save a decimal, and neither falls below one point.
    const int avg10 = std::max(10, (sides + 1) * dice * 5 * percent / 100);
    const int max10 = std::max(10, dice * sides * percent * 10 / 100);
    int best = std::abs(dice * sides * 10 - max10);
    for (int n = 1; n <= avg10; n++) {
        // Solves count * (sides + 1) / 2 = average for the sides, rounding to the nearest whole
        // number. More dice mean fewer sides, so the loop can stop once sides drop below 1.
        const int t = 2 * avg10 / n;
        const int s = (t + 5) / 10 - 1;
        if (s < 1) break;
        const int dist = std::abs(n * s * 10 - max10);
        if (dist == 0) {
            *out_dice = n;
            *out_sides = s;
            return;
        }
        // The comparison is strict, so on a tie the smaller dice count stays, or the original dice
        // if nothing beats them.
        if (dist < best) {
            best = dist;
            *out_dice = n;
            *out_sides = s;
        }
    }
}

void object_dice(const object_record& o, int* dice, int* sides)
{
    *dice = *sides = 0;
    if (blasted(o)) return;
    // Artifact dice are final: neither prefix nor ego percentage touches them.
    if (const artifact_entry* a = artifact_of(o)) {
        *dice = a->dice;
        *sides = a->sides;
        return;
    }
    const kind_entry& k = kind_of(o);
    if (!tval_is_weapon(o.tval)) {
        *dice = k.dice;
        *sides = k.sides;
        return;
    }
    // Prefix and ego percentages add their differences from 100 instead of multiplying: 120 and
    // 130 give 150. A percentage of 0 means no change.
    int percent = 100;
    if (const prefix_entry* p = object_prefix(o)) percent = p->damage_percent ? p->damage_percent : 100;
    if (const ego_item_entry* e = ego_of(o))
        if (e->damage_percent) percent += e->damage_percent - 100;
    scale_dice(k.dice, k.sides, percent, dice, sides);
}

// A prefix without a material of its own falls through to the kind's. Artifacts are not consulted.
int object_material(const object_record& o)
{
    if (tval_is_weapon(o.tval))
        if (const prefix_entry* p = object_prefix(o); p && p->material) return p->material;
    if (o.tval == TV_SOFT_ARMOR)
        if (const prefix_entry* p = object_prefix(o); p && p->material) return p->material;
    return kind_of(o).material;
}

// The test number selects which materials suffer. Two cases are decided by a roll, so the same
// call can answer differently each time; cosmetic callers draw from the separate random function.
bool material_harmed(int material, int test, bool cosmetic)
{
    auto roll = [cosmetic](int m) { return cosmetic ? random_cosmetic(m) : random_below(m); };
    switch (test) {
    case 1:
        switch (material) {
        case 2: case 5: case 6: case 8: case 9: case 11: case 12: case 17: return true;
        case 13: return roll(10) == 0;
        default: return false;
        }
    case 2: return material == 13;
    case 3:
        switch (material) {
        case 1: case 2: case 5: case 6: case 7: case 8: return true;
        case 11: return roll(3) == 0;
        default: return false;
        }
    case 4: return material == 3;
    case 5: return material == 12;
    case 6: return material == 1 || material == 6 || material == 7;
    default: return false;
    }
}

// A flavour's colour comes before any prefix colour. The fallback keeps the low four bits of the
// flavour number, so flavour 35 shows colour 3.
int object_colour(const object_record& o)
{
    const kind_entry& k = kind_of(o);
    // Without an S: line for the flavour, its own colour shows.
    if (k.flavor) return special_attr[k.flavor] ? special_attr[k.flavor] : (k.flavor & 0x0F);
    if (option_on(opt::allow_prefix_colors))
        if (const prefix_entry* p = object_prefix(o); p && p->attr) return p->attr;
    return k.display_attr;
}

// An artifact's flags replace the kind's, while ego flags are added to whichever was used. The
// extra ability is merged in even without IDENT_MENTAL, so the result can hold more than the
// player has learned.
void object_flags(const object_record& o, std::uint32_t f[3])
{
    const artifact_entry* a = artifact_of(o);
    const std::uint32_t* base = a ? a->flags : kind_of(o).flags;
    for (int w = 0; w < 3; w++) f[w] = base[w];
    if (const ego_item_entry* e = ego_of(o))
        for (int w = 0; w < 3; w++) f[w] |= e->flags[w];
    // The index is a shift from the first sustain flag, so those flags must stay consecutive and
    // in index order. The next line likewise needs the powers in the low eight bits of the third
    // word.
    if (o.ability_kind == EGO_ABILITY_SUSTAIN && o.ability_index < 6) f[0] |= OBJ1_SUST_STR << o.ability_index;
    if (o.ability_kind == EGO_ABILITY_POWER && o.ability_index < 8) f[2] |= 1u << o.ability_index;
}

// Adds up the sources that have an entry, taking 10 off for each one after the first, since 10
// counts as the neutral multiplier: 15 and 20 give 25. Zero means no entry.
void object_slays(const object_record& o, std::uint8_t slays[slay_count])
{
    const kind_entry& k = kind_of(o);
    const artifact_entry* a = artifact_of(o);
    const ego_item_entry* e = ego_of(o);
    const prefix_entry* p = tval_is_weapon(o.tval) ? object_prefix(o) : nullptr;
    for (int i = 0; i < slay_count; i++) {
        int sum = 0, n = 0;
        const int parts[4] = {k.slays[i], a ? a->slays[i] : 0, e ? e->slays[i] : 0, p ? p->slays[i] : 0};
        for (int v : parts)
            if (v) {
                sum += v;
                n++;
            }
        if (n > 1) sum -= 10 * (n - 1);
        slays[i] = static_cast<std::uint8_t>(std::clamp(sum, 0, 255));
    }
}

// Unlike flags, resistances of kind, artifact and ego all add up, and a matching extra ability
// gives 25 more. A negative sum becomes 0, to fit the byte.
void object_resists(const object_record& o, std::uint8_t resists[resist_count])
{
    const kind_entry& k = kind_of(o);
    const artifact_entry* a = artifact_of(o);
    const ego_item_entry* e = ego_of(o);
    for (int i = 0; i < resist_count; i++) {
        int v = k.resists[i] + (a ? a->resists[i] : 0) + (e ? e->resists[i] : 0);
        if ((o.ability_kind == EGO_ABILITY_BASE_RESIST || o.ability_kind == EGO_ABILITY_HIGH_RESIST) &&
            o.ability_index == i)
            v += 25;
        resists[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
}

// A launcher's multiplier sits in its kind's dice field, and pval counts only with the might flag:
// dice 3 and pval 2 give 5. The floor of 1 guards against a negative pval.
int launcher_multiplier(const object_record& o)
{
    std::uint32_t f[3];
    object_flags(o, f);
    const int m = kind_of(o).dice + ((f[0] & OBJ1_MIGHT) ? o.pval : 0);
    return std::max(1, m);
}

// Works like launcher_multiplier, with the kind's sides field as the base range.
int launcher_range(const object_record& o)
{
    std::uint32_t f[3];
    object_flags(o, f);
    const int r = kind_of(o).sides + ((f[0] & OBJ1_RANGE) ? o.pval : 0);
    return std::max(1, r);
}

// Worth of a single piece; the pile's count plays no part.
std::int32_t object_worth(const object_record& o)
{
    const kind_entry& k = kind_of(o);
    std::int64_t value;
    if (object_is_known(o)) {
        if (object_is_cursed(o) || object_is_broken(o)) return 0;
        value = full_value(o);
    } else {
        // An unknown object's curse or damage lowers its price only once it has been sensed.
        // Before that the ordinary price shows, so asking does not reveal it.
        if ((o.ident & IDENT_SENSE) && (object_is_cursed(o) || object_is_broken(o))) return 0;
        value = k.aware ? k.cost : unaware_value(o.tval);
        value = scale_cost(o, value, k.cost);
    }
    // Only 1 to 99 counts as a percentage, which keeps other uses of the field out of the price. A
    // value of 250 at 25 percent loses 62 and gives 188.
    if (o.discount >= 1 && o.discount <= 99) value -= value * o.discount / 100;
    return clamp_worth(value);
}

// Only gives a verdict and changes neither object. The tests by type come first, then those shared
// by all types.
bool objects_stack(const object_record& a, const object_record& b)
{
    if (a.kind != b.kind || !a.kind) return false;
    const int t = a.tval;
    const bool known_both = known_for_stacking(a) && known_for_stacking(b);
    if (t == TV_LIGHT && a.timeout != b.timeout) return false;
    if (t == TV_SHOT || tval_is_wearable(t)) {
        if (tval_is_wearable(t) && !known_both) return false;
        // Shots may stack while unknown, but only with other unknown ones; wearable objects have
        // already had to be known on both sides.
        if (known_for_stacking(a) != known_for_stacking(b)) return false;
        if (a.tohit != b.tohit || a.toac != b.toac || a.pval != b.pval || a.a_idx != b.a_idx ||
            a.e_idx != b.e_idx)
            return false;
        // Any extra ability keeps an object apart, even from one with the same ability.
        if (a.ability_kind || b.ability_kind) return false;
    } else if (t == TV_STAFF || t == TV_WAND) {
        if (!known_both || a.pval != b.pval) return false;
    } else if (t == TV_TALISMAN) {
        // Counts are capped by type: at most five talismans, or four rods, in one pile.
        if (a.pval != b.pval || a.number + b.number >= 6) return false;
    } else if (t == TV_ROD) {
        if (a.pval != b.pval || a.number + b.number >= 5) return false;
    } else if (t == TV_SCROLL || t == TV_POTION || t == TV_DUST || t == TV_FOOD) {
        // always
    } else if (!known_both) {
        return false;
    }
    const std::uint8_t bits = IDENT_CURSED | IDENT_BROKEN;
    if ((a.ident & bits) != (b.ident & bits) || a.prefix != b.prefix) return false;
    // Differing notes block stacking unless one side has none and the option allows it;
    // merge_into_stack then keeps the note that exists.
    if (a.note != b.note && !((!a.note || !b.note) && option_on(opt::stack_force_notes))) return false;
    if (a.discount != b.discount) {
        // Two different feelings never mix. A feeling joins an object without a discount only
        // under the notes option, and never one with a real discount. Two differing discounts
        // depend on the costs option.
        const bool fa = a.discount >= FEELING_BASE, fb = b.discount >= FEELING_BASE;
        if (fa && fb) return false;
        if (fa || fb) {
            if (!(option_on(opt::stack_force_notes) && (!a.discount || !b.discount))) return false;
        } else if (!option_on(opt::stack_force_costs)) {
            return false;
        }
    }
    return a.number + b.number < 100;
}

// Expects a pair that objects_stack accepted. Staff and wand charges are not added, because that
// check made pval equal. The other record is left as it is, so the caller must dispose of it.
void merge_into_stack(object_record* stack, const object_record& other)
{
    stack->number = static_cast<std::uint8_t>(std::min(stack->number + other.number, STACK_MAX));
    if (other.ident & IDENT_KNOWN) mark_object_known(stack);
    stack->ident |= other.ident & IDENT_MENTAL;
    if (other.note) stack->note = other.note;
    // The larger number wins, so discounts of 25 and 40 leave the whole pile at 40.
    stack->discount = std::max(stack->discount, other.discount);
    // Recharge time is held as a total for the pile, so it adds up here: 10 and 15 give 25.
    // split_charge and reduce_charge_for divide it again.
    if (stack->tval == TV_TALISMAN || stack->tval == TV_ROD)
        stack->timeout = static_cast<std::int16_t>(stack->timeout + other.timeout);
    merge_origin(stack, other);
}

// Depth is stored only for the listed codes and monster data only for ORIGIN_DROP. Otherwise those
// fields keep their old contents, so start from a fresh record.
void set_origin(object_record* o, int code, int race, int ego, int unique)
{
    o->origin = static_cast<std::uint8_t>(code);
    if (code == ORIGIN_FLOOR || code == ORIGIN_DROP_UNSEEN || code == ORIGIN_DROP || code == ORIGIN_MAGIC ||
        code == ORIGIN_CHEST)
        o->origin_depth = player.depth;
    if (code == ORIGIN_DROP) {
        o->origin_race = static_cast<std::int16_t>(race);
        o->origin_ego = static_cast<std::int16_t>(ego);
        o->origin_unique = static_cast<std::int16_t>(unique);
    }
}

// Equal origins stay, losing the ego if only that differs. Otherwise the stack's own origin is
// kept if it stands out, then the other's, and if neither does the result is mixed. An origin
// stands out when its unique field is not -10 or its depth exceeds the kind's level: level 5 found
// at depth 10 does.
void merge_origin(object_record* stack, const object_record& other)
{
    if (stack->origin == other.origin && stack->origin_depth == other.origin_depth &&
        stack->origin_race == other.origin_race && stack->origin_unique == other.origin_unique) {
        if (stack->origin_ego != other.origin_ego) stack->origin_ego = 0;
        return;
    }
    if (stack->origin_unique != -10 || kind_of(*stack).level < stack->origin_depth) return;
    if (other.origin_unique != -10 || kind_of(other).level < other.origin_depth) {
        stack->origin = other.origin;
        stack->origin_depth = other.origin_depth;
        stack->origin_race = other.origin_race;
        stack->origin_ego = other.origin_ego;
        stack->origin_unique = other.origin_unique;
        return;
    }
    // Only the code changes; the stack's depth and race fields keep their earlier values.
    stack->origin = ORIGIN_MIXED;
}

// Recharge time that goes with the pieces taken off a pile, at most pval for each. With a timeout
// of 30 and pval 20, one piece takes 20 and two take 30.
int split_charge(const object_record& o, int amount)
{
    if (o.tval != TV_ROD && o.tval != TV_TALISMAN) return 0;
    return std::min<int>(o.timeout, amount * o.pval);
}

// Caps the time of the pieces left behind at pval each: a timeout of 50 with pval 20 and two left
// becomes 40. A smaller timeout stays unchanged.
void reduce_charge_for(object_record* o, int left)
{
    if (o->tval != TV_ROD && o->tval != TV_TALISMAN) return;
    o->timeout = (o->timeout > o->pval * left) ? static_cast<std::int16_t>(o->pval * left) : 0;
}
