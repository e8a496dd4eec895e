// The sidebar and status line of the main screen, the player's own glyph
// colour, and the redraw and sub-window handlers of the pending work.
#include "player/display.h"

#include <algorithm>
#include <cstring>

#include "core/term.h"
#include "core/text.h"
#include "data/monster_info.h"
#include "monster/monster.h"
#include "monster/recall.h"
#include "object/info.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/timed.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/map.h"
#include "world/room_desc.h"


namespace {

// Turns the bits set in player.pending_redraw and player.pending_window into drawing. run_redraws
// clears a bit and calls the matching show function, which reads the player record afresh and
// overwrites a fixed range of cells, blanks included, so that older text does not survive.
// run_window_redraws does the same for the sub-windows, switching the current terminal around the
// drawing. The experience bar shares the bottom row with the status fields, so code that erases
// that row must draw the bar again.
constexpr int ROW_RACE = 1;
constexpr int ROW_CLASS = 2;
constexpr int ROW_TITLE = 3;
constexpr int ROW_LEVEL = 4;
constexpr int ROW_EXP = 5;
constexpr int ROW_GOLD = 6;
constexpr int ROW_EQUIPPY = 7;
constexpr int ROW_STAT = 8;
// The stats take one row each from ROW_STAT, so rows 8 to 14 leave room for seven of them before
// this one.
constexpr int ROW_AC = 15;
constexpr int ROW_HP = 16;
constexpr int ROW_SP = 17;
constexpr int ROW_HEALTH = 18;
constexpr int ROW_DISEASE = 20;
constexpr int ROW_CUT = 21;
constexpr int ROW_STUN = 22;
constexpr int SIDEBAR_WIDTH = 13;

// A status field owns the cells up to the next column, and its texts are padded to a fixed width
// within that: hunger has cells 0 to 6 and uses six.
constexpr int COL_HUNGER = 0;
constexpr int COL_BLIND = 7;
constexpr int COL_CONFUSED = 13;
constexpr int COL_AFRAID = 23;
constexpr int COL_POISONED = 30;
constexpr int COL_STATE = 39;
constexpr int COL_SPEED = 49;
constexpr int COL_STUDY = 59;
constexpr int COL_DEPTH = 70;

// Worked out on each call, so the status fields follow the terminal's height.
int status_row() { return term_extent_of().height - 1; }

// Takes the row before the column, the reverse of term_put_text.
void put(std::uint8_t colour, const char* text, int row, int col) { term_put_text(col, row, -1, colour, text); }

// A name field: 13 white spaces, then the text in light blue.
void show_name_field(const char* text, int row)
{
    // Without the blanks a shorter name would leave the tail of a longer one behind.
    put(TERM_WHITE, "             ", row, 0);
    put(TERM_L_BLUE, text, row, 0);
}

// A hit-point or spell-point row: "HP  " or "MP ", the current value right
// aligned by the maximum's size, "/max" after it.
void show_points(const char* label, int now, int max, int row)
{
    term_erase(0, row, SIDEBAR_WIDTH);
    put(TERM_WHITE, label, row, 0);
    // The column is chosen so that the pair ends at cell 11. A maximum of 250 gives column 4: the
    // value fills cells 4 to 7 and "/250" cells 8 to 11.
    int c = max >= 1000 ? 3 : max >= 100 ? 4 : max < 10 ? 6 : 5;
    std::uint8_t colour = TERM_RED;
    // hp_warning counts tenths of the maximum. With a maximum of 200 and a warning of 3 the limit
    // is 60: 61 is yellow, 60 is red.
    if (now >= max)
        colour = TERM_L_GREEN;
    else if (max * settings.hp_warning / 10 < now)
        colour = TERM_YELLOW;
    char buf[32];
    format_into(buf, sizeof(buf), "%4d", now);
    put(colour, buf, row, c);
    format_into(buf, sizeof(buf), "/%d", max);
    put(TERM_L_GREEN, buf, row, c + 4);
}

// The player's glyph shows the hit points when it is the plain "@".
void colour_player_glyph()
{
    // Entry 0 supplies the player's glyph, so the monster table must be loaded before it is
    // touched.
    if (!monster_info || monster_head.record_count == 0) return;
    monster_entry& self = monster_info[0];
    if (self.display_char != '@') return;
    std::uint8_t colour = TERM_WHITE;
    if (option_on(opt::view_player_color)) {
        // The bands of the hit-point field: full, above the warning, below it.
        if (player.hp >= player.max_hp)
            colour = TERM_WHITE;
        else if (player.max_hp * settings.hp_warning / 10 < player.hp)
            colour = TERM_ORANGE;
        else
            colour = TERM_RED;
    }
    // show_hp comes here on each redraw of the hit points; the map grid is drawn again only when
    // the colour really changes.
    if (self.display_attr == colour) return;
    self.display_attr = colour;
    // The new colour is stored even when no level is ready; only the drawing is left out.
    if (level_ready) redraw_grid(player.pos_y, player.pos_x);
}

void message_window()
{
    int w = 0, h = 0;
    term_size(&w, &h);
    int count = message_count();
    for (int i = 0; i < h; i++) {
        // Message 0 goes on the bottom row and higher indexes above it: with 10 rows, message 3
        // lands on row 6.
        int row = h - 1 - i;
        // Erased before the count is tested, so rows beyond the last message end up blank.
        term_erase(0, row, 255);
        if (i < count) put(message_colour_of(i), message_text(i), row, 0);
    }
}

void room_window() { room_window_text(player_room_number()); }

// The table below holds functions without arguments, so these two wrappers fix the sheet's mode.
void sheet_basic_window() { draw_character_sheet(0); }
void sheet_flags_window() { draw_character_sheet(1); }

// Sub-window contents by window-flag bit.
constexpr std::array<void (*)(), WINDOW_CONTENTS> window_content = {
    pack_window,    equipment_window,     sheet_basic_window, sheet_flags_window, draw_effects_window, visible_monster_list,
    message_window, draw_overhead_window, recall_window,      item_detail_window, room_window,
};
// The position in the table is the window-flag bit, so a new content needs its entry at the
// matching place. This checks only the two counts; a list that is too short would compile and
// leave null pointers.
static_assert(WINDOW_CONTENTS == window_content_count);

// Draws one of the sub-window contents into the terminals that show it.
void draw_window_content(int n)
{
    for (int j = 0; j < TERM_MAX; j++) {
        terminal* t = term_windows[j];
        if (!t || !(settings.window_flags[j] & (1u << n))) continue;
        terminal* old = term_current;
        term_activate(t);
        window_content[n]();
        // Acts on the current terminal, so it has to come before the switch back.
        term_refresh();
        // Without this, later drawing meant for the main screen would go to the sub-window.
        term_activate(old);
    }
}

} // namespace

