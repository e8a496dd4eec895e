// Walking into walls, running along corridors and into rooms on hand-made
// levels, searching, holding on a shop entrance, the stairs, the rest
// command's modes and how resting ends.
#include "tests/player/player_fixture.h"

#include "core/random.h"
#include "player/commands.h"
#include "player/move.h"
#include "data/world_info.h"
#include "tests/support/files.h"
#include "world/trap.h"

using namespace player_test;

namespace {

// Drives the walking, running, searching, stairs, resting and racial power commands on tiny drawn
// levels and checks what each leaves in the player's state. The tests share the global player,
// grids, options, message log and key queue. Each one draws its level first, since that puts the
// player on the @ grid, then sets the fields it cares about, calls one command and reads position,
// action cost or the last message. Fields keep their values between commands, so a test that
// issues several clears them in between. A derived fixture adds a trap table for the tests that
// step on, search for or run towards traps.
struct MoveTest : PlayerFixture {
    void SetUp() override
    {
        PlayerFixture::SetUp();
        player.skill_perception = 0;
        // A fixed seed makes the random draws repeat, so a test gives the same result on each run.
        seed_complex(99);
        // The running options at their plainest; tests switch them on as needed.
        set_option(opt::run_cut_corners, false);
        set_option(opt::run_ignore_stairs, false);
        set_option(opt::run_ignore_doors, false);
    }

    // Runs from the player's grid until the run stops; the number of steps.
    int run(int dir)
    {
        player.action_cost = 0;
        start_run(dir);
        int steps = player.action_cost ? 1 : 0;
        // The cap turns a run that never ends into a failed check below rather than a hang.
        for (int n = 0; n < 200 && player.running; n++) {
            player.action_cost = 0;
            run_step();
            if (player.action_cost) steps++;
        }
        EXPECT_FALSE(player.running);
        return steps;
    }
};

} // namespace

// The first step goes from column 1 to 2 and the second meets the unknown granite at column 3,
// which holds the player back but marks the grid as remembered. The third step meets the same
// wall, now known, and gets the plainer message.
TEST_F(MoveTest, WalkingIntoAnUnknownWallRemembersIt)
{
    make_level({"#####", "#@.x#", "#####"});
    step_player(6, false);
    step_player(6, false);
    EXPECT_EQ(player.pos_x, 2);
    EXPECT_EQ(last_message(), "壁が行く手をはばんでいるようだ。");
    EXPECT_TRUE(grid_flags[1][3] & grid_remembered);
    step_player(6, false);
    EXPECT_EQ(last_message(), "壁が行く手をはばんでいる。");
    EXPECT_EQ(player.pos_x, 2);
}

TEST_F(MoveTest, TheWalkTestNamesWhatIsInTheWay)
{
    make_level({"#####", "#+@%#", "#####"});
    EXPECT_FALSE(walk_test(4));
    EXPECT_EQ(last_message(), "行く手にドアがある！");
    EXPECT_FALSE(walk_test(6));
    EXPECT_EQ(last_message(), "行く手に壁がある！");
    // With this option on, the closed door to the west no longer counts as an obstacle, though the
    // same call refused it above.
    set_option(opt::easy_alter, true);
    EXPECT_TRUE(walk_test(4));
}

TEST_F(MoveTest, RunningStopsWhereThePathOpensOrEnds)
{
    // In the first case the steps add up as 4 east to column 5, 2 down to row 3 and 3 east to
    // column 8, which makes 9.
    struct {
        const char* what;
        std::vector<std::string> rows;
        int dir;
        int steps, y, x; // where the run stops, after how many steps
    } cases[] = {
        {"a corridor is followed round its bends to its end",
         {
             "##########",
             "#@....####",
             "#####.####",
             "#####....#",
             "##########",
         },
         6, 9, 3, 8},
        {"a run up a corridor stops in the doorway of a room",
         {
             "###########",
             "#.........#",
             "#.........#",
             "#.........#",
             "#####.#####",
             "#####.#####",
             "#####@#####",
             "###########",
         },
         8, 2, 4, 5},
        {"a run across a room stops at its far wall",
         {
             "#########",
             "#.......#",
             "#@......#",
             "#.......#",
             "#########",
         },
         6, 6, 2, 7},
    };
    for (const auto& c : cases) {
        make_level(c.rows);
        EXPECT_EQ(run(c.dir), c.steps) << c.what;
        EXPECT_EQ(player.pos_y, c.y) << c.what;
        EXPECT_EQ(player.pos_x, c.x) << c.what;
    }
}

