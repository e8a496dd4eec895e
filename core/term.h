// The terminal layer: off-screen images of character-cell terminals, the
// dirty-area refresh that hands changed runs to a front end's hooks, and each
// terminal's key queue. Every operation acts on the current terminal.
#pragma once

#include <cstdint>
#include <vector>

// Attribute byte bits.
inline constexpr std::uint8_t TERM_COLOUR_MASK = 0x0F;
inline constexpr std::uint8_t TERM_KANJI_FIRST = 0x10; // first byte of a two-byte character
inline constexpr std::uint8_t TERM_KANJI_SECOND = 0x20; // second byte of a two-byte character
inline constexpr std::uint8_t TERM_GRAPHIC = 0x80; // with a char byte >= 0x80: a graphic tile

// The sixteen colour indices.
enum term_colour : std::uint8_t {
    TERM_DARK = 0,
    TERM_WHITE,
    TERM_SLATE,
    TERM_ORANGE,
    TERM_RED,
    TERM_GREEN,
    TERM_BLUE,
    TERM_UMBER,
    TERM_L_DARK,
    TERM_L_WHITE,
    TERM_VIOLET,
    TERM_YELLOW,
    TERM_L_RED,
    TERM_L_GREEN,
    TERM_L_BLUE,
    TERM_L_UMBER,
};

// Events and services sent through the extra hook.
enum term_event : int {
    TERM_XTRA_EVENT = 1, // process window-system events; value 1 blocks for one
    TERM_XTRA_FLUSH = 2, // discard pending window-system events
    TERM_XTRA_CLEAR = 3, // clear the whole window
    TERM_XTRA_SHAPE = 4, // show (1) or hide (0) the system caret
    TERM_XTRA_FROSH = 5, // a row has been drawn (value: the row)
    TERM_XTRA_FRESH = 6, // a refresh has finished
    TERM_XTRA_NOISE = 7, // error beep
    TERM_XTRA_SOUND = 8, // play the sound of a message type (value: the type)
    TERM_XTRA_BORED = 9, // idle: poll without waiting
    TERM_XTRA_REACT = 10, // react to changed settings
    TERM_XTRA_LEVEL = 12, // becoming current (1) or not (0)
    TERM_XTRA_DELAY = 13, // pause for the given milliseconds
};

// The most terminals that exist (the main window and seven sub-windows).
inline constexpr int TERM_MAX = 8;

