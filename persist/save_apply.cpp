// Putting a decoded savefile into the game: the generator, the options and
// messages, what the player knows, the character with the pack and
// equipment, and the level with its objects, monsters and traps.
#include "persist/save.h"

#include "core/random.h"
#include "core/text.h"
#include "data/limits.h"
#include "object/inven.h"
#include "persist/save_image.h"
#include "town/store.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"

namespace {

// Formats a note around one slot number and shows it with load_note. apply_level uses it just
// before giving up, so the last note on the screen tells which record could not be placed.
void load_note_format_apply(const char* fmt, int index)
{
    char buf[128];
    format_into(buf, sizeof(buf), fmt, index);
    load_note(buf);
}

// The record of a saved item as the game keeps it, its inscription interned
// and its artifact marked as made.
object_record game_item(const saved_item& item)
{
    object_record o = item.o;
    o.note = item.note.empty() ? 0 : static_cast<std::uint16_t>(intern_add(item.note.c_str()));
    // The mark is ORed onto the state that apply_knowledge copied from the file, so that copy has
    // to come before the first item is converted. Index 0 means no artifact, and an index past the
    // table is skipped.
    if (o.a_idx && o.a_idx < limits->artifact_count) artifact_info[o.a_idx].art_state |= ART_CREATED;
    return o;
}

void apply_knowledge(const save_image& img)
{
    // The loops run over the image's own lists. begin_save_image sized those to the program's
    // tables and filled them from the game, so entries the file did not hold simply get their
    // present values back.
    for (std::size_t u = 0; u < img.uniques.size(); u++) {
        unique_info[u].unique_dead = img.uniques[u].dead;
        unique_info[u].live_depth = img.uniques[u].live_depth;
        if (unique_memory) unique_memory[u] = img.uniques[u].memory;
    }
    for (std::size_t i = 0; i < img.races.size(); i++) {
        if (race_memory) race_memory[i] = img.races[i].memory;
        monster_info[i].uniques_left = img.races[i].uniques_left;
    }
    for (std::size_t k = 0; k < img.kind_bits.size(); k++) {
        // Unpacks the bits in the order begin_save_image packs them: 11 (binary 1011) gives aware,
        // tried and seen, with squelch clear.
        const std::uint8_t bits = img.kind_bits[k];
        kind_entry& e = kind_info[k];
        e.aware = bits & 1;
        e.tried = (bits >> 1) & 1;
        e.squelch = (bits >> 2) & 1;
        e.seen = (bits >> 3) & 1;
    }
    for (int i = 0; i < RECIPE_COUNT; i++) set_recipe_known_bits(i, img.recipe_bits[static_cast<std::size_t>(i)]);
    squelch_levels = img.squelch_levels;
    for (std::size_t q = 0; q < img.quests.size(); q++) quest_info[q] = img.quests[q];
    for (std::size_t a = 0; a < img.artifact_states.size(); a++) artifact_info[a].art_state = img.artifact_states[a];
}

bool apply_level(const save_image& img)
{
    // Stays false until the last line of a complete rebuild, so a return on a failed placement
    // leaves the level marked as not ready.
    level_ready = false;
    // The slot checks further down expect numbering to start at 1, so whatever the lists still
    // hold goes first. Each list is tested because it may not have been made yet.
    if (object_list_ready()) clear_object_list();
    if (monster_list) wipe_monsters();
    if (trap_list) clear_trap_list();
    wipe_level_grids();
    clear_room_descriptions();
    player.level_height = static_cast<std::uint8_t>(img.height);
    player.level_width = static_cast<std::uint8_t>(img.width);
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            // The layers are stored row by row: at width 100, the grid y = 2, x = 5 is entry 205.
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + x;
            grid_flags[y][x] = img.grid_flag_layer[at];
            set_grid_feat(y, x, img.grid_feat_layer[at]);
            if (!img.walk_note_layer.empty()) grid_walk_notes[y][x] = img.walk_note_layer[at];
        }
    player.depth = static_cast<std::int16_t>(img.depth);
    // The copied character record still has the position the game held before loading, which means
    // nothing on this level. It is put off the map before place_player sets the saved one.
    player.pos_y = player.pos_x = -1;
    place_player(img.player_y, img.player_x);
    for (int r = 0; r < BLOCK_ROWS_MAX; r++)
        for (int c = 0; c < BLOCK_COLS_MAX; c++) block_room_map[r][c] = img.block_map[r][c];
    room_descriptions = img.rooms;

