// What the magic commands ask about a spell: which book and place it is,
// its effective level, whether it may be cast or studied, its failure
// chance and mana cost, the casting values and the damage of the spells
// that come in power levels.
#include "player/magic.h"

#include <algorithm>

#include "data/flag_names.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/points.h"
#include "player/tables.h"

namespace {

// The average table index of the class's two spell statistics (0-30).
int spell_stat_index()
{
    const p_class_entry& cls = player_class();
    // The clamp keeps the class record's statistic number between 0 and 5 before it indexes the
    // array.
    int a = stat_index_of(player.stat_effective[static_cast<std::size_t>(std::clamp<int>(cls.spell_stat1, 0, 5))]);
    int b = stat_index_of(player.stat_effective[static_cast<std::size_t>(std::clamp<int>(cls.spell_stat2, 0, 5))]);
    // Integer division rounds down: indices 18 and 21 give 19.
    return (a + b) / 2;
}

// The armour weight's share of the failure chance.
int armour_failure(int cumber)
{
    // The penalty grows in bands: 59 costs 1 point, 60 costs 2 and 119 costs 4. From 120 on, each
    // full 10 adds another point, so 145 gives 25 / 10 + 5 = 7.
    if (cumber <= 0) return 0;
    if (cumber < 60) return 1;
    if (cumber < 90) return 2;
    if (cumber < 105) return 3;
    if (cumber < 120) return 4;
    return (cumber - 120) / 10 + 5;
}

} // namespace

int book_realm(int sval)
{
    if (sval < 0 || sval >= MAGIC_BOOK_COUNT) return 0;
    // The mask drops BOOK_GOOD, so the result can be compared directly with a single realm value.
    return book_table[static_cast<std::size_t>(sval)].header & BOOK_REALM_MASK;
}

bool book_is_good(int sval)
{
    return sval >= 0 && sval < MAGIC_BOOK_COUNT && (book_table[static_cast<std::size_t>(sval)].header & BOOK_GOOD);
}

const char* book_name_template(int sval)
{
    switch (book_realm(sval)) {
    case REALM_MIND: return "& 神秘の書 #";
    case REALM_ARCANE: return "& 魔法書 #";
    case REALM_DIVINE: return "& 祈祷書 #";
    // The ancient and evil books keep their own names after the word
    // (without them the three would read alike in the pack).
    default: return "& 古書 #";
    }
}

const spell_entry* spell_at(int book, int spell, bool song)
{
    if (spell < 0 || spell >= SPELLS_PER_BOOK) return nullptr;
    // The bound follows the song flag: 10 is a valid book but lies outside the song groups.
    if (song ? (book < 0 || book >= SONG_GROUP_COUNT) : (book < 0 || book >= MAGIC_BOOK_COUNT)) return nullptr;
    const book_entry& b = song ? song_table[static_cast<std::size_t>(book)] : book_table[static_cast<std::size_t>(book)];
    const spell_entry& s = b.spells[static_cast<std::size_t>(spell)];
    // Places after a book's last spell are zero-filled, so effect 0 becomes nullptr here.
    return s.effect ? &s : nullptr;
}

int book_level_value(int book, bool song)
{
    if (song || book < 0 || book >= MAGIC_BOOK_COUNT || !character_tables_ready()) return 1;
    const p_class_entry& cls = player_class();
    if (!cls.books[book]) return 1;
    return std::max<int>(cls.book_factor[book], 1);
}

int spell_effective_level(int book, int spell, bool song)
{
    const spell_entry* s = spell_at(book, spell, song);
    // 99 marks an empty or invalid place; the highest spell level in the tables is 50.
    if (!s) return 99;
    // A level 5 spell in a book of value 3 becomes usable at 5 + 3 - 1 = 7.
    return s->level + book_level_value(book, song) - 1;
}

int spell_power_group(const spell_entry& s) { return s.mana < 0 ? -s.mana : 0; }

bool power_level_available(int book, int spell, int power)
{
    const spell_entry* s = spell_at(book, spell, false);
    if (!s || power < 1 || power > POWER_LEVEL_COUNT) return false;
    // Acid Bolt (level 1) at power level 4, which adds 14, needs character level 15 when the
    // book's value is 1. The power level must come from the spell's own group, as only the range
    // 1-28 is tested here.
    return player.lev >= spell_effective_level(book, spell, false) + power_level_table[static_cast<std::size_t>(power)].levels_add;
}

bool spell_learned(int book, int spell)
{
    if (book < 0 || book >= MAGIC_BOOK_COUNT || spell < 0 || spell >= SPELLS_PER_BOOK) return false;
    // Bit n stands for place n, so place 3 is tested with mask 8.
    return player.spells_learned[static_cast<std::size_t>(book)] & (1u << spell);
}

bool spell_forgotten(int book, int spell)
{
    if (book < 0 || book >= MAGIC_BOOK_COUNT || spell < 0 || spell >= SPELLS_PER_BOOK) return false;
    return player.spells_forgotten[static_cast<std::size_t>(book)] & (1u << spell);
}

bool spell_usable(int book, int spell, bool casting)
{
    if (!spell_at(book, spell, false)) return false;
    if (player.lev < spell_effective_level(book, spell, false)) return false;
    // A forgotten spell is refused for study as well as for casting.
    if (spell_forgotten(book, spell)) return false;
    return spell_learned(book, spell) == casting;
}

