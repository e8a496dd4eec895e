// Drawing the level on the main terminal: the glyph of each grid, the panel
// and its moves, the reduced map, hallucination and the world's visuals.
//   grid glyphs | drawing | reduced map | panel | hallucination | visuals
#include "world/map.h"

#include "core/random.h"
#include "core/term.h"
#include "data/flag_names.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/world_info.h"
#include "persist/pref.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/populate.h"
#include "world/trap.h"

#include <array>
#include <cstdlib>

// Turns grids into glyphs and puts them on the terminal, either full size through a scrolling
// panel or squeezed into a framed map. A glyph is built in layers: the feature, then traps and
// objects, then the occupant, each able to keep part of what lies below, while the bare feature is
// also handed out as the background for tiles. Panel moves end in one function that clamps the
// corner and requests a redraw without drawing. Hallucination swaps in random glyphs at several
// layers.
bool map_use_tiles = false;
// When set, light and shade on floors and granite are shown by stepping the character by 1 or 2
// instead of changing the colour, so the shaded pictures must follow the plain one in the tile
// set.
bool map_new_tiles = false;

namespace {

struct glyph {
    std::uint8_t attr;
    std::uint8_t ch;
};

// Feature codes in the order the reduced map ranks them; other glyphs rank 20.
struct map_priority {
    std::uint8_t feat;
    std::uint8_t priority;
};
constexpr std::array<map_priority, 15> map_priority_table = {{
    {0, 2}, {1, 5}, {16, 10}, {19, 11}, {18, 12}, {17, 13}, {4, 15}, {5, 15},
    {6, 17}, {7, 17}, {8, 17}, {23, 19}, {22, 19}, {2, 25}, {3, 25},
}};

constexpr char monster_symbols[] = "abcdefghijklmnopqrstuvwyzBCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char object_symbols[] = "?/|\\\"!$()_-=[]{},~*";
// The hallucination functions draw indices with the fixed bounds 50 and 19, so changing either
// string means changing its bound too. The 1 taken off is the terminator.
static_assert(sizeof(monster_symbols) - 1 == 50 && sizeof(object_symbols) - 1 == 19);

glyph feature_glyph(int f)
{
    if (!terrain_info || f < 0 || f >= terrain_head.record_count) return {TERM_WHITE, ' '};
    const terrain_entry& t = terrain_info[f];
    return {t.display_attr, t.display_char ? t.display_char : static_cast<std::uint8_t>(' ')};
}

std::uint8_t feature_default_char(int f)
{
    if (!terrain_info || f < 0 || f >= terrain_head.record_count) return ' ';
    return terrain_info[f].default_char;
}

// feature_part draws the glyph of the feature returned here, which lets one terrain look like
// another. A code outside the table stands for itself.
int mimic_of(int f)
{
    if (!terrain_info || f < 0 || f >= terrain_head.record_count) return f;
    return terrain_info[f].mimic;
}

// Record 0 of the monster table supplies the player's look; '@' serves while the table is absent
// or gives no character.
glyph player_glyph()
{
    if (monster_info && monster_head.record_count > 0 && monster_info[0].display_char)
        return {monster_info[0].display_attr, monster_info[0].display_char};
    return {TERM_WHITE, '@'};
}

std::uint8_t pile_char()
{
    if (kind_info && kind_head.record_count > 0 && kind_info[0].display_char) return kind_info[0].display_char;
    return '&';
}

// Both bytes need their high bit: 0x81 with 0x85 is a tile, 0x81 with 0x61 is not.
bool is_tile(std::uint8_t a, std::uint8_t c) { return (a & 0x80) && (c & 0x80); }

// The feature part of a grid's glyph.
glyph feature_part(int y, int x)
{
    bool hallucinating = player.image > 0;
    int f = grid_feat[y][x];
    std::uint8_t flags = grid_flags[y][x];
    // Comes before the remembered test, so about one grid in 256 shows a phantom even where
    // nothing is known. The draw is made last, only when the other conditions hold.
    if (hallucinating && f <= 30 && random_cosmetic(256) == 0) {
        glyph g;
        hallucination_glyph(&g.attr, &g.ch);
        return g;
    }
    if (f > FEAT_FLOOR) {
        if (!(flags & grid_remembered)) return feature_glyph(FEAT_NONE);
        int m = mimic_of(f);
        glyph g = feature_glyph(m);
        // Shades walls that are remembered but out of view, and only while they are white, so a
        // wall given another colour keeps it. With new tiles the character rises by 1 when blind
        // or with view_bright_lite, otherwise by 2.
        if (option_on(opt::view_granite_lite) && feat_is_wall(m) && g.attr == TERM_WHITE && !(flags & grid_seen)) {
            if (player.blind) {
                if (map_new_tiles) g.ch++; else g.attr = TERM_L_DARK;
            } else if (option_on(opt::view_bright_lite)) {
                if (map_new_tiles) g.ch++; else g.attr = TERM_SLATE;
            } else if (map_new_tiles) {
                g.ch = static_cast<std::uint8_t>(g.ch + 2);
            }
        }
        return g;
    }
    if (!(flags & (grid_remembered | grid_seen))) return feature_glyph(FEAT_NONE);
    glyph g = feature_glyph(FEAT_FLOOR);
    // A floor in view changes only if it is unlit, turning yellow. One out of view goes dark if it
    // is unlit or the player is blind, else slate. A floor of another colour is left alone unless
    // new tiles are in use.
    if (option_on(opt::view_special_lite) && (g.attr == TERM_WHITE || map_new_tiles)) {
        if (flags & grid_seen) {
            if (!(flags & grid_lit) && option_on(opt::view_yellow_lite)) {
                if (map_new_tiles) g.ch = static_cast<std::uint8_t>(g.ch + 2); else g.attr = TERM_YELLOW;
            }
        } else if (player.blind || !(flags & grid_lit)) {
            if (map_new_tiles) g.ch++; else g.attr = TERM_L_DARK;
        } else if (option_on(opt::view_bright_lite)) {
            if (map_new_tiles) g.ch++; else g.attr = TERM_SLATE;
        }
    }
    return g;
}

// Traps and objects over the feature.
void add_traps_and_objects(int y, int x, glyph& g)
{
    const trap_record* trap = trap_at(y, x);
    bool trap_known = trap && trap->visible;
    // One red pile sign stands for trap and object together. The early return keeps the trap's
    // glyph from replacing it further down.
    if (option_on(opt::show_trap_piles) && trap_known && grid_object[y][x]) {
        g = {TERM_L_RED, pile_char()};
        return;
    }
    glyph o;
    if (floor_object_glyph(y, x, &o.attr, &o.ch)) {
        if (player.image > 0) hallucination_object_glyph(&o.attr, &o.ch);
        g = o;
    }
    // Drawn after the object, so without show_trap_piles a known trap covers what lies on it.
    // TRAPFLAG_ATTR_CLEAR keeps the colour from below and changes only the character.
    if (trap_known && (grid_flags[y][x] & (grid_remembered | grid_seen)) && trap_info &&
        trap->kind < trap_head.record_count) {
        const trap_entry& k = trap_info[trap->kind];
        g.ch = k.display_char;
        if (!(k.flags & TRAPFLAG_ATTR_CLEAR)) g.attr = k.display_attr;
    }
}

// The occupant over everything else.
void add_occupant(int y, int x, glyph& g)
{
    int who = grid_monster[y][x];
    if (who < 0) {
        // While running with hidden_player set, the grid beneath shows through instead of the
        // player.
        if (!(player.running && option_on(opt::hidden_player))) g = player_glyph();
        return;
    }
    if (who == 0) return;
    monster_look look;
    if (visible_monster_look(who, map_use_tiles, &look)) {
        glyph m = {look.attr, look.ch};
        // The order of these cases decides: hallucination overrules everything, and a tile is kept
        // whole before any colour change is considered.
        if (player.image > 0) {
            hallucination_monster_glyph(&m.attr, &m.ch);
        } else if (option_on(opt::avoid_other) || is_tile(m.attr, m.ch)) {
            // as it is
        } else if (look.flags1 & MON1_ATTR_MULTI) {
            // Picks a new colour from 1 to 15 at each drawing and records it for the monster, so
            // the level redraws with changing colours.
            m.attr = static_cast<std::uint8_t>(1 + random_cosmetic(15));
            set_monster_shown_attr(who, m.attr);
        } else if (!(look.flags1 & (MON1_ATTR_CLEAR | MON1_CHAR_CLEAR)) || is_tile(g.attr, g.ch)) {
            // as it is
        } else if ((look.flags1 & MON1_ATTR_CLEAR) && (look.flags1 & MON1_CHAR_CLEAR)) {
            // A monster with both clear flags looks just like its grid. With one flag it borrows
            // only that half, but over a tile it borrows nothing, because half a tile pair is no
            // picture.
            m = g;
        } else if (look.flags1 & MON1_CHAR_CLEAR) {
            m.ch = g.ch;
        } else {
            m.attr = g.attr;
        }
        g = m;
        return;
    }
    // A neighbour that is sensed but has no look to draw only tints its grid. A blank character
    // becomes the floor's, since a colour alone would not show on a blank.
    if (player.senses_adjacent && std::abs(y - player.pos_y) <= 1 && std::abs(x - player.pos_x) <= 1 &&
        monster_unseen(who)) {
        g.attr = map_use_tiles ? TERM_DARK : TERM_BLUE;
        if (g.ch == feature_default_char(FEAT_NONE)) g.ch = feature_default_char(FEAT_FLOOR);
    }
}

// Screen coordinates come column first and level coordinates row first, so the two pairs are
// easily swapped.
void queue_glyph(int sx, int sy, int y, int x)
{
    std::uint8_t a, c, ba, bc;
    grid_glyph(y, x, &a, &c, &ba, &bc);
    // A glyph without a character still replaces what the cell showed.
    if (!c) {
        a = TERM_WHITE;
        c = ' ';
    }
    if (map_use_tiles)
        term_draw_tile(sx, sy, a, c, ba, bc);
    else
        term_draw_cell(sx, sy, a, c);
}

} // namespace

