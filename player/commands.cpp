// Enters the character's commands into the dispatch table.
#include "player/commands.h"

#include "ui/command.h"

void register_player_commands() {}
