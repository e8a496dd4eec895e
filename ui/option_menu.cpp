// The options menu and its sub-screens, and the option dump.
#include "ui/option_menu.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/term.h"
#include "core/text.h"
#include "persist/pref.h"
#include "persist/save.h"
#include "player/player.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/squelch_menu.h"
#include "ui/target.h"
#include "world/game.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The byte a page editor changes for an option of the page.
std::uint8_t* page_byte(int mode, int number)
{
    // Modes 2 and 3 both edit birth_next, the choices for the next character; birth_in_force is
    // not changed here.
    switch (mode) {
    case 0: return &settings.normal[number];
    case 1: return &settings.cheat[number];
    default: return &settings.birth_next[number];
    }
}

// The option-table row of a page slot's number.
int page_row(int mode, int number)
{
    // Cheat and birth numbers count within their own group, so the group's first row has to be
    // added before option_table is read: number 3 in mode 1 is row first_cheat_option + 3.
    if (mode == 1) return first_cheat_option + number;
    if (mode >= 2) return first_birth_option + number;
    return number;
}

// A direction key becomes its digit; other keys stay.
int direction_key(int k)
{
    // Only the four straight directions are converted. A diagonal, or a key without a direction,
    // comes back unchanged for the caller's switch to judge.
    int d = target_dir(k);
    if (d == 2 || d == 4 || d == 6 || d == 8) return '0' + d;
    return k;
}

// The small editors of one digit 0-9.
void digit_edit(const char* command, const char* current_fmt, int scale, const char* prompt, std::uint8_t* value,
                bool show_square)
{
    // current_fmt has to match show_square: it receives the value and its square when true, or
    // just the value times scale when false. Each digit is stored at once, so ESC leaves without
    // restoring the earlier value.
    term_clear();
    print_at(command, 19, 0);
    while (true) {
        char line[80];
        if (show_square)
            format_into(line, sizeof(line), current_fmt, *value, *value * *value);
        else
            format_into(line, sizeof(line), current_fmt, *value * scale);
        print_at(line, 22, 0);
        print_at(prompt, 21, 0);
        int k = read_key();
        if (k == ESCAPE) break;
        if (k >= '0' && k <= '9')
            *value = static_cast<std::uint8_t>(k - '0');
        else
            alert_bell("無効なキーです！");
    }
}

void redraw_everything()
{
    // These statements just set bits; the work waits for flush_pending at the end, after the other
    // windows have been cleared.
    player.pending_update |= PU_BONUS | PU_TORCH | PU_VIEW | PU_LIGHT | PU_MONSTERS | PU_PANEL;
    player.pending_redraw |= PR_WIPE | PR_MAP | PR_MISC | PR_TITLE | PR_LEV | PR_EXP | PR_STATS | PR_ARMOR | PR_HP |
                             PR_MANA | PR_GOLD | PR_DEPTH | PR_HEALTH | PR_STATE | PR_SPEED;
    player.pending_window |= PW_ALL;
    term_extra(TERM_XTRA_REACT, 0);
    // Starts at 1 to leave the main window alone. Each pass puts the previous terminal back, so
    // flush_pending runs with the same one current as before.
    for (int i = 1; i < TERM_MAX; i++) {
        terminal* t = term_windows[i];
        if (!t) continue;
        terminal* old = term_current;
        term_activate(t);
        term_clear();
        term_refresh();
        term_activate(old);
    }
    flush_pending();
}

void load_user_pref()
{
    print_at("コマンド: ユーザー設定ファイルをロードします", 19, 0);
    print_at("ファイル: ", 21, 0);
    char name[80];
    format_into(name, sizeof(name), "%s.prf", settings.base_name);
    // Escape leaves before anything is loaded.
    if (!edit_text_field(name, sizeof(name))) return;
    if (load_pref_file(name) < 0)
        message_format(MSG_FAIL, 0, "'%s'のロードに失敗しました。", name);
    else
        message_format(MSG_SUCCEED, 0, "'%s'をロードしました", name);
    // Seen on the menu's own message line, not later over the map.
    acknowledge_messages();
}

