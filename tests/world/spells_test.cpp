// The area spell routines: detection bounded by the map panel, lighting and
// darkening rooms (bounded by their list), earthquakes, destruction,
// banishment, enraging, and making stairs.
#include <gtest/gtest.h>

#include <array>

#include "data/player_info.h"
#include "tests/monster/monster_fixture.h"
#include "world/spells.h"

namespace {

using monster_test::MonsterTest;

// Checks the area spell routines by their effects on the shared grid arrays, the monster list, the
// player record and the message log. The tests build a level, place monsters or features by hand,
// call a routine and then read that global state back. Where the effect of a routine is random, a
// test either repeats it on a rebuilt or reset grid until the wanted case turns up, or accepts a
// range of results. The fixture adds a full-size level with a known panel and a counter for one
// grid flag over the whole level.
struct SpellsTest : MonsterTest {
    // A full-size lit room level, the panel at its top-left corner (22 rows
    // by 66 columns on the 80 x 24 terminal).
    void big_level(int py, int px)
    {
        generate_plain_level(66, 198);
        place_player(py, px);
        // Detection is bounded by the panel, so its corner is fixed here. Without this the
        // expected bounds, rows 0 to 21 and columns 0 to 65, would depend on where the panel
        // happened to be.
        player.panel_row = 0;
        player.panel_col = 0;
    }

