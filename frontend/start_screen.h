// The start screen the Linux front ends show in place of a New / Open menu:
// begin a new game, open a savefile from the save directory, or quit.
#pragma once

// Shows the screen and runs the chosen game; returns when the player quits
// (or when a game has ended). A game that ran ends the program afterwards.
void run_start_screen();

// Starts the game named on the command line (the file must exist).
void start_named_game(const char* path);
