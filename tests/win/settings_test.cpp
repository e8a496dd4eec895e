// The Windows front end's settings: defaults, reading the settings file with
// values brought into range, writing it back, and the cells-to-pixels rules.
#include "frontend/win/logic/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Settings are given as text and go through ini_parse, so each test shows the exact lines a
// settings file would hold and touches no disk.
ini_file parse(const std::string& text)
{
    ini_file ini;
    ini_parse(ini, text);
    return ini;
}

} // namespace

TEST(WinSettings, Defaults)
{
    front_settings s = default_settings();
    EXPECT_EQ(s.graphics, 2);
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.gamma, 0);
    const window_settings& m = s.windows[0];
    EXPECT_EQ(m.title, "日本語版Duskdelve");
    EXPECT_EQ(m.keys, 1024);
    EXPECT_EQ(m.cols, 80);
    EXPECT_EQ(m.rows, 24);
    EXPECT_EQ(m.pos_x, 30);
    EXPECT_EQ(m.pos_y, 20);
    // Only the total of the four borders is checked here. CellsAndPixels pins the split: its 4
    // extra pixels in width are left plus right, and the 4 in height are top plus bottom.
    EXPECT_EQ(m.border_left + m.border_top + m.border_right + m.border_bottom, 8);
    EXPECT_TRUE(m.visible);
    // The loop starts at 1 because window 0 has its own title, key count, position and visibility,
    // checked above.
    for (int n = 1; n < WIN_TERM_COUNT; n++) {
        const window_settings& w = s.windows[n];
        EXPECT_EQ(w.title, "Term-" + std::to_string(n));
        EXPECT_EQ(w.keys, 16);
        // The windows cascade up and to the left as n grows: window 1 sits at (180, 120) and
        // window 2 at (150, 100).
        EXPECT_EQ(w.pos_x, 210 - 30 * n);
        EXPECT_EQ(w.pos_y, 140 - 20 * n);
        EXPECT_EQ(w.border_left, 1);
        EXPECT_FALSE(w.visible);
    }
    for (const window_settings& w : s.windows) {
        EXPECT_EQ(w.font_name, "ＭＳ ゴシック");
        EXPECT_TRUE(w.bizarre);
        EXPECT_EQ(w.font_wid, 0);
        EXPECT_EQ(w.font_hgt, 15);
        EXPECT_EQ(w.tile_wid, 8);
        EXPECT_EQ(w.tile_hgt, 15);
    }
}

TEST(WinSettings, ReadsEveryKey)
{
    front_settings s = default_settings();
    // read_settings changes a structure that already holds the defaults. The values given here
    // differ from the defaults that the other tests pin (graphics 2, tiles 8 x 15, a bizarre
    // font), so a key that is not read leaves a visible mismatch.
    read_settings(parse("[Grimhal]\nGraphics=1\nSound=1\nFiddle=1\nWizard=1\nforce_roguelike=1\n"
                        "force_original=1\nGamma=200\n"
                        "[Term-3]\nVisible=1\nMaximized=1\nFont=IPAGothic\nBizarre=0\nFontWid=7\nFontHgt=14\n"
                        "FontWgt=700\nTileWid=9\nTileHgt=16\nNumCols=60\nNumRows=20\nPositionX=-5\nPositionY=400\n"),
                  s);
    EXPECT_EQ(s.graphics, 1);
    EXPECT_TRUE(s.sound && s.fiddle && s.wizard && s.force_roguelike && s.force_original);
    EXPECT_EQ(s.gamma, 200);
    const window_settings& w = s.windows[3];
    EXPECT_TRUE(w.visible);
    EXPECT_TRUE(w.maximized);
    EXPECT_EQ(w.font_name, "IPAGothic");
    EXPECT_FALSE(w.bizarre);
    EXPECT_EQ(w.font_wid, 7);
    EXPECT_EQ(w.font_hgt, 14);
    EXPECT_EQ(w.font_wgt, 700);
    EXPECT_EQ(w.tile_wid, 9);
    EXPECT_EQ(w.tile_hgt, 16);
    // 60 columns and 20 rows are kept as given: the 80 x 24 minimum holds for window 0 alone.
    EXPECT_EQ(w.cols, 60);
    EXPECT_EQ(w.rows, 20);
    // A negative position is kept, unlike a negative size, which is raised to 1.
    EXPECT_EQ(w.pos_x, -5);
    EXPECT_EQ(w.pos_y, 400);
    // Windows the file does not mention keep their defaults.
    EXPECT_FALSE(s.windows[2].visible);
    // The default for window 2 is 210 - 30 * 2 = 150.
    EXPECT_EQ(s.windows[2].pos_x, 150);
}

