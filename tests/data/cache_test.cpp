// The raw cache: when it is used or rebuilt, what it holds, the checks that
// reject a damaged one, and failures while it is written.
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include "core/file.h"
#include "core/report.h"
#include "core/text.h"
#include "data/limits.h"
#include "data/world_info.h"
#include "tests/data/edit_fixture.h"

using namespace edit_fixture;
namespace fs = std::filesystem;

namespace {
// Puts the check sum of an image (of at least a header) into its bytes 24-27.
void with_check_sum(std::string* image)
{
    if (image->size() < 40) return;
    const std::uint32_t sum =
        cache_image_check_sum(reinterpret_cast<const std::uint8_t*>(image->data()), image->size());
    for (int i = 0; i < 4; i++) (*image)[24 + i] = static_cast<char>(sum >> (8 * i));
}

// A fixture data tree with its limits loaded (and cached) from the files.
class RawCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        lib = make_fixture_lib();
        init_directories(lib.c_str());
        char quit[256];
        ASSERT_EQ(try_edit_file_step(edit_file_steps[0], CACHE_USE, quit, sizeof quit), 0) << quit;
        text_path = lib + "/edit/jp/terrain.txt";
        raw_path = lib + "/data/jp/terrain.raw";
    }
    void TearDown() override { free_all_edit_files(); }

    int load_terrain(char* quit = nullptr, std::size_t size = 0)
    {
        prepare_edit_file(edit_file(EDIT_TERRAIN));
        int err = try_load_info_file("terrain", &terrain_head, CACHE_USE, quit, size);
        bind_edit_file(edit_file(EDIT_TERRAIN));
        return err;
    }

    // Moves a file's modification time to the text's plus `seconds`.
    void set_time_from_text(const std::string& path, int seconds)
    {
        struct stat st {};
        ASSERT_EQ(stat(text_path.c_str(), &st), 0);
        set_time(path, st.st_mtime + seconds);
    }
    static void set_time(const std::string& path, time_t when)
    {
        utimbuf times{when, when};
        ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
    }
    static time_t time_of(const std::string& path)
    {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mtime;
    }

    // Rewrites the glyph of feature 1 inside the cache file, so a load shows
    // whether it used the cache (the glyph is the record's 11th byte). With
    // its check sum made again it is a cache this program could have
    // written; without, a damaged one.
    void mark_cache(char glyph, bool keep_check_sum = true)
    {
        std::string raw = read_file(raw_path);
        ASSERT_GT(raw.size(), 40u + 2 * sizeof(terrain_entry));
        raw[40 + sizeof(terrain_entry) + offsetof(terrain_entry, default_char)] = glyph;
        if (keep_check_sum) with_check_sum(&raw);
        time_t t = time_of(raw_path);
        ASSERT_TRUE(write_file(raw_path, raw));
        set_time(raw_path, t);
    }

    std::string lib, text_path, raw_path;
};

std::uint32_t get32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

} // namespace

TEST_F(RawCache, FirstLoadWritesTheDocumentedLayout)
{
    ASSERT_EQ(load_terrain(), 0);
    std::string raw = read_file(raw_path);
    ASSERT_GE(raw.size(), 40u);
    EXPECT_EQ(raw.substr(0, 4), std::string("\x00\x05\x02\x00", 4));
    EXPECT_EQ(static_cast<unsigned char>(raw[4]) | static_cast<unsigned char>(raw[5]) << 8, 8);
    EXPECT_EQ(static_cast<unsigned char>(raw[6]), sizeof(terrain_entry));
    EXPECT_EQ(get32(raw, 8), 40u);
    EXPECT_EQ(get32(raw, 12), 8 * sizeof(terrain_entry));
    std::uint32_t names = get32(raw, 16);
    EXPECT_EQ(names, terrain_head.name_pool_size);
    EXPECT_EQ(get32(raw, 20), 0u);
    EXPECT_EQ(get32(raw, 24), cache_image_check_sum(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()))
        << "the check sum in the first reserved bytes";
    EXPECT_EQ(raw.substr(28, 12), std::string(12, '\0'));
    EXPECT_EQ(raw.size(), 40u + 8 * sizeof(terrain_entry) + names);
    // The name pool follows the records byte for byte.
    EXPECT_EQ(std::memcmp(raw.data() + 40 + 8 * sizeof(terrain_entry), terrain_name_pool, names), 0);
    // Feature 3 (the secret door) mimics feature 4; feature 1 mimics itself.
    EXPECT_EQ(terrain_info[3].mimic, 4);
    EXPECT_EQ(terrain_info[1].mimic, 1);
    EXPECT_EQ(name_at(terrain_head, terrain_info[3].display_name), "隠し扉");
    // No temporary file is left beside it.
    EXPECT_FALSE(fs::exists(raw_path + ".tmp"));
}