int spell_cost(int book, int spell, int power, bool song)
{
    const spell_entry* s = spell_at(book, spell, song);
    if (!s) return 0;
    // A sized spell asked about without a power level costs its first level.
    if (power <= 0 && s->mana < 0) power = power_group_first[static_cast<std::size_t>(std::min(-s->mana, POWER_GROUP_COUNT))];
    int cost = power > 0 && power <= POWER_LEVEL_COUNT ? power_level_table[static_cast<std::size_t>(power)].mana : s->mana;
    // The surcharge is a sixth of the cost, rounded down, for each book value above 1: 20 mana at
    // value 3 becomes 20 + 2 * 3 = 26, while costs below 6 never rise.
    if (!song) cost += (book_level_value(book, false) - 1) * (cost / 6);
    return cost;
}

int spell_fail_chance(int book, int spell, int power, bool song)
{
    const spell_entry* s = spell_at(book, spell, song);
    if (!s || !character_tables_ready()) return 100;
    const p_class_entry& cls = player_class();
    if (!class_uses_books() && !(cls.flags & CLASSFLAG_MUSIC)) return 100;
    int f = s->fail;
    if (power > 0 && power <= POWER_LEVEL_COUNT) f += power_level_table[static_cast<std::size_t>(power)].fail_add;
    const int v = song ? 0 : book_level_value(book, false) - 1;
    const int m = spell_stat_index();
    // Each level above the effective level takes off 3 points, and so does each point of statistic
    // bonus. Teleport Self (level 7, failure 35) at character level 10, book value 1 and index 15
    // gives 35 - 9 - 9 + 3 = 20.
    int chance = f - 3 * (player.lev - v - s->level) - 3 * magic_fail_bonus[static_cast<std::size_t>(m)] + 3;
    const int cost = spell_cost(book, spell, power, song);
    // Casting beyond the mana left is allowed for in the chance: each missing point adds 5.
    if (player.sp < cost) chance += 5 * (cost - player.sp);
    int minimum = magic_min_fail[static_cast<std::size_t>(m)];
    if (!(cls.flags & CLASSFLAG_ZERO_FAIL)) minimum = std::max(minimum, 5);
    if ((cls.flags & CLASSFLAG_BLESS_WEAPON) && player.icky_wield) chance += 25;
    // The floor comes before the penalties below, so they add to it instead of being swallowed by
    // it.
    chance = std::max(chance, minimum);
    // The result is at least 25: 14 becomes 25, and 15 becomes 25 as well. The glove penalty below
    // joins up the same way at 9 and 10.
    if (player.disrupt) chance = chance > 14 ? chance + 10 : 25;
    if (player.glove_cumber) chance = chance > 9 ? chance + 15 : 25;
    chance += armour_failure(player.armour_cumber);
    if (player.stun > 60) chance += 25;
    else if (player.stun) chance += 15;
    if (player.confused && !(!song && book_realm(book) == REALM_MIND && (cls.flags & CLASSFLAG_MYSTIC_CAST))) chance += 20;
    // The cap also lowers the 99 floor of very poor statistics to 95; 100 is returned only by the
    // early exits above.
    return std::min(chance, 95);
}

casting_values character_casting_values()
{
    const std::uint32_t f = character_tables_ready() ? player_class().flags : 0;
    const int lev = player.lev;
    casting_values v{};
    v.level = (f & CLASSFLAG_POWER) ? lev + lev / 2 : lev;
    v.power = v.level;
    // CLASSFLAG_INFLUENCE wins when both flags are set. At level 30 the three cases give 45, 37
    // and 30.
    v.strength = (f & CLASSFLAG_INFLUENCE) ? lev + lev / 2 : (f & CLASSFLAG_POWER) ? lev + lev / 4 : lev;
    // This is negative below level 10 in both cases; at level 30 it is 40 with the flag and 20
    // without.
    v.beam = (f & CLASSFLAG_BEAM) ? lev * 2 - 20 : lev - 10;
    return v;
}

bool character_has_magic()
{
    return character_tables_ready() && (class_uses_books() || player_has_class_flag(CLASSFLAG_MUSIC));
}

int usable_spell_count()
{
    if (!character_tables_ready()) return 0;
    const p_class_entry& cls = player_class();
    int n = 0;
    // Counts filled places whatever their level, learned or not; songs are left out.
    for (int b = 0; b < MAGIC_BOOK_COUNT; b++)
        if (cls.books[b])
            for (int j = 0; j < SPELLS_PER_BOOK; j++)
                if (spell_at(b, j, false)) n++;
    return n;
}

void learn_spell(int book, int spell)
{
    if (!spell_at(book, spell, false)) return;
    player.spells_learned[static_cast<std::size_t>(book)] |= static_cast<std::uint16_t>(1u << spell);
    player.spells_forgotten[static_cast<std::size_t>(book)] &= static_cast<std::uint16_t>(~(1u << spell));
    for (auto& entry : player.spell_order) {
        // 99 in the place field marks a free slot, and only the first one is filled, which keeps
        // the order of learning. Call this once for a newly learned spell, since a repeat would
        // take another slot.
        if (entry[1] != 99) continue;
        entry = {static_cast<std::uint8_t>(book), static_cast<std::uint8_t>(spell)};
        break;
    }
}
