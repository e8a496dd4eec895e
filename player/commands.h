// The character's commands (moving, running, resting, searching, stairs,
// the character sheet), entered into the dispatch table at start-up.
#pragma once

void register_player_commands();
