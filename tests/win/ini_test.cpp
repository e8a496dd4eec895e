// The settings file's INI reader and writer: parsing, lookups with their
// defaults, in-place updates that keep the rest of the file, and the safe
// write through a temporary file.
#include "frontend/win/logic/ini.h"
#include "core/file.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

ini_file parse(const std::string& text)
{
    ini_file ini;
    ini_parse(ini, text);
    return ini;
}

const char* sample =
    "; written by hand\r\n"
    "[Grimhal]\r\n"
    "Graphics = 1\r\n"
    "Sound=1\r\n"
    "\r\n"
    "[Term-0]\n"
    "font=\"IPAGothic\"\n"
    "NumCols=100x\n"
    "Weird line\n"
    "[term-1]\n"
    "Visible=1\n"
    "Visible=0\n";

} // namespace

TEST(WinIni, LookupsAndDefaults)
{
    ini_file ini = parse(sample);
    struct {
        const char* section;
        const char* key;
        int fallback;
        int expected;
    } ints[] = {
        {"Grimhal", "Graphics", 2, 1},   // blanks round the "=" are trimmed
        {"GRIMHAL", "sound", 0, 1},      // names compare without case
        {"Term-0", "NumCols", 80, 100},  // digits up to the first other byte
        {"Term-1", "Visible", 0, 1},     // the first of equal keys counts
        {"Term-0", "Weird line", 7, 7},  // a line without "=" is no entry
        {"Term-2", "Visible", 5, 5},     // absent section
        {"Grimhal", "Gamma", -3, -3},    // absent key
    };
    for (const auto& c : ints)
        EXPECT_EQ(ini_get_int(ini, c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(ini_get_string(ini, "Term-0", "Font", "x", 127), "IPAGothic"); // quotes removed
    EXPECT_EQ(ini_get_string(ini, "Term-3", "Font", "fallback", 127), "fallback");
}

TEST(WinIni, NumbersOutOfTheOrdinary)
{
    struct {
        const char* value;
        int expected;
    } cases[] = {
        {"-12", -12}, {"+7", 7}, {"abc", 99}, {"", 99}, {"-", 99},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        ini_file ini = parse(std::string("[S]\nk=") + c.value + "\n");
        EXPECT_EQ(ini_get_int(ini, "S", "k", 99), c.expected) << c.value;
    }
}

TEST(WinIni, StringsAreCutOnCharacterBoundaries)
{
    // "ＭＳ" is four bytes in Shift-JIS; a cut at 3 keeps only the first character.
    ini_file ini = parse("[Term-0]\nFont=ＭＳ ゴシック\n");
    EXPECT_EQ(ini_get_string(ini, "Term-0", "Font", "", 3), "Ｍ");
    EXPECT_EQ(ini_get_string(ini, "Term-0", "Font", "", 4), "ＭＳ");
    EXPECT_EQ(ini_get_string(ini, "Term-0", "Font", "", 127), "ＭＳ ゴシック");
}

TEST(WinIni, SettingValuesKeepTheRestOfTheFile)
{
    ini_file ini = parse(sample);
    ini_set_int(ini, "grimhal", "Sound", 0);       // rewritten where it stands
    ini_set_int(ini, "Grimhal", "Gamma", 300);     // new key after the section's last line
    ini_set_string(ini, "Term-7", "Font", "Ｘ");   // new section at the end
    ini_set_int(ini, "Term-1", "NumRows", 30);     // a section whose header differs in case
    std::string text = ini_text(ini);
    EXPECT_EQ(text,
              "; written by hand\r\n"
              "[Grimhal]\r\n"
              "Graphics = 1\r\n"
              "Sound=0\r\n"
              "Gamma=300\r\n"
              "\r\n"
              "[Term-0]\r\n"
              "font=\"IPAGothic\"\r\n"
              "NumCols=100x\r\n"
              "Weird line\r\n"
              "[term-1]\r\n"
              "Visible=1\r\n"
              "Visible=0\r\n"
              "NumRows=30\r\n"
              "\r\n"
              "[Term-7]\r\n"
              "Font=Ｘ\r\n");
    // What was written reads back the same.
    ini_file again = parse(text);
    EXPECT_EQ(ini_get_int(again, "Grimhal", "Gamma", 0), 300);
    EXPECT_EQ(ini_get_int(again, "Grimhal", "Sound", 1), 0);
    EXPECT_EQ(ini_get_string(again, "Term-7", "Font", "", 127), "Ｘ");
    EXPECT_EQ(ini_get_int(again, "Term-1", "NumRows", 0), 30);
}

TEST(WinIni, EmptyFileGetsSections)
{
    ini_file ini;
    ini_set_int(ini, "Grimhal", "Graphics", 2);
    ini_set_int(ini, "Term-0", "Visible", 1);
    EXPECT_EQ(ini_text(ini), "[Grimhal]\r\nGraphics=2\r\n\r\n[Term-0]\r\nVisible=1\r\n");
}

TEST(WinIni, LoadAndSave)
{
    std::string dir = make_temp_dir();
    std::string path = dir + "/Duskdelve.exe.INI";
    ini_file ini;
    EXPECT_FALSE(ini_load(ini, path.c_str())); // missing: an empty file to start from
    EXPECT_TRUE(ini.lines.empty());

    ini_set_int(ini, "Grimhal", "Sound", 1);
    ASSERT_TRUE(ini_save(ini, path.c_str()));
    EXPECT_EQ(read_file(path), "[Grimhal]\r\nSound=1\r\n");
    EXPECT_FALSE(file_exists((path + ".new").c_str()));

    ini_file back;
    ASSERT_TRUE(ini_load(back, path.c_str()));
    EXPECT_EQ(ini_get_int(back, "Grimhal", "Sound", 0), 1);

    // A file too large to be settings is refused.
    ASSERT_TRUE(write_file(path, std::string(ini_max_bytes + 1, ';')));
    EXPECT_FALSE(ini_load(back, path.c_str()));
}

TEST(WinIni, FailedWriteLeavesTheOldFile)
{
    std::string dir = make_temp_dir();
    std::string path = dir + "/s.INI";
    ASSERT_TRUE(write_file(path, "[Grimhal]\r\nSound=1\r\n"));
    ini_file ini;
    ini_set_int(ini, "Grimhal", "Sound", 0);

    // The rename that would replace the file fails.
    static file_system_calls failing = default_file_calls();
    failing.rename = [](const char*, const char*) { return -1; };
    const file_system_calls* old = set_file_calls(&failing);
    bool saved = ini_save(ini, path.c_str());
    set_file_calls(old);

    EXPECT_FALSE(saved);
    EXPECT_EQ(read_file(path), "[Grimhal]\r\nSound=1\r\n");
    EXPECT_FALSE(file_exists((path + ".new").c_str()));

    // A directory that does not exist cannot hold the file.
    EXPECT_FALSE(ini_save(ini, (dir + "/none/s.INI").c_str()));
}
