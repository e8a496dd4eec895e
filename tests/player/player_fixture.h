// A small world for the character tests on the shared library's terminal:
// one race table and one class table held in memory (the globals are
// restored afterwards), worn items the test puts into equipment slots, and
// levels whose grids the character knows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <cstring>
#include <string>
#include <vector>

#include "core/term.h"
#include "tests/support/support.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "player/bonus.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"

namespace player_test {

// Equipment the bonus calculation reads through equipment_source.
inline std::array<worn_item, INVEN_TOTAL> worn{};
inline std::array<bool, INVEN_TOTAL> worn_here{};

inline bool worn_source(int slot, worn_item* out)
{
    if (!worn_here[slot]) return false;
    *out = worn[slot];
    return true;
}

// Fills a record's array field from a list.
template <typename T, std::size_t N>
void set_values(T (&field)[N], std::initializer_list<int> values)
{
    std::size_t i = 0;
    for (int v : values)
        if (i < N) field[i++] = static_cast<T>(v);
    for (; i < N; i++) field[i] = 0;
}

// A plain worn object of a class and weight (tenths of a pound).
inline worn_item item(int tval, int weight)
{
    worn_item o{};
    o.tval = static_cast<std::uint8_t>(tval);
    o.weight = static_cast<std::int16_t>(weight);
    o.known = true;
    o.display_attr = TERM_WHITE;
    o.display_char = '|';
    return o;
}

// Names for the in-memory records: offset 1 "Testling", 10 "Tester".
inline char test_names[] = "\0Testling\0Tester\0Winged\0Fiend";
constexpr std::uint32_t NAME_RACE = 1, NAME_CLASS = 10, NAME_WINGED = 17, NAME_FIEND = 24;

struct PlayerFixture : support::GameFixture {
    std::array<p_race_entry, 3> races{};
    std::array<p_class_entry, 2> classes{};
    info_header saved_race_head{}, saved_class_head{};
    p_race_entry* saved_races = nullptr;
    p_class_entry* saved_classes = nullptr;

    void SetUp() override
    {
        GameFixture::SetUp();
        saved_race_head = p_race_head;
        saved_class_head = p_class_head;
        saved_races = p_race_info;
        saved_classes = p_class_info;
        for (auto& r : races) {
            r = p_race_entry{};
            r.name = r.display_name = NAME_RACE;
        }
        races[1].name = races[1].display_name = NAME_WINGED;
        races[1].form_group = FORM_ANGEL;
        races[2].name = races[2].display_name = NAME_FIEND;
        races[2].form_group = FORM_DEMON;
        for (auto& c : classes) {
            c = p_class_entry{};
            c.name = c.display_name = NAME_CLASS;
        }
        p_race_info = races.data();
        p_class_info = classes.data();
        p_race_head.record_count = static_cast<std::uint16_t>(races.size());
        p_class_head.record_count = static_cast<std::uint16_t>(classes.size());
        p_race_head.name_pool = p_class_head.name_pool = test_names;
        p_race_head.name_pool_size = p_class_head.name_pool_size = sizeof(test_names);
        p_class_head.text_pool = test_names;
        p_class_head.text_pool_size = sizeof(test_names);

        worn_here.fill(false);
        equipment_source = worn_source;
        support::make_character(0, 0);
    }

    void TearDown() override
    {
        equipment_source = nullptr;
        p_race_head = saved_race_head;
        p_class_head = saved_class_head;
        p_race_info = saved_races;
        p_class_info = saved_classes;
        GameFixture::TearDown();
    }

    // Every statistic at one value (10: every table gives no bonus).
    void set_stats(int v)
    {
        player.stat_maximum.fill(static_cast<std::uint8_t>(v));
        player.stat_current.fill(static_cast<std::uint8_t>(v));
    }

    void wear(int slot, const worn_item& o)
    {
        worn[slot] = o;
        worn_here[slot] = true;
    }
    void take_off(int slot) { worn_here[slot] = false; }

    // A level from the common legend (tests/support/support.h) where every
    // grid is remembered and in sight, unless a lower-case letter marks it
    // unknown: 'x' unknown granite, ',' unknown floor.
    static void make_level(const std::vector<std::string>& rows)
    {
        support::make_level(rows, grid_remembered | grid_seen,
                            {{'x', FEAT_WALL_EXTRA, 0, false}, {',', FEAT_FLOOR, 0, false}});
    }
};

} // namespace player_test