// Both runs end on the same grid, so the step count tells them apart: 4 east and 1 up make 5,
// while 3 east and one diagonal from column 4 make 4.
TEST_F(MoveTest, CuttingCornersTakesTheDiagonal)
{
    const std::vector<std::string> bend = {
        "#######",
        "#####.#",
        "#@....#",
        "#######",
    };
    // Without the option the run keeps to the corridor and does not stop at the split.
    make_level(bend);
    EXPECT_EQ(run(6), 5);
    EXPECT_EQ(player.pos_y, 1);
    EXPECT_EQ(player.pos_x, 5);

    set_option(opt::run_cut_corners, true);
    make_level(bend);
    EXPECT_EQ(run(6), 4);
    EXPECT_EQ(player.pos_y, 1);
    EXPECT_EQ(player.pos_x, 5);
}

// The stairs are at column 7, so the run halts next to them at 6, or goes on to the end at 7 once
// they are ignored. The open door at column 4 halts its run at 3, because ignoring stairs does not
// cover doors.
TEST_F(MoveTest, RunningStopsBesideStairsAndOpenDoorsUnlessIgnored)
{
    const std::vector<std::string> corridor = {"#########", "#@.....>#", "#########"};
    make_level(corridor);
    run(6);
    EXPECT_EQ(player.pos_x, 6);
    set_option(opt::run_ignore_stairs, true);
    make_level(corridor);
    run(6);
    EXPECT_EQ(player.pos_x, 7);

    make_level({"#########", "#@..'...#", "#########"});
    run(6);
    EXPECT_EQ(player.pos_x, 3);
}

TEST_F(MoveTest, RunsAreLimitedByTheirCount)
{
    make_level({"############", "#@.........#", "############"});
    player.command_arg = 3;
    EXPECT_EQ(run(6), 3);
    EXPECT_EQ(player.pos_x, 4);
}

TEST_F(MoveTest, SearchingFindsSecretDoors)
{
    make_level({"#####", "#@S.#", "#####"});
    player.skill_perception = 100;
    search_around();
    EXPECT_EQ(grid_feat[1][2], FEAT_DOOR);
    EXPECT_EQ(last_message(), "隠しドアを発見した。");
    // Blind, nine in a hundred becomes none at all.
    make_level({"#####", "#@S.#", "#####"});
    player.skill_perception = 9;
    player.blind = 1;
    // One miss would prove little at nine percent. Fifty misses in a row would come up less than
    // once in a hundred times, so they show that the chance really is zero.
    for (int n = 0; n < 50; n++) search_around();
    EXPECT_EQ(grid_feat[1][2], FEAT_SECRET);
}

TEST_F(MoveTest, HoldingOnAShopEntranceEntersTheShop)
{
    make_level({"#####", "#@..#", "#####"});
    set_grid_feat(1, 1, FEAT_SHOP_HEAD + 2);
    do_cmd_hold();
    EXPECT_EQ(player.new_command, '_');
    EXPECT_EQ(player.action_cost, 0);
    // Walking onto one does the same.
    make_level({"#####", "#@..#", "#####"});
    set_grid_feat(1, 2, FEAT_SHOP_HEAD);
    player.new_command = 0;
    // Starting from a nonzero cost shows that the step onto the entrance clears it, so entering
    // takes no game time.
    player.action_cost = 100;
    step_player(6, false);
    EXPECT_EQ(player.new_command, '_');
    EXPECT_EQ(player.action_cost, 0);
}

TEST_F(MoveTest, StairsChangeTheDepth)
{
    make_level({"#####", "#@<>#", "#####"});
    do_cmd_go_down();
    EXPECT_EQ(last_message(), "ここには下り階段が見当たらない。");
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_FALSE(player.leave_level);

    place_player(1, 3);
    do_cmd_go_down();
    EXPECT_EQ(player.depth, 1);
    EXPECT_TRUE(player.leave_level);
    EXPECT_TRUE(player.create_stairs_up);
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_EQ(last_message(), "階段を下りて新たなる迷宮へと足を踏み入れた。");

    // The trip down set both fields, so they are cleared to keep its results out of the checks on
    // the way up.
    player.leave_level = false;
    player.action_cost = 0;
    place_player(1, 2);
    do_cmd_go_up();
    EXPECT_EQ(player.depth, 0);
    EXPECT_TRUE(player.create_stairs_down);

    // In ironman play the way up stays shut.
    player.leave_level = false;
    set_option(opt::birth_ironman, true);
    // The player still stands on the up staircase from the last climb, and depth 3 leaves room to
    // rise, so the refusal can come from the option alone.
    player.depth = 3;
    do_cmd_go_up();
    EXPECT_EQ(player.depth, 3);
    EXPECT_FALSE(player.leave_level);
    EXPECT_EQ(last_message(), "何も起こらなかった。");
}

