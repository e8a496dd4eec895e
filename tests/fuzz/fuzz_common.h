// Shared set-up of the edit-file fuzz targets: limits sized like a small game,
// the nineteen headers by index, and a quiet message line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"

namespace fuzz_setup {

// The limits every target parses against (records and pools big enough for
// inputs of a few kilobytes, small enough to keep each run fast).
inline const limits_entry& fuzz_limits()
{
    static const limits_entry entry = [] {
        limits_entry e{};
        e.text_pool_size = 32768;
        e.name_pool_size = 8192;
        e.terrain_count = 48;
        e.room_count = 64;
        e.kind_count = 64;
        e.artifact_count = 32;
        e.ego_item_count = 32;
        e.w_prefix_count = 16;
        e.a_prefix_count = 16;
        e.trap_count = 46;
        e.monster_count = 64;
        e.unique_count = 32;
        e.ego_mon_count = 16;
        e.vault_count = 32;
        e.race_count = 3;  // as the fixtures: cost_adj lines hold one value per race
        e.history_count = 64;
        e.owners_per_store = 4;
        e.class_count = 8;
        e.quest_count = 16;
        e.object_list_size = 256;
        e.monster_list_size = 256;
        e.trap_list_size = 256;
        e.first_normal_artifact = 4;
        return e;
    }();
    return entry;
}

inline void quiet(const char*) {}
inline void quiet_flush() {}

// Prepares the header of step `index` (0-18) against the fuzz limits. The
// limits file itself is parsed with no limits loaded, as at start-up.
inline info_header* prepare_step(std::size_t index)
{
    static bool hooks = false;
    if (!hooks) {
        set_info_message_hooks(quiet, quiet_flush);
        hooks = true;
    }
    const edit_file_step& step = edit_file_steps[index % edit_file_count];
    if (index % edit_file_count == 0) {
        prepare_edit_file(edit_file(EDIT_LIMITS));
        return &limits_head;
    }
    limits = &fuzz_limits();
    prepare_edit_file(step);
    return step.head;
}

// After a run: frees what the header owns and points `limits` at the fuzz limits.
inline void finish_step(info_header* head)
{
    free_info_header(head);
    limits = &fuzz_limits();
}

} // namespace fuzz_setup
