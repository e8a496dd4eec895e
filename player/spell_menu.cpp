// The spell lists and their prompts: the list of a book or song group with
// levels, mana, failure and notes, the spell prompt and the power-level
// prompt, both replayed from the command repeat buffer.
#include "player/spell_menu.h"

#include <algorithm>
#include <cstring>

#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "data/effect_names.h"
#include "data/flag_names.h"
#include "data/info.h"
#include "data/object_info.h"
#include "object/effect.h"
#include "object/object.h"
#include "player/bonus.h"
#include "player/magic.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

namespace {

// The tables are checked first because player_class() is only read once they are ready. Until then
// every flag counts as absent.
bool class_has(std::uint32_t flag) { return character_tables_ready() && (player_class().flags & flag); }

// The display colour of a book's or instrument's kind (white when unknown).
std::uint8_t kind_colour(int tval, int sval)
{
    // The lists can be asked for a colour before the kind table exists, so a null table falls back
    // to white. An index of 0 from find_kind counts as not found.
    if (!kind_info) return TERM_WHITE;
    int k = find_kind(tval, sval);
    return k > 0 ? kind_info[k].display_attr : static_cast<std::uint8_t>(TERM_WHITE);
}

// The name of a book's kind ("" when unknown).
const char* book_kind_name(int sval)
{
    if (!kind_info) return "";
    int k = find_kind(TV_BOOK, sval);
    return k > 0 ? info_name(kind_head, kind_info[k].display_name) : "";
}

// A duration note: + (a, b) runs for T(b) + 1 to T(b) + T(a) turns.
void duration(char* buf, std::size_t size, int a, int b)
{
    // The fixed part b and the die a are boosted separately, and the fixed part is printed first
    // although it is the second argument. duration(buf, size, 25, 3 * P2) with P2 at 20 prints
    // 60+d25 when the boost leaves both values unchanged.
    const int t = player.spell_duration;
    format_into(buf, size, " 期間:%d+d%d", boost_value(b, t), boost_value(a, t));
}

// The first power level's damage of a sized spell.
void power_note(char* buf, std::size_t size, const spell_entry& s, bool beam_shown)
{
    // The clamp lets the group equal POWER_GROUP_COUNT, so power_group_first needs an entry at
    // that index too. The note describes the cheapest end of the group, the level at which its
    // range starts.
    const int group = std::min(spell_power_group(s), POWER_GROUP_COUNT);
    const power_level_entry& p = power_level_table[power_group_first[static_cast<std::size_t>(group)]];
    const casting_values v = character_casting_values();
    const int b = player.spell_damage;
    // A record with flat damage is a ball and shows its radius. One with zero damage is described
    // by its dice instead.
    if (p.damage) {
        format_into(buf, size, " 損傷:%d, 半径:%d", boost_value(p.damage, b), p.radius);
        return;
    }
    // This is the same sides formula as bolt_damage in the spell effects, with the level taken
    // from the casting values. If one changes, the other must follow or the list will show damage
    // the spell does not do.
    const int sides = boost_value(p.sides + (p.divisor ? v.level / p.divisor : 0), b);
    if (beam_shown)
        format_into(buf, size, " 損傷:%dd%d, ビーム:%d%%", p.dice, sides, std::max(v.beam, 0));
    else
        format_into(buf, size, " 損傷:%dd%d", p.dice, sides);
}

} // namespace

