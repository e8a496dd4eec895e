// Saving and loading the game. The savefile format is not written yet, so a
// save reports failure honestly and an existing savefile cannot be read.
#include "persist/save.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/text.h"
#include "world/game.h"


bool load_game(bool* loaded)
{
    *loaded = false;
    if (!savefile_path[0]) return true;
    if (!file_exists(savefile_path)) return true;
    return false;
}

bool save_game() { return false; }

void make_savefile_path(const char* base_name)
{
    join_path(savefile_path, sizeof(savefile_path), dir_path(DIR_SAVE), base_name);
}
