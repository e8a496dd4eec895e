// A small world for the character tests: one race table and one class table
// held in memory (the globals are restored afterwards), worn items the test
// puts into equipment slots, a main terminal, and hand-made levels drawn
// from rows of text.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <cstring>
#include <string>
#include <vector>

#include "core/term.h"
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

struct PlayerFixture : ::testing::Test {
    terminal term{};
    std::array<p_race_entry, 3> races{};
    std::array<p_class_entry, 2> classes{};
    info_header saved_race_head{}, saved_class_head{};
    p_race_entry* saved_races = nullptr;
    p_class_entry* saved_classes = nullptr;

    static int extra(int code, int value)
    {
        // Nothing more will come when the game waits: reads give escape.
        if (code == TERM_XTRA_EVENT && value) return -1;
        return 0;
    }

    void SetUp() override
    {
        term_create(&term, 80, 24, 256);
        term.extra_hook = extra;
        term_windows[0] = &term;
        term_screen = &term;
        term_current = nullptr;
        term_activate(&term);
        term_clear();
        options_reset();
        init_messages();
        input_closed = false;
        pending_keys = nullptr;
        flush_requested = read_raw = read_poll = awaiting_command = in_macro = in_special = false;
        screen_depth = 0;
        screen_busy = 0;
        character_ready = true;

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

        player = player_record{};
        player.lev = player.level_max = 1;
        player.food = 5000;
        set_stats(10);
    }

    void TearDown() override
    {
        equipment_source = nullptr;
        p_race_head = saved_race_head;
        p_class_head = saved_class_head;
        p_race_info = saved_races;
        p_class_info = saved_classes;
        term_windows[0] = nullptr;
        term_screen = nullptr;
        term_destroy(&term);
        term_current = nullptr;
        character_ready = false;
        screen_busy = 0;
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

    // Row y of the screen as Shift-JIS bytes, trailing blanks removed.
    std::string row(int y)
    {
        std::string s;
        for (int x = 0; x < term.width; x++) {
            std::uint8_t a, c;
            term_cell(x, y, &a, &c);
            s.push_back(c ? static_cast<char>(c) : ' ');
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // The colour of a cell.
    std::uint8_t colour(int y, int x)
    {
        std::uint8_t a, c;
        term_cell(x, y, &a, &c);
        return a & TERM_COLOUR_MASK;
    }

    // A level from rows of text: '#' granite, '%' a mineral vein, '.' floor,
    // '+' a closed door, '\'' an open door, '<' '>' stairs, 'S' a secret
    // door, '@' the player on floor. Every grid is remembered unless the row
    // marks it unknown with a lower-case letter: 'x' unknown granite, ','
    // unknown floor. Known grids are in sight too.
    void make_level(const std::vector<std::string>& rows)
    {
        wipe_level_grids();
        player.level_height = static_cast<std::uint8_t>(rows.size());
        player.level_width = static_cast<std::uint8_t>(rows[0].size());
        player.pos_y = player.pos_x = -1;
        for (int y = 0; y < static_cast<int>(rows.size()); y++) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
                char c = rows[y][x];
                int feat = FEAT_FLOOR;
                bool known = true;
                switch (c) {
                case '#': feat = FEAT_WALL_EXTRA; break;
                case 'x': feat = FEAT_WALL_EXTRA; known = false; break;
                case ',': known = false; break;
                case '%': feat = FEAT_MAGMA; break;
                case '+': feat = FEAT_DOOR; break;
                case '\'': feat = FEAT_OPEN; break;
                case '<': feat = FEAT_LESS; break;
                case '>': feat = FEAT_MORE; break;
                case 'S': feat = FEAT_SECRET; break;
                default: break;
                }
                set_grid_feat(y, x, feat);
                if (known) grid_flags[y][x] |= grid_remembered | grid_seen;
                if (c == '@') place_player(y, x);
            }
        }
    }
};

} // namespace player_test
