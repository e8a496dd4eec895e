// The Windows front end's terminal hooks: window-system events, drawing text
// and the cursor with fonts and the colour table (gamma, 16-colour and
// palette displays), the block character, and sounds from "sound.cfg".
#include "frontend/win/win_front.h"

#include "core/file.h"
#include "core/japanese.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/report.h"
#include "frontend/win/logic/colour.h"
#include "persist/pref.h"
#include "ui/input.h"
#include "ui/message.h"

#include <mmsystem.h>

#include <vector>

namespace {

// Draws the terminals with GDI and plays the message sounds. link_terminal_hooks installs the hook
// functions in a terminal, and the drawing hooks find their window through the active terminal's
// frontend_data. Colours go from colour_table through refresh_native_colours into native, and from
// there into the palette and the cursor brush, so detect_display, refresh_native_colours,
// build_palette and create_brushes have to run in that order. react_to_settings repeats the last
// three when a colour has changed, then brings sounds and terminal sizes in line with the
// settings.
bool colours16 = false; // a 16-colour display: drawn with built-in indices
bool palette_display = false; // a palette display: drawn with palette indices
std::array<COLORREF, 256> native{};
bool native_ready = false;
HPALETTE palette = nullptr;
HBRUSH cursor_brush = nullptr;
HBRUSH block_brush = nullptr;
HBITMAP block_bitmap = nullptr;

sound_table sounds;
bool sounds_loaded = false;
bool sounds_on = false;
std::string sound_dir;

// Needs an active terminal whose frontend_data was set by link_terminal_hooks.
term_data& current() { return *static_cast<term_data*>(term_current->frontend_data); }

// The pixels of n cells from column x in row y; right and bottom lie just outside. With 8 x 15
// tiles and borders of 1, x 2, y 1 and n 3 give left 17, top 16, right 41 and bottom 31.
RECT cell_rect(const term_data& td, int x, int y, int n)
{
    const window_settings& w = *td.cfg;
    RECT r;
    r.left = x * w.tile_wid + w.border_left;
    r.top = y * w.tile_hgt + w.border_top;
    r.right = r.left + n * w.tile_wid;
    r.bottom = r.top + w.tile_hgt;
    return r;
}

COLORREF text_colour(std::uint8_t c)
{
    // Sixteen colours exist for text, so the high bits are dropped: 0x12 draws as colour 2.
    c &= 0x0F;
    // The first byte of the entry is a display index here, put there by refresh_native_colours.
    if (colours16) return vga_colours[colour_table[c][0] & 0x0F];
    if (palette_display) return PALETTEINDEX(c);
    return native[c];
}

// A device context of the window with the palette and the font selected.
struct window_dc {
    term_data& td;
    HDC dc;
    HGDIOBJ old_font = nullptr;
    explicit window_dc(term_data& t) : td(t), dc(GetDC(t.window))
    {
        // PALETTEINDEX colours refer to the palette selected in the device context, so it has to
        // be in place before anything is drawn.
        select_palette(dc);
        if (td.font) old_font = SelectObject(dc, td.font);
    }
    ~window_dc()
    {
        // Puts the old font back before the release, so td.font is not left selected when
        // create_font later deletes it.
        if (old_font) SelectObject(dc, old_font);
        ReleaseDC(td.window, dc);
    }
    // A copy would release the same device context twice.
    window_dc(const window_dc&) = delete;
    window_dc& operator=(const window_dc&) = delete;
};

void fill_black(HDC dc, const RECT& r) { FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }

// One message: waits for it with wait, otherwise takes one only if waiting.
// The end of the message stream closes the input.
void dispatch_one(bool wait)
{
    MSG msg;
    if (wait) {
        // 0 means WM_QUIT and -1 an error; both close the input.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            input_closed = true;
            push_key(ESCAPE);
            return;
        }
    } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        return;
    }
    // Reached with WM_QUIT only after the peek, because the waiting branch has already returned
    // for it.
    if (msg.message == WM_QUIT) {
        input_closed = true;
        push_key(ESCAPE);
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void dispatch_all()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            input_closed = true;
            push_key(ESCAPE);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int cosmetic_draw(int count) { return static_cast<int>(random_cosmetic(count)); }

void play_sound(int type)
{
    if (!sounds_on) return;
    const std::string* name = choose_sound(sounds, type, cosmetic_draw);
    if (!name) return;
    char path[path_max];
    if (join_path(path, sizeof(path), sound_dir.c_str(), name->c_str()) != 0) return;
    // SND_ASYNC returns at once while the sound plays on; SND_NODEFAULT keeps Windows from playing
    // its default sound when the file cannot be played.
    PlaySoundA(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

// Returns 0 for the codes it knows, even when there was nothing to do, and 1 for others.
int hook_extra(int code, int value)
{
    switch (code) {
    case TERM_XTRA_EVENT: dispatch_one(value != 0); return 0;
    case TERM_XTRA_FLUSH: dispatch_all(); return 0;
    case TERM_XTRA_CLEAR: {
        term_data& td = current();
        const window_settings& w = *td.cfg;
        RECT r{w.border_left, w.border_top, w.border_left + w.cols * w.tile_wid,
               w.border_top + w.rows * w.tile_hgt};
        window_dc d(td);
        fill_black(d.dc, r);
        return 0;
    }
    case TERM_XTRA_NOISE: MessageBeep(MB_ICONASTERISK); return 0;
    case TERM_XTRA_SOUND:
        if (value >= 0 && value < MSG_TYPE_COUNT) play_sound(value);
        return 0;
    case TERM_XTRA_BORED: dispatch_one(false); return 0;
    case TERM_XTRA_REACT: react_to_settings(); return 0;
    case TERM_XTRA_DELAY:
        // A negative value would turn into a huge DWORD; -1 would be INFINITE and never wake up.
        if (value > 0) Sleep(static_cast<DWORD>(value));
        return 0;
    default: return 1;
    }
}

int hook_user(int) { return 0; }

int hook_cursor(int x, int y)
{
    term_data& td = current();
    RECT r = cell_rect(td, x, y, 1);
    window_dc d(td);
    // Draws just the outline, so the character inside the cell stays readable.
    FrameRect(d.dc, &r, cursor_brush);
    return 0;
}

int hook_wipe(int x, int y, int n)
{
    term_data& td = current();
    RECT r = cell_rect(td, x, y, n);
    window_dc d(td);
    fill_black(d.dc, r);
    return 0;
}

// One character of a run: its wide form and the cells it takes.
struct run_char {
    wchar_t wide;
    int cells;
    bool block; // character 127
};

// Splits n bytes into characters. A lead byte with another byte after it takes two cells and
// everything else one, a lead byte cut off at the end of the run included, so the cells always add
// up to n.
std::vector<run_char> convert_run(const char* text, int n)
{
    std::vector<run_char> out;
    for (int i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = (is_lead_byte(c) && i + 1 < n) ? 2 : 1;
        wchar_t wc[2] = {L'?', 0};
        if (c < 0x20) {
            wc[0] = L' ';
        } else if (c != 127 && MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text + i, len, wc, 2) != 1) {
            wc[0] = L'?';
        }
        // The length in bytes serves as the number of cells, since a two-byte character is two
        // cells wide.
        out.push_back({wc[0], len, c == 127});
        i += len;
    }
    return out;
}

int hook_text(int x, int y, int n, std::uint8_t colour, const char* text)
{
    term_data& td = current();
    const window_settings& w = *td.cfg;
    std::vector<run_char> run = convert_run(text, n);
    RECT all = cell_rect(td, x, y, n);
    window_dc d(td);
    SetTextColor(d.dc, text_colour(colour));
    SetBkColor(d.dc, RGB(0, 0, 0));

    // The quick way below is right only when the font's cell is exactly one tile; otherwise
    // characters have to be placed singly.
    if (w.bizarre || td.font_cell_wid != w.tile_wid || td.font_cell_hgt != w.tile_hgt) {
        // One by one, each character centred in its cell or cells.
        fill_black(d.dc, all);
        SetBkMode(d.dc, TRANSPARENT);
        int cx = x;
        for (const run_char& rc : run) {
            RECT r = cell_rect(td, cx, y, rc.cells);
            if (rc.block) {
                FillRect(d.dc, &r, block_brush);
            } else {
                // Half of the spare room goes to the left: two cells of 10 pixels with a font cell
                // of 8 give (20 - 16) / 2 = 2. A font larger than the tile gives a negative
                // offset, and ETO_CLIPPED cuts off what sticks out.
                int ox = (rc.cells * w.tile_wid - rc.cells * td.font_cell_wid) / 2;
                int oy = (w.tile_hgt - td.font_cell_hgt) / 2;
                ExtTextOutW(d.dc, r.left + ox, r.top + oy, ETO_CLIPPED, &r, &rc.wide, 1, nullptr);
            }
            cx += rc.cells;
        }
        SetBkMode(d.dc, OPAQUE);
        return 0;
    }
    // The whole run at once, each character advanced by its cells.
    std::wstring wide;
    std::vector<INT> dx;
    for (const run_char& rc : run) {
        wide += rc.wide;
        // Explicit advances hold the run on the cell grid whatever widths the font has; with 8
        // pixel tiles a two-byte character advances 16.
        dx.push_back(rc.cells * w.tile_wid);
    }
    // ETO_OPAQUE paints the background as well, so this path needs no fill_black first.
    ExtTextOutW(d.dc, all.left, all.top, ETO_CLIPPED | ETO_OPAQUE, &all, wide.c_str(), static_cast<UINT>(wide.size()),
                dx.data());
    return 0;
}

// Tiles are not drawn: their cells are erased.
int hook_tile(int x, int y, int n, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*)
{
    return hook_wipe(x, y, n);
}

} // namespace

void detect_display()
{
    HDC dc = GetDC(nullptr);
    // Colour depth over all planes: four planes of one bit make 4, which counts as a 16-colour
    // display.
    int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    colours16 = bits <= 4;
    palette_display = !colours16 && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    ReleaseDC(nullptr, dc);
}

bool refresh_native_colours()
{
    gamma_table gamma = make_gamma_table(win_settings.gamma);
    // The first call reports a change even if every colour happens to equal the zeroed table.
    bool changed = !native_ready;
    for (std::size_t i = 0; i < native.size(); i++) {
        // Overwrites the first byte of the entry with the display's own index, the one text_colour
        // looks up.
        if (colours16 && i < vga_index_of_colour.size()) colour_table[i][0] = vga_index_of_colour[i];
        COLORREF c = native_colour(colour_table[i], gamma);
        if (c != native[i]) changed = true;
        native[i] = c;
    }
    native_ready = true;
    return changed;
}

void build_palette()
{
    if (!palette_display) return;
    struct {
        LOGPALETTE head;
        // LOGPALETTE ends in an array of one entry; these fifteen follow it in memory and make up
        // the sixteen.
        PALETTEENTRY more[15];
    } lp{};
    lp.head.palVersion = 0x300;
    lp.head.palNumEntries = 16;
    PALETTEENTRY* entries = lp.head.palPalEntry;
    for (int i = 0; i < 16; i++) {
        entries[i].peRed = GetRValue(native[static_cast<std::size_t>(i)]);
        entries[i].peGreen = GetGValue(native[static_cast<std::size_t>(i)]);
        entries[i].peBlue = GetBValue(native[static_cast<std::size_t>(i)]);
        // Asks for an unused system entry of its own before the colour is matched to an existing
        // one.
        entries[i].peFlags = PC_NOCOLLAPSE;
    }
    HPALETTE made = CreatePalette(&lp.head);
    if (!made) fatal_exit("パレットを作成できません！");
    HPALETTE old = palette;
    // The new palette is stored and given to the windows first; the old one is deleted last, when
    // it has been replaced everywhere.
    palette = made;
    for (term_data& td : win_data) {
        if (!td.window) continue;
        HDC dc = GetDC(td.window);
        SelectPalette(dc, palette, FALSE);
        UINT mapped = RealizePalette(dc);
        ReleaseDC(td.window, dc);
        if (mapped == GDI_ERROR) fatal_exit("パレットをシステムエントリにマップできません！");
    }
    if (old) DeleteObject(old);
}

void select_palette(HDC dc)
{
    // Stays null on displays without a palette, and until build_palette has run, so drawing then
    // skips this.
    if (!palette) return;
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
}

void create_brushes()
{
    // The cursor brush holds a colour and is made anew after each colour change; the block brush
    // does not depend on the colour table and is made once.
    if (cursor_brush) DeleteObject(cursor_brush);
    cursor_brush = CreateSolidBrush(text_colour(TERM_YELLOW));
    if (!block_bitmap) block_bitmap = LoadBitmapW(win_instance, L"GRIMHAL");
    if (!block_brush) {
        block_brush = block_bitmap ? CreatePatternBrush(block_bitmap) : nullptr;
        if (!block_brush) block_brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
}

void free_drawing_resources()
{
    if (cursor_brush) DeleteObject(cursor_brush);
    cursor_brush = nullptr;
    // Without a bitmap the block brush is a stock object, which is not ours to delete.
    if (block_brush && block_bitmap) DeleteObject(block_brush);
    block_brush = nullptr;
    if (block_bitmap) DeleteObject(block_bitmap);
    block_bitmap = nullptr;
    if (palette) DeleteObject(palette);
    palette = nullptr;
}

void create_font(term_data& td)
{
    const window_settings& w = *td.cfg;
    LOGFONTW lf{};
    // A positive height asks for the height of the whole cell, so a font height of 15 goes with a
    // tile height of 15. A negative one would ask for the character height.
    lf.lfHeight = w.font_hgt;
    lf.lfWidth = w.font_wid;
    lf.lfWeight = w.font_wgt;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::wstring face = sjis_to_wide(w.font_name.c_str());
    // Leaves room for the terminator. copy does not write one; the zeroed structure supplies it.
    if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
    face.copy(lf.lfFaceName, face.size());
    HFONT made = CreateFontIndirectW(&lf);
    if (!made) return; // keep the font the window had
    if (td.font) DeleteObject(td.font);
    td.font = made;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, td.font);
    TEXTMETRICW tm{};
    if (GetTextMetricsW(dc, &tm)) {
        // At least 1 either way. If measuring fails, the earlier cell size stays.
        td.font_cell_wid = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
        td.font_cell_hgt = tm.tmHeight > 0 ? tm.tmHeight : 1;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

void link_terminal_hooks(term_data& td)
{
    terminal& t = td.term;
    // The hooks get back to the record through this address, so td must not move while its
    // terminal is in use.
    t.frontend_data = &td;
    t.drawn_cursor = true;
    t.mixed_tile = true;
    t.blank_attr = TERM_WHITE;
    t.blank_char = ' ';
    t.extra_hook = hook_extra;
    t.user_hook = hook_user;
    t.cursor_hook = hook_cursor;
    t.wipe_hook = hook_wipe;
    t.text_hook = hook_text;
    t.tile_hook = hook_tile;
}

bool switch_sounds(bool on)
{
    // Switching off keeps the table, so switching on again reads no file. A failed load returns
    // before sounds_on changes and is tried again at the next switch.
    if (on && !sounds_loaded) {
        char dir[path_max];
        char cfg[path_max];
        if (join_path(dir, sizeof(dir), dir_path(DIR_XTRA), "sound") != 0) return false;
        if (join_path(cfg, sizeof(cfg), dir, "sound.cfg") != 0) return false;
        ini_file ini;
        if (!ini_load(ini, cfg)) return false;
        // Has to be set before the table is read: the check below captures nothing and takes the
        // directory from this variable.
        sound_dir = dir;
        read_sound_config(
            ini, sounds,
            [](const std::string& name, void*) {
                char path[path_max];
                // A name is kept only when its joined path fits the buffer and is a file, not a
                // directory.
                return join_path(path, sizeof(path), sound_dir.c_str(), name.c_str()) == 0 && file_exists(path) &&
                       !dir_exists(path);
            },
            nullptr);
        sounds_loaded = true;
    }
    sounds_on = on;
    return true;
}

void free_sounds()
{
    // Stops a sound that is still playing in the background before the table is emptied.
    if (sounds_on) PlaySoundA(nullptr, nullptr, 0);
    sounds = sound_table{};
    sounds_loaded = false;
    sounds_on = false;
}

void react_to_settings()
{
    if (refresh_native_colours()) {
        build_palette();
        create_brushes();
        for (term_data& td : win_data)
            if (td.window) InvalidateRect(td.window, nullptr, TRUE);
    }
    // use_sound is what the player wants and sounds_on what is in force. If loading fails the
    // option goes back to off, so the warning does not come again at every react event.
    if (use_sound != sounds_on && !switch_sounds(use_sound)) {
        use_sound = false;
        warn_log("サウンドを初期化できません！");
    }
    win_settings.sound = use_sound;
    for (term_data& td : win_data) {
        if (!td.exists) continue;
        if (td.term.width == td.cfg->cols && td.term.height == td.cfg->rows) continue;
        // term_resize and term_redraw work on the active terminal, so each window's is activated
        // in turn and the former one put back.
        terminal* old = term_current;
        term_activate(&td.term);
        term_resize(td.cfg->cols, td.cfg->rows);
        term_redraw();
        term_activate(old);
    }
}
