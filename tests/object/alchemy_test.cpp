// Alchemy: recipes dealt from the alchemy seed, learning ingredients by
// drinking and by brewing, the recipe lines and the mix command.
#include "tests/object/object_fixture.h"

#include "object/alchemy.h"
#include "player/points.h"

using object_test::ObjectFixture;

namespace {

// Checks how potion recipes are dealt, shown, learnt and used. deal_recipes fills recipe_table
// from alchemy_seed and the potion kinds; recipe_text reads an entry with its two known flags, and
// learn_recipe_by_drinking and mix_potions set those flags. An entry that names its own sval as
// both ingredients has no recipe. Each case starts from one fixed seed, no known ingredients and a
// player at full health, and the table is global, so a reference to an entry sees later changes.
struct AlchemyTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        alchemy_seed = 4242;
        // The seed must be set before the dealing that reads it; the known flags are then cleared,
        // so each case starts with nothing learnt.
        deal_recipes();
        forget_recipes();
        // The large table gives the player hit points to spare, so an exploding flask costs a
        // measurable amount. max_hp is worked out from it before hp is filled up.
        player.hp_table.fill(100);
        recompute_hitpoints();
        player.hp = player.max_hp;
    }
    static std::string recipe(int sval)
    {
        char buf[400];
        recipe_text(buf, sizeof buf, sval);
        return buf;
    }
    // Whether a message was logged after `before` messages.
    static bool said_since(int before, const char* text)
    {
        // Age 0 is the newest message. If before was 5 and the count is now 8, ages 0 to 2 are
        // looked at, which are just the new ones.
        for (int age = 0; age < message_count() - before; age++)
            if (std::string(message_text(age)) == text) return true;
        return false;
    }
    // A subclass whose recipe has two different, existing ingredients.
    static int brewable()
    {
        // Entries that name themselves are passed over. The result is -1 if no potion has a
        // recipe, so callers check it before using it as an index.
        for (int s = 0; s < RECIPE_COUNT; s++)
            if (potion_kind(s) && recipe_table[static_cast<std::size_t>(s)].first != s) return s;
        return -1;
    }
};

TEST_F(AlchemyTest, TheSameSeedDealsTheSameRecipesWithoutTouchingTheGame)
{
    // This is a copy, not a reference, since the dealing below overwrites the table. memcmp then
    // compares whole entries, known flags included.
    const auto first = recipe_table;
    const std::int32_t next_roll = [] {
        quick_mode = false;
        // The index and the seed are reset together, so the generator starts from a fixed state.
        // The roll after the dealing is kept, and the same start without any dealing must give the
        // same roll.
        table_index = 0;
        seed_complex(777);
        deal_recipes();
        return random_below(1000000);
    }();
    EXPECT_EQ(std::memcmp(first.data(), recipe_table.data(), sizeof first), 0) << "same seed, same recipes";
    table_index = 0;
    seed_complex(777);
    EXPECT_EQ(random_below(1000000), next_roll) << "dealing drew nothing from the game's sequence";

    alchemy_seed = 4243;
    deal_recipes();
    EXPECT_NE(std::memcmp(first.data(), recipe_table.data(), sizeof first), 0) << "another seed, other recipes";
}

TEST_F(AlchemyTest, EveryDealtRecipeFollowsTheBrewingGrades)
{
    for (std::uint32_t seed : {1u, 99u, 4242u, 0x0FFFFFFFu}) {
        alchemy_seed = seed;
        deal_recipes();
        for (int s = 0; s < RECIPE_COUNT; s++) {
            const recipe_entry& r = recipe_table[static_cast<std::size_t>(s)];
            // A sval without a potion kind, or without a recipe, must name itself in both places.
            // An entry that does so in only one goes on and fails the checks below.
            if (!potion_kind(s) || (r.first == s && r.second == s)) {
                EXPECT_TRUE(r.first == s && r.second == s) << s;
                continue;
            }
            const int pa = kind_info[potion_kind(r.first)].pval, pb = kind_info[potion_kind(r.second)].pval;
            const int ps = kind_info[potion_kind(s)].pval;
            EXPECT_NE(r.first, r.second);
            EXPECT_TRUE(r.first != s && r.second != s);
            // pval serves as the grade. A brewed potion is at least as high as its better
            // ingredient and at most the sum of both: grades 3 and 4 may give anything from 4 to
            // 7.
            EXPECT_GE(pa + pb, ps);
            EXPECT_TRUE(ps >= pa && ps >= pb) << "seed " << seed << " sval " << s;
            // Each entry is compared with all earlier ones in both orders, because a pair shared
            // by two potions would leave the result of mixing it undecided.
            for (int t = 0; t < s; t++) {
                const recipe_entry& o = recipe_table[static_cast<std::size_t>(t)];
                EXPECT_FALSE((o.first == r.first && o.second == r.second) || (o.first == r.second && o.second == r.first))
                    << "two potions share one pair";
            }
        }
    }
}

