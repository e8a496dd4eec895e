// The unit tests' entry point. Each suite starts from a freshly started
// program (no edit file loaded, no directories, no object, monster or trap
// list), and each test from the game state reset_game_state gives, so a test
// sees the same world whatever ran before it in this process, in any order.
#include <gtest/gtest.h>

#include "core/paths.h"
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
