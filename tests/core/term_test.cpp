// The terminal layer: two-byte cells, the refresh's hook calls, key queues,
// save/load and resize.
#include "core/term.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Log of hook calls in the order they happen. The hooks are plain functions with no access to the
// fixture, so the log lives outside it and has to be cleared between steps.
std::vector<std::string> calls;

// The run is given by its length n, so the string is built from pointer and count instead of
// relying on a terminator.
int rec_text(int x, int y, int n, std::uint8_t colour, const char* s)
{
    calls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " c" + std::to_string(colour) + " " +
                    std::string(s, n));
    return 0;
}
int rec_wipe(int x, int y, int n)
{
    calls.push_back("wipe " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(n));
    return 0;
}
int rec_extra(int code, int value)
{
    calls.push_back("extra " + std::to_string(code) + " " + std::to_string(value));
    return 0;
}
int rec_cursor(int x, int y)
{
    calls.push_back("cursor " + std::to_string(x) + "," + std::to_string(y));
    return 0;
}

// Gives each test a fresh 20 by 4 terminal with a key queue of size 8. Tests that need another
// size call make again.
struct TermTest : ::testing::Test {
    terminal t;
    void SetUp() override { make(20, 4, 8); }
    void TearDown() override { term_destroy(&t); }
    void make(int w, int h, int keys)
    {
        // A test may call make a second time, so the earlier buffers are released before new ones
        // are created.
        term_destroy(&t);
        ASSERT_EQ(term_create(&t, w, h, keys), 0);
        t.text_hook = rec_text;
        t.wipe_hook = rec_wipe;
        t.extra_hook = rec_extra;
        t.cursor_hook = rec_cursor;
        // Activating the terminal that is already current does nothing and returns 1. Clearing the
        // pointer first makes the activation take its full course.
        term_current = nullptr;
        term_activate(&t);
        term_clear();
        // Drops the events caused by activation, so that a test sees only its own.
        calls.clear();
    }
    std::uint8_t attr(int x, int y)
    {
        std::uint8_t a, c;
        term_cell(x, y, &a, &c);
        return a;
    }
    std::uint8_t chr(int x, int y)
    {
        std::uint8_t a, c;
        term_cell(x, y, &a, &c);
        return c;
    }
    // Text hook calls of the last refresh.
    std::vector<std::string> drawn()
    {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, which makes it a prefix test. Cursor
        // and extra events are left out.
        for (auto& c : calls)
            if (c.rfind("text", 0) == 0 || c.rfind("wipe", 0) == 0) out.push_back(c);
        return out;
    }
};

// A Shift-JIS lead byte and its trail byte, so it takes two cells on the screen.
const char kanji[] = "\x88\x9f"; // one two-byte character

} // namespace

TEST_F(TermTest, TwoByteCharacterNeedsBothCells)
{
    // In the last column there is no room for the second half: nothing is written.
    EXPECT_EQ(term_put_text(19, 0, -1, TERM_WHITE, kanji), 1);
    // The cell still holds its blank, so no lone lead byte was left in the last column.
    EXPECT_EQ(chr(19, 0), ' ');
    // Elsewhere both halves carry their marks.
    EXPECT_EQ(term_put_text(2, 1, -1, TERM_RED, kanji), 0);
    EXPECT_EQ(attr(2, 1), TERM_RED | TERM_KANJI_FIRST);
    EXPECT_EQ(attr(3, 1), TERM_RED | TERM_KANJI_SECOND);
    // A count that ends on the lead byte writes nothing of the character.
    EXPECT_EQ(term_put_text(6, 1, 1, TERM_RED, kanji), 0);
    EXPECT_EQ(chr(6, 1), ' ');
}

