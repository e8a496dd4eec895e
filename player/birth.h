// Making a new character.
#pragma once

// Creates the character for a new game.
void player_birth();
