// The load order table and loading the whole fixture set: every file, its
// globals, the per-race unique counts, and a second start from the caches.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;
namespace fs = std::filesystem;

// The table order is pinned because its first entry feeds the rest: RecordCountsFollowTheLimits
// shows that other files have no records until the limits are loaded.
TEST(LoadOrder, StemsStatusLinesAndFailureTexts)
{
    const char* stems[] = {"limits",  "terrain",  "rooms",    "object",  "artifact",
                           "ego_item", "w_prefix", "a_prefix", "trap",    "monster",
                           "unique",  "ego_mon",  "vault",    "p_hist",  "p_race",
                           "p_class", "shop_own", "cost_adj", "quest"};
    // A fatal check, since the loop below runs to the table's size and would read past the end of
    // stems if the table were longer.
    ASSERT_EQ(edit_file_steps.size(), std::size(stems));
    for (std::size_t i = 0; i < edit_file_steps.size(); i++) EXPECT_STREQ(edit_file_steps[i].stem, stems[i]);
    EXPECT_STREQ(edit_file_steps[0].status, "[データサイズの初期化中... ]");
    EXPECT_STREQ(edit_file_steps[0].failure, "データサイズ初期化不能");
    EXPECT_STREQ(edit_file_steps[2].status, "[データの初期化中... (room descriptions)]");
    EXPECT_STREQ(edit_file_steps[6].status, edit_file_steps[7].status);  // both prefix files
    EXPECT_STREQ(edit_file_steps[13].status, "[データの初期化中... (生い立ち)]");
    EXPECT_STREQ(edit_file_steps[18].failure, "クエスト初期化不能");
}

TEST(LoadOrder, RecordCountsFollowTheLimits)
{
    // Must come before the counts are read, because without limits the terrain count is 0, as the
    // check after free_all_edit_files() shows.
    use_fixture_limits();
    struct count_case {
        edit_file_id file;
        int records;  // with the fixture limits
    };
    const count_case cases[] = {
        {EDIT_LIMITS, 1},   {EDIT_TERRAIN, 8}, {EDIT_OBJECT, 8},   {EDIT_P_HIST, 8},
        {EDIT_QUEST, 4},    {EDIT_SHOP_OWN, 20},  // 2 owners for each of the 10 stores
        {EDIT_COST_ADJ, 9},                       // 3 races, a price for each pair
    };
    for (const count_case& c : cases) EXPECT_EQ(edit_record_count(edit_file(c.file)), c.records) << c.file;
    EXPECT_EQ(edit_file(EDIT_P_RACE).record_size, sizeof(p_race_entry));
    // This also drops the limits. The limits file still counts one record afterwards, as its size
    // does not depend on itself, and that is what lets it load first.
    free_all_edit_files();
    EXPECT_EQ(edit_record_count(edit_file(EDIT_TERRAIN)), 0) << "no limits, no records";
    EXPECT_EQ(edit_record_count(edit_file(EDIT_LIMITS)), 1);
}

