// The shared test library: the main terminal fixture, the screen and the
// message log as text, levels from a legend, the shipped data, the character,
// monsters and objects.
#include "tests/support/support.h"

#include <filesystem>

#include "core/paths.h"
#include "core/text.h"
#include "data/init.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/level_text.h"
#include "world/map.h"
#include "world/trap.h"
#include "world/view.h"

namespace support {

// --- The main terminal ----------------------------------------------------------

int GameFixture::extra(int code, int value)
{
    if (code != TERM_XTRA_EVENT) return 0;
    events++;
    // Only waits count here, not polls (value 0), and only while capture_wait is nonzero. waits
    // keeps growing past the target, so the capture happens once: with capture_wait 2 the first
    // wait gives 1, the second matches, the third gives 3. The screen is taken before the probe
    // runs.
    if (value && capture_wait && ++waits == capture_wait) {
        captured = screen_rows();
        if (wait_probe) wait_probe();
    }
    // One burst answers one wait; a poll leaves the queue alone. The string is popped only after
    // its bytes are queued, because the pointer passed on belongs to it. Returning 0 tells the
    // waiting read that something came.
    if (value && !bursts.empty()) {
        press_bytes(bursts.front().c_str());
        bursts.pop_front();
        return 0;
    }
    // Nothing more will come: report failure so a waiting read stops.
    return value ? -1 : 0;
}

void GameFixture::SetUp()
{
    term_create(&term, 80, 24, 256);
    // The hook is a static function with no fixture object to reach, which is why the state it
    // uses is static as well.
    term.extra_hook = extra;
    term_windows[0] = &term;
    term_screen = &term;
    term_current = nullptr;
    term_activate(&term);
    term_clear();
    options_reset();
    init_messages();
    free_macros();
    free_keymaps();
    replay_reset();
    player = player_record{};
    input_closed = false;
    // These members are static and outlive a test, so bursts, a capture or a probe left over by an
    // earlier test would otherwise act in this one.
    bursts.clear();
    captured.clear();
    capture_wait = waits = 0;
    wait_probe = nullptr;
    pending_keys = nullptr;
    flush_requested = read_raw = read_poll = awaiting_command = in_macro = in_special = false;
    character_ready = true; // messages are logged
    screen_depth = 0;
    screen_busy = 0;
}

void GameFixture::TearDown()
{
    free_macros();
    free_keymaps();
    // The global pointers refer to a member of this fixture, which googletest destroys after each
    // test, so they are cleared along with the terminal.
    term_windows[0] = nullptr;
    term_screen = nullptr;
    term_destroy(&term);
    term_current = nullptr;
    character_ready = false;
    input_closed = false;
    screen_busy = 0;
    wait_probe = nullptr;
}

void GameFixture::keys(const char* text)
{
    flush_requested = false; // a bell before would flush these
    input_closed = false;    // a read that found no key closed the input
    char bytes[512];
    escape_to_bytes(bytes, sizeof(bytes), text);
    press_bytes(bytes);
}

void GameFixture::press_bytes(const char* bytes)
{
    // The cast keeps bytes from 0x80 up, as in Shift-JIS text, from turning negative where char is
    // signed. A zero byte ends the string and so cannot be queued.
    for (const char* b = bytes; *b; b++) term_key_press(static_cast<unsigned char>(*b));
}

void GameFixture::burst(const char* text)
{
    char bytes[512];
    escape_to_bytes(bytes, sizeof(bytes), text);
    bursts.emplace_back(bytes);
}

void GameFixture::capture_at_wait(int n, std::function<void()> probe)
{
    // Restarting waits makes n count from this call, and an empty captured afterwards shows that
    // the n-th wait was never reached. An n of 0 turns capturing off.
    captured.clear();
    waits = 0;
    capture_wait = n;
    wait_probe = std::move(probe);
}

std::string GameFixture::row(int y)
{
    int width = 0, height = 0;
    term_size(&width, &height);
    std::string s;
    for (int x = 0; x < width; x++) {
        std::uint8_t a, c;
        term_cell(x, y, &a, &c);
        // A cell holding 0 reads as a blank, so the trimming below removes it too. That trimming
        // cannot cut a double-byte character, since a Shift-JIS second byte is never 0x20.
        s.push_back(c ? static_cast<char>(c) : ' ');
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> GameFixture::screen_rows()
{
    int width = 0, height = 0;
    term_size(&width, &height);
    std::vector<std::string> rows;
    for (int y = 0; y < height; y++) rows.push_back(row(y));
    return rows;
}

std::uint8_t GameFixture::colour(int y, int x)
{
    std::uint8_t a, c;
    term_cell(x, y, &a, &c);
    return a & TERM_COLOUR_MASK;
}

std::string GameFixture::plain(const char* text)
{
    std::string s = text;
    std::size_t at = s.rfind(" <");
    // The suffix goes only when the text ends in "x>" after the last " <". For "You hit. <3x>" at
    // is 8 and the size 13, so "You hit." stays. What stands between "<" and "x" is not checked.
    if (at != std::string::npos && s.size() > at + 3 && s.back() == '>' && s[s.size() - 2] == 'x') s.erase(at);
    return s;
}

std::string GameFixture::last_message() { return message_count() > 0 ? plain(message_text(0)) : ""; }

bool GameFixture::said(const std::string& text, int n)
{
    // The log's own length also bounds the scan, so n may exceed the number of messages. Age 0 is
    // the newest.
    for (int age = 0; age < n && age < message_count(); age++)
        if (plain(message_text(age)) == text) return true;
    return false;
}

// --- Levels ---------------------------------------------------------------------

namespace {

constexpr grid_symbol common_symbols[] = {
    {'X', FEAT_PERM_SOLID, 0, false}, {'#', FEAT_WALL_EXTRA, 0, false}, {'%', FEAT_MAGMA, 0, false},
    {':', FEAT_RUBBLE, 0, false},     {'S', FEAT_SECRET, 0, false},     {'+', FEAT_DOOR, 0, false},
    {'\'', FEAT_OPEN, 0, false},      {'<', FEAT_LESS, 0, false},       {'>', FEAT_MORE, 0, false},
    {'@', FEAT_FLOOR, 0, true},
};

} // namespace

void make_level(const std::vector<std::string>& rows, std::uint8_t marks, std::initializer_list<grid_symbol> own)
{
    wipe_level_grids();
    view_count = 0;
    player.level_height = static_cast<std::uint8_t>(rows.size());
    // The width comes from the first row alone, while the loop below walks each row to its own
    // end, so rows should be equally long. Both sizes must fit in 8 bits.
    player.level_width = static_cast<std::uint8_t>(rows.empty() ? 0 : rows[0].size());
    player.pos_y = player.pos_x = -1;
    for (int y = 0; y < static_cast<int>(rows.size()); y++) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
            const char c = rows[y][x];
            // A symbol found in neither table keeps this default: floor with the common marks.
            grid_symbol g{c, FEAT_FLOOR, marks, false};
            bool found = false;
            // The first match wins and ends the search, so an own entry for '#' replaces the
            // common granite and brings its own marks.
            for (const grid_symbol& s : own)
                if (s.symbol == c) {
                    g = s;
                    found = true;
                    break;
                }
            if (!found)
                for (const grid_symbol& s : common_symbols)
                    if (s.symbol == c) {
                        g = s;
                        // The table's marks are 0 and give way to the caller's.
                        g.marks = marks;
                        break;
                    }
            set_grid_feat(y, x, g.feat);
            grid_flags[y][x] |= g.marks;
            if (g.player) place_player(y, x);
        }
    }
}

// --- Data -----------------------------------------------------------------------

void load_shipped_data()
{
    const std::string lib = copy_runtime_lib();
    init_directories(lib.c_str());
    // A failed ASSERT_EQ returns from this function at once, which is why it has to return void.
    ASSERT_EQ(load_all_edit_files(CACHE_IGNORE), 0);
}

void free_shipped_data()
{
    // What was built on the edit data goes before the data itself, and the directories go last.
    free_monster_tables();
    free_object_list();
    free_all_edit_files();
    free_directories();
}

void ShippedLevelTest::SetUp()
{
    options_reset();
    player = player_record{};
    level_ready = character_ready = false;
    build_view_table();
    init_trap_list();
    reset_world_visuals();
    game_turn = 1;
}

void ShippedLevelTest::TearDown() { clear_trap_list(); }

void ShippedLevelTest::make_level_at(int depth, std::uint32_t seed)
{
    // Seeding right before generating, with a blank player, makes the level depend on depth and
    // seed rather than on levels made earlier in the test.
    seed_level_generator(seed);
    player = player_record{};
    player.depth = static_cast<std::int16_t>(depth);
    generate_level();
}

std::string fresh_user_dirs(const char* base_name)
{
    const std::string root = make_temp_dir();
    init_directories(root.c_str());
    std::filesystem::create_directories(dir_path(DIR_PREF));
    std::filesystem::create_directories(dir_path(DIR_USER));
    // Without a name settings.base_name keeps whatever value it had.
    if (base_name) copy_bounded(settings.base_name, base_name, sizeof(settings.base_name));
    return root;
}

// --- The character, monsters and objects ---------------------------------------

void make_character(int race, int pclass)
{
    // This wipes the whole record, depth and position included, so call it before setting other
    // player fields.
    player = player_record{};
    player.race = static_cast<std::uint8_t>(race);
    player.pclass = static_cast<std::uint8_t>(pclass);
    player.lev = player.level_max = 1;
    player.food = 5000;
    player.stat_maximum.fill(10);
    player.stat_current.fill(10);
}

int put_monster(int race, int y, int x, int mode)
{
    if (!spawn_one_monster(y, x, race, 0, false, mode)) return 0;
    return grid_monster[y][x];
}

int kind_index(int tval, int sval)
{
    // The search starts at 1 because 0 is the value returned when nothing matches. ADD_FAILURE
    // does not stop the test, so callers go on with kind 0.
    for (int k = 1; k < kind_head.record_count; k++)
        if (kind_info[k].tval == tval && kind_info[k].sval == sval) return k;
    ADD_FAILURE() << "no kind " << tval << ":" << sval;
    return 0;
}

object_record make_object(int tval, int sval, int number)
{
    object_record o{};
    prepare_object(&o, kind_index(tval, sval));
    // Set after prepare_object so that the caller's count stands; it must fit in 8 bits.
    o.number = static_cast<std::uint8_t>(number);
    return o;
}

} // namespace support