void spell_note(char* buf, std::size_t size, const spell_entry& s)
{
    // The buffer starts as an empty string, so an effect without a case below, or a case that
    // writes nothing, still leaves text the caller can print. The size must be at least 1.
    buf[0] = '\0';
    const casting_values v = character_casting_values();
    const int L = v.level, P2 = v.power, b = player.spell_damage;
    // Both beam chances stop at zero so that no negative percentage is shown. A casting value of
    // 25 gives 25 and 15, while a value of 5 gives 5 and 0.
    const int beam = std::max(v.beam, 0), beam10 = std::max(v.beam - 10, 0);
    switch (s.effect) {
    case EFFECT_HEAL_1: copy_bounded(buf, " 回復:5%", size); break;
    case EFFECT_HEAL_2: copy_bounded(buf, " 回復:15%", size); break;
    case EFFECT_HEAL_3: copy_bounded(buf, " 回復:30%", size); break;
    case EFFECT_HEAL_4: copy_bounded(buf, " 回復:60%, 全ての傷", size); break;
    case EFFECT_HEAL_5: copy_bounded(buf, " 回復:90%, 全ての傷", size); break;
    case EFFECT_TELE_10: copy_bounded(buf, " 範囲:10", size); break;
    case EFFECT_TELE_MINOR: format_into(buf, size, " 範囲:%d", 3 * L); break;
    case EFFECT_TELE_MAJOR: format_into(buf, size, " 範囲:%d", 5 * L); break;
    case EFFECT_TELE_CONTROL: copy_bounded(buf, " 範囲:20", size); break;
    case EFFECT_BOLT_MISSILE_X: power_note(buf, size, s, false); break;
    case EFFECT_BOLT_ACID_X: case EFFECT_BOLT_ELEC_X: case EFFECT_BOLT_FIRE_X: case EFFECT_BOLT_COLD_X:
    case EFFECT_BOLT_POISON_X: case EFFECT_BOLT_MANA_X: case EFFECT_BOLT_NEXUS_X:
        // Negative mana marks a sized spell, whose cost depends on a power level. A class with
        // CLASSFLAG_SUB_SPELLS picks that level when casting, so no single damage figure fits and
        // only the beam chance is shown. Other classes see the first level's damage.
        if (s.mana < 0 && !class_has(CLASSFLAG_SUB_SPELLS)) power_note(buf, size, s, true);
        else format_into(buf, size, " ビーム:%d%%", beam);
        break;
    case EFFECT_BALL_ACID_X: case EFFECT_BALL_ELEC_X: case EFFECT_BALL_FIRE_X: case EFFECT_BALL_COLD_X:
    case EFFECT_BALL_POISON_X: case EFFECT_BALL_COLD_ELEC_X: case EFFECT_BALL_FIRE_ACID_X: case EFFECT_BALL_ELEM_X:
        // A ball whose mana is not negative has no power group to describe, and its note stays
        // empty.
        if (s.mana < 0) power_note(buf, size, s, false);
        break;
    case EFFECT_BOLT_SOUND:
        // The dice grow by one every five levels: at L 21 the note is (21 - 1) / 5 + 3 = 7 dice.
        // The beam chance is the one lowered by ten points.
        format_into(buf, size, " 損傷:%dd%d, ビーム:%d%%", (L - 1) / 5 + 3, boost_value(3, b), beam10);
        break;
    case EFFECT_BOLT_FORCE_1:
        // The dice grow by one every four levels, so L 25 gives (25 - 5) / 4 + 2 = 7 dice of 6
        // before the boost.
        format_into(buf, size, " 損傷:%dd%d, ビーム:%d%%", (L - 5) / 4 + 2, boost_value(6, b), beam);
        break;
    case EFFECT_BEAM_WEAK_LITE: format_into(buf, size, " 損傷:%dd%d", 9, boost_value(8, b)); break;
    case EFFECT_BEAM_NETHER: format_into(buf, size, " 損傷:%dd%d", 8 * L, boost_value(4, b)); break;
    case EFFECT_BALL_POISON: format_into(buf, size, " 損傷:%d, 半径:2", boost_value(15, b)); break;
    case EFFECT_BALL_SOUND: format_into(buf, size, " 損傷:%d, 半径:2", boost_value(L + 25, b)); break;
    case EFFECT_BALL_MANA: format_into(buf, size, " 損傷:%d, 半径:3", boost_value(2 * L + 270, b)); break;
    case EFFECT_BALL_ANNIHILATION: format_into(buf, size, " 損傷:%d, 半径:1", boost_value(200, b)); break;
    case EFFECT_BALL_HOLY_2: {
        // An untainted character of a class that blesses weapons gets a third of the level as a
        // bonus, everyone else a fifth. At level 30 that is 30 + 10 = 40 against 30 + 6 = 36, and
        // only the first group reaches radius 3, from level 30 on. The character level is used
        // here, not the casting level L.
        const bool holy = class_has(CLASSFLAG_BLESS_WEAPON) && !player.taint;
        const int k = holy ? 3 : 5;
        format_into(buf, size, " 損傷:%d + %dd%d, 半径:%d", boost_value(player.lev / k + player.lev, b), 3, boost_value(6, b),
                    holy && player.lev >= 30 ? 3 : 2);
        break;
    }
    case EFFECT_DRAIN_LIFE_3: format_into(buf, size, " 損傷:%d", boost_value(180, b)); break;
    case EFFECT_DISPEL_UNDEAD_1: case EFFECT_DISPEL_DEMON: case EFFECT_DISPEL_EVIL_3:
        format_into(buf, size, " 損傷:d%d", boost_value(3 * L, b));
        break;
    case EFFECT_DISPEL_UNDEAD_2: case EFFECT_DISPEL_EVIL_4: format_into(buf, size, " 損傷:d%d", boost_value(4 * L, b)); break;
    case EFFECT_DISPEL_NON_EVIL: case EFFECT_DISPEL_EVIL_5: format_into(buf, size, " 損傷:d%d", boost_value(5 * L, b)); break;
    case EFFECT_HOLY_2: format_into(buf, size, " 損傷:d%d, 回復:1000", boost_value(4 * L, b)); break;
    case EFFECT_GENOCIDE: copy_bounded(buf, " 1体につき自ダメージ:1d4", size); break;
    case EFFECT_MASS_GENOCIDE: copy_bounded(buf, " 1体につき自ダメージ:1d3", size); break;
    case EFFECT_EARTHQUAKE: copy_bounded(buf, " 範囲:10", size); break;
    case EFFECT_DESTRUCTION: copy_bounded(buf, " 範囲:15", size); break;
    case EFFECT_LIGHT_AREA_2: case EFFECT_DARK_AREA:
        // Sides and radius both come from truncated divisions: L 25 gives two dice of 12 and a
        // radius of 25 / 10 + 1 = 3.
        format_into(buf, size, " 損傷:%dd%d, 半径:%d", 2, boost_value(L / 2, b), L / 10 + 1);
        break;
    // The multiplication comes before the division, so L 15 gives 45 / 2 = 22 rather than losing
    // the half level first. Plants take 6 * 15 = 90 in the same example.
    case EFFECT_BLIGHT: format_into(buf, size, " 損傷:%d (植物 %d)", boost_value(3 * L / 2, b), boost_value(6 * L, b)); break;
    case EFFECT_BURST_ASTRAL: copy_bounded(buf, " 損傷:25%", size); break;
    case EFFECT_ABSORB_HIT: duration(buf, size, 36, 2 * P2); break;
    case EFFECT_BLESS_1: duration(buf, size, 12, 12); break;
    case EFFECT_BLESS_2: duration(buf, size, 30, 30); break;
    case EFFECT_BLESS_3: duration(buf, size, 75, 75); break;
    case EFFECT_HEROISM: case EFFECT_BOLDNESS: duration(buf, size, 10, 10); break;
    case EFFECT_STABILITY: duration(buf, size, 16, 16); break;
    // The two formulas meet at P2 20, where both give 24, so the fixed part does not jump at the
    // boundary. At P2 50 it is 50 + 10 = 60.
    case EFFECT_SAFTEY: duration(buf, size, 5, P2 <= 20 ? P2 + 4 : P2 + P2 / 5); break;
    case EFFECT_RAGE_1: duration(buf, size, 25, 25); break;
    case EFFECT_SHIELD: duration(buf, size, 20, 30); break;
    case EFFECT_INVIS_2: duration(buf, size, 25, P2 + 25); break;
    case EFFECT_RESILIENCE: duration(buf, size, 8, 8); break;
    case EFFECT_INFRAVISION: duration(buf, size, 50, 50); break;
    case EFFECT_SEE_INVIS: duration(buf, size, 24, 24); break;
    case EFFECT_PROT_EVIL_2: duration(buf, size, 25, 3 * P2); break;
    case EFFECT_HASTE_SELF_1: duration(buf, size, 20, P2); break;
    case EFFECT_HASTE_SELF_2: duration(buf, size, 30, P2 + 30); break;
    case EFFECT_RES_ACID: case EFFECT_RES_ELEC: case EFFECT_RES_FIRE: case EFFECT_RES_COLD:
    case EFFECT_RES_POISON: case EFFECT_RES_DISEASE: case EFFECT_RES_SOUND: case EFFECT_RES_LITE_DARK:
    case EFFECT_RES_CHAOS_NEXUS: case EFFECT_RESISTANCE:
        duration(buf, size, 20, 20);
        break;
    case EFFECT_RES_FIRE_COLD: duration(buf, size, 10, 10); break;
    // Die and fixed part are the same here: P2 30 gives 15+d15 before the duration boost.
    case EFFECT_RES_ELEMENTS: duration(buf, size, P2 / 2, P2 / 2); break;
    case EFFECT_RES_GREATER: duration(buf, size, P2 / 3, P2 / 3); break;
    case EFFECT_SPELL_DURATION: case EFFECT_SPELL_DAMAGE: case EFFECT_SPELL_INFLUENCE:
        copy_bounded(buf, " 期間:77", size);
        break;
    // Effects not listed have no figures to show and keep the empty note.
    default: break;
    }
}

