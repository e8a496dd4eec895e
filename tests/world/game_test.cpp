// The game's spine: the speed table, turn order in the level loop, damage,
// resting, and the Quit command.
#include "tests/support/support.h"

#include "core/paths.h"
#include "data/init.h"
#include "tests/support/files.h"
#include "ui/command.h"
#include "world/cave.h"
#include "object/object.h"

#include <cstring>
#include <string>
#include <vector>

using support::GameFixture;

namespace {

std::vector<int> act_turns;
int act_limit = 0;

// A test command: records the game turn it ran on and costs one action.
void cmd_act()
{
    act_turns.push_back(game_turn);
    player.action_cost = 100;
    if (static_cast<int>(act_turns.size()) >= act_limit) player.leave_level = true;
}

struct LoopTest : GameFixture {
    // The game's data (races, classes, terrain) that the bonus and view
    // handlers of the loop read, loaded once from a copy of the data tree.
    static void SetUpTestSuite()
    {
        support::load_shipped_data();
    }
    static void TearDownTestSuite() { support::free_shipped_data(); }
    void SetUp() override
    {
        GameFixture::SetUp();
        generate_plain_level(10, 20);
        set_command('z', cmd_act);
        act_turns.clear();
        player.max_hp = player.hp = 10;
        player.lev = 1;
        player.food = 5000; // well fed: the world tick leaves the character alone
        player.game_active = true;
        game_turn = 1;
    }
    void TearDown() override
    {
        set_command('z', nullptr);
        GameFixture::TearDown();
    }
    // Runs the loop with the character's own speed (from race and class),
    // hasted or slowed by the timed effects, from the given stored energy.
    std::vector<int> run(int haste, int actions, int energy = 0)
    {
        player.fast = static_cast<std::int16_t>(haste > 0 ? 100 : 0);
        player.slow = static_cast<std::int16_t>(haste < 0 ? 100 : 0);
        player.energy = static_cast<std::int16_t>(energy);
        act_limit = actions;
        for (int i = 0; i < actions; i++) term_key_press('z');
        level_loop();
        return act_turns;
    }
};

} // namespace

TEST(SpeedTable, Bands)
{
    struct {
        int speed, energy;
    } cases[] = {{0, 1}, {69, 1}, {70, 2}, {86, 2}, {87, 3}, {99, 4}, {100, 5}, {105, 6}, {108, 8},
                 {109, 9}, {110, 10}, {120, 20}, {135, 35}, {136, 36}, {146, 40}, {159, 44}, {179, 48},
                 {180, 49}, {199, 49}};
    for (const auto& c : cases) EXPECT_EQ(speed_energy_table[c.speed], c.energy) << c.speed;
}

TEST_F(LoopTest, NormalSpeedActsEveryTenTurns)
{
    std::vector<int> t = run(0, 4);
    EXPECT_EQ(player.speed, 110);
    ASSERT_EQ(t.size(), 4u);
    for (std::size_t i = 1; i < t.size(); i++) EXPECT_EQ(t[i] - t[i - 1], 10);
}

TEST_F(LoopTest, HasteActsEveryFiveTurnsSlownessEveryTwenty)
{
    std::vector<int> t = run(1, 4);
    EXPECT_EQ(player.speed, 120);
    ASSERT_EQ(t.size(), 4u);
    for (std::size_t i = 1; i < t.size(); i++) EXPECT_EQ(t[i] - t[i - 1], 5);
    act_turns.clear();
    t = run(-1, 3);
    EXPECT_EQ(player.speed, 100);
    ASSERT_EQ(t.size(), 3u);
    for (std::size_t i = 1; i < t.size(); i++) EXPECT_EQ(t[i] - t[i - 1], 20);
}

TEST_F(LoopTest, StoredEnergyCarriesOver)
{
    // 50 stored plus 20 a turn reaches 100 after three turns; what is left
    // over (10) then makes the rhythm five turns.
    game_turn = 1;
    std::vector<int> t = run(1, 3, 50);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[1] - t[0], 5);
    EXPECT_EQ(t[2] - t[1], 5);
}

TEST_F(LoopTest, DeadCharacterLeavesAtOnce)
{
    player.dead = true;
    std::vector<int> t = run(0, 1);
    EXPECT_TRUE(t.empty());
}

TEST_F(LoopTest, QuitNeedsTheAtSign)
{
    term_key_press('Q');
    term_key_press('y');
    term_key_press('x');
    player.energy = 100;
    player_turn();
    EXPECT_FALSE(player.dead) << "any key but @ cancels";

    input_closed = false;
    player.leave_level = false;
    burst("Q");
    burst("y");
    burst("@");
    player.energy = 100;
    player_turn();
    EXPECT_TRUE(player.dead);
    EXPECT_FALSE(player.game_active);
    EXPECT_TRUE(player.leave_level);
    EXPECT_STREQ(player.cause_of_death, "途中終了");
}

