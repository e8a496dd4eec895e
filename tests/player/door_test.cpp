// Doors, locks, chests, digging and bashing: the checks before a turn is
// spent, picking a lock at the edge of its chance, the tunnel table at the
// edge of each roll, the three ends of a bash, what chests hold, the alter
// choice, walking into a door and setting a trap.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/flag_names.h"
#include "data/player_info.h"
#include "player/door.h"
#include "player/move.h"
#include "tests/player/action_fixture.h"
#include "tests/support/files.h"
#include "ui/command.h"
#include "ui/options.h"

namespace {

using action_test::ActionTest;

// The player at (3, 5); the grid east of him is (3, 6).
constexpr int PY = 3, PX = 5, EY = 3, EX = 6;

// The tests change the one grid east of the player, then either call the grid function directly,
// where true means try again, or run the whole command and look at its energy. Random results are
// pinned by choosing a seed first or by peeking at the coming draws, so the order and the bounds
// of the draws in the tested code are part of what is tested.
struct DoorTest : ActionTest {
    // The base fixture is set up first, and the room is laid over it. The @ stands at row 3,
    // column 5, which is what PY and PX name, with open floor to the east.
    void SetUp() override
    {
        ActionTest::SetUp();
        room({
            "XXXXXXXXXXX",
            "X.........X",
            "X.........X",
            "X....@....X",
            "X.........X",
            "X.........X",
            "XXXXXXXXXXX",
        });
        // The level's own locks are locks the player can pick.
        trap_info[TRAP_LOCK].flags |= TRAPFLAG_PLAYER;
        // With the skills at 0, picking a lock falls to its minimum chance, digging fails and a
        // secret door isn't noticed, unless a test raises the skill it needs.
        player.skill_disarm = 0;
        player.skill_dig = 0;
        player.skill_perception = 0;
    }
    void east(int feat) { set_grid_feat(EY, EX, feat); }
    // Runs a command aimed east; the energy it cost.
    int aim_east(void (*command)())
    {
        // Direction 6 is east; setting it beforehand keeps the command from having to choose one.
        // The cost is cleared so that the result belongs to this command alone: 0 for a refusal,
        // 100 for a full turn.
        player.command_dir = 6;
        player.action_cost = 0;
        command();
        return player.action_cost;
    }
    // Seeds so that the next draw below bound is exactly value.
    static void seed_first(int bound, int value)
    {
        // Call this right before the tested code: a draw made in between would use up the chosen
        // value. The bound has to match that of the code's first draw.
        seed_until({bound}, [value](const std::vector<int>& d) { return d[0] == value; });
    }
};

TEST_F(DoorTest, ChecksRefuseWithoutSpendingTime)
{
    // A grid the player doesn't remember gets the same answer from open, close, tunnel and bash,
    // whatever is really there. On a remembered grid each command names what it was looking for,
    // and digging has a separate text for the two chests.
    struct check_case {
        void (*command)();
        int feat;
        bool known;
        const char* text;
    } cases[] = {
        {do_cmd_open, FEAT_DOOR, false, "そこには何も見当たらない。"},
        {do_cmd_open, FEAT_FLOOR, true, "そこには開けるものが見当たらない。"},
        {do_cmd_open, FEAT_OPEN, true, "そこには開けるものが見当たらない。"},
        {do_cmd_close, FEAT_OPEN, false, "そこには何も見当たらない。"},
        {do_cmd_close, FEAT_DOOR, true, "そこには閉じるものが見当たらない。"},
        {do_cmd_tunnel, FEAT_WALL_EXTRA, false, "そこには何も見当たらない。"},
        {do_cmd_tunnel, FEAT_CHEST, true, "箱は掘れない。"},
        {do_cmd_tunnel, FEAT_QUEST_CHEST, true, "箱は掘れない。"},
        {do_cmd_tunnel, FEAT_BROKEN, true, "そこには掘るものが見当たらない。"},
        {do_cmd_bash, FEAT_DOOR, false, "そこには何も見当たらない。"},
        {do_cmd_bash, FEAT_OPEN, true, "そこには体当たりするものが見当たらない。"},
        {do_cmd_disarm, FEAT_FLOOR, true, "そこには解除するものが見当たらない。"},
    };
    for (const auto& c : cases) {
        east(c.feat);
        // Makes the player forget the grid while its real terrain stays. The bit is set again at
        // the end of the pass, so the next case starts from a remembered grid.
        if (!c.known) grid_flags[EY][EX] &= static_cast<std::uint8_t>(~grid_remembered);
        EXPECT_EQ(aim_east(c.command), 0) << c.text;
        EXPECT_EQ(last_message(), c.text);
        EXPECT_EQ(grid_feat[EY][EX], c.feat) << c.text;
        grid_flags[EY][EX] |= grid_remembered;
    }
    // A trap the player has not found cannot be disarmed.
    east(FEAT_FLOOR);
    // The grid itself is remembered here, so it is the trap's own visible flag that makes the
    // command refuse.
    put_trap(EY, EX, 2, false, 0);
    EXPECT_EQ(aim_east(do_cmd_disarm), 0);
    EXPECT_EQ(last_message(), "そこには解除するものが見当たらない。");
}

TEST_F(DoorTest, LockChanceFollowsSkillSightAndStrength)
{
    // chance = skill, /10 blind or in the dark, /10 confused or hallucinating,
    // minus 4 x the lock's strength, at least 2.
    struct lock_case {
        // Worked through: 50 - 20 = 30; blind, 300 / 10 - 20 = 10; blind and confused, 300 / 10 /
        // 10 - 0 = 3; and 100 - 120 = -20, raised to 2. The divisions come before the strength is
        // taken off.
        int skill, strength;
        bool blind, confused;
        int chance;
    } cases[] = {
        {50, 5, false, false, 30},
        {300, 5, true, false, 10},
        {300, 0, true, true, 3},
        {100, 30, false, false, 2}, // the strongest lock still gives way 2 times in 100
    };
    for (const auto& c : cases) {
        for (bool picked : {true, false}) {
            east(FEAT_DOOR);
            // A failed pick leaves its lock on the grid, so it is cleared before the next pass
            // puts one there.
            remove_trap_at(EY, EX);
            put_trap(EY, EX, TRAP_LOCK, true, c.strength);
            player.skill_disarm = static_cast<std::int16_t>(c.skill);
            player.blind = c.blind ? 10 : 0;
            player.confused = c.confused ? 10 : 0;
            // A pick works when the draw is below the chance, so each case is tried on both sides
            // of the edge: for a chance of 30, a draw of 29 opens the door and 30 does not.
            seed_first(100, picked ? c.chance - 1 : c.chance);
            const int exp = player.exp;
            const bool repeat = open_grid(EY, EX);
            if (picked) {
                EXPECT_FALSE(repeat);
                EXPECT_TRUE(said("鍵をはずした。")) << c.skill;
                EXPECT_EQ(grid_feat[EY][EX], FEAT_OPEN) << "the door opens in the same turn";
                EXPECT_EQ(trap_at(EY, EX), nullptr);
                // A picked lock is worth one point of experience; a failed try, checked below, is
                // worth none.
                EXPECT_EQ(player.exp, exp + 1);
            } else {
                EXPECT_TRUE(repeat) << "a lock that holds asks to try again";
                EXPECT_EQ(last_message(), "鍵をはずせなかった。");
                EXPECT_EQ(grid_feat[EY][EX], FEAT_DOOR);
                EXPECT_NE(trap_at(EY, EX), nullptr);
                EXPECT_EQ(player.exp, exp);
            }
        }
    }
    player.blind = player.confused = 0;
}

TEST_F(DoorTest, UnknownLocksAndLocksOfOtherKindsJustGiveWay)
{
    // Two ways for a lock not to count as one the player can pick: he hasn't seen it, or its kind
    // lacks the player flag. Either way the door opens at the first try despite a strength of 10,
    // and the lock is gone.
    struct lock_case {
        bool visible;
        bool player_kind;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        east(FEAT_DOOR);
        put_trap(EY, EX, TRAP_LOCK, c.visible, 10);
        // trap_info is a table shared by all locks, so the flag is put back at the end of the
        // pass.
        if (!c.player_kind) trap_info[TRAP_LOCK].flags &= ~TRAPFLAG_PLAYER;
        const int before = message_count();
        // Peeking reads the coming draws without using them up. Equal values before and after the
        // call show that no pick roll was made.
        const auto next = peek({1000, 1000});
        EXPECT_FALSE(open_grid(EY, EX));
        EXPECT_EQ(grid_feat[EY][EX], FEAT_OPEN);
        EXPECT_EQ(trap_at(EY, EX), nullptr);
        EXPECT_EQ(message_count(), before) << "nothing to say";
        EXPECT_EQ(peek({1000, 1000}), next) << "and nothing drawn";
        trap_info[TRAP_LOCK].flags |= TRAPFLAG_PLAYER;
    }
}

TEST_F(DoorTest, APickAndTheOpeningShareOneTurnAndAFailedPickRepeats)
{
    east(FEAT_DOOR);
    put_trap(EY, EX, TRAP_LOCK, true, 10);
    player.skill_disarm = 0; // chance 2
    // The strength takes 40 off a skill of 0, which leaves the minimum chance of 2, so a draw of
    // 50 fails.
    seed_first(100, 50);
    player.command_arg = 5;
    EXPECT_EQ(aim_east(do_cmd_open), 100);
    EXPECT_EQ(player.repeat_count, 4) << "the count of 5 is this try and four more";
    EXPECT_EQ(grid_feat[EY][EX], FEAT_DOOR);

    // 200 - 40 = 160 is above any draw below 100, so no seed is needed. Picking and opening
    // together still cost a single turn of 100.
    player.skill_disarm = 200;
    EXPECT_EQ(aim_east(do_cmd_open), 100);
    EXPECT_EQ(grid_feat[EY][EX], FEAT_OPEN);
    EXPECT_EQ(player.repeat_count, 0) << "an open door ends the repetition";
}

TEST_F(DoorTest, ClosingAndBrokenDoors)
{
    east(FEAT_OPEN);
    // Cleared so that the flags checked below come from closing the door.
    player.pending_update = 0;
    EXPECT_EQ(aim_east(do_cmd_close), 100);
    EXPECT_EQ(grid_feat[EY][EX], FEAT_DOOR);
    // A closed door changes what can be seen and lit, so all three updates must be asked for. The
    // mask leaves other pending flags out of the comparison.
    EXPECT_EQ(player.pending_update & (PU_VIEW | PU_LIGHT | PU_MONSTERS), PU_VIEW | PU_LIGHT | PU_MONSTERS);

    east(FEAT_BROKEN);
    // Trying to close a broken door takes the turn even though nothing changes, unlike the
    // refusals that cost no energy.
    EXPECT_EQ(aim_east(do_cmd_close), 100);
    EXPECT_EQ(last_message(), "ドアは壊れてしまっている。");
    EXPECT_EQ(grid_feat[EY][EX], FEAT_BROKEN);
}

TEST_F(DoorTest, TunnelTableAtTheEdgeOfEachRoll)
{
    // Success when random_below(range) + base is below the digging skill.
    struct dig_case {
        // For granite the sum runs from 40 to 1639, so a skill of 40 or less never gets through.
        // Rubble has a base of 0, so a skill of 1 is already enough for a roll of 0.
        int feat, range, base;
        const char* done;
        const char* digging;
    } cases[] = {
        {FEAT_WALL_EXTRA, 1600, 40, "穴を掘り終えた。", "花崗岩の壁に穴を掘っている。"},
        {FEAT_WALL_SOLID, 1600, 40, "穴を掘り終えた。", "花崗岩の壁に穴を掘っている。"},
        {FEAT_MAGMA, 400, 10, "穴を掘り終えた。", "溶岩の鉱脈に穴を掘っている。"},
        {FEAT_QUARTZ, 800, 20, "穴を掘り終えた。", "石英の鉱脈に穴を掘っている。"},
        {FEAT_RUBBLE, 200, 0, "岩石をくずした。", "岩石をくずしている。"},
        {FEAT_SECRET, 1200, 30, "穴を掘り終えた。", "花崗岩の壁に穴を掘っている。"},
        {FEAT_DOOR, 1200, 30, "穴を掘り終えた。", "ドアに穴を開けている。"},
    };
    for (const auto& c : cases) {
        for (bool through : {false, true}) {
            east(c.feat);
            // The lock is put on walls and rubble as well, so each kind of terrain shows that
            // digging through removes what was set there.
            put_trap(EY, EX, TRAP_LOCK, true, 3);
            // The next roll is read ahead and the skill is built around it, instead of looking for
            // a seed. With a granite roll of 700, a skill of 740 fails because 740 is not below
            // 740, and 741 gets through.
            const int r = peek({c.range})[0];
            player.skill_dig = static_cast<std::int16_t>(r + c.base + (through ? 1 : 0));
            const int before = message_count();
            const bool repeat = tunnel_grid(EY, EX);
            // Looks only through the messages added by this call. The wanted text needn't be the
            // last one, as rubble can also report a find.
            EXPECT_TRUE(said(through ? c.done : c.digging, message_count() - before)) << c.feat;
            if (through) {
                EXPECT_FALSE(repeat) << c.feat;
                EXPECT_EQ(grid_feat[EY][EX], FEAT_FLOOR) << c.feat;
                EXPECT_EQ(trap_at(EY, EX), nullptr) << "a lock goes with its door";
            } else {
                EXPECT_TRUE(repeat) << c.feat;
                EXPECT_EQ(grid_feat[EY][EX], c.feat);
            }
            // A failed dig leaves the lock, and cleared rubble may leave an object. Both are
            // removed before the next pass.
            remove_trap_at(EY, EX);
            remove_pile(EY, EX);
        }
    }
    east(FEAT_PERM_SOLID);
    // This would beat every sum in the table above, so only the kind of rock can stop the digging.
    player.skill_dig = 30000;
    EXPECT_FALSE(tunnel_grid(EY, EX)) << "permanent rock is never dug and never repeated";
    EXPECT_EQ(last_message(), "この岩は硬すぎて掘れないようだ。");
    EXPECT_EQ(grid_feat[EY][EX], FEAT_PERM_SOLID);
}

TEST_F(DoorTest, TreasureVeinsGiveGoldEvenWhenItWasHidden)
{
    // Above the highest sum in the tunnel table, 1639, so each vein gives way at the first try.
    player.skill_dig = 2000;
    for (int feat : {FEAT_MAGMA_H, FEAT_QUARTZ_H, FEAT_MAGMA_K, FEAT_QUARTZ_K}) {
        east(feat);
        EXPECT_FALSE(tunnel_grid(EY, EX));
        EXPECT_EQ(last_message(), "何かを発見した！") << feat;
        const auto found = pile(EY, EX);
        // Stops here if nothing was dropped, because found[0] is read next.
        ASSERT_EQ(found.size(), 1u) << feat;
        EXPECT_EQ(found[0].tval, TV_GOLD);
        remove_pile(EY, EX);
    }
}

TEST_F(DoorTest, RubbleSometimesHidesAnObject)
{
    player.skill_dig = 200; // always through: random_below(200) < 200
    // The find roll is the one after the digging roll: at most 9 finds something.
    for (int roll : {9, 10}) {
        east(FEAT_RUBBLE);
        // The first draw is left open because the skill of 200 passes it whatever it is; only the
        // second, the find roll, is fixed. At 9 an object appears and at 10 the floor stays bare.
        seed_until({200, 100}, [roll](const std::vector<int>& d) { return d[1] == roll; });
        tunnel_grid(EY, EX);
        EXPECT_EQ(grid_feat[EY][EX], FEAT_FLOOR);
        EXPECT_EQ(pile(EY, EX).size(), roll <= 9 ? 1u : 0u) << roll;
        EXPECT_EQ(last_message(), roll <= 9 ? "何かを発見した！" : "岩石をくずした。");
        remove_pile(EY, EX);
    }
}

TEST_F(DoorTest, DiggingAtASecretDoorMayFindIt)
{
    // The lowest sum for a secret door is 30, so a skill of 0 never digs through and the search
    // for the door follows.
    player.skill_dig = 0;
    // Higher than any draw below 100, so the perception roll passes and the quarter roll alone
    // decides.
    player.skill_perception = 100;
    // After the digging roll: a quarter of the time, then the perception roll.
    for (int quarter : {24, 25}) {
        east(FEAT_SECRET);
        put_trap(EY, EX, TRAP_LOCK, false, 3);
        // Only the second draw is fixed. 24 is below 25 and goes on to the perception roll; 25
        // ends the search, the door stays secret and the digging asks to repeat.
        seed_until({1200, 100}, [quarter](const std::vector<int>& d) { return d[1] == quarter; });
        const bool repeat = tunnel_grid(EY, EX);
        if (quarter < 25) {
            EXPECT_FALSE(repeat) << "found: the digging stops";
            EXPECT_EQ(last_message(), "隠しドアを発見した。");
            EXPECT_EQ(grid_feat[EY][EX], FEAT_DOOR);
            ASSERT_NE(trap_at(EY, EX), nullptr);
            EXPECT_EQ(trap_at(EY, EX)->visible, 1) << "its lock shows";
        } else {
            EXPECT_TRUE(repeat);
            EXPECT_EQ(last_message(), "花崗岩の壁に穴を掘っている。");
            EXPECT_EQ(grid_feat[EY][EX], FEAT_SECRET);
        }
        remove_trap_at(EY, EX);
    }
}

TEST_F(DoorTest, BashingEndsInOneOfThreeWays)
{
    // Strength index 10: bash table 13, chance 3. Dexterity index 10: balance
    // 7, plus level 10: 17.
    struct bash_case {
        // With a chance of 3, a first draw of 2 forces the door and 3 does not. Once it is forced,
        // a second draw below 50 breaks it and 50 or more just leaves it open. If it holds, the
        // second draw is compared with the balance of 17: 16 stays upright and may try again, 17
        // falls.
        int force, second; // the chance roll, then the door or balance roll
        int feat;
        bool repeat;
        const char* text;
    } cases[] = {
        {2, 49, FEAT_BROKEN, false, "ドアを壊した！"},
        {2, 50, FEAT_OPEN, false, "ドアを壊した！"},
        {3, 16, FEAT_DOOR, true, "このドアは頑丈だ。"},
        {3, 17, FEAT_DOOR, false, "体のバランスをくずしてしまった。"},
    };
    for (const auto& c : cases) {
        east(FEAT_DOOR);
        put_trap(EY, EX, TRAP_LOCK, true, 5);
        player.paralyzed = 0;
        seed_until({100, 100}, [&c](const std::vector<int>& d) { return d[0] == c.force && d[1] == c.second; });
        // The third draw adds 0 or 1 turns to a fall. It is read before the bash, which uses it
        // up, and gives a paralysis of 2 or 3 below.
        const int fall = peek({100, 100, 2})[2];
        const int before = message_count();
        EXPECT_EQ(bash_grid(EY, EX), c.repeat) << c.text;
        EXPECT_EQ(grid_feat[EY][EX], c.feat) << c.text;
        EXPECT_TRUE(said("ドアに体当たりをした！", message_count() - before));
        EXPECT_TRUE(said(c.text, message_count() - before));
        if (c.feat != FEAT_DOOR) {
            EXPECT_EQ(trap_at(EY, EX), nullptr) << "the lock breaks with the door";
        }
        if (c.force == 3 && c.second == 17) {
            EXPECT_EQ(player.paralyzed, 2 + fall);
        }
        remove_trap_at(EY, EX);
    }
    player.paralyzed = 0;
    // The weakest character still has a chance of 1.
    player.stat_effective[A_STR] = 0;
    east(FEAT_DOOR);
    // A draw of 0 is the only one below a chance of 1. The second roll is left open, so the door
    // may end up broken or open, and the check accepts both.
    seed_first(100, 0);
    bash_grid(EY, EX);
    EXPECT_NE(grid_feat[EY][EX], FEAT_DOOR);
}

TEST_F(DoorTest, ChestTablesNameAClassForEveryRoll)
{
    EXPECT_EQ(chest_group_size(0), 22);
    EXPECT_EQ(chest_group_size(1), 16);
    EXPECT_EQ(chest_group_size(2), 17);
    struct roll_case {
        // Neighbouring rolls can share a class, so the number of rolls a class takes up sets how
        // often it turns up. The list names the expected class for some of the rolls.
        int group, roll, tval;
    } cases[] = {
        {0, 0, 23}, {0, 3, 22}, {0, 5, 21}, {0, 7, 36}, {0, 9, 20}, {0, 11, 30}, {0, 12, 31}, {0, 15, 32},
        {0, 16, 34}, {0, 19, 35}, {0, 20, 38}, {0, 21, 15}, {1, 1, 70}, {1, 2, 75}, {1, 5, 65}, {1, 6, 55},
        {1, 9, 67}, {1, 10, 66}, {1, 12, 90}, {1, 13, 41}, {1, 14, 76}, {1, 15, 45}, {2, 0, 70}, {2, 3, 75},
        {2, 4, 39}, {2, 7, 41}, {2, 8, 45}, {2, 10, 50}, {2, 13, 77}, {2, 14, 35}, {2, 15, 76}, {2, 16, 15},
        // The two rolls that once named nothing take their neighbours' classes.
        {2, 11, 50}, {2, 12, 77},
    };
    for (const auto& c : cases) EXPECT_EQ(chest_tval(c.group, c.roll), c.tval) << c.group << ":" << c.roll;
    // Walks through the rolls the list leaves out as well, such as roll 1 of group 0. A 0 would be
    // a roll that names no class.
    for (int g = 0; g < 3; g++)
        for (int r = 0; r < chest_group_size(g); r++) EXPECT_NE(chest_tval(g, r), 0) << g << ":" << r;
}

TEST_F(DoorTest, ATrappedChestFiresAndStaysShutThenSpillsOneGroup)
{
    east(FEAT_CHEST);
    put_trap(EY, EX, 12, false, 1); // a fire trap with one charge
    const int hp = player.hp;
    // The trap goes off instead of the opening, and false means the attempt isn't repeated. The
    // player has to open the chest a second time to get what is in it.
    EXPECT_FALSE(open_grid(EY, EX));
    EXPECT_TRUE(said("トラップを作動させてしまった！"));
    EXPECT_TRUE(said("炎に包まれた！"));
    EXPECT_LT(player.hp, hp);
    EXPECT_EQ(grid_feat[EY][EX], FEAT_CHEST) << "the chest stays shut";
    EXPECT_EQ(trap_at(EY, EX), nullptr) << "its only charge is spent";

    // Read after the trap has gone off, because the first attempt may use up draws of its own. The
    // first value gives a count of 3 to 5, the second picks one of the three groups.
    const auto draws = peek({3, 3});
    const int count = 3 + draws[0], group = draws[1];
    EXPECT_FALSE(open_grid(EY, EX));
    EXPECT_EQ(grid_feat[EY][EX], FEAT_FLOOR);
    const auto found = floor_objects();
    ASSERT_FALSE(found.empty());
    // The count is an upper limit; fewer objects may end up on the floor.
    EXPECT_LE(static_cast<int>(found.size()), count);
    // One chest draws from a single group, so each object must have a class that some roll of that
    // group names.
    std::set<int> classes;
    for (int r = 0; r < chest_group_size(group); r++) classes.insert(chest_tval(group, r));
    for (const auto& o : found) {
        EXPECT_TRUE(classes.count(o.tval)) << "tval " << int(o.tval) << " outside group " << group;
        EXPECT_EQ(o.origin, ORIGIN_CHEST);
        EXPECT_LE(grid_distance(EY, EX, o.pos_y, o.pos_x), 3);
    }
}

TEST_F(DoorTest, TheQuestChestHoldsTheQuestItem)
{
    east(FEAT_QUEST_CHEST);
    // Opening goes through the whole command, so the turn it costs is checked along with what
    // comes out.
    EXPECT_EQ(aim_east(do_cmd_open), 100);
    EXPECT_EQ(grid_feat[EY][EX], FEAT_FLOOR);
    const auto found = floor_objects();
    ASSERT_EQ(found.size(), 1u);
    const object_record& q = found[0];
    EXPECT_EQ(q.tval, TV_QUEST);
    EXPECT_EQ(q.sval, 0);
    // The bonuses are rolled and no seed is fixed here, so the checks hold them to their limits
    // instead of exact values.
    EXPECT_GE(q.tohit, 0);
    EXPECT_LE(q.tohit, 10);
    EXPECT_GE(q.toac, 0);
    EXPECT_LE(q.toac, 13);
    EXPECT_LE(q.prefix, 10);
    EXPECT_TRUE(object_is_known(q));
    EXPECT_EQ(q.origin, ORIGIN_CHEST);
}

TEST_F(DoorTest, AMonsterInTheWayIsAttacked)
{
    east(FEAT_OPEN);
    const int m = support::put_monster(5, EY, EX); // a statue
    ASSERT_NE(m, 0);
    monster_list[m].visible = 1;
    // The attack roll isn't seeded, so either a hit or a miss is accepted. What matters is that
    // the turn went into an attack and the door was not closed.
    player.skill_melee = 300;
    EXPECT_EQ(aim_east(do_cmd_close), 100);
    EXPECT_TRUE(said("モンスターが立ちふさがっている！"));
    EXPECT_TRUE(said("石像を攻撃した。") || said("ミス！ 石像にかわされた。"));
    EXPECT_EQ(grid_feat[EY][EX], FEAT_OPEN);
}

TEST_F(DoorTest, EasyDirectionTakesTheOnlyDoor)
{
    // With this option and no direction set, the command looks around the player. The door to the
    // south is the one thing to open, so direction 2 is chosen and stored in command_dir.
    set_option(opt::easy_direction, true);
    set_grid_feat(PY + 1, PX, FEAT_DOOR); // south
    player.command_dir = 0;
    do_cmd_open();
    EXPECT_EQ(grid_feat[PY + 1][PX], FEAT_OPEN);
    EXPECT_EQ(player.command_dir, 2);

    // Two doors: the direction is asked for, and escape spends nothing.
    set_grid_feat(PY + 1, PX, FEAT_DOOR);
    // A chest can be opened too, so it counts as a second choice and the direction is no longer
    // clear.
    set_grid_feat(PY - 1, PX - 1, FEAT_CHEST);
    player.command_dir = 0;
    player.action_cost = 0;
    do_cmd_open();
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_EQ(grid_feat[PY + 1][PX], FEAT_DOOR);
}

TEST_F(DoorTest, AlterPicksTheActionFromTheGrid)
{
    player.skill_disarm = 255;
    struct alter_case {
        // Alter digs at rubble and walls, opens doors and disarms visible traps. Digging skill is
        // 0 here, so rubble and granite stay as they were. A null text means that the message
        // isn't checked.
        int feat;
        bool known, trap;
        int feat_after;
        const char* text;
    } cases[] = {
        {FEAT_RUBBLE, true, false, FEAT_RUBBLE, "岩石をくずしている。"},
        {FEAT_WALL_EXTRA, true, false, FEAT_WALL_EXTRA, "花崗岩の壁に穴を掘っている。"},
        {FEAT_DOOR, true, false, FEAT_OPEN, nullptr},
        {FEAT_FLOOR, true, true, FEAT_FLOOR, "トラップを解除した。"},
        {FEAT_FLOOR, true, false, FEAT_FLOOR, "おっと..."},
        {FEAT_CHEST, true, false, FEAT_CHEST, "おっと..."},
        {FEAT_DOOR, false, false, FEAT_DOOR, "おっと..."},
    };
    for (const auto& c : cases) {
        east(c.feat);
        if (!c.known) grid_flags[EY][EX] &= static_cast<std::uint8_t>(~grid_remembered);
        if (c.trap) put_trap(EY, EX, 2, true, 0);
        // A full turn is spent each time, even when there is nothing to alter and the answer is
        // just the last text in the table. That includes a chest, and a door the player doesn't
        // remember.
        EXPECT_EQ(aim_east(do_cmd_alter), 100) << c.feat;
        EXPECT_EQ(grid_feat[EY][EX], c.feat_after) << c.feat;
        if (c.text) {
            EXPECT_EQ(last_message(), c.text);
        }
        if (c.trap) {
            EXPECT_EQ(trap_at(EY, EX), nullptr);
        }
        grid_flags[EY][EX] |= grid_remembered;
    }
}

TEST_F(DoorTest, WalkingIntoADoorOpensItWithEasyAlter)
{
    east(FEAT_DOOR);
    set_option(opt::easy_alter, false);
    // The second argument tells a jump from a walk. With easy_alter off, a plain step stops at the
    // door and reports it.
    step_player(6, false);
    EXPECT_EQ(last_message(), "ドアが行く手をはばんでいる。");
    EXPECT_EQ(grid_feat[EY][EX], FEAT_DOOR);

    // A lock that holds keeps the walk repeating, as always_repeat asks.
    set_option(opt::easy_alter, true);
    set_option(opt::always_repeat, true);
    put_trap(EY, EX, TRAP_LOCK, true, 30);
    // The skill is still 0 and the strength 30, so the chance is the minimum of 2 and a draw of 50
    // leaves the door locked.
    seed_first(100, 50);
    step_player(6, false);
    EXPECT_EQ(player.repeat_count, 99);
    EXPECT_EQ(last_message(), "鍵をはずせなかった。");

    player.skill_disarm = 300; // 300 - 4 x 30 is past any roll
    step_player(6, false);
    EXPECT_EQ(grid_feat[EY][EX], FEAT_OPEN);
    // Opening the door also clears the 99 tries left by the failed pick, so the walk doesn't go on
    // by itself.
    EXPECT_EQ(player.repeat_count, 0);
    EXPECT_EQ(player.pos_x, PX) << "opening is the step";

    // Jumping never alters.
    east(FEAT_DOOR);
    // easy_alter is still on, so it is the jump that keeps the door shut this time.
    step_player(6, true);
    EXPECT_EQ(grid_feat[EY][EX], FEAT_DOOR);
    EXPECT_EQ(last_message(), "ドアが行く手をはばんでいる。");
}

TEST_F(DoorTest, OnlyATrapSetterSetsTraps)
{
    // player.pclass indexes this table: class 0 has no flags and class 1 may place traps. The
    // global pointer is aimed at it for this test, with the former value kept in saved.
    std::array<p_class_entry, 2> classes{};
    classes[1].flags = CLASSFLAG_TRAP_PLACE;
    p_class_entry* saved = p_class_info;
    p_class_info = classes.data();

    player.pclass = 0;
    player.action_cost = 0;
    do_cmd_set_trap();
    // Lacking the knowledge is found out before any energy is spent, unlike the refusal of a
    // second trap further down.
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_EQ(last_message(), "トラップを仕掛けるための知識がない！");
    EXPECT_EQ(trap_at(PY, PX), nullptr);

    player.pclass = 1;
    do_cmd_set_trap();
    EXPECT_EQ(player.action_cost, 100);
    ASSERT_NE(trap_at(PY, PX), nullptr);
    EXPECT_EQ(trap_at(PY, PX)->kind, TRAP_PLAYER);
    // A second one is refused, and still costs the turn.
    place_player(PY, PX + 1);
    player.action_cost = 0;
    do_cmd_set_trap();
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_EQ(trap_at(PY, PX + 1), nullptr);
    p_class_info = saved;
}

} // namespace

