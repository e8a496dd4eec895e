// The game's allocator: blocks from the system, and the single
// out-of-memory path that every failed allocation (and a failed `new`) takes.
#pragma once

#include <cstddef>

// A block of `size` bytes (contents undefined), or nullptr for size 0.
// When the system refuses, the out-of-memory path runs and never returns.
void* mem_alloc(std::size_t size);

// A zero-filled block of count * size bytes, or nullptr when the product is
// 0. A product that overflows std::size_t takes the out-of-memory path.
void* mem_alloc_zero(std::size_t count, std::size_t size);

// Frees a block from mem_alloc / mem_alloc_zero; nullptr is allowed.
void mem_free(void* block);

// The out-of-memory path: core("Out of Memory!").
[[noreturn]] void out_of_memory();

// Installs out_of_memory as the std::new_handler, so a failing `new` ends
// the program the same way. Done automatically when the program starts;
// calling it again is harmless.
void install_new_handler();

// The system allocation function mem_alloc uses (malloc by default). Tests
// replace it to make allocation fail (blocks it returns must be ones
// std::free can release); nullptr restores the default. Returns
// the previous function.
using system_alloc_fn = void* (*)(std::size_t size);
system_alloc_fn set_system_alloc(system_alloc_fn fn);
