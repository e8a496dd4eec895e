// Putting the game's global state back to a fresh program's.
#include "world/reset.h"

#include <algorithm>
#include <cstring>

#include "core/random.h"
#include "core/text.h"
#include "data/init.h"
#include "monster/monster.h"
#include "monster/recall.h"
#include "object/alchemy.h"
#include "object/info.h"
#include "object/inven.h"
#include "object/object.h"
#include "object/squelch.h"
#include "persist/dump.h"
#include "persist/pref.h"
#include "persist/save.h"
#include "player/birth.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/points.h"
#include "town/store.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/generate_parts.h"
#include "world/map.h"
#include "world/populate.h"
#include "world/project.h"
#include "world/room_desc.h"
#include "world/trap.h"
#include "world/view.h"

namespace {

// The level and everything on it.
void reset_level()
{
    wipe_level_grids();
    flow_counter = 0;
    view_count = 0;
    scratch_count = 0;
    clear_room_descriptions();
    // Zero in the block map means no room, which is what player_room_number then returns.
    std::memset(block_room_map, 0, sizeof(block_room_map));
    dun = dungeon_state{};
    level_rating = 0;
    level_feeling = 0;
    special_feeling = false;
    monster_level = object_level = 0;
    gen_monster_base = gen_object_base = 0;
    struck_count = 0;
    struck_y = struck_x = 0;

    // A list start-up made is made again, empty and sized from the limits in
    // force (a test may have sized it from its own).
    if (object_list) init_object_list();
    // The maxima restart at 1 while the counts restart at 0, so slot 0 is never handed out as a
    // real entry; affect_player, for one, accepts a monster only when who is above 0.
    object_max = 1;
    object_count = 0;
    good_item_found = false;
    forget_kind_table();

    if (monster_list) init_monster_list();
    monster_max = 1;
    monster_count = 0;
    breeder_count = 0;
    shimmer_pending = monsters_new = monsters_detected = false;
    last_placed = {};
    set_alloc_filter(nullptr);
    summon_kin_symbol = 0;
    forget_merged_uniques();
    init_monster_memory();
    recall_race = recall_unique = 0;
    // The placement switches are on in a fresh program, so they go to true, unlike the flags
    // around them.
    monster_placement_enabled = object_placement_enabled = true;

    if (trap_list) init_trap_list();
    trap_max = 1;
    trap_count = 0;
}

// The character: its record, what it carries and its settings.
void reset_character()
{
    // The pending update, notice and window flags live in this record, so work still queued for
    // the old character is dropped with it.
    player = player_record{};
    inventory.fill(object_record{});
    // Counts derived from the inventory must be taken again after the array has been emptied, or
    // they would still describe the old pack.
    recount_inventory();
    forget_item_prompt();
    clear_item_window();
    item_filter_tval = 0;
    item_show_all = false;
    options_reset();
    reset_squelch_settings();
    recipe_table.fill(recipe_entry{});
    level_gain_announce = false;
    previous_character_available = false;
    for (building_record& b : buildings) {
        b.owner = 0;
        b.stock_count = 0;
        b.stock.fill(object_record{});
    }
    // -1 means no building, since 0 would be a valid index.
    current_building = -1;
    store_top = 0;
    target_clear();
    interesting_count = 0;
}

// The screen's and the keyboard's state, and what preference files set.
void reset_interface()
{
    init_messages();
    use_sound = false;
    screen_depth = 0;
    text_wrap_width = 0;
    text_left_margin = 0;
    dump_file = nullptr;
    pending_keys = nullptr;
    flush_requested = read_raw = read_poll = awaiting_command = false;
    in_macro = in_special = waiting_for_command = just_saved = false;
    input_closed = false;
    free_macros();
    free_keymaps();
    replay_reset();
    reset_command_table();
    init_colour_table();
    tval_colour.fill(0);
    special_attr.fill(0);
    special_char.fill(0);
    map_use_tiles = map_new_tiles = false;
    // By this point reset_level and reset_character have emptied the object lists, the inventory
    // and the shops' stock, so those records no longer hold on to text freed here.
    intern_free_all();
}

// The game's flags and counters.
void reset_game_flags()
{
    game_turn = 0;
    screen_busy = update_busy = 0;
    // While level_ready is false, announce_room and room_window_text return at once, so no room
    // text is shown for a level that is gone.
    character_ready = level_ready = false;
    game_in_progress = false;
    flavor_seed = alchemy_seed = town_seed = 0;
    savefile_path[0] = '\0';
    arg_wizard = arg_force_original = arg_force_roguelike = arg_fiddle = false;
    quit_save_settled = false;
    save_count = revival_count = 0;
    panic_save = false;
}

} // namespace

void reset_game_state()
{
    // This must come first: it points limits at the loaded arrays again, and reset_level sizes the
    // object, monster and trap lists from those limits.
    restore_loaded_edit_files();
    reset_generators();
    reset_level();
    reset_character();
    reset_interface();
    reset_game_flags();
}
