// The Windows front end's window procedures: sizing, painting, activation,
// closing, keys (special keys as macro-trigger sequences, characters as
// Shift-JIS bytes), and the menu bar's enabling and commands.
#include "frontend/win/win_front.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/text.h"
#include "frontend/win/logic/keys.h"
#include "persist/score.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/game.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace {

// Handles the messages of the main window and the sub-windows. A window keeps a pointer to its
// term_data in its extra bytes from WM_NCCREATE on; both window procedures fetch it through
// data_of, answer their own messages and hand the rest to common_messages for painting and keys.
// Sizing runs both ways: fit_terminal derives cells from the client area, while resize_window
// derives the window from the cells and then refits. Keys go to the queue of win_data[0],
// whichever window has the focus. Menu commands are checked against a snapshot from
// current_menu_state before they act.
term_data* data_of(HWND hwnd) { return reinterpret_cast<term_data*>(GetWindowLongPtrW(hwnd, 0)); }

// Runs a terminal operation with that terminal current.
template <typename F>
void with_terminal(term_data& td, F f)
{
    // The previous terminal comes back through a plain call after f, so f has to return normally
    // for the switch to be undone.
    terminal* old = term_current;
    term_activate(&td.term);
    f();
    term_activate(old);
}

void redraw_terminal(term_data& td)
{
    with_terminal(td, [] { term_redraw(); });
}

void show_visible_subwindows(int how)
{
    // Index 0 is the main window, so the loop starts at 1. Hiding leaves cfg->visible untouched,
    // which is how the same windows reappear when the main window is restored.
    for (int i = 1; i < WIN_TERM_COUNT; i++) {
        term_data& td = win_data[static_cast<std::size_t>(i)];
        if (td.window && td.cfg->visible) ShowWindow(td.window, how);
    }
}

// Sets the terminal to the cells that fit its client area.
void fit_terminal(term_data& td)
{
    RECT rc;
    GetClientRect(td.window, &rc);
    int cols = 0, rows = 0;
    cells_for_client(*td.cfg, rc.right - rc.left, rc.bottom - rc.top, &cols, &rows);
    if (td.index == 0) {
        // The game's screens need 80 x 24; a smaller client area clips them.
        cols = std::max(cols, MAIN_MIN_COLS);
        rows = std::max(rows, MAIN_MIN_ROWS);
    }
    // Both the settings and the live terminal must match before the work is skipped, because the
    // settings can already hold a size that the terminal has not yet been given.
    if (cols == td.cfg->cols && rows == td.cfg->rows && cols == td.term.width && rows == td.term.height) return;
    td.cfg->cols = cols;
    td.cfg->rows = rows;
    with_terminal(td, [&] { term_resize(cols, rows); });
    InvalidateRect(td.window, nullptr, TRUE);
    redraw_terminal(td);
}

void paint(term_data& td)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(td.window, &ps);
    select_palette(dc);
    const window_settings& w = *td.cfg;
    // Pixels become cells. With a border of 4 and tiles 8 wide, a dirty span from 20 to 40 gives
    // x1 = 16 / 8 = 2 and x2 = 36 / 8 + 1 = 5; the extra cell covers one that is only partly
    // dirty. Tile sizes must not be 0 here.
    int x1 = (ps.rcPaint.left - w.border_left) / w.tile_wid;
    int y1 = (ps.rcPaint.top - w.border_top) / w.tile_hgt;
    int x2 = (ps.rcPaint.right - w.border_left) / w.tile_wid + 1;
    int y2 = (ps.rcPaint.bottom - w.border_top) / w.tile_hgt + 1;
    // BeginPaint has already marked the area valid, so WM_PAINT does not repeat even when the
    // return below draws nothing. The cells are drawn after EndPaint, through the terminal and not
    // through this dc.
    EndPaint(td.window, &ps);
    if (td.term.width == 0) return;
    with_terminal(td, [&] { term_redraw_area(x1, y1, x2, y2); });
}

