// The projection engine on small levels: the rings of a ball and the damage
// at each distance, balls and bolts against walls, beams against bolts,
// stone to mud on every kind of wall, balls at the level's edge and the
// grid list's limit, and the pauses of the drawn missile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/pref.h"
#include "tests/monster/monster_fixture.h"
#include "world/project.h"

namespace {

using monster_test::MonsterTest;
using pk = projection_kind;

// The tests fire projections with fire_projection and read back the global state it changed:
// monster hit points, grid features and flags, traps, messages and the struck_* results. The
// helpers here give monsters a known amount of hit points and count lit grids.
struct ProjectTest : MonsterTest {
    void SetUp() override
    {
        // The base fixture has to build its level first, since the view is computed from it. The
        // delay is zero so that the missile does not pause; the two drawing tests near the end set
        // their own.
        MonsterTest::SetUp();
        settings.delay_factor = 0;
        recompute_view();
    }

    // A monster of race r at (y, x) with plenty of hit points, seen.
    int tough(int r, int y, int x, int hp = 1000)
    {
        // A zero index means no monster was placed, and it is handed back for the caller to assert
        // on. The monster record is touched for a non-zero index only.
        const int m = support::put_monster(r, y, x);
        if (m) {
            // Both fields get the same value, so the monster starts unhurt and lost() can subtract
            // from it. The value is narrowed to 16 bits, so hp has to stay within 32767.
            monster_list[m].hp = monster_list[m].max_hp = static_cast<std::int16_t>(hp);
            update_monster_view(m, true);
        }
        return m;
    }
    // The hp given here must be the one given to tough(); both default to 1000. The result is the
    // total since placement, so a second projection adds to the first.
    int lost(int m, int hp = 1000) const { return hp - monster_list[m].hp; }

    int lit_count() const
    {
        // The count covers the entire level, border included, so a test wanting an exact figure
        // has to start from a dark level.
        int n = 0;
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++)
                if (grid_flags[y][x] & grid_lit) n++;
        return n;
    }
    void darken_all()
    {
        // Clears the lit bit and leaves the other flags as they are. The cast is there because ~
        // promotes the flag to int.
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++) grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_lit);
    }
};

// Damage falls off as the full amount divided by distance plus one. With 80 that gives 80, 40 and
// 80 / 3 = 26.67, which is expected as 27, so the fraction is rounded up here.
TEST_F(ProjectTest, ABallHitsEachRingWithItsShareOfTheDamage)
{
    // The player at (5, 11); the ball bursts on (5, 5).
    const int centre = tough(5, 5, 5);
    // The distances used in these tests fit the longer offset plus half the shorter one, rounded
    // down: (1, 1) is 1 + 0 = 1, (2, 1) is 2 + 0 = 2, and (2, 2) is 2 + 1 = 3.
    const int one = tough(5, 4, 6);  // distance 1
    const int two = tough(5, 7, 4);  // distance 2 (two rows, one column)
    const int three = tough(5, 8, 5); // distance 3: outside the ball
    ASSERT_TRUE(centre && one && two && three);
    fire_projection(WHO_PLAYER, 2, 5, 5, 80, pk::arrow, proj_grid | proj_item | proj_kill);
    EXPECT_EQ(lost(centre), 80);
    EXPECT_EQ(lost(one), 40);
    EXPECT_EQ(lost(two), 27);
    EXPECT_EQ(lost(three), 0);
    // The monster at distance 3 is not counted, so struck_count covers just the ones the ball
    // reached.
    EXPECT_EQ(struck_count, 3);
}

TEST_F(ProjectTest, ARadiusTwoBallInTheOpenReachesTheCentreEightNeighboursAndTwelveGridsBeyond)
{
    // The room starts lit, which would hide what the ball lights.
    darken_all();
    fire_projection(WHO_PLAYER, 2, 5, 5, 0, pk::light, proj_grid);
    // The twelve are the four grids two steps straight away and the eight at offsets of two and
    // one.
    EXPECT_EQ(lit_count(), 1 + 8 + 12);
    EXPECT_TRUE(flag(5, 3, grid_lit));  // distance 2 straight across
    EXPECT_TRUE(flag(4, 3, grid_lit));  // two across, one down: still 2
    EXPECT_FALSE(flag(3, 3, grid_lit)); // the corner is distance 3
}

