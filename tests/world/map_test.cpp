// The map: what each grid shows under the lighting options, traps and the
// player; the panel and its moves; drawing the panel and the reduced map;
// terrain and trap glyphs from preference lines.
#include "tests/world/world_fixture.h"

#include "persist/pref.h"

using world_test::WorldTest;

namespace {

// Tests set the flags of a grid by hand and then ask for its glyph, so each lighting state can be
// checked without working out a real view.
struct MapTest : WorldTest {
    struct look {
        std::uint8_t attr, ch;
    };
    look at(int y, int x)
    {
        look l;
        grid_glyph(y, x, &l.attr, &l.ch);
        return l;
    }
    // Sets all four options on each call, so no check depends on what an earlier one left switched
    // on.
    void options(bool special, bool bright, bool yellow, bool granite)
    {
        set_option(opt::view_special_lite, special);
        set_option(opt::view_bright_lite, bright);
        set_option(opt::view_yellow_lite, yellow);
        set_option(opt::view_granite_lite, granite);
    }
};

} // namespace

TEST_F(MapTest, FloorsShowHowTheyAreLitAndKnown)
{
    level({
        "XXXXXXX",
        "X,.,..X",
        "X.@...X",
        "XXXXXXX",
    });
    options(true, true, true, true);
    struct {
        int y, x;
        std::uint8_t set;
        std::uint8_t attr, ch;
        const char* why;
    } cases[] = {
        {1, 1, grid_remembered | grid_lit, TERM_SLATE, '.', "remembered, lit, out of sight: slate"},
        {1, 2, grid_remembered, TERM_L_DARK, '.', "remembered, unlit, out of sight: dark grey"},
        {1, 4, grid_seen, TERM_YELLOW, '.', "seen by the player's light only: yellow"},
        {1, 3, grid_seen | grid_lit, TERM_WHITE, '.', "seen and lit: white"},
        {1, 5, 0, TERM_WHITE, ' ', "unknown: nothing"},
    };
    for (const auto& c : cases) {
        // The light that level() gave the grid is taken away first, so the case alone decides
        // whether it is lit. The other bits are only added.
        grid_flags[c.y][c.x] = static_cast<std::uint8_t>((grid_flags[c.y][c.x] & ~grid_lit) | c.set);
        look l = at(c.y, c.x);
        EXPECT_EQ(l.attr, c.attr) << c.why;
        EXPECT_EQ(l.ch, c.ch) << c.why;
    }
    // Without the special lighting every known floor is plain white.
    options(false, true, true, true);
    // This check and those after it reuse the flags the loop left behind: (1, 2) is remembered and
    // unlit, and was dark grey a moment ago.
    EXPECT_EQ(at(1, 2).attr, TERM_WHITE);
    // Without bright lighting a lit, unseen floor keeps its colour.
    options(true, false, true, true);
    // (1, 1) is lit and out of sight, and showed slate while bright lighting was on.
    EXPECT_EQ(at(1, 1).attr, TERM_WHITE);
    // A blind player sees every unseen floor dark.
    options(true, true, true, true);
    // The same grid and options as in the first case, so blindness alone turns slate into dark
    // grey.
    player.blind = 5;
    EXPECT_EQ(at(1, 1).attr, TERM_L_DARK);
}

TEST_F(MapTest, WallsShowTheirMimicDimmedWhenUnseen)
{
    level({
        "XXXXX",
        "XS#.X",
        "X.@.X",
        "XXXXX",
    });
    options(true, true, true, true);
    // Remembered but not seen, which is the state in which walls are dimmed. Adding grid_seen
    // below brings back full white.
    grid_flags[1][1] |= grid_remembered;
    grid_flags[1][2] |= grid_remembered;
    look secret = at(1, 1);
    EXPECT_EQ(secret.ch, '#') << "a secret door looks like granite";
    EXPECT_EQ(secret.attr, TERM_SLATE) << "dimmed like granite when not in sight";
    grid_flags[1][1] |= grid_seen;
    EXPECT_EQ(at(1, 1).attr, TERM_WHITE);
    player.blind = 3;
    EXPECT_EQ(at(1, 2).attr, TERM_L_DARK);
    // Sight is restored so that the remaining checks test the options and not blindness.
    player.blind = 0;
    grid_flags[0][0] |= grid_remembered;
    EXPECT_EQ(at(0, 0).attr, TERM_L_WHITE) << "permanent rock is not white, so never dimmed";
    options(true, true, true, false);
    EXPECT_EQ(at(1, 2).attr, TERM_WHITE) << "without granite lighting";
    EXPECT_EQ(at(1, 3).ch, ' ') << "an unknown floor";
}