const char* player_race_name()
{
    // The readiness test comes before player_race() is called; until the tables are ready the name
    // is an empty string.
    return character_tables_ready() ? info_name(p_race_head, player_race().display_name) : "";
}
const char* player_class_name()
{
    return character_tables_ready() ? info_name(p_class_head, player_class().display_name) : "";
}

const char* player_title()
{
    // Tested before the tables, since the winner's title needs none of them.
    if (player.winner || player.lev > PY_MAX_LEVEL) return "***勝利者***";
    if (!character_tables_ready()) return "";
    // Five levels share a title: 1 to 5 give band 0, 6 gives band 1, 27 gives 26 / 5 = 5. The
    // clamp keeps high levels on the last title.
    int band = std::clamp((player.lev - 1) / 5, 0, class_title_count - 1);
    return info_text(p_class_head, player_class().titles[band]);
}

void depth_text(char* buf, std::size_t size, int depth)
{
    // Depth 0 is tested before the option, so the town is not shown as "0 ft".
    if (depth == 0)
        format_into(buf, size, "町");
    else if (option_on(opt::depth_in_feet))
        format_into(buf, size, "%d ft", depth * 50);
    else
        format_into(buf, size, "%d 階", depth);
}

void state_text(char* buf, std::size_t size)
{
    char s[16];
    // One state is shown at a time: resting hides a repeat count, and a repeat count hides
    // searching.
    if (player.rest_count) {
        // Ten bytes are two two-byte characters, five spaces and the final zero. The offsets below
        // rely on that encoding, and the zero at s[9] ends the text after the five-byte copies,
        // which bring none.
        std::memcpy(s, "休息     ", 10);
        int n = player.rest_count;
        // The count sits in character positions 4-8 after the two-cell word.
        char* p = s + 4;
        if (n > 0 && n < 1000) {
            char d[8];
            format_into(d, sizeof(d), "%5d", n);
            std::memcpy(p, d, 5);
        } else if (n >= 1000) {
            char d[8];
            // Larger counts are cut to hundreds to fit five cells: 2560 gives 25 and so " 2500".
            format_into(d, sizeof(d), "%3d00", n / 100);
            std::memcpy(p, d, 5);
        } else if (n == -1) {
            // Negative counts are modes, not turns. A value below -4 matches no branch and leaves
            // the five cells blank.
            std::memcpy(p, "*****", 5);
        } else if (n == -2) {
            std::memcpy(p, "&&&&&", 5);
        } else if (n == -3) {
            std::memcpy(p + 3, "HP", 2);
        } else if (n == -4) {
            std::memcpy(p + 3, "SP", 2);
        }
    } else if (player.repeat_count) {
        // Same rule as for resting, with three digits: 999 is shown in full, 1250 as "1200" after
        // a space.
        if (player.repeat_count < 1000)
            format_into(s, sizeof(s), "回数  %3d", player.repeat_count);
        else
            format_into(s, sizeof(s), "回数%3d00", player.repeat_count / 100);
    } else if (player.searching) {
        format_into(s, sizeof(s), "探索中   ");
    } else {
        format_into(s, sizeof(s), "         ");
    }
    copy_bounded(buf, s, size);
}