    // Floor objects go to the front of their pile, so a pile is rebuilt in
    // descending index order.
    for (std::size_t n = 0; n < img.objects.size(); n++) {
        const int i = static_cast<int>(n) + 1;
        const int slot = take_object_slot();
        // The later pass over held objects finds record n in slot n + 1, so any other slot would
        // link the wrong object.
        if (slot != i) {
            load_note_format_apply("アイテムを配置できない(%d)！", i);
            return false;
        }
        object_record& o = object_list[slot];
        o = game_item(img.objects[n]);
        o.next_o_idx = 0;
        // A held object gets no grid yet, since its holder is placed only in the next loop.
        // Objects 1, 2 and 3 on one floor grid end as the pile 3, 2, 1.
        if (!o.held_m_idx) {
            o.next_o_idx = grid_object[o.pos_y][o.pos_x];
            grid_object[o.pos_y][o.pos_x] = static_cast<std::int16_t>(slot);
        }
    }
    for (std::size_t n = 0; n < img.monsters.size(); n++) {
        const int i = static_cast<int>(n) + 1;
        const monster_record& m = img.monsters[n];
        // Held objects name their holder by slot, so each monster must get back the number it had
        // in the file.
        if (add_monster_at(m.pos_y, m.pos_x, m) != i) {
            load_note_format_apply("モンスターを配置できない(%d)！", i);
            return false;
        }
    }
    // Held objects stand on their holder's grid, at the front of its hoard in
    // ascending index order.
    for (std::size_t n = 0; n < img.objects.size(); n++) {
        const int i = static_cast<int>(n) + 1;
        object_record& o = object_list[i];
        if (!o.held_m_idx) continue;
        // read_level checked that the holder's number is below the monster count, and the loop
        // above has filled that slot. If a monster holds objects 2 and 5, its hoard starts with 5,
        // followed by 2.
        monster_record& holder = monster_list[o.held_m_idx];
        o.pos_y = holder.pos_y;
        o.pos_x = holder.pos_x;
        o.next_o_idx = holder.first_held;
        holder.first_held = static_cast<std::int16_t>(i);
    }
    for (std::size_t n = 0; n < img.traps.size(); n++) {
        const int i = static_cast<int>(n) + 1;
        const trap_record& t = img.traps[n];
        if (place_trap_record(t.pos_y, t.pos_x, t) != i) {
            load_note_format_apply("トラップを配置できない(%d)！", i);
            return false;
        }
    }
    if (monster_list) update_all_monsters(true);
    level_ready = true;
    return true;
}

}  // namespace

bool apply_save_image(const save_image& img)
{
    revival_count = img.revival_count;
    save_count = img.save_count;
    table_index = img.table_index;
    state_table = img.state_table;
    quick_mode = false;
    settings = img.settings;
    for (const saved_message& m : img.messages) log_message(m.text.c_str(), m.type);
    apply_knowledge(img);

    // Replaces the whole record, so it must come before apply_level, which writes the level's
    // size, the depth and the position into it.
    player = img.player;
    flavor_seed = img.flavor_seed;
    alchemy_seed = img.alchemy_seed;
    town_seed = img.town_seed;
    level_feeling = img.level_feeling;
    game_turn = img.game_turn;

    wipe_inventory();
    // Empty slots are left as the wipe made them. The recount follows the loop so that it sees the
    // loaded items.
    for (int slot = 0; slot < INVEN_TOTAL; slot++)
        if (img.inventory[slot].o.kind) inventory[slot] = game_item(img.inventory[slot]);
    recount_inventory();

    // The guild quest held is the one open or waiting for its reward.
    player.active_quest = 0;
    // The loop does not stop at a match, so the last matching entry decides; with none the value
    // stays 0.
    for (const quest_entry& q : img.quests)
        if (q.quest_kind >= QUEST_GUILD_RACE && (q.active_level || q.reward_kind)) player.active_quest = q.base_level;

    for (std::size_t b = 0; b < img.buildings.size() && b < buildings.size(); b++) {
        building_record& to = buildings[b];
        to.owner = img.buildings[b].owner;
        to.stock_count = 0;
        // Blanks the old stock first, so the places beyond the new count hold no leftover items.
        to.stock.fill(object_record{});
        for (const saved_item& item : img.buildings[b].stock)
            if (to.stock_count < STORE_STOCK_MAX) to.stock[to.stock_count++] = game_item(item);
    }

    // A dead character's file has no level, and loading it succeeds without one.
    if (img.has_level && !apply_level(img)) return false;
    return true;
}