TEST_F(MapTest, TrapsShowOnceFoundAndThePlayerOnTop)
{
    level({
        "XXXXXX",
        "X,,,,X",
        "X,*,,X",
        "XXXXXX",
    });
    // The whole row is known and in sight, so what changes below comes from the traps alone.
    for (int x = 1; x <= 4; x++) grid_flags[1][x] |= grid_remembered | grid_seen;
    trap_record pit{};
    pit.kind = 2;
    place_trap_record(1, 1, pit);
    EXPECT_EQ(at(1, 1).ch, '.') << "an unknown trap is not shown";
    // trap_at gives access to the record in the list, so the change takes effect at the next look.
    trap_at(1, 1)->visible = 1;
    EXPECT_EQ(at(1, 1).ch, '^');
    trap_record own{};
    own.kind = TRAP_PLAYER;
    own.visible = 1;
    place_trap_record(1, 3, own);
    // Red is set so that the check can tell the two apart: the glyph is the trap's, but the white
    // is that of the floor under it.
    trap_info[TRAP_PLAYER].display_attr = TERM_RED;
    look l = at(1, 3);
    EXPECT_EQ(l.ch, '^');
    EXPECT_EQ(l.attr, TERM_WHITE) << "an ATTR_CLEAR trap keeps the colour below";

    grid_flags[2][2] |= grid_seen;
    look p = at(2, 2);
    EXPECT_EQ(p.ch, '@');
    // Running and the option together take the '@' away, and the floor beneath shows instead.
    player.running = true;
    set_option(opt::hidden_player, true);
    EXPECT_EQ(at(2, 2).ch, '.') << "hidden while running";
}

TEST_F(MapTest, PanelFollowsThePlayerInSectors)
{
    EXPECT_EQ(panel_rows(), 22);
    EXPECT_EQ(panel_cols(), 66);
    player.level_height = 66;
    player.level_width = 198;
    // Starts the panel beyond the level's edge, so the first recentring also has to bring it back
    // into range.
    player.panel_row = 66;
    player.panel_col = 198;
    // Each step starts from the panel the step before left. The panel moves by half its size, 11
    // rows or 33 columns: row 19 leaves it alone, while row 20, next to the last row shown, moves
    // it to 11. Its furthest place is 66 - 22 = 44 down and 198 - 66 = 132 across.
    struct {
        int y, x, row, col;
    } walk[] = {
        {5, 10, 0, 0},    {19, 10, 0, 0},    {20, 10, 11, 0},     {40, 50, 33, 0},
        {40, 70, 33, 33}, {40, 96, 33, 66}, {64, 196, 44, 132}, {1, 1, 0, 0},
    };
    for (const auto& w : walk) {
        place_player(w.y, w.x);
        recenter_panel();
        EXPECT_EQ(player.panel_row, w.row) << w.y << "," << w.x;
        EXPECT_EQ(player.panel_col, w.col) << w.y << "," << w.x;
    }

    player.pending_redraw = 0;
    // The walk ended at (0, 0), so this changes nothing and must not ask for a redraw.
    EXPECT_FALSE(set_panel(0, 0));
    EXPECT_EQ(player.pending_redraw & PR_MAP, 0u);
    // Row 500 is cut to 66 - 22 = 44 and column -5 to 0.
    EXPECT_TRUE(set_panel(500, -5));
    EXPECT_EQ(player.panel_row, 44) << "clamped to the level";
    EXPECT_EQ(player.panel_col, 0);
    EXPECT_NE(player.pending_redraw & PR_MAP, 0u);
    // Direction 6 moves right by half a panel, from column 0 to 33.
    EXPECT_TRUE(shift_panel(6));
    EXPECT_EQ(player.panel_col, 33);
    // Pages from where the panel stands: column 33 + 66 = 99 shows 99 to 164, which holds 150.
    // Rows go back from 44 by 22 twice to reach row 3.
    EXPECT_TRUE(page_panel_to(3, 150));
    EXPECT_EQ(player.panel_row, 0);
    EXPECT_EQ(player.panel_col, 99) << "whole panels at a time";

    // Centring keeps the player in the middle, within the level.
    set_option(opt::center_player, true);
    place_player(40, 100);
    recenter_panel();
    // Half a panel before the player: 40 - 11 = 29 and 100 - 33 = 67.
    EXPECT_EQ(player.panel_row, 29);
    EXPECT_EQ(player.panel_col, 67);

    // A level smaller than the panel is always shown from its corner.
    player.level_height = 22;
    player.level_width = 66;
    // Centring is still on and would ask for row 15 - 11 = 4 and column 50 - 33 = 17, but the
    // level leaves no room to move.
    place_player(15, 50);
    recenter_panel();
    EXPECT_EQ(player.panel_row, 0);
    EXPECT_EQ(player.panel_col, 0);
}