    int count_flag(std::uint8_t bit)
    {
        // The sum runs over the whole level, so a flag left on a distant grid shows up as well as
        // one near the player.
        int n = 0;
        for (int y = 0; y < player.level_height; y++)
            for (int x = 0; x < player.level_width; x++)
                if (grid_flags[y][x] & bit) n++;
        return n;
    }
};

TEST_F(SpellsTest, DetectionReachesOnlyTheMapPanel)
{
    big_level(10, 30);
    // The remembered flag is cleared everywhere first, so that a grid found remembered later got
    // the flag from one of the detection calls.
    for (int y = 0; y < 66; y++)
        for (int x = 0; x < 198; x++) grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
    // Grids inside the panel (rows 0-21, columns 0-65) and just outside it.
    struct spot { int y, x; };
    // Both limits are inclusive: (21, 65) is the last grid inside, while (22, 10) is one row too
    // low and (5, 66) one column too far right.
    auto inside = [](const spot& s) { return s.y <= 21 && s.x <= 65; };
    // In this list and the three after it, the first two spots lie on the panel and the last two
    // just off it, so both outcomes are tested for every kind of feature.
    const std::array<spot, 4> traps = {{{3, 5}, {21, 65}, {22, 10}, {5, 66}}};
    const std::array<spot, 4> doors = {{{4, 5}, {21, 64}, {23, 10}, {6, 66}}};
    const std::array<spot, 4> stairs = {{{5, 5}, {20, 65}, {22, 11}, {7, 67}}};
    const std::array<spot, 4> veins = {{{6, 5}, {19, 65}, {22, 12}, {8, 70}}};
    for (const spot& s : traps) {
        // The record starts zeroed and hence not visible. The placing must succeed, because the
        // later check reads through the pointer from trap_at.
        trap_record t{};
        t.kind = TRAP_DOOR_KIND;
        ASSERT_GT(place_trap_record(s.y, s.x, t), 0);
    }
    for (const spot& s : doors) set_grid_feat(s.y, s.x, FEAT_SECRET);
    for (const spot& s : stairs) set_grid_feat(s.y, s.x, FEAT_MORE);
    for (const spot& s : veins) set_grid_feat(s.y, s.x, FEAT_MAGMA_H);
    // The message is read straight after each call, since the next detection puts its own message
    // on top.
    EXPECT_TRUE(sense_traps());
    EXPECT_EQ(last_message(), "トラップの存在を感じとった！");
    EXPECT_TRUE(sense_doors());
    EXPECT_EQ(last_message(), "ドアの存在を感じとった！");
    EXPECT_TRUE(sense_stairs());
    EXPECT_EQ(last_message(), "階段の存在を感じとった！");
    EXPECT_TRUE(sense_buried_gold());
    EXPECT_EQ(last_message(), "埋蔵された財宝の存在を感じとった！");
    EXPECT_EQ(message_type_of(0), MSG_DETECT);
    for (const spot& s : traps) {
        EXPECT_EQ(trap_at(s.y, s.x)->visible != 0, inside(s)) << s.y << "," << s.x;
        EXPECT_EQ(flag(s.y, s.x, grid_remembered), inside(s)) << s.y << "," << s.x;
    }
    for (const spot& s : doors) {
        // Detection alters the terrain itself: a secret door on the panel becomes an ordinary
        // door, and below a hidden vein turns from FEAT_MAGMA_H to FEAT_MAGMA_K. Off the panel the
        // old feature has to remain.
        EXPECT_EQ(grid_feat[s.y][s.x], inside(s) ? FEAT_DOOR : FEAT_SECRET) << s.y << "," << s.x;
        EXPECT_EQ(flag(s.y, s.x, grid_remembered), inside(s)) << s.y << "," << s.x;
    }
    for (const spot& s : stairs) EXPECT_EQ(flag(s.y, s.x, grid_remembered), inside(s)) << s.y << "," << s.x;
    for (const spot& s : veins) {
        EXPECT_EQ(grid_feat[s.y][s.x], inside(s) ? FEAT_MAGMA_K : FEAT_MAGMA_H) << s.y << "," << s.x;
        EXPECT_EQ(flag(s.y, s.x, grid_remembered), inside(s)) << s.y << "," << s.x;
    }

    // Monsters: visible ones by one detection, invisible ones by another.
    const int near_rat = support::put_monster(2, 12, 40), far_rat = support::put_monster(2, 30, 40), ghost = support::put_monster(8, 14, 20);
    // An index of 0 means that no monster was placed. The test stops here in that case, because
    // the indexes are used on monster_list below.
    ASSERT_TRUE(near_rat && far_rat && ghost);
    init_messages();
    EXPECT_TRUE(sense_monsters());
    EXPECT_EQ(last_message(), "モンスターの存在を感じとった！");
    EXPECT_TRUE(monster_list[near_rat].mflags & MFLAG_MARKED);
    EXPECT_TRUE(monster_list[near_rat].visible);
    EXPECT_FALSE(monster_list[far_rat].mflags & MFLAG_MARKED);
    // The ghost stands on the panel at (14, 20), so it is left out for being invisible and not for
    // its distance.
    EXPECT_FALSE(monster_list[ghost].mflags & MFLAG_MARKED);
    EXPECT_TRUE(sense_invisible());
    EXPECT_EQ(last_message(), "透明な生物の存在を感じとった！");
    EXPECT_TRUE(monster_list[ghost].mflags & MFLAG_JUST_SHOWN);
    // Finding the ghost also teaches the player about its race: the invisible flag enters the
    // monster memory.
    EXPECT_TRUE(race_memory[8].known_flags[1] & MON2_INVISIBLE);
    // Nothing evil is on the panel: no message.
    init_messages();
    EXPECT_FALSE(sense_evil());
    EXPECT_EQ(message_count(), 0);
}

TEST_F(SpellsTest, LightingARoomStopsAtItsListAndDarkeningForgetsFloors)
{
    big_level(33, 99);
    // The level starts fully lit. Clearing the flag makes the count below exactly the number of
    // grids that light_room lit.
    for (int y = 0; y < 66; y++)
        for (int x = 0; x < 198; x++) grid_flags[y][x] &= static_cast<std::uint8_t>(~(grid_lit | grid_remembered));
    light_room(33, 99);
    // The room is larger than the list of grids to light, so the fill stops when that list is
    // full, and the count equals its capacity.
    EXPECT_EQ(count_flag(grid_lit), ROOM_FILL_MAX);
    // The scratch flag marks grids during the fill. It must be gone from the whole level
    // afterwards, also when the list ran full.
    EXPECT_EQ(count_flag(grid_scratch), 0);
    EXPECT_TRUE(flag(33, 99, grid_lit));

    // A small room: every grid lit, the walls included, the corridor not.
    level({
        "XXXXXXXXXX",
        "X....X...X",
        "X.@..X...X",
        "X.........",
        "XXXXXXXXXX",
    });
    // The room flag covers columns 0 to 5, which takes in the outer walls and the doorway at (3,
    // 5). The first grid of the corridor, (3, 6), stays outside.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 6; x++) grid_flags[y][x] |= grid_room;
    set_grid_feat(2, 4, FEAT_MORE);
    light_room(2, 2);
    EXPECT_TRUE(flag(1, 1, grid_lit));
    EXPECT_TRUE(flag(0, 0, grid_lit));   // a wall is taken
    EXPECT_TRUE(flag(3, 5, grid_lit));   // the doorway of the room
    EXPECT_FALSE(flag(3, 6, grid_lit));  // outside the room
    EXPECT_FALSE(flag(1, 7, grid_lit));
    EXPECT_EQ(count_flag(grid_scratch), 0);

    // Every grid is remembered beforehand, so a grid without the flag after darken_room was
    // forgotten by that call.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 10; x++) grid_flags[y][x] |= grid_remembered;
    darken_room(2, 2);
    EXPECT_FALSE(flag(1, 1, grid_lit));
    EXPECT_FALSE(flag(1, 1, grid_remembered)); // floor forgotten
    EXPECT_TRUE(flag(0, 0, grid_remembered));  // walls stay
    EXPECT_TRUE(flag(2, 4, grid_remembered));  // so do stairs
    EXPECT_TRUE(flag(1, 7, grid_remembered));  // outside the room
}

TEST_F(SpellsTest, LightWakesSmartSleepersAndSaysSo)
{
    // The flag is set on the race, not on the single monster. The room is lit just once, so the
    // sleeper has to wake at the first try.
    monster_info[3].flags[0] |= MON1_SMART;
    const int goblin = support::put_monster(3, 5, 14);
    ASSERT_GT(goblin, 0);
    monster_list[goblin].sleep = 50;
    monster_list[goblin].visible = 1;
    // With the room flag on every grid, the light spreads from the player as far as the goblin at
    // (5, 14).
    for (int y = 0; y < player.level_height; y++)
        for (int x = 0; x < player.level_width; x++) grid_flags[y][x] |= grid_room;
    light_room(player.pos_y, player.pos_x);
    EXPECT_EQ(monster_list[goblin].sleep, 0);
    EXPECT_EQ(last_message(), "小鬼が目を覚ました。");
}

TEST_F(SpellsTest, EarthquakeBuriesWhatCannotMoveAndReshapesStruckGrids)
{
    bool buried = false;
    // Which grids a quake strikes is random. The level is rebuilt for every round until the
    // statue's grid is hit, and the other checks hold in each round, hit or not.
    for (int round = 0; round < 40 && !buried; round++) {
        generate_plain_level(21, 41);
        place_player(10, 20);
        player.hp = player.max_hp = 1000;
        // The statue is two columns from the centre, well within the radius of 4.
        const int statue = support::put_monster(5, 10, 22);
        ASSERT_GT(statue, 0);
        monster_list[statue].visible = 1;
        init_messages();
        quake_area(10, 20, 4);
        EXPECT_EQ(player.hp, 1000) << "the centre is never struck";
        EXPECT_EQ(grid_feat[10][20], FEAT_FLOOR);
        // Outside the radius nothing changed; inside, flags are gone.
        EXPECT_EQ(grid_feat[10][25], FEAT_FLOOR);
        // Column 25 is at distance 5 and keeps its light. Column 24 is at distance 4, the last one
        // affected, and loses both its light and its room flag.
        EXPECT_TRUE(flag(10, 25, grid_lit));
        EXPECT_FALSE(flag(10, 24, grid_lit));
        EXPECT_FALSE(flag(10, 24, grid_room));
        for (int y = 0; y < 21; y++)
            for (int x = 0; x < 41; x++) {
                const int f = grid_feat[y][x];
                // Struck grids may become floor or one of three kinds of rock, but the permanent
                // border has to survive.
                EXPECT_TRUE(f == FEAT_FLOOR || f == FEAT_WALL_EXTRA || f == FEAT_QUARTZ || f == FEAT_MAGMA ||
                            f == FEAT_PERM_SOLID);
                if (y == 0 || x == 0 || y == 20 || x == 40) {
                    EXPECT_EQ(f, FEAT_PERM_SOLID);
                }
            }
        if (grid_feat[10][22] != FEAT_FLOOR) {
            // Its grid was struck: a statue cannot step aside.
            buried = true;
            EXPECT_EQ(monster_list[statue].r_idx, 0);
            EXPECT_TRUE(said("石像は苦痛で泣きわめいた！"));
            EXPECT_TRUE(said("石像は岩石に埋もれてしまった！"));
        } else {
            EXPECT_EQ(monster_list[statue].r_idx, 5);
        }
    }
    // Fails if no round struck the statue, so the checks in the branch above cannot be skipped
    // unnoticed.
    EXPECT_TRUE(buried);
}

TEST_F(SpellsTest, EarthquakeWithoutRefugeHurtsThePlayerBadly)
{
    bool hurt = false;
    for (int round = 0; round < 60 && !hurt; round++) {
        // A pocket in the rock: the quake's centre is the granite beside it.
        level({
            "XXXXXXX",
            "X#####X",
            "X##*#,X",
            "X#####X",
            "XXXXXXX",
        });
        // Enough hit points to survive the blow and to measure it exactly: 1000 - 300 leaves the
        // 700 expected below.
        player.hp = player.max_hp = 1000;
        init_messages();
        // Radius 1 around (2, 4) reaches the player at (2, 3). All the grids around the player are
        // rock, so there is nowhere to step aside to.
        quake_area(2, 4, 1);
        if (player.hp < 1000) {
            hurt = true;
            EXPECT_EQ(player.hp, 700);
            EXPECT_TRUE(said("あなたはひどい怪我を負った！"));
            EXPECT_EQ(player.pos_x, 3);
            EXPECT_EQ(grid_feat[2][3], FEAT_FLOOR); // the player's grid keeps its floor
        }
    }
    EXPECT_TRUE(hurt);
}

TEST_F(SpellsTest, DestructionClearsTheAreaAroundThePlayer)
{
    generate_plain_level(41, 61);
    place_player(20, 30);
    // At distances 4 and 20 from the centre, one goblin is inside the radius of 15 and the other
    // outside.
    const int near = support::put_monster(3, 20, 34), far = support::put_monster(3, 20, 50);
    ASSERT_TRUE(near && far);
    wreck_area(20, 30, 15);
    EXPECT_EQ(monster_list[near].r_idx, 0);
    EXPECT_EQ(monster_list[far].r_idx, 3);
    EXPECT_EQ(grid_feat[20][30], FEAT_FLOOR);
    // The value -1 marks the player's grid, so the player has stayed in place.
    EXPECT_EQ(grid_monster[20][30], -1);
    EXPECT_FALSE(flag(20, 30, grid_lit));
    EXPECT_TRUE(flag(20, 50, grid_lit));
    EXPECT_TRUE(said("燃えるような閃光が発生した！"));
    EXPECT_GE(player.blind, 11);
    EXPECT_LE(player.blind, 20);
    int walls = 0;
    // The box is the centre plus and minus 15, and the distance test cuts off its corners. It
    // stays clear of the level's border, so permanent walls do not add to the count.
    for (int y = 5; y <= 35; y++)
        for (int x = 15; x <= 45; x++)
            if (grid_distance(20, 30, y, x) <= 15 && grid_feat[y][x] != FEAT_FLOOR) walls++;
    EXPECT_GT(walls, 100); // about half the grids become rock
}

TEST_F(SpellsTest, BanishmentSparesUniquesAndCostsHitPoints)
{
    const int goblin = support::put_monster(3, 3, 3), goblin2 = support::put_monster(3, 8, 18), chief = support::put_monster(6, 2, 2, PLACE_NORMAL), rat = support::put_monster(2, 7, 7);
    ASSERT_TRUE(goblin && goblin2 && chief && rat);
    player.hp = 100;
    // The key is queued before the call, because banish_symbol takes the symbol from its prompt.
    term_key_press('o');
    EXPECT_TRUE(banish_symbol());
    EXPECT_EQ(monster_list[goblin].r_idx, 0);
    EXPECT_EQ(monster_list[goblin2].r_idx, 0);
    EXPECT_EQ(monster_list[chief].r_idx, 6);
    EXPECT_EQ(monster_list[rat].r_idx, 2);
    // Two goblins go, at 1 to 4 hit points apiece, so the cost lies between 2 and 8.
    EXPECT_GE(player.hp, 100 - 8);
    EXPECT_LE(player.hp, 100 - 2);

    // Escape at the prompt banishes nothing.
    term_key_press(ESCAPE);
    EXPECT_FALSE(banish_symbol());
    EXPECT_EQ(monster_list[rat].r_idx, 2);

    player.hp = 100;
    EXPECT_TRUE(banish_nearby());
    EXPECT_EQ(monster_list[rat].r_idx, 0);
    EXPECT_EQ(monster_list[chief].r_idx, 6);
    // The rat is the one monster banished this time, for 1 to 3 hit points.
    EXPECT_GE(player.hp, 97);
    EXPECT_LE(player.hp, 99);
}

TEST_F(SpellsTest, EnragingWakesTheNearAndSpeedsThoseInView)
{
    const int sleeper = support::put_monster(3, 2, 2), seen = support::put_monster(4, 8, 15);
    ASSERT_TRUE(sleeper && seen);
    monster_list[sleeper].sleep = 100;
    monster_list[seen].calm = 10;
    // The view flag is set by hand on this monster's grid. It decides between merely waking a
    // monster and also speeding it up.
    grid_flags[8][15] |= grid_in_view;
    // Index 0 names no monster, so nobody is excepted.
    enrage_monsters(0);
    EXPECT_EQ(monster_list[sleeper].sleep, 0);
    // Out of view the sleeper wakes but keeps its base speed, while the monster in view gains 10.
    EXPECT_EQ(monster_list[sleeper].speed, monster_list[sleeper].base_speed);
    EXPECT_EQ(monster_list[seen].calm, 0);
    EXPECT_EQ(monster_list[seen].speed, monster_list[seen].base_speed + 10);
    EXPECT_EQ(last_message(), "付近で何かが突如興奮したような感じを受けた！");

    // Out of view only waking: the distant message. The exception stays asleep.
    grid_flags[8][15] &= static_cast<std::uint8_t>(~grid_in_view);
    monster_list[sleeper].sleep = 100;
    const int other = support::put_monster(3, 3, 3);
    monster_list[other].sleep = 100;
    enrage_monsters(other);
    EXPECT_EQ(monster_list[other].sleep, 100);
    EXPECT_EQ(last_message(), "何かが突如興奮したような騒々しい音が遠くに聞こえた！");
}

TEST_F(SpellsTest, StairsFollowTheDepth)
{
    // The guard object keeps a quest at depth 9 for as long as the test runs.
    const world_test::one_quest quest(QUEST_FIXED_RACE, 9);

    struct depth_case { int depth; bool ups, downs; };
    // The town offers only a way down, the quest level 9 and the bottom at 127 only a way up, and
    // depth 20 both.
    for (depth_case c : {depth_case{0, false, true}, depth_case{9, true, false}, depth_case{127, true, false},
                         depth_case{20, true, true}}) {
        player.depth = static_cast<std::int16_t>(c.depth);
        int ups = 0, downs = 0;
        for (int i = 0; i < 100; i++) {
            // The grid is turned back to floor before every draw, since create_stairs refuses a
            // grid that already has stairs.
            set_grid_feat(player.pos_y, player.pos_x, FEAT_FLOOR);
            ASSERT_TRUE(create_stairs());
            (grid_feat[player.pos_y][player.pos_x] == FEAT_LESS ? ups : downs)++;
        }
        EXPECT_EQ(ups > 0, c.ups) << c.depth;
        EXPECT_EQ(downs > 0, c.downs) << c.depth;
    }
    // Standing on stairs already: refused.
    EXPECT_FALSE(create_stairs());
    EXPECT_EQ(last_message(), "床上のアイテムが呪文を跳ね返した。");
}

} // namespace
