// One call that puts the game's global state back to where a freshly started
// program has it, for a new game in the same process and for tests that run
// one after another.
#pragma once

// Puts back, in this order:
// - the edit files' records as they were loaded (what play changed in kinds,
//   artifacts, races, uniques, quests ... is undone), and every file's
//   globals and the `limits` pointer pointing at the loaded arrays again;
// - both random generators (quick mode, quick state, table index and table,
//   the cosmetic generator unseeded);
// - the level: its grids, flow, view, room descriptions, block map, rating,
//   feeling and generation levels;
// - the object, monster and trap lists emptied (those start-up made are made
//   again, sized from the limits in force), the
//   monster memory, allocation filters, the merged uniques and placement
//   switches;
// - the inventory with the equipment, the player record, the character's
//   settings (options at their defaults, no name), the squelch settings,
//   alchemy recipes;
// - the buildings' owners and stock, the target and the interesting grids;
// - messages, input state (keys waiting, macros, keymaps, the repeat
//   buffer), colours and glyphs from preference files, inscriptions;
// - the game's flags and counters (turn, seeds, ready flags, savefile path,
//   save and revival counts, pending notices).
// What start-up allocated or loaded stays: the edit files, the directory
// table, the terminals and the message hooks.
void reset_game_state();