namespace {

// The highest filled place, not a count, because the prompt offers letters from a up to this one.
// Places 0, 1 and 3 filled give 3 and the range a-d, and the gap at c is refused later by
// spell_pickable. An empty book gives -1.
int last_spell(int book, bool song)
{
    int last = -1;
    for (int j = 0; j < SPELLS_PER_BOOK; j++)
        if (spell_at(book, j, song)) last = j;
    return last;
}

// The verb's stem for "どの呪文を%sますか? " (唱える -> 唱え).
void verb_stem(char* buf, std::size_t size, const char* verb) { conjugate(verb, buf, size, 1); }

} // namespace

bool song_playable(int group, int song, int power)
{
    const spell_entry* s = spell_at(group, song, true);
    // Each point of instrument power opens ten levels of songs, so power 3 plays songs up to level
    // 30. The character's own level must be high enough as well, and an empty place is never
    // playable.
    return s && player.lev >= s->level && 10 * power >= s->level;
}

bool spell_pickable(int book, int spell, bool song, int power, spell_purpose purpose)
{
    // Empty places are refused for every purpose, browsing included, so a caller may look up the
    // spell of an accepted place without testing it again.
    if (!spell_at(book, spell, song)) return false;
    switch (purpose) {
    // Casting and studying ask spell_usable with opposite last arguments: true for casting, false
    // for studying. Songs are judged by the instrument instead and can never be studied.
    case spell_purpose::cast: return song ? song_playable(book, spell, power) : spell_usable(book, spell, true);
    case spell_purpose::study: return !song && spell_usable(book, spell, false);
    case spell_purpose::browse: return true;
    }
    // Reached only with a value outside the enumeration, which is then refused.
    return false;
}

