// Firing and throwing: the throw ranges by strength and weight, the
// refusals, where a missile comes down and when it breaks, evasion, the
// messages of a strike seen and unseen, thrown dust bursting, the order in
// which a stack is counted down, and the pauses of the flight's drawing.
#include <gtest/gtest.h>

#include <string>

#include "object/describe.h"
#include "player/missile.h"
#include "tests/player/action_fixture.h"
#include "tests/support/files.h"
#include "ui/options.h"
#include "ui/target.h"

namespace {

using action_test::ActionTest;
using object_test::ObjectFixture;

constexpr int PY = 3, PX = 2;

// Pauses the flight asked the terminal for, and their total length.
int pauses = 0, paused_ms = 0;
int counting_extra(int code, int value)
{
    if (code == TERM_XTRA_DELAY) {
        pauses++;
        paused_ms += value;
    }
    return code == TERM_XTRA_EVENT && value ? -1 : 0;
}

struct MissileTest : ActionTest {
    int arrow_kind = 0;

    void SetUp() override
    {
        ActionTest::SetUp();
        room({
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "X............................X",
            "X............................X",
            "X.@..........................X",
            "X............................X",
            "X............................X",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        });
        arrow_kind = ObjectFixture::kind(TV_SHOT, 0);
        player.skill_shoot = player.skill_throw = 0;
        player.to_hit = 0;
        player.shots = 1;
    }

    // A short bow (x2, range 12) in the launcher slot and arrows in the pack.
    void arm(int arrows)
    {
        object_record bow = ObjectFixture::make(TV_BOW, 1);
        mark_object_known(&bow);
        inventory[INVEN_BOW] = bow;
        object_record a = ObjectFixture::make(TV_SHOT, 0, arrows);
        mark_object_known(&a);
        pack_add(a);
        recount_inventory();
    }
    // Fires (or throws) the first pack item east; the energy it cost.
    int shoot(void (*command)(), int dir = 6)
    {
        ObjectFixture::keys("a");
        player.command_dir = static_cast<std::int16_t>(dir);
        player.action_cost = 0;
        command();
        return player.action_cost;
    }
    // A monster of race r at (y, x), seen, with plenty of hit points.
    int target_at(int r, int y, int x, int hp = 30000)
    {
        const int m = support::put_monster(r, y, x);
        if (m) {
            monster_list[m].visible = 1;
            monster_list[m].hp = monster_list[m].max_hp = static_cast<std::int16_t>(hp);
        }
        return m;
    }
    // Seeds so that the hit roll after `dice` damage dice of `sides` is one of
    // its certain hits (or misses).
    void certain(bool hit, int dice = 1, int sides = 5)
    {
        const std::vector<int> damage(static_cast<std::size_t>(dice), sides);
        for (std::uint32_t seed = 1; seed < 100000; seed++) {
            seed_complex(seed);
            const rng_state s = save_rng();
            for (int b : damage) random_below(b);
            const int k = random_below(100);
            restore_rng(s);
            if (hit ? k < 5 : (k >= 5 && k < 10)) return;
        }
        ADD_FAILURE() << "no seed";
    }
    // The age of the newest message that is the text (or, with part, holds
    // it); -1 for none.
    int said_at(const char* text, int n = 12, bool part = false)
    {
        for (int age = 0; age < n && age < message_count(); age++) {
            const std::string m = plain(message_text(age));
            if (part ? m.find(text) != std::string::npos : m == text) return age;
        }
        return -1;
    }
    // The newest messages in UTF-8, for failure notes.
    static std::string recent(int n = 10)
    {
        std::string out;
        for (int age = std::min(n, message_count()) - 1; age >= 0; age--)
            out += sjis_to_utf8(message_text(age)) + " / ";
        return out;
    }
    std::string arrow_name() const
    {
        char buf[160];
        object_record a{};
        prepare_object(&a, arrow_kind);
        mark_object_known(&a);
        describe_object(buf, sizeof buf, a, false, DESC_EXTRA);
        return buf;
    }
};

TEST_F(MissileTest, ThrowRangeByStrengthAndWeight)
{
    // (bash table at the strength + 20) x 10 / weight (at least 10), at most 10.
    struct range_case {
        int strength, weight, range;
    } cases[] = {
        {10, 150, 2},  // table value 13: a 15-pound object flies 2 grids
        {10, 10, 10},  // a 1-pound object flies 10
        {10, 3, 10},   // lighter objects count as 1 pound
        {10, 0, 10},   // even weightless ones
        {10, 330, 1},
        {10, 331, 0},
        {0, 100, 2},   // table value 3
        {30, 1000, 2}, // table value 240
        {30, 200, 10}, // capped
        {40, 1000, 2}, // strength beyond 30 reads entry 30
    };
    for (const auto& c : cases) {
        player.stat_effective[A_STR] = static_cast<std::uint8_t>(c.strength);
        EXPECT_EQ(throw_range(c.weight), c.range) << c.strength << " " << c.weight;
    }
}

TEST_F(MissileTest, FireRefusalsCostNothing)
{
    EXPECT_EQ(shoot(fire_command), 0);
    EXPECT_EQ(last_message(), "射撃用の武器を持っていない。");

    arm(5);
    player.confused = 26;
    EXPECT_EQ(shoot(fire_command), 0);
    EXPECT_EQ(last_message(), "混乱していて撃てない！");
    player.confused = 0;

    wipe_inventory();
    arm(0);
    inventory[0] = object_record{};
    recount_inventory();
    EXPECT_EQ(shoot(fire_command), 0);
    EXPECT_EQ(last_message(), "発射されるアイテムがありません。");

    EXPECT_EQ(shoot(throw_command), 0);
    EXPECT_EQ(last_message(), "投げるアイテムがない。");
}

TEST_F(MissileTest, AMissileFliesItsRangeAndNeverBreaksOverEmptyFloor)
{
    arm(3);
    kind_info[arrow_kind].break_chance = 100;
    EXPECT_EQ(shoot(fire_command), 100);
    // Range 12 (the bow's) + 0 (the arrow's): it comes down on the 12th grid.
    const auto there = pile(PY, PX + 12);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0].kind, arrow_kind);
    EXPECT_EQ(inventory[0].number, 2);

    // A wall stops it on the grid before.
    set_grid_feat(PY, PX + 4, FEAT_WALL_EXTRA);
    shoot(fire_command);
    ASSERT_EQ(pile(PY, PX + 3).size(), 1u);

    // Two shots a turn: half the energy.
    player.shots = 2;
    EXPECT_EQ(shoot(fire_command), 50);
}

