// libFuzzer target: the input is a savefile, read with every check by the
// same reader the game uses, once as it stands and once with its two
// closing checks made to agree (so damage inside reaches the other checks).
// A file the reader accepts must go into the game whole: afterwards the
// game's lists and grids agree and the character is sound.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_game.h"
#include "persist/save_image.h"
#include "world/invariants.h"

namespace {

// Rewrites the last eight bytes as the value and stored-byte sums of what
// precedes them, through the file's byte coding.
void reseal(std::vector<std::uint8_t>& b)
{
    if (b.size() < 12) return;
    const std::size_t end = b.size() - 8;
    std::uint8_t prev = b[3];
    std::uint32_t values = 0, stored = 0;
    for (std::size_t i = 4; i < end; i++) {
        values += static_cast<std::uint8_t>(b[i] ^ prev);
        stored += b[i];
        prev = b[i];
    }
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; k++) {
            const std::uint8_t s = static_cast<std::uint8_t>(prev ^ (v >> (8 * k)));
            b[at + k] = s;
            stored += s;
            prev = s;
        }
    };
    put(end, values);
    const std::uint32_t stored_so_far = stored;
    put(end + 4, stored_so_far);
}

void read_one(const std::uint8_t* data, std::size_t size)
{
    save_image img;
    begin_save_image(&img);
    if (!decode_savefile(data, size, &img)) return;
    if (!apply_save_image(img)) __builtin_trap();
    if (img.has_level && game_invariant_fault()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_game::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    read_one(data, size);
    std::vector<std::uint8_t> sealed(data, data + size);
    reseal(sealed);
    read_one(sealed.data(), sealed.size());
    return 0;
}
