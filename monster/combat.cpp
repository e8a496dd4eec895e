// Stand-ins for a monster's blows, spells and death until those parts land.
#include "monster/combat.h"

#include "monster/monster.h"
#include "ui/message.h"

void monster_attack_player(int) {}

bool monster_cast_spell(int) { return false; }

bool damage_monster(int m_idx, int damage, const char* note)
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    m->hp = static_cast<std::int16_t>(m->hp - damage);
    if (m->hp >= 0) return false;
    if (m->visible && note) {
        char name[160];
        describe_monster(name, sizeof name, *m, 0);
        message_format(MSG_KILL, 0, "%^s%s", name, note);
    }
    remove_monster(m_idx);
    return true;
}

bool monster_is_living(int m_idx)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    return !(effective_race(*m).flags[3] & (MON4_UNDEAD | MON4_DEMON));
}
