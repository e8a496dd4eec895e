// The effects whose power comes from the magic code's own tables: the
// spell-request effects (the names ending in _X, whose damage and radius come
// from the spell's power level record) and the songs of the instruments
// (MUSIC_LYRE ... MUSIC_HARP). run_effect sends those numbers here; the magic
// code carries them out with the projection shapes of object/effect.h.
#pragma once

#include "object/effect.h"

// Both return what run_effect returns: true when used, false when a prompt
// inside was cancelled.
bool spell_request_effect(effect_request& request);
bool song_effect(effect_request& request);
