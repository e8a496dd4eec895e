// libFuzzer target: the first byte picks one of the nineteen edit files, the
// rest is its text, run through the line driver and that file's parser. What
// compiles must survive its own cache: written and read back with every check.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    std::size_t index = data[0] % edit_file_count;
    info_header* head = fuzz_setup::prepare_step(index);
    char line[edit_line_size];
    int err = compile_info_text(reinterpret_cast<const char*>(data + 1), size - 1, head, line,
                                sizeof line);
    if (err == 0) {
        std::vector<std::uint8_t> image(cache_image_size(*head));
        write_cache_image(*head, image.data());
        info_header reread = *head;
        reread.records = nullptr;
        reread.name_pool = reread.text_pool = nullptr;
        if (!read_cache_image(image.data(), image.size(), &reread)) __builtin_trap();
        free_info_header(&reread);
    }
    fuzz_setup::finish_step(head);
    return 0;
}
