// The character sheet in its five modes (basic, flags and resistances, the
// rollers' short form, the dump's and creation's) and the sheet command.
#include <algorithm>
#include <cstring>

#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "persist/dump.h"
#include "player/birth.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/update.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

namespace {

// Draws the character sheet straight onto the terminal at fixed rows and columns, and runs the
// command loop around it. The drawing entry point clears the screen and picks panels by mode; the
// panels read the global player record, the race, class and level form tables and the worn items,
// and write through the small text helpers at the top. Nothing is cached between draws, so the
// command applies pending updates first and redraws the whole sheet after each key. Panels share
// the screen by agreed positions, so moving one means checking its neighbours.
void put(std::uint8_t colour, const char* text, int row, int col) { term_put_text(col, row, -1, colour, text); }

// The format must consume exactly one int; the text is cut to the 64-byte buffer before it is
// drawn.
void putf(std::uint8_t colour, int row, int col, const char* fmt, int value)
{
    char buf[64];
    format_into(buf, sizeof(buf), fmt, value);
    put(colour, buf, row, col);
}

// The same for a "%ld" format, whose argument is a long.
void putf_long(std::uint8_t colour, int row, int col, const char* fmt, long value)
{
    char buf[64];
    format_into(buf, sizeof(buf), fmt, value);
    put(colour, buf, row, col);
}

void label(const char* text, int row, int col) { put(TERM_WHITE, text, row, col); }

// The equipment characters of slots 24 up to the last slot, from a column.
void equippy_row(int row, int col)
{
    // Empty slots are written as blanks, so each slot keeps its own column and lines up with the
    // letters of slot_header.
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++) {
        worn_item o;
        if (equipped_item(slot, &o))
            term_put_char(col + slot - INVEN_WIELD, row, o.display_attr, o.display_char);
        else
            term_put_char(col + slot - INVEN_WIELD, row, TERM_WHITE, ' ');
    }
}

// One letter for each equipment slot, then "@" for the innate column that the grids draw right
// after the last slot. The music slot, when it is the last one, adds the letter m; the string has
// to stay as long as the slot loops.
const char* slot_header() { return last_equip_slot() == INVEN_MUSIC ? "abcdefghijklm@" : "abcdefghijkl@"; }

// The weapon's and the bow's own to-hit as the player knows it.
int known_to_hit(int slot)
{
    // An empty slot or an item that is not yet known counts as 0, so the displayed modifier gives
    // nothing away.
    worn_item o;
    if (!equipped_item(slot, &o) || !o.known) return 0;
    return o.to_hit;
}

// Unlike known_to_hit, this takes the item's bonus whether or not it is known; skills_panel feeds
// it into the ratings.
int weapon_to_hit(int slot)
{
    worn_item o;
    if (!equipped_item(slot, &o)) return 0;
    return o.to_hit;
}

// --- Basic panel --------------------------------------------------------
void basic_names(bool short_form)
{
    // The short form leaves row 1 empty and keeps the other rows where they are.
    if (!short_form) {
        label("名前", 1, 1);
        put(TERM_L_BLUE, settings.full_name, 1, 8);
    }
    label("性別", 2, 1);
    put(TERM_L_BLUE, sex_info[player.sex % SEX_COUNT].title, 2, 8);
    label("種族", 3, 1);
    put(TERM_L_BLUE, player_race_name(), 3, 8);
    label("職業", 4, 1);
    put(TERM_L_BLUE, player_class_name(), 4, 8);
    label("称号", 5, 1);
    put(TERM_L_BLUE, player_title(), 5, 8);
}

