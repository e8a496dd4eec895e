// A savefile decoded in memory before anything of the game is touched: the
// reader fills it with every check, and only a file that passed them all is
// put into the game. The writer decodes its own bytes the same way, so a
// file this version would refuse is never written.
#pragma once

#include "core/random.h"
#include "monster/monster.h"
#include "object/alchemy.h"
#include "object/object.h"
#include "object/squelch.h"
#include "player/player.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/room_desc.h"
#include "world/trap.h"
#include "data/player_info.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An item with its inscription as text (it is interned only when the file
// is put into the game).
struct saved_item {
    object_record o{};
    std::string note;
};

struct saved_message {
    std::string text;
    int type = 0;
};

struct saved_unique {
    std::uint8_t dead = 0;
    std::int16_t live_depth = -1;
    monster_memory memory{};
};

struct saved_race {
    monster_memory memory{};
    std::uint8_t uniques_left = 0;
};

// A building's owner and stock (its items keep no inscription).
struct saved_building {
    static constexpr std::size_t stock_max = 24;
    std::uint8_t owner = 0;
    std::vector<saved_item> stock;
};

struct save_image {
    int major = 0, minor = 0, patch = 0;
    // The header's fourth byte: the record layout's revision (save.h).
    int revision = 0;
    // Texts of files from versions that could hold EUC-JP are converted.
    bool convert_euc = false;
    // The progress notes, in order; the last one names a failure.
    std::vector<std::string> notes;
    // The note that names what is wrong (empty when a read stopped short).
    std::string failure;
    // One of the four reasons of a refused file, nullptr when it was read.
    const char* reason = nullptr;

    std::uint16_t revival_count = 0, save_count = 0;
    std::uint16_t table_index = 0;
    std::array<std::uint32_t, rand_degree> state_table{};
    player_settings settings{};
    std::vector<saved_message> messages;
    // Per unique, race and kind; the file may hold fewer records than the
    // program, and the rest keep what the game has.
    std::vector<saved_unique> uniques;
    std::vector<saved_race> races;
    std::vector<std::uint8_t> kind_bits;
    std::array<std::uint8_t, SQUELCH_LEVEL_COUNT> squelch_levels{};
    std::array<std::uint8_t, RECIPE_COUNT> recipe_bits{}; // bit 0, bit 1: the ingredients known
    std::vector<quest_entry> quests;
    std::vector<std::uint8_t> artifact_states;

    player_record player{};
    std::uint32_t flavor_seed = 0, alchemy_seed = 0, town_seed = 0;
    std::uint8_t level_feeling = 0;
    std::int32_t game_turn = 0;
    std::uint16_t panic_save = 0;
    std::array<saved_item, INVEN_TOTAL> inventory{};
    // The ten buildings; a file with fewer leaves the rest as the game has them.
    std::array<saved_building, 10> buildings{};

    // The level, unless the character is dead.
    bool has_level = false;
    int depth = 0, player_y = 0, player_x = 0, height = 0, width = 0;
    std::vector<std::uint8_t> grid_flag_layer, grid_feat_layer; // height * width, row by row
    std::vector<std::uint8_t> walk_note_layer;                  // the same, empty before revision 2
    std::uint8_t block_map[BLOCK_ROWS_MAX][BLOCK_COLS_MAX]{};
    std::array<room_description, ROOM_DESC_MAX> rooms{};
    std::vector<saved_item> objects;       // slots 1 .. count
    std::vector<monster_record> monsters;  // slots 1 .. count
    std::vector<trap_record> traps;        // slots 1 .. count
};

// The savefile of the game as it stands, as save_character would write it
// (save_count is raised by one), without any check.
std::vector<std::uint8_t> savefile_bytes();

// Starts an image from what the game holds now (counts in a file below the
// program's own leave the rest as they are).
void begin_save_image(save_image* img);

// Reads a whole savefile into the image with every check; false (with the
// failure's note last in img->notes) for a file this version refuses.
// Touches nothing of the game.
bool decode_savefile(const std::uint8_t* data, std::size_t size, save_image* img);

// Reads the savefile at path into an image begun from the game (a file that
// cannot be read has the reason "セーブ・ファイルをオープンできません").
bool read_savefile_image(const char* path, save_image* img);

// Puts a decoded file into the game: options, knowledge, the character, the
// pack and equipment and the level. False only when a placement the decoder
// checked fails all the same (its note is shown).
bool apply_save_image(const save_image& img);
