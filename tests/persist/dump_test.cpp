// The text and HTML screen dumps (with the map drawn from its glyphs) and
// their command, the character dump (last messages after a death, option
// lines, the overwrite question, sections from their writers), the emergency save.
#include "tests/support/support.h"

#include "core/paths.h"
#include "core/reader_text.h"
#include "persist/dump.h"
#include "data/monster_info.h"
#include "monster/monster.h"
#include "core/report.h"
#include "persist/pref.h"
#include "ui/command.h"
#include "tests/support/files.h"
#include "tests/object/object_fixture.h"
#include "tests/world/world_fixture.h"
#include "persist/dump_items.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using support::GameFixture;

namespace {

struct DumpTest : GameFixture {
    std::string root;
    std::string user;
    void SetUp() override
    {
        GameFixture::SetUp();
        root = support::fresh_user_dirs();
        user = dir_path(DIR_USER);
        init_colour_table();
        // No level: every cell of the HTML dump comes from the terminal.
        character_ready = false;
    }
    void TearDown() override
    {
        free_directories();
        GameFixture::TearDown();
    }
    // A dump as the game's Shift-JIS: the file itself is UTF-8 here (the tests
    // run in the C locale, whose character set cannot hold Japanese).
    std::string dumped(const char* name) { return utf8_to_sjis(read_file(user + "/" + name)); }
    static std::size_t count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }
};

TEST_F(DumpTest, TextDumpWritesCharactersThenColourLetters)
{
    term_put_text(0, 0, -1, TERM_RED, "ab");
    term_put_text(3, 1, -1, TERM_L_BLUE, std::string("階").c_str());
    ASSERT_EQ(text_screen_dump("shot.txt"), 0);
    std::string text = dumped("shot.txt");
    // A cleared cell is a blank of colour 0 ("d").
    std::string expect = "ab" + std::string(78, ' ') + "\n" + "   " + std::string("階") + std::string(75, ' ') + "\n";
    for (int y = 2; y < 24; y++) expect += std::string(80, ' ') + "\n";
    expect += "\n";
    expect += "rr" + std::string(78, 'd') + "\n";
    expect += "dddBB" + std::string(75, 'd') + "\n";
    for (int y = 2; y < 24; y++) expect += std::string(80, 'd') + "\n";
    expect += "\n";
    EXPECT_EQ(text, expect);
}

TEST_F(DumpTest, HtmlDumpEscapesMarkupAndSwitchesColours)
{
    term_put_text(0, 0, -1, TERM_WHITE, "<a&b>");
    term_put_text(0, 1, -1, TERM_RED, "<");
    ASSERT_EQ(html_screen_dump("shot.html"), 0);
    std::string html = dumped("shot.html");
    EXPECT_EQ(html.rfind("<HTML>\n<HEAD>\n<META NAME=\"GENERATOR\" Content=\"Grimhal 0.5.2\">\n"
                         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                         "<TITLE>shot.html</TITLE>\n",
                         0),
              0u);
    const auto& w = colour_table[TERM_WHITE];
    char font[64];
    std::snprintf(font, sizeof(font), "<FONT COLOR=\"#%02X%02X%02X\">\n<PRE><TT>", w[1], w[2], w[3]);
    EXPECT_NE(html.find(font), std::string::npos);
    EXPECT_NE(html.find("&lt;a&amp;b&gt;"), std::string::npos);
    const auto& r = colour_table[TERM_RED];
    char red[64];
    std::snprintf(red, sizeof(red), "</FONT><FONT COLOR=\"#%02X%02X%02X\">&lt;", r[1], r[2], r[3]);
    EXPECT_NE(html.find(red), std::string::npos);
    // Well formed: no bare markup characters from the screen, fonts balanced.
    std::string body = html.substr(html.find("<PRE><TT>") + 9, html.find("</TT></PRE>") - html.find("<PRE><TT>") - 9);
    std::string stripped;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] == '<') i = body.find('>', i) + 1;
        else stripped += body[i++];
    }
    EXPECT_EQ(count(stripped, ">"), 0u);
    EXPECT_EQ(count(html, "<FONT"), count(html, "</FONT>"));
    EXPECT_EQ(html.substr(html.size() - 35), "</TT></PRE></FONT>\n</BODY>\n</HTML>\n");
    EXPECT_EQ(count(body, "\n"), 24u);

    // The title is the typed file name: escaped as well.
    ASSERT_EQ(html_screen_dump("a<b>&c.html"), 0);
    EXPECT_NE(dumped("a<b>&c.html").find("<TITLE>a&lt;b&gt;&amp;c.html</TITLE>\n"), std::string::npos);
}

