// The preference menus: macros and keymaps ("@"), visuals ("%") and colours
// ("&"), with the dumps they append to preference files.
//   dumps | shared prompts | macro menu | visual menu | colour menu
#include "persist/pref.h"

#include "core/file.h"
#include "core/paths.h"
#include "core/term.h"
#include "core/text.h"
#include "data/info.h"
#include "data/monster_info.h"
#include "data/object_info.h"
#include "data/world_info.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using file_ptr = std::unique_ptr<std::FILE, text_file_closer>;

// Opens a file of the user directory for appending, with the blank line
// pair that separates one dump from the last.
file_ptr open_dump(const char* name)
{
    char path[path_max];
    // A missing or empty name, a path that does not fit and a file that will not open all give a
    // null pointer, which the dump functions turn into -1. Mode "a" keeps what the file already
    // holds.
    if (!name || !name[0] || !pref_file_path(path, sizeof(path), dir_path(DIR_USER), name)) return nullptr;
    file_ptr f(text_file_open(path, "a"));
    if (f) std::fputs("\n\n", f.get());
    return f;
}

// Takes over the open file and closes it on either outcome, because the close is the left side of
// the && and so runs before the error flag is tested. The result is 0 only if no earlier write
// failed and the close succeeded too.
int close_dump(file_ptr f)
{
    // Must be read before the release and close below, since the stream may not be touched
    // afterwards.
    const bool failed = std::ferror(f.get()) != 0;
    return text_file_close(f.release()) == 0 && !failed ? 0 : -1;
}

// Turns raw key bytes into the escaped text used in preference lines and on the screen; null
// counts as an empty string. The buffer takes a full 1023-byte action even at four characters a
// byte, which makes 4092 characters and the terminator.
std::string key_text(const char* bytes)
{
    char buf[4096];
    bytes_to_escape(buf, sizeof(buf), bytes ? bytes : "");
    return buf;
}

// One visual dump: a heading, then "# name" and a line for every named entry.
template <typename Entry>
int dump_visuals(const char* name, const char* heading, char letter, const Entry* table, const info_header& head,
                 bool closing)
{
    file_ptr f = open_dump(name);
    if (!f) return -1;
    std::fprintf(f.get(), "# %s\n\n", heading);
    // A null table gives a dump with only its heading. Entries without a name are skipped but not
    // renumbered, so the number written is still the index in the table: with letter 'R', index 5,
    // attribute 3 and character 64 the line is "R:5:0x03:0x40".
    for (int i = 0; table && i < head.record_count; i++) {
        if (!table[i].name) continue;
        std::fprintf(f.get(), "# %s\n", info_name(head, table[i].name));
        std::fprintf(f.get(), "%c:%d:0x%02X:0x%02X\n\n", letter, i, table[i].display_attr, table[i].display_char);
    }
    if (closing) std::fputs("\n\n\n\n", f.get());
    // The move hands the file to close_dump, which leaves f empty, so the file is not closed a
    // second time on return.
    return close_dump(std::move(f));
}

// The position is the palette index, 0 to 15, so the order must not change. Code that prints a
// name checks for an index below 16 first and uses a fixed text for the rest of the 256 entries.
constexpr std::array<const char*, 16> colour_names = {
    "黒",  "白", "青灰色",   "オレンジ",   "赤",       "緑",     "青",       "琥珀色",
    "灰色", "明青灰色", "紫", "黄", "明るい赤", "明るい緑", "明るい青", "明琥珀色",
};

} // namespace

// --- Dumps -------------------------------------------------------------------