TEST_F(AlchemyTest, PotionDataWithoutAnAcceptablePairStillEndsTheDealing)
{
    // Only two potions are left: neither has a pair of two other potions.
    int kept = 0;
    for (int k = 1; k < kind_head.record_count; k++) {
        if (kind_info[k].tval != TV_POTION) continue;
        // The first two potions stay; the others become flasks, which takes them out of the
        // dealing. With only one other potion left, neither can get two ingredients, so each entry
        // falls back to itself.
        if (kept < 2) kept++;
        else kind_info[k].tval = TV_FLASK;
    }
    deal_recipes();
    for (int s = 0; s < RECIPE_COUNT; s++) {
        EXPECT_EQ(recipe_table[static_cast<std::size_t>(s)].first, s);
        EXPECT_EQ(recipe_table[static_cast<std::size_t>(s)].second, s);
    }
}

TEST_F(AlchemyTest, RecipeLinesNameAwarePotionsAndHideUnknownIngredients)
{
    const int s = brewable();
    ASSERT_GE(s, 0);
    recipe_entry& r = recipe_table[static_cast<std::size_t>(s)];
    for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = 1;
    auto display = [](int sval) { return std::string(kind_name_pool + kind_info[potion_kind(sval)].display_name); };
    EXPECT_EQ(recipe(s), display(s) + " = ???? + ????");
    // The second ingredient is revealed first, to show that the flags work separately and the
    // names keep their places.
    r.second_known = 1;
    EXPECT_EQ(recipe(s), display(s) + " = ???? + " + display(r.second));
    r.first_known = 1;
    EXPECT_EQ(recipe(s), display(s) + " = " + display(r.first) + " + " + display(r.second));
    // Only this recipe has a known ingredient, so the list holds one line, set in by a space.
    EXPECT_EQ(known_recipe_lines(), std::vector<std::string>{" " + recipe(s)});

    // A sval without a potion kind has no line.
    int missing = -1;
    for (int t = 0; t < RECIPE_COUNT && missing < 0; t++)
        if (!potion_kind(t)) missing = t;
    // If every sval has a potion there is nothing to check. The call passes no buffer, so it has
    // to refuse before writing.
    if (missing >= 0) {
        EXPECT_FALSE(recipe_text(nullptr, 0, missing));
    }
}

TEST_F(AlchemyTest, DrinkingTeachesARecognisableIngredientOnlyWithSkill)
{
    const int s = brewable();
    ASSERT_GE(s, 0);
    recipe_entry& r = recipe_table[static_cast<std::size_t>(s)];
    for (int k = 1; k < kind_head.record_count; k++) kind_info[k].aware = kind_info[k].tried = 0;
    // One ingredient is merely tried and the other is aware, so the two drinks below cover both
    // ways of recognising one.
    kind_info[potion_kind(r.first)].tried = 1;
    kind_info[potion_kind(r.second)].aware = 1;
    object_record potion = make(TV_POTION, s);

    player.skill_alchemy = 29; // random_below(100) <= -1 never holds
    for (int i = 0; i < 300; i++) learn_recipe_by_drinking(potion);
    EXPECT_FALSE(r.first_known || r.second_known);

    // The roll is compared with skill - 30: 130 gives 100, which each roll of 0 to 99 meets.
    player.skill_alchemy = 130; // always
    learn_recipe_by_drinking(potion);
    EXPECT_TRUE(r.first_known);
    EXPECT_FALSE(r.second_known) << "one ingredient a drink";
    // The study message is logged before the recipe line, so it is the second newest.
    EXPECT_EQ(std::string(message_text(1)), "錬金術の知識を得た！");
    EXPECT_EQ(message_type_of(1), MSG_STUDY);
    EXPECT_EQ(last_message(), recipe(s));
    learn_recipe_by_drinking(potion);
    EXPECT_TRUE(r.second_known);

    // Neither tried nor aware: nothing to recognise.
    forget_recipes();
    kind_info[potion_kind(r.first)].tried = 0;
    kind_info[potion_kind(r.second)].aware = 0;
    const int before = message_count();
    learn_recipe_by_drinking(potion);
    EXPECT_FALSE(r.first_known || r.second_known);
    EXPECT_EQ(message_count(), before);
}