TEST_F(TermTest, OverwritingHalfACharacterBlanksTheOtherHalf)
{
    term_put_text(4, 0, -1, TERM_GREEN, kanji);
    // Replacing the second half would leave a lone lead byte in column 4, so that cell turns blank
    // too. It keeps its green colour but loses the mark, as the exact comparison with TERM_GREEN
    // shows.
    term_put_char(5, 0, TERM_WHITE, 'x'); // over the second half
    EXPECT_EQ(chr(4, 0), ' ');
    EXPECT_EQ(attr(4, 0), TERM_GREEN);
    EXPECT_EQ(chr(5, 0), 'x');

    term_put_text(8, 0, -1, TERM_GREEN, kanji);
    term_put_char(8, 0, TERM_WHITE, 'y'); // over the first half
    EXPECT_EQ(chr(8, 0), 'y');
    EXPECT_EQ(chr(9, 0), ' ');
    EXPECT_EQ(attr(9, 0) & (TERM_KANJI_FIRST | TERM_KANJI_SECOND), 0);

    term_put_text(12, 0, -1, TERM_GREEN, kanji);
    // The erased run covers columns 13 and 14 only, yet column 12 must be blanked as well because
    // its other half is gone.
    term_erase(13, 0, 2);
    EXPECT_EQ(chr(12, 0), ' ');
    EXPECT_EQ(attr(12, 0) & TERM_KANJI_FIRST, 0);
}

TEST_F(TermTest, ErasingBlanksEveryWrittenCellAndRedrawsOnlyThose)
{
    make(40, 3, 8);
    // Cells on both sides of eight-cell boundaries, the last column and a tile.
    for (int x : {0, 7, 8, 15, 16, 23, 33, 39}) term_put_char(x, 1, TERM_RED, 'a' + x % 26);
    term_draw_tile(20, 1, TERM_WHITE, 'b', TERM_BLUE, 'c');
    // Marks in the rows above and below reveal an erase that spills out of row 1.
    term_put_char(5, 0, TERM_WHITE, 'q');
    term_put_char(5, 2, TERM_WHITE, 'r');
    term_refresh();
    calls.clear();

    // The count reaches far past the row, so it must be cut at the right edge: columns 1 to 39 are
    // blanked and column 0 stays.
    term_erase(1, 1, 255);
    EXPECT_EQ(chr(0, 1), 'a') << "before the erased run";
    for (int x = 1; x < 40; x++) {
        EXPECT_EQ(chr(x, 1), ' ') << x;
        EXPECT_EQ(attr(x, 1), t.blank_attr) << x;
    }
    EXPECT_EQ(chr(5, 0), 'q');
    EXPECT_EQ(chr(5, 2), 'r');
    term_refresh();
    // Only the cells that held something are sent again.
    const std::vector<std::string> wiped = {"wipe 7,1 2",  "wipe 15,1 2", "wipe 20,1 1",
                                            "wipe 23,1 1", "wipe 33,1 1", "wipe 39,1 1"};
    // Changed cells that touch are joined, so columns 7 and 8 make one wipe of length 2, while the
    // single cells at 20, 23, 33 and 39 are sent one by one.
    EXPECT_EQ(drawn(), wiped);

    // An erase over cells that are blank already changes nothing to redraw.
    calls.clear();
    // The two erases in row 0 cover columns 0 to 4 and 6 to 35, leaving out the 'q' in column 5.
    term_erase(0, 0, 5);
    term_erase(6, 0, 30);
    term_erase(2, 1, 38);
    term_refresh();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(chr(5, 0), 'q');

    // A short erase in the middle of a row blanks just its cells.
    term_put_text(10, 2, -1, TERM_GREEN, "abcdefghijklmnop");
    term_refresh();
    calls.clear();
    // Columns 12 to 14 hold 'c', 'd' and 'e', so the neighbours 'b' and 'f' must survive.
    term_erase(12, 2, 3);
    EXPECT_EQ(chr(11, 2), 'b');
    EXPECT_EQ(chr(12, 2), ' ');
    EXPECT_EQ(chr(14, 2), ' ');
    EXPECT_EQ(chr(15, 2), 'f');
    term_refresh();
    EXPECT_EQ(drawn(), std::vector<std::string>{"wipe 12,2 3"});
}