void append_options_prompt()
{
    print_at("コマンド: オプションをファイルに追加する", 19, 0);
    print_at("ファイル: ", 21, 0);
    char name[80];
    format_into(name, sizeof(name), "%s.prf", settings.base_name);
    if (!edit_text_field(name, sizeof(name))) return;
    msg_print(options_append_to_file(name) ? "完了。" : "失敗!");
    // Waits here because options_menu clears the screen once this returns, which would wipe the
    // result unseen.
    acknowledge_messages();
}

} // namespace

// Mode 0 is normal options, 1 cheats, 2 birth options during play and 3 birth options while
// creating a character. Changes go straight into settings through page_byte, so ESC closes the
// page without undoing them. A mode or page out of range returns without drawing.
void option_page_edit(int page, const char* title, int mode)
{
    if (mode < 0 || mode > 3 || page < 0 || page >= option_page_count) return;
    std::vector<int> numbers;
    // Reading stops at the first empty slot, so a page's numbers have to be packed at the front.
    for (int slot = 0; slot < option_page_slots; slot++) {
        std::uint8_t n = option_page[page][slot];
        if (n == option_page_empty) break;
        numbers.push_back(n);
    }
    // With no entries, numbers[k] would be invalid and the % n below would divide by zero.
    if (numbers.empty()) return;
    int k = 0;
    int n = static_cast<int>(numbers.size());
    while (true) {
        term_clear();
        char header[160];
        if (mode == 2)
            format_into(header, sizeof(header), "%s - 変更は次のキャラクター以降にのみ有効です。", title);
        else if (mode == 1)
            format_into(header, sizeof(header), "詐欺オプション - これらのオプションはスコアに影響します。");
        else
            format_into(header, sizeof(header), "%s - ", title);
        print_at(header, 0, 0);
        print_at("( リターンで次へ, y/n でセット, ESC で決定 ) ", 1, 0);
        if (mode == 1) {
            // From row 11, or below the last entry with a row between.
            const int w = std::max(11, n + 4);
            put_text_at(TERM_WHITE, "                                 <<  注意  >>", w, 0);
            put_text_at(TERM_WHITE, "      詐欺オプションを一度でも設定すると、スコア記録が残らなくなります！", w + 1, 0);
            put_text_at(TERM_WHITE, "      後に解除してもダメですので、勝利者を目指す方はここのオプションはい", w + 2, 0);
            put_text_at(TERM_WHITE, "      じらないようにして下さい。", w + 3, 0);
        }
        // Entry i sits on row i + 3, under the two header rows and a blank one; the cursor
        // placement below uses the same offset.
        for (int i = 0; i < n; i++) {
            int row = page_row(mode, numbers[i]);
            std::uint8_t colour = i == k ? TERM_L_BLUE : TERM_WHITE;
            char text[160];
            const char* desc = option_table[row].description;
            if (mode == 1)
                format_into(text, sizeof(text), "詐欺: %s", desc);
            else if (mode >= 2)
                format_into(text, sizeof(text), "初期: %s", desc);
            else
                format_into(text, sizeof(text), "%s", desc);
            put_text_at(colour, text, i + 3, 0);
            put_text_at(colour, *page_byte(mode, numbers[i]) ? "yes" : "no ", i + 3, 47);
            // The bracketed value is a second state: in mode 1 whether the cheat has been marked,
            // in mode 2 the birth option in force now, beside the one chosen for the next
            // character.
            if (mode == 1 || mode == 2) {
                bool v = mode == 1 ? settings.cheat_marks[numbers[i]] : settings.birth_in_force[numbers[i]];
                format_into(text, sizeof(text), "(%s)", v ? "yes" : "no");
                put_text_at(colour, text, i + 3, 51);
            }
            format_into(text, sizeof(text), "(%s)", option_table[row].name);
            put_text_at(colour, text, i + 3, 57);
        }
        term_goto(47, k + 3);
        term_refresh();

        // Direction keys arrive as digits, so 8 and 2 move while 4 and 6 set no and yes.
        int key = direction_key(read_key());
        std::uint8_t* byte = page_byte(mode, numbers[k]);
        switch (key) {
        case '\r':
        case '\n':
        case ' ':
        case '2': k = (k + 1) % n; break;
        case '-':
        // Adding n first keeps the sum from going negative: from entry 0 of 5, (0 + 5 - 1) % 5 =
        // 4.
        case '8': k = (k + n - 1) % n; break;
        case '4':
        case 'n':
            *byte = 0;
            // Setting a value also moves down, so repeated y or n runs through the page; the
            // toggle below stays on its entry.
            k = (k + 1) % n;
            break;
        case '6':
        case 'y':
            *byte = 1;
            k = (k + 1) % n;
            break;
        case '5':
        case 't': *byte = *byte ? 0 : 1; break;
        case '?': {
            char anchor[96];
            const char* file = mode == 1 ? "cheatopt.txt" : (mode >= 2 ? "birthopt.txt" : "option.txt");
            format_into(anchor, sizeof(anchor), "%s#%s", file, option_table[page_row(mode, numbers[k])].name);
            show_text_file(anchor, nullptr, 0);
            term_clear();
            break;
        }
        // The loop's one exit, so no cheat left on misses its mark. Turning a cheat off later does
        // not clear the mark here.
        case ESCAPE:
            if (mode == 1)
                for (int c = 0; c < cheat_option_count; c++)
                    if (settings.cheat[c]) settings.cheat_marks[c] = 1;
            return;
        default: alert_bell("無効なキーです！"); break;
        }
    }
}