// Minus one waits for both pools, minus two rests as needed, minus three waits for hit points and
// minus four for spell points. A positive number is a count of turns, and zero or escape means no
// rest and no cost.
TEST_F(MoveTest, TheRestCommandReadsItsModes)
{
    struct row {
        const char* keys;
        int rest;
    } cases[] = {
        {"\r", -2},     {"*\r", -1},   {"h\r", -3},  {"s\r", -4},
        {"50\r", 50},   {"0\r", 0},    {"\e", 0},    {"1234\r", 1234},
    };
    for (const row& c : cases) {
        player.rest_count = 0;
        player.action_cost = 0;
        player.searching = 1;
        char bytes[32];
        escape_to_bytes(bytes, sizeof(bytes), c.keys);
        // The keys must be queued before the command runs, because it reads its answer from the
        // queue. The cast keeps bytes above 127 from turning negative.
        for (char* b = bytes; *b; b++) term_key_press(static_cast<unsigned char>(*b));
        do_cmd_rest();
        // Leftover keys and a closed input would otherwise carry over into the next row.
        term_flush_keys();
        input_closed = false;
        EXPECT_EQ(player.rest_count, c.rest) << c.keys;
        EXPECT_EQ(player.action_cost, c.rest ? 100 : 0) << c.keys;
        if (c.rest) {
            EXPECT_EQ(player.searching, 0);
        }
    }
    // A count given with the command replaces the prompt, so no keys are queued here. It is capped
    // at 9999 and then used up, leaving zero for the next command.
    player.command_arg = 20000;
    do_cmd_rest();
    EXPECT_EQ(player.rest_count, 9999);
    EXPECT_EQ(player.command_arg, 0);
}

TEST_F(MoveTest, RestingEndsWhenWhatItWaitsForHasCome)
{
    make_level({"#####", "#@..#", "#####"});
    // Each row is judged against maximums of 10 hit points and 5 spell points. The two rows for
    // cuts mark the boundary: 1000 still keeps an as-needed rest going, and 1001 no longer does.
    struct row {
        int mode;
        int hp, sp;
        // A pointer to a member lets a row name the condition to set; null leaves the player free
        // of all three that the loop clears.
        std::int16_t player_record::*state;
        int value;
        bool goes_on;
    } cases[] = {
        {-1, 10, 5, &player_record::poisoned, 5, false},  // both pools full: poison does not matter
        {-1, 9, 5, nullptr, 0, true},
        {-2, 10, 5, &player_record::poisoned, 5, true},
        {-2, 10, 5, &player_record::confused, 300, false}, // lasting insanity does not keep one resting
        {-2, 10, 5, &player_record::cut, 1001, false},
        {-2, 10, 5, &player_record::cut, 1000, true},
        {-3, 10, 1, nullptr, 0, false},
        {-4, 3, 5, nullptr, 0, false},
        {-4, 10, 4, nullptr, 0, true},
    };
    for (const row& c : cases) {
        player.max_hp = 10;
        player.max_sp = 5;
        player.hp = static_cast<std::int16_t>(c.hp);
        player.sp = static_cast<std::int16_t>(c.sp);
        player.poisoned = player.confused = player.cut = 0;
        if (c.state) player.*c.state = static_cast<std::int16_t>(c.value);
        player.rest_count = static_cast<std::int16_t>(c.mode);
        player.leave_level = false;
        // A turn that ends the rest asks for a command: there is none to read.
        input_closed = true;
        set_option(opt::avoid_abort, true);
        player_turn();
        // A rest that has ended leaves zero in the count, while one that goes on keeps its
        // negative mode.
        EXPECT_EQ(player.rest_count != 0, c.goes_on) << c.mode << " " << c.hp << "/" << c.sp << " " << c.value;
        input_closed = false;
    }
}

