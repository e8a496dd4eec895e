// The Windows front end's program entry: window classes, paths, the settings
// file, creating the eight windows, the warning / quit / crash hooks, the
// command line and the idle message loop before a game starts.
#include "frontend/win/win_front.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/text.h"
#include "data/init.h"
#include "frontend/win/logic/colour.h"
#include "persist/pref.h"
#include "ui/message.h"
#include "world/game.h"
#include "world/startup.h"

#include <cstdlib>
#include <cstring>

// Starts the program, holds the window records and settings the other front-end code shares, and
// shuts everything down. WinMain registers the window classes, finds the paths and creates the
// windows under a simple quit hook, then hands quitting over to win_quit. After the game data is
// loaded, a savefile named on the command line starts play at once; otherwise a message loop runs
// until WM_QUIT. win_quit saves the settings while the windows still exist, then destroys them and
// exits.
std::array<term_data, WIN_TERM_COUNT> win_data;
front_settings win_settings;
HINSTANCE win_instance = nullptr;
HWND win_main_window = nullptr;
std::string win_program_path;
std::string win_ini_path;
bool win_scores_showing = false;
bool win_low_priority = false;

namespace {

bool classes_registered = false;
bool play_hooks = false; // the windows exist and the settings are to be written on exit

std::wstring convert_to_wide(UINT code_page, const char* text, int bytes)
{
    if (!text) return {};
    // The first call measures, the second converts. With bytes at -1 the count includes the
    // terminator, which is taken off again below.
    int n = MultiByteToWideChar(code_page, 0, text, bytes, nullptr, 0);
    if (n <= 0) return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(code_page, 0, text, bytes, w.data(), n);
    if (bytes < 0 && !w.empty() && w.back() == L'\0') w.pop_back();
    return w;
}

// The exit status a fatal text asks for, as the game's own report does:
// none 0, "-n" or "+n" that number, any other text (an error) 1.
int status_for(const char* text)
{
    if (!text || !*text) return 0;
    // The mask keeps one byte: "+3" gives 3, "-1" gives 255, and a sign without digits gives 0.
    if (text[0] == '-' || text[0] == '+') return static_cast<int>(std::strtol(text, nullptr, 10)) & 0xFF;
    return 1;
}

// A text that starts with a sign carries a status for status_for, so no box is shown for it.
bool shows_text(const char* text) { return text && *text && text[0] != '-' && text[0] != '+'; }

void warn_hook(const char* text)
{
    if (!text) return;
    message_box(text, "警告！", MB_ICONEXCLAMATION | MB_OK);
}

void unregister_classes()
{
    if (!classes_registered) return;
    UnregisterClassW(main_class_name, win_instance);
    UnregisterClassW(sub_class_name, win_instance);
    classes_registered = false;
}

// The quit hook while the windows are being made.
void startup_quit_hook(const char* text)
{
    if (shows_text(text)) message_box(text, "エラー！", MB_ICONEXCLAMATION | MB_OK);
    unregister_classes();
    std::exit(status_for(text));
}

void play_quit_hook(const char* text) { win_quit(text); }

// Reads the placement of each window into its settings and writes the file.
void save_settings()
{
    std::array<bool, WIN_TERM_COUNT> exists{};
    for (term_data& td : win_data) {
        if (!td.exists || !td.window) continue;
        exists[static_cast<std::size_t>(td.index)] = true;
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        if (GetWindowPlacement(td.window, &wp)) {
            // The restored position, even while the window is maximized or minimized; the
            // maximized state is stored separately below.
            td.cfg->pos_x = wp.rcNormalPosition.left;
            td.cfg->pos_y = wp.rcNormalPosition.top;
        }
        td.cfg->maximized = IsZoomed(td.window) != 0;
    }
    win_settings.sound = use_sound;
    ini_file ini;
    ini_load(ini, win_ini_path.c_str()); // keeps keys written by hand
    write_settings(ini, win_settings, exists);
    ini_save(ini, win_ini_path.c_str());
}

// The program path comes in the system's code page, which need not be Shift-JIS, so Windows is
// asked about its lead bytes.
bool acp_lead_byte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0; }

