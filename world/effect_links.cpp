// The effects traps set off that other parts of the game own: the timed
// states go through their setters; the rest are stand-ins that wait for
// their parts and draw no random number.
#include "world/effect_links.h"

#include "core/random.h"
#include "monster/death.h"
#include "player/player.h"

void add_timed_effect(timed_effect effect, int amount)
{
    if (amount <= 0) return;
    switch (effect) {
    case TMD_SLOW: set_slow(player.slow + amount); break;
    case TMD_BLIND: set_blind(player.blind + amount); break;
    case TMD_CONFUSED: set_confused(player.confused + amount); break;
    case TMD_POISONED: set_poisoned(player.poisoned + amount); break;
    case TMD_PARALYZED: set_paralyzed(player.paralyzed + amount); break;
    case TMD_IMAGE: set_image(player.image + amount); break;
    case TMD_CUT: set_cut(player.cut + amount); break;
    case TMD_STUN: set_stun(player.stun + amount); break;
    }
}

bool resist_roll(int element)
{
    if (element < 0 || element >= PY_RESIST_COUNT) return false;
    return random_below(100) < player.resist[element];
}

void forget_knowledge() {}
bool curse_equipment() { return false; }
bool curse_melee_weapon() { return false; }
bool curse_body_armour() { return false; }
void quake_area(int, int, int) {}
void enrage_monsters(int) {}
void gain_experience(int amount) { add_experience(amount); }
