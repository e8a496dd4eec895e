// The effect families run_effect chooses by effect number: each family file
// carries out its own numbers (a switch on request.effect) and sets
// request.noticed. Private to the effect code.
#pragma once

#include "object/effect.h"

bool heal_family(effect_request& r);     // object/effect_heal.cpp: heals, cures, restores, gains, food
bool timed_family(effect_request& r);    // object/effect_timed.cpp: blessings, hastes, resistances, boosts
bool harm_family(effect_request& r);     // object/effect_harm.cpp: what bad potions, food and scrolls do to the character
bool attack_family(effect_request& r);   // object/effect_attack.cpp: element bolts, beams, balls, stars, breaths
bool monster_family(effect_request& r);  // object/effect_monster.cpp: dispels, holy words, status bolts and waves
bool world_family(effect_request& r);    // object/effect_world.cpp: teleports, areas, detection, traps, doors, summons
bool item_family(effect_request& r);     // object/effect_item.cpp: recharge, identify, enchant, brand, curses
