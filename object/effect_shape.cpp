// The projection shapes of the effects: the spell routines' bolts, beams,
// balls, multi-balls and strikes at every monster in view, with the
// request's direction asked for when it has none.
#include "object/effect.h"

#include <array>

#include "ui/target.h"
#include "world/spells.h"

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
    if (!effect_direction(r)) return false;
    cast_bolt(kind, r.direction, damage);
    r.noticed = true;
    return true;
}

bool effect_beam(effect_request& r, projection_kind kind, int damage)
{
    if (!effect_direction(r)) return false;
    // The light beam lights the grids it passes.
    if (kind == projection_kind::weak_light) light_line(r.direction, damage);
    else cast_beam(kind, r.direction, damage);
    r.noticed = true;
    return true;
}

bool effect_bolt_or_beam(effect_request& r, int chance, projection_kind kind, int damage)
{
    if (!effect_direction(r)) return false;
    cast_bolt_or_beam(chance, kind, r.direction, damage);
    r.noticed = true;
    return true;
}

bool effect_ball(effect_request& r, projection_kind kind, int damage, int radius)
{
    if (!effect_direction(r)) return false;
    cast_ball(kind, r.direction, damage, radius);
    r.noticed = true;
    return true;
}

bool effect_multi_ball(effect_request& r, const projection_kind* kinds, int count, int damage, int radius)
{
    if (!effect_direction(r)) return false;
    std::array<projection_kind, 4> four{};
    for (int i = 0; i < count && i < 4; i++) four[static_cast<std::size_t>(i)] = kinds[i];
    cast_multi_ball(four, r.direction, damage, radius);
    r.noticed = true;
    return true;
}

bool effect_view(projection_kind kind, int damage) { return strike_in_view(kind, damage); }
