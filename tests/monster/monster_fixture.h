// Shared by the monster tests: the world fixture's level and terminal, plus
// a handful of monster races, uniques and egos compiled from text.
#pragma once

#include "data/monster_info.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "tests/world/world_fixture.h"

namespace monster_test {

// Nine records numbered 0 to 8, which is why the fixture sets its monster limit to 9. The tests
// use these numbers as constants and quote the values in their expected results: the goblin's
// level 3, armour 10 and 8 hit points all turn up in a recall paragraph. The text gives no race a
// blow or a spell, so a test that needs one writes it into the compiled record.
inline constexpr const char* race_text =
    "V:0.5.2\n"
    "N:0:player\nG:@:w\n"
    "N:1:villager\nJ:村人\nG:p:w\nI:110:4:10:1:0\nW:0:1:1\nF:PERSON | MALE\n"
    "N:2:rat\nJ:洞窟ネズミ\nG:r:u\nI:110:3:20:1:10\nW:2:1:2\nF:MULTIPLY | ANIMAL\n"
    "N:3:goblin\nJ:小鬼\nG:o:g\nI:110:8:20:10:5\nW:3:1:5\nF:GRP_9 | EVIL | MALE | OPEN_DOOR\n"
    "N:4:hound\nJ:番犬\nG:C:U\nI:120:10:30:10:0\nW:5:2:8\nF:ANIMAL | GRP_18\n"
    "N:5:statue\nJ:石像\nG:g:s\nI:110:20:10:30:0\nW:6:1:9\nF:NEVER_MOVE\n"
    "N:6:chief\nJ:族長\nG:o:r\nI:110:30:20:20:0\nW:8:1:40\nF:UNIQUE | MALE\n"
    "N:7:fighter\nJ:^戦士\nG:p:b\nI:110:12:20:20:5\nW:4:1:10\nF:EGO | PERSON | FEMALE | WARRIOR\n"
    "N:8:ghost\nJ:亡霊\nG:G:w\nI:110:15:20:20:0\nW:10:1:30\nF:UNDEAD | PASS_WALL | INVISIBLE | COLD_BLOOD\n";

// The R lines tie each unique to a race above by number: Garm to the chief (6), Rin to the fighter
// (7). Garm's own speed, level, armour and hit points differ from the chief's, so a test can tell
// which record was read.
inline constexpr const char* unique_text =
    "V:0.5.2\n"
    "N:1:Garm\nJ:族長ガルム\nR:6:R\nI:120:90:20:30:0\nW:9:1:200\nF:UNIQUE | MALE\n"
    "N:2:Rin\nJ:女剣士リン\nR:7:B\nI:120:60:20:30:0\nW:9:1:150\nF:UNIQUE | FEMALE\nS:1_IN_4 | BLINK\n";

inline constexpr const char* ego_text =
    "V:0.5.2\n"
    "N:1:<Veteran>\nJ:<熟練の>\nW:1:1:150\nI:5:150\nY:WARRIOR\n"
    "N:2:& boss\nJ:&の親分\nW:1:1:200\nI:0:200\nY:PERSON\nX:ANIMAL\n";

struct MonsterTest : world_test::WorldTest {
    void SetUp() override
    {
        // Each count is one more than the highest record number in its text, because number 0
        // takes a slot too: uniques 1 and 2 need 3.
        test_limits.monster_count = 9;
        test_limits.unique_count = 3;
        test_limits.ego_mon_count = 3;
        test_limits.monster_list_size = 64;
        WorldTest::SetUp();
        // Races are compiled first, so numbers 6 and 7 exist when the unique text refers to them.
        world_test::compile_world_file(race_text, EDIT_MONSTER);
        world_test::compile_world_file(unique_text, EDIT_UNIQUE);
        world_test::compile_world_file(ego_text, EDIT_EGO_MON);
        for (int r = 0; r < monster_head.record_count; r++) {
            monster_info[r].display_attr = monster_info[r].default_attr;
            monster_info[r].display_char = monster_info[r].default_char;
        }
        count_uniques_per_race();
        character_ready = true; // messages are logged
        // A depth of -1 marks a unique that is on no level. Record 0 is skipped, as it stands for
        // "no unique".
        for (int u = 1; u < unique_head.record_count; u++) unique_info[u].live_depth = -1;
        init_monster_list();
        init_monster_memory();
        ASSERT_TRUE(build_race_alloc_table());
        // A fixed seed makes the random draws of each test repeat from run to run.
        seed_complex(1234);
        quick_mode = false;
        player.lev = 10;
        player.max_hp = player.hp = 100;
        player.infravision_range = 0;
        // An open room with the player in the middle.
        level({
            "XXXXXXXXXXXXXXXXXXXXX",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,*,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "X,,,,,,,,,,,,,,,,,,,X",
            "XXXXXXXXXXXXXXXXXXXXX",
        });
        monster_level = player.depth = 5;
    }

    void TearDown() override
    {
        // The monster tables go before the info headers, and the edit files are bound again before
        // the base fixture takes down the rest.
        free_monster_tables();
        level_rating = 0;
        for (info_header* h : {&monster_head, &unique_head, &ego_mon_head}) free_info_header(h);
        bind_edit_file(edit_file(EDIT_MONSTER));
        bind_edit_file(edit_file(EDIT_UNIQUE));
        bind_edit_file(edit_file(EDIT_EGO_MON));
        WorldTest::TearDown();
    }
};

} // namespace monster_test