void basic_panel()
{
    basic_names(false);
    char buf[64];
    label("ＨＰ", 6, 1);
    format_into(buf, sizeof(buf), "%d/%d", player.hp, player.max_hp);
    put(TERM_L_BLUE, buf, 6, 8);
    label("ＭＰ", 7, 1);
    format_into(buf, sizeof(buf), "%d/%d", player.sp, player.max_sp);
    put(TERM_L_BLUE, buf, 7, 8);

    label("年齢", 2, 21);
    putf(TERM_L_BLUE, 2, 32, "%4d", player.age);
    label("才", 2, 37);
    label("身長", 3, 21);
    // Inches to whole centimetres, multiplying first to keep precision: 70 gives 17780 / 100 =
    // 177.
    putf(TERM_L_BLUE, 3, 32, "%4d", player.height * 254 / 100);
    label("cm", 3, 37);
    label("体重", 4, 21);
    // Pounds to whole kilograms: 150 gives 680400 / 10000 = 68.
    putf(TERM_L_BLUE, 4, 32, "%4d", player.weight * 4536 / 10000);
    label("kg", 4, 37);
    label("社会的地位", 5, 21);
    putf(TERM_L_BLUE, 5, 35, "%4d", player.social_class);
    label("最大深度", 7, 21);
    // One dungeon level counts as 50 feet, so level 10 reads 500 Ft.
    if (option_on(opt::depth_in_feet))
        putf(TERM_L_BLUE, 7, 32, "%4d Ft", player.max_depth * 50);
    else
        putf(TERM_L_BLUE, 7, 32, "%4d 階", player.max_depth);
}

// The racial power of the form in force, by its effect number.
struct power_text {
    // Matched against the power number of the current level form. A null detail means that line is
    // left out and the following ones move up.
    int effect;
    const char* name;
    const char* detail;
    const char* detail2;
};
constexpr power_text power_texts[] = {
    {39, "ショート・テレポ", "(範囲:10)", nullptr},
    {56, "ファイア・ボルト", "(損傷:10d6)", nullptr},
    {73, "ライト・スピア", "(損傷:9d8)", nullptr},
    {80, "ファイア・ボール", "(損傷:80 範囲:2)", nullptr},
    {91, "プラズマ・ボール", "(損傷:4d10+140", " 範囲 3)"},
    {93, "吸収のオーブ", "(損傷:3d6+40)", nullptr},
    {121, "光召喚", "(損傷:2d2)", nullptr},
    {125, "邪悪感知", nullptr, nullptr},
    {152, "対邪悪結界", "(期間:d25+30)", nullptr},
};

void racial_power_lines()
{
    label("種族能力", 12, 41);
    const level_form* form = current_form();
    const power_text* p = nullptr;
    // A form without a power, or with a number that the table lacks, leaves p null and is shown as
    // none. A non-null p therefore also proves that form is non-null, which the recharge line at
    // the end relies on.
    if (form && form->power)
        for (const power_text& t : power_texts)
            if (t.effect == form->power) p = &t;
    if (!p) {
        put(TERM_L_BLUE, "なし", 13, 41);
        return;
    }
    // The row advances only for lines that exist: the recharge time lands on row 14 when there is
    // no detail and on row 16 when there are two.
    int row = 13;
    put(TERM_L_BLUE, p->name, row++, 41);
    if (p->detail) put(TERM_L_BLUE, p->detail, row++, 41);
    if (p->detail2) put(TERM_L_BLUE, p->detail2, row++, 41);
    putf(TERM_L_BLUE, row, 41, "%d ターン毎", form->recharge);
}

void history_lines()
{
    // Wrapped within 55 columns from (18, 1), never splitting a character.
    const char* s = player.history;
    int row = 18;
    // At most five lines, rows 18 to 22, which leaves row 23 free for the command's key help.
    while (*s && row < 23) {
        while (*s == ' ') s++;
        std::size_t n = split_position(s, 55, true);
        // Without a split position the whole remainder is taken, so s always reaches the end and
        // the loop cannot stall.
        if (n == 0) n = std::strlen(s);
        char line[64];
        // n may exceed the buffer after that fallback; only 63 bytes are copied, though s still
        // moves on by all of n.
        std::size_t len = std::min<std::size_t>(n, sizeof(line) - 1);
        std::memcpy(line, s, len);
        line[len] = '\0';
        put(TERM_WHITE, line, row++, 1);
        s += n;
    }
}

