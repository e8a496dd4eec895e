// The allocator and its out-of-memory path (for mem_alloc and for `new`).
#include "core/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace {
void* refuse(std::size_t) { return nullptr; }
}  // namespace

TEST(Memory, BlocksAndZeroFill)
{
    EXPECT_EQ(mem_alloc(0), nullptr);
    EXPECT_EQ(mem_alloc_zero(0, 8), nullptr);
    EXPECT_EQ(mem_alloc_zero(8, 0), nullptr);

    auto* block = static_cast<unsigned char*>(mem_alloc_zero(300, 7));
    ASSERT_NE(block, nullptr);
    bool all_zero = true;
    for (int i = 0; i < 2100; ++i) all_zero = all_zero && block[i] == 0;
    EXPECT_TRUE(all_zero);
    mem_free(block);
    mem_free(nullptr);
}

TEST(MemoryDeathTest, RefusedAllocationEndsWithOutOfMemory)
{
    EXPECT_DEATH(
        {
            set_system_alloc(refuse);
            mem_alloc(16);
        },
        "Out of Memory!");
    // A count that overflows the size is refused before asking the system.
    EXPECT_DEATH(mem_alloc_zero(SIZE_MAX / 2, 4), "Out of Memory!");
}

TEST(MemoryDeathTest, FailingNewTakesTheSamePath)
{
    std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    EXPECT_DEATH(handler(), "Out of Memory!");
}
