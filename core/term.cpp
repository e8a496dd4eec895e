// The terminal layer: cell queueing, the dirty-area refresh in text, mixed
// and tile modes, key queues, and save/load/swap/resize of terminal images.
#include "core/term.h"

#include <algorithm>
#include <cstring>

// Drawing calls queue character cells in the current terminal's new_image and widen a dirty area
// around what changed. term_refresh then walks that area, compares it with old_image, which
// records what the screen already shows, and passes the differing cells to the front end's hooks.
// The key calls work separately, on a ring buffer in the same terminal. Almost everything acts on
// term_current, and many calls use it unchecked, so a terminal needs term_create, its hooks and
// term_activate before it is drawn on or read from.
terminal* term_current = nullptr;
terminal* term_screen = nullptr;
terminal* term_windows[TERM_MAX] = {};

namespace {

// Sizes are held in bytes, so a larger request is clamped rather than wrapped.
int clamp_size(int n) { return std::min(n, 255); }

// Replaces the image outright: the cursor fields go back to their defaults and the four planes
// become w * h zeroed cells, stored row by row.
void image_create(screen_image& img, int w, int h)
{
    img = screen_image{};
    std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    img.attrs.assign(n, 0);
    img.chars.assign(n, 0);
    img.tile_attrs.assign(n, 0);
    img.tile_chars.assign(n, 0);
}

// Copies the top-left w x h cells and the cursor of src into dst (dst is dw wide).
void image_copy_area(screen_image& dst, int dw, const screen_image& src, int sw, int w, int h)
{
    // Each image has its own row stride, so the offsets are computed apart: going from 80 to 100
    // columns, row 2 is read from offset 160 and written at 200.
    for (int y = 0; y < h; y++) {
        std::size_t d = static_cast<std::size_t>(y) * dw;
        std::size_t s = static_cast<std::size_t>(y) * sw;
        std::memcpy(&dst.attrs[d], &src.attrs[s], w);
        std::memcpy(&dst.chars[d], &src.chars[s], w);
        std::memcpy(&dst.tile_attrs[d], &src.tile_attrs[s], w);
        std::memcpy(&dst.tile_chars[d], &src.tile_chars[s], w);
    }
    // The cursor is copied even if it lies outside the copied area; term_resize checks it against
    // the new size afterwards.
    dst.cursor_unusable = src.cursor_unusable;
    dst.cursor_visible = src.cursor_visible;
    dst.cursor_x = src.cursor_x;
    dst.cursor_y = src.cursor_y;
}

void image_copy(screen_image& dst, const screen_image& src, int w, int h) { image_copy_area(dst, w, src, w, w, h); }

std::size_t cell_index(const terminal* t, int x, int y) { return static_cast<std::size_t>(y) * t->width + x; }

// Only widens the area to be compared. Cells equal to the old image are still skipped, so forcing
// a redraw also takes full_repaint.
void mark_all_dirty(terminal* t)
{
    for (int y = 0; y < t->height; y++) {
        t->dirty_x1[y] = 0;
        t->dirty_x2[y] = static_cast<std::uint8_t>(t->width - 1);
    }
    t->dirty_y1 = 0;
    t->dirty_y2 = static_cast<std::uint8_t>(t->height - 1);
}

// An empty range is stored inverted (first = size, last = 0), so the first cell sets both ends.
// With width 80, a clean row holds 80..0 and a change at column 10 makes it 10..10.
void widen_dirty(terminal* t, int x, int y)
{
    if (y < t->dirty_y1) t->dirty_y1 = static_cast<std::uint8_t>(y);
    if (y > t->dirty_y2) t->dirty_y2 = static_cast<std::uint8_t>(y);
    if (x < t->dirty_x1[y]) t->dirty_x1[y] = static_cast<std::uint8_t>(x);
    if (x > t->dirty_x2[y]) t->dirty_x2[y] = static_cast<std::uint8_t>(x);
}

// Queues one cell; tile layer 0 keeps the current tile layer.
void queue_cell(int x, int y, std::uint8_t a, std::uint8_t c, std::uint8_t ta, std::uint8_t tc)
{
    terminal* t = term_current;
    screen_image& img = t->new_image;
    std::size_t i = cell_index(t, x, y);
    if (ta == 0) ta = img.tile_attrs[i];
    if (tc == 0) tc = img.tile_chars[i];
    // An unchanged cell leaves the dirty area alone, so queueing the same picture again gives the
    // next refresh nothing to do.
    if (img.attrs[i] == a && img.chars[i] == c && img.tile_attrs[i] == ta && img.tile_chars[i] == tc) return;
    img.attrs[i] = a;
    img.chars[i] = c;
    img.tile_attrs[i] = ta;
    img.tile_chars[i] = tc;
    widen_dirty(t, x, y);
}

// Stores a cell with tile layer 0 when anything differs; true when it changed.
bool store_text_cell(int x, int y, std::uint8_t a, std::uint8_t c)
{
    terminal* t = term_current;
    screen_image& img = t->new_image;
    std::size_t i = cell_index(t, x, y);
    if (img.attrs[i] == a && img.chars[i] == c && img.tile_attrs[i] == 0 && img.tile_chars[i] == 0) return false;
    img.attrs[i] = a;
    img.chars[i] = c;
    img.tile_attrs[i] = 0;
    img.tile_chars[i] = 0;
    widen_dirty(t, x, y);
    return true;
}

// A cell holding the first half of a two-byte character loses it when its
// second half is overwritten, and vice versa; the orphan becomes a space.
void break_pair_before(int x, int y)
{
    terminal* t = term_current;
    // Column 0 has no left neighbour that could hold a first half.
    if (x <= 0) return;
    std::size_t i = cell_index(t, x, y);
    // The flag is read from the cell about to be overwritten, so this must run before the new text
    // is stored at x.
    if (t->new_image.attrs[i] & TERM_KANJI_SECOND) {
        std::size_t p = i - 1;
        // Only the colour bits are kept; leaving the pair flags on the space would make later
        // checks see half a character.
        std::uint8_t a = t->new_image.attrs[p] & TERM_COLOUR_MASK;
        store_text_cell(x - 1, y, a, ' ');
    }
}

// Here x is the first cell after the written run. If it still carries the second-half flag, its
// first half has just been overwritten.
void break_pair_after(int x, int y)
{
    terminal* t = term_current;
    // A run that reaches the right edge passes x equal to the width, where there is no cell to
    // repair.
    if (x >= t->width) return;
    std::size_t i = cell_index(t, x, y);
    if (t->new_image.attrs[i] & TERM_KANJI_SECOND) {
        std::uint8_t a = t->new_image.attrs[i] & TERM_COLOUR_MASK;
        store_text_cell(x, y, a, ' ');
    }
}

// Queues a run of text at (x, y); n is the number of bytes allowed.
void queue_text(int x, int y, int n, std::uint8_t a, const char* s)
{
    terminal* t = term_current;
    break_pair_before(x, y);
    int end = x;
    for (int k = 0; k < n && s[k]; k++) {
        std::uint8_t c = static_cast<std::uint8_t>(s[k]);
        // With TERM_GRAPHIC set, a byte in the lead range is a cell of its own and takes no
        // partner.
        if (!term_is_lead_byte(c) || (a & TERM_GRAPHIC)) {
            store_text_cell(x + k, y, a, c);
            end = x + k + 1;
            continue;
        }
        // A two-byte character needs both bytes inside the allowed run.
        if (k + 1 >= n || s[k + 1] == '\0') break;
        std::uint8_t c2 = static_cast<std::uint8_t>(s[k + 1]);
        store_text_cell(x + k, y, static_cast<std::uint8_t>(a | TERM_KANJI_FIRST), c);
        store_text_cell(x + k + 1, y, static_cast<std::uint8_t>(a | TERM_KANJI_SECOND), c2);
        // Steps over the second byte, so end lands past the pair: a pair at column 10 fills 10 and
        // 11 and leaves end at 12.
        k++;
        end = x + k + 1;
    }
    (void)t;
    // Uses end rather than x + n, because the loop may stop early at the terminator or at a lead
    // byte with no room for its partner.
    break_pair_after(end, y);
}

// The do-nothing hooks below are put in by term_refresh where a terminal has none, so the drawing
// code can call hooks without testing them.
int nothing_cursor(int, int) { return 0; }
int nothing_wipe(int, int, int) { return 0; }
int nothing_text(int, int, int, std::uint8_t, const char*) { return 0; }
int nothing_tile(int, int, int, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*)
{
    return 0;
}

// Both the attribute flag and the character's top bit are needed; a cell with just one of them is
// drawn as text.
bool is_graphic(std::uint8_t a, std::uint8_t c) { return (a & TERM_GRAPHIC) && (c & 0x80); }

// Draws a text run from the new image (colour 0 runs are wiped unless always_text).
void draw_text_run(terminal* t, int x, int y, int n, std::uint8_t colour)
{
    // Callers flush their run without checking whether it holds anything, so an empty run must be
    // harmless.
    if (n <= 0) return;
    if (colour || t->always_text) {
        // The text points straight into the cell plane and has no terminator after the run; the
        // hook must stop at n.
        const char* text = reinterpret_cast<const char*>(&t->new_image.chars[cell_index(t, x, y)]);
        t->text_hook(x, y, n, colour, text);
    } else {
        t->wipe_hook(x, y, n);
    }
}

void draw_tile_run(terminal* t, int x, int y, int n)
{
    if (n <= 0) return;
    std::size_t i = cell_index(t, x, y);
    t->tile_hook(x, y, n, &t->new_image.attrs[i], &t->new_image.chars[i], &t->new_image.tile_attrs[i],
                 &t->new_image.tile_chars[i]);
}

void copy_cell_to_old(terminal* t, std::size_t i)
{
    t->old_image.attrs[i] = t->new_image.attrs[i];
    t->old_image.chars[i] = t->new_image.chars[i];
    t->old_image.tile_attrs[i] = t->new_image.tile_attrs[i];
    t->old_image.tile_chars[i] = t->new_image.tile_chars[i];
}

// Without with_tiles, a change in the tile layer alone does not count, since plain text mode never
// shows that layer.
bool cell_differs(const terminal* t, std::size_t i, bool with_tiles)
{
    if (t->old_image.attrs[i] != t->new_image.attrs[i] || t->old_image.chars[i] != t->new_image.chars[i])
        return true;
    return with_tiles && (t->old_image.tile_attrs[i] != t->new_image.tile_attrs[i] ||
                          t->old_image.tile_chars[i] != t->new_image.tile_chars[i]);
}

// Text and mixed modes: changed cells gathered into runs of one colour.
void draw_row_text(terminal* t, int y, int x1, int x2, bool mixed)
{
    int run_x = 0;
    int run_n = 0;
    std::uint8_t run_colour = t->blank_attr;
    bool second_half = false;
    for (int x = x1; x <= x2; x++) {
        std::size_t i = cell_index(t, x, y);
        // The second half joins its first half's run untested, so a pair is never split between
        // two hook calls by a colour difference.
        if (second_half) {
            second_half = false;
            copy_cell_to_old(t, i);
            if (run_n == 0) run_x = x;
            run_n++;
            continue;
        }
        std::uint8_t a = t->new_image.attrs[i];
        std::uint8_t c = t->new_image.chars[i];
        // A lead byte in the last column counts as a single cell, which also keeps the i + 1 below
        // inside the row.
        bool lead = term_is_lead_byte(c) && !(a & TERM_GRAPHIC) && x + 1 < t->width;
        // A change in either half redraws the whole character.
        bool changed = cell_differs(t, i, mixed) || (lead && cell_differs(t, i + 1, mixed));
        if (!changed) {
            draw_text_run(t, run_x, y, run_n, run_colour);
            run_n = 0;
            // The second half is passed over because a Shift-JIS trail byte can itself fall in the
            // lead range and would be misread as a new pair.
            if (lead) x++;
            continue;
        }
        // The old image is updated before the hook runs; that is harmless because the runs are
        // drawn from the new image.
        copy_cell_to_old(t, i);
        if (mixed && is_graphic(a, c)) {
            // The tile interrupts the row, so the text gathered to its left is drawn first and a
            // new run starts after it.
            draw_text_run(t, run_x, y, run_n, run_colour);
            run_n = 0;
            draw_tile_run(t, x, y, 1);
            continue;
        }
        std::uint8_t colour = a & TERM_COLOUR_MASK;
        if (colour != run_colour) {
            draw_text_run(t, run_x, y, run_n, run_colour);
            run_n = 0;
            run_colour = colour;
        }
        if (run_n == 0) run_x = x;
        run_n++;
        if (lead) second_half = true;
    }
    draw_text_run(t, run_x, y, run_n, run_colour);
}

// Tile mode: changed cells gathered into runs regardless of colour.
void draw_row_tiles(terminal* t, int y, int x1, int x2)
{
    int run_x = 0;
    int run_n = 0;
    bool second_half = false;
    for (int x = x1; x <= x2; x++) {
        std::size_t i = cell_index(t, x, y);
        if (second_half) {
            second_half = false;
            copy_cell_to_old(t, i);
            run_n++;
            continue;
        }
        std::uint8_t a = t->new_image.attrs[i];
        std::uint8_t c = t->new_image.chars[i];
        bool lead = term_is_lead_byte(c) && !(a & TERM_GRAPHIC) && x + 1 < t->width;
        bool changed = cell_differs(t, i, true) || (lead && cell_differs(t, i + 1, true));
        if (!changed) {
            draw_tile_run(t, run_x, y, run_n);
            run_n = 0;
            if (lead) x++;
            continue;
        }
        copy_cell_to_old(t, i);
        if (run_n == 0) run_x = x;
        run_n++;
        if (lead) second_half = true;
    }
    draw_tile_run(t, run_x, y, run_n);
}

// Redraws the cell(s) under a drawn cursor from the old image.
void erase_drawn_cursor(terminal* t)
{
    const screen_image& old = t->old_image;
    int x = old.cursor_x;
    int y = old.cursor_y;
    if (x >= t->width || y >= t->height) return;
    std::size_t i = cell_index(t, x, y);
    std::uint8_t a = old.attrs[i];
    std::uint8_t c = old.chars[i];
    // A two-byte character is redrawn over both its cells, as text_hook needs both bytes to show
    // it.
    int n = (term_is_lead_byte(c) && !(a & TERM_GRAPHIC) && x + 1 < t->width) ? 2 : 1;
    if (t->always_tile || (t->mixed_tile && is_graphic(a, c))) {
        t->tile_hook(x, y, 1, &old.attrs[i], &old.chars[i], &old.tile_attrs[i], &old.tile_chars[i]);
    } else if (a || t->always_text) {
        t->text_hook(x, y, n, a & TERM_COLOUR_MASK, reinterpret_cast<const char*>(&old.chars[i]));
    } else {
        t->wipe_hook(x, y, 1);
    }
}

// key_head is the next slot to write and key_tail the next to read; equal means empty. One slot
// therefore stays unused: with key_size 4, head 2 and tail 3 is full at three keys.
bool key_queue_full_after_press(const terminal* t)
{
    std::uint16_t next = static_cast<std::uint16_t>(t->key_head + 1);
    if (next == t->key_size) next = 0;
    return next == t->key_tail;
}

// The same test for a key put in front: if moving the tail back would land on the head, the full
// ring would look empty.
bool key_queue_full_after_insert(const terminal* t)
{
    std::uint16_t prev = t->key_tail == 0 ? static_cast<std::uint16_t>(t->key_size - 1)
                                           : static_cast<std::uint16_t>(t->key_tail - 1);
    return prev == t->key_head;
}

} // namespace