void show_race_class()
{
    show_name_field(player_race_name(), ROW_RACE);
    show_name_field(player_class_name(), ROW_CLASS);
}

void show_title() { show_name_field(player_title(), ROW_TITLE); }

void show_level()
{
    put(TERM_WHITE, player.lev < player.level_max ? "レベルx" : "レベル ", ROW_LEVEL, 0);
    // The value keeps to the field's right edge and leaves the label's
    // seventh cell (the drained mark) alone.
    char buf[16];
    format_into(buf, sizeof(buf), "%5d", player.lev);
    put(TERM_L_GREEN, buf, ROW_LEVEL, 7);
}

void show_experience()
{
    bool drained = player.exp < player.exp_max;
    std::uint8_t colour = drained ? TERM_YELLOW : TERM_L_GREEN;
    char buf[32];
    // At the top level there is no next threshold to ask for, so stars stand in for the number.
    if (player.lev >= PY_MAX_LEVEL) {
        put(TERM_L_GREEN, "次   ", ROW_EXP, 0);
        put(TERM_L_GREEN, "******* ", ROW_EXP, 5);
    } else {
        // The threshold indexed by the current level is the one that ends it; the one that began
        // it has index lev - 1, as the bar uses it.
        std::int64_t need = experience_for_level(player.lev, player.exp_factor) - player.exp;
        // Experience can already have reached the threshold; show 0 then, not a negative number.
        if (need < 0) need = 0;
        put(colour, drained ? "次x  " : "次   ", ROW_EXP, 0);
        format_into(buf, sizeof(buf), "%7ld", static_cast<long>(need));
        put(colour, buf, ROW_EXP, 5);
    }
    // The bar is drawn from the same values, so it is refreshed along with the number.
    show_experience_bar();
}

