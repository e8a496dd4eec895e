// Monster recall: what the player knows of a race (or of one unique) as a
// Japanese paragraph, the recall screen and its header, the recall
// sub-window with its target, and the visible-monster list sub-window.
#pragma once

#include "monster/monster.h"
#include "ui/text_pieces.h"

// The race and unique the recall sub-window shows.
extern int recall_race, recall_unique;

// Makes this race (unique) the recall target and asks for the window.
void recall_track(int r_idx, int u_idx);
// Fills a memory record with everything there is to know of the race
// (full knowledge); the records the savefile keeps are never touched.
monster_memory full_memory(int r_idx, int u_idx);
// The paragraph, from the player's memory of the race or unique; with full
// the kill history is left out and a filled copy of the memory is used.
void recall_text(text_pieces& out, int r_idx, int u_idx, bool full);
// The paragraph from a given memory (full leaves out the kill history).
void recall_text_from(text_pieces& out, int r_idx, int u_idx, const monster_memory& mem, bool full);
// Row 0: the name with the race's and the displayed symbol.
void recall_header(int r_idx, int u_idx);
// The recall screen: the paragraph from row 1, then the header.
void show_recall(int r_idx, int u_idx);
// The two sub-windows.
void recall_window();
void visible_monster_list();