TEST_F(DumpTest, DumpsAreWrittenForThisSystemUnderNamesItCanShow)
{
    term_put_text(0, 0, -1, TERM_WHITE, "階段");
    // The name the player typed is Shift-JIS; the file on disk bears it in
    // this system's encoding, and so do the dump's contents.
    const std::string name = std::string("記念") + ".txt";
    ASSERT_EQ(text_screen_dump(name.c_str()), 0);
    const std::string on_disk = user + "/" + sjis_to_utf8(name);
    ASSERT_TRUE(std::filesystem::exists(on_disk)) << "no file named in UTF-8";
    std::string raw = read_file(on_disk);
    EXPECT_EQ(raw.rfind(sjis_to_utf8("階段"), 0), 0u) << "the contents are UTF-8";
    EXPECT_EQ(raw.find(std::string("階段")), std::string::npos) << "no Shift-JIS left";
    EXPECT_EQ(std::string(reader_charset()), "UTF-8");
}

TEST_F(DumpTest, DumpsGoIntoADirectoryWhoseNameIsJapanese)
{
    // A player's directory named in Japanese, as the file system holds it.
    const std::string dir_name = "太郎";
    const std::string root_on_disk = make_temp_dir() + "/" + sjis_to_utf8(dir_name);
    ASSERT_TRUE(std::filesystem::create_directories(root_on_disk));
    free_directories();
    init_directories(root_on_disk.c_str());
    const std::string user_on_disk = dir_path(DIR_USER);
    ASSERT_TRUE(std::filesystem::create_directories(user_on_disk));
    term_put_text(0, 0, -1, TERM_WHITE, "ab");
    ASSERT_EQ(text_screen_dump("shot.txt"), 0);
    EXPECT_EQ(read_file(user_on_disk + "/shot.txt").substr(0, 2), "ab");
    ASSERT_EQ(write_character_dump("sheet.txt"), 0);
    EXPECT_TRUE(std::filesystem::exists(user_on_disk + "/sheet.txt"));
    character_ready = true;  // messages are logged
    report_dump_place("sheet.txt");
    character_ready = false;
    EXPECT_EQ(last_message(), "ファイルの場所: " + utf8_to_sjis(user_on_disk) + "/sheet.txt");
}

TEST_F(DumpTest, DumpToAMissingDirectoryFails)
{
    std::filesystem::remove_all(user);
    EXPECT_EQ(text_screen_dump("shot.txt"), -1);
    EXPECT_EQ(html_screen_dump("shot.html"), -1);
    EXPECT_EQ(write_character_dump("me.txt"), -1);
}

TEST_F(DumpTest, ScreenDumpCommandTakesTheDefaultNameAndReports)
{
    register_dump_commands();
    character_ready = true; // messages are logged only during play
    keys("\r");
    command_table[')'].run();
    EXPECT_TRUE(std::filesystem::exists(user + "/dump.html"));
    EXPECT_EQ(std::string(message_text(0)), std::string("画面(記念撮影)をファイルに書き出しました。"));
    // Escape at the prompt writes nothing.
    keys("\e");
    command_table['('].run();
    EXPECT_FALSE(std::filesystem::exists(user + "/dump.txt"));
}

TEST_F(DumpTest, AfterADeathTheScreenIsOfferedAsAnHtmlDump)
{
    keys("n");
    offer_death_screen_dump();
    EXPECT_FALSE(std::filesystem::exists(user + "/dump.html"));
    keys("y\r");
    offer_death_screen_dump();
    EXPECT_TRUE(std::filesystem::exists(user + "/dump.html"));
}