void numbers_panel()
{
    char buf[64], field[64];
    // Yellow marks a level below the highest one reached; current experience below its maximum is
    // coloured the same way.
    std::uint8_t lev_colour = player.lev < player.level_max ? TERM_YELLOW : TERM_L_GREEN;
    label("レベル", 10, 1);
    putf(lev_colour, 10, 9, "%10d", player.lev);
    label("現経験値", 11, 1);
    putf_long(player.exp < player.exp_max ? TERM_YELLOW : TERM_L_GREEN, 11, 9, "%10ld", player.exp);
    label("最大経験", 12, 1);
    putf_long(TERM_L_GREEN, 12, 9, "%10ld", player.exp_max);
    label("次レベル", 13, 1);
    // At the top level there is no next threshold, so stars stand in for the number.
    if (player.lev >= PY_MAX_LEVEL) {
        format_into(buf, sizeof(buf), "%10s", "********");
    } else {
        format_into(buf, sizeof(buf), "%10lld", experience_for_level(player.lev, player.exp_factor));
    }
    put(TERM_L_GREEN, buf, 13, 9);
    label("所持金", 15, 1);
    putf_long(TERM_L_GREEN, 15, 9, "%10ld", player.gold);
    label("荷重", 16, 1);
    int limit = strength_weight_table[stat_index_of(player.stat_effective[A_STR])];
    // The weight is stored in twentieths of the displayed unit: 125 gives 625, split into 6 and 25
    // and shown as 6.25. The limit is three times the strength table's entry and has no fraction.
    format_into(field, sizeof(field), "%d.%02d/%d.%02d", player.total_weight * 5 / 100, player.total_weight * 5 % 100,
                limit * 3, 0);
    // Compound values are built in field first and then padded as one string, so that their right
    // edge stays put and a shorter value overwrites a longer one.
    format_into(buf, sizeof(buf), "%13s", field);
    put(TERM_L_GREEN, buf, 16, 6);

    label("防御力", 10, 21);
    format_into(field, sizeof(field), "[%d,%+d]", player.shown_ac, player.shown_to_ac);
    format_into(buf, sizeof(buf), "%12s", field);
    put(TERM_L_BLUE, buf, 10, 27);
    label("打撃修正", 12, 21);
    // shown_to_hit is the part common to melee and shooting; the wielded weapon adds its own known
    // bonus here and the bow does so further down.
    format_into(buf, sizeof(buf), "(%+d, %dd%d)", player.shown_to_hit + known_to_hit(INVEN_WIELD), player.melee_dice,
                player.melee_sides);
    put(TERM_L_BLUE, buf, 12, 29);
    label("打撃回数", 13, 21);
    format_into(field, sizeof(field), "%d/ターン", player.blows);
    format_into(buf, sizeof(buf), "%10s", field);
    put(TERM_L_BLUE, buf, 13, 29);
    label("射撃修正", 15, 21);
    format_into(buf, sizeof(buf), "(%+d)", player.shown_to_hit + known_to_hit(INVEN_BOW));
    put(TERM_L_BLUE, buf, 15, 29);
    label("射撃回数", 16, 21);
    format_into(field, sizeof(field), "%d/ターン", player.shots);
    format_into(buf, sizeof(buf), "%10s", field);
    put(TERM_L_BLUE, buf, 16, 29);

    label("赤外線", 10, 41);
    format_into(field, sizeof(field), "%d ft", player.infravision_range * 10);
    format_into(buf, sizeof(buf), "%8s", field);
    put(TERM_L_BLUE, buf, 10, 47);
    racial_power_lines();
    history_lines();
}