TEST_F(MissileTest, AMissThatStopsAtAMonsterMayBreakThere)
{
    arm(4);
    const int m = target_at(5, PY, PX + 4);
    ASSERT_NE(m, 0);
    for (int chance : {100, 0}) {
        kind_info[arrow_kind].break_chance = static_cast<std::uint8_t>(chance);
        remove_pile(PY, PX + 4);
        certain(false);
        const int before = message_count();
        shoot(fire_command);
        EXPECT_EQ(monster_list[m].hp, 30000) << "a miss";
        if (chance == 100) {
            EXPECT_TRUE(floor_objects().empty()) << "broken where it met the statue";
            EXPECT_TRUE(said("矢は消えた。", message_count() - before));
        } else {
            ASSERT_EQ(floor_objects().size(), 1u);
            EXPECT_LE(grid_distance(PY, PX + 4, floor_objects()[0].pos_y, floor_objects()[0].pos_x), 3)
                << "it came down near the statue, not beyond";
        }
    }
}

TEST_F(MissileTest, AHitIsAnnouncedAfterTheStackIsCountedDown)
{
    arm(5);
    const int m = target_at(5, PY, PX + 3);
    ASSERT_NE(m, 0);
    set_option(opt::cheat_wizard, true);
    certain(true);
    shoot(fire_command);
    const std::string arrow = arrow_name();
    const int hit = said_at((arrow + "が石像に命中した。").c_str());
    const int left = said_at("まだ4本の 矢", 12, true);
    ASSERT_GE(hit, 0) << recent();
    ASSERT_GE(left, 0) << recent();
    EXPECT_GT(left, hit) << "the stack is described before the flight";
    const int dealt = 30000 - monster_list[m].hp;
    // 1d5 x 2 (the bow's multiplier), doubled at most by a critical.
    EXPECT_GE(dealt, 2);
    EXPECT_LE(dealt, 20);
    EXPECT_TRUE(said((std::to_string(dealt) + "/30000 のダメージを与えた。").c_str()));
    EXPECT_EQ(player.health_who, m);
    set_option(opt::cheat_wizard, false);

    // An unseen target is only felt.
    monster_list[m].visible = 0;
    certain(true);
    shoot(fire_command);
    EXPECT_TRUE(said((arrow + "が敵を捕捉した。").c_str()));
}

TEST_F(MissileTest, AKillIsToldByWhetherTheMonsterLived)
{
    arm(5);
    player.skill_shoot = 3000;
    struct kill_case {
        int race;
        const char* text;
    } cases[] = {{3, "小鬼は死んだ。"}, {8, "亡霊を倒した。"}};
    for (const auto& c : cases) {
        const int m = target_at(c.race, PY, PX + 2, 1);
        ASSERT_NE(m, 0);
        seed_until({5, 100}, [](const std::vector<int>& d) { return d[1] >= 10; });
        shoot(fire_command);
        EXPECT_TRUE(said(c.text)) << c.text;
        EXPECT_EQ(monster_at_slot(m), nullptr);
    }
}