// Returns -1 for a size below 1 or a key queue below 2, the smallest ring that can hold a key. The
// whole terminal is overwritten, so hooks have to be set after this call.
int term_create(terminal* t, int width, int height, int key_size)
{
    width = clamp_size(width);
    height = clamp_size(height);
    if (width <= 0 || height <= 0 || key_size < 2) return -1;
    *t = terminal{};
    t->key_size = static_cast<std::uint16_t>(std::min(key_size, 65535));
    t->key_queue.assign(t->key_size, 0);
    t->width = static_cast<std::uint8_t>(width);
    t->height = static_cast<std::uint8_t>(height);
    t->dirty_x1.assign(height, 0);
    t->dirty_x2.assign(height, 0);
    image_create(t->old_image, width, height);
    image_create(t->new_image, width, height);
    mark_all_dirty(t);
    // Makes the first term_refresh clear the screen and fill the old image with blanks instead of
    // trusting its zeroed cells.
    t->full_repaint = true;
    t->blank_attr = 0;
    t->blank_char = ' ';
    return 0;
}

// The close hook runs only if the terminal was activated, and while its images still exist. The
// terminal object itself is not freed, and term_screen and term_windows are not touched, so a
// pointer kept there is the caller's to drop.
int term_destroy(terminal* t)
{
    if (t->active) {
        if (t->close_hook) t->close_hook(t);
        t->active = false;
        t->mapped = false;
    }
    delete t->swap_image;
    delete t->saved_image;
    t->swap_image = nullptr;
    t->saved_image = nullptr;
    t->old_image = screen_image{};
    t->new_image = screen_image{};
    t->dirty_x1.clear();
    t->dirty_x2.clear();
    t->key_queue.clear();
    if (term_current == t) term_current = nullptr;
    return 0;
}

