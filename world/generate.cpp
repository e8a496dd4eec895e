// Making a new level. Until dungeon generation exists, every level is a
// plain room of permanent rock around floor, one screen in size.
#include "world/generate.h"

#include "world/cave.h"

void generate_level() { generate_plain_level(22, 66); }