TEST_F(RawCache, UsedWhenNotOlderRebuiltWhenOlder)
{
    ASSERT_EQ(load_terrain(), 0);
    mark_cache('Z');

    set_time_from_text(raw_path, 0);  // same time: the cache is current
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, 'Z');

    set_time_from_text(raw_path, -1);  // one second older: compiled again
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, '.');
    // The rebuilt cache is current and holds the text's glyph.
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, '.');
}

TEST_F(RawCache, DifferentRecordCountIsRebuiltEvenWhenNewer)
{
    ASSERT_EQ(load_terrain(), 0);
    mark_cache('Z');
    set_time_from_text(raw_path, 100);

    // The limits change: nine terrain records instead of eight.
    std::string limits_text = read_file(lib + "/edit/jp/limits.txt");
    auto at = limits_text.find("M:F:8");
    ASSERT_NE(at, std::string::npos);
    limits_text.replace(at, 5, "M:F:9");
    ASSERT_TRUE(write_file(lib + "/edit/jp/limits.txt", limits_text));
    set_time_from_text(lib + "/data/jp/limits.raw", -3600);
    set_time_from_text(lib + "/edit/jp/limits.txt", 0);
    char quit[256];
    ASSERT_EQ(try_edit_file_step(edit_file_steps[0], CACHE_USE, quit, sizeof quit), 0);
    ASSERT_EQ(limits->terrain_count, 9);

    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_head.record_count, 9);
    EXPECT_EQ(terrain_info[1].default_char, '.');
    std::string raw = read_file(raw_path);
    EXPECT_EQ(static_cast<unsigned char>(raw[4]), 9);
}

TEST_F(RawCache, DamagedCachesAreRebuiltAndNeverBlamedOnTheirText)
{
    // A changed glyph without its sum: the cache is compiled again.
    ASSERT_EQ(load_terrain(), 0);
    mark_cache('Z', false);
    set_time_from_text(raw_path, 10);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, '.');

    // One flipped bit in the limits cache (the terrain count, 8 in the text)
    // would make every later file fail against its intact text: the limits
    // are read from their text again instead.
    const std::string limits_raw = lib + "/data/jp/limits.raw";
    std::string raw = read_file(limits_raw);
    ASSERT_GT(raw.size(), 40u + offsetof(limits_entry, terrain_count));
    raw[40 + offsetof(limits_entry, terrain_count)] ^= 0x02;
    const time_t t = time_of(limits_raw);
    ASSERT_TRUE(write_file(limits_raw, raw));
    set_time(limits_raw, t + 10);
    free_all_edit_files();
    char quit[256] = "";
    ASSERT_EQ(try_edit_file_step(edit_file_steps[0], CACHE_USE, quit, sizeof quit), 0) << quit;
    EXPECT_EQ(limits->terrain_count, 8);
    EXPECT_EQ(load_terrain(quit, sizeof quit), 0) << quit;
    EXPECT_EQ(terrain_head.record_count, 8);
}

TEST_F(RawCache, TextMissingWithValidCacheUsesTheCache)
{
    ASSERT_EQ(load_terrain(), 0);
    mark_cache('Z');
    fs::remove(text_path);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, 'Z');
    EXPECT_EQ(name_at(terrain_head, terrain_info[4].display_name), "花崗岩");
}

