// How a game ends: saving a living character and showing where it would
// rank, or the death sequence (winner's crown, tombstone, score, death menu).
#pragma once

#include <cstddef>
#include <ctime>

// Called by start_game when the level cycle stops.
void end_game();

// The parts of the death sequence, in the order it runs them.
void show_winner_screen();
void show_tombstone(std::time_t time_of_death);
void death_menu();

// The tombstone's texts for the character in play: the title, the cause
// line and the place line (empty for a retired winner).
const char* tombstone_title();
void tombstone_cause(char* buf, std::size_t size);
void tombstone_place(char* buf, std::size_t size);