namespace {

TEST_F(DoorTest, DiggingRepeatsOnItsOwnAndTheCountRunsDown)
{
    // Binds the key for this test only; the binding is taken away again at the end.
    set_command('T', do_cmd_tunnel);
    east(FEAT_WALL_EXTRA);
    player.skill_dig = 0; // granite never gives
    set_option(opt::always_repeat, true);
    set_option(opt::avoid_abort, true);
    // One command key and one direction key, 6 for east, are all the input given. The later turns
    // have to repeat the dig from the stored command and count.
    for (const char* k = "T6"; *k; k++) term_key_press(*k);
    // 100 is what a turn costs, so the player is able to act.
    player.energy = 100;
    player_turn();
    EXPECT_EQ(player.repeat_count, 98) << "always_repeat gives 99 tries: this one and 98 more";
    // Each call makes one more try and takes one off the count, with the digging message each
    // time.
    for (int left = 97; left >= 95; left--) {
        player.leave_level = false;
        player_turn();
        EXPECT_EQ(player.repeat_count, left);
        EXPECT_EQ(last_message(), "花崗岩の壁に穴を掘っている。");
    }
    flush_pending();
    // The repeat count reaches the screen through the pending redraw, in the state field of the
    // bottom row. The row is Shift-JIS and is converted so that a failure can be read.
    EXPECT_NE(row(23).find("回数   95"), std::string::npos) << sjis_to_utf8(row(23));
    set_command('T', nullptr);
}

} // namespace
