// The spell routines built directly on the projection engine (missiles in a
// direction, projections around the player and onto every monster in view),
// lighting and darkening rooms, and making stairs.
//   missiles | around the player | rooms | stairs
#include "world/spells.h"

#include "core/random.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/populate.h"
#include "world/room_desc.h"

#include <array>

namespace {

using pk = projection_kind;

// The usable target for direction 5.
bool aimed_at_target(int dir, int* y, int* x)
{
    // y and x are written only when this returns true; on false the caller must work out an end
    // grid itself.
    if (dir != 5 || !target_still_valid()) return false;
    *y = target.row;
    *x = target.col;
    return true;
}

// The grid `steps` grids from the player along a direction.
void along(int dir, int steps, int* y, int* x)
{
    // A direction outside 0-9 uses entry 5, which keeps the table index in range. The resulting
    // grid is not checked against the level and may lie outside it.
    const auto d = static_cast<std::size_t>(dir >= 0 && dir <= 9 ? dir : 5);
    *y = player.pos_y + steps * dir_dy[d];
    *x = player.pos_x + steps * dir_dx[d];
}

bool around_player(int radius, pk kind, int damage, int flags)
{
    return fire_projection(WHO_PLAYER, radius, player.pos_y, player.pos_x, damage, kind, flags);
}

} // namespace

// --- Missiles ----------------------------------------------------------------

bool cast_ball(pk kind, int dir, int damage, int radius)
{
    // With a target the ball is sent to that grid. Otherwise a point 99 steps away merely gives
    // the direction, and proj_stop is added because that point is not meant to be reached.
    int y, x;
    int flags = proj_grid | proj_item | proj_kill;
    if (!aimed_at_target(dir, &y, &x)) {
        along(dir, 99, &y, &x);
        flags |= proj_stop;
    }
    return fire_projection(WHO_PLAYER, radius, y, x, damage, kind, flags);
}

// Needs no direction, as the caller names the grid. Without proj_grid and proj_item, the flags ask
// for an effect on monsters only.
bool cast_ball_at(pk kind, int y, int x, int damage, int radius)
{
    return fire_projection(WHO_PLAYER, radius, y, x, damage, kind, proj_jump | proj_stop | proj_kill);
}

// Fires up to four kinds of ball at one shared grid. That grid is found here rather than by the
// projection, so that all the balls burst in the same place.
bool cast_multi_ball(const std::array<pk, 4>& kinds, int dir, int damage, int radius)
{
    int y, x;
    if (!aimed_at_target(dir, &y, &x)) {
        y = player.pos_y;
        x = player.pos_x;
        // Walks outward and keeps the last grid inside the level. A grid that blocks sight or
        // holds a monster is itself taken as the end.
        for (int step = 1; step <= 98; step++) {
            int ny, nx;
            along(dir, step, &ny, &nx);
            if (!in_level(ny, nx)) break;
            y = ny;
            x = nx;
            if ((grid_flags[y][x] & grid_blocks_sight) || grid_monster[y][x] > 0) break;
        }
    }
    bool noticed = false;
    bool first = true;
    for (pk kind : kinds) {
        // Empty entries are skipped without using up `first`, so the first real kind is the one
        // that travels and the later ones start at the end grid through proj_jump.
        if (kind == pk::none) continue;
        const int flags = proj_grid | proj_item | proj_kill | (first ? 0 : proj_jump);
        // The projection runs on every turn of the loop whatever noticed already holds, so no
        // later kind is lost once an earlier one was seen.
        noticed |= fire_projection(WHO_PLAYER, radius, y, x, damage, kind, flags);
        first = false;
    }
    return noticed;
}

// The common base of the bolts, beams and lines below, with radius 0. One step from the player is
// enough to give the direction, since proj_through is always added to carry the effect past the
// end grid.
bool cast_touch(pk kind, int dir, int damage, int flags)
{
    int y, x;
    if (!aimed_at_target(dir, &y, &x)) along(dir, 1, &y, &x);
    return fire_projection(WHO_PLAYER, 0, y, x, damage, kind, flags | proj_through);
}

bool cast_bolt(pk kind, int dir, int damage) { return cast_touch(kind, dir, damage, proj_stop | proj_kill); }
bool cast_beam(pk kind, int dir, int damage) { return cast_touch(kind, dir, damage, proj_beam | proj_kill); }

bool cast_bolt_or_beam(int percent, pk kind, int dir, int damage)
{
    // A percent of 0 or less is always a bolt and 100 or more always a beam.
    if (random_below(100) < percent) return cast_beam(kind, dir, damage);
    return cast_bolt(kind, dir, damage);
}

