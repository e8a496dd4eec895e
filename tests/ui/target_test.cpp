// Directions: keys to directions, motion between grids, the prompts and
// the scrambling of directions by confusion and terror.
#include "tests/support/support.h"

#include "core/random.h"
#include "ui/target.h"

using support::GameFixture;

namespace {

using TargetTest = GameFixture;

} // namespace

TEST_F(TargetTest, KeysToDirections)
{
    // Keymap 0 serves while rogue_like_commands is off and keymap 1 while it is on. Giving j a
    // different digit in each shows which one was read.
    set_keymap(0, 'j', ";2");
    set_keymap(1, 'j', ";8");
    set_keymap(0, 'x', "zz");
    EXPECT_EQ(target_dir('7'), 7);
    EXPECT_EQ(target_dir('5'), 0) << "5 is no direction";
    EXPECT_EQ(target_dir('j'), 2) << "the last digit of the key's action";
    // The key has an action, but with no digit in it there is no direction.
    EXPECT_EQ(target_dir('x'), 0);
    EXPECT_EQ(target_dir('q'), 0);
    set_option(opt::rogue_like_commands, true);
    EXPECT_EQ(target_dir('j'), 8) << "the roguelike keymap when it is in use";
}

TEST_F(TargetTest, MotionBetweenGrids)
{
    struct {
        // y grows downwards, so going from row 5 to row 9 is 2, as on a number pad. The grids are
        // four apart: only the sign of each difference matters here, not its size.
        int y1, x1, y2, x2, dir;
    } cases[] = {{5, 5, 5, 5, 5}, {5, 5, 9, 5, 2}, {5, 5, 1, 5, 8}, {5, 5, 5, 9, 6}, {5, 5, 5, 1, 4},
                 {5, 5, 9, 9, 3}, {5, 5, 9, 1, 1}, {5, 5, 1, 9, 9}, {5, 5, 1, 1, 7}};
    for (const auto& c : cases) EXPECT_EQ(motion_dir(c.y1, c.x1, c.y2, c.x2), c.dir);
    for (int d = 1; d <= 9; d++) {
        if (d == 5) continue;
        // The step tables and motion_dir must stay inverse to each other.
        EXPECT_EQ(motion_dir(10, 10, 10 + dir_dy[d], 10 + dir_dx[d]), d) << d;
    }
}

TEST_F(TargetTest, StepPromptAsksStoresAndReplays)
{
    player.command_char = ';';
    replay_prepare_command();
    burst("q");
    burst("6");
    int dir = 0;
    EXPECT_TRUE(ask_step_direction(&dir));
    EXPECT_EQ(dir, 6) << "a key that is no direction rings and the prompt goes on";
    EXPECT_EQ(player.command_dir, 6);

    player.command_char = 22; // control-V: the direction comes from the buffer
    replay_prepare_command();
    // With the stored direction cleared and no key queued, the 6 can come only from the replay
    // buffer.
    player.command_dir = 0;
    EXPECT_TRUE(ask_step_direction(&dir));
    EXPECT_EQ(dir, 6);

    player.command_char = ';';
    replay_prepare_command();
    player.command_dir = 0;
    burst("\x1b");
    EXPECT_FALSE(ask_step_direction(&dir));
}

TEST_F(TargetTest, AimPromptTargetsAGrid)
{
    player.level_height = 20;
    player.level_width = 40;
    player.command_char = 'a';
    replay_prepare_command();
    burst("5");
    burst("4");
    int dir = 0;
    EXPECT_TRUE(ask_aim_direction(&dir));
    EXPECT_EQ(dir, 4) << "5 means nothing without a target";
    // The target is set before the prompt, since t answers with 5, meaning the target.
    target_grid(3, 3);
    player.command_dir = 0;
    player.command_char = 'a';
    replay_prepare_command();
    burst("t");
    EXPECT_TRUE(ask_aim_direction(&dir));
    EXPECT_EQ(dir, 5);
    target_grid(0, 3);
    EXPECT_FALSE(target_still_valid()) << "the level edge cannot be a target";
}

TEST_F(TargetTest, ConfusionAndTerrorScramble)
{
    // A fixed seed gives the same draws in each run, so the counts below can't fail by chance.
    seed_complex(42);
    quick_mode = false;
    // A scramble redraws the direction from eight, so one in eight comes back
    // as it was: a chance of 25, 50 or 75 in 100 changes 1750, 3500 or 5250
    // directions of 8000.
    struct {
        int confused, afraid;
        // At 25 in 100, 2000 of 8000 tries are redrawn and 7/8 of those differ, which makes 1750.
        // The margin of 150 is over three standard deviations. Fear scrambles only above 75: 76
        // gives the full 50 in 100, 75 gives nothing.
        int changed; // expected out of 8000 tries, within 150
    } cases[] = {
        {0, 0, 0}, {10, 0, 1750}, {30, 0, 3500}, {60, 0, 5250}, {0, 80, 3500}, {0, 76, 3500}, {0, 75, 0}, {0, 50, 0},
    };
    for (const auto& c : cases) {
        player.confused = static_cast<std::int16_t>(c.confused);
        player.afraid = static_cast<std::int16_t>(c.afraid);
        int changed = 0;
        for (int i = 0; i < 8000; i++) {
            int d = 6;
            // The result is true only if the direction really differs, so a redraw that lands on 6
            // again is not counted.
            if (confuse_dir(&d)) {
                changed++;
                EXPECT_NE(d, 6);
            }
        }
        EXPECT_NEAR(changed, c.changed, 150) << c.confused << "/" << c.afraid;
    }
    player.confused = 1;
    int d = 5;
    confuse_dir(&d);
    EXPECT_NE(d, 5) << "staying put is always replaced";
    quick_mode = true;
}
