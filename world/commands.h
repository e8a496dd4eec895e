// The commands of the world's own parts (locate, the reduced map, the room
// description and the level feeling), entered into the dispatch table at
// start-up together with the world's one-time set-up.
#pragma once

// Builds the view table, sizes the trap list, resets the terrain and trap
// glyphs and enters the commands.
void register_world_commands();

// The commands.
void do_cmd_locate();
void do_cmd_view_map();
void do_cmd_room_description();
void do_cmd_level_feeling();