// --- Grid glyphs -------------------------------------------------------------

void grid_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch, std::uint8_t* back_attr, std::uint8_t* back_ch)
{
    if (!in_level(y, x)) {
        glyph g = feature_glyph(FEAT_NONE);
        *attr = g.attr;
        *ch = g.ch;
        if (back_attr) *back_attr = g.attr;
        if (back_ch) *back_ch = g.ch;
        return;
    }
    glyph g = feature_part(y, x);
    // The background has to be copied before the next layers change g. Both back pointers may be
    // null, for callers that want only the top glyph.
    if (back_attr) *back_attr = g.attr;
    if (back_ch) *back_ch = g.ch;
    add_traps_and_objects(y, x, g);
    add_occupant(y, x, g);
    *attr = g.attr;
    *ch = g.ch;
}

// --- Drawing -----------------------------------------------------------------

int panel_rows()
{
    // Two rows and 14 columns of the terminal stay outside the map, so an 80 by 24 screen shows 22
    // by 66 grids.
    return term_extent_of(term_screen).height - 2;
}

int panel_cols()
{
    return term_extent_of(term_screen).width - 14;
}

void redraw_grid(int y, int x)
{
    if (!term_current || !in_level(y, x)) return;
    // Level to screen: take off the panel's corner, then add the map's offset. Grids outside the
    // panel are dropped below.
    int sy = y - player.panel_row + MAP_ROW;
    int sx = x - player.panel_col + MAP_COL;
    if (sy < MAP_ROW || sy >= MAP_ROW + panel_rows() || sx < MAP_COL || sx >= MAP_COL + panel_cols()) return;
    queue_glyph(sx, sy, y, x);
}