// Returns 1 if t is already current, otherwise 0. A null t leaves no terminal current.
int term_activate(terminal* t)
{
    if (term_current == t) return 1;
    // term_extra goes to term_current, so the outgoing terminal must be told before the switch and
    // the incoming one after it.
    if (term_current) term_extra(TERM_XTRA_LEVEL, 0);
    if (t && !t->active) {
        // Runs on the first activation only, while term_current is still the previous terminal;
        // the hook must work from its argument.
        if (t->open_hook) t->open_hook(t);
        t->active = true;
        t->mapped = true;
    }
    term_current = t;
    if (term_current) term_extra(TERM_XTRA_LEVEL, 1);
    return 0;
}

int term_user(int n)
{
    if (!term_current || !term_current->user_hook) return -1;
    return term_current->user_hook(n);
}

// The -1 for a missing terminal or hook matters to term_key_get, which takes a negative answer as
// a sign that no more input can come.
int term_extra(int code, int value)
{
    if (!term_current || !term_current->extra_hook) return -1;
    return term_current->extra_hook(code, value);
}

// Returns 1 when nothing was done (no terminal, not mapped, or nothing changed) and 0 after a
// refresh. The order is: clear if asked, remove the old cursor, draw the rows, place the new
// cursor, then tell the front end.
int term_refresh()
{
    terminal* t = term_current;
    if (!t || !t->mapped) return 1;
    screen_image& old = t->old_image;
    screen_image& scr = t->new_image;
    bool cursor_same = old.cursor_unusable == scr.cursor_unusable && old.cursor_visible == scr.cursor_visible &&
                       old.cursor_x == scr.cursor_x && old.cursor_y == scr.cursor_y;
    if (t->dirty_y1 > t->dirty_y2 && cursor_same && !t->full_repaint) return 1;

    if (!t->cursor_hook) t->cursor_hook = nothing_cursor;
    if (!t->wipe_hook) t->wipe_hook = nothing_wipe;
    if (!t->text_hook) t->text_hook = nothing_text;
    if (!t->tile_hook) t->tile_hook = nothing_tile;

    if (t->full_repaint) {
        term_extra(TERM_XTRA_CLEAR, 0);
        // With the old cursor marked invisible, the erase step below is skipped; the cleared
        // screen has no cursor to remove.
        old.cursor_unusable = false;
        old.cursor_visible = false;
        old.cursor_x = 0;
        old.cursor_y = 0;
        // The old image now describes a cleared screen, so plain text mode skips blank cells. In
        // the modes that compare tiles, a cell whose tile character is 0 differs from the default
        // blank ' ' and is drawn.
        std::fill(old.attrs.begin(), old.attrs.end(), t->blank_attr);
        std::fill(old.chars.begin(), old.chars.end(), t->blank_char);
        std::fill(old.tile_attrs.begin(), old.tile_attrs.end(), t->blank_attr);
        std::fill(old.tile_chars.begin(), old.tile_chars.end(), t->blank_char);
        mark_all_dirty(t);
        t->full_repaint = false;
    }

    if (!t->drawn_cursor) {
        // A cursor that is to be hidden is hidden before the rows are drawn; one that is to be
        // shown gets its shape only after it has been moved, at the end.
        if (scr.cursor_unusable || !scr.cursor_visible) term_extra(TERM_XTRA_SHAPE, 0);
    } else if (!old.cursor_unusable && old.cursor_visible) {
        erase_drawn_cursor(t);
    }

    if (t->dirty_y1 <= t->dirty_y2) {
        if (t->skip_corner && t->dirty_y2 == t->height - 1 && t->width >= 2) {
            // Keeps the bottom-right cell from being drawn: with 80 columns the last row stops at
            // column 78.
            std::uint8_t limit = static_cast<std::uint8_t>(t->width - 2);
            if (t->dirty_x2[t->height - 1] > limit) t->dirty_x2[t->height - 1] = limit;
        }
        for (int y = t->dirty_y1; y <= t->dirty_y2; y++) {
            int x1 = t->dirty_x1[y];
            int x2 = t->dirty_x2[y];
            // The rows from dirty_y1 to dirty_y2 can include untouched ones, whose ranges are
            // still empty.
            if (x1 > x2) continue;
            if (t->always_tile)
                draw_row_tiles(t, y, x1, x2);
            else
                draw_row_text(t, y, x1, x2, t->mixed_tile);
            // Puts the row back to the inverted, empty range that widen_dirty expects.
            t->dirty_x1[y] = t->width;
            t->dirty_x2[y] = 0;
            if (!t->no_row_event) term_extra(TERM_XTRA_FROSH, y);
        }
        t->dirty_y1 = t->height;
        t->dirty_y2 = 0;
    }

    if (t->drawn_cursor) {
        // Drawn after the rows, which would otherwise paint over it.
        if (!scr.cursor_unusable && scr.cursor_visible) t->cursor_hook(scr.cursor_x, scr.cursor_y);
    } else if (scr.cursor_unusable) {
        // A cursor past the end of its line has no cell of its own and is parked in the last
        // column.
        t->cursor_hook(t->width - 1, scr.cursor_y);
    } else if (!scr.cursor_visible) {
        t->cursor_hook(scr.cursor_x, scr.cursor_y);
    } else {
        t->cursor_hook(scr.cursor_x, scr.cursor_y);
        term_extra(TERM_XTRA_SHAPE, 1);
    }

    // The next refresh compares against this state and, for a drawn cursor, erases at this
    // position.
    old.cursor_unusable = scr.cursor_unusable;
    old.cursor_visible = scr.cursor_visible;
    old.cursor_x = scr.cursor_x;
    old.cursor_y = scr.cursor_y;
    term_extra(TERM_XTRA_FRESH, 0);
    return 0;
}