void show_experience_bar()
{
    int width = term_extent_of().width;
    // The bar runs from column 78 to the last one, brackets included. Width 82 gives two cells, so
    // the division by cells below never meets zero.
    if (width < 82) return;
    int row = status_row();
    int cells = width - 80;
    // Keeps the level in the range the thresholds are asked for, 1 to PY_MAX_LEVEL.
    int lev = std::clamp<int>(player.lev, 1, PY_MAX_LEVEL);
    // 64-bit throughout: experience near its limit times 100 does not fit 32 bits.
    std::int64_t base = lev >= 2 ? experience_for_level(lev - 1, player.exp_factor) : 0;
    std::int64_t next = experience_for_level(lev, player.exp_factor);
    // Hundredths of an experience point per cell. From 100 to 200 points over 20 cells the step is
    // 500, so 150 points fill 50 * 100 / 500 = 10 cells. The minimum of 1 keeps the divisions
    // below valid when the span is tiny.
    std::int64_t step = std::max<std::int64_t>((next - base) * 100 / cells, 1);
    std::int64_t now = std::max<std::int64_t>(player.exp - base, 0) * 100 / step;
    std::int64_t top = std::max<std::int64_t>(player.exp_max - base, 0) * 100 / step;
    put(TERM_WHITE, "[", row, 78);
    std::uint8_t lit = player.exp < player.exp_max ? TERM_YELLOW : TERM_L_GREEN;
    // Slate stars between now and top are experience lost from the peak. Rounding can push now
    // past the last cell; the loop bound keeps the stars inside the brackets.
    for (int i = 1; i <= cells; i++) {
        if (i <= now)
            put(lit, "*", row, 78 + i);
        else
            put(TERM_SLATE, i <= top ? "*" : "-", row, 78 + i);
    }
    put(TERM_WHITE, "]", row, width - 1);
}

void show_gold()
{
    put(TERM_WHITE, "＄ ", ROW_GOLD, 0);
    char buf[16];
    // Nine digits from column 3 end at cell 11, in line with the level, experience and armour
    // values.
    format_into(buf, sizeof(buf), "%9ld", static_cast<long>(player.gold));
    put(TERM_L_GREEN, buf, ROW_GOLD, 3);
}

void show_equippy()
{
    term_erase(0, ROW_EQUIPPY, SIDEBAR_WIDTH);
    for (int slot = INVEN_WIELD; slot <= last_equip_slot(); slot++) {
        worn_item o;
        // The cell stands for the slot, so an empty slot keeps its blank and does not shift the
        // ones after it.
        int col = slot - INVEN_WIELD;
        if (equipped_item(slot, &o))
            term_put_char(col, ROW_EQUIPPY, o.display_attr, o.display_char);
        else
            term_put_char(col, ROW_EQUIPPY, TERM_WHITE, ' ');
    }
}

void show_stat(int i)
{
    int row = ROW_STAT + i;
    term_erase(0, row, SIDEBAR_WIDTH);
    bool reduced = player.stat_effective[i] < player.stat_peak[i];
    put(TERM_WHITE, reduced ? stat_labels_reduced[i] : stat_labels[i], row, 0);
    std::uint8_t colour = TERM_L_GREEN;
    // Red when the effective or the current value has fallen to 0, yellow for a lesser reduction.
    if (reduced)
        colour = (player.stat_effective[i] == 0 || player.stat_current[i] == 0) ? TERM_RED : TERM_YELLOW;
    // Moves right by one cell for each one-digit number so the text ends at cell 11: 9 of 10 gives
    // column 7 and " 9/10" in cells 7 to 11.
    int col = 6 + (player.stat_peak[i] < 10 ? 1 : 0) + (player.stat_effective[i] < 10 ? 1 : 0);
    char buf[16];
    format_into(buf, sizeof(buf), " %d/%d", player.stat_effective[i], player.stat_peak[i]);
    put(colour, buf, row, col);
    // Drawn last because cell 5 is part of the row erased and labelled above.
    if (player.stat_maximum[i] == PY_STAT_LIMIT) put(TERM_WHITE, "!", row, 5);
}

void show_armour()
{
    put(TERM_WHITE, "ＡＣ   ", ROW_AC, 0);
    char buf[16];
    format_into(buf, sizeof(buf), "%5d", player.shown_ac + player.shown_to_ac);
    put(TERM_L_GREEN, buf, ROW_AC, 7);
}

void show_hp()
{
    show_points("HP  ", player.hp, player.max_hp, ROW_HP);
    // The glyph's colour depends on the same hit points, so a PR_HP redraw updates both.
    colour_player_glyph();
}

