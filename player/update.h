// The notice and update handlers of the pending work (the redraw and
// sub-window handlers are in player/display.h).
#pragma once

// Carry out the bits of pending_notice and pending_update, each bit cleared
// before its work runs.
void run_notices();
void run_updates();
// The updates, redraws and window redraws without the notices.
void apply_pending();