TEST_F(ProjectTest, ABallAimedAtAWallBurstsBeforeItWhileABoltActsOnTheWall)
{
    level({
        "XXXXXXXXXXXXXXXXXXXXX",
        "X,,,,,,,,,,,,,,,,,,,X",
        "X*,,,,,,,,,,,,#,,,,,X",
        "X,,,,,,,,,,,,,,,,,,,X",
        "XXXXXXXXXXXXXXXXXXXXX",
    });
    // A dissolving wall is announced when the player remembers it, and the message is checked at
    // the end of this test.
    grid_flags[2][14] |= grid_remembered;
    // A monster two grids before the wall: one grid from a burst before the
    // wall (30), two from a burst on it (20).
    const int near = tough(5, 2, 12);
    ASSERT_NE(near, 0);
    // The monster at (2, 12) stands in the line of flight. Without proj_stop the ball passes over
    // it and bursts on (2, 13), the last open grid, so the monster is at distance 1 and takes 60 /
    // 2 = 30.
    fire_projection(WHO_PLAYER, 1, 2, 14, 60, pk::arrow, proj_grid | proj_item | proj_kill);
    EXPECT_EQ(lost(near), 30);
    EXPECT_EQ(grid_feat[2][14], FEAT_WALL_EXTRA);

    // A bolt ends on the wall grid itself: stone to mud dissolves it.
    remove_monster(near);
    // The monster had to be removed first: with proj_stop the bolt would end on it at (2, 12) and
    // not reach the wall.
    fire_projection(WHO_PLAYER, 0, 2, 14, 20, pk::stone_to_mud, proj_grid | proj_stop | proj_kill);
    EXPECT_EQ(grid_feat[2][14], FEAT_FLOOR);
    EXPECT_TRUE(said("壁が溶けて泥になった！"));
}

TEST_F(ProjectTest, ABallWhoseFirstGridIsAWallBurstsOnTheCasterWithoutHurtingThePlayer)
{
    level({
        "XXXXXXX",
        "X,,,,,X",
        "X,,*#,X",
        "X,,,,,X",
        "XXXXXXX",
    });
    // A known value to compare with afterwards, as the burst is centred on the player's own grid.
    player.hp = 100;
    const int beside = tough(5, 2, 2);
    ASSERT_NE(beside, 0);
    // The target is the wall right beside the player at (2, 3), so there is no open grid in
    // between for the ball to burst on. The monster on the other side, at (2, 2), takes 50 / 2 =
    // 25.
    fire_projection(WHO_PLAYER, 1, 2, 4, 50, pk::fire, proj_grid | proj_item | proj_kill);
    EXPECT_EQ(lost(beside), 25) << "one grid from the caster's own grid";
    EXPECT_EQ(player.hp, 100);
}

TEST_F(ProjectTest, ABeamPassesThroughTwoMonstersWhereABoltStopsAtTheFirst)
{
    // The player at (5, 11) aims west at (5, 10), short of both monsters; proj_through carries the
    // projection on past the target to columns 8 and 6.
    const int first = tough(5, 5, 8);
    const int second = tough(5, 5, 6);
    ASSERT_TRUE(first && second);
    fire_projection(WHO_PLAYER, 0, 5, 10, 30, pk::magic_missile, proj_through | proj_stop | proj_kill);
    EXPECT_EQ(lost(first), 30);
    EXPECT_EQ(lost(second), 0);
    EXPECT_EQ(struck_count, 1);
    EXPECT_EQ(struck_x, 8);
    EXPECT_EQ(player.health_who, first) << "the health bar follows the one monster struck";

    fire_projection(WHO_PLAYER, 0, 5, 10, 30, pk::magic_missile, proj_through | proj_beam | proj_kill);
    // Losses add up over both shots: 30 from the bolt and 30 from the beam.
    EXPECT_EQ(lost(first), 60) << "the beam's grids all take the full damage";
    EXPECT_EQ(lost(second), 30);
    EXPECT_EQ(struck_count, 2);
    // The beam meets column 8 first and column 6 second, so struck_x holds the last monster
    // struck.
    EXPECT_EQ(struck_x, 6);
}