void birth_options_menu(bool at_birth)
{
    // During play options_menu has already saved the screen; at birth this menu saves and restores
    // it itself.
    if (at_birth) push_screen();
    while (true) {
        term_clear();
        put_text_at(TERM_WHITE, "初期/難易度オプション", 2, 5);
        put_text_at(TERM_WHITE, "(1) 初期オプション", 4, 5);
        put_text_at(TERM_WHITE, "(2) 難易度オプション", 5, 5);
        put_text_at(TERM_WHITE, "(3) モンスター行動オプション", 6, 5);
        print_at("コマンド: ", 21, 0);
        term_refresh();
        int k = read_key();
        if (k >= '1' && k <= '3') {
            // Pages 0 to 4 are the normal ones and 5 the cheats, so keys 1 to 3 open pages 6 to 8.
            int page = 6 + (k - '1');
            // Mode 3 leaves out the header about the next character and the bracketed values in
            // force.
            option_page_edit(page, option_page_title[page], at_birth ? 3 : 2);
        } else if (k == '?') {
            show_text_file("help.hlp", nullptr, 0);
        } else if (k == ESCAPE) {
            break;
        } else {
            alert_bell("無効なキーです！");
        }
    }
    if (at_birth) pop_screen();
}

void window_flags_edit()
{
    std::uint16_t before[window_count];
    // The flags at entry, compared at the end to find which windows changed.
    std::memcpy(before, settings.window_flags, sizeof(before));
    int cy = 0, cx = 0;
    while (true) {
        term_clear();
        print_at("ウィンドウ・フラグ (<方向>で移動, tでチェンジ, ESC)", 0, 0);
        for (int w = 0; w < window_count; w++) {
            const char* name = window_name[w];
            // Centres the name over its column of flags: an 8-byte name for window 2 starts at 35
            // + 10 - 4 = 41. Names alternate between rows 2 and 3, since columns are just 5 apart
            // and longer neighbours would overlap.
            int col = 35 + 5 * w - static_cast<int>(std::strlen(name)) / 2;
            put_text_at(w == cx ? TERM_L_BLUE : TERM_WHITE, name, 2 + (w % 2), col < 0 ? 0 : col);
        }
        for (int f = 0; f < window_flag_bits; f++) {
            std::uint8_t row_colour = f == cy ? TERM_L_BLUE : TERM_WHITE;
            // A flag without a name still gets a row and can be toggled, but options_append does
            // not write it.
            put_text_at(row_colour, window_flag_name[f] ? window_flag_name[f] : window_flag_unused, 5 + f, 0);
            for (int w = 0; w < window_count; w++) {
                bool set = settings.window_flags[w] & (1u << f);
                std::uint8_t colour = (f == cy && w == cx) ? TERM_L_BLUE : TERM_WHITE;
                term_put_char(35 + 5 * w, 5 + f, colour, set ? 'X' : '.');
            }
        }
        term_goto(35 + 5 * cx, 5 + cy);
        term_refresh();
        int k = read_key();
        if (k == ESCAPE || k == 'q') break;
        // Tested before target_dir, so 5 and t toggle whatever direction they might map to.
        if (k == '5' || k == 't') {
            // Window 0 is refused, which is why the comparison below and the dump in
            // options_append can start at 1.
            if (cx == 0) {
                alert_bell("メイン・ウィンドウ・フラグはセットできません！");
            } else {
                // Flips one bit and leaves the others: with cy at 3 the mask is 8.
                settings.window_flags[cx] ^= static_cast<std::uint16_t>(1u << cy);
            }
            continue;
        }
        int d = target_dir(k);
        if (!d) {
            alert_bell("無効なキーです！");
            continue;
        }
        // Adding the size before % lets a step of -1 wrap, so going up from flag 0 reaches the
        // last one.
        cy = (cy + dir_dy[d] + window_flag_bits) % window_flag_bits;
        cx = (cx + dir_dx[d] + window_count) % window_count;
    }
    terminal* old = term_current;
    for (int w = 1; w < window_count; w++) {
        // A flag switched on and off again counts as unchanged, so its window keeps its contents.
        if (settings.window_flags[w] == before[w] || !term_windows[w]) continue;
        term_activate(term_windows[w]);
        term_clear();
        term_refresh();
    }
    // Without this, later menus would draw in the last window cleared.
    term_activate(old);
}