bool any_spell_pickable(int book, bool song, int power, spell_purpose purpose)
{
    for (int j = 0; j < SPELLS_PER_BOOK; j++)
        if (spell_pickable(book, j, song, power, purpose)) return true;
    return false;
}

int spell_list_column()
{
    // The sizes start at 80 by 24 and term_size overwrites them. The list is 66 cells wide, so an
    // 80-column terminal gives (80 - 66) / 2 = 7, and a terminal narrower than the list gives
    // column 0.
    int w = 80, h = 24;
    term_size(&w, &h);
    return std::max((w - 66) / 2, 0);
}

void list_spells(int book, bool song, int power, int row, int col)
{
    term_erase(col, row, 255);
    // A song group has no title, but its title row is still erased and left blank. The headings
    // and entries thus begin on the same rows for both, as spell_list_rows counts on.
    if (!song) {
        const char* name = book_kind_name(book);
        int len = static_cast<int>(std::strlen(name));
        // The title is centred over the 66 cells of the list: a 20-byte name starts 23 cells in. A
        // name longer than the list starts at its left edge.
        put_text_at(TERM_WHITE, name, row, col + std::max((66 - len) / 2, 0));
    }
    term_erase(col, row + 1, 255);
    put_text_at(TERM_WHITE, "名前", row + 1, col + 5);
    put_text_at(TERM_WHITE, "Lv   MP 失率 効果", row + 1, col + 32);
    const std::uint8_t own = song ? kind_colour(TV_INSTRUMENT, book) : kind_colour(TV_BOOK, book);
    const bool stars = !song && class_has(CLASSFLAG_SUB_SPELLS);
    int y = row + 2;
    for (int j = 0; j < SPELLS_PER_BOOK; j++) {
        const spell_entry* s = spell_at(book, j, song);
        // An empty place takes no row, but the letters below still come from the place j. A list
        // can therefore read a, b, d, and each letter keeps the meaning ask_spell gives it.
        if (!s) continue;
        term_erase(col, y, 255);
        char line[128];
        const int level = spell_effective_level(book, j, song);
        // An effective level above 50 shows the entry as unreadable, with no numbers or note. It
        // still takes up a row, which keeps the height equal to what spell_list_rows returns.
        if (level > 50) {
            format_into(line, sizeof line, "  %c) %-30s", 'a' + j, "(判読不能)");
            put_text_at(TERM_L_DARK, line, y++, col);
            continue;
        }
        std::uint8_t colour = own;
        char info[80] = "";
        if (song) {
            // Songs are not learnt, so they are either playable with this instrument or too hard.
            if (!song_playable(book, j, power)) {
                copy_bounded(info, " 困難", sizeof info);
                colour = TERM_L_DARK;
            } else {
                spell_note(info, sizeof info, *s);
            }
        } else if (spell_forgotten(book, j)) {
            copy_bounded(info, " 忘却", sizeof info);
            colour = TERM_L_WHITE;
        } else if (!spell_learned(book, j)) {
            // An unlearnt spell above the character's level is too hard, while one within reach is
            // shown as unknown, which tells the player it could be studied.
            if (player.lev < level) {
                copy_bounded(info, " 困難", sizeof info);
                colour = TERM_L_DARK;
            } else {
                copy_bounded(info, " 未知", sizeof info);
                colour = TERM_SLATE;
            }
        } else {
            // Only a learnt spell shows its figures.
            spell_note(info, sizeof info, *s);
        }
        // The name is cut to its column whole characters at a time; in
        // Shift-JIS a character's bytes are its cells, so the padding of
        // %-27s lines the numbers up.
        char name[32];
        copy_bounded_text(name, s->display_name, 28);
        format_into(line, sizeof line, "  %c) %-27s", 'a' + j, name);
        put_text_at(colour, line, y, col);
        // With a choice of power levels, cost and failure depend on the level picked later, so
        // stars stand in for them. In the other cases both are asked for with power level 0.
        if (stars && s->mana < 0)
            format_into(line, sizeof line, "%2d    *   *", level);
        else
            format_into(line, sizeof line, "%2d %4d %3d%%", level, spell_cost(book, j, 0, song),
                        spell_fail_chance(book, j, 0, song));
        put_text_at(colour, line, y, col + 32);
        put_text_at(colour, info, y, col + 44);
        y++;
    }
    // One more row is blanked below the last entry to separate the list from the screen behind it.
    term_erase(col, y, 255);
}