TEST_F(ProjectTest, StoneToMudDissolvesEveryWallButPermanentRock)
{
    // A null message means that the wall resists: the feature stays, nothing is noticed and
    // nothing is said.
    struct wall_case {
        int feat;
        int after;
        const char* message; // when the wall was remembered
    } cases[] = {
        {FEAT_WALL_EXTRA, FEAT_FLOOR, "壁が溶けて泥になった！"},
        {FEAT_WALL_SOLID, FEAT_FLOOR, "壁が溶けて泥になった！"},
        {FEAT_MAGMA, FEAT_FLOOR, "鉱脈が溶けて泥になった！"},
        {FEAT_QUARTZ, FEAT_FLOOR, "鉱脈が溶けて泥になった！"},
        {FEAT_RUBBLE, FEAT_FLOOR, "岩石が溶けて泥になった！"},
        {FEAT_DOOR, FEAT_FLOOR, "ドアが溶けて泥になった！"},
        {FEAT_SECRET, FEAT_FLOOR, "ドアが溶けて泥になった！"},
        {FEAT_PERM_EXTRA, FEAT_PERM_EXTRA, nullptr},
        {FEAT_PERM_SOLID, FEAT_PERM_SOLID, nullptr},
    };
    for (const wall_case& c : cases) {
        // The cases share the grid (5, 14), three columns east of the player, so the feature, the
        // remembered flag and the message log are set up again for each.
        set_grid_feat(5, 14, c.feat);
        grid_flags[5][14] |= grid_remembered;
        // Emptied so that last_message() can come from this shot alone and a count of zero proves
        // silence.
        init_messages();
        const bool noticed = fire_projection(WHO_PLAYER, 0, 5, 14, 20, pk::stone_to_mud, proj_grid | proj_kill);
        EXPECT_EQ(grid_feat[5][14], c.after) << "feature " << c.feat;
        EXPECT_EQ(noticed, c.message != nullptr) << "feature " << c.feat;
        if (c.message) EXPECT_EQ(last_message(), c.message) << "feature " << c.feat;
        else EXPECT_EQ(message_count(), 0) << "feature " << c.feat;
    }
    // An unremembered wall melts unannounced.
    set_grid_feat(5, 14, FEAT_WALL_EXTRA);
    // The flag decides the announcement and the return value, not the effect: the wall still turns
    // to floor while the call returns false.
    grid_flags[5][14] &= static_cast<std::uint8_t>(~grid_remembered);
    init_messages();
    EXPECT_FALSE(fire_projection(WHO_PLAYER, 0, 5, 14, 20, pk::stone_to_mud, proj_grid));
    EXPECT_EQ(grid_feat[5][14], FEAT_FLOOR);
    EXPECT_EQ(message_count(), 0);
}