void draw_map()
{
    if (!term_current) return;
    int rows = panel_rows(), cols = panel_cols();
    for (int sy = 0; sy < rows; sy++) {
        int y = sy + player.panel_row;
        for (int sx = 0; sx < cols; sx++) {
            int x = sx + player.panel_col;
            // Cells past the level's edge are skipped, not blanked, so they keep what they showed
            // before.
            if (in_level(y, x)) queue_glyph(sx + MAP_COL, sy + MAP_ROW, y, x);
        }
    }
}

void cursor_to_player()
{
    if (!term_current) return;
    int sy = player.pos_y - player.panel_row + MAP_ROW;
    int sx = player.pos_x - player.panel_col + MAP_COL;
    term_goto(sx, sy);
}

// --- Reduced map ----------------------------------------------------------

void draw_reduced_map(int* player_row, int* player_col)
{
    *player_row = *player_col = 0;
    if (!term_current || player.level_height == 0 || player.level_width == 0) return;
    int cols, rows;
    term_size(&cols, &rows);
    // Two rows and two columns are left for the frame. The map is never enlarged: a level smaller
    // than the terminal is drawn one to one.
    int height = rows - 2 < player.level_height ? rows - 2 : player.level_height;
    int width = cols - 2 < player.level_width ? cols - 2 : player.level_width;
    if (height < 1 || width < 1) return;

    // Shading would alter glyphs so that the priority lookup below no longer matched them, hence
    // both options are switched off and restored at the end. Any return added in between must
    // restore them too.
    bool special = option_on(opt::view_special_lite);
    bool granite = option_on(opt::view_granite_lite);
    set_option(opt::view_special_lite, false);
    set_option(opt::view_granite_lite, false);

    static std::uint8_t priority[MAX_LEVEL_HEIGHT][MAX_LEVEL_WIDTH];
    for (int y = 1; y <= height; y++) {
        for (int x = 1; x <= width; x++) {
            term_draw_cell(x, y, TERM_WHITE, ' ');
            priority[y - 1][x - 1] = 0;
        }
    }
    term_draw_cell(0, 0, TERM_WHITE, '+');
    term_draw_cell(width + 1, 0, TERM_WHITE, '+');
    term_draw_cell(0, height + 1, TERM_WHITE, '+');
    term_draw_cell(width + 1, height + 1, TERM_WHITE, '+');
    for (int x = 1; x <= width; x++) {
        term_draw_cell(x, 0, TERM_WHITE, '-');
        term_draw_cell(x, height + 1, TERM_WHITE, '-');
    }
    for (int y = 1; y <= height; y++) {
        term_draw_cell(0, y, TERM_WHITE, '|');
        term_draw_cell(width + 1, y, TERM_WHITE, '|');
    }

    for (int y = 0; y < player.level_height; y++) {
        // Several level rows share one map row: with 66 rows squeezed into 22, rows 0-2 land on 0
        // and row 65 on 21. As y stays below level_height, the result stays below height.
        int row = y * height / player.level_height;
        for (int x = 0; x < player.level_width; x++) {
            int col = x * width / player.level_width;
            std::uint8_t a, c;
            grid_glyph(y, x, &a, &c);
            int p = 20;
            // Ranks by appearance, not by feature code, and the first match counts. A monster or
            // object normally matches nothing and keeps 20, which beats every feature in the table
            // except those ranked 25.
            for (const map_priority& m : map_priority_table) {
                glyph f = feature_glyph(m.feat);
                if (f.attr == a && f.ch == c) {
                    p = m.priority;
                    break;
                }
            }
            // Being strict, the test leaves the first of several equal glyphs in place; a later
            // one needs a higher rank to replace it.
            if (p > priority[row][col]) {
                term_draw_cell(col + 1, row + 1, a, c);
                priority[row][col] = static_cast<std::uint8_t>(p);
            }
        }
    }

    // Drawn last and outside the ranking, so the player is always visible. The 1 added steps over
    // the frame.
    glyph pg = player_glyph();
    *player_row = 1 + player.pos_y * height / player.level_height;
    *player_col = 1 + player.pos_x * width / player.level_width;
    term_draw_cell(*player_col, *player_row, pg.attr, pg.ch);

    set_option(opt::view_special_lite, special);
    set_option(opt::view_granite_lite, granite);
}