void base_delay_edit()
{
    // The format takes the value and its square, so 5 is shown as 5 and 25 milliseconds.
    digit_edit("コマンド: 基本ウェイト量", "現在のウェイト: %d (%dミリ秒)", 1, "ウェイト (0-9) ESCで決定: ",
               &settings.delay_factor, true);
}

void hp_warning_edit()
{
    // The stored digit counts tenths: 3 is shown as 3 * 10 = 30%, and 90% is the highest setting.
    digit_edit("コマンド: 低ヒットポイント警告", "現在の低ヒットポイント警告: %2d%%", 10,
               "低ヒットポイント警告 (0-9) ESCで決定: ", &settings.hp_warning, false);
}

void options_append(std::FILE* f)
{
    // Each option becomes Y or X for on or off, a letter for its group (O, B or S) and its name.
    // Cheat options are left out. The caller opens and closes f.
    std::fprintf(f, "\n\n# Automatic option dump\n\n");
    for (int n = 0; n < normal_option_count; n++) {
        std::fprintf(f, "# Option '%s'\n", option_table[n].description);
        std::fprintf(f, "%s:O:%s\n\n", settings.normal[n] ? "Y" : "X", option_table[n].name);
    }
    for (int b = 0; b < birth_option_count; b++) {
        const option_entry& e = option_table[first_birth_option + b];
        std::fprintf(f, "# Birth Option '%s'\n", e.description);
        // This is the choice for the next character, not the value in force.
        std::fprintf(f, "%s:B:%s\n\n", settings.birth_next[b] ? "Y" : "X", e.name);
    }
    for (int s = 0; s < squelch_option_count; s++) {
        const option_entry& e = option_table[first_squelch_option + s];
        std::fprintf(f, "# squelch Option '%s'\n", e.description);
        std::fprintf(f, "%s:S:%s\n\n", settings.squelch[s] ? "Y" : "X", e.name);
    }
    for (int t = 1; t < window_count; t++) {
        if (!term_windows[t]) continue;
        for (int flag = 0; flag < window_flag_bits; flag++) {
            if (!window_flag_name[flag]) continue;
            std::fprintf(f, "# Window '%s', Flag '%s'\n", window_name[t], window_flag_name[flag]);
            // Flags that are off are written too, as 0. With window_flags[1] at 8, flag 3 gives (8
            // >> 3) & 1 = 1 and the line T:1:3:1.
            std::fprintf(f, "T:%d:%d:%d\n\n", t, flag, (settings.window_flags[t] >> flag) & 1);
        }
    }
}