int term_redraw()
{
    if (!term_current) return -1;
    // If the terminal is not mapped, term_refresh returns early and the flag stays set for a later
    // refresh.
    term_current->full_repaint = true;
    term_refresh();
    return 0;
}

int term_redraw_area(int x1, int y1, int x2, int y2)
{
    terminal* t = term_current;
    if (!t) return -1;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t->width - 1);
    y2 = std::min(y2, t->height - 1);
    if (x1 > x2 || y1 > y2) return 0;
    for (int y = y1; y <= y2; y++) {
        t->dirty_x1[y] = static_cast<std::uint8_t>(x1);
        t->dirty_x2[y] = static_cast<std::uint8_t>(x2);
        // A zero in the old image differs from any cell that holds a character, so the area is
        // redrawn even where nothing changed.
        for (int x = x1; x <= x2; x++) t->old_image.chars[cell_index(t, x, y)] = 0;
    }
    t->dirty_y1 = static_cast<std::uint8_t>(y1);
    t->dirty_y2 = static_cast<std::uint8_t>(y2);
    term_refresh();
    return 0;
}

// Returns 1 if the state was already so, 0 if it changed; the screen follows at the next
// term_refresh.
int term_set_cursor_visible(bool visible)
{
    screen_image& scr = term_current->new_image;
    if (scr.cursor_visible == visible) return 1;
    scr.cursor_visible = visible;
    return 0;
}

