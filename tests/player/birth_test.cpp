// The rolls of character creation: statistics, history charts (including
// badly formed ones), gold, point costs, the menus' random pick and the
// starting weapon.
#include "tests/player/player_fixture.h"

#include <algorithm>

#include "core/random.h"
#include "core/text.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "monster/monster.h"
#include "player/birth.h"
#include "player/tables.h"

using namespace player_test;

namespace {

struct BirthTest : PlayerFixture {
    info_header saved_hist_head{}, saved_kind_head{};
    p_hist_entry* saved_hist = nullptr;
    kind_entry* saved_kinds = nullptr;
    std::vector<p_hist_entry> hist;
    std::vector<kind_entry> kinds;
    // History texts: offset 1 "A", 3 "B", 5 "C".
    static inline char hist_text[] = "\0A\0B\0C";

    void SetUp() override
    {
        PlayerFixture::SetUp();
        saved_hist_head = p_hist_head;
        saved_hist = p_hist_info;
        saved_kind_head = kind_head;
        saved_kinds = kind_info;
        p_hist_head.text_pool = hist_text;
        p_hist_head.text_pool_size = sizeof(hist_text);
        seed_complex(12345);
        quick_mode = false;
    }
    void TearDown() override
    {
        p_hist_head = saved_hist_head;
        p_hist_info = saved_hist;
        kind_head = saved_kind_head;
        kind_info = saved_kinds;
        PlayerFixture::TearDown();
    }
    void use_history(std::vector<p_hist_entry> entries)
    {
        hist = std::move(entries);
        p_hist_info = hist.data();
        p_hist_head.record_count = static_cast<std::uint16_t>(hist.size());
    }
    // Object kinds: index 0 unused, the rest in order.
    struct kind_spec {
        int tval, sval, dice, sides, weight;
    };
    void use_kinds(std::initializer_list<kind_spec> specs)
    {
        kinds.assign(1, kind_entry{});
        for (const kind_spec& k : specs) {
            kind_entry e{};
            e.name = 1;
            e.tval = static_cast<std::uint8_t>(k.tval);
            e.sval = static_cast<std::uint8_t>(k.sval);
            e.dice = static_cast<std::uint8_t>(k.dice);
            e.sides = static_cast<std::uint8_t>(k.sides);
            e.weight = static_cast<std::int16_t>(k.weight);
            kinds.push_back(e);
        }
        kind_info = kinds.data();
        kind_head.record_count = static_cast<std::uint16_t>(kinds.size());
    }
};

p_hist_entry line(int chart, int next, int roll, int bonus, std::uint32_t text)
{
    return p_hist_entry{text, static_cast<std::uint8_t>(roll), static_cast<std::uint8_t>(chart),
                        static_cast<std::uint8_t>(next), static_cast<std::uint8_t>(bonus)};
}

} // namespace

TEST_F(BirthTest, StatisticsRollWithinTheirRangesWithTheClassAdjustment)
{
    set_values(classes[0].stat_adj, {3, -2, 0, 0, 0, -20});
    for (int n = 0; n < 500; n++) {
        roll_stats();
        int str = player.stat_maximum[A_STR];
        EXPECT_GE(str, 8);
        EXPECT_LE(str, 17);
        EXPECT_GE(player.stat_maximum[A_INT], 3);
        EXPECT_LE(player.stat_maximum[A_INT], 12);
        // A penalty larger than the value leaves 0.
        EXPECT_EQ(player.stat_maximum[A_CHR], 0);
        EXPECT_EQ(player.stat_current, player.stat_maximum);
        EXPECT_EQ(player.stat_birth, player.stat_maximum);
    }
    // Without adjustments the six add up to the accepted dice total (42-54) plus 12.
    set_values(classes[0].stat_adj, {0, 0, 0, 0, 0, 0});
    int lowest = 1000, highest = 0;
    for (int n = 0; n < 2000; n++) {
        roll_stats();
        int sum = 0;
        for (int v : player.stat_maximum) sum += v;
        lowest = std::min(lowest, sum);
        highest = std::max(highest, sum);
    }
    EXPECT_GE(lowest, 54);
    EXPECT_LE(highest, 66);
    EXPECT_LT(lowest, highest);
}