int dump_macros(const char* name)
{
    file_ptr f = open_dump(name);
    if (!f) return -1;
    std::fputs("# Automatic macro dump\n\n", f.get());
    for (int i = 0; i < macro_count; i++) {
        std::fprintf(f.get(), "# Macro '%d'\n\n", i);
        // The "A:" line has to come before its "P:" line: reading "A:" fills the shared action
        // buffer, and "P:" then ties whatever the buffer holds to the trigger. Swapped, each
        // trigger would get the action of the macro before it.
        std::fprintf(f.get(), "A:%s\n", key_text(macros[static_cast<std::size_t>(i)].action).c_str());
        std::fprintf(f.get(), "P:%s\n", key_text(macros[static_cast<std::size_t>(i)].trigger).c_str());
        std::fputs("\n\n", f.get());
    }
    std::fputs("\n\n\n\n", f.get());
    return close_dump(std::move(f));
}

int dump_keymaps(const char* name)
{
    file_ptr f = open_dump(name);
    if (!f) return -1;
    // Only this key set is dumped, and its number goes into each "C:" line, so reading the file
    // back sets the same key set whichever one is in use then.
    const int mode = keymap_mode();
    std::fputs("# Automatic keymap dump\n\n", f.get());
    for (int k = 0; k < 256; k++) {
        const char* act = keymaps[static_cast<std::size_t>(mode)][static_cast<std::size_t>(k)];
        // Null and an empty string both mean that the key has no keymap, so neither is written.
        if (!act || !act[0]) continue;
        const char key[2] = {static_cast<char>(k), '\0'};
        // The field separators are quoted, so the line reads back as one key.
        const std::string written = k == ':' || k == '/' ? std::string("'") + key + "'" : key_text(key);
        std::fprintf(f.get(), "A:%s\n", key_text(act).c_str());
        std::fprintf(f.get(), "C:%d:%s\n", mode, written.c_str());
        std::fputs("\n", f.get());
    }
    std::fputs("\n\n\n", f.get());
    return close_dump(std::move(f));
}

int dump_monster_visuals(const char* name)
{
    return dump_visuals(name, "モンスターの[色/文字]の設定", 'R', monster_info, monster_head, true);
}

int dump_object_visuals(const char* name)
{
    return dump_visuals(name, "アイテムの[色/文字]の設定", 'K', kind_info, kind_head, false);
}

int dump_terrain_visuals(const char* name)
{
    return dump_visuals(name, "地形の[色/文字]の設定", 'F', terrain_info, terrain_head, false);
}

int dump_colours(const char* name)
{
    file_ptr f = open_dump(name);
    if (!f) return -1;
    std::fputs("# カラーの設定\n\n", f.get());
    for (int i = 0; i < 256; i++) {
        const auto& c = colour_table[static_cast<std::size_t>(i)];
        // An entry with all four bytes zero gets no line. Any other entry is written whole, mode
        // byte first: entry 1 with 0, 255, 255, 255 becomes "V:1:0x00:0xFF:0xFF:0xFF".
        if (!c[0] && !c[1] && !c[2] && !c[3]) continue;
        std::fprintf(f.get(), "# カラー '%s'\n", i < 16 ? colour_names[static_cast<std::size_t>(i)] : "未知");
        std::fprintf(f.get(), "V:%d:0x%02X:0x%02X:0x%02X:0x%02X\n\n", i, c[0], c[1], c[2], c[3]);
    }
    std::fputs("\n\n\n\n", f.get());
    return close_dump(std::move(f));
}

