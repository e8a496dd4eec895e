// Drawing the level on the main terminal from the grid arrays.
#include "world/map.h"

#include "core/term.h"
#include "player/player.h"
#include "world/cave.h"
#include "world/game.h"

namespace {

struct glyph {
    std::uint8_t attr;
    char ch;
};

// The look of each feature code on a bare data tree.
glyph feature_glyph(int feat)
{
    if (feat == FEAT_NONE) return {TERM_WHITE, ' '};
    if (feat == FEAT_FLOOR) return {TERM_WHITE, '.'};
    if (feat == FEAT_LESS) return {TERM_WHITE, '<'};
    if (feat == FEAT_MORE) return {TERM_WHITE, '>'};
    if (feat == FEAT_OPEN || feat == FEAT_BROKEN) return {TERM_UMBER, '\''};
    if (feat >= FEAT_CLOSED && feat < FEAT_SECRET) return {TERM_UMBER, '+'};
    if (feat == FEAT_RUBBLE) return {TERM_UMBER, ':'};
    if (feat >= 18 && feat <= 23) return {feat >= 20 ? TERM_ORANGE : TERM_SLATE, '%'};
    if (feat >= FEAT_PERM && feat < FEAT_SHOP) return {TERM_L_WHITE, '#'};
    if (feat >= FEAT_SECRET && feat < FEAT_PERM) return {TERM_WHITE, '#'};
    return {TERM_WHITE, static_cast<char>('1' + (feat - FEAT_SHOP) % 10)};
}

int screen_rows()
{
    int w, h;
    term_size(&w, &h);
    return h;
}

int screen_cols()
{
    int w, h;
    term_size(&w, &h);
    return w;
}

} // namespace

void grid_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch)
{
    glyph g = {TERM_WHITE, ' '};
    if (grid_flags[y][x] & (grid_remembered | grid_seen)) g = feature_glyph(grid_feat[y][x]);
    if (grid_monster[y][x] < 0) g = {TERM_WHITE, '@'};
    *attr = g.attr;
    *ch = static_cast<std::uint8_t>(g.ch);
}

void redraw_grid(int y, int x)
{
    int sy = y - player.panel_row + MAP_ROW;
    int sx = x - player.panel_col + MAP_COL;
    if (sy < MAP_ROW || sy > screen_rows() - 2 || sx < MAP_COL || sx > screen_cols() - 2) return;
    std::uint8_t a, c;
    grid_glyph(y, x, &a, &c);
    term_draw_cell(sx, sy, a, c);
}

void draw_map()
{
    int rows = screen_rows();
    int cols = screen_cols();
    for (int sy = MAP_ROW; sy <= rows - 2; sy++) {
        for (int sx = MAP_COL; sx <= cols - 2; sx++) {
            int y = sy - MAP_ROW + player.panel_row;
            int x = sx - MAP_COL + player.panel_col;
            if (!in_level(y, x)) continue;
            std::uint8_t a, c;
            grid_glyph(y, x, &a, &c);
            term_draw_cell(sx, sy, a, c);
        }
    }
}

void cursor_to_player()
{
    int sy = player.pos_y - player.panel_row + MAP_ROW;
    int sx = player.pos_x - player.panel_col + MAP_COL;
    term_goto(sx, sy);
}
