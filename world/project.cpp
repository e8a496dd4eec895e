// The projection engine: the kind colours and missile pictures, the start
// grid, the traced path, the ring list of reached grids, the drawn missile
// and explosion, and the handler walk (grid, objects, monsters, player).
#include "world/project.h"

#include "core/term.h"
#include "monster/monster.h"
#include "persist/pref.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/view.h"

// Carries one missile, beam or ball from its source to its effects. fire_projection first settles
// where the projection stops, then collects the affected grids into a grid_list, animates them,
// and only then passes the finished list to the handlers, so nothing a handler changes can alter
// which grids are hit. The helpers before it map grids to screen cells and pace the animation. The
// struck_ variables are shared state: they are cleared just before the monster walk and read right
// after it to pick a monster for the health display.
int struck_count = 0;
int struck_y = 0, struck_x = 0;

namespace {

// Missile and explosion colours by kind; kinds 29-61 are white.
constexpr std::array<std::uint8_t, PROJECTION_KIND_COUNT> kind_colours = {
    1,                                  // 0, unused
    1, 10, 8, 8, 3, 8, 2, 4, 6, 1,      // arrow .. ice
    9, 9, 7, 14, 2, 6, 4, 1, 5, 13,     // gravity .. disease
    3, 8, 11, 7, 12, 13, 10, 10,        // light .. disenchantment
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// These two checks tie the table's order to the enum: an entry inserted or dropped before either
// kind shifts the colours and stops the build.
static_assert(kind_colours[static_cast<int>(projection_kind::time)] == 14);
static_assert(kind_colours[static_cast<int>(projection_kind::disenchantment)] == 10);

// The grids one projection reaches, in ring order.
struct grid_list {
    // Coordinates are stored in parallel arrays, and only the first count entries are meaningful.
    std::array<std::uint8_t, PROJECT_MAX_GRIDS> y, x;
    int count = 0;
    // ring[d + 1]: grids listed at distance d or less.
    std::array<std::uint8_t, PROJECT_MAX_RADIUS + 2> ring{};

    bool full() const { return count >= PROJECT_MAX_GRIDS; }
    void add(int gy, int gx)
    {
        // Grids beyond the capacity are silently dropped, so a long beam or a large ball loses its
        // last grids rather than writing past the arrays.
        if (full()) return;
        y[count] = static_cast<std::uint8_t>(gy);
        x[count] = static_cast<std::uint8_t>(gx);
        count++;
    }
};

// The screen cell of a level grid on the map panel; false when off it.
bool panel_cell(int y, int x, int* sx, int* sy)
{
    if (!term_current) return false;
    *sy = y - player.panel_row + MAP_ROW;
    *sx = x - player.panel_col + MAP_COL;
    return *sy >= MAP_ROW && *sy < MAP_ROW + panel_rows() && *sx >= MAP_COL && *sx < MAP_COL + panel_cols();
}

bool drawable(int y, int x, int* sx, int* sy)
{
    // The view test comes first, so sx and sy stay unset for a grid out of view; callers use them
    // only after a true result.
    return (grid_flags[y][x] & grid_in_view) && panel_cell(y, x, sx, sy);
}

void refresh_if_fresh()
{
    if (option_on(opt::fresh_before)) term_refresh();
}

void pause_for(int msec)
{
    if (msec > 0) term_extra(TERM_XTRA_DELAY, msec);
}

using handler = bool (*)(int who, int d, int y, int x, int damage, projection_kind kind);

// Hands every listed grid to one handler with its ring distance.
bool walk_grids(const grid_list& list, handler h, int who, int damage, projection_kind kind)
{
    // Results are accumulated without stopping early, since every listed grid must reach the
    // handler even after one has reported something.
    bool notice = false;
    int d = 0;
    for (int i = 0; i < list.count; i++) {
        while (d + 1 < static_cast<int>(list.ring.size()) && i >= list.ring[d + 1]) d++;
        if (h(who, d, list.y[i], list.x[i], damage, kind)) notice = true;
    }
    return notice;
}

} // namespace

int projection_colour(projection_kind kind)
{
    const int k = static_cast<int>(kind);
    // A kind outside the table falls back to colour 1, the same white as the unlisted kinds.
    if (k < 0 || k >= PROJECTION_KIND_COUNT) return 1;
    return kind_colours[k];
}

void bolt_glyph(int y0, int x0, int y, int x, projection_kind kind, std::uint8_t* attr, std::uint8_t* ch)
{
    // The picture is the direction block plus the kind's colour. A step from (10,10) to (10,11)
    // keeps its row, so time (colour 14) uses entry 80 + 14 = 94. Equal positions give the block
    // at 48, used for explosions and beam trails; a step that fits no direction also keeps 48.
    int base = 48;
    if (y0 == y && x0 == x) base = 48;
    else if (x0 == x) base = 64;
    else if (y0 == y) base = 80;
    else if (y - y0 == x0 - x) base = 96;
    else if (y - y0 == x - x0) base = 112;
    const int entry = base + projection_colour(kind);
    *attr = special_attr[entry];
    *ch = special_char[entry];
}

bool fire_projection(int who, int radius, int y, int x, int damage, projection_kind kind, int flags)
{
    // The delay grows with the square of the setting: a factor of 3 waits 9 milliseconds a step,
    // and 0 skips the wait.
    const int delay = settings.delay_factor * settings.delay_factor;
    const bool drawing = !player.blind && !(flags & proj_hide);
    // The clamp keeps ring[radius + 1] inside the ring array.
    if (radius < 0) radius = 0;
    if (radius > PROJECT_MAX_RADIUS) radius = PROJECT_MAX_RADIUS;

    // The start grid.
    int y1 = y, x1 = x;
    // A jump leaves the start on the target, so the effect appears there without travelling from
    // its source.
    if (flags & proj_jump) {
        flags &= ~proj_jump;
    } else if (who == WHO_PLAYER) {
        y1 = player.pos_y;
        x1 = player.pos_x;
    } else if (who > 0) {
        // If the slot yields no monster, the start stays on the target.
        if (const monster_record* m = monster_at_slot(who)) {
            y1 = m->pos_y;
            x1 = m->pos_x;
        }
    }
    // With start and target equal there is no direction in which to continue past the target.
    if ((flags & proj_through) && y1 == y && x1 == x) flags &= ~proj_through;
    if (!in_level(y1, x1)) return false;

    grid_list list;
    if (flags & proj_beam) list.add(y1, x1);

    // The traced path, drawn grid by grid.
    std::array<std::uint16_t, PROJECT_RANGE + 2> path{};
    const int steps = trace_path(path.data(), PROJECT_RANGE, y1, x1, y, x, flags & (PATH_THROUGH | PATH_STOP));
    int cy = y1, cx = x1;
    bool drawn = false;
    for (int i = 0; i < steps; i++) {
        const int gy = grid_row(path[i]), gx = grid_col(path[i]);
        // A ball stops in front of a sight-blocking grid, leaving cy, cx on the last open one as
        // its centre. With radius 0 the projection enters the blocking grid and can affect it.
        if ((grid_flags[gy][gx] & grid_blocks_sight) && radius > 0) break;
        if (flags & proj_beam) list.add(gy, gx);
        if (drawing) {
            int sx, sy;
            if (drawable(gy, gx, &sx, &sy)) {
                std::uint8_t a, c;
                bolt_glyph(cy, cx, gy, gx, kind, &a, &c);
                term_draw_cell(sx, sy, a, c);
                term_goto(sx, sy);
                refresh_if_fresh();
                pause_for(delay);
                // The map glyph is put back after the pause, so the missile appears to move; a
                // beam then draws its trail over it.
                redraw_grid(gy, gx);
                refresh_if_fresh();
                if (flags & proj_beam) {
                    bolt_glyph(gy, gx, gy, gx, kind, &a, &c);
                    term_draw_cell(sx, sy, a, c);
                }
                drawn = true;
            } else if (drawn) {
                // Once the missile has been seen, grids out of view still cost a pause, which
                // keeps its speed even.
                pause_for(delay);
            }
        }
        // The previous grid gives the next step its direction, and after the loop it is the centre
        // of the explosion.
        cy = gy;
        cx = gx;
    }

    // The beam's grids all lie at distance 0; the centre is listed again below.
    if ((flags & proj_beam) && list.count > 0) list.count--;

    // The rings of the explosion, each grid in sight of the centre and inside
    // the level's interior (a ball at the edge never reaches past the border).
    for (int d = 0; d <= radius; d++) {
        for (int gy = cy - d; gy <= cy + d; gy++) {
            for (int gx = cx - d; gx <= cx + d; gx++) {
                if (list.full()) break;
                if (!in_level_interior(gy, gx) && !(d == 0 && in_level(gy, gx))) continue;
                // Each pass over the square keeps only grids at exactly distance d, so no grid is
                // listed in two rings and the list stays in ring order.
                if (grid_distance(cy, cx, gy, gx) != d) continue;
                if (!line_of_sight(cy, cx, gy, gx)) continue;
                list.add(gy, gx);
            }
        }
        list.ring[d + 1] = static_cast<std::uint8_t>(list.count);
    }
    // Unused outer rings repeat the final total. With radius 1 and 9 grids, ring[2] and everything
    // after it hold 9.
    for (int d = radius + 1; d + 1 < static_cast<int>(list.ring.size()); d++) list.ring[d + 1] = list.ring[radius + 1];
    if (list.count == 0) return false;

    // The explosion, ring by ring.
    if (drawing) {
        bool exploded = false;
        int centre_sx = 0, centre_sy = 0;
        const bool centre_on_panel = panel_cell(cy, cx, &centre_sx, &centre_sy);
        // The index runs on across the rings, so each ring draws only its own grids.
        int i = 0;
        for (int d = 0; d <= radius; d++) {
            for (; i < list.ring[d + 1]; i++) {
                int sx, sy;
                if (!drawable(list.y[i], list.x[i], &sx, &sy)) continue;
                std::uint8_t a, c;
                bolt_glyph(list.y[i], list.x[i], list.y[i], list.x[i], kind, &a, &c);
                term_draw_cell(sx, sy, a, c);
                exploded = true;
            }
            if (centre_on_panel) term_goto(centre_sx, centre_sy);
            refresh_if_fresh();
            if (drawn || exploded) pause_for(delay);
        }
        if (exploded) {
            // The blast stays on screen until all rings are shown, then every drawable grid is
            // restored at once.
            for (int j = 0; j < list.count; j++) {
                int sx, sy;
                if (drawable(list.y[j], list.x[j], &sx, &sy)) redraw_grid(list.y[j], list.x[j]);
            }
            if (centre_on_panel) term_goto(centre_sx, centre_sy);
            refresh_if_fresh();
        }
    }

    bool notice = false;
    if (flags & proj_grid) {
        if (walk_grids(list, affect_grid, who, damage, kind)) notice = true;
        // Pending updates caused by the grid handlers run before objects and monsters are dealt
        // with.
        update_stuff();
    }
    if (flags & proj_item) {
        if (walk_grids(list, affect_objects, who, damage, kind)) notice = true;
    }
    if (flags & proj_kill) {
        struck_count = 0;
        struck_y = struck_x = 0;
        if (walk_grids(list, affect_monster, who, damage, kind)) notice = true;
        if (who == WHO_PLAYER && struck_count == 1 && in_level(struck_y, struck_x)) {
            const int m_idx = grid_monster[struck_y][struck_x];
            // The monster is looked up again after the walk and may be gone, so the pointer is
            // checked before the health display follows it.
            const monster_record* m = monster_at_slot(m_idx);
            if (m && m->visible) {
                player.health_who = static_cast<std::int16_t>(m_idx);
                player.pending_redraw |= PR_HEALTH;
                player.pending_window |= PW_MONSTER;
            }
        }
        if (walk_grids(list, affect_player, who, damage, kind)) notice = true;
    }
    return notice;
}