void skills_panel()
{
    // step is the number of skill points per rating band in skill_rating, so a small step makes a
    // skill climb through the words faster.
    struct skill_row {
        const char* name;
        int value;
        int step;
    };
    // Melee, shooting and throwing all include the general to_hit, and the first two add the bonus
    // of their own weapon as well.
    const skill_row rows[] = {
        {"魔法防御能力", player.skill_save - 10, 5},
        {"隠密行動能力", player.skill_stealth, 1},
        {"打撃攻撃能力", weapon_to_hit(INVEN_WIELD) + player.skill_melee + player.to_hit, 2},
        {"射撃攻撃能力", weapon_to_hit(INVEN_BOW) + player.skill_shoot + player.to_hit, 2},
        {"投擲能力", player.skill_throw + player.to_hit, 2},
        {"解除能力", player.skill_disarm, 8},
        {"罠回避能力", player.skill_avoid_traps, 5},
        {"魔法道具使用", player.skill_device, 6},
        {"知覚能力", player.skill_perception, 5},
        {"採掘能力", player.skill_dig, 10},
        {"錬金術", player.skill_alchemy, 7},
    };
    int row = 10;
    for (const skill_row& r : rows) {
        label(r.name, row, 57);
        std::uint8_t colour;
        const char* word = skill_rating(r.value, r.step, &colour);
        char buf[32];
        // The option swaps the word for the raw value, but the colour still comes from the rating.
        if (option_on(opt::cheat_wizard))
            format_into(buf, sizeof(buf), "%9d", r.value);
        else
            format_into(buf, sizeof(buf), "%9s", word);
        put(colour, buf, row, 70);
        row++;
    }
}

// --- Statistics panels ----------------------------------------------------
bool stat_reduced(int i) { return player.stat_effective[i] < player.stat_peak[i]; }

// A reduced statistic, whose effective value is under its peak, takes its label from the second
// table. The "!" tells that the maximum has reached the limit.
void stat_label(int i, int row)
{
    label(stat_reduced(i) ? stat_labels_reduced[i] : stat_labels[i], row, 41);
    if (player.stat_maximum[i] == PY_STAT_LIMIT) label("!", row, 46);
}

// Indexed by statistic number, like the player's stat arrays; both tables must keep the same order
// as those.
constexpr std::uint32_t stat_flag[PY_STAT_COUNT] = {OBJ1_STR, OBJ1_INT, OBJ1_WIS, OBJ1_DEX, OBJ1_CON, OBJ1_CHR};
constexpr std::uint32_t sustain_flag[PY_STAT_COUNT] = {OBJ1_SUST_STR, OBJ1_SUST_INT, OBJ1_SUST_WIS,
                                                       OBJ1_SUST_DEX, OBJ1_SUST_CON, OBJ1_SUST_CHR};

// The flags of race, level form and class together.
void innate_flags(std::uint32_t out[3])
{
    const p_race_entry& race = player_race();
    for (int w = 0; w < 3; w++) out[w] = race.flags[w];
    // There may be no level form, in which case the race flags stand alone.
    if (const level_form* f = current_form())
        for (int w = 0; w < 3; w++) out[w] |= f->flags[w];
    // Of the class, only this one trait is turned into an item-style flag, and it starts at level
    // 30 exactly.
    if ((player_class().flags & CLASSFLAG_BRAVERY_30) && player.lev >= 30) out[1] |= OBJ2_BRAVERY;
}

// One mark of the statistics grid: a digit for a bonus, "*" beyond 9, "s"
// (or the mark in green) for a sustain.
void stat_mark(int row, int col, int amount, bool has_flag, bool sustained, bool dim)
{
    char c = '.';
    std::uint8_t colour = TERM_SLATE;
    // An item has a single pval for several flags, so the amount counts for this statistic only if
    // its flag is set.
    if (has_flag && amount) {
        if (amount > 0) {
            // One character has to do: 3 shows as a green 3, -3 as a red 3, and 12 or -12 as a
            // star in the same colours.
            c = amount > 9 ? '*' : static_cast<char>('0' + amount);
            colour = TERM_L_GREEN;
        } else {
            c = amount < -9 ? '*' : static_cast<char>('0' - amount);
            colour = TERM_RED;
        }
    }
    // The sustain keeps a digit already chosen and changes only its colour, so a sustained penalty
    // appears green instead of red.
    if (sustained) {
        if (c == '.') c = 's';
        colour = TERM_GREEN;
    }
    // Tested last because it must override both the bonus and the sustain colours.
    if (dim) colour = TERM_SLATE;
    term_put_char(col, row, colour, static_cast<std::uint8_t>(c));
}

