// The commands of the world's own parts (map, locate, room descriptions,
// level feeling), entered into the dispatch table at start-up.
#pragma once

void register_world_commands();
