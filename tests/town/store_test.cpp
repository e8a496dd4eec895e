// The shops' rules: prices for fixed owners, races and charisma (with the
// black market's factor and 64-bit values), what each building buys, how
// stock stacks and is ordered, turnover keeping the stock in bounds, owner
// changes and the world tick's upkeep.
#include "tests/town/town_fixture.h"

#include "core/text.h"
#include "data/flag_names.h"
#include "world/tick.h"

namespace {

using town_test::TownFixture;

struct StoreTest : TownFixture {};

TEST_F(StoreTest, PricesFollowOwnerRaceCharismaAndGreed)
{
    struct price_case {
        const char* what;
        int building;
        int race_price;   // the race table's entry for owner and customer
        int charisma;     // charisma index
        int greed;
        bool easy;
        std::int32_t value;
        std::int64_t sells, buys;  // tenths of a gold piece
    } cases[] = {
        // factor 100 + 100 = 200: greed 100 asks the value itself.
        {"greed 100", STORE_GENERAL, 100, 20, 100, false, 250, 250, 250},
        {"greed 110", STORE_GENERAL, 100, 20, 110, false, 100, 110, 90},
        {"low charisma", STORE_GENERAL, 100, 3, 110, false, 100, 140, 60},
        {"high charisma", STORE_GENERAL, 100, 30, 110, false, 100, 100, 100},
        {"a disliked race", STORE_ARMOURY, 125, 20, 110, false, 200, 270, 130},
        {"easy mode", STORE_GENERAL, 100, 20, 110, true, 100, 100, 100},
        {"black market", STORE_BLACK_MARKET, 100, 20, 110, false, 100, 220, 45},
        {"one gold piece", STORE_GENERAL, 100, 20, 110, false, 1, 1, 1},
        {"worthless", STORE_GENERAL, 100, 20, 110, false, 0, 0, 0},
        // 40,000,000 x 140 does not fit in 32 bits.
        {"a fortune", STORE_BLACK_MARKET, 100, 3, 110, false, 20000000, 56000000, 6000000},
    };
    player.race = 2;
    for (const price_case& c : cases) {
        set_owner(c.building, 4, c.greed, 30000);
        set_race_price(4, c.race_price);
        player.stat_effective[A_CHR] = static_cast<std::uint8_t>(c.charisma);
        set_option(opt::birth_easy_mode, c.easy);
        const object_record o = priced(TV_FOOD, 0, c.value);
        EXPECT_EQ(item_price(c.building, o, false), c.sells) << c.what;
        EXPECT_EQ(item_price(c.building, o, true), c.buys) << c.what;
    }
}

TEST_F(StoreTest, EachBuildingBuysItsOwnClasses)
{
    struct accept_case {
        int building;
        int tval, sval;
        int cost;
        bool taken;
    } cases[] = {
        {STORE_GENERAL, TV_FOOD, 0, 50, true},       {STORE_GENERAL, TV_POTION, 1, 50, false},
        {STORE_GENERAL, TV_FOOD, 0, 9, false},       // every shop refuses what is worth less than 10
        {STORE_ARMOURY, TV_BOOTS, 1, 50, true},      {STORE_ARMOURY, TV_SWORD, 0, 50, false},
        {STORE_WEAPONS, TV_SWORD, 0, 50, true},      {STORE_WEAPONS, TV_SHOT, 0, 50, true},
        {STORE_TEMPLE, TV_HAFTED, 1, 50, true},      {STORE_TEMPLE, TV_SWORD, 0, 50, false},
        {STORE_ALCHEMY, TV_POTION, 1, 50, true},     {STORE_ALCHEMY, TV_SCROLL, 9, 50, false},
        {STORE_MAGIC, TV_WAND, 4, 50, true},         {STORE_MAGIC, TV_FOOD, 0, 50, false},
        {STORE_BOOKS, TV_BOOK, 0, 50, true},         {STORE_BOOKS, TV_POTION, 1, 50, false},
        {STORE_BLACK_MARKET, TV_FOOD, 0, 50, true},  {STORE_HOME, TV_FOOD, 0, 0, true},
    };
    for (const accept_case& c : cases) {
        const object_record o = priced(c.tval, c.sval, c.cost);
        EXPECT_EQ(shop_accepts(c.building, o), c.taken) << c.building << " " << c.tval << ":" << c.sval;
    }
}

TEST_F(StoreTest, StockStacksWithinLimitsAndKeepsItsOrder)
{
    // Merging: a flask stack grows to 99 at most; a selling overflow says so.
    object_record flasks = priced(TV_FLASK, 0, 3, 60);
    EXPECT_EQ(store_carry(STORE_GENERAL, flasks, false), 0);
    flasks.note = static_cast<std::uint16_t>(intern_add("@x"));
    EXPECT_EQ(store_carry(STORE_GENERAL, flasks, true), 0);
    const building_record& s = buildings[STORE_GENERAL];
    EXPECT_EQ(s.stock_count, 1);
    EXPECT_EQ(s.stock[0].number, 99);
    EXPECT_EQ(s.stock[0].note, 0) << "the inscription is removed";
    EXPECT_TRUE(said("それだけ多くのアイテムを置くには場所が足りませんでした...", 12));

    // Order: class descending, then subclass ascending.
    store_carry(STORE_GENERAL, priced(TV_FOOD, 30, 5), false);
    store_carry(STORE_GENERAL, priced(TV_SHOT, 0, 5), false);
    store_carry(STORE_GENERAL, priced(TV_FOOD, 0, 5), false);
    ASSERT_EQ(s.stock_count, 4);
    EXPECT_EQ(s.stock[0].tval, TV_FOOD);
    EXPECT_EQ(s.stock[0].sval, 0);
    EXPECT_EQ(s.stock[1].sval, 30);
    EXPECT_EQ(s.stock[2].tval, TV_FLASK);
    EXPECT_EQ(s.stock[3].tval, TV_SHOT);

    // A shop refuses what is worthless; a full shop refuses anything new.
    EXPECT_EQ(store_carry(STORE_GENERAL, priced(TV_CLOAK, 1, 0), false), -1);
    building_record& full = buildings[STORE_ARMOURY];
    for (int i = 0; i < STORE_STOCK_MAX; i++) {
        object_record boots = priced(TV_BOOTS, 1, 100 + i);
        boots.toac = static_cast<std::int16_t>(i);  // no two stack
        ASSERT_GE(store_carry(STORE_ARMOURY, boots, false), 0);
    }
    EXPECT_EQ(full.stock_count, STORE_STOCK_MAX);
    EXPECT_FALSE(store_has_room_for(STORE_ARMOURY, priced(TV_HELM, 1, 50)));
    EXPECT_EQ(store_carry(STORE_ARMOURY, priced(TV_HELM, 1, 50), false), -1);
    object_record more = full.stock[5];
    EXPECT_TRUE(store_has_room_for(STORE_ARMOURY, more)) << "a stack to merge with is room";
}

TEST_F(StoreTest, TurnoverKeepsEveryShopBetweenSixAndEighteen)
{
    stock_stores();
    for (int pass = 0; pass < 40; pass++) {
        for (int b = 0; b < BUILDING_COUNT; b++) {
            turnover_stock(b);
            const int n = buildings[static_cast<std::size_t>(b)].stock_count;
            if (building_is_shop(b)) {
                EXPECT_GE(n, 6) << "building " << b;
                EXPECT_LE(n, 18) << "building " << b;
            } else {
                EXPECT_EQ(n, 0) << "the home and the guild keep no made stock";
            }
        }
    }
    // Every made item is fully known, from a store, and worth something.
    for (int b = 0; b < BUILDING_COUNT; b++)
        for (int i = 0; i < buildings[static_cast<std::size_t>(b)].stock_count; i++) {
            const object_record& o = buildings[static_cast<std::size_t>(b)].stock[static_cast<std::size_t>(i)];
            EXPECT_TRUE(o.ident & IDENT_KNOWN);
            EXPECT_EQ(o.origin, ORIGIN_STORE);
            EXPECT_GT(object_worth(o), 0);
        }
}

TEST_F(StoreTest, TurnoverEndsWhenNothingCanBeMade)
{
    // A kind list of one worthless kind: creation fails every time and the
    // fill gives up instead of trying for ever.
    building_record& s = buildings[STORE_GENERAL];
    const int k = kind(TV_FOOD, 0);
    kind_info[k].cost = 0;
    const std::int16_t kept_count = s.kind_count;
    const auto kept_list = s.kind_list;
    s.kind_count = 1;
    s.kind_list[0] = static_cast<std::int16_t>(k);
    turnover_stock(STORE_GENERAL);
    EXPECT_EQ(s.stock_count, 0);
    s.kind_count = kept_count;
    s.kind_list = kept_list;
}

TEST_F(StoreTest, KindListsHoldEveryEntryOfTheirRows)
{
    // The general store's row lists 40 entries, the bookstore's 34; the
    // black market, the home and the guild have none.
    EXPECT_EQ(buildings[STORE_GENERAL].kind_count, 40);
    EXPECT_EQ(buildings[STORE_BOOKS].kind_count, 34);
    EXPECT_EQ(buildings[STORE_BLACK_MARKET].kind_count, 0);
    EXPECT_EQ(buildings[STORE_HOME].kind_count, 0);
    EXPECT_EQ(buildings[STORE_GUILD].kind_count, 0);
    // The first five entries of the general store are one kind, repeated.
    const int rations = kind(80, 32);
    for (int i = 0; i < 5; i++) EXPECT_EQ(buildings[STORE_GENERAL].kind_list[static_cast<std::size_t>(i)], rations);
}

TEST_F(StoreTest, NewOwnersDifferAndMarkDownTheStock)
{
    building_record& s = buildings[STORE_WEAPONS];
    object_record plain = priced(TV_SWORD, 0, 100);
    object_record cheap = priced(TV_SWORD, 1, 100);
    cheap.discount = 25;
    store_carry(STORE_WEAPONS, plain, false);
    store_carry(STORE_WEAPONS, cheap, false);
    for (int i = 0; i < 30; i++) {
        const int before = s.owner;
        replace_owner(STORE_WEAPONS);
        EXPECT_NE(s.owner, before);
        EXPECT_LT(s.owner, limits->owners_per_store);
    }
    for (int i = 0; i < s.stock_count; i++)
        EXPECT_EQ(s.stock[static_cast<std::size_t>(i)].discount, s.stock[static_cast<std::size_t>(i)].sval == 0 ? 40 : 25);

    // With one owner per building the owner stays (and the draw ends).
    limits_entry& l = const_cast<limits_entry&>(*limits);
    const std::uint16_t per = l.owners_per_store;
    l.owners_per_store = 1;
    s.owner = 0;
    replace_owner(STORE_WEAPONS);
    EXPECT_EQ(s.owner, 0);
    l.owners_per_store = per;
}

TEST_F(StoreTest, StoresAreKeptOnlyWhileInTheDungeon)
{
    set_option(opt::cheat_wizard, true);
    game_turn = 10000;
    player.food = 5000;
    player.depth = 0;
    world_tick();
    EXPECT_FALSE(said("店を更新しています...", 12));
    player.depth = 1;
    world_tick();
    EXPECT_TRUE(said("店を更新しています...", 12));
    EXPECT_GE(buildings[STORE_ALCHEMY].stock_count, 6) << "an empty shop was filled";
    EXPECT_EQ(buildings[STORE_HOME].stock_count, 0);
    const int count = message_count();
    game_turn = 10010;
    world_tick();
    EXPECT_FALSE(message_count() > count && said("店を更新しています...", message_count() - count));
}

TEST_F(StoreTest, NewStockQuantitiesAndDiscounts)
{
    // Something worth 4 or less is never discounted; a dear weapon comes
    // alone; cheap food comes by the dozen at most 1 + 6 x 4.
    for (int i = 0; i < 200; i++) {
        object_record bread = priced(TV_FOOD, 0, 3);
        mass_produce(&bread);
        EXPECT_EQ(bread.discount, 0);
        EXPECT_GE(bread.number, 1);
        EXPECT_LE(bread.number, 25);
        object_record sword = priced(TV_SWORD, 0, 5000);
        mass_produce(&sword);
        EXPECT_EQ(sword.number, 1);
        EXPECT_TRUE(sword.discount == 0 || sword.discount == 10 || sword.discount == 25 || sword.discount == 50 ||
                    sword.discount == 75 || sword.discount == 90);
    }
}

} // namespace