TEST(WinSettings, ValuesAreBroughtIntoRange)
{
    // Each row gives the expected value of all five fields, so the ones its text does not name are
    // checked to have stayed at their defaults.
    struct {
        const char* text;
        int window;
        int cols, rows, tile_wid, tile_hgt, font_wgt;
    } cases[] = {
        // A terminal's size is a byte: 300 columns cannot be held.
        {"[Term-2]\nNumCols=300\nNumRows=1000\n", 2, 255, 255, 8, 15, 0},
        {"[Term-2]\nNumCols=0\nNumRows=-4\n", 2, 1, 1, 8, 15, 0},
        // The main window has at least 80 x 24 cells.
        {"[Term-0]\nNumCols=40\nNumRows=10\n", 0, 80, 24, 8, 15, 0},
        {"[Term-0]\nNumCols=255\nNumRows=70\n", 0, 255, 70, 8, 15, 0},
        // A tile of 0 pixels would divide by zero when the window is sized.
        {"[Term-1]\nTileWid=0\nTileHgt=-3\n", 1, 80, 24, 1, 1, 0},
        {"[Term-1]\nTileWid=500\nTileHgt=65\n", 1, 80, 24, 64, 64, 0},
        // A font weight runs from 0 (any) to 1000 (the heaviest).
        {"[Term-4]\nFontWgt=1500\n", 4, 80, 24, 8, 15, 1000},
        {"[Term-4]\nFontWgt=1000\n", 4, 80, 24, 8, 15, 1000},
        {"[Term-4]\nFontWgt=-7\n", 4, 80, 24, 8, 15, 0},
    };
    for (const auto& c : cases) {
        // Every case starts from fresh defaults, or a value left by one row would show up in the
        // next.
        front_settings s = default_settings();
        read_settings(parse(c.text), s);
        const window_settings& w = s.windows[c.window];
        EXPECT_EQ(w.cols, c.cols) << c.text;
        EXPECT_EQ(w.rows, c.rows) << c.text;
        EXPECT_EQ(w.tile_wid, c.tile_wid) << c.text;
        EXPECT_EQ(w.tile_hgt, c.tile_hgt) << c.text;
        EXPECT_EQ(w.font_wgt, c.font_wgt) << c.text;
    }
    front_settings s = default_settings();
    read_settings(parse("[Grimhal]\nGraphics=7\n[Term-0]\nVisible=0\nFont=\n"), s);
    // An unknown graphics mode becomes 0; it is neither cut to the nearest mode nor left at the
    // default of 2.
    EXPECT_EQ(s.graphics, 0);
    EXPECT_TRUE(s.windows[0].visible); // the main window cannot be hidden
    // An empty Font entry does not blank the name: the default face stays.
    EXPECT_EQ(s.windows[0].font_name, "ＭＳ ゴシック");
}

