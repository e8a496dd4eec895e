// The savefile tests' fixture: a copy of the data tree with every edit file
// loaded, a savefile in a fresh directory, a populated character and level,
// and the wipe a fresh program run would start from.
#pragma once

#include "tests/support/support.h"
#include "core/file.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/text.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "object/inven.h"
#include "object/object.h"
#include "persist/save.h"
#include "persist/save_codec.h"
#include "persist/save_image.h"
#include "persist/save_records.h"
#include "player/birth.h"
#include "tests/support/files.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/level_text.h"
#include "world/map.h"
#include "world/trap.h"
#include "world/view.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

struct SaveTest : support::GameFixture {
    std::string dir;

    static void SetUpTestSuite() { support::load_shipped_data(); }
    static void TearDownTestSuite() { support::free_shipped_data(); }

    void SetUp() override
    {
        GameFixture::SetUp();
        dir = make_temp_dir();
        std::snprintf(savefile_path, sizeof(savefile_path), "%s/hero", dir.c_str());
        level_ready = false;
        build_view_table();
        reset_world_visuals();
        init_trap_list();
        for (int u = 1; u < unique_head.record_count; u++) {
            unique_info[u].live_depth = -1;
            unique_info[u].unique_dead = 0;
        }
        count_uniques_per_race();
        init_monsters();
        if (!object_list_ready()) init_object_list();
        clear_object_list();
        wipe_inventory();
        make_character();
    }
    void TearDown() override
    {
        set_file_calls(nullptr);
        wipe_monsters();
        clear_trap_list();
        clear_object_list();
        savefile_path[0] = 0;
        GameFixture::TearDown();
    }

    static void make_character()
    {
        std::snprintf(settings.full_name, sizeof(settings.full_name), "Tester");
        player.lev = player.level_max = 7;
        player.max_hp = player.hp = 55;
        player.exp = player.exp_max = 900;
        player.gold = 1234;
        player.food = 4000;
        player.stat_maximum = {17, 16, 15, 14, 13, 12};
        player.stat_current = {17, 15, 15, 14, 13, 12};
        player.hp_table[0] = 10;
        player.hp_table[6] = 55;
        player.spell_order[0] = {1, 2};
        // A book slot the class can use (class 0 may have none).
        for (int c = 0; c < limits->class_count; c++)
            for (int b = 0; b < PY_BOOK_COUNT; b++)
                if (p_class_info[c].books[b] && !player.spells_learned[b]) {
                    player.pclass = static_cast<std::uint8_t>(c);
                    player.spells_learned[b] = 0x0005;
                    c = limits->class_count;
                    break;
                }
        player.blessed = 12;
        player.spell_influence_boost = 30;
        std::snprintf(player.history, sizeof(player.history), "A long story.");
        game_turn = 5000;
    }

    // A dungeon level with monsters, objects and traps, plus a carried item.
    static void make_game()
    {
        seed_level_generator(77);
        player.depth = 6;
        generate_level();
        level_ready = true;
        object_record o{};
        int k = find_kind(TV_POTION, 1);
        if (k <= 0) k = 1;
        prepare_object(&o, k);
        o.number = 3;
        o.note = static_cast<std::uint16_t>(intern_add("@q1"));
        inventory[0] = o;
        inventory[INVEN_WIELD] = o;
        inventory[INVEN_WIELD].number = 1;
        recount_inventory();
        race_memory[1].sights = 4;
        race_memory[1].known_flags[3] = 0xFFFFFFFFu;  // word 4 is never kept
        race_memory[1].known_flags[0] = monster_info[1].flags[0];
        kind_info[k].aware = 1;
        kind_info[k].tried = 1;
        seed_complex(4242);
        quick_mode = false;
        msg_print("First message.");
        msg_print("Second message.");
    }

    // Clears what the savefile holds, as a fresh program run would have it.
    static void wipe_game()
    {
        wipe_monsters();
        clear_trap_list();
        clear_object_list();
        wipe_level_grids();
        wipe_inventory();
        player = player_record{};
        settings.full_name[0] = 0;
        game_turn = 0;
        init_monster_memory();
        init_messages();
        seed_complex(1);
        quick_mode = true;
        level_ready = false;
    }

    std::string bytes() { return read_file(savefile_path); }

    // Writes the game as it stands without the writer's own check, the way
    // a damaged or foreign file would come.
    static bool write_unchecked()
    {
        const std::vector<std::uint8_t> b = savefile_bytes();
        return write_file(savefile_path, std::string(b.begin(), b.end()));
    }
};
