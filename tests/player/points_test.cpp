// Hit points and spell points: the birth table, constitution, equipment and
// level announcements; spell points from the spell statistics and books.
#include "tests/player/player_fixture.h"

#include "player/birth.h"
#include "player/points.h"
#include "player/tables.h"

using namespace player_test;

namespace {

struct PointsTest : PlayerFixture {
    void with_hit_die(int hd, bool random)
    {
        races[0].hit_die = static_cast<std::uint8_t>(hd);
        set_option(opt::birth_random_hp, random);
        roll_hit_points();
    }
};

} // namespace

TEST_F(PointsTest, FixedTablesAlternateForEvenHitDice)
{
    with_hit_die(10, false);
    EXPECT_EQ(player.hit_die, 10);
    EXPECT_EQ(player.lev, 1);
    const int expected[] = {10, 16, 21, 27, 32};
    for (int i = 0; i < 5; i++) EXPECT_EQ(player.hp_table[i], expected[i]) << i;

    with_hit_die(9, false);
    for (int i = 1; i < PY_MAX_LEVEL; i++) EXPECT_EQ(player.hp_table[i] - player.hp_table[i - 1], 5);
}

TEST_F(PointsTest, RandomTablesLandInTheirBandAndAlwaysEnd)
{
    // A hit die of 1: both bounds are 50 and the only possible table meets them.
    with_hit_die(1, true);
    EXPECT_EQ(player.hp_table[PY_MAX_LEVEL - 1], 50);

    // A hit die of 10 must end between 200 and 300.
    for (int n = 0; n < 20; n++) {
        with_hit_die(10, true);
        int last = player.hp_table[PY_MAX_LEVEL - 1];
        EXPECT_GE(last, 200);
        EXPECT_LE(last, 300);
    }

    // A hit die of 2 can never meet its band (exactly 50, the table reaches
    // at least 51): the roll still ends with a table that rose every level.
    with_hit_die(2, true);
    for (int i = 1; i < PY_MAX_LEVEL; i++) {
        int gain = player.hp_table[i] - player.hp_table[i - 1];
        EXPECT_GE(gain, 1);
        EXPECT_LE(gain, 2);
    }
}

TEST_F(PointsTest, ConstitutionAndEquipmentChangeMaximumHitPoints)
{
    with_hit_die(10, false);
    struct row {
        int con, lev, health;
        int max_hp;
    } cases[] = {
        {10, 1, 0, 10},   // constitution 10 adds nothing
        {10, 5, 0, 32},
        {18, 10, 0, 60 + 30},  // 12 quarter points a level
        {18, 10, 1, 90 + 10},  // HEALTH gives at least 10 a point
        {18, 10, -1, 90 - 10},
        {30, 50, 4, 905 + 181}, // 280 + 2500 quarters; 4 points of HEALTH give 20%
    };
    for (const row& c : cases) {
        player.stat_effective[A_CON] = static_cast<std::uint8_t>(c.con);
        player.lev = static_cast<std::int16_t>(c.lev);
        player.health_bonus = static_cast<std::int16_t>(c.health);
        recompute_hitpoints();
        EXPECT_EQ(player.max_hp, c.max_hp) << c.con << " " << c.lev << " " << c.health;
    }
}

TEST_F(PointsTest, PoorConstitutionNeverTakesMoreThanALevelGave)
{
    // Each level gives one point; constitution 0 would take three.
    with_hit_die(1, false);
    player.stat_effective[A_CON] = 0;
    player.lev = 10;
    recompute_hitpoints();
    // 10 points, minus the ten single points at most, but never below level + 1.
    EXPECT_EQ(player.max_hp, 11);
}

TEST_F(PointsTest, IncreasesAreAnnouncedOnlyAfterALevelGain)
{
    with_hit_die(10, false);
    player.stat_effective[A_CON] = 10;
    player.lev = 1;
    recompute_hitpoints();
    player.hp = player.max_hp;
    int before = message_count();
    player.lev = 2;
    recompute_hitpoints();
    EXPECT_EQ(message_count(), before);
    EXPECT_EQ(player.max_hp, 16);
    EXPECT_EQ(player.hp, 10); // current points stay where they were

    level_gain_announce = true;
    player.lev = 3;
    recompute_hitpoints();
    level_gain_announce = false;
    EXPECT_STREQ(message_text(0), "最大ヒット・ポイントが 5 増加した！");

    // A loss cuts the current points.
    player.hp = player.max_hp;
    player.lev = 1;
    recompute_hitpoints();
    EXPECT_EQ(player.hp, 10);
}

TEST_F(PointsTest, SpellPointsFromSpellStatisticsAndBooks)
{
    classes[0].spell_stat1 = classes[0].spell_stat2 = A_INT;
    classes[0].books[0] = 1;
    classes[0].book_factor[0] = 1;
    player.stat_effective[A_INT] = 18;
    player.lev = 10;
    // Index 18 gives 55 spell points (38 more with the extra-mana flag) for 25
    // levels of spell use; ten levels give 55 * 10 / 25 = 22, and one more.
    recompute_mana();
    EXPECT_EQ(player.max_sp, 23);

    classes[0].flags = CLASSFLAG_EXTRA_MANA;
    recompute_mana();
    EXPECT_EQ(player.max_sp, 38) << "93 * 10 / 25 = 37, and one more";

    // A later book (level value 3) gives fewer levels of spell use.
    classes[0].flags = 0;
    classes[0].book_factor[0] = 3;
    recompute_mana();
    EXPECT_EQ(player.max_sp, 18) << "eight levels: 55 * 8 / 25 = 17, and one more";

    // No books and no songs: no spell points at all.
    classes[0].books[0] = 0;
    player.max_sp = 0;
    recompute_mana();
    EXPECT_EQ(player.max_sp, 0);
    // Songs count the character level.
    classes[0].flags = CLASSFLAG_MUSIC;
    recompute_mana();
    EXPECT_EQ(player.max_sp, 23);
}
