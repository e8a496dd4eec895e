// The directory table: the data tree's directories, and where an installed
// game keeps each player's own files.
#include "core/paths.h"

#include "core/file.h"

#include <cstdlib>
#include <cstring>

std::array<char*, DIR_COUNT> dir_table{};

namespace {

// The directories under the root, in table order (the root itself first).
// The last two are the user and data directories again in the portable layout.
constexpr std::array<const char*, DIR_COUNT> dir_names = {
    "", "apex", "data/jp", "edit/jp", "file/jp", "help/jp", "save", "pref", "user", "xtra", "user", "data/jp",
};

constexpr std::array<const char*, DIR_COUNT> dir_labels = {
    "lib", "apex", "data", "edit", "file", "help", "save", "pref", "user", "xtra", "dump", "cache",
};

// The per-user directories of an installed game; unset in the portable layout.
bool user_dirs_set = false;
user_directories user_dirs;
bool table_installed = false;

char* own_copy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) std::abort();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string join(std::string base, const char* sub)
{
    std::string tail = sub;
    for (char& c : tail)
        if (c == '/') c = path_separator;
    if (tail.empty()) return base;
    if (!base.empty() && base.back() != path_separator) base += path_separator;
    return base + tail;
}

// An XDG value counts only when it is an absolute path.
bool usable(const char* value) { return value && value[0] == '/'; }

std::string xdg_dir(const char* value, const char* home, const char* fallback)
{
    if (usable(value)) return join(value, "duskdelve");
    if (!usable(home)) return "";
    return join(join(home, fallback), "duskdelve");
}

} // namespace

user_directories choose_user_directories(const char* xdg_data_home, const char* xdg_config_home,
                                         const char* xdg_cache_home, const char* home)
{
    user_directories dirs;
    dirs.data = xdg_dir(xdg_data_home, home, ".local/share");
    dirs.config = xdg_dir(xdg_config_home, home, ".config");
    dirs.cache = xdg_dir(xdg_cache_home, home, ".cache");
    return dirs;
}

void set_user_directories(const user_directories* dirs)
{
    user_dirs_set = dirs != nullptr;
    user_dirs = dirs ? *dirs : user_directories{};
}

bool installed_layout() { return table_installed; }

void free_directories()
{
    for (char*& entry : dir_table) {
        std::free(entry);
        entry = nullptr;
    }
    table_installed = false;
}

void init_directories(const char* root)
{
    free_directories();
    std::string base = root ? root : "";
    while (base.size() > 1 && base.back() == path_separator) base.pop_back();
    for (int i = 0; i < DIR_COUNT; i++) dir_table[i] = own_copy(i == DIR_ROOT ? base : join(base, dir_names[i]));
    if (!user_dirs_set) return;

    // Installed: the tree is read-only; what the game writes goes per user.
    const std::pair<dir_index, std::string> moved[] = {
        {DIR_APEX, join(user_dirs.data, "scores")}, {DIR_SAVE, join(user_dirs.data, "save")},
        {DIR_DUMP, join(user_dirs.data, "dumps")},  {DIR_USER, user_dirs.config},
        {DIR_CACHE, join(user_dirs.cache, "data")},
    };
    for (const auto& [which, path] : moved) {
        std::free(dir_table[which]);
        dir_table[which] = own_copy(path);
    }
    table_installed = true;
}

bool make_user_directories()
{
    if (!table_installed) return true;
    for (dir_index which : {DIR_APEX, DIR_SAVE, DIR_DUMP, DIR_USER, DIR_CACHE}) {
        std::string path = dir_path(which);
        if (path.empty()) return false;
        // Each missing parent in turn, then the directory itself.
        for (std::size_t at = path.find(path_separator, 1); at != std::string::npos;
             at = path.find(path_separator, at + 1))
            make_dir(path.substr(0, at).c_str(), 0700);
        if (!make_dir(path.c_str(), 0700)) return false;
    }
    return true;
}

const char* dir_path(dir_index which)
{
    const char* path = dir_table[which];
    return path ? path : "";
}

const char* dir_label(dir_index which) { return dir_labels[which]; }

int find_missing_directory()
{
    for (int i = 0; i < DIR_COUNT; i++) {
        if (!dir_exists(dir_path(static_cast<dir_index>(i)))) return i;
    }
    return -1;
}
