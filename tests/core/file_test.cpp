// Path joining, text line reading and writing, raw descriptor I/O, and the
// behaviour of the raw routines when the system calls fail.
#include "core/file.h"
#include "core/paths.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises the text and raw file routines on real files in temporary directories, then repeats
// the raw transfers with some system calls replaced to force partial writes and failures. Return
// codes carry most of the meaning: raw transfers give 0 when complete, 1 when short and -1 on
// failure, while the line reader gives 0 for a line and 1 at the end or on a bad line. The fault
// switches are shared globals, so a scenario sets the ones it depends on before its first
// transfer.
const std::string sep(1, path_separator);

// Reads every line of a file with read_text_line into a small buffer.
std::vector<std::string> read_lines(const std::string& path, std::size_t size, std::vector<int>* results)
{
    std::vector<std::string> lines;
    std::FILE* file = text_file_open(path.c_str(), "r");
    EXPECT_NE(file, nullptr);
    if (!file) return lines;
    std::vector<char> buf(size);
    // The cap of 20 calls keeps a reader that never reports the end from hanging the test.
    for (int i = 0; i < 20; ++i) {
        int result = read_text_line(file, buf.data(), size);
        results->push_back(result);
        // Stored before the result is checked, so the call that ends the file adds an entry too:
        // four good lines give five entries.
        lines.push_back(buf.data());
        if (result != 0) break;
    }
    EXPECT_EQ(text_file_close(file), 0);
    return lines;
}

}  // namespace

TEST(File, JoinPath)
{
    // The directory is used only for a plain relative name; a file that starts with "~" or the
    // separator comes through unchanged.
    struct {
        const char* directory;
        std::string file;
        std::string expected;
    } cases[] = {
        {"lib", "news.txt", "lib" + sep + "news.txt"},
        {"", "news.txt", "news.txt"},
        {nullptr, "news.txt", "news.txt"},
        {"lib", "~" + sep + "save", "~" + sep + "save"},
        {"lib", sep + "tmp" + sep + "a.prf", sep + "tmp" + sep + "a.prf"},
    };
    for (const auto& c : cases) {
        char buf[64];
        EXPECT_EQ(join_path(buf, sizeof(buf), c.directory, c.file.c_str()), 0) << c.file;
        EXPECT_EQ(std::string(buf), c.expected) << c.file;
    }
    char tiny[8];
    // Needs 4 + 1 + 8 characters and a terminator, 14 bytes for a buffer of 8. The failed join
    // must leave an empty string, not a cut path. The next join needs 2 + 1 + 4 + 1 = 8.
    EXPECT_EQ(join_path(tiny, sizeof(tiny), "user", "dump.txt"), -1);
    EXPECT_STREQ(tiny, "");
    EXPECT_EQ(join_path(tiny, sizeof(tiny), "ab", "cdef"), 0);  // exactly fills the buffer
}

TEST(File, ResolveHomePaths)
{
    const char* old_home = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old_home is only
    // tested for null.
    std::string saved = old_home ? old_home : "";
    setenv("HOME", "/home/delver", 1);
    char buf[path_max];
    EXPECT_EQ(resolve_path(buf, sizeof(buf), "~/save/hero"), 0);
    EXPECT_STREQ(buf, "/home/delver/save/hero");
    EXPECT_EQ(resolve_path(buf, sizeof(buf), "~"), 0);
    EXPECT_STREQ(buf, "/home/delver");
    EXPECT_EQ(resolve_path(buf, sizeof(buf), "~someone/x"), -1);
    EXPECT_EQ(resolve_path(buf, sizeof(buf), "plain/x"), 0);
    EXPECT_STREQ(buf, "plain/x");
    EXPECT_EQ(file_remove("~someone/x"), -1);
    // An unset HOME is removed again, since setting it to "" would be a different state. The
    // checks above are EXPECT, which do not return early, so this line is reached even when one
    // fails.
    if (old_home) setenv("HOME", saved.c_str(), 1); else unsetenv("HOME");
}

TEST(File, ReadTextLineConvertsAndCleans)
{
    const std::string path = make_temp_dir() + sep + "lines.txt";
    std::string contents;
    contents += "a\tb\n";                       // tab after one character: seven spaces
    // A hex escape runs on for as long as hex digits follow, so the letters after \x01 and \x7f
    // must not be in a-f.
    contents += "x\x01y\x7fz\r\n";               // control bytes dropped
    contents += "剣ソ表ｱ\n";                    // two-byte characters (0x5C trails) and half-width katakana
    contents += "\xc6\xfc\xcb\xdc\n";           // EUC-JP 日本
    contents += "last without newline";
    ASSERT_TRUE(write_file(path, contents));

    std::vector<int> results;
    std::vector<std::string> lines = read_lines(path, 64, &results);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "a       b");
    EXPECT_EQ(lines[1], "xyz");
    EXPECT_EQ(lines[2], "剣ソ表ｱ");
    EXPECT_EQ(lines[3], "日本");
    // The unterminated tail is not handed out: the fifth call returns 1 and leaves the buffer
    // empty.
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 1}));
}