bool light_line(int dir, int damage) { return cast_touch(pk::weak_light, dir, damage, proj_beam | proj_grid | proj_kill); }

bool bolt_stone_to_mud(int dir)
{
    // The damage is 21 to 50.
    return cast_touch(pk::stone_to_mud, dir, 21 + random_below(30), proj_beam | proj_grid | proj_item | proj_kill);
}

bool destroy_doors_line(int dir) { return cast_touch(pk::destroy_doors, dir, 0, proj_beam | proj_grid | proj_item); }
bool destroy_traps_line(int dir) { return cast_touch(pk::destroy_traps, dir, 0, proj_beam | proj_grid | proj_item); }

// --- Around the player ----------------------------------------------------------

bool create_doors() { return around_player(1, pk::make_door, 0, proj_grid | proj_item | proj_hide); }
bool create_walls() { return around_player(1, pk::make_wall, 0, proj_grid | proj_item | proj_hide); }
// The trap class travels in the damage argument; it is not an amount of harm.
bool create_traps(int trap_class) { return around_player(1, pk::make_trap, trap_class, proj_grid | proj_item | proj_hide); }
bool lock_doors_around() { return around_player(3, pk::lock_doors, 0, proj_grid | proj_item | proj_hide); }
bool destroy_doors_adjacent() { return around_player(1, pk::destroy_doors, 0, proj_grid | proj_item | proj_hide); }
bool sleep_adjacent(int power) { return around_player(1, pk::sleep_monster, power, proj_kill | proj_hide); }

bool strike_in_view(pk kind, int damage)
{
    bool noticed = false;
    // Slots are looked up afresh on each turn, after the previous projection has done its work,
    // and empty ones are skipped. Every monster in view gets a projection of its own with radius
    // 0.
    for (int m_idx = 1; m_idx < monster_max; m_idx++) {
        const monster_record* m = monster_at_slot(m_idx);
        if (!m || !(grid_flags[m->pos_y][m->pos_x] & grid_in_view)) continue;
        noticed |= fire_projection(WHO_PLAYER, 0, m->pos_y, m->pos_x, damage, kind, proj_jump | proj_kill | proj_hide);
    }
    return noticed;
}

// Hits the surroundings first and then lights the whole room, which may reach far beyond the
// radius. It reports true even when the projection noticed nothing.
bool light_area(int damage, int radius)
{
    if (!player.blind) message_print(MSG_EFFECT, 0, "白い光が辺りを覆った。");
    around_player(radius, pk::weak_light, damage, proj_grid | proj_kill);
    light_room(player.pos_y, player.pos_x);
    return true;
}

bool darken_area(int damage, int radius)
{
    if (!player.blind) message_print(MSG_EFFECT, 0, "暗闇が辺りを覆った。");
    around_player(radius, pk::weak_dark, damage, proj_grid | proj_kill);
    darken_room(player.pos_y, player.pos_x);
    return true;
}

// --- Rooms ----------------------------------------------------------------------

namespace {

// The grids of the room being filled (the view's own scratch list is
// rebuilt when the view is recomputed in between).
std::array<std::uint16_t, ROOM_FILL_MAX> room_grids;
// The number of valid entries in room_grids. fill_room starts it at 0, and both room routines
// return it to 0 when done.
int room_count = 0;

void take_room_grid(int y, int x)
{
    // Capacity and bounds are tested before grid_scratch is set. Every grid marked here is
    // therefore also in the list, which is how the callers find all the marks to remove.
    if (room_count >= ROOM_FILL_MAX || !in_level(y, x)) return;
    if (grid_flags[y][x] & grid_scratch) return;
    if (!(grid_flags[y][x] & grid_room)) return;
    grid_flags[y][x] |= grid_scratch;
    room_grids[static_cast<std::size_t>(room_count++)] = pack_grid(y, x);
}

// Fills the room from (y, x): every room grid reached through grids that do
// not block sight, up to the list's capacity.
void fill_room(int y, int x)
{
    room_count = 0;
    take_room_grid(y, x);
    // The list doubles as the queue: room_count grows while the loop runs, so grids added by
    // take_room_grid get their turn too. If (y, x) is no room grid, the list stays empty.
    for (int i = 0; i < room_count; i++) {
        const int gy = grid_row(room_grids[static_cast<std::size_t>(i)]);
        const int gx = grid_col(room_grids[static_cast<std::size_t>(i)]);
        // Walls that belong to the room stay in the list, and so are lit or darkened with it, but
        // the fill does not continue beyond them.
        if (grid_flags[gy][gx] & grid_blocks_sight) continue;
        for (int d = 1; d <= 9; d++)
            if (d != 5) take_room_grid(gy + dir_dy[static_cast<std::size_t>(d)], gx + dir_dx[static_cast<std::size_t>(d)]);
    }
    // A room whose description the player has not read yet gets it now.
    const int room = in_level(y, x) ? block_room_map[y / BLOCK_SIZE][x / BLOCK_SIZE] : 0;
    // Number 0 stands for no room, and the upper bound protects the table index. The seen mark is
    // only read here; the flags request the work.
    if (room > 0 && room < ROOM_DESC_MAX && !room_descriptions[static_cast<std::size_t>(room)].seen) {
        player.pending_update |= PU_ROOM;
        player.pending_window |= PW_ROOM;
    }
}

void wake_in_light(int y, int x)
{
    const int m_idx = grid_monster[y][x];
    monster_record* m = monster_at_slot(m_idx);
    if (!m || !m->sleep) return;
    const std::uint32_t f1 = effective_race(*m).flags[0];
    // The chance is in percent and the smart flag is tested first, so it wins if both are set. At
    // 100 the roll of 0 to 99 cannot fail.
    const int chance = (f1 & MON1_SMART) ? 100 : (f1 & MON1_STUPID) ? 10 : 25;
    if (random_below(100) >= chance) return;
    m->sleep = 0;
    if (m->visible) monster_message(m_idx, MSG_MONSTER, "%^sが目を覚ました。");
}

// Runs the pending updates at once instead of later, so that the redrawing that follows works from
// the new light.
void update_view_now()
{
    player.pending_update |= PU_VIEW | PU_MONSTERS;
    update_stuff();
}

} // namespace