// Key-down: special keys become the macro-trigger sequence.
bool special_key(WPARAM wp, LPARAM lp)
{
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    std::string seq =
        translate_key_down(static_cast<int>(wp), static_cast<std::uint32_t>(lp), control, shift, alt);
    // An empty sequence means the key is not special. Returning false passes it on to
    // DefWindowProcW, which keeps system keys such as Alt+F4 working.
    if (seq.empty()) return false;
    // The cast keeps bytes of 0x80 and above from becoming negative key codes where char is
    // signed.
    for (char c : seq) push_key(static_cast<unsigned char>(c));
    return true;
}

// A typed character, as the Shift-JIS bytes the game reads.
void typed_character(WPARAM wp)
{
    wchar_t wc[2] = {static_cast<wchar_t>(wp), 0};
    if (wc[0] == 0 || (wc[0] >= 0xD800 && wc[0] <= 0xDFFF)) return; // nothing the game's code page holds
    // ASCII, control codes included, is the same in both encodings and skips the conversion.
    if (wc[0] < 0x80) {
        push_key(static_cast<int>(wc[0]));
        return;
    }
    char bytes[4];
    BOOL lost = FALSE;
    // One UTF-16 unit can give two bytes: U+3042 becomes 0x82 0xA0, pushed as two keys, lead byte
    // first. `lost` is set when code page 932 lacks the character, which is then dropped instead
    // of reaching the game as a substitute.
    int n = WideCharToMultiByte(932, 0, wc, 1, bytes, sizeof(bytes), nullptr, &lost);
    if (n <= 0 || lost) return;
    for (int i = 0; i < n; i++) push_key(static_cast<unsigned char>(bytes[i]));
}

// WM_CHAR counts as handled even when the character was dropped; a key-down counts only when it
// produced a sequence.
bool handle_key_message(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return special_key(wp, lp);
    case WM_CHAR: typed_character(wp); return true;
    default: return false;
    }
}

// --- menu commands -----------------------------------------------------------

void refuse(const char* text) { warn_log(text); }

void begin_game(bool new_game)
{
    // The flag is set before start_game so that menu states taken while it runs already report a
    // game. Keys queued earlier are flushed, or the game would read them as its first input. Once
    // start_game returns, the program quits.
    game_in_progress = true;
    with_terminal(win_data[0], [] { term_flush_keys(); });
    start_game(new_game);
    win_quit(nullptr);
}

void open_savefile()
{
    // The dialog reads this buffer as the initial file name as well as writing the choice to it,
    // so it must start out empty.
    char file[path_max] = "";
    // ofn keeps a bare pointer into this string, so it has to live until the dialog returns.
    std::string dir = dir_path(DIR_SAVE);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = win_main_window;
    // Savefiles have no extension; "*" rather than "*." lists them under Wine too.
    ofn.lpstrFilter = "Save Files (*.)\0*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.lpstrInitialDir = dir.c_str();
    // OFN_NOCHANGEDIR stops the dialog from leaving the process in whatever directory the user
    // browsed to.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&ofn)) return;
    // A path too long for savefile_path, terminator included, is turned down here, since a
    // shortened copy would name another file.
    if (!file_exists(file) || dir_exists(file) || std::strlen(file) >= sizeof(savefile_path)) return;
    copy_bounded(savefile_path, file, sizeof(savefile_path));
    begin_game(false);
}

// Save, and quit only when the save worked.
void save_and_quit()
{
    if (!save_game_and_report()) {
        refuse(save_failed_text);
        return;
    }
    win_quit(nullptr);
}

void try_exit(bool close_box)
{
    // Shared by the Exit item and the close box; close_box affects only the wording of a refusal.
    switch (exit_rule(current_menu_state())) {
    case exit_step::refuse: refuse(exit_refusal(close_box)); return;
    case exit_step::save_then_quit: save_and_quit(); return;
    case exit_step::quit: win_quit(nullptr);
    }
}