void show_sp()
{
    // Without any spell points the row is blanked, which also removes figures left from before.
    if (player.max_sp <= 0) {
        put(TERM_WHITE, "             ", ROW_SP, 0);
        return;
    }
    show_points("MP ", player.sp, player.max_sp, ROW_SP);
}

void show_health_bar()
{
    monster_health_view m{};
    if (!player.health_who) {
        term_erase(0, ROW_HEALTH, 12);
        return;
    }
    // The view is read only if monster_health succeeded, and a maximum of 0 must stop here because
    // it is the divisor below.
    if (!monster_health(player.health_who, &m) || !m.visible || player.image ||
        m.max_hp <= 0) {
        put(TERM_WHITE, "[----------]", ROW_HEALTH, 0);
        return;
    }
    // The long long factor keeps 100 * hp from overflowing an int.
    int pct = static_cast<int>(100LL * m.hp / m.max_hp);
    // At least one cell is lit even at 0 hit points: 9% gives 1, 10% gives 2, 45% gives 5, 89%
    // gives 9 and 90% gives 10.
    int n = pct <= 9 ? 1 : pct >= 90 ? 10 : pct / 10 + 1;
    std::uint8_t colour = pct >= 100 ? TERM_L_GREEN
                        : pct >= 60  ? TERM_YELLOW
                        : pct >= 25  ? TERM_ORANGE
                        : pct >= 10  ? TERM_L_RED
                                     : TERM_RED;
    // A state replaces the health colour, and the first match wins: a sleeping monster is blue
    // even if afraid.
    if (m.asleep)
        colour = TERM_BLUE;
    else if (m.calm)
        colour = TERM_SLATE;
    else if (m.afraid)
        colour = TERM_VIOLET;
    // The letter also shows just the first condition that holds; the length still tells the
    // health.
    const char* bar = m.confused  ? "cccccccccc"
                    : m.stunned   ? "ssssssssss"
                    : m.blinded   ? "bbbbbbbbbb"
                    : m.poisoned  ? "pppppppppp"
                    : m.bleeding  ? "BBBBBBBBBB"
                                  : "**********";
    put(TERM_WHITE, "[----------]", ROW_HEALTH, 0);
    // Writes only n characters, so the dashes of the frame remain for the missing health.
    term_put_text(1, ROW_HEALTH, n, colour, bar);
}

void show_disease()
{
    put(player.diseased ? TERM_ORANGE : TERM_WHITE, player.diseased ? "病気    " : "        ", ROW_DISEASE, 0);
}

void show_cut()
{
    int c = player.cut;
    const char* text = "            ";
    std::uint8_t colour = TERM_WHITE;
    // Tested from the worst down with strict limits: 1000 still falls in the second band, 1001 in
    // the first.
    if (c > 1000) {
        text = "致命傷      ";
        colour = TERM_L_RED;
    } else if (c > 200) {
        text = "ひどい深手  ";
        colour = TERM_RED;
    } else if (c > 100) {
        text = "重傷        ";
        colour = TERM_RED;
    } else if (c > 50) {
        text = "大変な傷    ";
        colour = TERM_ORANGE;
    } else if (c > 25) {
        text = "ひどい傷    ";
        colour = TERM_ORANGE;
    } else if (c > 10) {
        text = "軽傷        ";
        colour = TERM_YELLOW;
    } else if (c > 0) {
        text = "かすり傷    ";
        colour = TERM_YELLOW;
    }
    put(colour, text, ROW_CUT, 0);
}

void show_stun()
{
    int s = player.stun;
    if (s > 120)
        put(TERM_RED, "意識不明瞭  ", ROW_STUN, 0);
    else if (s > 60)
        put(TERM_ORANGE, "ひどく朦朧  ", ROW_STUN, 0);
    else if (s > 0)
        put(TERM_ORANGE, "朦朧        ", ROW_STUN, 0);
    else
        put(TERM_WHITE, "            ", ROW_STUN, 0);
}

