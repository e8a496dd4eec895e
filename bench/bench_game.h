// The whole game set up for benchmarks the way the program sets it up at
// start-up, on demand, so that no benchmark depends on which ran before it.
#pragma once

#include <string>

// A private copy of the built data tree (created once per process).
const std::string& bench_lib_copy();

// Makes sure the game is ready as after start-up: a main terminal without a
// display (every key read gives escape), the directory table on the private
// tree, the edit files, every list and table, the commands and pref.prf.
// Sets it all up again when an earlier benchmark freed the edit files or
// pointed the directories elsewhere. False when the data tree does not load.
bool bench_game_ready();

// A plain open level of the largest size at depth with the player in the
// middle (a level-20 character with 200 hit points, quiet enough to wake
// nothing by himself), and empty object and monster lists.
void bench_plain_level(int depth);

// Monotonic wall-clock seconds, for ratios timed inside one iteration.
double bench_seconds();