TEST_F(MissileTest, AnEvadedMissileFliesOnToTheMonsterBehind)
{
    arm(3);
    player.skill_shoot = 3000;
    kind_info[arrow_kind].break_chance = 0;
    const int near = target_at(3, PY, PX + 2);
    const int far = target_at(5, PY, PX + 5);
    ASSERT_NE(near, 0);
    ASSERT_NE(far, 0);
    monster_list[near].sleep = 40;
    monster_info[3].flags[1] |= MON2_EVASIVE;
    // The damage roll, the evasion roll (one in four), then a hit roll past
    // the certain misses.
    seed_until({5, 4, 100}, [](const std::vector<int>& d) { return d[1] == 0 && d[2] >= 10; });
    shoot(fire_command);
    const std::string arrow = arrow_name();
    EXPECT_TRUE(said(("小鬼は魔法であなたの" + arrow + "を回避した！").c_str())) << recent();
    EXPECT_EQ(monster_list[near].hp, 30000);
    EXPECT_EQ(monster_list[near].sleep, 0) << "the dodge wakes it";
    EXPECT_TRUE(race_memory[3].known_flags[1] & MON2_EVASIVE);
    EXPECT_LT(monster_list[far].hp, 30000) << "the statue behind is struck";
    monster_info[3].flags[1] &= ~MON2_EVASIVE;
}

TEST_F(MissileTest, ThrowingCountsTheStackDownAfterTheFlight)
{
    object_record flasks = ObjectFixture::make(TV_FLASK, 0, 3);
    mark_object_known(&flasks);
    pack_add(flasks);
    recount_inventory();
    const int m = target_at(5, PY, PX + 2);
    ASSERT_NE(m, 0);
    certain(false, 2, 6);
    EXPECT_EQ(shoot(throw_command), 100);
    const int miss = said_at("ミス！ 石像にかわされた。");
    const int left = said_at("まだ2つの 油壺", 12, true);
    ASSERT_GE(miss, 0);
    ASSERT_GE(left, 0) << recent();
    EXPECT_LT(left, miss) << "counted down after the miss";
    EXPECT_TRUE(said("油壺は消えた。")) << "a flask breaks where it met the statue";

    // A hit burns: 2d6 of oil.
    certain(true, 2, 6);
    shoot(throw_command);
    EXPECT_TRUE(said("油壺が石像に命中した。"));
    const int burnt = 30000 - monster_list[m].hp;
    EXPECT_GE(burnt, 2);
    EXPECT_LE(burnt, 12 * 3 + 10);
}

TEST_F(MissileTest, ThrownDustBurstsOnTheMonsterAndIsLearnt)
{
    const int dust_kind = ObjectFixture::kind(TV_DUST, 11);
    kind_info[dust_kind].aware = 0;
    object_record dust = ObjectFixture::make(TV_DUST, 11, 2);
    pack_add(dust);
    recount_inventory();
    const int m = target_at(3, PY, PX + 2);
    ASSERT_NE(m, 0);
    certain(true, 0, 0); // a pinch of dust rolls no damage
    shoot(throw_command);
    EXPECT_TRUE(said("魔法の粉が炎の爆発となって飛び散った。"));
    const int burnt = 30000 - monster_list[m].hp;
    EXPECT_GE(burnt, 6) << "2 x 3d8 of fire";
    EXPECT_LE(burnt, 48);
    EXPECT_TRUE(kind_info[dust_kind].aware) << "a burst shows what the dust was";

    // A miss lets it fall, and dust breaks without a word.
    certain(false, 0, 0);
    const int before = message_count();
    shoot(throw_command);
    EXPECT_TRUE(said("ミス！ 小鬼にかわされた。", message_count() - before));
    EXPECT_EQ(said_at("魔法の粉が炎の爆発となって飛び散った。", message_count() - before), -1);
    EXPECT_TRUE(floor_objects().empty());
}

TEST_F(MissileTest, TheFlightPausesOnEveryGridItCrosses)
{
    arm(2);
    set_grid_feat(PY, PX + 6, FEAT_WALL_EXTRA);
    settings.delay_factor = 3;
    term.extra_hook = counting_extra;
    pauses = paused_ms = 0;
    shoot(fire_command);
    EXPECT_EQ(pauses, 5) << "five grids before the wall";
    EXPECT_EQ(paused_ms, 5 * 9) << "the delay factor squared, in milliseconds";
    EXPECT_EQ(pile(PY, PX + 5).size(), 1u);

    // Aimed at a target grid, the flight stops there.
    target_grid(PY + 2, PX + 2);
    pauses = 0;
    shoot(fire_command, 5);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(pile(PY + 2, PX + 2).size(), 1u);
    settings.delay_factor = 0;
    target_clear();
}

} // namespace
