// The projection shapes of the effects: bolts, beams, balls, multi-balls and
// the projections at every monster in view, all cast by the player.
#include "object/effect.h"

#include "ui/message.h"
#include "ui/target.h"

namespace {

bool shape_not_ready()
{
    message_print(MSG_FAIL, 0, "その力はまだこの世界に届いていない。");
    return false;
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

bool effect_bolt(effect_request&, int, int) { return shape_not_ready(); }
bool effect_beam(effect_request&, int, int) { return shape_not_ready(); }
bool effect_bolt_or_beam(effect_request&, int, int, int) { return shape_not_ready(); }
bool effect_ball(effect_request&, int, int, int) { return shape_not_ready(); }
bool effect_multi_ball(effect_request&, const int*, int, int, int) { return shape_not_ready(); }
bool effect_view(int, int) { return false; }
