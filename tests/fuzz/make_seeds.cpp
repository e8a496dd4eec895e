// Writes the seed corpora of the fuzz targets from the fixture edit files:
// make_seeds FIXTURE_DIR PARSER_CORPUS CACHE_CORPUS. Each seed is the file's
// index byte followed by its text (code page 932) or by its compiled cache image.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_common.h"

namespace {

// Turns each fixture edit file into up to two seeds that start with the same index byte. The text
// seed is written before the compile, so a fixture that does not compile still gives one; the
// cache seed needs a compiled header. A failed fixture is counted and the loop goes on, so one bad
// file does not cost the others their seeds.
bool read_all(const std::string& path, std::string* out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, got);
    std::fclose(f);
    return true;
}

bool write_all(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the test so that the file is closed even after a short write, and
    // an error while flushing counts as well.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FIXTURE_DIR PARSER_CORPUS CACHE_CORPUS\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (std::size_t i = 0; i < edit_file_count; i++) {
        std::string text;
        std::string stem = edit_file_steps[i].stem;
        if (!read_all(std::string(argv[1]) + "/" + stem + ".txt", &text)) {
            std::fprintf(stderr, "make_seeds: no fixture %s\n", stem.c_str());
            failures++;
            continue;
        }
        // Built by count, so index 0 still gives one byte, a NUL.
        std::string tag(1, static_cast<char>(i));
        write_all(std::string(argv[2]) + "/" + stem, tag + text);
        info_header* head = fuzz_setup::prepare_step(i);
        char line[edit_line_size];
        if (compile_info_text(text.data(), text.size(), head, line, sizeof line) != 0) {
            std::fprintf(stderr, "make_seeds: %s does not compile at %s\n", stem.c_str(), line);
            failures++;
        } else {
            std::string image(cache_image_size(*head), '\0');
            write_cache_image(*head, reinterpret_cast<std::uint8_t*>(image.data()));
            write_all(std::string(argv[3]) + "/" + stem, tag + image);
        }
        // Reached whether or not the compile worked, so the header is released before the next
        // step.
        fuzz_setup::finish_step(head);
    }
    return failures ? 1 : 0;
}