TEST_F(DumpTest, CharacterDumpHoldsLastMessagesOldestFirstAndOptions)
{
    for (int i = 1; i <= 20; i++) {
        char text[32];
        std::snprintf(text, sizeof(text), "message %d", i);
        log_message(text, MSG_GENERIC);
    }
    player.dead = true;
    settings.birth_in_force[option_row(opt::birth_ironman) - first_birth_option] = 1;
    settings.birth_in_force[option_row(opt::birth_preserve) - first_birth_option] = 0;
    settings.cheat_marks[option_row(opt::cheat_peek) - first_cheat_option] = 1;
    ASSERT_EQ(write_character_dump("me.txt"), 0);
    std::string text = dumped("me.txt");
    EXPECT_EQ(text.rfind(std::string("  [ Duskdelve 0.5.2 キャラクタ情報 ]\n\n"), 0), 0u);
    std::string messages = "> message 6\n";
    for (int i = 7; i <= 20; i++) messages += "> message " + std::to_string(i) + "\n";
    EXPECT_NE(text.find(std::string("  [ 死ぬ直前のメッセージ ]\n\n") + messages + "\n\n"), std::string::npos);
    EXPECT_EQ(text.find("> message 5\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("捨てたり売ったりした伝説のアイテムはありません。\n")), std::string::npos);
    EXPECT_NE(text.find(std::string("倒したユニークの数: 0\n")), std::string::npos);
    // Option lines: description padded to 45 bytes, the value, the name.
    auto option_line = [&](opt o, const char* value) {
        char line[160];
        std::snprintf(line, sizeof(line), "%-45s: %s (%s)\n", option_table[option_row(o)].description, value,
                      option_table[option_row(o)].name);
        return std::string(line);
    };
    EXPECT_NE(text.find(option_line(opt::birth_ironman, "yes")), std::string::npos);
    EXPECT_NE(text.find(option_line(opt::birth_preserve, "no ")), std::string::npos);
    EXPECT_NE(text.find(option_line(opt::cheat_peek, "yes")), std::string::npos);
    EXPECT_NE(text.find(option_line(opt::cheat_live, "no ")), std::string::npos);
    EXPECT_LT(text.find(std::string("初期オプション:")), text.find(std::string("詐欺オプション:")));
}

TEST_F(DumpTest, LivingCharacterDumpHasNoMessagesAndAskedOverwriteKeepsAFile)
{
    log_message("hello", MSG_GENERIC);
    ASSERT_TRUE(write_file(user + "/me.txt", "keep"));
    keys("n");
    EXPECT_EQ(write_character_dump("me.txt"), -1);
    EXPECT_EQ(dumped("me.txt"), "keep");
    keys("y");
    EXPECT_EQ(write_character_dump("me.txt"), 0);
    std::string text = dumped("me.txt");
    EXPECT_EQ(text.find(std::string("死ぬ直前のメッセージ")), std::string::npos);
    EXPECT_NE(text.find(std::string("  [ オプション ]")), std::string::npos);
}

TEST_F(DumpTest, EmptySectionsAreLeftOut)
{
    ASSERT_EQ(write_character_dump("me.txt"), 0);
    std::string text = dumped("me.txt");
    // Nothing is worn, the home is empty and no quest is held: their
    // headings are left out.
    EXPECT_EQ(text.find(std::string("キャラクタの装備")), std::string::npos);
    EXPECT_EQ(text.find(std::string("我が家のアイテム")), std::string::npos);
    EXPECT_EQ(text.find(std::string("現在のクエスト")), std::string::npos);
    EXPECT_NE(text.find(std::string("  [ キャラクタの持ち物 ]\n\n\n\n")), std::string::npos);
}

TEST_F(DumpTest, KilledUniquesTheCharacterKnowsOfAreListedAndCounted)
{
    static char names[] = "\0Rat King\0Ghoul Lord\0Hidden One\0Alive";
    std::array<unique_entry, 5> uniques{};
    const std::uint32_t offsets[] = {0, 1, 10, 21, 32};
    // Each is listed at the depth it was killed on: the Rat King in the
    // town, the Ghoul Lord above its own level; the Hidden One's death came
    // from a savefile that kept no depth for it, so its own level stands.
    const int levels[] = {0, 0, 12, 30, 5};
    const int died_at[] = {-1, 0, 9, -1, -1};
    for (int u = 1; u < 5; u++) {
        uniques[u].name = uniques[u].display_name = offsets[u];
        uniques[u].level = static_cast<std::uint8_t>(levels[u]);
        uniques[u].live_depth = static_cast<std::int16_t>(died_at[u]);
        uniques[u].unique_dead = u < 4;
    }
    unique_entry* saved = unique_info;
    const info_header saved_head = unique_head;
    unique_info = uniques.data();
    unique_head.record_count = 5;
    unique_head.name_pool = names;
    unique_head.name_pool_size = sizeof(names);
    init_monster_memory();
    unique_memory[1].kills_this_life = 1; // killed, so known
    unique_memory[2].sights = 3;
    unique_memory[4].sights = 1;          // seen but alive

    const auto line = [](const char* name, const char* where) {
        std::string s = name;
        s.resize(46, ' ');
        return s + where + "\n";
    };
    const struct {
        bool know, feet;
        std::string listed;
    } cases[] = {
        {false, false,
         line("Rat King", "を町で倒した。") + line("Ghoul Lord", "を地下 9 階で倒した。") + "倒したユニークの数: 2\n"},
        {true, false,
         line("Rat King", "を町で倒した。") + line("Ghoul Lord", "を地下 9 階で倒した。") +
             line("Hidden One", "を地下 30 階で倒した。") + "倒したユニークの数: 3\n"},
        {false, true,
         line("Rat King", "を町で倒した。") + line("Ghoul Lord", "を地下 450 フィートで倒した。") +
             "倒したユニークの数: 2\n"},
    };
    for (const auto& c : cases) {
        set_option(opt::cheat_know, c.know);
        set_option(opt::depth_in_feet, c.feet);
        std::filesystem::remove(user + "/u.txt");
        ASSERT_EQ(write_character_dump("u.txt"), 0);
        EXPECT_NE(dumped("u.txt").find("  [ ユニーク・モンスター ]\n\n" + c.listed), std::string::npos)
            << c.know << c.feet;
    }
    unique_info = saved;
    unique_head = saved_head;
    init_monster_memory();
}

// The quit hook tells the emergency save's outcome by the exit status.
void exit_by_outcome(const char* text)
{
    if (text && std::strcmp(text, "緊急事態") == 0) std::_Exit(3);
    if (text && std::strcmp(text, "緊急セーブ失敗！") == 0) std::_Exit(4);
    if (text && std::strcmp(text, "緊急セーブ成功！") == 0) std::_Exit(5);
    std::_Exit(6);
}

TEST_F(DumpTest, EmergencySaveEndsTheProgramWithItsOutcome)
{
    set_quit_hook(exit_by_outcome);
    // Nothing to save before a character exists, or right after a save.
    EXPECT_EXIT(emergency_save(), ::testing::ExitedWithCode(3), "");
    character_ready = true;
    just_saved = true;
    EXPECT_EXIT(emergency_save(), ::testing::ExitedWithCode(3), "");
    just_saved = false;
    // A character in play: the savefile cannot be written yet, and that is said.
    player.hp = -5;
    EXPECT_EXIT(emergency_save(), ::testing::ExitedWithCode(4), "");
    set_quit_hook(nullptr);
}

} // namespace

// The HTML dump of a screen with a level: the map area comes from the map's
// text glyphs, so a staircase seen on the map is written as markup-safe text.
namespace {

// A row of the page's text with the markup taken out and "&lt;" read back.
std::string page_text(const std::string& row)
{
    std::string plain;
    for (std::size_t i = 0; i < row.size();) {
        if (row[i] == '<') i = row.find('>', i) + 1;
        else if (row.compare(i, 4, "&lt;") == 0) plain += '<', i += 4;
        else plain += row[i++];
    }
    return plain;
}

struct HtmlMapDumpTest : world_test::WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        root = support::fresh_user_dirs();
        init_colour_table();
    }
    void TearDown() override
    {
        free_directories();
        WorldTest::TearDown();
    }
    std::string root;
};