TEST_F(MapTest, DrawMapAndTheReducedMap)
{
    level({
        "XXXXXXXX",
        "X,,,,,,X",
        "X,,*,,>X",
        "XXXXXXXX",
    });
    set_grid_feat(2, 6, FEAT_MORE);
    // Unknown grids are drawn as blanks, so the whole level is marked as remembered first.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++) grid_flags[y][x] |= grid_remembered;
    player.panel_row = player.panel_col = 0;
    draw_map();
    // With the panel at (0, 0), level row y is drawn on screen row MAP_ROW + y, after MAP_COL
    // blanks.
    EXPECT_EQ(row(MAP_ROW + 2), std::string(MAP_COL, ' ') + "#..@..>#");
    EXPECT_EQ(row(MAP_ROW + 4), "") << "nothing below the level";

    term_clear();
    // Starts at -1 to show that the call fills in both values.
    int map_row = -1, col = -1;
    draw_reduced_map(&map_row, &col);
    // The level is small enough to be drawn grid for grid. The border moves it by one, so level
    // row 2 is on screen row 3 and the player at (2, 3) is reported at (3, 4).
    EXPECT_EQ(row(0), "+--------+");
    EXPECT_EQ(row(3), "|#..@..>#|");
    EXPECT_EQ(row(5), "+--------+");
    EXPECT_EQ(map_row, 3);
    EXPECT_EQ(col, 4);
}

TEST_F(MapTest, PreferenceLinesSetTerrainAndTrapGlyphs)
{
    char floor_line[] = "F:1:0x04:0x2C";
    // 0 means the line was accepted. The attribute and the character are given as numbers, 0x2C
    // being the ASCII comma.
    EXPECT_EQ(run_pref_line(floor_line), 0);
    EXPECT_EQ(terrain_info[1].display_attr, TERM_RED);
    EXPECT_EQ(terrain_info[1].display_char, ',');
    char trap_line[] = "W:2:0x0B:0";
    EXPECT_EQ(run_pref_line(trap_line), 0);
    EXPECT_EQ(trap_info[2].display_attr, TERM_YELLOW);
    EXPECT_EQ(trap_info[2].display_char, '^') << "a zero character keeps the glyph";
    // A terrain number past the end of the table, and below it a negative trap number: both must
    // be refused rather than used as an index.
    char bad_line[] = "F:99:0x04:0x2C";
    EXPECT_NE(run_pref_line(bad_line), 0);
    char bad_trap[] = "W:-1:0x04:0x2C";
    EXPECT_NE(run_pref_line(bad_trap), 0);

    // Puts the shipped glyphs back, so the comma does not stay for whatever runs next.
    reset_world_visuals();
    EXPECT_EQ(terrain_info[1].display_char, '.');
}
