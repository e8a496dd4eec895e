// The help viewer: tags, menus, search and leaving.
#include "tests/support/support.h"

#include "core/paths.h"
#include "tests/support/files.h"
#include "ui/help.h"

#include <filesystem>
#include <string>

using support::GameFixture;

namespace {

// Bursts arrive one per wait, so a test queues them in the order the viewer will ask, before
// calling show_text_file, which blocks until the viewer is left. The files are written afresh for
// each test.
struct HelpTest : GameFixture {
    void SetUp() override
    {
        GameFixture::SetUp();
        std::string root = make_temp_dir();
        init_directories(root.c_str());
        std::filesystem::create_directories(dir_path(DIR_HELP));
        // Forty shown lines with a tag before the eleventh.
        std::string text = "///// a comment that is never shown\n";
        for (int i = 0; i < 40; i++) {
            if (i == 10) text += "***** <middle>\n";
            text += "line " + std::to_string(i) + "\n";
        }
        put("long.txt", text);
        put("menu.hlp", "Index\n***** [1] long.txt\n(1) the long file\n");
    }
    void TearDown() override
    {
        free_directories();
        GameFixture::TearDown();
    }
    void put(const char* name, const std::string& text)
    {
        ASSERT_TRUE(write_file(std::string(dir_path(DIR_HELP)) + "/" + name, text));
    }
};

} // namespace

TEST_F(HelpTest, TagStartsTheFileAtItsLine)
{
    burst("\\e");
    EXPECT_FALSE(show_text_file("long.txt#middle", nullptr, 0));
    EXPECT_EQ(row(2), "line 10");
    EXPECT_NE(row(0).find("10/40"), std::string::npos) << "neither the tag nor the comment is counted";
}

TEST_F(HelpTest, MenuOpensAFileAndEscapeClosesEverything)
{
    burst("1");
    burst("\\e");
    EXPECT_FALSE(show_text_file("menu.hlp", nullptr, 0));
    EXPECT_EQ(row(2), "line 0") << "the menu entry opened the long file";
    burst("?");
    EXPECT_TRUE(show_text_file("long.txt", nullptr, 0)) << "? goes back without escape";
}

TEST_F(HelpTest, SearchFindsOrRingsAndPagingWraps)
{
    burst("/");
    // The slash has to be a burst of its own: it opens the prompt, and the text with its Return
    // answers the next wait.
    burst("line 33\\r");
    burst("\\e");
    show_text_file("long.txt", nullptr, 0);
    EXPECT_EQ(row(2), "line 33");

    burst("/");
    burst("nowhere\\r");
    burst("\\e");
    show_text_file("long.txt", nullptr, 0);
    EXPECT_EQ(row(2), "line 0") << "a search that finds nothing keeps the page";
    EXPECT_EQ(message_type_of(0), MSG_BELL);

    burst(" ");
    burst(" ");
    burst("\\e");
    show_text_file("long.txt", nullptr, 0);
    EXPECT_EQ(row(2), "line 0") << "paging past the end wraps to the first page";
}

TEST_F(HelpTest, MissingFileSaysSo)
{
    burst("\\r");
    EXPECT_TRUE(show_text_file("none.txt", nullptr, 0));
    EXPECT_NE(std::string(message_text(0)).find("none.txt"), std::string::npos);
}