void register_classes()
{
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = main_window_proc;
    wc.cbWndExtra = sizeof(LONG_PTR); // the window's term_data
    wc.hInstance = win_instance;
    wc.hIcon = LoadIconW(win_instance, L"GRIMHAL");
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = L"GRIMHAL";
    wc.lpszClassName = main_class_name;
    // No quit hook is set yet, so a failure exits directly, with 1 for the main class and 2 for
    // the other.
    if (!RegisterClassW(&wc)) std::exit(1);
    wc.lpfnWndProc = sub_window_proc;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = sub_class_name;
    if (!RegisterClassW(&wc)) {
        // classes_registered is still false here, so unregister_classes would do nothing and the
        // first class is removed by hand.
        UnregisterClassW(main_class_name, win_instance);
        std::exit(2);
    }
    classes_registered = true;
}

// The program's own path and the paths derived from it.
void find_paths()
{
    char buf[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof(buf));
    // A result that fills the buffer may be cut short. The bare name then stands in, and the paths
    // made from it have no directory.
    if (n == 0 || n >= sizeof(buf)) copy_bounded(buf, "Duskdelve.exe", sizeof(buf));
    win_program_path = buf;
    win_ini_path = settings_path_for(win_program_path);
    set_program_name(buf);
    init_file_paths(library_root_for(win_program_path, acp_lead_byte).c_str());
}

// The sixteen game colours, unless something has set them already.
void default_colours()
{
    for (std::size_t i = 0; i < default_palette.size(); i++) {
        std::array<std::uint8_t, 4>& e = colour_table[i];
        // Four zero bytes count as not set; an entry with any other value is kept.
        if (e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 0) e = default_palette[i];
    }
}

void create_window(term_data& td)
{
    window_settings& w = *td.cfg;
    // Fills in size_wid and size_hgt, which the creation call below needs.
    compute_outer_size(td);
    std::wstring title = sjis_to_wide(w.title.c_str());
    const wchar_t* cls = td.index == 0 ? main_class_name : sub_class_name;
    // The record travels along as the creation parameter. Messages sent during this call arrive
    // while td.exists is still false and the terminal has not been created.
    td.window = CreateWindowExW(td.ex_style, cls, title.c_str(), td.style, w.pos_x, w.pos_y, td.size_wid,
                                td.size_hgt, nullptr, nullptr, win_instance, &td);
    if (!td.window)
        fatal_exit(td.index == 0 ? "メインウィンドウの作成に失敗しました" : "サブウィンドウに作成に失敗しました");
    term_create(&td.term, w.cols, w.rows, w.keys);
    link_terminal_hooks(td);
    // Set once both window and terminal exist; saving, resizing and the final clean-up skip
    // records without it.
    td.exists = true;
    term_windows[td.index] = &td.term;
}