// One row per statistic: base value, a mark for each worn item, the racial mark under "@", then
// the peak. The effective value follows only when it is below the peak.
void stats_panel_flags()
{
    put(TERM_WHITE, " 基本", 1, 48);
    put(TERM_WHITE, slot_header(), 1, 54);
    put(TERM_WHITE, " 能力値", 1, 69);
    std::uint32_t innate[3];
    innate_flags(innate);
    int last = last_equip_slot();
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        int row = 2 + i;
        stat_label(i, row);
        putf(TERM_L_BLUE, row, 50, "%2d", player.stat_maximum[i]);
        int col = 54;
        for (int slot = INVEN_WIELD; slot <= last; slot++, col++) {
            worn_item o;
            if (!equipped_item(slot, &o)) {
                term_put_char(col, row, TERM_SLATE, '.');
                continue;
            }
            // An item of this tval with no fuel left keeps its marks but is drawn in slate.
            bool dim = o.tval == 39 && o.fuel <= 0;
            // The bonus is tested against the full flags, the sustain against the known ones only.
            stat_mark(row, col, o.pval, (o.flags[0] & stat_flag[i]) != 0,
                      (o.known_flags[0] & sustain_flag[i]) != 0, dim);
        }
        // The slot loop has left col just past the last slot, which is the "@" position. The
        // adjustment doubles as its own flag, since zero means no mark.
        int race_adj = race_stat_adjust(i);
        stat_mark(row, col, race_adj, race_adj != 0, (innate[0] & sustain_flag[i]) != 0, false);
        putf(TERM_L_GREEN, row, 71, "%2d", player.stat_peak[i]);
        if (stat_reduced(i)) {
            // Red warns that the effective or the current value has fallen to zero; a milder
            // reduction is yellow.
            bool zero = player.stat_effective[i] == 0 || player.stat_current[i] == 0;
            putf(zero ? TERM_RED : TERM_YELLOW, row, 76, "%2d", player.stat_effective[i]);
        }
    }
    put(TERM_WHITE, slot_header(), 8, 54);
    equippy_row(9, 54);
}

// The equipment column sits between the racial adjustment and the total; without it the total and
// its heading move four columns left.
void stats_panel_numbers(bool with_equipment)
{
    label("職", 1, 49);
    label("基本", 1, 53);
    label("種", 1, 59);
    if (with_equipment) {
        label("装", 1, 63);
        label("能力値", 1, 67);
    } else {
        label("能力値", 1, 63);
    }
    for (int i = 0; i < PY_STAT_COUNT; i++) {
        int row = 2 + i;
        stat_label(i, row);
        putf(TERM_SLATE, row, 48, "(%+d)", player_class().stat_adj[i]);
        putf(TERM_L_BLUE, row, 54, "%2d", player.stat_maximum[i]);
        putf(TERM_L_BLUE, row, 59, "%+2d", race_stat_adjust(i));
        if (with_equipment) putf(TERM_L_BLUE, row, 62, "%+3d", player.stat_add[i]);
        putf(TERM_L_GREEN, row, with_equipment ? 68 : 64, "%2d", player.stat_peak[i]);
    }
}

