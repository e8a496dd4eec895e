// Stand-ins for the effects traps set off that other parts of the game own.
// Damage and the timed counters act on the player record; the rest wait for
// their parts and draw no random number.
#include "world/effect_links.h"

#include "core/random.h"
#include "player/player.h"
#include "world/game.h"

void absorb_damage(int amount, const char* cause) { take_damage(amount, cause); }

void add_timed_effect(timed_effect effect, int amount)
{
    std::int16_t* counter = nullptr;
    switch (effect) {
    case TMD_SLOW: counter = &player.slow; break;
    case TMD_BLIND: counter = &player.blind; break;
    case TMD_CONFUSED: counter = &player.confused; break;
    case TMD_POISONED: counter = &player.poisoned; break;
    case TMD_PARALYZED: counter = &player.paralyzed; break;
    case TMD_IMAGE: counter = &player.image; break;
    case TMD_CUT: counter = &player.cut; break;
    case TMD_STUN: counter = &player.stun; break;
    }
    if (!counter || amount <= 0) return;
    int v = *counter + amount;
    *counter = static_cast<std::int16_t>(v > 10000 ? 10000 : v);
    player.pending_redraw |= PR_STATE;
    if (effect == TMD_BLIND || effect == TMD_IMAGE) {
        player.pending_update |= PU_VIEW;
        player.pending_redraw |= PR_MAP;
    }
}

bool resist_roll(int element)
{
    if (element < 0 || element >= PY_RESIST_COUNT) return false;
    return random_below(100) < player.resist[element];
}

void teleport_self(int) {}
void forget_knowledge() {}
bool curse_equipment() { return false; }
bool curse_melee_weapon() { return false; }
bool curse_body_armour() { return false; }
void disenchant_equipment() {}
void drain_stat(int, int, bool) {}
void quake_area(int, int, int) {}
void enrage_monsters(int) {}
void fire_strike(int damage, const char* cause) { absorb_damage(damage, cause); }
void acid_strike(int damage, const char* cause) { absorb_damage(damage, cause); }
void lightning_strike(int damage, const char* cause) { absorb_damage(damage, cause); }
void gain_experience(int) {}
