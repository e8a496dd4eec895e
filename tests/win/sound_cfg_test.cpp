// The sound table: reading sound.cfg against the files that exist, choosing
// one of a type's sounds, and the configuration the game ships.
#include "frontend/win/logic/sound_cfg.h"
#include "core/file.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Stands in for the disk: ctx points to the set of names that count as existing files.
bool in_set(const std::string& name, void* ctx) { return static_cast<std::set<std::string>*>(ctx)->count(name) > 0; }

ini_file parse(const std::string& text)
{
    ini_file ini;
    ini_parse(ini, text);
    return ini;
}

// The draw is passed as a plain function with no context argument, so the count it was given is
// kept here for the test to read.
int last_count = 0;
int draw_last(int count)
{
    last_count = count;
    // The highest index a draw may return, which picks the last file.
    return count - 1;
}

} // namespace

TEST(WinSound, OnlyFilesThatExist)
{
    std::set<std::string> present = {"hit1.wav", "hit2.wav", "hit3.wav", "die.wav", "a.wav", "b.wav"};
    sound_table t;
    read_sound_config(parse("[Sound]\n"
                            "hit = hit1.wav  hit2.wav\thit3.wav\n"
                            "miss = gone.wav\n"
                            "death = die.wav gone.wav\n"
                            "kill = a.wav a.wav a.wav a.wav a.wav a.wav a.wav a.wav b.wav\n"
                            "summon = ..\\..\\hit1.wav C:hit2.wav sub/hit3.wav ..\n"
                            "[Other]\nfail = a.wav\n"),
                      t, in_set, &present);
    // Runs of spaces and tabs both separate names, and the order of the line is kept.
    EXPECT_EQ(t.files[MSG_HIT], (std::vector<std::string>{"hit1.wav", "hit2.wav", "hit3.wav"}));
    EXPECT_TRUE(t.files[MSG_MISS].empty());
    EXPECT_EQ(t.files[MSG_DEATH], std::vector<std::string>{"die.wav"});
    // b.wav is in the set, so it is missing because of the limit and not the lookup. Repeated
    // names each take a place.
    EXPECT_EQ(t.files[MSG_KILL].size(), 8u); // at most eight names are read
    EXPECT_EQ(t.files[MSG_KILL].back(), "a.wav");
    EXPECT_TRUE(t.files[MSG_SUMMON].empty()); // names with a path are never looked up
    EXPECT_TRUE(t.files[MSG_FAIL].empty()); // another section
}

TEST(WinSound, PlainNames)
{
    for (const char* ok : {"hit.wav", "a b", "表.wav"}) EXPECT_TRUE(plain_sound_name(ok)) << ok;
    // The empty name, "." and ".." hold no separator and still have to be refused.
    for (const char* bad : {"", ".", "..", "..\\x.wav", "d/x.wav", "C:x.wav"}) EXPECT_FALSE(plain_sound_name(bad)) << bad;
}

TEST(WinSound, ChoosesAmongATypesFiles)
{
    sound_table t;
    t.files[MSG_HIT] = {"hit1.wav", "hit2.wav", "hit3.wav"};
    t.files[MSG_DEATH] = {"die.wav"};
    const std::string* s = choose_sound(t, MSG_HIT, draw_last);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, "hit3.wav");
    // The draw is given the number of files of that type, here 3, so draw_last returned index 2.
    EXPECT_EQ(last_count, 3);
    EXPECT_EQ(*choose_sound(t, MSG_HIT, [](int) { return 0; }), "hit1.wav");
    EXPECT_EQ(*choose_sound(t, MSG_HIT, [](int) { return 7; }), "hit1.wav"); // a bad draw falls back to the first
    EXPECT_EQ(*choose_sound(t, MSG_DEATH, draw_last), "die.wav");
    EXPECT_EQ(choose_sound(t, MSG_MISS, draw_last), nullptr); // silent
    // This type and the next lie just outside the two ends of the table; both give null instead of
    // indexing it.
    EXPECT_EQ(choose_sound(t, -1, draw_last), nullptr);
    EXPECT_EQ(choose_sound(t, MSG_TYPE_COUNT, draw_last), nullptr);
}

TEST(WinSound, ShippedConfigurationNamesRealFiles)
{
    std::string dir = runtime_lib_dir() + "/xtra/sound";
    ini_file cfg;
    ASSERT_TRUE(ini_load(cfg, (dir + "/sound.cfg").c_str()));
    int named = 0;
    std::set<int> types;
    for (const ini_line& l : cfg.lines) {
        if (l.kind != ini_line::ENTRY) continue;
        EXPECT_EQ(l.section, "Sound") << l.text;
        int type = find_message_type(l.key.c_str());
        EXPECT_GE(type, 0) << "unknown message type " << l.key;
        // insert reports false in second when the type is already in the set.
        EXPECT_TRUE(types.insert(type).second) << l.key << " is listed twice";
        named++;
    }
    // Without a lower bound, a file with no entries would pass every check in the loop above.
    EXPECT_GT(named, 10);
    sound_table t;
    // A lambda without captures can be passed as a plain function, so the directory travels
    // through the context pointer.
    read_sound_config(
        cfg, t, [](const std::string& name, void* d) { return file_exists((*static_cast<std::string*>(d) + "/" + name).c_str()); },
        &dir);
    for (const ini_line& l : cfg.lines) {
        int type = find_message_type(l.key.c_str());
        // Unknown types were reported above; going on with -1 would index outside the table.
        if (l.kind != ini_line::ENTRY || type < 0) continue;
        std::size_t words = 0;
        // A word starts at a non-space that is first or follows a space: "a.wav  b.wav" counts at
        // 0 and 7, giving 2.
        for (std::size_t i = 0; i < l.value.size(); i++)
            if (l.value[i] != ' ' && (i == 0 || l.value[i - 1] == ' ')) words++;
        // The reader drops names whose file does not exist, so a smaller size means a missing
        // file. A line with more than eight names would fail here too.
        EXPECT_EQ(t.files[static_cast<std::size_t>(type)].size(), words) << "a file of " << l.key << " is missing";
    }
}
