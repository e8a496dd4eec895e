// The notice and update handlers of the pending work, run by flush_pending
// in that order.
#include "player/update.h"

#include "monster/monster.h"
#include "object/inven.h"
#include "object/squelch.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/player.h"
#include "player/points.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/room_desc.h"
#include "world/view.h"


namespace {

// Clears a bit and tells whether it was set.
bool take(std::uint32_t& mask, std::uint32_t bit)
{
    if (!(mask & bit)) return false;
    mask &= ~bit;
    return true;
}

} // namespace

void run_notices()
{
    std::uint32_t& m = player.pending_notice;
    if (take(m, PN_SQUELCH) && option_on(opt::auto_squelch)) destroy_marked_items();
    if (take(m, PN_COMBINE)) merge_pack();
    if (take(m, PN_REORDER)) sort_pack();
}

void run_updates()
{
    std::uint32_t& m = player.pending_update;
    if (take(m, PU_BONUS)) compute_bonuses();
    if (take(m, PU_TORCH)) compute_light_radius();
    if (take(m, PU_HP)) recompute_hitpoints();
    if (take(m, PU_MANA)) recompute_mana();
    if (take(m, PU_SPELLS)) recompute_spell_count();

    // The level's own work waits until the character is in play and no
    // full-screen menu owns the screen.
    if (!character_ready || screen_busy) return;
    if (take(m, PU_UN_VIEW)) clear_view();
    if (take(m, PU_UN_FLOW)) clear_sound_flow();
    if (take(m, PU_FLOW)) update_sound_flow();
    if (take(m, PU_VIEW)) recompute_view();
    if (take(m, PU_DISTANCE)) {
        m &= ~PU_MONSTERS;
        update_all_monsters(true);
    }
    if (take(m, PU_MONSTERS)) update_all_monsters(false);
    if (take(m, PU_PANEL)) recenter_panel();
    if (take(m, PU_ROOM)) announce_room(false);
}

void apply_pending()
{
    if (player.pending_update) run_updates();
    if (player.pending_redraw) run_redraws();
    if (player.pending_window) run_window_redraws();
}

void notice_stuff() { run_notices(); }
void update_stuff() { run_updates(); }
