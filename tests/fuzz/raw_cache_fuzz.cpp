// libFuzzer target: the first byte picks one of the nineteen files, the rest is
// a raw cache image handed to the cache reader with all its checks.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    info_header* head = fuzz_setup::prepare_step(data[0]);
    if (read_cache_image(data + 1, size - 1, head)) {
        // An accepted image must be usable: each pool ends with a NUL, so every
        // offset inside it reads a text that ends inside it.
        if (head->name_pool_size && head->name_pool[head->name_pool_size - 1] != '\0')
            __builtin_trap();
        if (head->text_pool_size && head->text_pool[head->text_pool_size - 1] != '\0')
            __builtin_trap();
    }
    fuzz_setup::finish_step(head);
    return 0;
}
