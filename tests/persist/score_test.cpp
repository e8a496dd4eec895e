// The score file: record fields, points, ranking and the 100-record limit,
// the reasons a score is refused, the score list's rows, and the tombstone texts.
#include "tests/support/support.h"

#include "core/file.h"
#include "core/paths.h"
#include "persist/death.h"
#include "persist/score.h"
#include "tests/support/files.h"

#include <cstring>
#include <filesystem>
#include <string>

using support::GameFixture;

namespace {

// Gives each test its own temporary directory with an empty, open score file and a fixed character
// of level 10 at depth 5. Tests that close or replace the file do so on top of this state.
struct ScoreTest : GameFixture {
    std::string root;
    std::string score_path;
    void SetUp() override
    {
        GameFixture::SetUp();
        root = make_temp_dir();
        // The directories must be set before dir_path is asked for the score folder, and the empty
        // file is created before it is opened.
        init_directories(root.c_str());
        std::filesystem::create_directories(dir_path(DIR_APEX));
        score_path = std::string(dir_path(DIR_APEX)) + "/scores.raw";
        ASSERT_TRUE(write_file(score_path, ""));
        ASSERT_TRUE(open_score_file(true));
        // -1 stands for no rank; a score entered at the top sets it to 0.
        score_rank = -1;
        game_turn = 0;
        std::snprintf(settings.full_name, sizeof(settings.full_name), "Tester");
        player.lev = player.level_max = 10;
        player.depth = player.max_depth = 5;
    }
    void TearDown() override
    {
        // The file is closed before the directory paths are released and the base fixture is taken
        // down.
        close_score_file();
        free_directories();
        GameFixture::TearDown();
    }
    // Enters a record for the character with the given experience and cause.
    int enter(int exp, const char* name, const char* cause = "ゴブリン")
    {
        // With depth 0 and no difficulty option the points equal the experience, so tests can
        // choose a score directly. The call changes the player's experience, depth and name, and a
        // test that needs other values must set them again afterwards.
        player.exp_max = exp;
        player.max_depth = 0;
        std::snprintf(settings.full_name, sizeof(settings.full_name), "%s", name);
        score_entry e;
        build_score_entry(&e, "@20261220", cause);
        return insert_score(score_fd, e);
    }
    std::string name_at(int i)
    {
        score_entry e;
        EXPECT_TRUE(read_score(score_fd, i, &e));
        return e.name;
    }
    // Whether the log holds the text (a repeated one carries its count after it).
    bool log_has(const std::string& want)
    {
        // Compares only at the start of each message: rfind with position 0 can match nowhere
        // else.
        for (int age = 0; age < message_count(); age++)
            if (std::string(message_text(age)).rfind(want, 0) == 0) return true;
        return false;
    }
};

// Points are experience plus 100 per level of maximum depth: 1234 + 5 * 100 = 1734. Easy mode
// divides by 4 and drops the remainder, 433; nightmare multiplies by 3, 5202. With both, the
// division comes first: 433 * 3 = 1299, whereas multiplying first would give 1300.
TEST_F(ScoreTest, PointsFollowExperienceDepthAndDifficulty)
{
    struct row {
        int exp, depth;
        bool easy, nightmare;
        std::uint32_t points;
    } rows[] = {
        {0, 0, false, false, 0},        {1234, 5, false, false, 1734}, {1234, 5, true, false, 433},
        {1234, 5, false, true, 5202},   {1234, 5, true, true, 1299},
    };
    for (const row& r : rows) {
        player.exp_max = r.exp;
        player.max_depth = static_cast<std::int16_t>(r.depth);
        // The array holds birth options only, so the option's row is shifted by the row of the
        // first one.
        settings.birth_in_force[option_row(opt::birth_easy_mode) - first_birth_option] = r.easy;
        settings.birth_in_force[option_row(opt::birth_nightmare_mode) - first_birth_option] = r.nightmare;
        EXPECT_EQ(total_points(), r.points) << r.exp << " " << r.depth << " " << r.easy << r.nightmare;
    }
}

// Reads the entry as raw bytes to fix the offset of each field, since the struct is written to
// disk in this form. Moving or resizing a field would make existing score files unreadable.
TEST_F(ScoreTest, RecordFieldsSitInTheirColumnsWithZeroPadding)
{
    player.exp_max = 1234;
    player.gold = 567;
    player.sex = 1;
    player.race = 3;
    player.pclass = 11;
    game_turn = 98765;
    score_entry e;
    build_score_entry(&e, "@20261220", "ゴブリン");
    const char* bytes = reinterpret_cast<const char*>(&e);
    EXPECT_STREQ(bytes + 0, "0.5.2");
    // Numbers are right-aligned text. This one is nine characters and a terminating zero, ten
    // bytes, so the next field starts at 18.
    EXPECT_STREQ(bytes + 8, "     1734");
    EXPECT_STREQ(bytes + 18, "      567");
    EXPECT_STREQ(bytes + 28, "    98765");
    EXPECT_STREQ(bytes + 38, "@20261220");
    EXPECT_STREQ(bytes + 48, "Tester");
    EXPECT_STREQ(bytes + 64, "      0");
    EXPECT_STREQ(bytes + 72, "m");
    EXPECT_STREQ(bytes + 74, " 3");
    EXPECT_STREQ(bytes + 77, "11");
    EXPECT_STREQ(bytes + 80, " 10");
    EXPECT_STREQ(bytes + 84, "  5");
    EXPECT_STREQ(bytes + 88, " 10");
    EXPECT_STREQ(bytes + 92, "  5");
    EXPECT_EQ(std::string(bytes + 96), std::string("ゴブリン"));
    // Everything after a field's text is zero.
    for (int i = 48 + 6; i < 64; i++) EXPECT_EQ(bytes[i], 0) << i;
    for (int i = 96 + 8; i < 128; i++) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(ScoreTest, LongCauseAndNameAreCutOnCharacterBoundaries)
{
    // 16 two-byte characters: 32 bytes; the field keeps 31, so 15 characters.
    std::string cause = std::string("ああああああああああああああああ");
    std::string name = std::string("いいいいいいいいいい"); // 20 bytes into 15
    std::snprintf(settings.full_name, sizeof(settings.full_name), "%s", name.c_str());
    score_entry e;
    build_score_entry(&e, "@20261220", cause.c_str());
    // 31 bytes would end in the middle of the sixteenth character, so the cut falls back to 30.
    // The name is cut the same way: 15 bytes hold seven whole characters, 14 bytes.
    EXPECT_EQ(std::strlen(e.cause), 30u);
    EXPECT_EQ(std::string(e.cause), cause.substr(0, 30));
    EXPECT_EQ(std::strlen(e.name), 14u);
    EXPECT_EQ(std::string(e.name), name.substr(0, 14));
}

// The returned value is the zero-based place. D is entered when A and B are there and gets 2; C
// ties with B, goes behind it, also gets 2 and pushes D to 3.
TEST_F(ScoreTest, RankingKeepsOrderAndOlderEqualScoresFirst)
{
    EXPECT_EQ(enter(500, "B"), 0);
    EXPECT_EQ(enter(900, "A"), 0);
    EXPECT_EQ(enter(100, "D"), 2);
    EXPECT_EQ(enter(500, "C"), 2); // equal to B: after it
    const char* order[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; i++) EXPECT_EQ(name_at(i), order[i]) << i;
    score_entry e;
    // Four records fill places 0 to 3, so reading place 4 fails.
    EXPECT_FALSE(read_score(score_fd, 4, &e));
}

TEST_F(ScoreTest, TheFileNeverHoldsMoreThanAHundredRecords)
{
    // Each score beats the one before, so all of them enter at place 0. The file ends up with 1990
    // at the top and 1000 at the bottom, 100 records of 128 bytes.
    for (int i = 0; i < SCORE_MAX; i++) ASSERT_EQ(enter(1000 + 10 * i, "x"), 0);
    EXPECT_EQ(std::filesystem::file_size(score_path), 12800u);
    // Lower than all in a full file: it takes the last place, so the dead
    // character still sees where it stands.
    EXPECT_EQ(enter(5, "low"), 99);
    EXPECT_EQ(name_at(99), "low");
    // A new best pushes everything down; the file stays at 100 records.
    EXPECT_EQ(enter(999999, "top"), 0);
    EXPECT_EQ(std::filesystem::file_size(score_path), 12800u);
    EXPECT_EQ(name_at(0), "top");
    score_entry e;
    // The score of 5 had replaced 1000, and the new best then pushed the 5 out, so the last record
    // is the next lowest, 1010.
    ASSERT_TRUE(read_score(score_fd, 99, &e));
    // "low" took the old lowest's place and is pushed out in turn.
    EXPECT_STREQ(e.points, "     1010");
}

// Quitting and a set cheat mark keep a score out, each with its own message. The fourth row shows
// the exception: a winner who quits is entered.
TEST_F(ScoreTest, RecordScoreRefusesCheatsAndQuitsAndEntersTheRest)
{
    struct row {
        const char* cause;
        int winner;
        int cheat_mark; // -1 none
        const char* message; // nullptr: the score is entered
    } rows[] = {
        {"途中終了", 0, -1, "途中終了のためスコアが記録されません。"},
        {"強制終了", 0, -1, "強制終了のためスコアが記録されません。"},
        {"ゴブリン", 0, option_row(opt::cheat_live) - first_cheat_option, "詐欺をやった人はスコアが記録されません。"},
        {"途中終了", 1, -1, nullptr},
        {"ゴブリン", 0, -1, nullptr},
    };
    for (const row& r : rows) {
        // Each row starts with an empty file opened afresh, because the round before closed it and
        // may have left a record in it.
        ASSERT_TRUE(write_file(score_path, ""));
        ASSERT_TRUE(open_score_file(true));
        init_messages();
        std::memset(settings.cheat_marks, 0, sizeof(settings.cheat_marks));
        if (r.cheat_mark >= 0) settings.cheat_marks[r.cheat_mark] = 1;
        player.winner = static_cast<std::int16_t>(r.winner);
        std::string cause = std::string(r.cause);
        std::snprintf(player.cause_of_death, sizeof(player.cause_of_death), "%s", cause.c_str());
        score_rank = -1;
        record_score(0);
        close_score_file();
        if (r.message) {
            // Size 0 means nothing was written; an entered score leaves exactly one record of 128
            // bytes.
            EXPECT_EQ(std::filesystem::file_size(score_path), 0u) << r.message;
            EXPECT_TRUE(log_has(r.message)) << r.message;
            EXPECT_EQ(score_rank, -1);
        } else {
            EXPECT_EQ(std::filesystem::file_size(score_path), 128u) << r.cause;
            EXPECT_EQ(score_rank, 0);
        }
    }
}

// A list entry takes four screen rows, the first starting at row 2 and the second at row 6. The
// stored record with 900 points comes first and the live entry with 100 points second, shown in
// green.
TEST_F(ScoreTest, ListShowsRecordRowsAndTheLiveEntryInItsPlace)
{
    // The current level is below the highest one, which makes the list print both.
    player.lev = 8; // below the highest level 10
    player.depth = 0;
    player.max_depth = 5;
    enter(900, "Alpha", "大蜘蛛");
    player.exp_max = 100;
    player.max_depth = 0;
    score_entry live;
    build_score_entry(&live, "今日", cause_alive);
    // The key is queued before the call because the list waits for one after a page.
    keys("\e");
    list_scores(0, 10, -1, &live);
    EXPECT_NE(row(0).find("Duskdelve : "), std::string::npos);
    EXPECT_EQ(row(2), std::string("  1.      900  Alphaという名のの (レベル 8) (最高10レベル)"));
    EXPECT_EQ(row(3), std::string("               大蜘蛛に殺された (町)"));
    EXPECT_EQ(row(4), std::string("        (ユーザー:0, 日付:2026-12-20, 所持金:0, ターン:0)"));
    EXPECT_EQ(row(7), std::string("               まだ生きている (町)"));
    std::uint8_t a, c;
    term_cell(0, 6, &a, &c);
    EXPECT_EQ(a & TERM_COLOUR_MASK, TERM_L_GREEN);
    EXPECT_EQ(row(23), std::string("                     [ ESCで中断, その他のキーで続けます ]"));
}

// Seven records make one page of five and one of two. The first key turns the page, the escape
// leaves. The highlight is given as zero-based 5, which is shown as rank 6.
TEST_F(ScoreTest, ListPagesByFiveAndMarksTheHighlight)
{
    for (int i = 0; i < 7; i++) enter(1000 - i, "p");
    keys("a\e");
    list_scores(0, 10, 5, nullptr);
    // The second page starts at rank 6, which is the highlight.
    EXPECT_NE(row(0).find(std::string("( 6 位以下 )")), std::string::npos);
    EXPECT_EQ(row(2).substr(0, 4), "  6.");
    std::uint8_t a, c;
    term_cell(0, 2, &a, &c);
    EXPECT_EQ(a & TERM_COLOUR_MASK, TERM_YELLOW);
    term_cell(0, 6, &a, &c);
    EXPECT_EQ(a & TERM_COLOUR_MASK, TERM_WHITE);
    // Rank 7 starts at row 6, so the place of a third entry on this page stays empty.
    EXPECT_TRUE(row(10).empty());
}

// Both calls have to cope with a closed score file and return, and the log must hold the reason.
TEST_F(ScoreTest, WithoutAScoreFileTheListsSaySo)
{
    close_score_file();
    list_scores_after_death();
    forecast_rank();
    EXPECT_TRUE(log_has("スコア・ファイルが使用できません。"));
}

// A quitter is shown as a suicide who died at a place, a killed character with the killer's name
// and a place line that continues it. Depth 0 reads as the town, and retirement leaves the place
// line empty.
TEST_F(ScoreTest, TombstoneTextsForQuitKilledAndRetired)
{
    struct row {
        const char* cause;
        int depth;
        const char* shown;
        const char* place;
    } rows[] = {
        {"途中終了", 3, "<自殺>", "地下 3 階で死んだ"},
        {"途中終了", 0, "<自殺>", "町で死んだ"},
        {"大蜘蛛", 7, "大蜘蛛", "に地下 7 階で殺された"},
        {"大蜘蛛", 0, "大蜘蛛", "に町で殺された"},
        {"Ripe Old Age", 0, "引退後に天寿を全う", ""},
    };
    for (const row& r : rows) {
        std::string cause = std::string(r.cause);
        std::snprintf(player.cause_of_death, sizeof(player.cause_of_death), "%s", cause.c_str());
        player.depth = static_cast<std::int16_t>(r.depth);
        char buf[128];
        tombstone_cause(buf, sizeof(buf));
        EXPECT_EQ(std::string(buf), std::string(r.shown)) << r.cause;
        tombstone_place(buf, sizeof(buf));
        EXPECT_EQ(std::string(buf), std::string(r.place)) << r.cause << " " << r.depth;
    }
    // A winner gets a title of its own in place of the usual one.
    player.winner = 1;
    EXPECT_EQ(std::string(tombstone_title()), std::string("偉大"));
}

TEST_F(ScoreTest, QuittingCharacterGetsATombstoneButNoScore)
{
    std::filesystem::create_directories(dir_path(DIR_FILE));
    // The tombstone picture starts with an empty line, so its second line, RIP, is expected in
    // screen row 1.
    ASSERT_TRUE(write_file(std::string(dir_path(DIR_FILE)) + "/dead.txt", "\n  RIP\n"));
    std::snprintf(player.cause_of_death, sizeof(player.cause_of_death), "%s", std::string("途中終了").c_str());
    player.dead = true;
    player.lev = 3;
    player.depth = 2;
    // Closed here so that end_game starts without an open score file; the handle must be -1 again
    // when it returns.
    close_score_file();
    // The death menu: escape, then yes to leave.
    burst("\ey");
    end_game();
    EXPECT_EQ(row(1), "  RIP");
    EXPECT_NE(row(14).find(std::string("<自殺>")), std::string::npos);
    EXPECT_NE(row(15).find(std::string("地下 2 階で死んだ")), std::string::npos);
    EXPECT_NE(row(6).find("Tester"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(score_path), 0u);
    EXPECT_EQ(score_fd, -1);
}

// The rank is zero-based, so 12 is place 13. The second part of the list begins two places above
// it, at 11, which puts ranks 11, 12 and 13 at rows 2, 6 and 10.
TEST_F(ScoreTest, AfterADeathBelowTenthPlaceTheListShowsTheTopAndTheRankAmongItsNeighbours)
{
    for (int i = 0; i < 20; i++) enter(2000 - i, "p");
    score_rank = 12;
    // The first five (one page), then ranks 11-20 from rank 11: stop there.
    burst(" ");
    burst("\e");
    list_scores_after_death();
    EXPECT_NE(row(0).find("( 11 位以下 )"), std::string::npos);
    EXPECT_EQ(row(2).substr(0, 4), " 11.");
    EXPECT_EQ(row(10).substr(0, 4), " 13.");
    std::uint8_t a, c;
    term_cell(0, 10, &a, &c);
    EXPECT_EQ(a & TERM_COLOUR_MASK, TERM_YELLOW);
    term_cell(0, 6, &a, &c);
    EXPECT_EQ(a & TERM_COLOUR_MASK, TERM_WHITE);
}

TEST_F(ScoreTest, ALivingCharacterAtTheEndIsSavedAndSeesItsForecast)
{
    enter(900, "Alpha");
    // enter() left its own name and experience in the player, so both are set again. With 5000
    // points against 900 the living character is forecast above Alpha.
    std::snprintf(settings.full_name, sizeof(settings.full_name), "Tester");
    player.exp_max = 5000;
    player.max_depth = 0;
    player.dead = false;
    // A key but escape after the save line shows where the character would rank.
    burst(" ");
    burst("\e");
    end_game();
    EXPECT_NE(row(2).find("Tester"), std::string::npos);
    EXPECT_NE(row(3).find("まだ生きている"), std::string::npos);
    EXPECT_NE(row(6).find("Alpha"), std::string::npos);
    // Nothing was written into the file.
    EXPECT_EQ(std::filesystem::file_size(score_path), 128u);
}

} // namespace
