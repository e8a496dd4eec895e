// Monster turns: the distance rings, the direction table, waking, stun,
// breeding, doors, glyphs, standing still, fleeing and the ten-turn upkeep.
#include "monster/combat.h"
#include "tests/monster/monster_fixture.h"

namespace {

using monster_test::MonsterTest;

// Each case sets up a small scene on the fixture's level, calls one entry point of the monster
// code and reads the result back from the shared globals. Most call monster_turn directly without
// setting energy first, while run_monster_turns and monster_upkeep each get a case that walks the
// whole list. A monster is known by the slot that put_monster returns, and its position is held
// twice, in monster_list and in grid_monster. Cases that loop over positions wipe the monsters
// before each row.
TEST(DistanceRings, HoldEveryDisplacementAtEachDistanceInScanOrder)
{
    // counts[0] only fills the place of distance 0, so that the index equals the distance; the
    // loop starts at 1.
    constexpr int counts[10] = {0, 8, 12, 16, 24, 28, 32, 40, 44, 48};
    for (int d = 1; d <= 9; d++) {
        const distance_ring& ring = distance_rings[static_cast<std::size_t>(d)];
        ASSERT_EQ(ring.count, counts[d]) << "ring " << d;
        for (int i = 0; i < ring.count; i++)
            EXPECT_EQ(grid_distance(0, 0, ring.dy[static_cast<std::size_t>(i)], ring.dx[static_cast<std::size_t>(i)]), d);
    }
    // Rows from dy = -1 outwards, then 0 .. d; within a row west to east from the centre.
    const distance_ring& one = distance_rings[1];
    // Ring 1 has three squares at dy = -1, at indexes 0 to 2, so index 3 is already the first
    // square of the dy = 0 row.
    EXPECT_EQ(one.dy[0], -1);
    EXPECT_EQ(one.dx[0], -1);
    EXPECT_EQ(one.dx[1], 0);
    EXPECT_EQ(one.dx[2], 1);
    EXPECT_EQ(one.dy[3], 0);
    EXPECT_EQ(one.dx[3], -1);
}

TEST_F(MonsterTest, MovesHeadStraightForThePlayer)
{
    // The player stands at (5, 11).
    struct move_case {
        // Directions are keypad digits. From (8, 16) the player is 3 rows up and 5 columns left:
        // the first choice is the diagonal 7, the second is 4, because the sideways distance is
        // the longer one.
        int y, x;
        int first, second;
    } cases[] = {
        {5, 15, 4, 7}, {5, 7, 6, 9}, {9, 11, 8, 7}, {1, 11, 2, 1}, {1, 15, 1, 4}, {9, 7, 9, 6}, {8, 16, 7, 4},
    };
    for (const auto& c : cases) {
        wipe_monsters();
        int m = support::put_monster(3, c.y, c.x);
        // Slot 0 means that nothing was placed, so the case stops before using it as an index.
        ASSERT_NE(m, 0);
        int dirs[5];
        // All five entries of dirs are filled, but only the two best are pinned down; the order of
        // the rest stays open.
        ASSERT_EQ(choose_moves(m, dirs), 5);
        EXPECT_EQ(dirs[0], c.first) << c.y << "," << c.x;
        EXPECT_EQ(dirs[1], c.second) << c.y << "," << c.x;
    }
}

TEST_F(MonsterTest, AnAwakeMonsterStepsTowardsThePlayer)
{
    int m = support::put_monster(3, 5, 15);
    monster_turn(m);
    EXPECT_EQ(monster_list[m].pos_x, 14);
    // The step must change both records together: the new square names the monster, and the old
    // one goes back to 0.
    EXPECT_EQ(grid_monster[5][14], m);
    EXPECT_EQ(grid_monster[5][15], 0);
}

TEST_F(MonsterTest, NoiseWakesByDistance)
{
    player.noise = 0xFFFFFFFFu; // every noise check passes
    struct wake_case {
        int x;
        int step;
    } cases[] = {{12, 100}, {15, 25}, {19, 12}};
    // The player is at x = 11, so the rows are at distances 1, 4 and 8. The expected steps fit 100
    // / distance in whole numbers: 100, 25 and 12.
    for (const auto& c : cases) {
        wipe_monsters();
        int m = support::put_monster(3, 5, c.x);
        // 1000 is far above the largest step of 100, so the monster is still asleep after its turn
        // and must not have moved.
        monster_list[m].sleep = 1000;
        monster_turn(m);
        EXPECT_EQ(monster_list[m].sleep, 1000 - c.step) << "distance " << monster_list[m].distance;
        EXPECT_EQ(monster_list[m].pos_x, c.x) << "a sleeper does not move";
    }
    // A silent player is not heard at all.
    player.noise = 0;
    // The monster of the last row still stands here with sleep 988. The bound is 987, so over
    // twenty turns not even one point may be lost.
    int m = grid_monster[5][19];
    for (int i = 0; i < 20; i++) monster_turn(m);
    EXPECT_GT(monster_list[m].sleep, 1000 - 12 - 1);

    // Aggravation wakes the monster in one turn although the noise is still 0. It is marked
    // visible first, since the case also expects the message.
    player.aggravate = 1;
    monster_list[m].visible = 1;
    monster_turn(m);
    EXPECT_EQ(monster_list[m].sleep, 0);
    EXPECT_EQ(last_message(), "小鬼が目を覚ました。");
}

TEST_F(MonsterTest, AStunnedMonsterLosesAboutHalfItsTurns)
{
    int m = support::put_monster(5, 2, 2); // a statue: it never moves, so every acting turn is the same
    int moved = 0;
    for (int i = 0; i < 1000; i++) {
        // Stun and fear are set afresh in each pass, so the thousand turns are independent trials
        // with the same start.
        monster_list[m].stun = 10;
        monster_list[m].fear = 1; // an acting turn that spends nothing loses the fear
        monster_turn(m);
        if (!monster_list[m].fear) moved++;
    }
    // An even chance gives about 500 acting turns with a standard deviation near 16, so both
    // bounds lie more than four deviations away and luck will hardly break the case.
    EXPECT_GT(moved, 430);
    EXPECT_LT(moved, 590);
}

TEST_F(MonsterTest, BreedersNeedRoom)
{
    // Next to the player, so a turn that does not breed is spent on a blow.
    int breeder = support::put_monster(2, 5, 12);
    support::put_monster(2, 4, 12);
    support::put_monster(2, 6, 12);
    support::put_monster(2, 4, 13);
    for (int i = 0; i < 200; i++) monster_turn(breeder);
    EXPECT_EQ(monster_count, 4) << "with three neighbours it never breeds";

    remove_monster_at(4, 12);
    remove_monster_at(6, 12);
    remove_monster_at(4, 13);
    int turns = 0;
    // Breeding is a matter of chance, so the loop ends at the first offspring or gives up after
    // 200 turns.
    while (monster_count == 1 && turns < 200) {
        monster_turn(breeder);
        turns++;
    }
    EXPECT_EQ(monster_count, 2);
    // Four breeders were placed and three removed, so a count of 2 also shows that removal takes a
    // breeder off the count.
    EXPECT_EQ(breeder_count, 2);
}

TEST_F(MonsterTest, DoorsOpenForOpenersAndLocksHoldWeakOnes)
{
    level({
        "XXXXXXX",
        "X,,+,*X",
        "XXXXXXX",
    });
    int m = support::put_monster(3, 1, 1);
    ASSERT_NE(m, 0);
    monster_turn(m);
    EXPECT_EQ(grid_feat[1][3], FEAT_DOOR) << "the first step reaches the door";
    monster_turn(m);
    EXPECT_EQ(grid_feat[1][3], FEAT_OPEN);
    EXPECT_EQ(monster_list[m].pos_x, 2) << "opening the door takes the turn";

    // The door is closed again with the monster still beside it at x = 2, so each of the fifty
    // turns below meets the lock.
    set_grid_feat(1, 3, FEAT_DOOR);
    trap_record lock{};
    lock.kind = TRAP_LOCK;
    lock.charges = 200;
    ASSERT_NE(place_trap_record(1, 3, lock), 0);
    for (int i = 0; i < 50; i++) monster_turn(m);
    EXPECT_EQ(grid_feat[1][3], FEAT_DOOR) << "a level-3 opener cannot beat a strong lock";
    EXPECT_EQ(monster_list[m].pos_x, 2);
}

TEST_F(MonsterTest, EvilGlyphsHoldOnlyUndeadAndDemons)
{
    level({
        "XXXXXX",
        "X,,,*X",
        "XXXXXX",
    });
    trap_info[TRAP_GLYPH_EVIL].flags = TRAPFLAG_GLYPH | TRAPFLAG_MONSTER;
    trap_record glyph{};
    glyph.kind = TRAP_GLYPH_EVIL;
    ASSERT_NE(place_trap_record(1, 3, glyph), 0);
    int goblin = support::put_monster(3, 1, 2);
    monster_turn(goblin);
    EXPECT_EQ(monster_list[goblin].pos_x, 3) << "a goblin steps over it";
    // The goblin now stands on the glyph's own square; left there, it would block the ghost and
    // hide whether the glyph holds.
    remove_monster(goblin);

    monster_info[8].level = 1; // too weak ever to break it
    int ghost = support::put_monster(8, 1, 2);
    for (int i = 0; i < 20; i++) monster_turn(ghost);
    EXPECT_EQ(monster_list[ghost].pos_x, 2) << "the ghost is held";
    // The glyph must still be there, otherwise the ghost might have spent its turns breaking it.
    EXPECT_NE(trap_at(1, 3), nullptr);
}

TEST_F(MonsterTest, NeverMoveMonstersStayPut)
{
    int statue = support::put_monster(5, 5, 15);
    for (int i = 0; i < 20; i++) monster_turn(statue);
    EXPECT_EQ(monster_list[statue].pos_x, 15);
    EXPECT_EQ(grid_monster[5][15], statue);
}

TEST_F(MonsterTest, FleeingMonstersTurnAway)
{
    int m = support::put_monster(3, 5, 14);
    EXPECT_FALSE(monster_will_run(m)) << "close by and not afraid";
    monster_list[m].fear = 10;
    EXPECT_TRUE(monster_will_run(m));
    monster_turn(m);
    EXPECT_GT(monster_list[m].pos_x, 14) << "it steps away from the player";
    // Only the stored distance is changed, not the position, so the new answer comes from that
    // field.
    monster_list[m].distance = 26;
    EXPECT_FALSE(monster_will_run(m)) << "too far to care";
}

TEST_F(MonsterTest, OnlyMonstersWithEnoughEnergyAct)
{
    int slow = support::put_monster(3, 5, 18);
    int fast = support::put_monster(3, 5, 4);
    monster_list[slow].energy = 50;
    monster_list[fast].energy = 150;
    // A turn needs and costs 100 energy: 50 is too little, while 150 buys one step and leaves 50,
    // too little for a second.
    run_monster_turns(100);
    EXPECT_EQ(monster_list[slow].energy, 50);
    EXPECT_EQ(monster_list[slow].pos_x, 18);
    EXPECT_EQ(monster_list[fast].energy, 50);
    EXPECT_EQ(monster_list[fast].pos_x, 5);
}

TEST_F(MonsterTest, UpkeepRecoversTimersAndPoisonDeathEndsThePass)
{
    game_turn = 10;
    // The case needs this monster in the lower slot: the pass runs from high slots to low, so
    // whatever ends it at the high one leaves this one untouched.
    int low = support::put_monster(3, 2, 2);
    int high = support::put_monster(3, 2, 4);
    monster_list[high].visible = 1;
    monster_list[high].confusion = 1;
    monster_list[low].poison = 50;
    monster_list[low].hp = monster_list[low].max_hp = 1000; // outlives its poison
    monster_upkeep();
    EXPECT_EQ(monster_list[high].confusion, 0);
    EXPECT_EQ(last_message(), "小鬼は混乱から立ち直った。");
    // The loss fits a tenth in whole numbers: 50 - 5 = 45 here, then 45 - 4 = 41 in the next pass.
    EXPECT_EQ(monster_list[low].poison, 45);

    // A bleeding death goes on with the next monster ...
    monster_list[high].hp = 0;
    // With hp at 0 the next point of damage kills. The lower monster must still get its upkeep in
    // the same pass.
    monster_list[high].bleeding = 5;
    monster_upkeep();
    EXPECT_EQ(monster_at_slot(high), nullptr);
    EXPECT_EQ(monster_list[low].poison, 41);

    // ... a poison death ends the pass.
    high = support::put_monster(3, 2, 4);
    // The new monster has to be above the low one again, or the unchanged poison below would prove
    // nothing.
    ASSERT_GT(high, low);
    monster_list[high].hp = 0;
    monster_list[high].poison = 5;
    monster_upkeep();
    EXPECT_EQ(monster_at_slot(high), nullptr);
    EXPECT_EQ(monster_list[low].poison, 41);

    game_turn = 11;
    monster_upkeep();
    EXPECT_EQ(monster_list[low].poison, 41) << "only every tenth game turn";
}

} // namespace