TEST_F(LoopTest, RestingEndsWhenWhatItWaitsForHasCome)
{
    struct {
        int mode;
        int hp, sp;
        int poisoned, confused, cut;
        bool keeps_resting;
    } cases[] = {
        {-1, 10, 5, 3, 0, 0, false},   // both pools full, poison does not matter
        {-2, 10, 5, 3, 0, 0, true},    // poison keeps the second mode going
        {-2, 10, 5, 0, 300, 2000, false}, // lasting confusion and cuts do not
        {-3, 10, 0, 0, 0, 0, false},
        {-3, 9, 5, 0, 0, 0, true},
        {-4, 9, 5, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        player.max_hp = 10;
        player.max_sp = 5;
        player.hp = static_cast<std::int16_t>(c.hp);
        player.sp = static_cast<std::int16_t>(c.sp);
        player.poisoned = static_cast<std::int16_t>(c.poisoned);
        player.confused = static_cast<std::int16_t>(c.confused);
        player.cut = static_cast<std::int16_t>(c.cut);
        player.rest_count = static_cast<std::int16_t>(c.mode);
        player.leave_level = false;
        input_closed = false;
        player_turn();
        EXPECT_EQ(player.rest_count != 0, c.keeps_resting) << "mode " << c.mode;
    }
}

TEST_F(GameFixture, DamageWarningsAndDeath)
{
    player.max_hp = 100;
    player.hp = 60;
    settings.hp_warning = 5;
    take_damage(20, "test");
    EXPECT_EQ(player.hp, 40);
    EXPECT_EQ(message_type_of(1), MSG_BELL);
    EXPECT_EQ(message_type_of(0), MSG_HITPOINT_WARN);

    player.resilient = 10;
    take_damage(30, "test");
    EXPECT_EQ(player.hp, 30) << "resilience divides damage by three";
    player.resilient = 0;

    take_damage(31, "崩れた天井");
    EXPECT_TRUE(player.dead);
    EXPECT_TRUE(player.leave_level);
    EXPECT_STREQ(player.cause_of_death, "崩れた天井");
    int hp = player.hp;
    take_damage(50, "again");
    EXPECT_EQ(player.hp, hp) << "a dead character takes no more damage";
}

TEST_F(GameFixture, Healing)
{
    player.max_hp = 50;
    player.hp = 45;
    EXPECT_TRUE(heal_player(20));
    EXPECT_EQ(player.hp, 50);
    EXPECT_FALSE(heal_player(5));
    player.hp = 10;
    EXPECT_TRUE(heal_player_percent(50, 3));
    EXPECT_EQ(player.hp, 30);
    EXPECT_FALSE(heal_player_percent(0, 0));
}

TEST_F(GameFixture, TaintedHealingIsFourFifthsOfTheShareAndThreeQuartersOfTheLeast)
{
    player.taint = 100;
    player.max_hp = 200;
    const struct {
        int hp, percent, minimum, healed;
    } cases[] = {
        {100, 50, 0, 40},   // 50% of 100 missing would be 50; 40% is 40
        {190, 50, 20, 10},  // the least 20 becomes 15, but only 10 are missing
        {160, 10, 20, 15},  // 8% of 40 is 3; the least, 15, is more
        {150, 1, 1, 0},     // 0% and a least of 0: nothing happens
    };
    for (const auto& c : cases) {
        player.hp = static_cast<std::int16_t>(c.hp);
        EXPECT_EQ(heal_player_percent(c.percent, c.minimum), c.healed > 0) << c.percent << "/" << c.minimum;
        EXPECT_EQ(player.hp, c.hp + c.healed) << c.percent << "/" << c.minimum;
    }
}

TEST_F(GameFixture, CheatingDeathRestoresTheCharacterAndSendsItToTown)
{
    const auto dying = [] {
        player = player_record{};
        player.dead = true;
        player.game_active = true;
        player.max_hp = 30;
        player.hp = -5;
        player.max_sp = 8;
        player.age = 20;
        player.social_class = 40;
        player.depth = 7;
        player.poisoned = player.cut = player.stun = player.blind = 9;
        player.recall_timer = 15;
        player.food = 100;
    };
    dying();
    burst("y");
    offer_cheat_death();
    EXPECT_TRUE(player.dead) << "yes is death";
    EXPECT_EQ(player.depth, 7);

    dying();
    std::memset(settings.cheat_marks, 0, sizeof(settings.cheat_marks));
    burst("n");
    offer_cheat_death();
    EXPECT_FALSE(player.dead);
    EXPECT_TRUE(player.leave_level);
    EXPECT_EQ(player.depth, 0);
    EXPECT_EQ(player.hp, 30);
    EXPECT_EQ(player.sp, 8);
    EXPECT_EQ(player.age, 1) << "a social class of 40 sets age to 0, then one year passes";
    EXPECT_EQ(player.social_class, 0);
    EXPECT_EQ(player.poisoned + player.cut + player.stun + player.blind, 0);
    EXPECT_EQ(player.food, 14999);
    EXPECT_EQ(player.recall_timer, 0);
    EXPECT_EQ(std::string(player.cause_of_death), "死の欺き");
    EXPECT_EQ(settings.cheat_marks[option_row(opt::cheat_live) - first_cheat_option], 1);
    // "死を欺いた。" comes while the character is still dead, so only the
    // recall's end is in the log.
    EXPECT_EQ(message_text(0), std::string("張りつめた大気が流れ去った..."));
}

TEST_F(LoopTest, CreatedStairsReplaceWhatLayOnTheGrid)
{
    init_object_list(64);
    object_record o{};
    prepare_object(&o, 1);
    ASSERT_NE(add_to_pile(player.pos_y, player.pos_x, o), 0);
    player.depth = 3;
    player.create_stairs_down = true;
    run(0, 1);
    EXPECT_EQ(grid_feat[player.pos_y][player.pos_x], FEAT_MORE);
    EXPECT_EQ(grid_object[player.pos_y][player.pos_x], 0) << "the objects there are gone";
    EXPECT_EQ(object_count, 0);
    free_object_list();
}
