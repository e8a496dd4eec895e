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

// Makes every carried and stored item fully known before the last look;
// installed by the object code, nothing until then.
extern void (*reveal_belongings_hook)();
// The death menu's item pages: "i" shows the equipment, pack and home pages
// (each returns false when escape was pressed), "x" examines one item
// (false when there is nothing to examine). Installed by the object code.
extern bool (*show_equipment_page_hook)();
extern bool (*show_pack_page_hook)();
extern bool (*show_home_pages_hook)();
extern bool (*examine_item_hook)();