TEST_F(TermTest, FillingARowLeavesTheCursorUnusable)
{
    // Five characters from column 15 end exactly in column 19, the last one. The cursor then has
    // no cell to stand on, and adding text fails until term_goto places it again.
    EXPECT_EQ(term_put_text(15, 2, -1, TERM_WHITE, "abcde"), 5);
    int x, y;
    EXPECT_EQ(term_cursor_pos(&x, &y), 1);
    EXPECT_EQ(term_add_char(TERM_WHITE, 'z'), -1);
    EXPECT_EQ(term_add_text(-1, TERM_WHITE, "z"), -1);
    EXPECT_EQ(term_goto(0, 3), 0);
    EXPECT_EQ(term_add_char(TERM_WHITE, 'z'), 0);
    // Bad positions and the zero character are refused.
    EXPECT_EQ(term_goto(20, 0), -1);
    EXPECT_EQ(term_draw_cell(0, 4, TERM_WHITE, 'a'), -1);
    EXPECT_EQ(term_draw_cell(0, 0, TERM_WHITE, 0), -2);
}

TEST_F(TermTest, RefreshSendsOnlyChangedRunsByColour)
{
    // Sends what the fixture's clear left pending, so that the next refresh has nothing to do.
    term_refresh();
    calls.clear();
    EXPECT_EQ(term_refresh(), 1);
    EXPECT_TRUE(calls.empty()) << "an unchanged refresh sends no events";

    term_put_text(3, 1, -1, TERM_RED, "ab");
    term_put_text(5, 1, -1, TERM_BLUE, "cd");
    term_put_text(1, 2, -1, TERM_WHITE, kanji);
    term_refresh();
    std::vector<std::string> want = {
        "text 3,1 c4 ab", "text 5,1 c6 cd",
        std::string("text 1,2 c1 ") + kanji,
    };
    // The runs come row by row and from left to right. "ab" and "cd" touch but differ in colour,
    // so they go out as two calls, while both bytes of the kanji stay in one.
    EXPECT_EQ(drawn(), want);

    // Rewriting the same cells changes nothing on screen.
    calls.clear();
    term_put_text(3, 1, -1, TERM_RED, "ab");
    term_refresh();
    EXPECT_TRUE(drawn().empty());

    // A cell of colour 0 is wiped rather than drawn.
    calls.clear();
    term_put_char(10, 3, TERM_DARK, 'q');
    term_refresh();
    EXPECT_EQ(drawn(), std::vector<std::string>{"wipe 10,3 1"});
}

TEST_F(TermTest, FullRepaintClearsAndRedrawsEverything)
{
    term_refresh();
    calls.clear();
    term_redraw();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "extra 3 0");
    int rows = 0;
    for (auto& c : calls)
        if (c.rfind("extra 5 ", 0) == 0) rows++;
    // One event of code 5 for each of the four rows, between the opening code 3 and the closing
    // code 6.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(calls.back(), "extra 6 0");
}

TEST_F(TermTest, SkipCornerNeverDrawsTheLastCell)
{
    t.skip_corner = true;
    term_refresh();
    calls.clear();
    // The 'z' falls on column 19 of row 3, the bottom right cell, so only "xy" may reach the hook.
    term_put_text(17, 3, -1, TERM_WHITE, "xyz");
    term_refresh();
    EXPECT_EQ(drawn(), std::vector<std::string>{"text 17,3 c1 xy"});
}

TEST_F(TermTest, KeyQueueOrderInsertAndOverflow)
{
    // Queue size 8 holds 7 keys.
    for (int k = 'a'; k < 'a' + 7; k++) EXPECT_EQ(term_key_press(k), 0);
    EXPECT_EQ(term_key_press('z'), 1) << "the eighth key is refused";
    // Inserting at the front is refused by a full queue too.
    EXPECT_EQ(term_key_insert('0'), 1);
    EXPECT_EQ(term_key_count(), 7) << "refusing a key keeps the queued ones";
    int key;
    EXPECT_EQ(term_key_get(&key, false, true), 0);
    EXPECT_EQ(key, 'a');
    // Reading 'a' freed a place, so the insert succeeds and goes ahead of 'b'.
    EXPECT_EQ(term_key_insert('!'), 0);
    // With the last argument false the key is only looked at, so '!' is read again by the next
    // call and removed there.
    EXPECT_EQ(term_key_get(&key, false, false), 0);
    EXPECT_EQ(key, '!');
    EXPECT_EQ(term_key_get(&key, false, true), 0);
    EXPECT_EQ(key, '!');
    EXPECT_EQ(term_key_get(&key, false, true), 0);
    EXPECT_EQ(key, 'b');
    // Zero cannot be queued, as it is what the caller gets when there is no key.
    EXPECT_EQ(term_key_press(0), -1);
    term_flush_keys();
    EXPECT_EQ(term_key_get(&key, false, true), 1);
    EXPECT_EQ(key, 0);
    // Insert on an empty queue makes the key the next one read.
    term_key_insert('q');
    term_key_get(&key, false, true);
    EXPECT_EQ(key, 'q');
}