TEST_F(ProjectTest, DoorTrapAndWallKindsChangeTheGrid)
{
    recompute_view();
    struct grid_case {
        const char* what;
        int feat;       // the grid (5, 8) before
        int trap;       // a trap kind on it first, 0 none
        bool monster;   // a monster stands there
        pk kind;
        // For make_trap this number is the class of trap to make: class 1 leaves kind 35 and class
        // 3 leaves none. The other kinds here pass 0.
        int damage;
        int feat_after;
        int trap_after; // the kind left there, 0 none
        bool flash;     // "まばゆい閃光が走った！"
    } cases[] = {
        {"closed locked door", FEAT_DOOR, TRAP_LOCK, false, pk::destroy_doors, 0, FEAT_FLOOR, 0, true},
        {"open door", FEAT_OPEN, 0, false, pk::destroy_doors, 0, FEAT_FLOOR, 0, true},
        {"floor trap under doors", FEAT_FLOOR, 1, false, pk::destroy_doors, 0, FEAT_FLOOR, 0, true},
        {"floor trap", FEAT_FLOOR, 1, false, pk::destroy_traps, 0, FEAT_FLOOR, 0, true},
        {"secret door", FEAT_SECRET, 0, false, pk::destroy_traps, 0, FEAT_DOOR, 0, true},
        {"a lock is no trap", FEAT_DOOR, TRAP_LOCK, false, pk::destroy_traps, 0, FEAT_DOOR, TRAP_LOCK, false},
        {"new wall", FEAT_FLOOR, 0, false, pk::make_wall, 0, FEAT_QUARTZ, 0, false},
        {"no wall on a monster", FEAT_FLOOR, 0, true, pk::make_wall, 0, FEAT_FLOOR, 0, false},
        {"new door", FEAT_FLOOR, 0, false, pk::make_door, 0, FEAT_DOOR, 0, false},
        {"locked door", FEAT_OPEN, 0, false, pk::lock_doors, 0, FEAT_DOOR, TRAP_LOCK_SPELL, false},
        {"trap of class 1", FEAT_FLOOR, 0, false, pk::make_trap, 1, FEAT_FLOOR, 35, false},
        {"no trap of class 3", FEAT_FLOOR, 0, false, pk::make_trap, 3, FEAT_FLOOR, 0, false},
    };
    for (const grid_case& c : cases) {
        // What the last case left on (5, 8) is taken away before the new feature goes in, so that
        // an old monster or trap cannot change the outcome.
        wipe_monsters();
        clear_trap_list();
        set_grid_feat(5, 8, c.feat);
        recompute_view();
        // The trap record goes in after the feature, since a lock belongs to the door it is put
        // on.
        if (c.trap) {
            trap_record t{};
            t.kind = static_cast<std::int16_t>(c.trap);
            ASSERT_NE(place_trap_record(5, 8, t), 0) << c.what;
        }
        if (c.monster) {
            ASSERT_NE(support::put_monster(3, 5, 8), 0) << c.what;
        }
        init_messages();
        // The radius is 0, so (5, 8) is the one grid affected, and there is no proj_kill because
        // these cases look at the grid alone. proj_hide leaves out the drawing.
        fire_projection(WHO_NOBODY, 0, 5, 8, c.damage, c.kind, proj_grid | proj_hide);
        EXPECT_EQ(grid_feat[5][8], c.feat_after) << c.what;
        const trap_record* t = trap_at(5, 8);
        // trap_at() gives null for a grid without a trap, which is turned into 0 to match the
        // table.
        EXPECT_EQ(t ? t->kind : 0, c.trap_after) << c.what;
        EXPECT_EQ(said("まばゆい閃光が走った！"), c.flash) << c.what;
    }
    // The spell's lock is known to the player at once.
    EXPECT_EQ(trap_at(5, 8), nullptr);
    // The last case left no trap here, as asserted just above, so the one found after the shot is
    // the spell's lock.
    set_grid_feat(5, 8, FEAT_OPEN);
    fire_projection(WHO_NOBODY, 0, 5, 8, 0, pk::lock_doors, proj_grid | proj_hide);
    ASSERT_NE(trap_at(5, 8), nullptr);
    EXPECT_EQ(trap_at(5, 8)->visible, 1);
}

TEST_F(ProjectTest, DarknessForgetsTheFloorButNotTheWalls)
{
    grid_flags[5][5] |= grid_remembered;
    set_grid_feat(5, 6, FEAT_WALL_EXTRA);
    // Both flags are set so that the result shows the difference: the wall loses its light and
    // stays remembered, while the floor at (5, 5) loses both.
    grid_flags[5][6] |= grid_remembered | grid_lit;
    fire_projection(WHO_NOBODY, 1, 5, 5, 0, pk::dark, proj_grid | proj_hide);
    EXPECT_FALSE(flag(5, 5, grid_lit));
    EXPECT_FALSE(flag(5, 5, grid_remembered));
    EXPECT_FALSE(flag(5, 6, grid_lit));
    EXPECT_TRUE(flag(5, 6, grid_remembered));
}

