// edit_check [--write-caches] LIBDIR: compiles all nineteen edit files of a
// converted (code page 932) data tree from their text, prints each file's
// result and every error report in UTF-8, and exits non-zero when any file
// fails. Caches are untouched unless --write-caches is given, which writes
// every raw cache into the tree's data directory (the install ships them).
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>

#include "core/paths.h"
#include "data/init.h"
#include "data/limits.h"

namespace {

std::string to_utf8(const char* text)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in(text);
    std::string out(in.size() * 3 + 8, '\0');
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    while (in_left > 0) {
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) break;
        if (out_left == 0) break;
        // A byte the table cannot convert is shown as '?'.
        *out_ptr++ = '?';
        out_left--;
        in_ptr++;
        in_left--;
    }
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

void print_message(const char* text) { std::printf("  %s\n", to_utf8(text).c_str()); }
void flush_messages() { std::fflush(stdout); }

} // namespace

int main(int argc, char** argv)
{
    const bool write_caches = argc == 3 && std::strcmp(argv[1], "--write-caches") == 0;
    if (argc != 2 + write_caches || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: %s [--write-caches] LIBDIR   (a converted data tree, e.g. build/lib)\n", argv[0]);
        return 2;
    }
    init_directories(argv[argc - 1]);
    set_info_message_hooks(print_message, flush_messages);

    int failed = 0;
    char quit_text[512];
    for (const edit_file_step& step : edit_file_steps) {
        if (step.head != &limits_head && !limits) {
            std::printf("skip %s (no limits)\n", step.stem);
            failed++;
            continue;
        }
        std::printf("%s\n", step.stem);
        std::fflush(stdout);
        if (try_edit_file_step(step, write_caches ? CACHE_USE : CACHE_IGNORE, quit_text, sizeof quit_text) != 0) {
            std::printf("  FAILED: %s\n", to_utf8(quit_text).c_str());
            failed++;
            continue;
        }
        std::printf("  ok: %u records, %u bytes of names, %u bytes of text\n",
                    static_cast<unsigned>(step.head->record_count),
                    static_cast<unsigned>(step.head->name_pool_size),
                    static_cast<unsigned>(step.head->text_pool_size));
    }
    if (failed)
        std::printf("%d file(s) failed\n", failed);
    else
        std::printf("all %zu files compiled\n", edit_file_count);
    free_all_edit_files();
    free_directories();
    return failed ? 1 : 0;
}