// --- Mode 1: flags and resistances --------------------------------------
struct flag_row {
    // word picks one of the three flag words and mask is tested in that word alone, so an OBJ1
    // flag needs word 0, OBJ2 word 1 and OBJ3 word 2.
    const char* name;
    int word;
    std::uint32_t mask;
};
constexpr std::uint32_t LITE_FLAGS = OBJ3_LITE1 | OBJ3_LITE2 | OBJ3_LITE3 | OBJ3_LITE4;
// The outer index is the screen column and the inner one the row. The names end in a colon at a
// common width because the marks begin ten columns after the name.
constexpr flag_row flag_rows[3][12] = {
    {{"盲目耐性 :", 1, OBJ2_NO_BLIND},
     {"麻痺無効 :", 1, OBJ2_FREE_ACT},
     {"生命維持 :", 1, OBJ2_HOLD_LIFE},
     {"勇気     :", 1, OBJ2_BRAVERY},
     {"病気無効 :", 1, OBJ2_NO_DISEASE},
     {"朦朧無効 :", 1, OBJ2_NO_STUN},
     {"毒無効   :", 1, OBJ2_NO_POISON},
     {"負傷無効 :", 1, OBJ2_NO_CUT},
     {"混乱無効 :", 1, OBJ2_NO_CONF},
     {"遅消化   :", 2, OBJ3_SLOW_DIGEST},
     {"羽毛落下 :", 2, OBJ3_FEATHER},
     {"光源     :", 2, OBJ3_GLOW}},
    {{"急速回復 :", 2, OBJ3_REGEN},
     {"テレパシ :", 2, OBJ3_TELEPATHY},
     {"透明視認 :", 2, OBJ3_SEE_INVIS},
     {"透明化   :", 2, OBJ3_INVIS},
     {"幸運     :", 2, OBJ3_LUCK},
     {"隠密行動 :", 0, OBJ1_STEALTH},
     {"知覚力   :", 0, OBJ1_PERCEPTION},
     {"赤外視力 :", 0, OBJ1_INFRA},
     {"採掘力   :", 0, OBJ1_TUNNEL},
     {"打撃回数 :", 0, OBJ1_BLOWS},
     {"射撃回数 :", 0, OBJ1_SHOTS},
     {"射撃力   :", 0, OBJ1_MIGHT}},
    {{"速度     :", 0, OBJ1_SPEED},
     {"ＭＰ増加 :", 0, OBJ1_MANA},
     {"ＨＰ増加 :", 0, OBJ1_HEALTH},
     {"呪文期間 :", 0, OBJ1_SP_DUR},
     {"呪文損傷 :", 0, OBJ1_SP_DAM},
     {"呪文影響 :", 0, OBJ1_SP_INF},
     {"穢れ     :", 2, OBJ3_TAINT},
     {"集中妨害 :", 2, OBJ3_DISRUPT},
     {"装備劣化 :", 2, OBJ3_DRAIN_ITEM},
     {"経験吸収 :", 2, OBJ3_DRAIN_EXP},
     {"テレポー :", 2, OBJ3_TELEPORT},
     {"反感     :", 2, OBJ3_AGGRAVATE}},
};

// Indexed by resistance number in step with the player, race, class and cap tables; reordering one
// alone would mislabel the values.
const char* resist_names[PY_RESIST_COUNT] = {"酸   ", "電撃 ", "火炎 ", "冷気 ", "水   ", "毒   ",
                                             "病気 ", "閃光 ", "暗黒 ", "轟音 ", "破片 ", "因混 ",
                                             "地獄 ", "カオ ", "劣化 ", "時間 ", "マナ "};

// A slot's mark colour when it shows nothing: alternating slate shades, grey when empty.
std::uint8_t empty_mark_colour(int k, bool present) { return !present ? TERM_L_DARK : (k % 2 ? TERM_L_WHITE : TERM_SLATE); }