TEST_F(HtmlMapDumpTest, MapCellsComeFromTheLevelAndCellsBeyondItFromTheScreen)
{
    level({
        "XXXXX",
        "X,.,X",
        "XXXXX",
    });
    set_grid_feat(1, 2, FEAT_LESS);
    grid_flags[1][2] |= grid_remembered;
    player.panel_row = player.panel_col = 0;
    character_ready = true;
    // The terminal shows nothing at the stair's cell; beyond the level's
    // right edge it shows a mark that must come through.
    term_put_text(MAP_COL + 7, MAP_ROW + 1, -1, TERM_L_GREEN, "Z");
    ASSERT_EQ(html_screen_dump("map.html"), 0);
    std::string html = utf8_to_sjis(read_file(std::string(dir_path(DIR_USER)) + "/map.html"));
    std::string body = html.substr(html.find("<PRE><TT>") + 9);
    std::vector<std::string> rows;
    for (std::size_t at = 0, nl; (nl = body.find('\n', at)) != std::string::npos; at = nl + 1)
        rows.push_back(body.substr(at, nl - at));
    ASSERT_GE(rows.size(), 3u);
    // Row 2 of the screen is level row 1: the stair is at screen column 15.
    std::string plain = page_text(rows[2]);
    EXPECT_EQ(plain.substr(MAP_COL + 2, 1), "<");
    EXPECT_EQ(plain.substr(MAP_COL + 7, 1), "Z");
    // Screen row 0 is outside the map area and stays blank.
    EXPECT_EQ(page_text(rows[0]), std::string(80, ' '));
    character_ready = false;
}

} // namespace