// A position off the terminal gives -1 and leaves the cursor where it was. Success also ends the
// past-the-end state that makes the add calls refuse.
int term_goto(int x, int y)
{
    terminal* t = term_current;
    if (x < 0 || y < 0 || x >= t->width || y >= t->height) return -1;
    t->new_image.cursor_x = static_cast<std::uint8_t>(x);
    t->new_image.cursor_y = static_cast<std::uint8_t>(y);
    t->new_image.cursor_unusable = false;
    return 0;
}

int term_goto_past_end(int y)
{
    terminal* t = term_current;
    if (y < 0 || y >= t->height) return -1;
    t->new_image.cursor_x = static_cast<std::uint8_t>(t->width - 1);
    t->new_image.cursor_y = static_cast<std::uint8_t>(y);
    t->new_image.cursor_unusable = true;
    return 0;
}

// Leaves the cursor alone and does not repair a two-byte character it cuts through. The zero tile
// values keep the tile already in the cell.
int term_draw_cell(int x, int y, std::uint8_t attr, std::uint8_t ch)
{
    terminal* t = term_current;
    if (x < 0 || y < 0 || x >= t->width || y >= t->height) return -1;
    if (!ch) return -2;
    queue_cell(x, y, attr, ch, 0, 0);
    return 0;
}

