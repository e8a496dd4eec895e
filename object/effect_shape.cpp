// The projection shapes of the effects: bolts, beams, balls, multi-balls and
// the projections at every monster in view, all cast by the player.
#include "object/effect.h"

#include "core/random.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/project.h"

namespace {

// The target for direction 5 while it is still valid; false otherwise.
bool aim_at_target(int dir, int* y, int* x)
{
    if (dir != 5 || !target_still_valid()) return false;
    *y = target.row;
    *x = target.col;
    return true;
}

// The grid some steps from the player along a direction.
void along(int dir, int steps, int* y, int* x)
{
    *y = player.pos_y + steps * dir_dy[static_cast<std::size_t>(dir % 10)];
    *x = player.pos_x + steps * dir_dx[static_cast<std::size_t>(dir % 10)];
}

bool line_shape(effect_request& r, projection_kind kind, int damage, int flags)
{
    if (!effect_direction(r)) return false;
    int y, x;
    if (!aim_at_target(r.direction, &y, &x)) along(r.direction, 1, &y, &x);
    fire_projection(WHO_PLAYER, 0, y, x, damage, kind, flags);
    r.noticed = true;
    return true;
}

} // namespace

bool effect_direction(effect_request& r)
{
    if (r.direction) return true;
    int dir = 0;
    if (!ask_aim_direction(&dir)) return false;
    r.direction = dir;
    return true;
}

bool effect_bolt(effect_request& r, projection_kind kind, int damage)
{
    return line_shape(r, kind, damage, proj_through | proj_stop | proj_kill);
}

bool effect_beam(effect_request& r, projection_kind kind, int damage)
{
    int flags = proj_through | proj_beam | proj_kill;
    // The light beam lights the grids it passes; the stone-to-mud beam
    // works on walls and on what lies in its way.
    if (kind == projection_kind::weak_light) flags |= proj_grid;
    if (kind == projection_kind::stone_to_mud) flags |= proj_grid | proj_item;
    return line_shape(r, kind, damage, flags);
}

bool effect_bolt_or_beam(effect_request& r, int chance, projection_kind kind, int damage)
{
    if (!effect_direction(r)) return false;
    if (random_below(100) < chance) return effect_beam(r, kind, damage);
    return effect_bolt(r, kind, damage);
}

bool effect_ball(effect_request& r, projection_kind kind, int damage, int radius)
{
    if (!effect_direction(r)) return false;
    int y, x;
    int flags = proj_grid | proj_item | proj_kill;
    if (!aim_at_target(r.direction, &y, &x)) {
        along(r.direction, 99, &y, &x);
        flags |= proj_stop;
    }
    fire_projection(WHO_PLAYER, radius, y, x, damage, kind, flags);
    r.noticed = true;
    return true;
}

bool effect_multi_ball(effect_request& r, const projection_kind* kinds, int count, int damage, int radius)
{
    if (!effect_direction(r)) return false;
    int y, x;
    if (!aim_at_target(r.direction, &y, &x)) {
        // The centre: the first grid along the direction that blocks sight
        // or holds a monster.
        y = player.pos_y;
        x = player.pos_x;
        for (int step = 1; step <= 98; step++) {
            int ny, nx;
            along(r.direction, step, &ny, &nx);
            if (!in_level(ny, nx)) break;
            y = ny;
            x = nx;
            if ((grid_flags[y][x] & grid_blocks_sight) || grid_monster[y][x] > 0) break;
        }
    }
    for (int i = 0; i < count; i++)
        fire_projection(WHO_PLAYER, radius, y, x, damage, kinds[i],
                        proj_grid | proj_item | proj_kill | (i ? proj_jump : 0));
    r.noticed = true;
    return true;
}

bool effect_view(projection_kind kind, int damage)
{
    bool noticed = false;
    for (int m_idx = 1; m_idx < monster_max; m_idx++) {
        const monster_record* m = monster_at_slot(m_idx);
        if (!m || !m->r_idx) continue;
        if (!(grid_flags[m->pos_y][m->pos_x] & grid_in_view)) continue;
        noticed |= fire_projection(WHO_PLAYER, 0, m->pos_y, m->pos_x, damage, kind,
                                   proj_jump | proj_kill | proj_hide);
    }
    return noticed;
}