TEST_F(ProjectTest, ABallAtTheLevelsEdgeStaysInsideTheInterior)
{
    // Bursting in the corner of the room: rows and columns 0 are the border.
    darken_all();
    // A radius of 3 around (1, 1) would reach row and column -2, so the ball has to be cut off at
    // the border to keep its indices valid.
    fire_projection(WHO_NOBODY, 3, 1, 1, 0, pk::light, proj_grid);
    for (int i = 0; i < player.level_width; i++) EXPECT_FALSE(flag(0, i, grid_lit)) << "top border " << i;
    for (int i = 0; i < player.level_height; i++) EXPECT_FALSE(flag(i, 0, grid_lit)) << "left border " << i;
    // Within distance 3 of (1, 1) inside the border: row 1 columns 1-4, row 2
    // columns 1-4, row 3 columns 1-3, row 4 columns 1-2.
    EXPECT_EQ(lit_count(), 13);
    // Nothing is listed outside the grid arrays either way (the sanitizer build watches).
    fire_projection(WHO_NOBODY, 14, 0, 0, 0, pk::weak_dark, proj_grid | proj_item | proj_kill);
}

TEST_F(ProjectTest, AHugeBallStopsListingAtTwoHundredFiftyFiveGrids)
{
    // A dark hall of 40 rows by 80 columns. Radius 14 around (20, 40) stays inside it, so the
    // limit on the list, not a wall, is what ends the ball.
    std::vector<std::string> rows(40, std::string(1, 'X') + std::string(78, '.') + "X");
    rows.front() = rows.back() = std::string(80, 'X');
    rows[20][40] = '@';
    level(rows);
    fire_projection(WHO_NOBODY, 14, 20, 40, 0, pk::light, proj_grid);
    // The radius alone would allow far more: the square of 19 by 19 grids around the centre, 361
    // in all, lies within distance 13. The exact count also relies on the hall starting dark.
    EXPECT_EQ(lit_count(), PROJECT_MAX_GRIDS);
    // The first rings are whole: the centre and distance 1 are lit.
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) EXPECT_TRUE(flag(20 + dy, 40 + dx, grid_lit));
}

// The counters live outside the tests because the terminal hook is a plain function with no
// argument to carry them. Each test clears the ones it reads before firing.
int pauses = 0;
int pause_total = 0;
std::string seen_at_pauses; // the character under the cursor at each pause
// Stands in for the terminal's extra hook and records each delay request: how many, their summed
// length, and the character on screen at that moment.
int count_pauses(int code, int value)
{
    if (code == TERM_XTRA_DELAY) {
        pauses++;
        pause_total += value;
        int x = 0, y = 0;
        std::uint8_t a = 0, c = 0;
        // The cursor rests on the grid just drawn when the pause is asked for, so the cell under
        // it is the missile's picture.
        term_cursor_pos(&x, &y);
        term_cell(x, y, &a, &c);
        seen_at_pauses.push_back(static_cast<char>(c));
    }
    // An event request with a non-zero value gets -1; every other request, delays included, gets
    // 0.
    return code == TERM_XTRA_EVENT && value ? -1 : 0;
}

TEST_F(ProjectTest, TheMissilePausesByTheSquareOfTheDelayFactorAndNotAtAllAtZero)
{
    // The hook is global and has to be put back at the end of the test.
    term.extra_hook = count_pauses;
    // With the panel at the origin the flight path is on the screen, which a drawn missile needs.
    player.panel_row = player.panel_col = 0;
    recompute_view();
    struct delay_case {
        int delay;
        int flags;
        bool blind;
        bool pauses;
    } cases[] = {
        {0, proj_kill, false, false},
        {3, proj_kill, false, true},
        {3, proj_kill | proj_hide, false, false},
        {3, proj_kill, true, false},
    };
    for (const delay_case& c : cases) {
        // These are the file's counters; c.pauses below is the case's expectation of whether there
        // are any.
        pauses = pause_total = 0;
        settings.delay_factor = static_cast<std::uint8_t>(c.delay);
        player.blind = c.blind ? 10 : 0;
        fire_projection(WHO_PLAYER, 1, 5, 6, 10, pk::fire, c.flags);
        EXPECT_EQ(pauses > 0, c.pauses) << "delay " << c.delay << " flags " << c.flags;
        if (c.pauses) {
            // The length of a pause is the factor squared, 3 * 3 = 9, so the total is 9 for each
            // pause however many were made.
            EXPECT_EQ(pause_total, 9 * pauses);
        }
    }
    player.blind = 0;
    term.extra_hook = extra;
}