// The score list on the main terminal, shown over the screen and put back.
void show_scores()
{
    char path[path_max];
    join_path(path, sizeof(path), dir_path(DIR_APEX), "scores.raw");
    // The file is opened before the screen is touched, so a missing one costs just a message.
    int fd = file_open_raw(path, RAW_READ);
    if (fd < 0) {
        msg_print("スコアファイルがありません。");
        return;
    }
    // While this is set, current_menu_state reports the program as not initialised, so the menu
    // rules see that state as long as the list is up.
    win_scores_showing = true;
    // Static storage lets the lambda below use the descriptor without capturing it.
    static int score_fd;
    score_fd = fd;
    with_terminal(win_data[0], [] {
        // The first swap sets the game's screen aside and the second brings it back, so the two
        // must stay paired around the list; term_redraw then paints the restored screen.
        term_swap();
        term_clear();
        show_score_list(score_fd, game_in_progress && character_ready);
        term_swap();
        term_redraw();
    });
    file_close_raw(fd);
    win_scores_showing = false;
}

void show_help()
{
    char dir[path_max];
    char path[path_max];
    join_path(dir, sizeof(dir), dir_path(DIR_XTRA), "help");
    join_path(path, sizeof(path), dir, "grimhal.hlp");
    if (!file_exists(path)) {
        warn_log_fmt("ヘルプファイル[%s]が見付かりません。", path);
        warn_log("代わりにオンラインヘルプを使用してください。");
        return;
    }
    std::string cmd = help_command_line(path);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessA takes a non-const command line, hence the string's own buffer. An empty
    // command or a failed start falls through to the message that points to the online help.
    if (!cmd.empty() && CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // Closing the handles does not end the viewer; it only gives up this process's references,
        // which would otherwise leak.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return;
    }
    warn_log("代わりにオンラインヘルプを使用してください。");
}

void choose_font(term_data& td)
{
    LOGFONTW lf{};
    // The current font fills lf, and CF_INITTOLOGFONTSTRUCT makes the dialog open on it.
    // Cancelling returns before any setting is changed.
    GetObjectW(td.font, sizeof(lf), &lf);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = win_main_window;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_NOVERTFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&cf)) return;
    window_settings& w = *td.cfg;
    std::string face = wide_to_sjis(lf.lfFaceName);
    w.font_name = face.empty() ? default_font_name : face.substr(0, FONT_NAME_MAX);
    // Windows uses a negative height for character height and a positive one for cell height. The
    // setting stores the size alone, so -16 is kept as 16.
    w.font_hgt = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    w.font_wid = lf.lfWidth;
    w.font_wgt = lf.lfWeight;
    // The font has to be created before its cell sizes are read below, or the tiles would take the
    // old font's measurements.
    create_font(td);
    // The cells follow the new font; the tile menu items adjust them further.
    w.tile_wid = td.font_cell_wid;
    w.tile_hgt = td.font_cell_hgt;
    clamp_window(w, td.index);
    resize_window(td);
}