bool options_append_to_file(const char* name)
{
    char path[1024];
    if (!pref_file_path(path, sizeof(path), dir_path(DIR_USER), name)) return false;
    // Append mode keeps what the file already holds, so repeated dumps follow one another in it.
    std::FILE* f = text_file_open(path, "a");
    if (!f) return false;
    options_append(f);
    // The dump counts as done only when closing returns 0.
    return text_file_close(f) == 0;
}

bool birth_options_conflict()
{
    // Each roller that is on adds 1, so two of the three give 2 and a conflict; none or one does
    // not.
    int rollers = option_on(opt::birth_point_based) + option_on(opt::birth_auto_roller) +
                  option_on(opt::birth_weighted_roller);
    return rollers > 1;
}

void options_menu()
{
    push_screen();
    while (true) {
        term_clear();
        char title[96];
        format_into(title, sizeof(title), "[ %s オプションの設定 ]", "日本語版Duskdelve");
        put_text_at(TERM_WHITE, title, 2, 5);
        // Page p gets key p + 1 and row 4 + p, so the five normal pages fill rows 4 to 8.
        for (int p = 0; p < 5; p++) {
            char line[96];
            format_into(line, sizeof(line), "(%d) %s", p + 1, option_page_title[p]);
            put_text_at(TERM_WHITE, line, 4 + p, 5);
        }
        put_text_at(TERM_WHITE, "(B) 初期/難易度オプション", 10, 5);
        put_text_at(TERM_WHITE, "(C) 詐欺オプション", 11, 5);
        put_text_at(TERM_WHITE, "(I) アイテム破壊メニュー", 13, 5);
        put_text_at(TERM_WHITE, "(D) 基本ウェイト量", 14, 5);
        put_text_at(TERM_WHITE, "(H) 低ヒットポイント警告", 15, 5);
        put_text_at(TERM_WHITE, "(W) ウインドウフラグ", 16, 5);
        put_text_at(TERM_WHITE, "(L) ユーザー設定ファイルのロード", 18, 5);
        put_text_at(TERM_WHITE, "(A) オプションをファイルに追加する", 19, 5);
        print_at("コマンド:", 21, 0);
        term_refresh();
        int k = read_key();
        // Folds small letters to capitals, so the tests below need one case: b is 98, and 98 - 32
        // = 66 is B.
        if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
        if (k >= '1' && k <= '5') {
            option_page_edit(k - '1', option_page_title[k - '1'], 0);
        } else if (k == 'B') {
            birth_options_menu(false);
        } else if (k == 'C') {
            // The cheat page has to go with mode 1, which makes page_byte use settings.cheat; with
            // another mode the same numbers would change other options.
            option_page_edit(5, "詐欺オプション", 1);
        } else if (k == 'I') {
            squelch_menu();
        } else if (k == 'D') {
            base_delay_edit();
        } else if (k == 'H') {
            hp_warning_edit();
        } else if (k == 'W') {
            window_flags_edit();
        } else if (k == 'L') {
            load_user_pref();
        } else if (k == 'A') {
            append_options_prompt();
        } else if (k == '?') {
            show_text_file("help.hlp", nullptr, 0);
        } else if (k == ESCAPE) {
            break;
        } else {
            alert_bell("無効なキーです！");
        }
    }
    // Leaving saves the game (a failed save leaves the old savefile alone).
    if (character_ready) save_game();
    // The old screen must come back before the redraw, or restoring it would cover the fresh
    // display. The redraw is needed because the options may have changed what is shown.
    pop_screen();
    redraw_everything();
}