// Draws a name, one mark per equipment slot, then one for innate and one for timed sources. With
// 13 slots this takes 10 + 13 + 2 = 25 columns, which just fits the spacing of 26 used by
// flags_mode.
void flag_grid(const flag_row& r, int row, int col)
{
    label(r.name, row, col);
    int x = col + 10;
    int k = 0;
    // Only the glow row has a second kind of mark: a star for an item that lacks the glow flag
    // itself but is known to have one of the light flags.
    bool light_row = r.word == 2 && r.mask == OBJ3_GLOW;
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++, x++, k++) {
        worn_item o;
        bool present = equipped_item(slot, &o);
        char c = '.';
        std::uint8_t colour = empty_mark_colour(k, present);
        if (present) {
            // Item marks rest on known flags, so an undiscovered property looks like an absent
            // one.
            if (o.known_flags[r.word] & r.mask) {
                c = '+';
                colour = TERM_WHITE;
            } else if (light_row && (o.known_flags[2] & LITE_FLAGS)) {
                c = '*';
                colour = TERM_WHITE;
            }
            // Only the colour changes; the mark chosen above stays readable.
            if (o.tval == 39 && o.fuel <= 0) colour = TERM_SLATE;
        }
        term_put_char(x, row, colour, static_cast<std::uint8_t>(c));
    }
    std::uint32_t innate[3];
    innate_flags(innate);
    bool racial = (innate[r.word] & r.mask) != 0;
    term_put_char(x++, row, racial ? TERM_WHITE : TERM_SLATE, racial ? '+' : '.');
    bool timed = (player.timed_flags[r.word] & r.mask) != 0;
    term_put_char(x, row, timed ? TERM_WHITE : TERM_SLATE, timed ? '+' : '.');
}

void resist_grid()
{
    label("耐性:", 13, 2);
    const p_race_entry& race = player_race();
    const p_class_entry& cls = player_class();
    int n = 0;
    for (int e = 0; e < PY_RESIST_COUNT; e++) {
        // Zero values are skipped while negative ones are shown. n counts just the displayed
        // entries, so the list closes up without gaps.
        if (!player.resist_known[e]) continue;
        // Fills six rows downward, then moves 26 columns right: the eighth entry, n = 7, goes to
        // row 15, column 28. The 17 names fit in three such blocks, above the header on row 20.
        int row = 14 + n % 6;
        int col = 2 + 26 * (n / 6);
        n++;
        char buf[16];
        format_into(buf, sizeof(buf), "%s:", resist_names[e]);
        label(buf, row, col);
        int v = player.resist_known[e];
        int cap = resist_cap_table[e].normal;
        std::uint8_t colour = TERM_L_GREEN;
        // The order matters: a temporary resistance hides the other colours, and the test above
        // the cap must come before the one at the cap. With a cap of 60, 25 is yellow, 45 light
        // green and 60 green; 70 is violet if the race itself is below 60.
        if (player.temp_resist[e])
            colour = TERM_L_BLUE;
        else if (v > cap && race.resists[e] < cap)
            colour = TERM_VIOLET;
        else if (v >= cap)
            colour = TERM_GREEN;
        else if (v < cap / 2)
            colour = TERM_YELLOW;
        putf(colour, row, col + 6, "%d%%", v);
        int x = col + 10;
        int k = 0;
        for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++, x++, k++) {
            worn_item o;
            bool present = equipped_item(slot, &o);
            bool has = present && o.resist_known[e];
            std::uint8_t mark = has ? std::uint8_t{TERM_WHITE} : empty_mark_colour(k, present);
            if (present && o.tval == 39 && o.fuel <= 0) mark = TERM_SLATE;
            term_put_char(x, row, mark, has ? '+' : '.');
        }
        // Race and class resistances grow with the level, and the mark appears once the
        // whole-number result is positive. A sum of 20 gives 40 / 50 = 0 at level 2 and 60 / 50 =
        // 1 at level 3.
        bool racial = (race.resists[e] + cls.resists[e]) * player.lev / 50 > 0;
        term_put_char(x++, row, racial ? TERM_WHITE : TERM_SLATE, racial ? '+' : '.');
        bool timed = player.temp_resist[e] != 0;
        term_put_char(x, row, timed ? TERM_WHITE : TERM_SLATE, timed ? '+' : '.');
    }
    // The added star heads the timed column, after the "@" of the innate one.
    char header[24];
    format_into(header, sizeof(header), "%s*", slot_header());
    // These are the three block columns plus ten, so one header and one row of item symbols serve
    // both the flag grid and the resistances above them.
    for (int c : {12, 38, 64}) {
        put(TERM_WHITE, header, 20, c);
        equippy_row(21, c);
    }
}