TEST_F(RawCache, BothMissingCannotOpen)
{
    fs::remove(text_path);
    char quit[256];
    EXPECT_EQ(load_terrain(quit, sizeof quit), -1);
    EXPECT_STREQ(quit, "'terrain.txt'ファイルをオープンできません。");
    EXPECT_EQ(terrain_info, nullptr);
    prepare_edit_file(edit_file(EDIT_TERRAIN));
    EXPECT_EXIT(load_info_file("terrain", &terrain_head), ::testing::ExitedWithCode(1),
                "terrain\\.txt");
}

TEST_F(RawCache, FaultyTextEndsTheProgramAfterTheReport)
{
    ASSERT_TRUE(write_file(text_path, "V:0.5.2\nN:1:floor\nG:.:Q\n"));
    prepare_edit_file(edit_file(EDIT_TERRAIN));
    EXPECT_EXIT(load_info_file("terrain", &terrain_head), ::testing::ExitedWithCode(1),
                "terrain\\.txt");
}

TEST_F(RawCache, LongerStaleCacheIsRejectedAndReplaced)
{
    ASSERT_EQ(load_terrain(), 0);
    std::string good = read_file(raw_path);
    // Stale bytes after a cache that is otherwise whole and current.
    ASSERT_TRUE(write_file(raw_path, good + std::string(300, 'x')));
    set_time_from_text(raw_path, 10);
    mark_cache('Z');
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, '.');
    EXPECT_EQ(read_file(raw_path), good);
}

TEST_F(RawCache, DamagedImagesAreRejected)
{
    ASSERT_EQ(load_terrain(), 0);
    const std::string good = read_file(raw_path);
    const std::size_t records = 40, names = 40 + 8 * sizeof(terrain_entry);
    struct damage {
        const char* what;
        std::size_t at;
        std::string bytes;  // written at `at`; empty: cut the image there
    };
    const damage cases[] = {
        {"version", 1, std::string("\x06", 1)},
        {"record count", 4, std::string("\x07", 1)},
        {"record size", 6, std::string("\x11", 1)},
        {"header size", 8, std::string("\x30", 1)},
        {"array size", 12, std::string("\x81", 1)},
        {"name pool size beyond the limits", 19, std::string("\x7f", 1)},
        {"name pool size beyond the file", 16, std::string("\xff", 1)},
        {"text pool size without a text pool", 20, std::string("\x04", 1)},
        {"name offset beyond the pool", records + sizeof(terrain_entry), std::string("\xf0\x0f", 2)},
        {"mimic beyond the records", records + 2 * sizeof(terrain_entry) + 8, std::string("\x09", 1)},
        {"colour beyond 15", records + 9, std::string("\x10", 1)},
        {"pool without its final NUL", good.size() - 1, "x"},
        {"pool whose offset 0 is used", names, "x"},
        {"short image", good.size() - 1, ""},
        {"header only", 40, ""},
    };
    for (const auto& d : cases) {
        std::string bad = good;
        if (d.bytes.empty())
            bad.resize(d.at);
        else
            bad.replace(d.at, d.bytes.size(), d.bytes);
        // Each check on its own: the damaged image carries a matching sum.
        with_check_sum(&bad);
        prepare_edit_file(edit_file(EDIT_TERRAIN));
        EXPECT_FALSE(read_cache_image(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(),
                                      &terrain_head))
            << d.what;
        EXPECT_EQ(terrain_head.records, nullptr) << d.what;
    }
    prepare_edit_file(edit_file(EDIT_TERRAIN));
    EXPECT_TRUE(read_cache_image(reinterpret_cast<const std::uint8_t*>(good.data()), good.size(),
                                 &terrain_head));

    // Any changed byte (but the unused reserved ones), even one every other
    // check would pass, fails the sum.
    for (std::size_t at : {std::size_t{2}, std::size_t{24}, records + 9, good.size() - 2}) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        prepare_edit_file(edit_file(EDIT_TERRAIN));
        EXPECT_FALSE(read_cache_image(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(),
                                      &terrain_head))
            << "byte " << at;
    }

    // A damaged cache file on disk is compiled again and rewritten.
    std::string bad = good;
    bad.replace(records + sizeof(terrain_entry), 2, "\xf0\x0f");
    ASSERT_TRUE(write_file(raw_path, bad));
    set_time_from_text(raw_path, 10);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(name_at(terrain_head, terrain_info[1].name), "floor");
    EXPECT_EQ(read_file(raw_path), good);
}

