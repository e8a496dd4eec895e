// libFuzzer target: the input is a preference file (conditions, includes,
// keymaps, macros, options, colours and glyphs), read line by line by the
// game's own reader from a file, as the game reads one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "tests/fuzz/fuzz_game.h"
#include "persist/pref.h"
#include "ui/input.h"

namespace {
std::string pref_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_game::start();
    pref_path = fuzz_game::scratch_dir() + "/fuzz.prf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(pref_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Each input starts from no macros and keymaps (the table's limit ends
    // the program, as it should for a real file that defines too many).
    free_macros();
    free_keymaps();
    run_pref_file(pref_path.c_str());
    return 0;
}