int term_draw_tile(int x, int y, std::uint8_t attr, std::uint8_t ch, std::uint8_t tile_attr, std::uint8_t tile_char)
{
    terminal* t = term_current;
    if (x < 0 || y < 0 || x >= t->width || y >= t->height) return -1;
    if (!ch) return -2;
    queue_cell(x, y, attr, ch, tile_attr, tile_char);
    return 0;
}

// Returns 0 normally, 1 when the last column was filled, -1 if the cursor was already past the end
// and -2 for character 0. With 80 columns, a character at column 79 leaves the cursor at 79,
// flagged unusable.
int term_add_char(std::uint8_t attr, std::uint8_t ch)
{
    terminal* t = term_current;
    screen_image& scr = t->new_image;
    if (scr.cursor_unusable) return -1;
    if (!ch) return -2;
    int x = scr.cursor_x;
    int y = scr.cursor_y;
    break_pair_before(x, y);
    queue_cell(x, y, attr, ch, 0, 0);
    break_pair_after(x + 1, y);
    scr.cursor_x = static_cast<std::uint8_t>(x + 1);
    if (x + 1 < t->width) return 0;
    scr.cursor_x = static_cast<std::uint8_t>(t->width - 1);
    scr.cursor_unusable = true;
    return 1;
}

int term_add_text(int count, std::uint8_t attr, const char* text)
{
    terminal* t = term_current;
    screen_image& scr = t->new_image;
    if (scr.cursor_unusable) return -1;
    if (!text) text = "";
    // A negative count means the whole string. One byte more than the width is enough to know that
    // it overflows, so a long string is not scanned to its end.
    int limit = count < 0 ? t->width + 1 : count;
    int len = 0;
    while (len < limit && text[len]) len++;
    int result = 0;
    int x = scr.cursor_x;
    // A text that exactly fills the line counts as reaching the edge. With 80 columns and the
    // cursor at 75, both 5 and 10 bytes give length 5, result 5 and an unusable cursor; 4 bytes
    // give result 0 and a cursor at 79.
    if (x + len >= t->width) {
        len = t->width - x;
        result = len;
        scr.cursor_unusable = true;
    }
    queue_text(x, scr.cursor_y, len, attr, text);
    if (scr.cursor_unusable)
        scr.cursor_x = static_cast<std::uint8_t>(t->width - 1);
    else
        scr.cursor_x = static_cast<std::uint8_t>(x + len);
    return result;
}

int term_put_char(int x, int y, std::uint8_t attr, std::uint8_t ch)
{
    // term_goto also clears the unusable flag, so the add that follows is not refused for an
    // earlier line end.
    int r = term_goto(x, y);
    if (r) return r;
    return term_add_char(attr, ch);
}

int term_put_text(int x, int y, int count, std::uint8_t attr, const char* text)
{
    int r = term_goto(x, y);
    if (r) return r;
    return term_add_text(count, attr, text);
}

