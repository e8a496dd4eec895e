// Shared by the world's tests, on the shared library's terminal: the world's
// edit files compiled from small texts in memory, and dark levels with lit
// grids drawn as rows of characters.
#pragma once

#include "core/random.h"
#include "core/term.h"
#include "tests/support/support.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/room_desc.h"
#include "world/trap.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace world_test {

// Every feature code with the glyphs the tests look for.
inline constexpr const char* terrain_text =
    "V:0.5.2\n"
    "N:0:nothing\nG: :w\n"
    "N:1:floor\nJ:床\nG:.:w\n"
    "N:2:up staircase\nG:<:w\n"
    "N:3:down staircase\nG:>:w\n"
    "N:4:open door\nG:':U\n"
    "N:5:broken door\nG:':u\n"
    "N:6:closed door\nG:+:U\n"
    "N:7:chest\nG:~:u\n"
    "N:8:quest chest\nG:~:y\n"
    "N:9:x\nG:?:v\nN:10:x\nG:?:v\nN:11:x\nG:?:v\nN:12:x\nG:?:v\nN:13:x\nG:?:v\nN:14:x\nG:?:v\nN:15:x\nG:?:v\n"
    "N:16:secret door\nM:24\nG:#:w\n"
    "N:17:rubble\nG:::u\n"
    "N:18:magma\nG:%:s\nN:19:quartz\nG:%:w\n"
    "N:20:magma h\nM:18\nG:%:s\nN:21:quartz h\nM:19\nG:%:w\n"
    "N:22:magma k\nG:*:o\nN:23:quartz k\nG:*:o\n"
    "N:24:granite\nG:#:w\nN:25:granite inner\nM:24\nG:#:w\nN:26:granite outer\nM:24\nG:#:w\n"
    "N:27:granite solid\nM:24\nG:#:w\n"
    "N:28:permanent\nG:#:W\nN:29:permanent inner\nM:28\nG:#:W\nN:30:permanent outer\nM:28\nG:#:W\n"
    "N:31:permanent solid\nM:28\nG:#:W\n"
    "N:32:s0\nG:1:U\nN:33:s1\nG:2:U\nN:34:s2\nG:3:U\nN:35:s3\nG:4:U\nN:36:s4\nG:5:U\nN:37:s5\nG:6:U\n"
    "N:38:s6\nG:7:U\nN:39:s7\nG:8:U\nN:40:s8\nG:9:U\nN:41:s9\nG:0:U\n"
    "N:42:s10\nG:a:U\nN:43:s11\nG:b:U\nN:44:s12\nG:c:U\nN:45:s13\nG:d:U\nN:46:s14\nG:e:U\nN:47:s15\nG:f:U\n";

// Trap kinds for the trap tests: every kind exists; the ones the tests
// spring or place have their roles, the rest are chest traps nobody asks for.
inline std::string trap_text()
{
    std::string t = "V:0.5.2\nN:0:none\nG: :w\n";
    auto kind = [&t](int n, const char* name, const char* flags, const char* w, const char* x, char ch = '^') {
        t += "N:" + std::to_string(n) + ":" + name + "\nG:" + ch + ":w\nW:" + w + "\nX:" + x + "\nF:" + flags + "\n";
    };
    for (int n = 1; n <= 45; n++) {
        switch (n) {
        case 1: kind(n, "落とし戸", "PLAYER | FLOOR | TRAP_DOOR | DETECT | DISARM", "1:1", "5:0:0"); break;
        case 2: kind(n, "落とし穴", "PLAYER | FLOOR | PIT | DETECT | DISARM", "1:1", "5:0:0"); break;
        case 3: kind(n, "スパイクの穴", "PLAYER | FLOOR | PIT | DETECT | DISARM", "1:1", "5:0:0"); break;
        case 16: kind(n, "眠りの矢", "PLAYER | FLOOR | DART | DETECT | DISARM", "1:1", "20:0:50"); break;
        case 20: kind(n, "黒い霧", "PLAYER | FLOOR | GAS | DETECT | DISARM", "1:1", "10:0:100"); break;
        case 29: kind(n, "守りの印", "GLYPH | MONSTER", "0:0", "0:0:0", ';'); break;
        case 32: kind(n, "錠", "LOCK | MONSTER", "0:0", "0:0:7"); break;
        case 33: kind(n, "魔法の錠", "LOCK | MONSTER", "0:0", "0:0:20"); break;
        case 34: kind(n, "仕掛けた罠", "MONSTER | ATTR_CLEAR", "0:0", "0:0:0"); break;
        case 35: kind(n, "毒の罠", "TRAPS1 | MONSTER", "0:0", "0:0:0"); break;
        default: kind(n, "箱の罠", "PLAYER | CHEST", "200:0", "0:0:0"); break;
        }
    }
    return t;
}

