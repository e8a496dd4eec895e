// The directory table: order, separators and the missing-directory check.
#include "core/paths.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>

TEST(Paths, TableOrderAndSeparators)
{
    init_directories("/srv/game/lib/");
    const std::string expected[DIR_COUNT] = {
        "/srv/game/lib", "/srv/game/lib/apex", "/srv/game/lib/data/jp", "/srv/game/lib/edit/jp",
        "/srv/game/lib/file/jp", "/srv/game/lib/help/jp", "/srv/game/lib/save", "/srv/game/lib/pref",
        "/srv/game/lib/user", "/srv/game/lib/xtra", "/srv/game/lib/user", "/srv/game/lib/data/jp",
    };
    for (int i = 0; i < DIR_COUNT; i++) EXPECT_EQ(dir_path(static_cast<dir_index>(i)), expected[i]) << i;
    free_directories();
    EXPECT_STREQ(dir_path(DIR_SAVE), "");
}

TEST(Paths, MissingDirectoryIsFound)
{
    std::string root = make_temp_dir();
    init_directories(root.c_str());
    EXPECT_EQ(find_missing_directory(), DIR_APEX);
    for (int i = 1; i < DIR_COUNT; i++) std::filesystem::create_directories(dir_path(static_cast<dir_index>(i)));
    EXPECT_EQ(find_missing_directory(), -1);
    std::filesystem::remove(dir_path(DIR_USER));
    EXPECT_EQ(find_missing_directory(), DIR_USER);
    free_directories();
}

// Which per-user directories an installed game uses for each setting of the
// XDG variables and HOME.
TEST(Paths, UserDirectoriesFollowTheXdgVariables)
{
    struct row {
        const char *data, *config, *cache, *home;
        const char *want_data, *want_config, *want_cache;
    };
    const row rows[] = {
        {nullptr, nullptr, nullptr, "/home/kai", "/home/kai/.local/share/duskdelve", "/home/kai/.config/duskdelve",
         "/home/kai/.cache/duskdelve"},
        {"/x/data", "/x/conf/", "/x/cache", "/home/kai", "/x/data/duskdelve", "/x/conf/duskdelve",
         "/x/cache/duskdelve"},
        // Empty and relative values are ignored, as the XDG rules say.
        {"", "rel/conf", "/c", "/home/kai", "/home/kai/.local/share/duskdelve", "/home/kai/.config/duskdelve",
         "/c/duskdelve"},
        // Without a usable home only the variables can place anything.
        {"/d", nullptr, nullptr, nullptr, "/d/duskdelve", "", ""},
        {nullptr, nullptr, nullptr, "relative/home", "", "", ""},
    };
    for (const row& r : rows) {
        const user_directories dirs = choose_user_directories(r.data, r.config, r.cache, r.home);
        EXPECT_EQ(dirs.data, r.want_data) << (r.data ? r.data : "(unset)");
        EXPECT_EQ(dirs.config, r.want_config) << (r.config ? r.config : "(unset)");
        EXPECT_EQ(dirs.cache, r.want_cache) << (r.cache ? r.cache : "(unset)");
    }
}

// Installed: the tree is only read; scores, saves, dumps, user preference
// files and rebuilt caches go to the player's directories, made private on
// first use. Clearing the setting gives the portable table back.
TEST(Paths, InstalledLayoutKeepsPlayerFilesOutOfTheTree)
{
    const std::string home = make_temp_dir();
    const user_directories dirs = choose_user_directories(nullptr, nullptr, nullptr, home.c_str());
    set_user_directories(&dirs);
    init_directories("/usr/share/duskdelve");
    EXPECT_TRUE(installed_layout());
    const std::string share = "/usr/share/duskdelve", data = home + "/.local/share/duskdelve";
    const std::pair<dir_index, std::string> expected[] = {
        {DIR_ROOT, share},
        {DIR_APEX, data + "/scores"},
        {DIR_DATA, share + "/data/jp"},
        {DIR_EDIT, share + "/edit/jp"},
        {DIR_HELP, share + "/help/jp"},
        {DIR_SAVE, data + "/save"},
        {DIR_PREF, share + "/pref"},
        {DIR_USER, home + "/.config/duskdelve"},
        {DIR_XTRA, share + "/xtra"},
        {DIR_DUMP, data + "/dumps"},
        {DIR_CACHE, home + "/.cache/duskdelve/data"},
    };
    for (const auto& [which, path] : expected) EXPECT_EQ(dir_path(which), path) << dir_label(which);

    ASSERT_TRUE(make_user_directories());
    for (dir_index which : {DIR_APEX, DIR_SAVE, DIR_DUMP, DIR_USER, DIR_CACHE}) {
        struct stat st {};
        ASSERT_EQ(stat(dir_path(which), &st), 0) << dir_label(which);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir_label(which);
    }
    // Nothing was made outside the player's home.
    EXPECT_FALSE(std::filesystem::exists(share));

    set_user_directories(nullptr);
    init_directories("/srv/game/lib");
    EXPECT_FALSE(installed_layout());
    EXPECT_STREQ(dir_path(DIR_SAVE), "/srv/game/lib/save");
    EXPECT_TRUE(make_user_directories());
    free_directories();
}

// A directory that cannot be made is reported, not ignored.
TEST(Paths, UnmakeableUserDirectoryFails)
{
    const std::string home = make_temp_dir();
    ASSERT_TRUE(write_file(home + "/.config", "a file where a directory should be"));
    const user_directories dirs = choose_user_directories(nullptr, nullptr, nullptr, home.c_str());
    set_user_directories(&dirs);
    init_directories("/usr/share/duskdelve");
    EXPECT_FALSE(make_user_directories());
    set_user_directories(nullptr);
    free_directories();
}