TEST(File, ReadTextLineFailures)
{
    const std::string dir = make_temp_dir();
    struct {
        const char* what;
        std::string contents;
        // Size passed to the reader. 4096 would hold the 1500 characters, so that case meets the
        // reader's own line limit. In the tab case "abc", five spaces, "z" and the terminator
        // would fit in 10 bytes, yet it is refused because 3 + 8 exceeds 10.
        std::size_t size;
    } cases[] = {
        {"empty file", "", 64},
        {"line longer than 1023 bytes", std::string(1500, 'q') + "\nnext\n", 4096},
        {"buffer too small", "abcdefghij\n", 8},
        {"tab without room for eight more", "abc\tz\n", 10},
    };
    for (const auto& c : cases) {
        const std::string path = dir + sep + "bad.txt";
        ASSERT_TRUE(write_file(path, c.contents));
        std::FILE* file = text_file_open(path.c_str(), "r");
        ASSERT_NE(file, nullptr);
        // Filled with 'z' so that the empty string checked below can only come from the reader
        // writing a terminator.
        std::vector<char> buf(c.size, 'z');
        EXPECT_EQ(read_text_line(file, buf.data(), buf.size()), 1) << c.what;
        EXPECT_STREQ(buf.data(), "") << c.what;
        text_file_close(file);
    }
    char buf[8];
    // A null stream reads as end of file (1), whereas closing or writing one gives -1.
    EXPECT_EQ(read_text_line(nullptr, buf, sizeof(buf)), 1);
    EXPECT_EQ(text_file_open((dir + sep + "missing.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(text_file_close(nullptr), -1);
}

TEST(File, WriteTextLineRoundTrip)
{
    const std::string path = make_temp_dir() + sep + "out.prf";
    std::FILE* file = text_file_open(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(write_text_line(file, "Y:O:auto_more"), 0);
    EXPECT_EQ(write_text_line(file, ""), 0);
    // Closing flushes the buffered text, so it has to come before the file is read back.
    EXPECT_EQ(text_file_close(file), 0);
    EXPECT_EQ(read_file(path), "Y:O:auto_more\n\n");
    EXPECT_EQ(write_text_line(nullptr, "x"), -1);
}

TEST(File, RawRoundTripSeekAndShortRead)
{
    const std::string dir = make_temp_dir();
    const std::string path = dir + sep + "cache.raw";
    std::vector<unsigned char> data(40000);
    // As 7 is odd, the pattern runs through all 256 byte values, including zero and line feed, so
    // any text translation would show up.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);

    int fd = file_create(path.c_str(), 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file_write_all(fd, data.data(), data.size()), 0);
    EXPECT_EQ(file_close_raw(fd), 0);

    fd = file_open_raw(path.c_str(), RAW_READ);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> back(data.size());
    EXPECT_EQ(file_read_all(fd, back.data(), back.size()), 0);
    EXPECT_EQ(back, data);
    EXPECT_EQ(file_seek_abs(fd, 39990), 0);
    unsigned char tail[20];
    EXPECT_EQ(file_read_all(fd, tail, sizeof(tail)), 1);  // only 10 bytes are left
    // A refused offset on a good descriptor gives 1; a bad descriptor gives -1, as the loop below
    // checks.
    EXPECT_EQ(file_seek_abs(fd, -5), 1);
    EXPECT_EQ(file_close_raw(fd), 0);

    // Create with RAW_EXCLUSIVE refuses an existing file.
    EXPECT_EQ(file_open_raw(path.c_str(), RAW_WRITE | RAW_CREATE | RAW_EXCLUSIVE), -1);
    EXPECT_EQ(file_open_raw((dir + sep + "none").c_str(), RAW_READ), -1);

    for (int bad : {-1, -7}) {
        EXPECT_EQ(file_seek_abs(bad, 0), -1);
        EXPECT_EQ(file_read_all(bad, tail, 1), -1);
        EXPECT_EQ(file_write_all(bad, tail, 1), -1);
        EXPECT_EQ(file_close_raw(bad), -1);
    }
}

TEST(File, RemoveRenameCopyAndTimes)
{
    const std::string dir = make_temp_dir();
    const std::string a = dir + sep + "hero";
    const std::string b = dir + sep + "hero.old";
    ASSERT_TRUE(write_file(a, "new"));
    ASSERT_TRUE(write_file(b, "old"));
    EXPECT_EQ(file_rename(a.c_str(), b.c_str()), 0);  // replaces the target
    EXPECT_EQ(read_file(b), "new");
    EXPECT_FALSE(file_exists(a.c_str()));
    EXPECT_EQ(file_rename(a.c_str(), b.c_str()), -1);

    EXPECT_EQ(file_copy(b.c_str(), a.c_str()), 0);
    EXPECT_EQ(read_file(a), "new");
    // A missing source gives 1, not -1, and the existing target survives, as the time check below
    // relies on.
    EXPECT_EQ(file_copy((dir + sep + "none").c_str(), a.c_str()), 1);

    std::int64_t seconds = 0;
    EXPECT_EQ(file_mod_time(a.c_str(), &seconds), 0);
    EXPECT_GT(seconds, 0);
    EXPECT_EQ(file_mod_time((dir + sep + "none").c_str(), &seconds), -1);

    EXPECT_EQ(file_remove(a.c_str()), 0);
    EXPECT_FALSE(file_exists(a.c_str()));
    EXPECT_EQ(file_remove(a.c_str()), -1);  // a failed removal is reported
}

namespace {

// Fault injection: writes accept at most `write_limit` bytes per call and
// fail once `write_budget` bytes have gone; reads record their piece sizes.
std::size_t write_limit = 0;
// Counts down across calls until it is set again; at zero each further write fails.
std::size_t write_budget = 0;
// Holds the length asked for, not the length accepted, and only grows until a test resets it.
std::size_t largest_piece = 0;
bool rename_fails = false;

// Passes the allowed part to the default call, so accepted bytes really reach the file. With a
// limit of 5000, a request for 16384 records 16384 and writes 5000.
std::int64_t limited_write(int fd, const void* buf, std::size_t length)
{
    largest_piece = std::max(largest_piece, length);
    if (write_budget == 0) return -1;
    std::size_t n = std::min({length, write_limit, write_budget});
    write_budget -= n;
    return default_file_calls().write(fd, buf, n);
}

std::int64_t recording_read(int fd, void* buf, std::size_t length)
{
    largest_piece = std::max(largest_piece, length);
    return default_file_calls().read(fd, buf, length);
}

int failing_rename(const char* from, const char* to)
{
    return rename_fails ? -1 : default_file_calls().rename(from, to);
}

}  // namespace

TEST(File, InjectedFaults)
{
    // A copy of the default table, so calls that are not replaced below still do real work.
    file_system_calls faulty = default_file_calls();
    faulty.write = limited_write;
    faulty.read = recording_read;
    faulty.rename = failing_rename;
    const std::string dir = make_temp_dir();
    const std::string path = dir + sep + "save.new";
    std::vector<char> data(50000, 'd');

    set_file_calls(&faulty);

    // Partial writes are continued; every piece is at most 16384 bytes.
    write_limit = 5000;
    write_budget = SIZE_MAX;
    largest_piece = 0;
    int fd = file_create(path.c_str(), 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file_write_all(fd, data.data(), data.size()), 0);
    EXPECT_EQ(largest_piece, 16384u);
    file_close_raw(fd);
    // Without this reset the 16384 left by the writes would satisfy the read check.
    largest_piece = 0;
    fd = file_open_raw(path.c_str(), RAW_READ);
    std::vector<char> back(data.size());
    EXPECT_EQ(file_read_all(fd, back.data(), back.size()), 0);
    EXPECT_EQ(largest_piece, 16384u);
    file_close_raw(fd);

    // A full disk part-way through is a short transfer.
    write_limit = SIZE_MAX;
    // The first piece takes 16384 and the second gets the remaining 3616; the next write returns
    // -1. Since part of the data went out, the result is 1.
    write_budget = 20000;
    fd = file_create(path.c_str(), 0644);
    EXPECT_EQ(file_write_all(fd, data.data(), data.size()), 1);
    file_close_raw(fd);

    rename_fails = true;
    EXPECT_EQ(file_rename(path.c_str(), (dir + sep + "save").c_str()), -1);
    EXPECT_TRUE(file_exists(path.c_str()));
    rename_fails = false;

    // Returns the table that was installed. It must be taken out before the test ends, because
    // faulty is a local variable.
    EXPECT_EQ(set_file_calls(nullptr), &faulty);
    EXPECT_EQ(file_rename(path.c_str(), (dir + sep + "save").c_str()), 0);
}
