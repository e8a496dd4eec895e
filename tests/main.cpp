// The unit tests' entry point. Each suite starts from a freshly started
// program (no edit file loaded, no directories, no object, monster or trap
// list, the platform's own file calls, allocator and report hooks), and each
// test from the game state reset_game_state gives, so a test sees the same
// world whatever ran before it in this process, in any order.
#include <gtest/gtest.h>

#include "core/file.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/report.h"
#include "data/info.h"
#include "data/init.h"
#include "monster/monster.h"
#include "object/object.h"
#include "world/reset.h"
#include "world/trap.h"

namespace {

struct FreshProgramEachSuite : ::testing::EmptyTestEventListener {
    // Before the suite's own set-up.
    void OnTestSuiteStart(const ::testing::TestSuite&) override
    {
        free_monster_tables();
        free_object_list();
        free_trap_list();
        free_all_edit_files();
        free_directories();
        set_file_calls(nullptr);
        set_system_alloc(nullptr);
        set_info_message_hooks(nullptr, nullptr);
        set_warn_hook(nullptr);
        set_quit_hook(nullptr);
        set_crash_hook(nullptr);
        reset_game_state();
    }
    // Before the test's fixture is made, after its suite's set-up.
    void OnTestStart(const ::testing::TestInfo&) override { reset_game_state(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramEachSuite);
    return RUN_ALL_TESTS();
}
