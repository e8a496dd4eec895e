// Making a new level for the current depth.
#pragma once

// Generates the level for player.depth and places the player on it.
void generate_level();