TEST_F(BirthTest, HistoryFollowsItsChartsAndShiftsTheSocialClass)
{
    races[0].hist_chart = 1;
    use_history({line(1, 2, 100, 60, 1), line(2, 3, 100, 45, 3), line(3, 0, 100, 50, 5)});
    roll_history();
    EXPECT_STREQ(player.history, "ABC");
    // 1-4 to start, +10 and -5 on the way.
    EXPECT_GE(player.social_class, 6);
    EXPECT_LE(player.social_class, 9);

    // Very high and very low bonuses are clamped to 1-100.
    use_history({line(1, 0, 100, 250, 1)});
    roll_history();
    EXPECT_EQ(player.social_class, 100);
    use_history({line(1, 0, 100, 0, 1)});
    roll_history();
    EXPECT_EQ(player.social_class, 1);
}

TEST_F(BirthTest, BadlyFormedChartsEndTheHistory)
{
    races[0].hist_chart = 1;
    // A chart that leads back to itself.
    use_history({line(1, 1, 100, 50, 1), line(2, 0, 100, 50, 3)});
    roll_history();
    EXPECT_STREQ(player.history, "AA");
    // A chart whose lines cover only part of the roll, then a chart with no lines.
    use_history({line(1, 2, 1, 50, 1), line(1, 9, 100, 50, 3)});
    roll_history();
    EXPECT_TRUE(std::string(player.history) == "A" || std::string(player.history) == "B");
    // A race whose first chart has no lines at all.
    races[0].hist_chart = 7;
    roll_history();
    EXPECT_STREQ(player.history, "");
    EXPECT_GE(player.social_class, 1);
}

TEST_F(BirthTest, HistoryTextIsCutOnACharacterBoundary)
{
    // Each line is 100 bytes of two-byte characters: three would pass 275.
    static char long_text[] = "\0"
                              "ああああああああああああああああああああああああああああああああああああああああああああああああああ";
    p_hist_head.text_pool = long_text;
    p_hist_head.text_pool_size = sizeof(long_text);
    races[0].hist_chart = 1;
    use_history({line(1, 2, 100, 50, 1), line(2, 3, 100, 50, 1), line(3, 0, 100, 50, 1)});
    roll_history();
    EXPECT_EQ(std::strlen(player.history), 274u);
}

TEST_F(BirthTest, GoldFromSocialClassAndStatistics)
{
    struct row {
        int social, stat;
        bool kit, easy;
        int lo, hi;
    } cases[] = {
        {50, 5, false, false, 251, 300},   // nothing to subtract at 5
        {50, 5, true, false, 201, 250},    // the kit costs 50
        {10, 14, false, false, 50, 50},    // 6 x 45 taken away, raised to 50
        {10, 14, true, false, 0, 0},       // with the kit to 0
        {10, 14, true, true, 200, 200},
        {100, 19, false, false, 50, 50},
        {100, 16, false, false, 50, 50}, // 6 x 75 takes more than 300 + 150
    };
    for (const row& c : cases) {
        set_option(opt::birth_start_kit, c.kit);
        set_option(opt::birth_easy_mode, c.easy);
        player.social_class = static_cast<std::int16_t>(c.social);
        player.stat_maximum.fill(static_cast<std::uint8_t>(c.stat));
        for (int n = 0; n < 20; n++) {
            roll_gold();
            EXPECT_GE(player.gold, c.lo) << c.social << " " << c.stat;
            EXPECT_LE(player.gold, c.hi) << c.social << " " << c.stat;
            EXPECT_EQ(player.gold_birth, player.gold);
        }
    }
}