int spell_list_rows(int book, bool song)
{
    int n = 0;
    for (int j = 0; j < SPELLS_PER_BOOK; j++)
        if (spell_at(book, j, song)) n++;
    // The two extra rows are the title and the headings. The blank row that list_spells erases at
    // the bottom is not counted, so a caller placing text below has to skip it.
    return n + 2;
}

int ask_spell(int book, bool song, int power, spell_purpose purpose, const char* verb, bool* upper)
{
    *upper = false;
    int replayed = 0;
    // A repeated command supplies its choice from the buffer, where 100 is added for a capital
    // letter: 102 means place 2 picked with C. The choice is checked again, because book, level or
    // instrument may no longer allow it.
    if (replay_fetch(&replayed)) {
        const int j = replayed % 100;
        if (spell_pickable(book, j, song, power, purpose)) {
            *upper = replayed >= 100;
            return j;
        }
        // A stored choice that is no longer accepted is removed, so the fresh answer takes its
        // place, and the prompt follows as usual.
        replay_drop_last();
    }
    const int last = last_spell(book, song);
    // With nothing in the book there is no letter range to offer, so the caller gets the same -1
    // as for an escape, before anything is drawn.
    if (last < 0) return -1;
    char stem[32];
    // The prompt needs the verb's stem before its ending, while the refusal message further down
    // uses the dictionary form. That is why both verb and stem are kept.
    verb_stem(stem, sizeof stem, verb);
    char prompt[160];
    const bool always = option_on(opt::always_show_lists);
    if (song)
        format_into(prompt, sizeof prompt, always ? "(呪文 %c-%c, ESCで中断) どの曲を%sますか? "
                                                  : "(呪文 %c-%c, '*'で一覧, ESCで中断) どの曲を%sますか? ",
                    'a', 'a' + last, stem);
    else
        format_into(prompt, sizeof prompt, always ? "(呪文 %c-%c, ESCで中断) どの呪文を%sますか? "
                                                  : "(呪文 %c-%c, '*'で一覧, ESCで中断) どの呪文を%sますか? ",
                    'a', 'a' + last, stem);
    // True exactly while this prompt has a pushed screen. Each push and pop below changes it, so
    // the pop at the end happens only when one is due.
    bool shown = false;
    int chosen = -1;
    const int col = spell_list_column();
    while (chosen < 0) {
        // With lists always shown, the screen is pushed once on the first pass and stays until the
        // prompt ends.
        if (always && !shown) {
            push_screen();
            shown = true;
        }
        // The list is drawn again on every pass, which also restores it after a refusal message.
        if (shown) list_spells(book, song, power, 1, col);
        // A refusal printed on the last pass is read before the prompt covers it.
        acknowledge_messages();
        print_at(TERM_WHITE, prompt, 0, 0);
        const int key = read_key();
        if (key == ESCAPE) break;
        if (key == ' ' || key == '*' || key == '?') {
            // The toggle keys do nothing when the list is always shown. Hiding it would only make
            // the next pass push it again.
            if (always) continue;
            if (shown) pop_screen();
            else push_screen();
            shown = !shown;
            continue;
        }
        // Only A to J count as capitals. Every other key goes through the lower-case subtraction,
        // so K gives 75 - 97 = -22 and fails the range check below, as do digits and control keys.
        const bool up = key >= 'A' && key <= 'J';
        const int j = up ? key - 'A' : key - 'a';
        if (j < 0 || j >= SPELLS_PER_BOOK) {
            alert_bell("無効なキーです！");
            continue;
        }
        // The letter can be in range and still name an empty place or a spell not allowed for this
        // purpose. The loop then asks again rather than returning, so a caller never receives a
        // place it cannot use.
        if (!spell_pickable(book, j, song, power, purpose)) {
            alert_bell(nullptr);
            message_format(MSG_FAIL, 0, song ? "その曲を%sことはできません。" : "その呪文を%sことはできません。", verb);
            continue;
        }
        chosen = j;
        *upper = up;
    }
    // The pop comes before the prompt row is written, so that the write lands on the restored
    // screen and not on the one being discarded.
    if (shown) pop_screen();
    print_at(TERM_WHITE, "", 0, 0);
    // Only a real choice is stored, and an escape leaves nothing to repeat. The hundred for a
    // capital letter is what the replay at the top takes apart again.
    if (chosen >= 0) replay_store(chosen + (*upper ? 100 : 0));
    return chosen;
}

