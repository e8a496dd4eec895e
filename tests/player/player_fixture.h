// A small world for the character tests on the shared library's terminal:
// one race table, one class table and one object kind table held in memory
// (the globals are restored afterwards), worn items the test puts into
// equipment slots as real objects, and levels whose grids the character
// knows.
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
#include "data/object_info.h"
#include "data/player_info.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/bonus.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"

namespace player_test {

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
// The one name every in-memory object kind has.
inline char kind_names[] = "\0試作品";
constexpr std::uint32_t NAME_KIND = 1;

struct PlayerFixture : support::GameFixture {
    std::array<p_race_entry, 3> races{};
    std::array<p_class_entry, 2> classes{};
    // Kind slot + 1 belongs to the object in inventory slot `slot`.
    std::array<kind_entry, INVEN_TOTAL + 1> kinds{};
    info_header saved_race_head{}, saved_class_head{}, saved_kind_head{};
    p_race_entry* saved_races = nullptr;
    p_class_entry* saved_classes = nullptr;
    kind_entry* saved_kinds = nullptr;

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

        saved_kind_head = kind_head;
        saved_kinds = kind_info;
        kinds.fill(kind_entry{});
        kind_info = kinds.data();
        kind_head.record_count = static_cast<std::uint16_t>(kinds.size());
        kind_head.name_pool = kind_names;
        kind_head.name_pool_size = sizeof(kind_names);
        inventory.fill(object_record{});
        support::make_character(0, 0);
    }

    void TearDown() override
    {
        inventory.fill(object_record{});
        kind_head = saved_kind_head;
        kind_info = saved_kinds;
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

    // Puts into a slot an object whose kind has the worn item's numbers; the
    // object code then shows the bonus calculation exactly that item.
    void wear(int slot, const worn_item& w)
    {
        kind_entry& k = kinds[static_cast<std::size_t>(slot) + 1];
        k = kind_entry{};
        k.name = k.display_name = NAME_KIND;
        k.tval = w.tval;
        k.sval = w.sval;
        k.weight = w.weight;
        for (int i = 0; i < 3; i++) k.flags[i] = w.flags[i];
        k.ac = w.ac;
        k.dice = w.dice;
        k.sides = w.sides;
        for (int i = 0; i < PY_RESIST_COUNT && i < resist_count; i++) k.resists[i] = w.resist[i];
        k.default_attr = k.display_attr = w.display_attr;
        k.default_char = k.display_char = w.display_char;
        k.aware = 1;
        object_record& o = inventory[static_cast<std::size_t>(slot)];
        o = object_record{};
        o.kind = static_cast<std::int16_t>(slot + 1);
        o.tval = w.tval;
        o.sval = w.sval;
        o.number = 1;
        o.pval = w.pval;
        o.tohit = w.to_hit;
        o.toac = w.to_ac;
        o.timeout = static_cast<std::int16_t>(w.fuel);
        if (w.known) o.ident = IDENT_KNOWN;
    }
    void take_off(int slot) { inventory[static_cast<std::size_t>(slot)] = object_record{}; }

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