void show_hunger()
{
    int f = player.food;
    int row = status_row();
    // The limits are exclusive. The two lowest bands share a word and differ in colour, and 2000
    // to 9999 shows nothing.
    if (f < 500)
        put(TERM_RED, "衰弱  ", row, COL_HUNGER);
    else if (f < 1000)
        put(TERM_ORANGE, "衰弱  ", row, COL_HUNGER);
    else if (f < 2000)
        put(TERM_YELLOW, "空腹  ", row, COL_HUNGER);
    else if (f < 10000)
        put(TERM_WHITE, "      ", row, COL_HUNGER);
    else if (f < 15000)
        put(TERM_L_GREEN, "満腹  ", row, COL_HUNGER);
    else
        put(TERM_GREEN, "食過ぎ", row, COL_HUNGER);
}

void show_blind()
{
    put(player.blind ? TERM_ORANGE : TERM_WHITE, player.blind ? "盲目 " : "     ", status_row(), COL_BLIND);
}

void show_confused()
{
    int c = player.confused;
    int row = status_row();
    // Highest limit first, since a value of 201 would also pass the tests below.
    if (c > 200)
        put(TERM_L_RED, "発狂     ", row, COL_CONFUSED);
    else if (c > 50)
        put(TERM_RED, "錯乱     ", row, COL_CONFUSED);
    else if (c > 25)
        put(TERM_ORANGE, "混乱     ", row, COL_CONFUSED);
    else if (c > 0)
        put(TERM_YELLOW, "当惑     ", row, COL_CONFUSED);
    else
        put(TERM_WHITE, "         ", row, COL_CONFUSED);
}

void show_afraid()
{
    int f = player.afraid;
    int row = status_row();
    if (f > 75)
        put(TERM_L_RED, "大恐慌", row, COL_AFRAID);
    else if (f > 25)
        put(TERM_RED, "恐慌  ", row, COL_AFRAID);
    else if (f > 10)
        put(TERM_ORANGE, "恐怖  ", row, COL_AFRAID);
    else if (f > 0)
        put(TERM_YELLOW, "警戒  ", row, COL_AFRAID);
    else
        put(TERM_WHITE, "      ", row, COL_AFRAID);
}

void show_poisoned()
{
    put(player.poisoned ? TERM_ORANGE : TERM_WHITE, player.poisoned ? "毒      " : "        ", status_row(),
        COL_POISONED);
}

void show_state()
{
    int row = status_row();
    // Paralysis outranks rest, repetition and searching. Its text is nine cells wide like theirs,
    // so either overwrites the other completely.
    if (player.paralyzed) {
        put(TERM_RED, "麻痺状態 ", row, COL_STATE);
        return;
    }
    char buf[16];
    state_text(buf, sizeof(buf));
    put(TERM_WHITE, buf, row, COL_STATE);
}

void show_speed()
{
    // 110 is the normal speed. The 10 added while searching means a searching character with speed
    // 100 shows nothing.
    int s = player.speed + (player.searching ? 10 : 0);
    char text[16] = "";
    std::uint8_t colour = TERM_WHITE;
    if (s > 110) {
        format_into(text, sizeof(text), "加速 (+%d)", s - 110);
        colour = TERM_L_GREEN;
    } else if (s < 110) {
        format_into(text, sizeof(text), "減速 (-%d)", 110 - s);
        colour = TERM_L_UMBER;
    }
    char buf[24];
    // Padding to ten cells wipes a longer earlier text, and fills the field with blanks at normal
    // speed.
    format_into(buf, sizeof(buf), "%-10s", text);
    put(colour, buf, status_row(), COL_SPEED);
}

void show_study()
{
    char buf[24] = "          ";
    // One digit makes ten cells and two make eleven, which still ends at cell 69, just before the
    // depth.
    if (player.new_spells) format_into(buf, sizeof(buf), "学習 (%d)  ", player.new_spells);
    put(TERM_WHITE, buf, status_row(), COL_STUDY);
}