// Moves the cursor to (x, y) and leaves it there, even when count is zero or negative and nothing
// is erased. A count past the right edge is cut to the row.
int term_erase(int x, int y, int count)
{
    terminal* t = term_current;
    if (term_goto(x, y)) return -1;
    int n = std::min(count, t->width - x);
    if (n <= 0) return 0;
    break_pair_before(x, y);
    // The row's cells and the blank through local copies: a byte stored
    // through the images could otherwise be any of them.
    screen_image& img = t->new_image;
    const std::size_t first = cell_index(t, x, y);
    std::uint8_t* const attrs = img.attrs.data() + first;
    std::uint8_t* const chars = img.chars.data() + first;
    std::uint8_t* const tile_attrs = img.tile_attrs.data() + first;
    std::uint8_t* const tile_chars = img.tile_chars.data() + first;
    const std::uint8_t blank_attr = t->blank_attr, blank_char = t->blank_char;
    // Most erased rows are blank already: eight cells at a time are passed
    // over when all are blank, and only cells that are not are blanked (and
    // marked for the refresh).
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    // Multiplying by ones repeats the byte eight times, so 0x20 becomes 0x2020202020202020 and an
    // XOR is zero only if all eight cells match. The tile layers are blank at 0 and need no XOR.
    const std::uint64_t attr_word = ones * blank_attr, char_word = ones * blank_char;
    auto word = [](const std::uint8_t* p) {
        std::uint64_t w;
        // Copying the bytes allows a read from any column, whatever its alignment.
        std::memcpy(&w, p, sizeof(w));
        return w;
    };
    int k = 0;
    while (k < n) {
        if (k + 8 <= n && !((word(attrs + k) ^ attr_word) | (word(chars + k) ^ char_word) | word(tile_attrs + k) |
                            word(tile_chars + k))) {
            k += 8;
            continue;
        }
        // Handles the block that was not blank, or the short tail: with n = 20, the blocks at 0
        // and 8 can be skipped whole, but 16 to 19 go cell by cell.
        for (const int end = std::min(k + 8, n); k < end; k++) {
            if (attrs[k] == blank_attr && chars[k] == blank_char && tile_attrs[k] == 0 && tile_chars[k] == 0) continue;
            attrs[k] = blank_attr;
            chars[k] = blank_char;
            tile_attrs[k] = 0;
            tile_chars[k] = 0;
            widen_dirty(t, x + k, y);
        }
    }
    break_pair_after(x + n, y);
    return 0;
}

int term_clear()
{
    terminal* t = term_current;
    screen_image& img = t->new_image;
    img.cursor_x = 0;
    img.cursor_y = 0;
    img.cursor_unusable = false;
    std::fill(img.attrs.begin(), img.attrs.end(), t->blank_attr);
    std::fill(img.chars.begin(), img.chars.end(), t->blank_char);
    std::fill(img.tile_attrs.begin(), img.tile_attrs.end(), 0);
    std::fill(img.tile_chars.begin(), img.tile_chars.end(), 0);
    mark_all_dirty(t);
    // The next refresh clears the real screen and draws on it, rather than comparing with what was
    // there. The cursor's visibility is kept.
    t->full_repaint = true;
    return 0;
}

int term_cursor_visible(bool* visible)
{
    *visible = term_current->new_image.cursor_visible;
    return 0;
}

int term_size(int* width, int* height)
{
    const term_extent e = term_extent_of();
    *width = e.width;
    *height = e.height;
    return 0;
}

term_extent term_extent_of(const terminal* t)
{
    // With no terminal, callers still get a usable size of 80 by 24.
    if (!t) return {80, 24};
    return {t->width, t->height};
}

// Returns 1 when the cursor is past the end of its line; the position is filled in either way.
int term_cursor_pos(int* x, int* y)
{
    const screen_image& scr = term_current->new_image;
    *x = scr.cursor_x;
    *y = scr.cursor_y;
    return scr.cursor_unusable ? 1 : 0;
}

// Reads the queued image, so it sees cells that term_refresh has not drawn yet. Off the terminal
// it returns -1 and leaves both outputs unset.
int term_cell(int x, int y, std::uint8_t* attr, std::uint8_t* ch)
{
    terminal* t = term_current;
    if (x < 0 || y < 0 || x >= t->width || y >= t->height) return -1;
    std::size_t i = cell_index(t, x, y);
    *attr = t->new_image.attrs[i];
    *ch = t->new_image.chars[i];
    return 0;
}

int term_flush_keys()
{
    term_extra(TERM_XTRA_FLUSH, 0);
    // Emptied after the hook has run, so keys it may queue while flushing are dropped too.
    term_current->key_head = 0;
    term_current->key_tail = 0;
    return 0;
}

// Only the low 8 bits are kept, so 0 and 256 are both refused with -1. Returns 1 if the queue is
// full.
int term_key_press(int key)
{
    terminal* t = term_current;
    key &= 0xFF;
    if (!key) return -1;
    // A full queue refuses the new key rather than wrapping onto the unread ones.
    if (key_queue_full_after_press(t)) return 1;
    t->key_queue[t->key_head] = static_cast<std::uint8_t>(key);
    t->key_head = static_cast<std::uint16_t>(t->key_head + 1);
    if (t->key_head == t->key_size) t->key_head = 0;
    return 0;
}