TEST_F(ProjectTest, TheMissileAndTheExplosionAreDrawnAndThenTheMapComesBack)
{
    term.extra_hook = count_pauses;
    player.panel_row = player.panel_col = 0;
    recompute_view();
    draw_map();
    // The picture tables are global, so copies are kept and put back at the end.
    const auto saved_attr = special_attr;
    const auto saved_char = special_char;
    special_char[80 + 4] = '-'; // fire moving across
    special_char[48 + 4] = '*'; // fire's explosion
    special_attr[80 + 4] = special_attr[48 + 4] = TERM_RED;
    // The map row is read before the shot, as drawn by draw_map(), to compare with the screen
    // after the missile is gone.
    const std::string before = row(MAP_ROW + 5);
    // A factor of 1 is enough to make the missile pause, and the hook sees the pictures only at
    // pauses.
    settings.delay_factor = 1;
    pauses = 0;
    seen_at_pauses.clear();
    // A bolt from (5, 11) west to (5, 7): four path grids, then the burst.
    fire_projection(WHO_PLAYER, 0, 5, 7, 10, pk::fire, proj_kill);
    // The path covers columns 10, 9, 8 and 7, one dash each, and then the explosion is drawn on
    // column 7.
    EXPECT_EQ(seen_at_pauses, "----*");
    EXPECT_EQ(row(MAP_ROW + 5), before);
    special_attr = saved_attr;
    special_char = saved_char;
    term.extra_hook = extra;
}

// Needs no level or player, so it runs without the fixture and checks the lookups alone.
TEST(ProjectionKinds, ColoursAndPictures)
{
    EXPECT_EQ(projection_colour(pk::arrow), 1);
    EXPECT_EQ(projection_colour(pk::magic_missile), 10);
    EXPECT_EQ(projection_colour(pk::weak_light), 3);
    EXPECT_EQ(projection_colour(pk::time), 14);
    EXPECT_EQ(projection_colour(pk::nexus), 12);
    EXPECT_EQ(projection_colour(pk::stone_to_mud), 1);
    EXPECT_EQ(projection_colour(pk::probe), 1);
    // Picture entries: base by direction plus the colour.
    struct picture_case {
        int y0, x0, y, x;
        // The base is 48 for no movement, 64 for vertical, 80 for horizontal, and 96 and 112 for
        // the two diagonals; 4 is fire's colour. A step of more than one grid, as from (5, 5) to
        // (7, 6), falls back to 48.
        int entry;
    } cases[] = {
        {5, 5, 5, 5, 48 + 4}, {5, 5, 6, 5, 64 + 4}, {5, 5, 5, 4, 80 + 4},
        {5, 5, 6, 4, 96 + 4}, {5, 5, 4, 6, 96 + 4}, {5, 5, 6, 6, 112 + 4}, {5, 5, 7, 6, 48 + 4},
    };
    const auto saved_attr = special_attr;
    const auto saved_char = special_char;
    // Each entry is filled with values that name its own index, so the glyph tells which one was
    // read. Horizontal fire is 80 + 4 = 84, giving attribute 84 and character 255 - 84 = 171.
    for (int i = 0; i < 256; i++) {
        special_attr[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        special_char[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    }
    for (const picture_case& c : cases) {
        std::uint8_t a = 0, ch = 0;
        bolt_glyph(c.y0, c.x0, c.y, c.x, pk::fire, &a, &ch);
        EXPECT_EQ(a, c.entry) << c.y << "," << c.x;
        EXPECT_EQ(ch, 255 - c.entry) << c.y << "," << c.x;
    }
    // Other tests draw with these tables, so the made-up contents must not stay.
    special_attr = saved_attr;
    special_char = saved_char;
}

} // namespace
