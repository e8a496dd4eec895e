// The object tests' world: the shipped object files compiled once, a main
// terminal, a plain lit room with the player in it, and the kind and
// artifact records restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "data/init.h"
#include "data/limits.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/player.h"
#include "tests/test_support.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"

namespace object_test {

inline bool data_loaded = false;

inline void load_object_files()
{
    if (data_loaded && kind_info && kind_head.record_count > 0) return;
    const std::string lib = copy_runtime_lib();
    init_directories(lib.c_str());
    const std::set<std::string_view> wanted = {"limits", "object", "artifact", "ego_item", "w_prefix", "a_prefix"};
    for (const edit_file_step& step : edit_file_steps) {
        if (!wanted.count(step.stem)) continue;
        char quit[256] = "";
        ASSERT_EQ(try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit), 0) << step.stem << ": " << quit;
    }
    data_loaded = true;
}

struct ObjectFixture : ::testing::Test {
    terminal term{};
    std::vector<kind_entry> saved_kinds;
    std::vector<artifact_entry> saved_artifacts;

    static int extra(int code, int value)
    {
        if (code == TERM_XTRA_EVENT && value) return -1;
        return 0;
    }

    void SetUp() override
    {
        load_object_files();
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
        replay_reset();
        level_ready = false;
        character_ready = true; // messages are logged
        set_option(opt::auto_more, true);
        saved_kinds.assign(kind_info, kind_info + kind_head.record_count);
        saved_artifacts.assign(artifact_info, artifact_info + artifact_head.record_count);
        player = player_record{};
        player.lev = 1;
        player.stat_effective.fill(18);
        init_object_list(256);
        wipe_inventory();
        generate_plain_level(12, 30);
        place_player(5, 10);
        object_level = 10;
        level_rating = 0;
        quick_mode = false;
        table_index = 0;
        seed_complex(12345);
    }

    void TearDown() override
    {
        std::copy(saved_kinds.begin(), saved_kinds.end(), kind_info);
        std::copy(saved_artifacts.begin(), saved_artifacts.end(), artifact_info);
        term_windows[0] = nullptr;
        term_screen = nullptr;
        term_destroy(&term);
        term_current = nullptr;
        level_ready = false;
        character_ready = false;
        free_object_list();
    }

    // The first kind of a class and subclass (fails the test when absent).
    static int kind(int tval, int sval)
    {
        for (int k = 1; k < kind_head.record_count; k++)
            if (kind_info[k].tval == tval && kind_info[k].sval == sval) return k;
        ADD_FAILURE() << "no kind " << tval << ":" << sval;
        return 0;
    }

    static object_record make(int tval, int sval, int number = 1)
    {
        object_record o{};
        prepare_object(&o, kind(tval, sval));
        o.number = static_cast<std::uint8_t>(number);
        return o;
    }

    // Texts here are Shift-JIS, as the test's own literals are.
    static std::string name(const object_record& o, int mode = DESC_PLAIN, bool count = true)
    {
        char buf[200];
        describe_object(buf, sizeof buf, o, count, mode);
        return buf;
    }

    static std::string last_message() { return message_count() ? message_text(0) : ""; }

    // Whether one of the last few messages is this one.
    static bool saw_message(const char* text)
    {
        for (int age = 0; age < 6 && age < message_count(); age++)
            if (std::string(message_text(age)) == text) return true;
        return false;
    }

    static std::uint16_t inscription(const char* text) { return static_cast<std::uint16_t>(intern_add(text)); }

    // Queues keys for the next reads.
    static void keys(const char* text)
    {
        flush_requested = false; // a bell before would flush these
        input_closed = false;    // a read that found no key closes input
        for (const char* p = text; *p; p++) term_key_press(static_cast<unsigned char>(*p));
    }
};

} // namespace object_test
