// The character's commands (moving, running, resting, searching, stairs,
// the character sheet, the racial power), entered into the dispatch table at
// start-up.
#pragma once

void register_player_commands();

// The racial power of the level form in force ("U").
void racial_power_command();
