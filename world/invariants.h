// What must hold of the game in play after every game turn: the player on a
// passable grid of the level, hit points within their maximum, the monster,
// object and trap lists agreeing with the grids both ways, counts within
// capacities and gold not negative. The soak player checks it each turn.
#pragma once

// When set, the level loop checks the game after every game turn and ends
// the program through fatal_exit at the first fault (off in normal play).
extern bool check_invariants_each_turn;

// The first fault found, in words for a report; nullptr when all holds.
const char* game_invariant_fault();

// Ends the program through fatal_exit with the first fault, if there is one.
void enforce_game_invariants();
