// The building screen: the shop's page (prices, the few-for-a-gold form,
// greyed prices), buying with its total and the refusals for too little
// gold or a full pack, selling with the offer capped by the owner's purse
// and the identification it brings, the home's storage and pages, and the
// commands refused inside.
#include "tests/town/town_fixture.h"

#include "core/text.h"
#include "data/world_info.h"
#include "world/cave.h"

namespace {

using town_test::TownFixture;

struct StoreScreenTest : TownFixture {
    // The player stands on a building's entrance, and that building's owner
    // asks the value itself (greed 100, factor 200) and pays up to a purse.
    void stand_at(int b, int purse = 30000)
    {
        set_grid_feat(player.pos_y, player.pos_x, FEAT_SHOP_HEAD + b);
        player.race = 0;
        set_owner(b, 0, 100, purse);
        set_race_price(0, 100);
    }
    // Visits the building with these key bursts, one burst per wait.
    void visit(std::initializer_list<const char*> keys)
    {
        for (const char* k : keys) burst(k);
        enter_building();
    }
    static int count_in_pack(int k_idx)
    {
        int n = 0;
        for (int i = 0; i < INVEN_PACK; i++)
            if (inventory[static_cast<std::size_t>(i)].kind == k_idx) n += inventory[static_cast<std::size_t>(i)].number;
        return n;
    }
};

TEST_F(StoreScreenTest, ThePageShowsOwnerPricesAndGold)
{
    stand_at(STORE_GENERAL);
    store_carry(STORE_GENERAL, priced(TV_FOOD, 30, 50, 3), false);   // 50 tenths: 5 gold
    store_carry(STORE_GENERAL, priced(TV_SHOT, 0, 3, 20), false);    // 3 tenths: three for a gold piece
    store_carry(STORE_GENERAL, priced(TV_LIGHT, 1, 20000), false);   // dearer than the purse of 1000
    current_building = STORE_GENERAL;
    player.gold = 1000;
    display_store();
    const std::string title = row(3);
    EXPECT_NE(title.find(info_name(shop_own_head, building_owner(STORE_GENERAL).display_name)), std::string::npos);
    EXPECT_NE(title.find("雑貨屋 (30000)"), std::string::npos);
    EXPECT_NE(row(5).find("商品の一覧"), std::string::npos);
    EXPECT_NE(row(19).find("手持ちのお金:       1000"), std::string::npos);
    EXPECT_EQ(row(6).substr(0, 3), "a) ");
    EXPECT_EQ(row(6).substr(row(6).size() - 9), "        5");
    EXPECT_EQ(row(8).substr(row(8).size() - 9), "  3つで 1");
    // 20000 tenths is 2000 gold: more than the 1000 carried, so grey.
    EXPECT_EQ(row(7).substr(row(7).size() - 9), "     2000");
    std::uint8_t attr, ch;
    term_cell(76, 7, &attr, &ch);
    EXPECT_EQ(attr & 0x0F, TERM_L_DARK);
    term_cell(76, 6, &attr, &ch);
    EXPECT_EQ(attr & 0x0F, TERM_WHITE);
    current_building = -1;
}

TEST_F(StoreScreenTest, BuyingPaysTheTotalAndFillsThePack)
{
    stand_at(STORE_GENERAL);
    const object_record bread = priced(TV_FOOD, 30, 13, 10);  // 13 tenths each
    store_carry(STORE_GENERAL, bread, false);
    player.gold = 100;
    // p, item a, quantity 4, accept; then leave.
    visit({"p", "a", "4\r", "\r", "\e"});
    // (13 x 4 + 9) / 10 = 6 gold.
    EXPECT_EQ(player.gold, 94);
    EXPECT_EQ(count_in_pack(bread.kind), 4);
    EXPECT_EQ(buildings[STORE_GENERAL].stock[0].number, 6);
    EXPECT_TRUE(said("4つの 固焼きパン(a)を $6 で買った。", 20));
    EXPECT_EQ(player.action_cost, 100) << "the visit costs a turn";
}

TEST_F(StoreScreenTest, TooLittleGoldOrAFullPackRefusesTheSale)
{
    stand_at(STORE_ARMOURY);
    store_carry(STORE_ARMOURY, priced(TV_BOOTS, 1, 500), false);  // 500 tenths: 50 gold
    player.gold = 49;
    visit({"p", "a", "\e"});
    EXPECT_TRUE(said("お金が足りません。", 12));
    EXPECT_EQ(player.gold, 49);
    EXPECT_EQ(buildings[STORE_ARMOURY].stock_count, 1);

    // With the gold but a pack of 23 different stacks there is no room.
    player.gold = 5000;
    for (int i = 0; i < INVEN_PACK; i++) {
        object_record o = priced(TV_SWORD, 0, 10);
        o.toac = static_cast<std::int16_t>(i);
        pack_add(o);
    }
    visit({"p", "a", "\e"});
    EXPECT_TRUE(said("ザックにそのアイテムを入れる隙間がない。", 12));
    EXPECT_EQ(player.gold, 5000);
}

TEST_F(StoreScreenTest, SellingOffersAtMostThePurseAndIdentifies)
{
    stand_at(STORE_ALCHEMY, 5);  // pays at most 50 tenths for one item
    const int k = kind(TV_POTION, 1);
    kind_info[k].cost = 300;
    kind_info[k].aware = 0;
    object_record potions{};
    prepare_object(&potions, k);
    potions.number = 2;
    pack_add(potions);
    player.gold = 10;
    // s, pack item a, quantity 2, accept; leave.
    visit({"s", "a", "2\r", "\r", "\e"});
    // 2 x 50 / 10 = 10 gold for the pair.
    EXPECT_EQ(player.gold, 20);
    EXPECT_EQ(count_in_pack(k), 0);
    EXPECT_TRUE(kind_info[k].aware) << "selling identifies the kind";
    const building_record& s = buildings[STORE_ALCHEMY];
    ASSERT_EQ(s.stock_count, 1);
    EXPECT_EQ(s.stock[0].number, 2);
    // The unaware potion was guessed at 100; worth 300 (less than four
    // times the guess) it pleases the owner a little.
    bool happy = false;
    for (const char* t : {"すばらしい！", "君が天使に見えるよ！", "店主がクスクス笑っている。", "店主が大声で笑っている。"})
        happy |= said(t, 20);
    EXPECT_TRUE(happy);
}

TEST_F(StoreScreenTest, TorchesLeftInThePackKeepTheirFuelAfterSellingOrStoringSome)
{
    // Each torch burns its own fuel: parting with some of a stack, to a
    // shop or to the home, leaves the others' turns as they were.
    for (const int b : {STORE_GENERAL, STORE_HOME}) {
        wipe_inventory();
        stand_at(b);
        object_record torches = priced(TV_LIGHT, 0, 10, 5);
        torches.timeout = 3000;
        pack_add(torches);
        const int k = torches.kind;
        visit({b == STORE_HOME ? "d" : "s", "a", "2\r", "\r", "\r", "\e"});
        EXPECT_EQ(count_in_pack(k), 3) << "building " << b;
        for (int i = 0; i < INVEN_PACK; i++)
            if (inventory[static_cast<std::size_t>(i)].kind == k)
                EXPECT_EQ(inventory[static_cast<std::size_t>(i)].timeout, 3000) << "building " << b;
        const building_record& s = buildings[static_cast<std::size_t>(b)];
        ASSERT_EQ(s.stock_count > 0, true) << "building " << b;
        bool stocked = false;
        for (int i = 0; i < s.stock_count; i++)
            stocked |= s.stock[static_cast<std::size_t>(i)].kind == k && s.stock[static_cast<std::size_t>(i)].timeout == 3000;
        EXPECT_TRUE(stocked) << "building " << b;
    }
}

TEST_F(StoreScreenTest, ShopsRefuseWhatTheyDoNotBuyAndCursedWornItems)
{
    stand_at(STORE_BOOKS);
    pack_add(priced(TV_FOOD, 30, 50));
    visit({"s", "\e"});
    EXPECT_TRUE(said("欲しい物がないですねえ。", 12));

    stand_at(STORE_WEAPONS);
    object_record blade = priced(TV_SWORD, 0, 300);
    blade.ident = IDENT_CURSED;  // not known: the shop sees its worth, not its curse
    inventory[INVEN_WIELD] = blade;
    recount_inventory();
    visit({"s", "a", "\e"});
    EXPECT_TRUE(said("ふーむ、どうやらそれは呪われているようだね。", 12));
    EXPECT_TRUE(inventory[INVEN_WIELD].kind);
}

TEST_F(StoreScreenTest, TheHomeStoresTwoPagesAndGivesThemBack)
{
    stand_at(STORE_HOME);
    // Thirteen stacks: the home's list turns to a second page.
    for (int i = 0; i < 13; i++) {
        object_record o = priced(TV_SWORD, 0, 10 + i);
        o.toac = static_cast<std::int16_t>(i);
        pack_add(o);
    }
    std::vector<const char*> keys;
    for (int i = 0; i < 13; i++) keys.insert(keys.end(), {"d", "a", "\r"});
    for (const char* k : keys) burst(k);
    burst(" ");
    burst("\e");
    enter_building();
    EXPECT_EQ(player.pack_count, 0);
    EXPECT_EQ(buildings[STORE_HOME].stock_count, 13);
    EXPECT_EQ(home_item_count(), 13);

    // The second page holds the thirteenth item alone, as "a)".
    current_building = STORE_HOME;
    store_top = STORE_PAGE;
    display_store();
    EXPECT_NE(row(5).find("(2ページ)"), std::string::npos);
    EXPECT_EQ(row(6).substr(0, 3), "a) ");
    EXPECT_EQ(row(7), "   -続く-");
    current_building = -1;

    // Taking one back from the second page.
    visit({" ", "g", "a", "\e"});
    EXPECT_EQ(player.pack_count, 1);
    EXPECT_EQ(buildings[STORE_HOME].stock_count, 12);

    // A full home refuses more.
    for (int i = 0; buildings[STORE_HOME].stock_count < STORE_STOCK_MAX; i++) {
        object_record o = priced(TV_HELM, 1, 10 + i);
        o.toac = static_cast<std::int16_t>(i);
        home_carry(o);
    }
    object_record odd = priced(TV_BOOTS, 1, 10);
    pack_add(odd);
    visit({"d", "a", "\e"});
    EXPECT_TRUE(said("我が家にはもう置く場所がない。", 12));
}

TEST_F(StoreScreenTest, WhatOverflowsInTheHomeIsStoredAndThePackBroughtUpToDate)
{
    stand_at(STORE_HOME);
    for (int i = 0; i < INVEN_PACK; i++) {
        object_record o = priced(TV_SWORD, 0, 10 + i);
        o.toac = static_cast<std::int16_t>(i);
        pack_add(o);
    }
    pack_add(priced(TV_BOOTS, 1, 10));
    ASSERT_TRUE(inventory[INVEN_PACK].kind) << "the pack is over full";
    flush_pending();
    const int boots = kind(TV_BOOTS, 1);

    // At the wait after the first command the boots are in the home, and
    // the bonuses and the pack's notices have been worked out again.
    std::uint32_t update = 0, notice = 0;
    int stocked = 0;
    capture_at_wait(2, [&] {
        update = player.pending_update;
        notice = player.pending_notice;
        stocked = buildings[STORE_HOME].stock_count;
    });
    visit({"Z", "\e"});
    EXPECT_EQ(stocked, 1);
    EXPECT_EQ(buildings[STORE_HOME].stock[0].kind, boots);
    EXPECT_FALSE(inventory[INVEN_PACK].kind);
    EXPECT_TRUE(said("ザックからアイテムがあふれてしまった！", 12));
    EXPECT_EQ(update & PU_BONUS, 0u) << "the bonuses were left stale";
    EXPECT_EQ(notice, 0u) << "the pack's notices were left waiting";
}

TEST_F(StoreScreenTest, AnEmptyShopAndAFullPackRefuseBuyingAndTaking)
{
    stand_at(STORE_ARMOURY);
    for (const char* command : {"p", "l"}) {
        init_messages();
        visit({command, "\e"});
        EXPECT_TRUE(said("現在商品の在庫を切らしています。", 12)) << command;
    }

    // The home's item stays there when the pack has no room for it.
    for (int i = 0; i < INVEN_PACK; i++) {
        object_record o = priced(TV_SWORD, 0, 10);
        o.toac = static_cast<std::int16_t>(i);
        pack_add(o);
    }
    stand_at(STORE_HOME);
    home_carry(priced(TV_BOOTS, 1, 10));
    visit({"g", "a", "\e"});
    EXPECT_TRUE(said("ザックにそのアイテムを入れる隙間がない。", 12));
    EXPECT_EQ(buildings[STORE_HOME].stock_count, 1);
    EXPECT_EQ(player.pack_count, INVEN_PACK);
    EXPECT_FALSE(inventory[INVEN_PACK].kind);
}

TEST_F(StoreScreenTest, AnEmptyHomeAndUnknownKeysSaySo)
{
    stand_at(STORE_HOME);
    visit({"g", "Z", "\e"});
    EXPECT_TRUE(said("我が家には何も置いてありません。", 12));
    EXPECT_TRUE(said("そのコマンドは店の中では使えません。", 12));
    stand_at(STORE_GUILD);
    visit({"d", "\e"});
    EXPECT_TRUE(said("そのコマンドは冒険者ギルドの中では使えません。", 12));
    set_grid_feat(player.pos_y, player.pos_x, FEAT_FLOOR);
    enter_building();
    EXPECT_TRUE(said("ここには店がありません。", 12));
}

TEST_F(StoreScreenTest, TheHomeInTheDumpAndTheArtifactList)
{
    object_record o = priced(TV_SWORD, 0, 100);
    home_carry(o);
    EXPECT_FALSE(home_holds_artifact(3));
    o.a_idx = 3;
    home_carry(o);
    EXPECT_TRUE(home_holds_artifact(3));
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dump_home_lines(f), 2);
    std::rewind(f);
    char line[256];
    ASSERT_NE(std::fgets(line, sizeof(line), f), nullptr);
    EXPECT_EQ(std::string(line).substr(0, 3), "a) ");
    std::fclose(f);
}

} // namespace