void draw_overhead_window()
{
    if (!level_ready) return;
    term_clear();
    int row, col;
    // Hands back row before column, while term_goto takes the column first. Both are 0 if the
    // terminal is too small for a map.
    draw_reduced_map(&row, &col);
    term_goto(col, row);
}

// --- Panel ---------------------------------------------------------------

bool set_panel(int row, int col)
{
    // Keeps the panel inside the level: with 66 level rows and 22 shown, a request for row 50
    // becomes 44. A level smaller than the panel starts at 0.
    int rows = panel_rows(), cols = panel_cols();
    if (player.level_height < rows) row = 0;
    else if (row > player.level_height - rows) row = player.level_height - rows;
    if (row < 0) row = 0;
    if (player.level_width < cols) col = 0;
    else if (col > player.level_width - cols) col = player.level_width - cols;
    if (col < 0) col = 0;
    // An unchanged corner returns false and requests no redraw, so callers may ask freely.
    if (row == player.panel_row && col == player.panel_col) return false;
    player.panel_row = static_cast<std::int16_t>(row);
    player.panel_col = static_cast<std::int16_t>(col);
    player.pending_redraw |= PR_MAP;
    player.pending_window |= PW_OVERHEAD;
    return true;
}

// Steps by whole panels until the position is in view, then clamps: from row 0 with 22 rows shown,
// y = 50 leads to row 44.
bool page_panel_to(int y, int x)
{
    int rows = panel_rows(), cols = panel_cols();
    int row = player.panel_row, col = player.panel_col;
    // Bounded so a position far outside the level cannot spin.
    for (int i = 0; i < 256 && y >= row + rows; i++) row += rows;
    for (int i = 0; i < 256 && y < row; i++) row -= rows;
    for (int i = 0; i < 256 && x >= col + cols; i++) col += cols;
    for (int i = 0; i < 256 && x < col; i++) col -= cols;
    return set_panel(row, col);
}

