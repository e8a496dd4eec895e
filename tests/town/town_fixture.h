// The town tests' world: every shipped edit file compiled once per suite, a
// main terminal whose keys arrive when the game waits, a plain lit room
// with the character in it, and the kinds, owners, price table, quests and
// buildings put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/random.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "tests/support/files.h"
#include "tests/support/support.h"
#include "town/quest.h"
#include "town/store.h"
#include "world/cave.h"
#include "world/generate.h"

namespace town_test {

struct TownFixture : support::GameFixture {
    std::vector<kind_entry> saved_kinds;
    std::vector<shop_own_entry> saved_owners;
    std::vector<cost_adj_entry> saved_prices;
    std::vector<quest_entry> saved_quests;
    std::vector<unique_entry> saved_uniques;

    static void SetUpTestSuite()
    {
        support::load_shipped_data();
        init_monsters();
        if (!object_list_ready()) init_object_list();
        init_stores();
    }
    static void TearDownTestSuite()
    {
        support::free_shipped_data();
        init_stores();  // no kinds: the buildings are not ready
    }

    void SetUp() override
    {
        GameFixture::SetUp();
        saved_kinds.assign(kind_info, kind_info + kind_head.record_count);
        saved_owners.assign(shop_own_info, shop_own_info + shop_own_head.record_count);
        saved_prices.assign(cost_adj_info, cost_adj_info + cost_adj_head.record_count);
        saved_quests.assign(quest_info, quest_info + quest_head.record_count);
        saved_uniques.assign(unique_info, unique_info + unique_head.record_count);
        set_option(opt::auto_more, true);
        set_option(opt::show_weights, false);
        quick_mode = false;
        seed_complex(2024);
        for (building_record& b : buildings) {
            b.owner = 0;
            b.stock_count = 0;
            b.stock.fill(object_record{});
        }
        clear_object_list();
        wipe_inventory();
        player.lev = 1;
        player.stat_effective.fill(20);  // charisma index 20: a charisma part of 100
        player.gold = 1000;
        player.depth = 0;
        level_ready = false;
        generate_plain_level(12, 30);
        place_player(5, 10);
        level_ready = true;
        object_level = 5;
    }
    void TearDown() override
    {
        std::copy(saved_kinds.begin(), saved_kinds.end(), kind_info);
        std::copy(saved_owners.begin(), saved_owners.end(), shop_own_info);
        std::copy(saved_prices.begin(), saved_prices.end(), cost_adj_info);
        std::copy(saved_quests.begin(), saved_quests.end(), quest_info);
        std::copy(saved_uniques.begin(), saved_uniques.end(), unique_info);
        for (building_record& b : buildings) b.stock_count = 0;
        wipe_monsters();
        clear_object_list();
        wipe_inventory();
        level_ready = false;
        current_building = -1;
        GameFixture::TearDown();
    }

    static int kind(int tval, int sval) { return support::kind_index(tval, sval); }
    // A known, aware object of a kind whose cost is set to `cost` gold.
    static object_record priced(int tval, int sval, int cost, int number = 1)
    {
        const int k = kind(tval, sval);
        kind_info[k].cost = cost;
        kind_info[k].aware = 1;
        object_record o{};
        prepare_object(&o, k);
        o.number = static_cast<std::uint8_t>(number);
        mark_object_known(&o);
        return o;
    }
    // The owner of a building set to a race, greed and purse.
    static void set_owner(int b, int race, int greed, int purse)
    {
        buildings[static_cast<std::size_t>(b)].owner = 0;
        shop_own_entry& e = shop_own_info[b * limits->owners_per_store];
        e.owner_race = static_cast<std::uint8_t>(race);
        e.greed = static_cast<std::uint8_t>(greed);
        e.purse = static_cast<std::int16_t>(purse);
    }
    // The race price table's entry for this owner race and the character's race.
    static void set_race_price(int owner_race, int adjust)
    {
        cost_adj_info[owner_race * p_race_head.record_count + player.race].adjust = static_cast<std::uint8_t>(adjust);
    }
    static std::string name_of(const object_record& o)
    {
        char buf[256];
        describe_object(buf, sizeof(buf), o, true, DESC_FULL);
        return buf;
    }
    // Every key of a text form, one burst each (so each read waits for one).
    void press(const char* text) { burst(text); }
};

} // namespace town_test
