// The notice and update handlers of the pending work.
#include "player/player.h"
#include "world/game.h"

void notice_stuff() { player.pending_notice = 0; }

void update_stuff() { player.pending_update = 0; }
