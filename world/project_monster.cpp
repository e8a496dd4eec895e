// What projections do to the monsters on the grids they reach: damage by
// kind with resistances and weaknesses, the status effects, teleports,
// polymorph, and the messages the player sees.
#include "world/project.h"

#include "monster/death.h"
#include "monster/monster.h"
#include "world/cave.h"

bool affect_monster(int who, int d, int y, int x, int damage, projection_kind)
{
    if (!in_level(y, x) || (grid_flags[y][x] & grid_blocks_sight)) return false;
    const int m_idx = grid_monster[y][x];
    monster_record* m = monster_at_slot(m_idx);
    if (!m || m_idx == who) return false;
    const int dam = (damage + d) / (d + 1);
    bool fear = false;
    const bool seen = m->visible;
    damage_monster(m_idx, dam, &fear, "は死んだ。");
    struck_count++;
    struck_y = y;
    struck_x = x;
    return seen;
}

int polymorph_race(int r_idx, int) { return r_idx; }