void window_command(int id)
{
    int base = 0;
    // The id is split into a window number and the matching item of window 0, so one switch serves
    // all windows. A negative number means the id is no window item, and it is ignored.
    int n = window_of_item(id, &base);
    if (n < 0) return;
    term_data& td = win_data[static_cast<std::size_t>(n)];
    if (!td.exists) return;
    window_settings& w = *td.cfg;
    switch (base) {
    case IDM_WINDOW_VIS_0:
        w.visible = !w.visible;
        // SW_SHOWNOACTIVATE shows the window without taking the focus from the one in use.
        ShowWindow(td.window, w.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (w.visible) redraw_terminal(td);
        return;
    case IDM_WINDOW_FONT_0: choose_font(td); return;
    case IDM_WINDOW_BIZ_0: w.bizarre = !w.bizarre; break;
    case IDM_WINDOW_I_WID_0: w.tile_wid++; break;
    case IDM_WINDOW_D_WID_0: w.tile_wid--; break;
    case IDM_WINDOW_I_HGT_0: w.tile_hgt++; break;
    case IDM_WINDOW_D_HGT_0: w.tile_hgt--; break;
    default: return;
    }
    // The steps above change the tile size without a range check, so clamping must come before the
    // window is resized from it.
    clamp_window(w, n);
    resize_window(td);
}

// The settings change, then a full redraw through the key stream.
void switch_setting_and_redraw()
{
    react_to_settings();
    // 'R' is 0x52, and masking with 0x1F gives 0x12, the code of Ctrl+R. It is queued like a typed
    // key, so the redraw happens when the game next reads input, not inside this handler.
    push_key('R' & 0x1F);
}

void menu_command(int id)
{
    // Items are greyed only when a popup opens, so the rules are asked again here against the
    // state at the time of the command.
    if (const char* no = menu_refusal(id, current_menu_state())) {
        refuse(no);
        return;
    }
    switch (id) {
    case IDM_FILE_NEW: begin_game(true); return;
    case IDM_FILE_OPEN: open_savefile(); return;
    case IDM_FILE_SAVE: save_game_and_report(); return;
    case IDM_FILE_SCORE: show_scores(); return;
    case IDM_FILE_EXIT: try_exit(false); return;
    case IDM_OPTIONS_NO_GRAPHICS:
    case IDM_OPTIONS_OLD_GRAPHICS:
    case IDM_OPTIONS_NEW_GRAPHICS:
        win_settings.graphics = graphics_choice_for(id);
        switch_setting_and_redraw();
        return;
    case IDM_OPTIONS_SOUND:
        use_sound = !use_sound;
        switch_setting_and_redraw();
        return;
    case IDM_OPTIONS_LOW_PRIORITY:
        win_low_priority = !win_low_priority;
        SetPriorityClass(GetCurrentProcess(), win_low_priority ? IDLE_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
        return;
    case IDM_OPTIONS_MAP: return; // tiles are never in use, so there is no map view
    case IDM_HELP_CONTENTS: show_help(); return;
    // Ids not listed above are tried as window items; window_command ignores those that are not.
    default: window_command(id); return;
    }
}

void init_menu(HMENU menu)
{
    // One snapshot serves the whole pass, so the items agree with each other. MF_BYCOMMAND
    // searches nested popups too, which is why the menu bar's handle is enough.
    menu_state s = current_menu_state();
    for (int id : menu_item_ids) {
        menu_item_state r = menu_item_rule(id, s);
        EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (r.enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (r.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

void redraw_subwindow_contents()
{
    if (!character_ready) return;
    player.pending_window |= PW_ALL;
    // window_stuff may leave another terminal current, so the caller's is put back afterwards.
    terminal* old = term_current;
    window_stuff();
    term_activate(old);
}

// Painting and keys, the same in every window.
LRESULT common_messages(term_data* td, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        // Without a ready terminal the message goes to DefWindowProcW, which validates the area;
        // otherwise Windows would keep sending WM_PAINT.
        if (td && td->exists) {
            paint(*td);
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        if (handle_key_message(msg, wp, lp)) return 0;
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

void push_key(int key)
{
    term_data& main = win_data[0];
    if (!main.exists) return;
    terminal* old = term_current;
    // Only the pointer is switched, because queueing a key draws nothing and needs no
    // term_activate. Keys pushed before the main terminal exists are dropped above.
    term_current = &main.term;
    term_key_press(key);
    term_current = old;
}

menu_state current_menu_state()
{
    menu_state s;
    // The score list counts as not initialised, which ties the menu rules to win_scores_showing.
    s.initialised = init_done && !win_scores_showing;
    s.game_in_progress = game_in_progress;
    s.character_ready = character_ready;
    s.waiting_for_command = waiting_for_command;
    s.sound_on = use_sound;
    s.low_priority = win_low_priority;
    s.graphics_in_use = false;
    s.graphics = win_settings.graphics;
    for (int i = 0; i < WIN_TERM_COUNT; i++) {
        s.visible[static_cast<std::size_t>(i)] = win_settings.windows[static_cast<std::size_t>(i)].visible;
        s.bizarre[static_cast<std::size_t>(i)] = win_settings.windows[static_cast<std::size_t>(i)].bizarre;
    }
    return s;
}

void compute_outer_size(term_data& td)
{
    int width = 0, height = 0;
    client_size_for(*td.cfg, &width, &height);
    RECT rc{0, 0, width, height};
    // The third argument tells Windows whether to add room for a menu bar; only window 0 has one.
    AdjustWindowRectEx(&rc, td.style, td.index == 0, td.ex_style);
    td.size_wid = rc.right - rc.left;
    td.size_hgt = rc.bottom - rc.top;
}

void resize_window(term_data& td)
{
    if (!td.window) return;
    if (IsZoomed(td.window)) {
        // A maximized window keeps its size: the cells follow the tiles.
        fit_terminal(td);
        InvalidateRect(td.window, nullptr, TRUE);
        return;
    }
    compute_outer_size(td);
    SetWindowPos(td.window, nullptr, 0, 0, td.size_wid, td.size_hgt, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos sends no WM_SIZE when the size stays the same, and the handlers skip a terminal
    // that does not exist yet, so the fit is made here as well. If the handler already did it,
    // this call returns early.
    fit_terminal(td);
    // A new font or tile size can leave the cell count unchanged, in which case fit_terminal
    // repaints nothing.
    InvalidateRect(td.window, nullptr, TRUE);
}

LRESULT CALLBACK main_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // The creation parameter is the window's term_data. Some messages, WM_GETMINMAXINFO among
    // them, can arrive before this one, so the handlers below must expect a null td.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    term_data* td = data_of(hwnd);
    switch (msg) {
    case WM_GETMINMAXINFO:
        if (td) {
            int width = 0, height = 0;
            main_min_client(*td->cfg, &width, &height);
            RECT rc{0, 0, width, height};
            // The minimum is known as a client size, but Windows wants the outer size, so frame
            // and menu are added.
            AdjustWindowRectEx(&rc, td->style, TRUE, td->ex_style);
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
            mmi->ptMinTrackSize.x = rc.right - rc.left;
            mmi->ptMinTrackSize.y = rc.bottom - rc.top;
            return 0;
        }
        break;
    case WM_SIZE:
        if (!td || !td->exists) break;
        // A minimized window has no useful client area, so the terminal keeps its size and only
        // the sub-windows are hidden.
        if (wp == SIZE_MINIMIZED) {
            show_visible_subwindows(SW_HIDE);
            return 0;
        }
        if (wp == SIZE_RESTORED || wp == SIZE_MAXIMIZED) {
            td->cfg->maximized = wp == SIZE_MAXIMIZED;
            fit_terminal(*td);
            show_visible_subwindows(SW_SHOWNOACTIVATE);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The low word says whether the window is being activated; a nonzero high word means it is
        // minimized, when raising the sub-windows would be wrong.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
            // Keep the sub-windows just above the main window.
            for (int i = 1; i < WIN_TERM_COUNT; i++) {
                term_data& sub = win_data[static_cast<std::size_t>(i)];
                if (sub.window && sub.cfg->visible)
                    SetWindowPos(sub.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            SetFocus(hwnd);
            return 0;
        }
        break;
    // Returning 0 keeps DefWindowProcW from destroying the window, so a refused exit leaves it
    // open.
    case WM_CLOSE: try_exit(true); return 0;
    case WM_INITMENUPOPUP: init_menu(GetMenu(hwnd)); return 0;
    case WM_COMMAND:
        if (HIWORD(wp) == 0) {
            menu_command(LOWORD(wp));
            return 0;
        }
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        // This window's own palette change comes back to it as a message; reacting to it would
        // realize the palette again and could go on without end.
        if (msg == WM_PALETTECHANGED && reinterpret_cast<HWND>(wp) == hwnd) return 0;
        HDC dc = GetDC(hwnd);
        select_palette(dc);
        UINT changed = RealizePalette(dc);
        ReleaseDC(hwnd, dc);
        if (changed && changed != GDI_ERROR) InvalidateRect(hwnd, nullptr, TRUE);
        return changed ? TRUE : FALSE;
    }
    default: break;
    }
    return common_messages(td, hwnd, msg, wp, lp);
}

LRESULT CALLBACK sub_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    term_data* td = data_of(hwnd);
    switch (msg) {
    case WM_SIZE:
        if (!td || !td->exists || wp == SIZE_MINIMIZED) break;
        fit_terminal(*td);
        // What a sub-window shows depends on its size, so the contents are produced anew and not
        // merely repainted.
        redraw_subwindow_contents();
        return 0;
    case WM_CLOSE:
        if (td) {
            // Closing only hides the window and clears its flag; the window and its terminal
            // remain, so the menu can show them again.
            td->cfg->visible = false;
            ShowWindow(hwnd, SW_HIDE);
        }
        return 0;
    default: break;
    }
    return common_messages(td, hwnd, msg, wp, lp);
}
