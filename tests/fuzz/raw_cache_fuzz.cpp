// libFuzzer target: the first byte picks one of the nineteen files, the rest is
// a raw cache image handed to the cache reader with all its checks, once as
// it stands and once with its check sum made to agree (so damage reaches the
// checks behind it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_common.h"

namespace {

void read_one(std::size_t step, const std::uint8_t* data, std::size_t size)
{
    info_header* head = fuzz_setup::prepare_step(step);
    if (read_cache_image(data, size, head)) {
        // An accepted image must be usable: each pool ends with a NUL, so every
        // offset inside it reads a text that ends inside it.
        if (head->name_pool_size && head->name_pool[head->name_pool_size - 1] != '\0')
            __builtin_trap();
        if (head->text_pool_size && head->text_pool[head->text_pool_size - 1] != '\0')
            __builtin_trap();
    }
    fuzz_setup::finish_step(head);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    read_one(data[0], data + 1, size - 1);
    if (size >= 1 + info_header_bytes) {
        std::vector<std::uint8_t> sealed(data + 1, data + size);
        const std::uint32_t sum = cache_image_check_sum(sealed.data(), sealed.size());
        for (int i = 0; i < 4; i++) sealed[24 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        read_one(data[0], sealed.data(), sealed.size());
    }
    return 0;
}