void power_level_text(char* buf, std::size_t size, int power)
{
    const casting_values v = character_casting_values();
    // The level indexes the table directly and is not checked, so it must be a valid one.
    // list_power_levels satisfies this by taking it from the bounds of a power group.
    const power_level_entry& p = power_level_table[static_cast<std::size_t>(power)];
    const int b = player.spell_damage;
    if (p.damage)
        format_into(buf, size, "損傷:%d, 半径:%d", boost_value(p.damage, b), p.radius);
    else
        format_into(buf, size, "損傷:%dd%d", p.dice, boost_value(p.sides + (p.divisor ? v.level / p.divisor : 0), b));
}

void list_power_levels(int book, int spell, int row, int col)
{
    const spell_entry* s = spell_at(book, spell, false);
    // Only a sized spell, marked by negative mana, has levels to list. For others nothing is drawn
    // or erased.
    if (!s || s->mana >= 0) return;
    const int group = std::min(spell_power_group(*s), POWER_GROUP_COUNT);
    const int first = power_group_first[static_cast<std::size_t>(group)];
    const int last = power_group_last[static_cast<std::size_t>(group)];
    const int base = spell_effective_level(book, spell, false);
    for (int c = first; c <= last; c++) {
        // Rows and letters count from the start of the group, not from level 1: in a group running
        // from 4 to 7, level 6 is the third row and has the letter c.
        const int y = row + c - first;
        term_erase(col, y, 255);
        char line[128], damage[64];
        format_into(line, sizeof line, "  %c) ", 'a' + c - first);
        put_text_at(TERM_WHITE, line, y, col);
        power_level_text(damage, sizeof damage, c);
        // A power level raises the spell's effective level by its own amount: a base of 10 with
        // levels_add 5 is shown as 15.
        const int level = base + power_level_table[static_cast<std::size_t>(c)].levels_add;
        if (power_level_available(book, spell, c)) {
            format_into(line, sizeof line, " %2d %4d  %2d%% %s", level, spell_cost(book, spell, c, false),
                        spell_fail_chance(book, spell, c, false), damage);
            put_text_at(TERM_WHITE, line, y, col + 5);
        } else {
            format_into(line, sizeof line, " %2d %4d  ", level, spell_cost(book, spell, c, false));
            put_text_at(TERM_L_DARK, line, y, col + 5);
            // The two halves of the word for "difficult" fill the failure column. The text before
            // them is 10 cells wide and each character takes 2, which gives the offsets 10 and 12.
            // No failure chance is shown for a level that cannot be used.
            put_text_at(TERM_L_DARK, "困", y, col + 5 + 10);
            put_text_at(TERM_L_DARK, "難", y, col + 5 + 12);
            put_text_at(TERM_L_DARK, damage, y, col + 5 + 15);
        }
    }
    term_erase(col, row + last - first + 1, 255);
}

