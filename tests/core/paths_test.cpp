// The directory table: order, separators and the missing-directory check.
#include "core/paths.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>

TEST(Paths, TableOrderAndSeparators)
{
    init_directories("/srv/game/lib/");
    const std::string expected[DIR_COUNT] = {
        "/srv/game/lib", "/srv/game/lib/apex", "/srv/game/lib/data/jp", "/srv/game/lib/edit/jp",
        "/srv/game/lib/file/jp", "/srv/game/lib/help/jp", "/srv/game/lib/save", "/srv/game/lib/pref",
        "/srv/game/lib/user", "/srv/game/lib/xtra",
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