namespace {

// File calls that fail the write or the rename of cache files (their names end
// in ".tmp"); everything else goes to the platform.
int failing_writes = 0;
int failing_renames = 0;

std::int64_t short_write(int fd, const void* buf, std::size_t length)
{
    if (failing_writes) return length > 4 ? static_cast<std::int64_t>(length / 2) : -1;
    return default_file_calls().write(fd, buf, length);
}

int failing_rename(const char* from, const char* to)
{
    if (failing_renames) return -1;
    return default_file_calls().rename(from, to);
}

const file_system_calls& faulty_calls()
{
    static file_system_calls calls = [] {
        file_system_calls c = default_file_calls();
        c.write = short_write;
        c.rename = failing_rename;
        return c;
    }();
    return calls;
}

// Counts warnings instead of printing them.
int warnings = 0;
void count_warning(const char*) { warnings++; }

} // namespace

TEST_F(RawCache, WriteFailureGoesOnWithTheCompiledArrays)
{
    struct fault {
        const char* what;
        int writes, renames;
    };
    const fault cases[] = {{"short write", 1, 0}, {"failed rename", 0, 1}};
    for (const auto& f : cases) {
        fs::remove(raw_path);
        failing_writes = f.writes;
        failing_renames = f.renames;
        warnings = 0;
        const file_system_calls* old_calls = set_file_calls(&faulty_calls());
        report_hook old_warn = set_warn_hook(count_warning);
        int err = load_terrain();
        set_warn_hook(old_warn);
        set_file_calls(old_calls);
        failing_writes = failing_renames = 0;

        EXPECT_EQ(err, 0) << f.what;
        EXPECT_EQ(warnings, 1) << f.what;
        ASSERT_NE(terrain_info, nullptr) << f.what;
        EXPECT_EQ(terrain_info[1].default_char, '.') << f.what;
        EXPECT_EQ(name_at(terrain_head, terrain_info[4].display_name), "花崗岩") << f.what;
        // The pools in use are exactly as large as the text needed.
        EXPECT_EQ(terrain_head.name_pool_capacity, terrain_head.name_pool_size) << f.what;
        // Neither a half-written cache nor the temporary file is left.
        EXPECT_FALSE(fs::exists(raw_path)) << f.what;
        EXPECT_FALSE(fs::exists(raw_path + ".tmp")) << f.what;
    }
    // The next start writes the cache.
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_TRUE(fs::exists(raw_path));
}

TEST_F(RawCache, FailedRewriteKeepsTheOldCacheWhole)
{
    ASSERT_EQ(load_terrain(), 0);
    const std::string good = read_file(raw_path);
    // The text changes; the cache is out of date and its rewrite fails.
    ASSERT_TRUE(write_file(text_path, read_file(text_path) + "\nN:5:rubble\nG:::u\n"));
    set_time_from_text(raw_path, -5);
    failing_renames = 1;
    const file_system_calls* old_calls = set_file_calls(&faulty_calls());
    report_hook old_warn = set_warn_hook(count_warning);
    ASSERT_EQ(load_terrain(), 0);
    set_warn_hook(old_warn);
    set_file_calls(old_calls);
    failing_renames = 0;
    EXPECT_EQ(name_at(terrain_head, terrain_info[5].name), "rubble");
    EXPECT_EQ(read_file(raw_path), good);
    EXPECT_FALSE(fs::exists(raw_path + ".tmp"));
}