int ask_power_level(int book, int spell)
{
    const spell_entry* s = spell_at(book, spell, false);
    // A spell without power levels returns 0 at once, the same value as an escape. A caller that
    // must tell them apart has to check the mana first.
    if (!s || s->mana >= 0) return 0;
    const int group = std::min(spell_power_group(*s), POWER_GROUP_COUNT);
    const int first = power_group_first[static_cast<std::size_t>(group)];
    const int last = power_group_last[static_cast<std::size_t>(group)];
    int replayed = 0;
    if (replay_fetch(&replayed)) {
        // The buffer holds the level itself, so it must lie within this spell's group as well as
        // be available. A value left from a spell of another group is dropped and the question is
        // asked.
        if (replayed >= first && replayed <= last && power_level_available(book, spell, replayed)) return replayed;
        replay_drop_last();
    }
    const bool always = option_on(opt::always_show_lists);
    char prompt[160];
    format_into(prompt, sizeof prompt,
                always ? "(呪文 %c-%c, ESCで中断) どのパワーレベルにしますか? "
                       : "(呪文 %c-%c, '*'で一覧, ESCで中断) どのパワーレベルにしますか? ",
                'a', 'a' + last - first);
    bool shown = false;
    int chosen = 0;
    const int col = spell_list_column();
    // Zero means nothing chosen yet, which works because usable levels start at 1. A group that
    // began at 0 could never have its first level picked.
    while (!chosen) {
        if (always && !shown) {
            push_screen();
            shown = true;
        }
        if (shown) list_power_levels(book, spell, 1, col);
        // A refusal printed on the last pass is read before the prompt covers it.
        acknowledge_messages();
        print_at(TERM_WHITE, prompt, 0, 0);
        const int key = read_key();
        if (key == ESCAPE) break;
        if (key == ' ' || key == '*' || key == '?') {
            if (always) continue;
            if (shown) pop_screen();
            else push_screen();
            shown = !shown;
            continue;
        }
        // Letters count from the start of the group: with first at 4, b means level 5. The test
        // for keys below a also refuses digits and capitals, which would give levels under the
        // group.
        const int c = first + (key - 'a');
        if (key < 'a' || c > last) {
            alert_bell("無効なキーです！");
            continue;
        }
        if (!power_level_available(book, spell, c)) {
            alert_bell(nullptr);
            message_print(MSG_FAIL, 0, "そのパワーレベルを使うことはできません。");
            continue;
        }
        chosen = c;
    }
    if (shown) pop_screen();
    print_at(TERM_WHITE, "", 0, 0);
    // The absolute level is stored, not the letter, so the replay can check it against the group
    // of whatever spell is cast then.
    if (chosen) replay_store(chosen);
    return chosen;
}

int highest_power_level(int book, int spell)
{
    const spell_entry* s = spell_at(book, spell, false);
    if (!s || s->mana >= 0) return 0;
    const int group = std::min(spell_power_group(*s), POWER_GROUP_COUNT);
    int best = 0;
    // The levels are walked upwards and the last available one wins. The loop does not stop at an
    // unavailable level, so a gap does not hide a higher one that can be used.
    for (int c = power_group_first[static_cast<std::size_t>(group)]; c <= power_group_last[static_cast<std::size_t>(group)]; c++)
        if (power_level_available(book, spell, c)) best = c;
    return best;
}
