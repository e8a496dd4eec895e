// Where a monster's turn hands over to its blows (monster/blows.cpp), and
// the short forms of the damage and living checks that the monster's own
// turn uses.
#include "monster/combat.h"

#include "monster/blows.h"
#include "monster/death.h"
#include "monster/monster.h"

void monster_attack_player(int m_idx) { monster_melee_turn(m_idx); }

bool damage_monster(int m_idx, int damage, const char* note)
{
    bool fear = false;
    return damage_monster(m_idx, damage, &fear, note);
}

bool monster_is_living(int m_idx)
{
    const monster_record* m = monster_at_slot(m_idx);
    return m && monster_is_living(false, *m);
}
