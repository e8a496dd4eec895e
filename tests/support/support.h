// The library every unit test folder builds on: a main terminal whose reads
// end when no key is left, the screen and the message log as text, levels
// drawn from a small legend, the shipped data tree loaded, a character of a
// given race and class, a monster of a given race at a grid and an object of
// a given kind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/term.h"
#include "monster/monster.h"
#include "object/object.h"
#include "player/player.h"
#include "tests/support/files.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"

namespace support {

// --- The main terminal ----------------------------------------------------------

// An 80 x 24 main terminal for the test, with the options, the message log,
// the macros and keymaps and the key reader's state fresh and a blank
// character. Keys queued with keys() are there at once; bursts queued with
// burst() arrive one at a time when the game waits; when nothing is left a
// wait fails, so the input counts as closed and every read gives escape.
struct GameFixture : ::testing::Test {
    terminal term{};
    static inline int events = 0; // waits and polls the game made
    static inline std::deque<std::string> bursts;
    // The screen as it stood at the wait chosen by capture_at_wait.
    static inline std::vector<std::string> captured;
    static inline int capture_wait = 0, waits = 0;
    static inline std::function<void()> wait_probe;

    static int extra(int code, int value);
    void SetUp() override;
    void TearDown() override;

    // Queues keys given in the text form of preference files ("\e", "^X" ...)
    // and opens the input again (a flush asked for before is dropped).
    static void keys(const char* text);
    // Queues bytes as they stand.
    static void press_bytes(const char* bytes);
    // Keys (in text form) that arrive the next time the game waits.
    static void burst(const char* text);
    // Takes the whole screen into `captured` when the game waits for the
    // n-th time from now (before the burst for that wait arrives), and runs
    // `probe` there when one is given, to look at the game while it waits.
    static void capture_at_wait(int n, std::function<void()> probe = {});

    // Row y of the screen as Shift-JIS bytes, trailing blanks removed.
    static std::string row(int y);
    // Every row of the screen, as row() gives them.
    static std::vector<std::string> screen_rows();
    // The colour of a cell.
    static std::uint8_t colour(int y, int x);

    // A logged message without the " <Nx>" the log adds to repeats.
    static std::string plain(const char* text);
    // The newest message ("" when there is none).
    static std::string last_message();
    // Whether one of the newest n messages is this text.
    static bool said(const std::string& text, int n = 8);
};

// --- Levels ---------------------------------------------------------------------

// One symbol of a level drawn from text: its feature, the grid marks it
// carries and whether the player stands there.
struct grid_symbol {
    char symbol;
    int feat;
    std::uint8_t marks;
    bool player;
};

// A level from rows of text. The common legend:
//   X permanent rock  # granite  % magma  : rubble  S secret door
//   + closed door  ' open door  < > stairs  @ the player on floor
//   anything else floor
// and every grid of it carries `marks`. A folder's own symbols, in `own`,
// come first and carry their own marks. The player's grid is cleared first,
// so a level without '@' leaves the player off it.
void make_level(const std::vector<std::string>& rows, std::uint8_t marks = 0,
                std::initializer_list<grid_symbol> own = {});

// --- Data -----------------------------------------------------------------------

// Every shipped edit file compiled from a fresh copy of the data tree (the
// test fails on an error); free_shipped_data undoes it with the monster
// tables and the object list built on it.
void load_shipped_data();
void free_shipped_data();

// Levels made by the generator from the shipped data: the data loaded once
// for the suite, and for each test fresh options, a blank character, the
// view table, an empty trap list and the shipped glyphs, at game turn 1.
// make_level_at generates the level of a depth from a seed.
struct ShippedLevelTest : ::testing::Test {
    static void SetUpTestSuite() { load_shipped_data(); }
    static void TearDownTestSuite() { free_shipped_data(); }
    void SetUp() override;
    void TearDown() override;
    static void make_level_at(int depth, std::uint32_t seed);
};

// A fresh directory tree for the game's user, preference and score files,
// with the character's base name set when one is given; its root.
// free_directories() lets it go.
std::string fresh_user_dirs(const char* base_name = nullptr);

// --- The character, monsters and objects ---------------------------------------

// A fresh character of a race and class at level 1, fed, every statistic 10
// (no table gives a bonus there).
void make_character(int race, int pclass);

// Places an awake, ordinary monster of a race at (y, x); its slot, 0 when it
// could not be placed.
int put_monster(int race, int y, int x, int mode = PLACE_NO_UNIQUE);

// The first kind of a class and subclass (fails the test when absent).
int kind_index(int tval, int sval);
// An object of that kind, `number` of them.
object_record make_object(int tval, int sval, int number = 1);

} // namespace support