// Two passes with the view update between them: all grids must have their new light before the
// view is computed, and redrawing and waking need the finished view.
void light_room(int y, int x)
{
    fill_room(y, x);
    for (int i = 0; i < room_count; i++) {
        const int gy = grid_row(room_grids[static_cast<std::size_t>(i)]);
        const int gx = grid_col(room_grids[static_cast<std::size_t>(i)]);
        // Takes off the scratch mark in the same step that sets the light, so none of the fill's
        // marks remain when the view is recomputed.
        grid_flags[gy][gx] = static_cast<std::uint8_t>((grid_flags[gy][gx] & ~grid_scratch) | grid_lit);
    }
    update_view_now();
    for (int i = 0; i < room_count; i++) {
        const int gy = grid_row(room_grids[static_cast<std::size_t>(i)]);
        const int gx = grid_col(room_grids[static_cast<std::size_t>(i)]);
        redraw_grid(gy, gx);
        wake_in_light(gy, gx);
    }
    room_count = 0;
}

void darken_room(int y, int x)
{
    fill_room(y, x);
    for (int i = 0; i < room_count; i++) {
        const int gy = grid_row(room_grids[static_cast<std::size_t>(i)]);
        const int gx = grid_col(room_grids[static_cast<std::size_t>(i)]);
        std::uint8_t clear = grid_scratch | grid_lit;
        // Features up to FEAT_FLOOR are also forgotten from the map; those numbered above it stay
        // remembered in the dark.
        if (grid_feat[gy][gx] <= FEAT_FLOOR) clear |= grid_remembered;
        grid_flags[gy][gx] = static_cast<std::uint8_t>(grid_flags[gy][gx] & ~clear);
    }
    update_view_now();
    for (int i = 0; i < room_count; i++)
        redraw_grid(grid_row(room_grids[static_cast<std::size_t>(i)]), grid_col(room_grids[static_cast<std::size_t>(i)]));
    // Monsters are left alone here: only light_room gives them a chance to wake.
    room_count = 0;
}

// --- Stairs ---------------------------------------------------------------------

bool create_stairs()
{
    const int y = player.pos_y, x = player.pos_x;
    if (!grid_is_changeable(y, x)) {
        message_print(MSG_FAIL, 0, "床上のアイテムが呪文を跳ね返した。");
        return false;
    }
    // Comes after the refusal above, so a failed spell destroys nothing. On success, whatever
    // objects lie on the grid are lost to the stairs.
    delete_objects_at(y, x);
    const int quest = quest_kind_on_level(player.depth);
    // From depth 127 on, or on a level with either fixed quest, only FEAT_LESS can result. At
    // depth 0 the first branch below picks FEAT_MORE regardless of this test; elsewhere the two
    // are equally likely.
    const bool down_allowed = player.depth < 127 && quest != QUEST_FIXED_RACE && quest != QUEST_FIXED_UNIQUE;
    int feat;
    if (player.depth <= 0)
        feat = FEAT_MORE;
    else if (down_allowed && random_below(100) < 50)
        feat = FEAT_MORE;
    else
        feat = FEAT_LESS;
    set_grid_feat(y, x, feat);
    return true;
}