// True for a byte that starts a two-byte Shift-JIS character.
constexpr bool term_is_lead_byte(std::uint8_t c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// One image of a terminal's contents: two main planes and the tile layer.
struct screen_image {
    bool cursor_unusable = false; // ran off the right edge; writes fail until moved
    bool cursor_visible = false;
    std::uint8_t cursor_x = 0;
    std::uint8_t cursor_y = 0;
    std::vector<std::uint8_t> attrs; // width * height, row-major
    std::vector<std::uint8_t> chars;
    std::vector<std::uint8_t> tile_attrs; // the terrain under a tile; 0 keeps what is there
    std::vector<std::uint8_t> tile_chars;
};

struct terminal;

using term_open_hook = void (*)(terminal* t);
using term_user_hook = int (*)(int n);
using term_extra_hook = int (*)(int code, int value);
using term_cursor_hook = int (*)(int x, int y);
using term_wipe_hook = int (*)(int x, int y, int n);
using term_text_hook = int (*)(int x, int y, int n, std::uint8_t colour, const char* text);
using term_tile_hook = int (*)(int x, int y, int n, const std::uint8_t* attrs, const std::uint8_t* chars,
                               const std::uint8_t* tile_attrs, const std::uint8_t* tile_chars);

struct terminal {
    void* user_data = nullptr; // for the front end
    void* frontend_data = nullptr;
    bool user_flag = false;
    bool data_flag = false;

    bool active = false; // the open hook has run
    bool mapped = false; // shown; refresh does nothing while false
    bool full_repaint = false;
    bool fixed_size = false;
    bool skip_corner = false; // never draw the bottom-right cell
    bool drawn_cursor = false; // the front end draws the cursor through the cursor hook
    bool always_tile = false;
    bool mixed_tile = false;
    bool always_text = false; // draw runs of colour 0 as text instead of wiping
    bool never_idle = false; // key reads do not send TERM_XTRA_BORED first
    bool no_row_event = false;

    std::uint8_t blank_attr = 0;
    std::uint8_t blank_char = ' ';

    std::vector<std::uint8_t> key_queue;
    std::uint16_t key_head = 0; // write index
    std::uint16_t key_tail = 0; // read index
    std::uint16_t key_size = 0;

    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint8_t dirty_y1 = 0; // first dirty row (> dirty_y2 when clean)
    std::uint8_t dirty_y2 = 0;
    std::vector<std::uint8_t> dirty_x1; // per row (> dirty_x2 when clean)
    std::vector<std::uint8_t> dirty_x2;

    screen_image old_image; // what the front end shows now
    screen_image new_image; // what it should show
    screen_image* swap_image = nullptr; // created on first use
    screen_image* saved_image = nullptr;

    term_open_hook open_hook = nullptr;
    term_open_hook close_hook = nullptr;
    term_user_hook user_hook = nullptr;
    term_extra_hook extra_hook = nullptr;
    term_cursor_hook cursor_hook = nullptr;
    term_wipe_hook wipe_hook = nullptr;
    term_text_hook text_hook = nullptr;
    term_tile_hook tile_hook = nullptr;
};

// The current terminal (none before the first activation) and the table of
// terminals the front end registered (slot 0 is the main window).
extern terminal* term_current;
extern terminal* term_screen; // the main terminal
extern terminal* term_windows[TERM_MAX];

int term_create(terminal* t, int width, int height, int key_size);
int term_destroy(terminal* t);
int term_activate(terminal* t);

int term_user(int n);
int term_extra(int code, int value);

int term_refresh();
int term_redraw();
int term_redraw_area(int x1, int y1, int x2, int y2);

int term_set_cursor_visible(bool visible);
int term_goto(int x, int y);
// Leaves the cursor past the end of row y, as writing the row's last cell
// does: unusable until it is moved.
int term_goto_past_end(int y);
int term_draw_cell(int x, int y, std::uint8_t attr, std::uint8_t ch);
int term_add_char(std::uint8_t attr, std::uint8_t ch);
int term_add_text(int count, std::uint8_t attr, const char* text);
int term_put_char(int x, int y, std::uint8_t attr, std::uint8_t ch);
int term_put_text(int x, int y, int count, std::uint8_t attr, const char* text);
int term_erase(int x, int y, int count);
int term_clear();

// Tile-aware cell queueing: a graphic cell with the terrain under it.
int term_draw_tile(int x, int y, std::uint8_t attr, std::uint8_t ch, std::uint8_t tile_attr, std::uint8_t tile_char);

int term_cursor_visible(bool* visible);
int term_size(int* width, int* height);
// The width and height of a terminal in cells: the current one unless
// another is named; 80 x 24 while there is none.
struct term_extent {
    int width, height;
};
term_extent term_extent_of(const terminal* t = term_current);
int term_cursor_pos(int* x, int* y); // 1 when the cursor is unusable
int term_cell(int x, int y, std::uint8_t* attr, std::uint8_t* ch);

int term_flush_keys();
// Queue a key (1-255). Returns -1 for key 0 and 1 when the queue is full: the
// key is then refused and the keys already queued are kept.
int term_key_press(int key);
// Push a key back so it is read next; the same results as term_key_press.
int term_key_insert(int key);
// Read a key: 1 when none was available (and *key = 0), else 0.
int term_key_get(int* key, bool wait, bool take);
// Keys waiting in the current terminal's queue.
int term_key_count();

int term_save();
int term_load();
int term_swap();
int term_resize(int width, int height);