void init_windows()
{
    // The defaults come first, so whatever the settings file leaves out keeps a usable value.
    win_settings = default_settings();
    ini_file ini;
    ini_load(ini, win_ini_path.c_str());
    read_settings(ini, win_settings);
    use_sound = win_settings.sound;
    arg_wizard = win_settings.wizard;
    arg_fiddle = win_settings.fiddle;
    arg_force_roguelike = win_settings.force_roguelike;
    arg_force_original = win_settings.force_original;

    for (int i = 0; i < WIN_TERM_COUNT; i++) {
        term_data& td = win_data[static_cast<std::size_t>(i)];
        td.index = i;
        // Points into the global settings, so a change made through the window's record is what
        // save_settings writes.
        td.cfg = &win_settings.windows[static_cast<std::size_t>(i)];
        if (i == 0) {
            td.style = WS_OVERLAPPEDWINDOW;
            td.ex_style = 0;
        } else {
            td.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
            td.ex_style = WS_EX_TOOLWINDOW;
        }
        create_font(td);
    }

    // Created from the last to the first, so the main window comes at the end and its terminal is
    // left active.
    for (int i = WIN_TERM_COUNT - 1; i >= 1; i--) {
        term_data& td = win_data[static_cast<std::size_t>(i)];
        create_window(td);
        if (td.cfg->visible) ShowWindow(td.window, SW_SHOWNOACTIVATE);
        term_activate(&td.term);
    }

    term_data& main = win_data[0];
    create_window(main);
    win_main_window = main.window;
    term_screen = &main.term;
    term_activate(&main.term);
    ShowWindow(main.window, main.cfg->maximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    UpdateWindow(main.window);

    // build_palette selects the palette into windows that already exist, so this has to follow
    // their creation.
    refresh_native_colours();
    build_palette();
    create_brushes();

    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The first word of the command line (a quoted path counts as one word).
std::string savefile_argument(const char* cmd)
{
    while (*cmd == ' ' || *cmd == '\t') cmd++;
    std::string word;
    // The quotes are dropped and blanks inside them kept: "C:\My Games\a" b gives C:\My Games\a.
    // Without a closing quote the rest of the line is taken.
    if (*cmd == '"') {
        for (cmd++; *cmd && *cmd != '"'; cmd++) word += *cmd;
    } else {
        for (; *cmd && *cmd != ' ' && *cmd != '\t'; cmd++) word += *cmd;
    }
    // Cut so that the word and its terminator fit savefile_path.
    if (word.size() > sizeof(savefile_path) - 1) word.resize(sizeof(savefile_path) - 1);
    return word;
}

} // namespace

std::wstring sjis_to_wide(const char* text, int bytes) { return convert_to_wide(932, text, bytes); }

std::string wide_to_sjis(const wchar_t* text)
{
    int n = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(932, 0, text, -1, s.data(), n, nullptr, nullptr);
    // The count included the terminator, which does not belong in the string.
    s.pop_back();
    return s;
}

void message_box(const char* text, const char* title, UINT flags)
{
    std::wstring t = sjis_to_wide(text);
    std::wstring c = sjis_to_wide(title);
    // Before the main window exists the handle is null and the box has no owner.
    MessageBoxW(win_main_window, t.c_str(), c.c_str(), flags);
}

void win_quit(const char* text)
{
    if (shows_text(text)) message_box(text, "エラー！", MB_ICONEXCLAMATION | MB_OK);
    if (play_hooks) {
        // Cleared first, so that a fatal exit raised during the clean-up goes straight to the end
        // and does not start it again.
        play_hooks = false;
        // Has to come before the loop, because the placements are read from the live windows.
        save_settings();
        for (int i = WIN_TERM_COUNT - 1; i >= 0; i--) {
            term_data& td = win_data[static_cast<std::size_t>(i)];
            if (!td.exists) continue;
            // Taken out of the shared list before the terminal is destroyed, so the list does not
            // point at a dead one.
            term_windows[i] = nullptr;
            term_destroy(&td.term);
            if (td.window) DestroyWindow(td.window);
            td.window = nullptr;
            if (td.font) DeleteObject(td.font);
            td.font = nullptr;
            td.exists = false;
        }
        term_current = nullptr;
        term_screen = nullptr;
        win_main_window = nullptr;
        free_sounds();
        free_drawing_resources();
        free_all_edit_files();
        free_directories();
    }
    // Windows refuses to unregister a class that still has windows, hence after the loop.
    unregister_classes();
    std::exit(status_for(text));
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    win_instance = instance;
    register_classes();

    set_warn_hook(warn_hook);
    // While the windows are being made, a fatal exit shows its text and leaves without writing the
    // settings file.
    set_quit_hook(startup_quit_hook);
    set_crash_hook(startup_quit_hook);
    find_paths();
    detect_display();
    default_colours();

    init_windows();

    set_quit_hook(play_quit_hook);
    set_crash_hook(play_quit_hook);
    // From here on win_quit saves the settings and releases everything.
    play_hooks = true;
    frontend_name = "win";
    if (use_sound && !switch_sounds(true)) {
        use_sound = false;
        warn_log("サウンドを初期化できません！");
    }

    init_game_data();
    react_to_settings(); // the colours of pref.prf

    std::string save = savefile_argument(command_line ? command_line : "");
    if (!save.empty()) {
        copy_bounded(savefile_path, save.c_str(), sizeof(savefile_path));
        if (!file_exists(savefile_path)) fatal_exit_fmt("必要なファイル[%s]が見あたりません。", savefile_path);
        game_in_progress = true;
        term_refresh();
        start_game(false);
        // Does not return, so the idle loop below runs only when no savefile was named.
        win_quit(nullptr);
    }

    show_start_hint();
    MSG msg;
    // Ends on WM_QUIT (0) as well as on an error (-1).
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    win_quit(nullptr);
}