// Puts a key ahead of the unread ones, so several are inserted last first: insert 'b' and then 'a'
// to have "ab" read.
int term_key_insert(int key)
{
    terminal* t = term_current;
    key &= 0xFF;
    if (!key) return -1;
    if (key_queue_full_after_insert(t)) return 1;
    t->key_tail = t->key_tail == 0 ? static_cast<std::uint16_t>(t->key_size - 1)
                                    : static_cast<std::uint16_t>(t->key_tail - 1);
    t->key_queue[t->key_tail] = static_cast<std::uint8_t>(key);
    return 0;
}

int term_key_count()
{
    const terminal* t = term_current;
    int n = t->key_head - t->key_tail;
    // The head has wrapped round and the tail has not: with size 4, head 2 and tail 3 give -1 + 4
    // = 3 keys.
    if (n < 0) n += t->key_size;
    return n;
}

// Returns 0 with a key, or 1 with *key set to 0 when there is none. With take false the key stays
// queued for the next call.
int term_key_get(int* key, bool wait, bool take)
{
    terminal* t = term_current;
    *key = 0;
    if (!t->never_idle) term_extra(TERM_XTRA_BORED, 0);
    if (wait) {
        // A front end whose event hook can produce nothing more (end of a
        // script, closed input) must not spin here: it reports failure.
        while (t->key_head == t->key_tail) {
            if (term_extra(TERM_XTRA_EVENT, 1) < 0 && t->key_head == t->key_tail) return 1;
        }
    } else if (t->key_head == t->key_tail) {
        // Without waiting, the front end is asked once for pending events, and that may queue a
        // key.
        term_extra(TERM_XTRA_EVENT, 0);
    }
    if (t->key_head == t->key_tail) return 1;
    *key = t->key_queue[t->key_tail];
    if (take) {
        t->key_tail = static_cast<std::uint16_t>(t->key_tail + 1);
        if (t->key_tail == t->key_size) t->key_tail = 0;
    }
    return 0;
}

// There is one saved image per terminal, so a second save replaces the first.
int term_save()
{
    terminal* t = term_current;
    if (!t->saved_image) {
        t->saved_image = new screen_image;
        image_create(*t->saved_image, t->width, t->height);
    }
    image_copy(*t->saved_image, t->new_image, t->width, t->height);
    return 0;
}

// The saved image is copied, not consumed, so it can be loaded again. Without an earlier save, a
// zeroed image is loaded.
int term_load()
{
    terminal* t = term_current;
    if (!t->saved_image) {
        t->saved_image = new screen_image;
        image_create(*t->saved_image, t->width, t->height);
    }
    image_copy(t->new_image, *t->saved_image, t->width, t->height);
    mark_all_dirty(t);
    return 0;
}

int term_swap()
{
    terminal* t = term_current;
    if (!t->swap_image) {
        t->swap_image = new screen_image;
        image_create(*t->swap_image, t->width, t->height);
    }
    // Exchanges the two images whole, cursor included. Both must have the terminal's size, which
    // term_resize keeps true. The first swap brings in a zeroed image.
    std::swap(*t->swap_image, t->new_image);
    mark_all_dirty(t);
    return 0;
}

// Keeps the top-left part common to both sizes: 80 by 24 made 100 by 20 keeps 80 by 20. Returns -1
// if refused and 1 if the size, once clamped, is the same.
int term_resize(int width, int height)
{
    terminal* t = term_current;
    if (t->fixed_size || width <= 0 || height <= 0) return -1;
    width = clamp_size(width);
    height = clamp_size(height);
    if (width == t->width && height == t->height) return 1;
    int keep_w = std::min<int>(width, t->width);
    int keep_h = std::min<int>(height, t->height);

    // Reads t->width as the source stride, so all the images must be converted before the new
    // width is stored below.
    auto resized = [&](const screen_image& src) {
        screen_image img;
        image_create(img, width, height);
        image_copy_area(img, width, src, t->width, keep_w, keep_h);
        // The cursor fell in the part cut off; the flag makes the add calls refuse until term_goto
        // places it again.
        if (img.cursor_x >= width || img.cursor_y >= height) img.cursor_unusable = true;
        return img;
    };
    t->old_image = resized(t->old_image);
    t->new_image = resized(t->new_image);
    if (t->saved_image) *t->saved_image = resized(*t->saved_image);
    if (t->swap_image) *t->swap_image = resized(*t->swap_image);
    t->width = static_cast<std::uint8_t>(width);
    t->height = static_cast<std::uint8_t>(height);
    t->dirty_x1.assign(height, 0);
    t->dirty_x2.assign(height, 0);
    t->full_repaint = true;
    mark_all_dirty(t);
    return 0;
}
