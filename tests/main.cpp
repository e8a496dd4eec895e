// The unit tests' entry point: before each test the game's global state is
// put back to a fresh program's, so every test starts from the same world
// whatever ran before it in this process (and in whatever order).
#include <gtest/gtest.h>

#include "world/reset.h"

namespace {

struct FreshGameEachTest : ::testing::EmptyTestEventListener {
    // Runs before the test's fixture is made, after its suite's set-up.
    void OnTestStart(const ::testing::TestInfo&) override { reset_game_state(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameEachTest);
    return RUN_ALL_TESTS();
}
