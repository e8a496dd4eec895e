// Enters the world's commands into the dispatch table.
#include "world/commands.h"

#include "ui/command.h"

void register_world_commands() {}