TEST(PointCost, TableAndBudget)
{
    const int expected[] = {0, 1, 2, 3, 5, 8, 12, 17, 23, 31};
    for (int b = 6; b <= 15; b++) EXPECT_EQ(point_cost(b), expected[b - 6]);
    // All six at 12 cost 72, over the budget; 13, 13, 10, 10, 10, 10 cost 54.
    EXPECT_GT(6 * point_cost(12), POINT_BUDGET);
    EXPECT_LE(2 * point_cost(13) + 4 * point_cost(10), POINT_BUDGET);
}

TEST_F(BirthTest, MenusPickAtRandomAmongTheChoicesNotGreyed)
{
    birth_choice choices[4] = {{"a", "A", true}, {"b", "B", false}, {"c", "C", true}, {"d", "D", true}};
    for (int n = 0; n < 30; n++) {
        term_key_press('*');
        EXPECT_EQ(birth_menu(choices, 4, 2, 15, "birth.hlp", nullptr), 1);
    }
    // Every choice greyed: the pick still ends, on some choice.
    for (auto& c : choices) c.greyed = true;
    for (int n = 0; n < 10; n++) {
        term_key_press('*');
        int pick = birth_menu(choices, 4, 2, 15, "birth.hlp", nullptr);
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 4);
    }
    // Letters choose directly; escape gives 255; one choice returns at once.
    term_key_press('c');
    EXPECT_EQ(birth_menu(choices, 4, 2, 15, "birth.hlp", nullptr), 2);
    term_key_press(ESCAPE);
    EXPECT_EQ(birth_menu(choices, 4, 2, 15, "birth.hlp", nullptr), 255);
    EXPECT_EQ(birth_menu(choices, 1, 2, 15, "birth.hlp", nullptr), 0);
    EXPECT_EQ(term_key_count(), 0);
    EXPECT_EQ(row(10), "  a) A");
}

TEST_F(BirthTest, TheStartingWeaponIsTheBestTheCharacterCanWield)
{
    use_kinds({
        {80, 32, 0, 0, 5},   // 1 rations
        {39, 0, 0, 0, 30},   // 2 torch
        {23, 0, 1, 4, 12},   // 3 a light blade: (4 + 1) x 1 x 2 blows = 10
        {23, 1, 2, 5, 150},  // 4 too heavy for strength 10
        {21, 0, 2, 4, 60},   // 5 a club: (4 + 1) x 2 x 2 = 20
        {22, 0, 1, 12, 90},  // 6 a spear: (12 + 1) x 1 x 2 = 26, the eighth candidate
    });
    classes[0].items[0] = {80, 32, 1, 1};
    compute_bonuses(); // strength 10 handles ten pounds
    auto weapon_of = [&](const outfit_list& o) {
        for (int i = 0; i < o.count; i++)
            if (kind_info[o.items[i].k_idx].tval >= 21 && kind_info[o.items[i].k_idx].tval <= 23) return int(o.items[i].k_idx);
        return 0;
    };
    outfit_list o = choose_outfit();
    EXPECT_EQ(weapon_of(o), 6);
    // The outfit: rations, torches with fuel, the weapon, the class's item last.
    ASSERT_EQ(o.count, 4);
    EXPECT_EQ(o.items[0].k_idx, 1);
    EXPECT_GE(o.items[0].number, 4);
    EXPECT_LE(o.items[0].number, 7);
    EXPECT_EQ(o.items[1].k_idx, 2);
    EXPECT_GE(o.items[1].fuel, 2000);
    EXPECT_LE(o.items[1].fuel, 3000);
    EXPECT_TRUE(o.items[3].from_class);

    // Blessed classes take only hafted weapons; some classes take none.
    classes[0].flags = CLASSFLAG_BLESS_WEAPON;
    EXPECT_EQ(weapon_of(choose_outfit()), 5);
    classes[0].flags = CLASSFLAG_WEAPON_NONE;
    EXPECT_EQ(weapon_of(choose_outfit()), 0);

    // With the start kit the torches are replaced by the kit's lantern.
    classes[0].flags = 0;
    set_option(opt::birth_start_kit, true);
    use_kinds({{39, 1, 0, 0, 50}});
    o = choose_outfit();
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(o.items[0].fuel, 5000);
}