TEST_F(AlchemyTest, TheSamePotionTwiceIsRefusedWithoutTime)
{
    pack_add(make(TV_POTION, 31, 2));
    pack_add(make(TV_POTION, 31, 1)); // merges into the first stack
    // Both prompts are answered with the same stack. It must still hold 2 + 1 = 3 potions, and no
    // time may pass.
    keys("aa");
    mix_potions();
    EXPECT_EQ(last_message(), "同じ種類の薬は混ぜられない！");
    EXPECT_EQ(player.action_cost, 0);
    EXPECT_EQ(inventory[0].number, 3);
}

TEST_F(AlchemyTest, APairWithoutARecipeIsWastedOrExplodes)
{
    // Two potions that no recipe joins.
    int a = -1, b = -1;
    // The search takes each pair once, with x below y, and accepts it only if no entry uses it in
    // either order. Setting a ends both loops.
    for (int x = 0; x < RECIPE_COUNT && a < 0; x++) {
        for (int y = x + 1; y < RECIPE_COUNT && a < 0; y++) {
            if (!potion_kind(x) || !potion_kind(y)) continue;
            bool used = false;
            for (const recipe_entry& r : recipe_table)
                used |= (r.first == x && r.second == y) || (r.first == y && r.second == x);
            if (!used) a = x, b = y;
        }
    }
    ASSERT_GE(a, 0);
    int wasted = 0, exploded = 0;
    // The outcome is random, so each try starts with fresh potions and full health, and its loss
    // can be measured alone.
    for (int i = 0; i < 60; i++) {
        wipe_inventory();
        pack_add(make(TV_POTION, a));
        pack_add(make(TV_POTION, b));
        player.hp = player.max_hp;
        player.action_cost = 0;
        const int before = message_count();
        keys("ab");
        mix_potions();
        EXPECT_EQ(player.action_cost, 100);
        EXPECT_EQ(player.pack_count, 0) << "both potions are used up";
        EXPECT_EQ(grid_object[player.pos_y][player.pos_x], 0) << "nothing is brewed";
        if (said_since(before, "薬を無駄にしてしまった。")) {
            EXPECT_FALSE(said_since(before, "持っていた薬瓶が爆発した！"));
            wasted++;
            EXPECT_EQ(player.hp, player.max_hp);
        } else {
            EXPECT_TRUE(said_since(before, "持っていた薬瓶が爆発した！"));
            const int lost = player.max_hp - player.hp;
            EXPECT_TRUE(lost >= 4 && lost <= 32) << "4d8 and no blast bonus: " << lost;
            exploded++;
        }
    }
    EXPECT_GT(wasted, 0);
    // At 70 in 100, about 42 of the 60 tries explode and 18 are wasted, a wide margin for this
    // comparison.
    EXPECT_GT(exploded, wasted) << "70 of 100 rolls explode";
}

TEST_F(AlchemyTest, ASuccessfulBrewDropsThePotionAndTeachesBothIngredients)
{
    const int s = brewable();
    ASSERT_GE(s, 0);
    const recipe_entry& r = recipe_table[static_cast<std::size_t>(s)];
    player.skill_alchemy = 250; // the chance is held at 95
    bool brewed = false;
    // At 95 in 100 a try can still fail, so it is repeated with new potions until something lies
    // on the floor; thirty failures in a row are practically impossible.
    for (int i = 0; i < 30 && !brewed; i++) {
        wipe_inventory();
        pack_add(make(TV_POTION, r.first));
        pack_add(make(TV_POTION, r.second));
        player.hp = player.max_hp;
        // The potions are picked in the reverse of pack order, so the recipe has to be found
        // whichever comes first.
        keys("ba");
        mix_potions();
        const int o_idx = grid_object[player.pos_y][player.pos_x];
        if (!o_idx) continue;
        brewed = true;
        EXPECT_EQ(object_at(o_idx).tval, TV_POTION);
        EXPECT_EQ(object_at(o_idx).sval, s);
        // r refers to the live table, so it shows the flags that the brewing has just set.
        EXPECT_TRUE(r.first_known && r.second_known);
        EXPECT_EQ(player.pack_count, 0);
    }
    EXPECT_TRUE(brewed);
}

} // namespace
