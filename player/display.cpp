// The redraw and sub-window handlers of the pending work.
#include "core/term.h"
#include "player/player.h"
#include "world/game.h"
#include "world/map.h"

void redraw_stuff()
{
    if (!character_ready && !update_busy) return;
    std::uint32_t mask = player.pending_redraw;
    player.pending_redraw = 0;
    if (mask & PR_WIPE) term_clear();
    if (mask & (PR_MAP | PR_WIPE)) draw_map();
}

void window_stuff() { player.pending_window = 0; }