// Race 0 has no form group and is refused outright. Race 1 is refused while confused, then spends
// a full turn and starts the timer at 50, and a second try is refused at no cost while that timer
// runs.
TEST_F(MoveTest, ARacialPowerNeedsAFormWithOne)
{
    racial_power_command();
    EXPECT_EQ(last_message(), "種族の特殊能力を持っていない！");
    EXPECT_EQ(player.action_cost, 0);

    player.race = 1; // the winged race: its first band has a power
    player.confused = 1;
    racial_power_command();
    EXPECT_EQ(last_message(), "混乱していて特殊能力が使えない！");
    player.confused = 0;
    racial_power_command();
    EXPECT_EQ(player.action_cost, 100);
    EXPECT_EQ(player.racial_power_timer, 50);
    player.action_cost = 0;
    racial_power_command();
    EXPECT_EQ(last_message(), "まずエナジーをためなくては。");
    EXPECT_EQ(player.action_cost, 0);

    // The second band's power lights the area through the effect table.
    player.racial_power_timer = 0;
    // Raising the highest level to 5 moves the character into the second band, whose timer starts
    // at 100 instead of 50.
    player.level_max = 5;
    racial_power_command();
    EXPECT_EQ(last_message(), "白い光が辺りを覆った。");
    EXPECT_EQ(player.racial_power_timer, 100);
}

namespace {

// One kind of floor trap the player can find and set off, and a small trap list.
struct TrapMoveTest : MoveTest {
    static inline char trap_names[] = "\0ns\0Needle";
    std::array<trap_entry, 2> kinds{};
    std::array<trap_record, 4> list{};
    info_header saved_head{};
    trap_entry* saved_info = nullptr;
    trap_record* saved_list = nullptr;
    int saved_capacity = 0, saved_max = 0, saved_count = 0;

    void SetUp() override
    {
        MoveTest::SetUp();
        saved_head = trap_head;
        saved_info = trap_info;
        saved_list = trap_list;
        saved_capacity = trap_capacity;
        saved_max = trap_max;
        saved_count = trap_count;
        kinds[1].flags = TRAPFLAG_PLAYER | TRAPFLAG_DETECT;
        // Offset 4 in the name pool is the N of Needle, after the leading terminator, two letters
        // and a second terminator.
        kinds[1].display_name = 4;
        trap_info = kinds.data();
        trap_head.record_count = 2;
        trap_head.name_pool = trap_names;
        trap_head.name_pool_size = sizeof(trap_names);
        trap_list = list.data();
        trap_capacity = 4;
        trap_max = 1;
        trap_count = 0;
    }
    void TearDown() override
    {
        // The arrays die with the fixture, so the globals must stop pointing at them before the
        // base class cleans up.
        trap_head = saved_head;
        trap_info = saved_info;
        trap_list = saved_list;
        trap_capacity = saved_capacity;
        trap_max = saved_max;
        trap_count = saved_count;
        MoveTest::TearDown();
    }
    // Takes the next free slot without checking the bound: with four slots and the first unused,
    // three traps fit before the maximum has to be reset. Call it after drawing the level. The
    // returned reference stays valid because the list never moves, so a test can watch the trap
    // become visible.
    trap_record& put_trap(int y, int x, bool visible)
    {
        int slot = trap_max++;
        list[slot] = trap_record{1, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x),
                                 static_cast<std::uint8_t>(visible ? 1 : 0), 0};
        // The record holds its position and the grid holds the slot number, and the two must agree
        // for the trap to be found from either side.
        grid_trap[y][x] = static_cast<std::int16_t>(slot);
        trap_count++;
        return list[slot];
    }
};

} // namespace

TEST_F(TrapMoveTest, AnUnseenTrapShowsItselfUnderfoot)
{
    make_level({"#####", "#@..#", "#####"});
    trap_record& t = put_trap(1, 2, false);
    player.trap_safe = 10; // nothing goes off while protected
    step_player(6, false);
    EXPECT_EQ(player.pos_x, 2);
    EXPECT_EQ(t.visible, 1);
    EXPECT_EQ(last_message(), "急に危険を感じた。かろうじてトラップを避けた！");

    // Stepping off and back onto the trap, now seen, is stopped by the protection.
    step_player(6, false);
    // The steps go to column 3 and back to 2, so the trap is entered again while visible, and the
    // message can now name it.
    step_player(4, false);
    EXPECT_EQ(last_message(), "聖なる力によってNeedleの発動が阻止された！");
}

TEST_F(TrapMoveTest, SearchingAndRunningFindAndAvoidTraps)
{
    make_level({"#######", "#@....#", "#######"});
    trap_record& t = put_trap(1, 2, false);
    player.skill_perception = 100;
    search_around();
    EXPECT_EQ(t.visible, 1);
    EXPECT_EQ(last_message(), "トラップを発見した。");

    // A run stops before a trap it knows of.
    make_level({"#######", "#@....#", "#######"});
    // Starting again at slot 1 overwrites the trap of the first half, leaving the one at column 4
    // as the trap the run must stop short of.
    trap_max = 1;
    put_trap(1, 4, true);
    run(6);
    EXPECT_EQ(player.pos_x, 3);
}
