// The object tests' world on the shared library's terminal: the shipped
// object files compiled once, a plain lit room with the player in it, and
// the kind and artifact records restored after each test.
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
#include "tests/support/support.h"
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

struct ObjectFixture : support::GameFixture {
    std::vector<kind_entry> saved_kinds;
    std::vector<artifact_entry> saved_artifacts;

    // Each suite loads the files again: a suite run in between may have
    // freed them or put others in their place.
    static void SetUpTestSuite() { data_loaded = false; }

    void SetUp() override
    {
        load_object_files();
        GameFixture::SetUp();
        level_ready = false;
        set_option(opt::auto_more, true);
        saved_kinds.assign(kind_info, kind_info + kind_head.record_count);
        saved_artifacts.assign(artifact_info, artifact_info + artifact_head.record_count);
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
        level_ready = false;
        free_object_list();
        GameFixture::TearDown();
    }

    static int kind(int tval, int sval) { return support::kind_index(tval, sval); }
    static object_record make(int tval, int sval, int number = 1) { return support::make_object(tval, sval, number); }

    // Texts here are Shift-JIS, as the test's own literals are.
    static std::string name(const object_record& o, int mode = DESC_PLAIN, bool count = true)
    {
        char buf[200];
        describe_object(buf, sizeof buf, o, count, mode);
        return buf;
    }

    static std::uint16_t inscription(const char* text) { return static_cast<std::uint16_t>(intern_add(text)); }
};

} // namespace object_test