// The limits of the compiled fixtures.
inline limits_entry fixture_limits()
{
    limits_entry l{};
    l.text_pool_size = 65536;
    l.name_pool_size = 16384;
    l.terrain_count = 48;
    l.room_count = 32;
    l.trap_count = 46;
    l.vault_count = 8;
    l.trap_list_size = 16;
    l.monster_list_size = 64;
    l.object_list_size = 64;
    return l;
}

// Compiles one edit file from text into its header and globals; the test
// fails on a parse error.
inline void compile_world_file(const std::string& text, edit_file_id id)
{
    const edit_file_step& file = edit_file(id);
    prepare_edit_file(file);
    char line[1024];
    int err = compile_info_text(text.data(), text.size(), file.head, line, sizeof(line));
    ASSERT_EQ(err, 0) << "fixture line: " << line;
    bind_edit_file(file);
}

struct WorldTest : support::GameFixture {
    limits_entry test_limits = fixture_limits();
    const limits_entry* saved_limits = nullptr;

    void SetUp() override
    {
        GameFixture::SetUp();
        set_option(opt::auto_more, true);
        level_ready = false;
        character_ready = false;

        saved_limits = limits;
        limits = &test_limits;
        compile_world_file(terrain_text, EDIT_TERRAIN);
        compile_world_file(trap_text(), EDIT_TRAP);
        compile_world_file("V:0.5.2\n", EDIT_ROOMS);
        compile_world_file("V:0.5.2\n", EDIT_VAULT);
        reset_world_visuals();
        build_view_table();
        init_trap_list();
        wipe_level_grids();
        view_count = 0;
        flow_counter = 0;
        clear_room_descriptions();
        std::memset(block_room_map, 0, sizeof(block_room_map));
        level_feeling = 0;
    }

    void TearDown() override
    {
        clear_trap_list();
        for (info_header* h : {&terrain_head, &trap_head, &room_head, &vault_head}) free_info_header(h);
        bind_edit_file(edit_file(EDIT_TERRAIN));
        bind_edit_file(edit_file(EDIT_TRAP));
        bind_edit_file(edit_file(EDIT_ROOMS));
        bind_edit_file(edit_file(EDIT_VAULT));
        limits = saved_limits;
        level_ready = false;
        GameFixture::TearDown();
    }

    // A level from the common legend (tests/support/support.h), dark and
    // unknown, with lit grids of its own: ',' lit floor, 'L' lit granite,
    // '*' the player on lit floor.
    static void level(const std::vector<std::string>& rows)
    {
        support::make_level(rows, 0,
                            {{',', FEAT_FLOOR, grid_lit, false},
                             {'L', FEAT_WALL_EXTRA, grid_lit, false},
                             {'*', FEAT_FLOOR, grid_lit, true}});
    }

    bool flag(int y, int x, std::uint8_t bit) const { return (grid_flags[y][x] & bit) != 0; }
};

// One quest of a kind at a level in place of the quest table, for as long
// as it lives.
struct one_quest {
    std::array<quest_entry, 2> quests{};
    quest_entry* saved_quests = quest_info;
    std::uint16_t saved_count = quest_head.record_count;

    one_quest(int kind, int level)
    {
        quests[1].quest_kind = static_cast<std::uint8_t>(kind);
        quests[1].active_level = static_cast<std::uint8_t>(level);
        quest_info = quests.data();
        quest_head.record_count = 2;
    }
    ~one_quest()
    {
        quest_info = saved_quests;
        quest_head.record_count = saved_count;
    }
    one_quest(const one_quest&) = delete;
    one_quest& operator=(const one_quest&) = delete;
};

} // namespace world_test