void show_depth()
{
    int row = status_row();
    term_erase(COL_DEPTH, row, 255);
    char depth[16], buf[24];
    depth_text(depth, sizeof(depth), player.depth);
    format_into(buf, sizeof(buf), "%7s", depth);
    put(TERM_WHITE, buf, row, COL_DEPTH);
    // Erasing the rest of the row took the experience bar with it.
    show_experience_bar();
}

void show_sidebar()
{
    show_race_class();
    show_title();
    show_level();
    show_experience();
    show_gold();
    show_equippy();
    for (int i = 0; i < PY_STAT_COUNT; i++) show_stat(i);
    show_armour();
    show_hp();
    show_sp();
    // Depth lies on the status row but is drawn with this group; show_status_line does not draw
    // it.
    show_depth();
    show_health_bar();
}

void show_status_line()
{
    // Cut, stun and disease sit in the left column but belong to this group, not to show_sidebar.
    show_cut();
    show_stun();
    show_hunger();
    show_disease();
    show_blind();
    show_confused();
    show_afraid();
    show_poisoned();
    show_state();
    show_speed();
    show_study();
    show_experience_bar();
}

void run_redraws()
{
    // The bits are left set, so the drawing happens on a later call, once the screen is free.
    if (!character_ready || screen_busy) return;
    std::uint32_t& m = player.pending_redraw;
    auto take = [&m](std::uint32_t bit) {
        if (!(m & bit)) return false;
        // Cleared before the caller draws, so a request raised during the drawing is not lost.
        m &= ~bit;
        return true;
    };
    // Comes first, as it would erase anything drawn earlier. It requests nothing itself: whoever
    // sets PR_WIPE must also set the bits for what should reappear.
    if (take(PR_WIPE)) term_clear();
    if (take(PR_MAP)) draw_map();
    if (take(PR_BASIC)) {
        // The group has just covered these fields; dropping their bits saves drawing them a second
        // time below.
        m &= ~PR_SIDEBAR_FIELDS;
        show_sidebar();
    }
    if (take(PR_EQUIPPY)) show_equippy();
    if (take(PR_MISC)) show_race_class();
    if (take(PR_TITLE)) show_title();
    if (take(PR_LEV)) show_level();
    if (take(PR_EXP)) show_experience();
    if (take(PR_STATS))
        for (int i = 0; i < PY_STAT_COUNT; i++) show_stat(i);
    if (take(PR_ARMOR)) show_armour();
    if (take(PR_HP)) show_hp();
    if (take(PR_MANA)) show_sp();
    if (take(PR_GOLD)) show_gold();
    if (take(PR_DEPTH)) show_depth();
    if (take(PR_HEALTH)) show_health_bar();
    if (take(PR_EXTRA)) {
        // As with the sidebar, this must precede the tests for the single status fields.
        m &= ~PR_STATUS_FIELDS;
        show_status_line();
    }
    if (take(PR_CUT)) show_cut();
    if (take(PR_STUN)) show_stun();
    if (take(PR_HUNGER)) show_hunger();
    if (take(PR_BLIND)) show_blind();
    if (take(PR_CONFUSED)) show_confused();
    if (take(PR_AFRAID)) show_afraid();
    if (take(PR_POISONED)) show_poisoned();
    if (take(PR_DISEASE)) show_disease();
    if (take(PR_STATE)) show_state();
    if (take(PR_SPEED)) show_speed();
    if (take(PR_STUDY)) show_study();
}

void run_window_redraws()
{
    std::uint32_t shown = 0;
    for (int j = 0; j < TERM_MAX; j++)
        if (term_windows[j]) shown |= settings.window_flags[j];
    // Requests for contents that no open terminal shows are dropped here, not kept for later.
    player.pending_window &= shown;
    for (int n = 0; n < WINDOW_CONTENTS; n++) {
        std::uint32_t bit = 1u << n;
        if (!(player.pending_window & bit)) continue;
        // Cleared before drawing. If the drawing requests a content with a higher number, this
        // pass still reaches it; a lower or equal one waits for the next call.
        player.pending_window &= ~bit;
        draw_window_content(n);
    }
}

void redraw_stuff() { run_redraws(); }
void window_stuff() { run_window_redraws(); }
