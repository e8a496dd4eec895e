// The character's commands (moving, running, resting, searching, stairs,
// the character sheet, the racial power), entered into the dispatch table at
// start-up.
#pragma once

void register_player_commands();

// The racial power of the level form in force ("U").
void racial_power_command();
// Carries out an effect number for the racial power; installed by the item
// effect code (nullptr: the power does nothing yet, but still takes its time).
extern void (*racial_effect_hook)(int effect);