TEST_F(TermTest, SaveLoadAndSwap)
{
    term_put_text(0, 0, -1, TERM_WHITE, "saved");
    term_save();
    term_clear();
    EXPECT_EQ(chr(0, 0), ' ');
    term_refresh();
    calls.clear();
    term_load();
    EXPECT_EQ(chr(0, 0), 's');
    term_refresh();
    // The five letters are adjacent and share a colour, so restoring them takes one text call.
    EXPECT_EQ(drawn().size(), 1u);

    term_swap(); // first swap brings in a blank image
    // The swapped-in image holds zero bytes here, not the spaces that term_clear writes.
    EXPECT_EQ(chr(0, 0), 0);
    term_swap();
    EXPECT_EQ(chr(0, 0), 's');
}

TEST_F(TermTest, ResizeKeepsTopLeftAndClamps)
{
    term_put_text(0, 0, -1, TERM_WHITE, "hello");
    term_goto(15, 3);
    // Asking for the present size changes nothing and returns 1, while a width of 0 is refused
    // with -1.
    EXPECT_EQ(term_resize(20, 4), 1);
    EXPECT_EQ(term_resize(0, 4), -1);
    EXPECT_EQ(term_resize(3, 2), 0);
    int w, h, x, y;
    term_size(&w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Of "hello" only the first three columns remain, so the last visible letter is the first 'l'.
    EXPECT_EQ(chr(2, 0), 'l');
    EXPECT_EQ(term_cursor_pos(&x, &y), 1) << "a cursor beyond the new edge is unusable";
    // Sizes above 255 are cut to 255 in each direction instead of being refused.
    EXPECT_EQ(term_resize(300, 400), 0);
    term_size(&w, &h);
    EXPECT_EQ(w, 255);
    EXPECT_EQ(h, 255);
    t.fixed_size = true;
    EXPECT_EQ(term_resize(80, 24), -1);
}

TEST_F(TermTest, ExtentOfTheCurrentANamedOrNoTerminal)
{
    terminal other{};
    ASSERT_EQ(term_create(&other, 100, 30, 8), 0);
    // Leaving out the argument means the current terminal, which is still the fixture's because
    // other was never activated. Passing a null pointer is a different case, tested below.
    EXPECT_EQ(term_extent_of().width, 20) << "the current terminal";
    EXPECT_EQ(term_extent_of().height, 4);
    EXPECT_EQ(term_extent_of(&other).width, 100);
    EXPECT_EQ(term_extent_of(&other).height, 30);
    EXPECT_EQ(term_extent_of(nullptr).width, 80) << "no terminal: the smallest screen the game runs in";
    EXPECT_EQ(term_extent_of(nullptr).height, 24);
    term_destroy(&other);
}

TEST_F(TermTest, ActivationEvents)
{
    terminal other;
    term_create(&other, 10, 2, 4);
    int opened = 0;
    // The hook is a lambda without captures, so it cannot reach the local counter directly. A
    // static pointer can be named inside it without capturing.
    static int* opened_ptr;
    opened_ptr = &opened;
    other.open_hook = [](terminal*) { ++*opened_ptr; };
    other.extra_hook = rec_extra;
    calls.clear();
    EXPECT_EQ(term_activate(&other), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(other.mapped);
    // A second activation returns 1 and adds no events, which is why the log below holds just two.
    EXPECT_EQ(term_activate(&other), 1);
    // Both terminals log through rec_extra, so the order of events across the switch can be
    // checked: value 0 comes before value 1.
    std::vector<std::string> want = {"extra 12 0", "extra 12 1"};
    EXPECT_EQ(calls, want);
    // The fixture's terminal is made current again first, so that the current pointer does not
    // refer to a destroyed local.
    term_activate(&t);
    term_destroy(&other);
}