void flags_mode()
{
    const int cols[3] = {2, 28, 54};
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 12; r++) flag_grid(flag_rows[c][r], 1 + r, cols[c]);
    resist_grid();
}

} // namespace

// Turns a value into a word and always sets the colour, so callers may leave theirs uninitialised.
// The band is the value divided by step: 32 with step 5 falls in band 6.
const char* skill_rating(int value, int step, std::uint8_t* colour)
{
    // Guards the division below against a step of zero.
    if (step < 1) step = 1;
    // Has to come before the division, which rounds toward zero and would put -3 with step 5 into
    // band 0, one word higher.
    if (value < 0) {
        *colour = TERM_RED;
        return "最低";
    }
    int band = value / step;
    if (band <= 1) {
        *colour = TERM_RED;
        return "悪い";
    }
    if (band == 2) {
        *colour = TERM_RED;
        return "劣る";
    }
    if (band <= 4) {
        *colour = TERM_YELLOW;
        return "普通";
    }
    if (band == 5) {
        *colour = TERM_YELLOW;
        return "良い";
    }
    if (band == 6) {
        *colour = TERM_YELLOW;
        return "大変良い";
    }
    *colour = TERM_L_GREEN;
    // From band 7 upward the colour stays the same and only the word changes: up to 8, up to 13,
    // up to 17, and beyond.
    if (band <= 8) return "卓越";
    if (band <= 13) return "超越";
    if (band <= 17) return "英雄的";
    return "伝説的";
}

// Mode 1 is the flag grid and mode 2 the short form. Any other value draws the full panels, with
// item marks for 0, an equipment column for 3, and plain numbers otherwise.
void draw_character_sheet(int mode)
{
    term_clear();
    // The clear comes first, so without race and class tables the result is an empty screen, not
    // stale text.
    if (!character_tables_ready()) return;
    switch (mode) {
    case 1: flags_mode(); break;
    case 2:
        basic_names(true);
        stats_panel_numbers(false);
        break;
    default:
        basic_panel();
        numbers_panel();
        skills_panel();
        if (mode == 0)
            stats_panel_flags();
        else
            stats_panel_numbers(mode == 3);
        break;
    }
}

void character_sheet_command()
{
    // Bonuses are recalculated before the first draw, as the panels only read stored results.
    player.pending_update |= PU_BONUS;
    apply_pending();
    // Saves the screen that pop_screen brings back after the loop; ESC is the only way out, so the
    // two stay paired.
    push_screen();
    int mode = 0;
    while (true) {
        draw_character_sheet(mode);
        put(TERM_WHITE, "['c'で名前変更, 'f'でファイルへ書出, 'h'でモード変更, ESCで終了]", 23, 2);
        int key = read_key();
        if (key == ESCAPE) break;
        if (key == 'c') {
            ask_character_name();
        } else if (key == 'f') {
            char name[80];
            format_into(name, sizeof(name), "%s.txt", settings.base_name);
            // A refused prompt, an empty name or one starting with a space writes nothing and
            // returns to the sheet.
            if (ask_text("ファイル名: ", name, sizeof(name)) && name[0] && name[0] != ' ') {
                if (write_character_dump(name) == 0) {
                    message_print(MSG_SUCCEED, 0, "キャラクタ情報のファイルへの書き出しに成功しました。");
                    report_dump_place(name);
                } else
                    message_print(MSG_FAIL, 0, "キャラクタ情報のファイルへの書き出しに失敗しました！");
                // The next pass clears the screen, so the messages must be acknowledged before
                // that.
                acknowledge_messages();
            }
        } else if (key == 'h') {
            // The key switches between modes 0 and 1 only; the other modes are reached through
            // draw_character_sheet's argument.
            mode = mode ? 0 : 1;
        } else {
            alert_bell("無効なキーです！");
        }
        apply_pending();
    }
    pop_screen();
    // Asks for a full redraw after the restore, since a change made here, such as a new name, may
    // outdate the saved screen.
    player.pending_redraw |= PR_WIPE | PR_MAP | PR_BASIC | PR_EXTRA;
}