TEST_F(BirthTest, QuickStartKeepsTheLastCharactersChoicesAndRolls)
{
    races[0].hit_die = 10;
    player.sex = 1;
    player.race = 0;
    player.pclass = 1;
    player.stat_birth = {15, 9, 8, 14, 13, 7};
    player.stat_maximum = player.stat_current = {3, 3, 3, 3, 3, 3}; // drained by the last game
    player.gold_birth = 320;
    player.gold = 12345;
    player.height_birth = 70;
    player.height = 90;
    player.age = 33;
    player.lev = player.level_max = 27;
    player.exp = 50000;
    for (int i = 0; i < PY_MAX_LEVEL; i++) player.hp_table[i] = static_cast<std::int16_t>(10 * (i + 1));
    copy_bounded(player.history, "A", sizeof(player.history));
    copy_bounded(settings.full_name, "Old", sizeof(settings.full_name));
    settings.cheat[0] = 1;
    previous_character_available = true;

    // Yes to the quick start, the name kept, any key but escape to begin.
    for (int k : {'y', '\r', 'x'}) term_key_press(k);
    player_birth();

    EXPECT_EQ(term_key_count(), 0);
    EXPECT_FALSE(previous_character_available);
    EXPECT_EQ(player.sex, 1);
    EXPECT_EQ(player.pclass, 1);
    EXPECT_EQ(player.stat_maximum, player.stat_birth);
    EXPECT_EQ(player.stat_current[A_STR], 15);
    EXPECT_EQ(player.gold, 320);
    EXPECT_EQ(player.height, 70);
    EXPECT_EQ(player.age, 33);
    EXPECT_EQ(player.lev, 1);
    EXPECT_EQ(player.exp, 0);
    EXPECT_EQ(player.max_hp, 10 + (3 + 3) / 4); // the kept table, constitution 13
    EXPECT_EQ(player.hp, player.max_hp);
    EXPECT_STREQ(player.history, "A");
    EXPECT_STREQ(settings.full_name, "Old");
    EXPECT_EQ(settings.cheat[0], 0);
    EXPECT_STREQ(message_text(0), " ");
}

TEST_F(BirthTest, ANewCharacterMeetsEveryUniqueAgainAndForgetsThePastLifesKills)
{
    // Race 1 has two uniques; the character before killed one of them and
    // had another on a level.
    std::array<monster_entry, 3> races{};
    std::array<unique_entry, 3> uniques{};
    uniques[1].name = uniques[2].name = 1;
    uniques[1].race = uniques[2].race = 1;
    uniques[1].unique_dead = 1;
    uniques[2].live_depth = 5;
    races[1].uniques_left = 0;
    monster_entry* saved_races = monster_info;
    unique_entry* saved_uniques = unique_info;
    const info_header saved_mh = monster_head, saved_uh = unique_head;
    monster_info = races.data();
    unique_info = uniques.data();
    monster_head.record_count = unique_head.record_count = 3;
    init_monster_memory();
    race_memory[1].kills_this_life = 4;
    race_memory[1].kills_total = 9;
    race_memory[1].sights = 12;
    unique_memory[1].kills_this_life = 1;

    player_wipe();

    EXPECT_EQ(races[1].uniques_left, 2) << "both uniques can be met again";
    EXPECT_EQ(uniques[1].unique_dead, 0);
    EXPECT_EQ(uniques[2].live_depth, -1);
    EXPECT_EQ(race_memory[1].kills_this_life, 0);
    EXPECT_EQ(unique_memory[1].kills_this_life, 0);
    EXPECT_EQ(race_memory[1].kills_total, 9) << "what was learnt stays";
    EXPECT_EQ(race_memory[1].sights, 12);

    monster_info = saved_races;
    unique_info = saved_uniques;
    monster_head = saved_mh;
    unique_head = saved_uh;
    init_monster_memory();
}