// The dump's item sections read the pack and the equipment.
namespace {

struct DumpItemsTest : object_test::ObjectFixture {
    std::string root;
    void SetUp() override
    {
        ObjectFixture::SetUp();
        root = support::fresh_user_dirs();
    }
    void TearDown() override
    {
        wipe_inventory();
        free_directories();
        ObjectFixture::TearDown();
    }
    std::string dump()
    {
        EXPECT_EQ(write_character_dump("items.txt"), 0);
        return utf8_to_sjis(read_file(std::string(dir_path(DIR_USER)) + "/items.txt"));
    }
};

TEST_F(DumpItemsTest, WornAndCarriedItemsAreListedWithTheirLetters)
{
    object_record sword = make(TV_SWORD, 1);
    mark_object_known(&sword);
    inventory[INVEN_WIELD] = sword;
    object_record potions = make(TV_POTION, 1, 3);
    pack_add(potions);
    std::string text = dump();
    std::string worn = "  [ キャラクタの装備 ]\n\na) " + name(inventory[INVEN_WIELD], DESC_FULL) + "\n\n\n";
    std::string pack = "  [ キャラクタの持ち物 ]\n\na) " + name(inventory[0], DESC_FULL) + "\n\n\n";
    EXPECT_NE(text.find(worn), std::string::npos) << text;
    EXPECT_NE(text.find(pack), std::string::npos) << text;
    EXPECT_LT(text.find(worn), text.find(pack));
}

TEST_F(DumpItemsTest, ArtifactsLeftBehindAndLostAreListedApart)
{
    ASSERT_GT(artifact_head.record_count, 3);
    settings.birth_in_force[option_row(opt::birth_preserve) - first_birth_option] = 0;
    for (int i = 1; i < artifact_head.record_count; i++) artifact_info[i].art_state = 0;
    artifact_info[1].art_state = ART_CREATED | ART_KNOWN;            // found and left behind
    artifact_info[2].art_state = ART_CREATED | ART_KNOWN | ART_LOST; // lost unseen
    artifact_info[3].art_state = ART_CREATED | ART_KNOWN;            // carried: not listed
    object_record carried{};
    prepare_object(&carried, find_kind(artifact_info[3].tval, artifact_info[3].sval));
    carried.a_idx = 3;
    pack_add(carried);
    std::string text = dump();
    std::size_t left = text.find("  [ 捨てた/売った伝説のアイテム ]\n\n");
    std::size_t lost = text.find("  [ 失った伝説のアイテム]\n\n");
    ASSERT_NE(left, std::string::npos);
    ASSERT_NE(lost, std::string::npos);
    std::string left_part = text.substr(left, lost - left);
    std::string lost_part = text.substr(lost, text.find("  [ ユニーク", lost) - lost);
    EXPECT_EQ(std::count(left_part.begin(), left_part.end(), '\n'), 5) << left_part; // heading, blank, one line, two
    EXPECT_EQ(std::count(lost_part.begin(), lost_part.end(), '\n'), 5) << lost_part;
    EXPECT_NE(left_part.find("\n- "), std::string::npos);
    EXPECT_NE(lost_part.find("\n- "), std::string::npos);
    EXPECT_EQ(left_part.find("ありません"), std::string::npos);
}

TEST_F(DumpItemsTest, AfterDeathEveryCarriedItemIsKnown)
{
    object_record potion = make(TV_POTION, 1);
    pack_add(potion);
    reveal_carried_objects();
    EXPECT_TRUE(object_is_aware(inventory[0]));
    EXPECT_TRUE(inventory[0].ident & IDENT_KNOWN);
    EXPECT_TRUE(inventory[0].ident & IDENT_MENTAL);
}

TEST_F(DumpItemsTest, ExaminingAnItemLearnsAllItsFlagsAndNothingLeftEndsTheLook)
{
    examine_carried_items();
    EXPECT_EQ(last_message(), "調べられるアイテムがない。");
    object_record potion = make(TV_POTION, 1);
    pack_add(potion);
    ASSERT_FALSE(inventory[0].ident & IDENT_MENTAL);
    // Choose "a", look at it (any key), then leave the prompt with escape.
    keys("a ");
    keys("\x1b");
    examine_carried_items();
    EXPECT_TRUE(inventory[0].ident & IDENT_MENTAL);
}

} // namespace
