// The debug commands behind control-A (with the cheat_debug option on): a
// small set for tests and content authors to reach a state without playing
// to it. Using one marks the game as cheated.
#pragma once

// Reads the debug command key and carries it out.
void do_cmd_debug();

// The commands themselves (each also marks the game).
void debug_summon(int r_idx);     // a monster of the race next to the player
void debug_make_object(int k_idx); // an object of the kind, into the pack (or at the feet)
void debug_jump(int depth);       // to a depth (0-127)
void debug_gain_level(int lev);   // the character to a level (1-50)
void debug_heal();                // every point back, the bad states cured
void debug_map();                 // the whole level lit and mapped
void debug_know_all();            // every kind known, everything carried fully known