TEST_F(RawCache, IgnoreModeNeitherReadsNorWrites)
{
    ASSERT_EQ(load_terrain(), 0);
    mark_cache('Z');
    std::string before = read_file(raw_path);
    prepare_edit_file(edit_file(EDIT_TERRAIN));
    ASSERT_EQ(try_load_info_file("terrain", &terrain_head, CACHE_IGNORE, nullptr, 0), 0);
    bind_edit_file(edit_file(EDIT_TERRAIN));
    EXPECT_EQ(terrain_info[1].default_char, '.');
    EXPECT_EQ(read_file(raw_path), before);
}

namespace {

// File calls under which the cache, once written, cannot be opened for reading
// or cannot be read.
bool refuse_cache_open = false;
bool refuse_cache_read = false;
int cache_fd = -1;

bool is_terrain_cache(const char* path) { return text_suffix(path, "terrain.raw"); }

int reading_open(const char* path, int flags, int mode)
{
    if (refuse_cache_open && flags == RAW_READ && is_terrain_cache(path)) return -1;
    int fd = default_file_calls().open(path, flags, mode);
    if (refuse_cache_read && flags == RAW_READ && is_terrain_cache(path)) cache_fd = fd;
    return fd;
}

std::int64_t reading_read(int fd, void* buf, std::size_t length)
{
    if (fd >= 0 && fd == cache_fd) return -1;
    return default_file_calls().read(fd, buf, length);
}

int reading_close(int fd)
{
    if (fd == cache_fd) cache_fd = -1;
    return default_file_calls().close(fd);
}

const file_system_calls& unreadable_cache_calls()
{
    static file_system_calls calls = [] {
        file_system_calls c = default_file_calls();
        c.open = reading_open;
        c.read = reading_read;
        c.close = reading_close;
        return c;
    }();
    return calls;
}

} // namespace

TEST_F(RawCache, CacheThatCannotBeReadBackEndsTheLoad)
{
    struct fault {
        bool open, read;
        const char* quit;
    };
    const fault cases[] = {
        {true, false, "'terrain.raw'ファイルをロードできません。"},
        {false, true, "'terrain.raw'ファイルを解析できません。"},
    };
    for (const auto& f : cases) {
        refuse_cache_open = f.open;
        refuse_cache_read = f.read;
        const file_system_calls* old_calls = set_file_calls(&unreadable_cache_calls());
        char quit[256];
        int err = load_terrain(quit, sizeof quit);
        set_file_calls(old_calls);
        refuse_cache_open = refuse_cache_read = false;
        EXPECT_EQ(err, -1) << f.quit;
        EXPECT_STREQ(quit, f.quit);
        EXPECT_EQ(terrain_info, nullptr);
        // The cache itself was written whole and serves the next start.
        ASSERT_EQ(load_terrain(), 0);
        EXPECT_EQ(terrain_info[1].default_char, '.');
        fs::remove(raw_path);
    }
}

// An installed tree: the shipped cache is read where it lies; a stale one is
// rebuilt into the player's cache directory, which is used from then on, and
// the read-only tree is never written.
TEST_F(RawCache, InstalledTreeReadsShippedCachesAndRebuildsPerUser)
{
    ASSERT_EQ(load_terrain(), 0);  // the shipped cache, made beside the text
    mark_cache('S');
    const std::string home = make_temp_dir();
    const user_directories dirs = choose_user_directories(nullptr, nullptr, nullptr, home.c_str());
    set_user_directories(&dirs);
    init_directories(lib.c_str());
    set_user_directories(nullptr);
    ASSERT_TRUE(make_user_directories());
    const std::string user_raw = home + "/.cache/duskdelve/data/terrain.raw";

    set_time_from_text(raw_path, 0);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, 'S');
    EXPECT_FALSE(fs::exists(user_raw));

    set_time_from_text(raw_path, -1);
    const std::string shipped = read_file(raw_path);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, '.');
    EXPECT_TRUE(fs::exists(user_raw));
    EXPECT_EQ(read_file(raw_path), shipped);

    // The player's cache now serves the next start.
    fs::remove(text_path);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, 'S');  // the shipped one still comes first while readable
    fs::remove(raw_path);
    ASSERT_EQ(load_terrain(), 0);
    EXPECT_EQ(terrain_info[1].default_char, '.');
    init_directories(lib.c_str());
}
