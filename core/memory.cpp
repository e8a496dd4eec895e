// The game's allocator and its out-of-memory path (also used by `new`).
#include "core/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/report.h"

namespace {

void* default_system_alloc(std::size_t size) { return std::malloc(size); }

system_alloc_fn system_alloc = default_system_alloc;

void new_handler_out_of_memory() { out_of_memory(); }

// Installs the new_handler before main runs, so even start-up allocations
// take the game's path.
struct new_handler_installer {
    new_handler_installer() { install_new_handler(); }
} install_at_start;

}  // namespace

void* mem_alloc(std::size_t size)
{
    if (size == 0) return nullptr;
    void* block = system_alloc(size);
    if (!block) out_of_memory();
    return block;
}

void* mem_alloc_zero(std::size_t count, std::size_t size)
{
    if (count == 0 || size == 0) return nullptr;
    if (count > static_cast<std::size_t>(-1) / size) out_of_memory();
    void* block = mem_alloc(count * size);
    std::memset(block, 0, count * size);
    return block;
}

void mem_free(void* block) { std::free(block); }

void out_of_memory() { core("Out of Memory!"); }

void install_new_handler() { std::set_new_handler(new_handler_out_of_memory); }

system_alloc_fn set_system_alloc(system_alloc_fn fn)
{
    system_alloc_fn old = system_alloc;
    system_alloc = fn ? fn : default_system_alloc;
    return old;
}
