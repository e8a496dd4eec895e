// The notice and update handlers of the pending work (the redraw and
// sub-window handlers are in player/display.h).
#pragma once

// Carry out the bits of pending_notice and pending_update, each bit cleared
// before its work runs.
void run_notices();
void run_updates();
// The updates, redraws and window redraws without the notices.
void apply_pending();

// Pack upkeep the object code carries out for the notice bits (nullptr
// until it exists): the auto-destroy pass, merging and sorting the pack.
extern void (*merge_pack_hook)();
extern void (*sort_pack_hook)();
// Every monster's visibility (with distances when asked), from the monster code.
extern void (*update_monsters_hook)(bool distance);
