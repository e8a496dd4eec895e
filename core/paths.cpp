// The directory table of the data tree.
#include "core/paths.h"

#include "core/file.h"

#include <cstdlib>
#include <cstring>
#include <string>

std::array<char*, DIR_COUNT> dir_table{};

namespace {

// The directories under the root, in table order (the root itself first).
constexpr std::array<const char*, DIR_COUNT> dir_names = {
    "", "apex", "data/jp", "edit/jp", "file/jp", "help/jp", "save", "pref", "user", "xtra",
};

char* own_copy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) std::abort();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

void free_directories()
{
    for (char*& entry : dir_table) {
        std::free(entry);
        entry = nullptr;
    }
}

void init_directories(const char* root)
{
    free_directories();
    std::string base = root ? root : "";
    while (base.size() > 1 && base.back() == path_separator) base.pop_back();
    for (int i = 0; i < DIR_COUNT; i++) {
        std::string path = base;
        if (i != DIR_ROOT) {
            std::string sub = dir_names[i];
            for (char& c : sub)
                if (c == '/') c = path_separator;
            if (!path.empty()) path += path_separator;
            path += sub;
        }
        dir_table[i] = own_copy(path);
    }
}

const char* dir_path(dir_index which)
{
    const char* path = dir_table[which];
    return path ? path : "";
}

int find_missing_directory()
{
    for (int i = 0; i < DIR_COUNT; i++) {
        if (!dir_exists(dir_path(static_cast<dir_index>(i)))) return i;
    }
    return -1;
}