TEST(WinSettings, WritesBackWhatExists)
{
    front_settings s = default_settings();
    s.sound = true;
    s.graphics = 0;
    s.gamma = 123; // not written back
    s.windows[0].tile_wid = 10;
    s.windows[0].maximized = true;
    s.windows[1].visible = true;
    s.windows[1].font_name.clear();
    // The braces set every flag to false, so only the two windows marked on the next line count as
    // existing.
    std::array<bool, WIN_TERM_COUNT> exists{};
    exists[0] = exists[1] = true;
    ini_file ini;
    write_settings(ini, s, exists);
    // The fallback of -1 tells a missing key from a stored 0, which matters for Graphics on the
    // next line.
    EXPECT_EQ(ini_get_int(ini, "Grimhal", "Sound", -1), 1);
    EXPECT_EQ(ini_get_int(ini, "Grimhal", "Graphics", -1), 0);
    EXPECT_EQ(ini_find(ini, "Grimhal", "Gamma"), nullptr);
    EXPECT_EQ(ini_get_int(ini, "Term-0", "TileWid", -1), 10);
    EXPECT_EQ(ini_get_int(ini, "Term-0", "Maximized", -1), 1);
    EXPECT_EQ(ini_get_int(ini, "Term-1", "Visible", -1), 1);
    EXPECT_EQ(ini_get_string(ini, "Term-1", "Font", "", 127), "ＭＳ ゴシック"); // the default face for none
    // Window 2 is not marked as existing, so no entry is written for it even though its settings
    // are filled in.
    EXPECT_EQ(ini_find(ini, "Term-2", "Visible"), nullptr);
    for (const char* key : {"Visible", "Font", "FontWid", "FontHgt", "FontWgt", "Bizarre", "TileWid", "TileHgt",
                            "NumCols", "NumRows", "PositionX", "PositionY", "Maximized"})
        EXPECT_NE(ini_find(ini, "Term-0", key), nullptr) << key;

    // Read back, the same settings come out.
    front_settings again = default_settings();
    // The target is a fresh set of defaults, where sound is off, tiles are 8 wide and window 1 is
    // hidden, so the values checked below can only have come from the written entries.
    read_settings(ini, again);
    EXPECT_TRUE(again.sound);
    EXPECT_EQ(again.windows[0].tile_wid, 10);
    EXPECT_TRUE(again.windows[0].maximized);
    EXPECT_TRUE(again.windows[1].visible);
}

TEST(WinSettings, CellsAndPixels)
{
    window_settings w = default_settings().windows[0];
    int width = 0, height = 0;
    client_size_for(w, &width, &height);
    EXPECT_EQ(width, 80 * 8 + 4);
    EXPECT_EQ(height, 24 * 15 + 4);
    // The zero stays in w for the rest of the test. The minimum size below still comes out as 644
    // x 364, so it rests on the fixed 80 x 24 cells and not on w.cols.
    w.cols = 0; // sized as one cell
    client_size_for(w, &width, &height);
    EXPECT_EQ(width, 8 + 4);

    main_min_client(w, &width, &height);
    EXPECT_EQ(width, 644);
    EXPECT_EQ(height, 364);

    struct {
        int client_w, client_h;
        int cols, rows;
    } cases[] = {
        {644, 364, 80, 24},
        {651, 378, 81, 25},  // 81 * 8 + 2 fits, the right border is not counted
        {1, 1, 1, 1},        // never fewer than one cell
        {4000, 5000, 255, 255},  // a wide screen cannot make more than 255 cells
    };
    for (const auto& c : cases) {
        int cols = 0, rows = 0;
        // Only the left and top borders are taken off before dividing by the tile size, and the
        // remainder is dropped. For 651 x 378 that is 649 / 8 = 81 columns and 376 / 15 = 25 rows;
        // taking off both borders would give 647 / 8 = 80.
        cells_for_client(w, c.client_w, c.client_h, &cols, &rows);
        EXPECT_EQ(cols, c.cols) << c.client_w;
        EXPECT_EQ(rows, c.rows) << c.client_h;
    }
}

TEST(WinSettings, PathsBesideTheProgram)
{
    // The suffix is added to the whole program name, so ".exe" stays in it.
    EXPECT_EQ(settings_path_for("C:\\Games\\Duskdelve.exe"), "C:\\Games\\Duskdelve.exe.INI");
    struct {
        std::string program;
        std::string root;
    } cases[] = {
        {"C:\\Games\\Duskdelve.exe", "C:\\Games\\lib\\"},
        {"Duskdelve.exe", "lib\\"},
        {"C:Duskdelve.exe", "C:lib\\"},
        // "表" ends in the byte 0x5C, which is not a separator there.
        {"C:\\表\\Duskdelve.exe", "C:\\表\\lib\\"},
        {"C:\\ゲーム表.exe", "C:\\lib\\"},
    };
    // The root is the program path cut after its last separator, with "lib\" added. A drive colon
    // also ends the directory part, so "C:Duskdelve.exe" stays relative to the current directory
    // of drive C, and a bare name gives a relative root.
    for (const auto& c : cases) EXPECT_EQ(library_root_for(c.program), c.root) << c.program;
}
