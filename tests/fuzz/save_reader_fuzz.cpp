// libFuzzer target: the input is a savefile, read with every check by the
// same reader the game uses, once as it stands and once with its two
// closing checks made to agree (so damage inside reaches the other checks).
// A file the reader accepts must go into the game whole: afterwards the
// game's lists and grids agree and the character is sound.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_game.h"
#include "persist/save_codec.h"
#include "persist/save_image.h"
#include "world/invariants.h"

namespace {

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
    reseal_savefile(sealed);
    read_one(sealed.data(), sealed.size());
    return 0;
}