TEST(LoadAll, FixtureSetLoadsIntoTheGlobals)
{
    std::string lib = make_fixture_lib();
    init_directories(lib.c_str());
    message_capture capture;
    // The result is the number of files that failed. The test stops here on a failure because the
    // checks below read through the global arrays.
    ASSERT_EQ(load_all_edit_files(), 0);
    EXPECT_TRUE(capture.messages.empty());

    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->first_normal_artifact, 1);
    EXPECT_EQ(name_at(terrain_head, terrain_info[1].display_name), "床");
    EXPECT_EQ(text_at(room_head, room_info[0].description), "壁の隅に黒い苔がはびこっている。");
    EXPECT_EQ(kind_info[3].activation, 6);  // HEAL_CURE_1, the last name of its U: line
    EXPECT_EQ(name_at(artifact_head, artifact_info[2].display_name), "黄昏の短剣");
    EXPECT_EQ(ego_item_info[2].max_weight, 300);
    EXPECT_EQ(w_prefix_info[2].damage_percent, 120);
    EXPECT_EQ(a_prefix_info[1].ac_adjust, 2);
    EXPECT_EQ(trap_info[2].trap_power, 5);
    EXPECT_EQ(monster_info[2].spell_freq, 20);
    // This race number is what gives monster_info[1] its uniques_left of 1 further down.
    EXPECT_EQ(unique_info[1].race, 1);
    EXPECT_EQ(ego_mon_info[1].hp_percent, 130);
    EXPECT_EQ(text_at(vault_head, vault_info[0].map_text), "######*&*######");
    EXPECT_EQ(text_at(p_hist_head, p_hist_info[1].text), "あなたは町の鍛冶屋の末っ子として生まれた");
    // Bits 0, 1 and 2, one for each of the three classes in the fixture.
    EXPECT_EQ(p_race_info[0].recommended_classes, 0x7);
    EXPECT_EQ(text_at(p_class_head, p_class_info[0].titles[2]), "古強者");
    // Store 9, owner 1, with two owners per store: 9 * 2 + 1 = 19, the last of the twenty records.
    EXPECT_EQ(name_at(shop_own_head, shop_own_info[9 * 2 + 1].display_name), "トマ婆さん");
    // Row 1, column 0 of the three by three price table: 1 * 3 + 0 = 3.
    EXPECT_EQ(cost_adj_info[3].adjust, 110);
    EXPECT_EQ(quest_info[1].quest_kind, QUEST_FIXED_UNIQUE);
    // The cave rat has one unique, the spirit none.
    EXPECT_EQ(monster_info[1].uniques_left, 1);
    EXPECT_EQ(monster_info[2].uniques_left, 0);
    // Every file has its cache now.
    for (const auto& step : edit_file_steps)
        EXPECT_TRUE(fs::exists(lib + "/data/jp/" + step.stem + ".raw")) << step.stem;

    // A second start reads the caches, even with the text gone, to the same arrays.
    std::string terrain_names(terrain_name_pool, terrain_head.name_pool_size);
    // The names were copied first because this call releases the pool. The copy was made with an
    // explicit size, so the later comparison covers the whole pool and does not stop at a
    // terminator.
    free_all_edit_files();
    EXPECT_EQ(terrain_info, nullptr);
    EXPECT_EQ(limits, nullptr);
    // With the text files gone, a result of 0 below can come from the caches alone.
    for (const auto& step : edit_file_steps) fs::remove(lib + "/edit/jp/" + step.stem + ".txt");
    ASSERT_EQ(load_all_edit_files(), 0);
    EXPECT_EQ(std::string(terrain_name_pool, terrain_head.name_pool_size), terrain_names);
    EXPECT_EQ(name_at(quest_head, quest_info[0].display_name), "地下倉庫のネズミ");
    free_all_edit_files();
}

TEST(LoadAll, ReportsEachFailingFileAndGoesOn)
{
    std::string lib = make_fixture_lib();
    init_directories(lib.c_str());
    fs::remove(lib + "/edit/jp/vault.txt");
    ASSERT_TRUE(write_file(lib + "/edit/jp/quest.txt", "V:0.5.2\nN:0:a\nW:1:1:0:1\nN:1:b\nW:1:1:0:1\n"));
    message_capture capture;
    // One failure is the missing vault file, the other the bad quest file. p_class comes after
    // vault in the table, so its loaded array shows that loading went on.
    EXPECT_EQ(load_all_edit_files(CACHE_IGNORE), 2);
    EXPECT_EQ(vault_info, nullptr);
    EXPECT_EQ(quest_info, nullptr);
    EXPECT_NE(p_class_info, nullptr);
    // Messages arrive in load order. A file that cannot be opened gives one line; a parse error
    // gives four: the position, the record with its reason, the offending text and a closing line.
    EXPECT_EQ(capture.messages, (std::vector<std::string>{
                                    "'vault.txt'ファイルをオープンできません。",
                                    "'quest.txt'ファイルの 5 行目にエラー",
                                    "レコード 1 に '不連続クエストレベル' のエラーがあります。",
                                    "構文 'W:1:1:0:1'。",
                                    "'quest.txt'ファイルにエラー。",
                                }));
    // Compiling from text only leaves no caches behind.
    EXPECT_TRUE(fs::is_empty(lib + "/data/jp"));
    free_all_edit_files();
}

TEST(LoadAll, StartupStepQuitsWithTheFilesMessage)
{
    std::string lib = make_fixture_lib();
    init_directories(lib.c_str());
    fs::remove(lib + "/edit/jp/limits.txt");
    // The step ends the process, so EXPECT_EXIT runs it in a child process and matches the pattern
    // against what that child writes to stderr.
    EXPECT_EXIT(run_edit_file_step(edit_file_steps[0]), ::testing::ExitedWithCode(1), "limits\\.txt");
}
