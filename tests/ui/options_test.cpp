// The option table, its pages, the packing of option bytes and the
// settings record.
#include "ui/options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

// Pins the option table, whose rows stand in group order: normal from 0, birth from 63, cheat from
// 82 and squelch from 91. A row number is the key everywhere: lookups return it, and group, place
// in the group, save word, save bit and menu page all follow from it. The later tests fill a
// player_settings record and read it back through the accessors and as raw bytes. Birth options
// are held twice, in birth_next and birth_in_force, and birth_options_take has to run before a
// change made with option_set reaches the second copy.
TEST(Options, TableRows)
{
    struct {
        int row;
        const char* name;
        std::uint32_t default_value;
        const char* description;
    } cases[] = {
        {0, "rogue_like_commands", 0, "ローグ風キー配置を使用する"},
        {1, "quick_messages", 1, "クイック・メッセージを使用する"},
        {51, "auto_more", 0, "自動的に '-続く-' を飛ばす"},
        {62, "allow_prefix_colors", 1, "アイテムの色を材質で決定する"},
        {63, "birth_point_based", 0, "ポイントによるステータス設定を行う"},
        {65, "birth_preserve", 1, "レベル移動時に伝説のアイテムを保存する"},
        {81, "birth_weighted_roller", 0, "重みを指定してステータス設定を行う"},
        {82, "cheat_peek", 0, "アイテムの生成をのぞき見る"},
        {90, "cheat_no_respawn", 0, "新しいモンスターを生成しない"},
        {91, "squelch_junk", 1, "価値が $0 のアイテムは破壊する"},
        {92, "auto_squelch", 0, "破壊設定したアイテムを自動破壊する"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(option_table[c.row].name, c.name);
        EXPECT_EQ(option_table[c.row].default_value, c.default_value) << c.name;
        EXPECT_STREQ(option_table[c.row].description, c.description) << c.name;
        EXPECT_EQ(option_find(c.name), c.row);
    }
    // The table has one row more than option_count, and its null name closes it.
    EXPECT_EQ(option_table[option_count].name, nullptr);

    std::set<std::string> names;
    for (int row = 0; row < option_count; ++row) {
        // ASSERT rather than EXPECT, because the name becomes a std::string below and that must
        // not be built from a null pointer.
        ASSERT_NE(option_table[row].name, nullptr) << row;
        ASSERT_NE(option_table[row].description, nullptr) << row;
        EXPECT_LE(option_table[row].default_value, 1u) << row;
        names.insert(option_table[row].name);
    }
    // The set drops duplicates, so two rows sharing a name would leave it smaller than the table.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(option_count));
    EXPECT_EQ(option_row(opt::depth_in_feet), 8);
    EXPECT_EQ(option_row(opt::birth_ironman), 66);
    EXPECT_EQ(option_row(opt::cheat_wizard), 89);
}

TEST(Options, LookupByName)
{
    EXPECT_EQ(option_find("no_such_option"), -1);
    // Case counts in a lookup: auto_more is row 51, but this spelling finds nothing.
    EXPECT_EQ(option_find("Auto_More"), -1);
    EXPECT_EQ(option_find(""), -1);
    // A null name is an ordinary miss, not an error.
    EXPECT_EQ(option_find(nullptr), -1);
    EXPECT_EQ(option_find_in_group(OPTION_NORMAL, "disturb_minor"), 22);
    // The result is the row in the whole table, not the place in the group: 66, although the
    // option is number 3 among the birth options.
    EXPECT_EQ(option_find_in_group(OPTION_BIRTH, "birth_ironman"), 66);
    EXPECT_EQ(option_find_in_group(OPTION_SQUELCH, "auto_squelch"), 92);
    // The name exists in row 66, but a search confined to another group must not find it.
    EXPECT_EQ(option_find_in_group(OPTION_NORMAL, "birth_ironman"), -1);
    EXPECT_EQ(option_find_in_group(OPTION_BIRTH, "cheat_live"), -1);
}

TEST(Options, GroupsAndSavefilePacking)
{
    struct {
        int row;
        option_group group;
        // The index counts from the group's first row and a save word holds 16 options, so word is
        // index / 16 and bit is index % 16. Row 81 is birth option 81 - 63 = 18, hence word 1, bit
        // 2. Numbering starts again in each group, so rows 0, 63, 82 and 91 share word 0, bit 0
        // and the group is needed to tell them apart.
        int index, word, bit;
    } cases[] = {
        {0, OPTION_NORMAL, 0, 0, 0},    {15, OPTION_NORMAL, 15, 0, 15},  {16, OPTION_NORMAL, 16, 1, 0},
        {62, OPTION_NORMAL, 62, 3, 14}, {63, OPTION_BIRTH, 0, 0, 0},     {79, OPTION_BIRTH, 16, 1, 0},
        {81, OPTION_BIRTH, 18, 1, 2},   {82, OPTION_CHEAT, 0, 0, 0},     {90, OPTION_CHEAT, 8, 0, 8},
        {91, OPTION_SQUELCH, 0, 0, 0},  {92, OPTION_SQUELCH, 1, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(option_group_of(c.row), c.group) << c.row;
        EXPECT_EQ(option_group_index(c.row), c.index) << c.row;
        EXPECT_EQ(option_save_word(c.row), c.word) << c.row;
        EXPECT_EQ(option_save_bit(c.row), c.bit) << c.row;
    }
}

TEST(Options, EveryOptionIsOnExactlyOnePageOfItsGroup)
{
    std::array<int, option_count> seen{};
    for (int page = 0; page < option_page_count; ++page) {
        // Pages 0 to 4 hold normal options, page 5 the cheats and the rest the birth options. No
        // page is given to the squelch group.
        const option_group group = page < 5 ? OPTION_NORMAL : page == 5 ? OPTION_CHEAT : OPTION_BIRTH;
        bool ended = false;
        for (int slot = 0; slot < option_page_slots; ++slot) {
            const int row = option_page_row(page, slot);
            if (row < 0) {
                ended = true;
                // The loop goes on after an empty slot instead of stopping, so that an entry
                // behind a gap is caught.
                continue;
            }
            EXPECT_FALSE(ended) << "entry after an empty slot on page " << page;
            EXPECT_EQ(option_group_of(row), group) << page << ":" << slot;
            ++seen[row];
        }
        ASSERT_NE(option_page_title[page], nullptr);
    }
    // A count of 0 means the option can't be reached from a page, and 2 means it is listed twice.
    for (int row = 0; row < first_squelch_option; ++row) EXPECT_EQ(seen[row], 1) << option_table[row].name;
    EXPECT_EQ(seen[91] + seen[92], 0);

    // Page 0 is full; its first rows are in display order.
    EXPECT_NE(option_page[0][15], option_page_empty);
    EXPECT_EQ(option_page_row(0, 1), option_row(opt::use_command));
    EXPECT_EQ(option_page_row(5, 0), option_row(opt::cheat_debug));
    EXPECT_EQ(option_page_row(7, 4), option_row(opt::birth_ironman));
    EXPECT_EQ(option_page_row(8, 4), -1);
    EXPECT_EQ(option_page_row(9, 0), -1);
    // Slot 15 is the last one, so 16 must be refused instead of running on into page 1.
    EXPECT_EQ(option_page_row(0, 16), -1);
    EXPECT_STREQ(option_page_title[5], "詐欺オプション");
}

TEST(Options, ResetAndReadBack)
{
    player_settings s;
    // The filler is neither 0 nor 1, so a field that options_reset forgets shows up in the checks
    // below.
    std::memset(&s, 0x5A, sizeof(s));
    options_reset(s);
    EXPECT_STREQ(s.full_name, "");
    EXPECT_EQ(s.reserved, 0);
    for (int row = 0; row < option_count; ++row) {
        // Cheats start off whatever default the table gives them; the other groups follow the
        // table.
        const bool expected = option_group_of(row) == OPTION_CHEAT ? false : option_table[row].default_value != 0;
        EXPECT_EQ(option_on(s, row), expected) << option_table[row].name;
        EXPECT_EQ(*option_setting(s, row), expected ? 1 : 0) << option_table[row].name;
    }
    // Equal copies mean that no birth change is pending after a reset.
    for (int k = 0; k < birth_option_count; ++k) EXPECT_EQ(s.birth_next[k], s.birth_in_force[k]);
    for (int c = 0; c < cheat_option_count; ++c) EXPECT_EQ(s.cheat_marks[c], 0);
    for (int w = 0; w < window_count; ++w) EXPECT_EQ(s.window_flags[w], 0);
    EXPECT_EQ(s.hp_warning, 0);
    EXPECT_EQ(s.delay_factor, 0);
    // Rows outside 0 to option_count - 1 have no setting: the pointer is null and option_set
    // reports false.
    EXPECT_EQ(option_setting(s, -1), nullptr);
    EXPECT_EQ(option_setting(s, option_count), nullptr);
    EXPECT_FALSE(option_set(s, option_count, true));
}

TEST(Options, BirthOptionsChangeOnlyTheNextCharacter)
{
    options_reset(settings);
    const int ironman = option_row(opt::birth_ironman);
    EXPECT_TRUE(option_set(settings, ironman, true));
    // The array starts at the group's first row, so ironman is entry 66 - 63 = 3.
    EXPECT_EQ(settings.birth_next[ironman - first_birth_option], 1);
    EXPECT_FALSE(option_on(opt::birth_ironman));  // the game tests the copy in force
    birth_options_take(settings);
    EXPECT_TRUE(option_on(opt::birth_ironman));

    EXPECT_TRUE(option_set(settings, option_row(opt::auto_more), true));
    EXPECT_TRUE(option_on(opt::auto_more));
    // The record's byte layout is fixed: auto_more, row 51, must be byte 115. A field inserted
    // ahead of the options would shift it.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&settings)[64 + 51], 1);  // byte 64+n
    EXPECT_TRUE(option_set(settings, option_row(opt::cheat_live), true));
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&settings)[165 + 4], 1);  // byte 165+c
    // Switching a cheat on leaves its mark alone; the two are separate arrays.
    EXPECT_EQ(settings.cheat_marks[4], 0);

    // set_option writes what option_on reads, for every group.
    for (opt id : {opt::use_old_target, opt::birth_no_stores, opt::cheat_know, opt::auto_squelch}) {
        set_option(id, true);
        EXPECT_TRUE(option_on(id)) << option_table[option_row(id)].name;
        set_option(id, false);
        EXPECT_FALSE(option_on(id)) << option_table[option_row(id)].name;
    }
    set_option(opt::birth_no_stores, true);
    // For a birth option set_option writes the copy in force and leaves birth_next as it was, the
    // reverse of option_set above.
    EXPECT_EQ(settings.birth_next[option_row(opt::birth_no_stores) - first_birth_option], 0);
    // The record is global, so the defaults are put back for whatever test runs next.
    options_reset(settings);
}

TEST(Options, Windows)
{
    EXPECT_STREQ(window_name[0], "Duskdelve");
    EXPECT_STREQ(window_name[7], "Term-7");
    EXPECT_STREQ(window_flag_name[0], "持ち物/装備一覧");
    EXPECT_STREQ(window_flag_name[10], "部屋の様子");
    // Bits from window_content_count upwards have no content, and their names are null, so a
    // caller must check before printing one.
    for (int bit = window_content_count; bit < window_flag_bits; ++bit) EXPECT_EQ(window_flag_name[bit], nullptr);
    EXPECT_STREQ(window_flag_unused, "(未使用)");
}