bool shift_panel(int dir)
{
    if (dir < 0 || dir > 9) return false;
    return set_panel(player.panel_row + dir_dy[dir] * 11, player.panel_col + dir_dx[dir] * 33);
}

bool recenter_panel()
{
    // These are full terminal sizes again, so the margins below count from there: with 24 rows, 22
    // are visible and the last two trigger a move.
    int rows = panel_rows() + 2, cols = panel_cols() + 14;
    int py = player.pos_y, px = player.pos_x;
    bool centre = option_on(opt::center_player) && !(player.running && option_on(opt::run_avoid_center));
    int row = player.panel_row, col = player.panel_col;

    // With centring the panel follows each step. Otherwise it moves only when the player is within
    // two rows of an edge, to a multiple of 11: at y = 40 it starts at row 33, before clamping.
    if (centre && py != player.panel_row + (rows - 2) / 2)
        row = py - (rows - 2) / 2;
    else if (py < player.panel_row + 2 || py >= player.panel_row + rows - 4)
        row = ((py - 5) / 11) * 11;

    // The same for columns, with a margin of four and multiples of 33: at x = 100 the panel starts
    // at column 66, before clamping.
    if (centre && px != player.panel_col + (cols - 14) / 2)
        col = px - (cols - 14) / 2;
    else if (px < player.panel_col + 4 || px >= player.panel_col + cols - 18)
        col = ((px - 16) / 33) * 33;

    bool moved = set_panel(row, col);
    // Centring would move the panel at nearly every step, so it does not count as a disturbance.
    if (moved && option_on(opt::disturb_panel) && !option_on(opt::center_player)) disturb(false);
    return moved;
}

// --- Hallucination -----------------------------------------------------------

void hallucination_monster_glyph(std::uint8_t* attr, std::uint8_t* ch)
{
    *ch = static_cast<std::uint8_t>(monster_symbols[random_cosmetic(50)]);
    *attr = static_cast<std::uint8_t>(1 + random_cosmetic(15));
}

void hallucination_object_glyph(std::uint8_t* attr, std::uint8_t* ch)
{
    *ch = static_cast<std::uint8_t>(object_symbols[random_cosmetic(19)]);
    *attr = static_cast<std::uint8_t>(1 + random_cosmetic(15));
}

void hallucination_glyph(std::uint8_t* attr, std::uint8_t* ch)
{
    // Draws of 75 to 99 give an object, so one phantom in four is an object and the rest are
    // monsters.
    if (random_cosmetic(100) > 74)
        hallucination_object_glyph(attr, ch);
    else
        hallucination_monster_glyph(attr, ch);
}

// --- Visuals ---------------------------------------------------------------

void reset_world_visuals()
{
    // Restores the drawn glyphs from the defaults, which are left untouched. A table that is not
    // there is skipped, so the call works before the data is loaded.
    for (int f = 0; terrain_info && f < terrain_head.record_count; f++) {
        terrain_info[f].display_attr = terrain_info[f].default_attr;
        terrain_info[f].display_char = terrain_info[f].default_char;
    }
    for (int k = 0; trap_info && k < trap_head.record_count; k++) {
        trap_info[k].display_attr = trap_info[k].default_attr;
        trap_info[k].display_char = trap_info[k].default_char;
    }
}