namespace {

// --- Shared prompts ----------------------------------------------------------

// Rows of the three menus: the choices, the command line and what a choice
// asks for below it.
constexpr int menu_first_row = 4;
// The longest menus have ten choices from row 4, which end at row 13. The change screens use the
// rows from 15 down, so the choices stay visible above them.
constexpr int command_row = 16;
constexpr int request_row = 18;

// Shows a result on the message line while the menu is still on screen.
void report(int type, const char* text)
{
    // run_menu clears the screen as soon as a choice returns, so the message has to be
    // acknowledged here or it would be wiped at once.
    message_print(type, 0, text);
    acknowledge_messages();
}

// Asks for the file a dump goes to, offering "<base name>.prf".
bool ask_dump_file(const char* what, char* name, int size)
{
    print_at(what, command_row, 0);
    print_at("ファイル: ", request_row, 0);
    // The name is filled in before editing, so accepting the field unchanged takes the default.
    // False means that the edit was given up or the name was left empty, and callers then stop
    // without a message.
    format_into(name, static_cast<std::size_t>(size), "%s.prf", settings.base_name);
    return edit_text_field(name, size) && name[0];
}

// Uses the same prompt as the dumps, so the file offered for loading is the one a dump goes to by
// default. Only a negative result from load_pref_file is reported as a failure.
void load_from_menu()
{
    char name[80];
    if (!ask_dump_file("コマンド: ユーザー設定ファイルのロード", name, sizeof(name))) return;
    char text[160];
    if (load_pref_file(name) < 0) {
        format_into(text, sizeof(text), "'%s'のロードに失敗しました。", name);
        report(MSG_FAIL, text);
    } else {
        format_into(text, sizeof(text), "'%s'をロードしました", name);
        report(MSG_SUCCEED, text);
    }
}

// Appends one dump to the file the player names; the result on the
// message line.
void dump_from_menu(const char* what, int (*dump)(const char*), const char* done)
{
    char name[80];
    if (!ask_dump_file(what, name, sizeof(name))) return;
    // The dump opens, writes and closes the file itself, so its result already covers errors that
    // show up only on closing.
    if (dump(name) == 0)
        report(MSG_GENERIC, done);
    else
        report(MSG_FAIL, "ファイルに書き出せませんでした。");
}

void draw_choices(const char* const* choices, int count)
{
    for (int i = 0; i < count; i++) put_text_at(TERM_WHITE, choices[i], menu_first_row + i, 5);
    print_at("コマンド:", command_row, 0);
}

// --- Macro and keymap menu -----------------------------------------------------

// A trigger: a burst of keys read raw, ended when no further key comes.
std::string read_trigger()
{
    print_at("トリガーキー: ", request_row, 0);
    term_refresh();
    std::string trigger;
    // The first read waits for a key. The later ones also set read_poll, so they give 0 when
    // nothing is pending, and that ends the burst. This is how a function key that sends several
    // bytes is taken as one trigger. The flags are set again before each read.
    read_raw = true;
    int k = read_key();
    while (k) {
        trigger += static_cast<char>(k);
        // Stops at 1023 bytes, which with a terminator fill a 1024-byte buffer.
        if (trigger.size() >= 1023) break;
        read_raw = true;
        read_poll = true;
        k = read_key();
    }
    // Escape alone cancels and gives an empty trigger, which callers must check for. A longer
    // burst that merely begins with escape is kept, since special keys often send such sequences.
    if (trigger == "\x1b") trigger.clear();
    print_at(("トリガーキー: " + key_text(trigger.c_str())).c_str(), request_row, 0);
    return trigger;
}

// The key a keymap is for: one raw key.
int read_keymap_key()
{
    print_at("押すキー: ", request_row, 0);
    term_refresh();
    read_raw = true;
    // The key is returned as read, without a range check. Callers must refuse values that are no
    // use as a keymap index, and decide for themselves whether escape cancels.
    const int k = read_key();
    const char key[2] = {static_cast<char>(k), '\0'};
    print_at(("押すキー: " + key_text(key)).c_str(), request_row, 0);
    return k;
}

// An action typed in key text form into the shared action buffer.
bool read_action(const char* prompt)
{
    print_at(prompt, request_row + 2, 0);
    char text[1024];
    // The field starts with the current action in escaped form, so it can be corrected instead of
    // typed anew. The shared buffer is written only after the edit is accepted; giving up leaves
    // the old action in place.
    copy_bounded(text, key_text(pref_action_buffer).c_str(), sizeof(text));
    if (!edit_text_field(text, 80)) return false;
    escape_to_bytes(pref_action_buffer, sizeof(pref_action_buffer), text);
    return true;
}

// Uses rows 20 and 22, below the request row. The prompt of read_action goes on row 20 as well and
// so takes the place of this heading.
void show_current_action()
{
    print_at("(あるなら)現在のマクロ行動が下に表示されています:", 20, 0);
    print_at(key_text(pref_action_buffer).c_str(), 22, 0);
}

constexpr const char* macro_choices[] = {
    "(1) ユーザー設定ファイルのロード", "(2) ファイルにマクロを追加", "(3) マクロの確認",
    "(4) マクロの作成",                "(5) マクロの削除",           "(6) ファイルにキー配置を追加",
    "(7) キー配置の確認",              "(8) キー配置の作成",         "(9) キー配置の削除",
    "(0) マクロ行動の入力",
};

// Carries out one key of the macro menu. Choices 3 and 7 copy the action they find into
// pref_action_buffer, and 4 and 8 start their edit from that buffer, so looking up one key and
// then creating another copies the action across.
void macro_menu_choice(int k)
{
    const int mode = keymap_mode();
    switch (k) {
    case '1': load_from_menu(); break;
    case '2': dump_from_menu("コマンド: ファイルにマクロを追加", dump_macros, "マクロを追加しました。"); break;
    case '3': {
        print_at("コマンド: マクロの確認", command_row, 0);
        const std::string trigger = read_trigger();
        // An empty trigger is not looked up but treated as not found, so cancelling gives the same
        // message as a trigger without a macro.
        const int m = trigger.empty() ? -1 : macro_lookup_exact(trigger.c_str());
        if (m < 0) {
            report(MSG_FAIL, "そのキーにはマクロは定義されていません。");
            break;
        }
        copy_bounded(pref_action_buffer, macros[static_cast<std::size_t>(m)].action, sizeof(pref_action_buffer));
        show_current_action();
        report(MSG_GENERIC, "マクロを確認しました。");
        break;
    }
    case '4': {
        print_at("コマンド: マクロの作成", command_row, 0);
        const std::string trigger = read_trigger();
        // The order of the tests matters: a cancelled trigger skips the action prompt, and a
        // cancelled action leaves the macros unchanged.
        if (trigger.empty() || !read_action("マクロ行動: ")) break;
        add_macro(trigger.c_str(), pref_action_buffer);
        report(MSG_GENERIC, "マクロを追加しました。");
        break;
    }
    case '5': {
        print_at("コマンド: マクロの削除", command_row, 0);
        const std::string trigger = read_trigger();
        if (trigger.empty()) break;
        // A macro whose action is its own trigger gives back the keys typed.
        add_macro(trigger.c_str(), trigger.c_str());
        report(MSG_GENERIC, "マクロを削除しました。");
        break;
    }
    case '6': dump_from_menu("コマンド: ファイルにキー配置を追加", dump_keymaps, "キー配置を追加しました。"); break;
    case '7': {
        print_at("コマンド: キー配置の確認", command_row, 0);
        const int key = read_keymap_key();
        // The range test comes before the lookup because the key indexes a table of 256 entries.
        // Escape is not refused here, as looking it up changes nothing.
        const char* act = key > 0 && key < 256 ? keymaps[static_cast<std::size_t>(mode)][static_cast<std::size_t>(key)]
                                               : nullptr;
        if (!act || !act[0]) {
            report(MSG_FAIL, "キー配置は定義されていません。");
            break;
        }
        copy_bounded(pref_action_buffer, act, sizeof(pref_action_buffer));
        show_current_action();
        report(MSG_GENERIC, "キー配置を確認しました。");
        break;
    }
    case '8': {
        print_at("コマンド: キー配置の作成", command_row, 0);
        const int key = read_keymap_key();
        // Escape cancels, so this menu cannot give the escape key a keymap. The action is asked
        // for only once the key is accepted.
        if (key <= 0 || key == ESCAPE || !read_action("行動: ")) break;
        set_keymap(mode, key, pref_action_buffer);
        report(MSG_GENERIC, "キー配置を追加しました。");
        break;
    }
    case '9': {
        print_at("コマンド: キー配置の削除", command_row, 0);
        const int key = read_keymap_key();
        if (key <= 0 || key == ESCAPE) break;
        // A null action takes the keymap away; the lookup above and dump_keymaps both treat null
        // as no keymap.
        set_keymap(mode, key, nullptr);
        report(MSG_GENERIC, "キー配置を削除しました。");
        break;
    }
    case '0':
        print_at("コマンド: マクロ行動の入力", command_row, 0);
        // The result can be ignored: a cancelled edit leaves the buffer as it was, and nothing
        // else depends on it here.
        read_action("マクロ行動: ");
        break;
    default: alert_bell("無効なキーです！"); break;
    }
}

// --- Visual menu -----------------------------------------------------------------

// One table whose glyphs the change screen edits.
struct visual_table {
    const char* label; // "モンスター", "アイテム", "地形"
    const char* command;
    const info_header* head;
    // attr and ch give pointers into the live table, so the change screen edits entries in place.
    // The defaults come back as values because they are only shown.
    std::uint8_t* (*attr)(int i);
    std::uint8_t* (*ch)(int i);
    std::uint8_t (*default_attr)(int i);
    std::uint8_t (*default_char)(int i);
    // Gives an offset for info_name, with 0 meaning that the entry has no name; step_entry passes
    // over such entries.
    std::uint32_t (*name)(int i);
};

// The table is a template argument, not a captured variable, because only lambdas without captures
// convert to the plain function pointers in visual_table. It is passed as the address of the table
// pointer, so each call reads the pointer's current value.
template <typename Entry, Entry** table>
visual_table make_visual_table(const char* label, const char* command, const info_header* head)
{
    return {label,
            command,
            head,
            [](int i) { return &(*table)[i].display_attr; },
            [](int i) { return &(*table)[i].display_char; },
            [](int i) { return (*table)[i].default_attr; },
            [](int i) { return (*table)[i].default_char; },
            [](int i) { return (*table)[i].display_name ? (*table)[i].display_name : (*table)[i].name; }};
}

// The next entry with a name in the direction given, wrapping.
int step_entry(const visual_table& t, int from, int dir)
{
    // Adding n before the remainder keeps a backward step from going negative: with 10 entries,
    // from 0 with dir -1 gives (0 - 1 + 10) % 10 = 9. After n tries the walk is back where it
    // began, so a table without named entries ends the loop too.
    const int n = t.head->record_count;
    for (int tries = 0; tries < n; tries++) {
        from = (from + dir + n) % n;
        if (t.name(from)) return from;
    }
    return from;
}

// Shows one entry at a time and changes its glyph directly in the table. Each key takes effect at
// once, and escape only leaves the screen; it does not undo anything.
void change_visuals(const visual_table& t)
{
    if (t.head->record_count <= 0 || !t.attr) return;
    // Starts at entry 0 if it has a name, otherwise at the next one that has.
    int i = t.name(0) ? 0 : step_entry(t, 0, 1);
    while (true) {
        erase_rows_from(command_row);
        print_at(t.command, command_row - 1, 0);
        char name[48];
        // 41 bytes hold 40 characters and the terminator, which matches the 40-column name field
        // in the format below.
        copy_bounded_text(name, info_name(*t.head, t.name(i)), 41);
        char line[160];
        format_into(line, sizeof(line), "%s = %d, 名前 = %-40.40s", t.label, i, name);
        print_at(line, command_row + 1, 5);
        const std::uint8_t da = t.default_attr(i), dc = t.default_char(i);
        const std::uint8_t ca = *t.attr(i), cc = *t.ch(i);
        format_into(line, sizeof(line), "初期値  色 / 文字 = %3d / %3d", da, dc);
        print_at(line, command_row + 3, 10);
        // A character of 0 is drawn as a space, here and for the current value below.
        term_put_char(42, command_row + 3, da, dc ? dc : ' ');
        format_into(line, sizeof(line), "現在値  色 / 文字 = %3d / %3d", ca, cc);
        print_at(line, command_row + 4, 10);
        term_put_char(42, command_row + 4, ca, cc ? cc : ' ');
        print_at("コマンド (n/N/a/A/c/C): ", command_row + 6, 0);
        term_refresh();
        const int k = read_key();
        if (k == ESCAPE) break;
        switch (k) {
        case 'n': i = step_entry(t, i, 1); break;
        case 'N': i = step_entry(t, i, -1); break;
        // The cast to a byte makes the values wrap: 255 goes up to 0, and 0 goes down to 255. The
        // same holds for the three cases below.
        case 'a': *t.attr(i) = static_cast<std::uint8_t>(ca + 1); break;
        case 'A': *t.attr(i) = static_cast<std::uint8_t>(ca - 1); break;
        case 'c': *t.ch(i) = static_cast<std::uint8_t>(cc + 1); break;
        case 'C': *t.ch(i) = static_cast<std::uint8_t>(cc - 1); break;
        default: break;
        }
    }
    erase_rows_from(command_row - 1);
}

constexpr const char* visual_choices[] = {
    "(1) ユーザー設定ファイルのロード",
    "(2) モンスターの 色/文字 をファイルに書き出す",
    "(3) アイテムの   色/文字 をファイルに書き出す",
    "(4) 地形の       色/文字 をファイルに書き出す",
    "(5) (未使用)",
    "(6) モンスターの 色/文字 を変更する",
    "(7) アイテムの   色/文字 を変更する",
    "(8) 地形の       色/文字 を変更する",
    "(9) (未使用)",
    "(0) 画面表示方法の初期化",
};

// Choices 5 and 9 are listed as unused and have no case here, so they ring the bell like any other
// unknown key.
void visual_menu_choice(int k)
{
    switch (k) {
    case '1': load_from_menu(); break;
    case '2':
        dump_from_menu("コマンド: モンスターの[色/文字]をファイルに書き出します", dump_monster_visuals,
                       "モンスターの[色/文字]をファイルに書き出しました。");
        break;
    case '3':
        dump_from_menu("コマンド: アイテムの[色/文字]をファイルに書き出します", dump_object_visuals,
                       "アイテムの[色/文字]をファイルに書き出しました。");
        break;
    case '4':
        dump_from_menu("コマンド: 地形の[色/文字]をファイルに書き出します", dump_terrain_visuals,
                       "地形の[色/文字]をファイルに書き出しました。");
        break;
    case '6':
        change_visuals(make_visual_table<monster_entry, &monster_info>(
            "モンスター", "コマンド: モンスターの[色/文字]を変更します", &monster_head));
        break;
    case '7':
        change_visuals(make_visual_table<kind_entry, &kind_info>("アイテム", "コマンド: アイテムの[色/文字]を変更します",
                                                                  &kind_head));
        break;
    case '8':
        change_visuals(make_visual_table<terrain_entry, &terrain_info>("地形", "コマンド: 地形の[色/文字]を変更します",
                                                                        &terrain_head));
        break;
    case '0':
        restore_default_visuals();
        report(MSG_GENERIC, "画面上の[色/文字]を初期値にリセットしました。");
        break;
    default: alert_bell("無効なキーです！"); break;
    }
}

// --- Colour menu -------------------------------------------------------------------

// The change screen of the palette: n/N the entry, then the mode byte and
// red, green and blue each up (lower-case) or down (upper-case).
void change_colours()
{
    int i = 0;
    while (true) {
        erase_rows_from(command_row);
        print_at("コマンド: カラーの設定を変更します", command_row - 1, 0);
        // A reference into the palette, taken again on each pass because n and N change i. Steps
        // on its bytes therefore change the live table straight away.
        auto& c = colour_table[static_cast<std::size_t>(i)];
        char line[160];
        format_into(line, sizeof(line), "カラー = %d, 名前 = %s", i,
                    i < 16 ? colour_names[static_cast<std::size_t>(i)] : "未知");
        print_at(line, command_row + 1, 5);
        format_into(line, sizeof(line), "K = 0x%02x / R,G,B = 0x%02x,0x%02x,0x%02x", c[0], c[1], c[2], c[3]);
        print_at(line, command_row + 3, 5);
        // A sample is drawn only for the first 16 entries, using the entry's number as the text
        // attribute.
        if (i < 16) put_text_at(static_cast<std::uint8_t>(i), "##########", command_row + 3, 50);
        print_at("コマンド (n/N/k/K/r/R/g/G/b/B): ", command_row + 6, 0);
        term_refresh();
        const int k = read_key();
        if (k == ESCAPE) break;
        // The letters stand in the order of the entry's bytes, so the position found is the byte
        // to change: 'g' is at position 2, which is green.
        const char* keys = "krgb";
        // Both directions wrap round the 256 entries. Going back adds 255 instead of taking 1
        // away, so entry 0 leads to 255 without a negative index.
        if (k == 'n') i = (i + 1) % 256;
        else if (k == 'N') i = (i + 255) % 256;
        else if (const char* p = std::strchr(keys, k); p && k) c[static_cast<std::size_t>(p - keys)]++;
        else if (const char* q = std::strchr("KRGB", k); q && k) c[static_cast<std::size_t>(q - "KRGB")]--;
    }
    erase_rows_from(command_row - 1);
    // Sent once on leaving and not after each key, so the front end is told of all the changes
    // together.
    term_extra(TERM_XTRA_REACT, 0);
}

constexpr const char* colour_choices[] = {
    "(1) ユーザー設定ファイルのロード",
    "(2) カラーの設定をファイルに書き出す",
    "(3) カラーの設定を変更する",
};

void colour_menu_choice(int k)
{
    switch (k) {
    case '1': load_from_menu(); break;
    case '2':
        dump_from_menu("コマンド: カラーの設定をファイルに書き出します", dump_colours,
                       "カラーの設定をファイルに書き出しました。");
        break;
    case '3': change_colours(); break;
    default: alert_bell("無効なキーです！"); break;
    }
}

// Runs one of the three menus until escape; the screen is saved around it,
// and everything is drawn again before the next command (glyphs and colours
// may have changed).
void run_menu(const char* title, const char* const* choices, int count, void (*choice)(int), bool action_shown)
{
    // Must be matched by the pop_screen after the loop, which is the only way out.
    push_screen();
    while (true) {
        // The whole menu is drawn again on each pass, so a choice may write anywhere on the screen
        // without cleaning up. This also brings the shown action up to date after it was edited.
        term_clear();
        put_text_at(TERM_WHITE, title, 2, 0);
        draw_choices(choices, count);
        if (action_shown) show_current_action();
        term_refresh();
        const int k = read_key();
        if (k == ESCAPE) break;
        choice(k);
    }
    pop_screen();
    // The redraw is asked for only when a character is in play, since the menu itself does not
    // depend on one.
    if (character_ready) request_full_redraw();
}

} // namespace

void do_cmd_macro_menu()
{
    // The count must equal the length of the choice list, because draw_choices reads that many
    // entries without a check. The same goes for the two menus below.
    run_menu("[ マクロの設定 ]", macro_choices, 10, macro_menu_choice, true);
}

void do_cmd_visual_menu()
{
    run_menu("画面表示の設定", visual_choices, 10, visual_menu_choice, false);
}

void do_cmd_colour_menu()
{
    run_menu("[ カラーの設定 ]", colour_choices, 3, colour_menu_choice, false);
}

void register_pref_commands()
{
    set_command('@', do_cmd_macro_menu);
    set_command('%', do_cmd_visual_menu);
    set_command('&', do_cmd_colour_menu);
}
