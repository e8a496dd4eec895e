// The squelch menus of the options menu: the main menu, the kind submenu of
// each item group (paged, so every kind of a large group can be marked),
// the quality submenu, and saving and loading the settings.
#include "ui/squelch_menu.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/file.h"
#include "core/paths.h"
#include "core/term.h"
#include "core/text.h"
#include "object/object.h"
#include "object/squelch.h"
#include "persist/pref.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

namespace {

// Lets the player mark item kinds and quality groups for destruction, and save or load those
// marks. squelch_menu redraws its screen, reads a key and hands it to a submenu, an option toggle
// or a file prompt, then goes round again. The submenus write straight into the squelch marks of
// kind_info and into squelch_levels, so a change holds at once and leaving a menu undoes nothing.
// The kind submenu gets its list from squelch_group_kinds, which picks kinds by the classes set in
// kind_groups.
struct kind_group {
    char key;
    const char* name;
    // A 0 in the second place means the group has one class only; squelch_group_kinds drops kinds
    // of tval 0 first, so the filler matches nothing.
    std::array<std::uint8_t, 2> tvals;
};
// The order is fixed by the keys: squelch_menu turns a letter into an index with key - 'a', so the
// entry for 'c' must stand at 2. A group added at the end also needs the 'a' to 'u' test and the
// help line there widened.
constexpr std::array<kind_group, 21> kind_groups = {{
    {'a', "矢", {TV_SHOT, 0}},
    {'b', "弓", {TV_BOW, 0}},
    {'c', "剣 & 鈍器", {TV_HAFTED, TV_SWORD}},
    {'d', "斧 & 採掘道具", {TV_POLEARM, TV_DIGGING}},
    {'e', "防具(体)", {TV_SOFT_ARMOR, TV_DRAG_ARMOR}},
    {'f', "クロークと盾", {TV_SHIELD, TV_CLOAK}},
    {'g', "防具(頭)", {TV_HELM, 0}},
    {'h', "篭手とブーツ", {TV_BOOTS, TV_GLOVES}},
    {'i', "アミュレット", {TV_AMULET, 0}},
    {'j', "指輪", {TV_RING, 0}},
    {'k', "杖", {TV_STAFF, 0}},
    {'l', "魔法棒", {TV_WAND, 0}},
    {'m', "ロッドとタリスマン", {TV_TALISMAN, TV_ROD}},
    {'n', "巻物", {TV_SCROLL, 0}},
    {'o', "薬", {TV_POTION, 0}},
    {'p', "魔法の粉", {TV_DUST, 0}},
    {'q', "呪文書", {TV_BOOK, 0}},
    {'r', "楽器", {TV_INSTRUMENT, 0}},
    {'s', "食料", {TV_FOOD, 0}},
    {'t', "光源", {TV_LIGHT, TV_SPIKE_LIGHT}},
    {'u', "その他", {TV_FLASK, 0}},
}};

// Kinds listed on one page: the keys a-z, A-Z and 0-9.
constexpr int PAGE_KINDS = 62;

// Takes 0 to 61: 27 gives 'A' + 1, which is 'B', and 52 gives '0'. Past 61 the result is no longer
// a digit, so PAGE_KINDS may not grow without more keys here and in key_index.
char kind_key(int l) { return static_cast<char>(l < 26 ? 'a' + l : l < 52 ? 'A' + l - 26 : '0' + l - 52); }
// The inverse of kind_key: 'B' gives 1 + 26 = 27. The -1 for other keys is what makes the kind
// menu close.
int key_index(int key)
{
    if (key >= 'a' && key <= 'z') return key - 'a';
    if (key >= 'A' && key <= 'Z') return key - 'A' + 26;
    if (key >= '0' && key <= '9') return key - '0' + 52;
    return -1;
}

// The name as the menu shows it: leading blanks and "&" skipped, "~" removed.
std::string menu_name(const kind_entry& k)
{
    const char* s = kind_name_pool + k.display_name;
    while (*s == ' ' || *s == '&') s++;
    std::string out;
    for (; *s; s++)
        if (*s != '~') out += *s;
    return out;
}

} // namespace

// The result holds indices into kind_info, not copies, so the menu can change the marks through
// it. It is empty for a group out of range or while kind_info is not there.
std::vector<int> squelch_group_kinds(int group)
{
    std::vector<int> list;
    if (group < 0 || group >= static_cast<int>(kind_groups.size()) || !kind_info) return list;
    const kind_group& g = kind_groups[static_cast<std::size_t>(group)];
    for (int k = 1; k < kind_head.record_count; k++) {
        const kind_entry& e = kind_info[k];
        // The test for tval 0 is needed because one-class groups carry a 0 in tvals, which an
        // empty record would otherwise match.
        if (e.tval == 0 || (e.tval != g.tvals[0] && e.tval != g.tvals[1])) continue;
        // A kind whose three chances add up to nothing is left out, and so is one not yet seen, so
        // the menu doesn't give away unseen kinds.
        if (e.alloc_chance[0] + e.alloc_chance[1] + e.alloc_chance[2] <= 0 || !e.seen) continue;
        list.push_back(k);
    }
    // Stable, so kinds of equal class and cost stay in index order.
    std::stable_sort(list.begin(), list.end(), [](int a, int b) {
        const kind_entry &x = kind_info[a], &y = kind_info[b];
        return x.tval != y.tval ? x.tval < y.tval : x.cost < y.cost;
    });
    return list;
}

// The group must be 0 to 20, since it indexes kind_groups directly. The list is built once on
// entry, so letters keep their kinds while marks change.
void squelch_kind_menu(int group)
{
    const kind_group& g = kind_groups[static_cast<std::size_t>(group)];
    const std::vector<int> kinds = squelch_group_kinds(group);
    // Rounds up: 62 kinds give 123 / 62 = 1 page, 63 give 124 / 62 = 2. An empty group would give
    // 0, so the floor of 1 keeps one page to draw.
    const int pages = std::max<int>(1, (static_cast<int>(kinds.size()) + PAGE_KINDS - 1) / PAGE_KINDS);
    int page = 0;
    while (true) {
        term_clear();
        const int first = page * PAGE_KINDS;
        // The last page may be short: with 70 kinds, page 1 starts at 62 and shows 8.
        const int shown = std::min<int>(PAGE_KINDS, static_cast<int>(kinds.size()) - first);
        print_at("'*': 破壊する          ' ': 破壊しない", 1, 0);
        if (kinds.empty()) put_text_at(TERM_RED, "この種類のアイテムは知らない。", 3, 0);
        for (int l = 0; l < shown; l++) {
            const kind_entry& k = kind_info[kinds[static_cast<std::size_t>(first + l)]];
            // Fills downwards, 21 kinds to a column and 28 cells between columns: l = 45 lands on
            // row 3 + 3 = 6, column 2 * 28 = 56.
            const int row = l % 21 + 3, col = (l / 21) * 28;
            char label[8];
            format_into(label, sizeof label, "[%c%c] ", kind_key(l), k.squelch ? '*' : ' ');
            print_at(label, row, col);
            // One colour tells two things: red or umber for a marked kind, green or slate for an
            // unmarked one, the first of each pair when the player is aware of the kind.
            const std::uint8_t colour = k.squelch ? (k.aware ? TERM_RED : TERM_L_UMBER) : (k.aware ? TERM_L_GREEN : TERM_SLATE);
            put_text_at(colour, menu_name(k).c_str(), row, col + 5);
        }
        if (pages > 1) {
            char note[64];
            format_into(note, sizeof note, "-- %d/%d ページ (スペースで次のページ) --", page + 1, pages);
            print_at(note, 23, 0);
        }
        char prompt[160];
        format_into(prompt, sizeof prompt, "%s : コマンド? (^A: 全破壊   ^U: 全非破壊)", g.name);
        int key = 0;
        if (!ask_key(prompt, &key)) return;
        // Control-A and control-U act on the whole group, including the kinds on other pages.
        if (key == 1 || key == 21) {
            for (int k : kinds) kind_info[k].squelch = key == 1 ? 1 : 0;
            continue;
        }
        // With a single page the space is not taken here; it falls through to key_index, gets -1
        // and closes the menu.
        if (key == ' ' && pages > 1) {
            page = (page + 1) % pages;
            continue;
        }
        const int l = key_index(key);
        // The check against shown keeps a letter beyond a short page from indexing past the list;
        // such a key closes the menu instead.
        if (l < 0 || l >= shown) return;
        kind_entry& k = kind_info[kinds[static_cast<std::size_t>(first + l)]];
        k.squelch = k.squelch ? 0 : 1;
    }
}

void squelch_quality_menu()
{
    int current = 0;
    while (true) {
        term_clear();
        print_at("サブメニュー", 0, 0);
        for (int i = 0; i < SQUELCH_GROUP_COUNT; i++) {
            char line[80];
            format_into(line, sizeof line, "(%c): %s", squelch_level_letter(squelch_levels[static_cast<std::size_t>(i)]),
                        squelch_quality_groups[static_cast<std::size_t>(i)].name);
            print_at(line, i + 2, 0);
        }
        constexpr std::array<std::pair<int, const char*>, 11> legend = {{
            {2, "記号:"}, {4, "N   : 破壊しない"}, {5, "C   : 呪われたアイテムを破壊"},
            {6, "V   : 普通以下のアイテムを破壊"}, {7, "G   : 上質以下のアイテムを破壊"},
            {8, "A   : 伝説のアイテム以外を破壊"}, {11, "コマンド:"}, {13, "方向  : 移動と設定変更"},
            {14, "ncvga : ひとつの設定変更"}, {15, "NCVGA : 全部の設定変更"}, {16, "ESC   : サブメニュー終了"},
        }};
        for (const auto& [row, text] : legend) print_at(text, row, 30);
        // Column 1 puts the cursor on the level letter inside the brackets, and the groups start
        // on row 2.
        term_goto(1, current + 2);
        term_set_cursor_visible(true);
        const int key = read_key();
        term_set_cursor_visible(false);
        // Bound before the switch moves current, so an edit goes to the row the cursor stood on
        // when the key was read.
        std::uint8_t& level = squelch_levels[static_cast<std::size_t>(current)];
        switch (key) {
        case ESCAPE: return;
        case '\n': case '\r': case ' ': case '2': current = (current + 1) % SQUELCH_GROUP_COUNT; break;
        // Adding the count less one steps back without going below zero: from row 0 it wraps to
        // the last.
        case '-': case '8': current = (current + SQUELCH_GROUP_COUNT - 1) % SQUELCH_GROUP_COUNT; break;
        // Five levels in a ring: adding 4 modulo 5 steps down, so 3 becomes 2 and 0 becomes 4.
        case '4': level = static_cast<std::uint8_t>((level + 4) % 5); break;
        case '6': level = static_cast<std::uint8_t>((level + 1) % 5); break;
        default: {
            // A letter's place is the level it sets, so 'g' means 3. The capital sets that level
            // for all groups at once.
            static const char lower[] = "ncvga", upper[] = "NCVGA";
            bool done = false;
            for (int v = 0; v < 5; v++) {
                if (key == lower[v]) level = static_cast<std::uint8_t>(v), done = true;
                if (key == upper[v]) squelch_levels.fill(static_cast<std::uint8_t>(v)), done = true;
            }
            if (!done) alert_bell(nullptr);
            break;
        }
        }
        // Without this the loop would keep asking for an Escape that can no longer come.
        if (input_closed) return;
    }
}

namespace {

// Asks for the settings file's name; false for escape.
bool ask_squelch_file(const char* command, char* name, int size)
{
    print_at(command, 12, 30);
    print_at("ファイル: ", 13, 30);
    format_into(name, static_cast<std::size_t>(size), "%s.squ", settings.base_name);
    // The label starts at column 30 and is ten cells wide (four double-width characters, a colon
    // and a blank), so the field opens at 40.
    term_goto(40, 13);
    // An emptied name counts as a cancel, like escape.
    return edit_text_field(name, size) && name[0];
}

void save_settings()
{
    char name[80];
    if (!ask_squelch_file("コマンド: アイテム破壊設定保存", name, sizeof name)) return;
    char path[1024];
    if (!pref_file_path(path, sizeof path, dir_path(DIR_USER), name)) return;
    // Opened for appending: a file that already exists keeps its lines, and the settings are added
    // after them.
    std::FILE* f = text_file_open(path, "a");
    if (!f) return;
    write_squelch_settings(f);
    // A write that fails (a full disk) goes back to the menu, as a file
    // that cannot be opened does: it is never reported as saved.
    const bool failed = std::ferror(f) != 0;
    // The close stands first in the test so that it runs even when a write has already failed; the
    // error flag had to be read before it, while the stream was still open.
    if (text_file_close(f) != 0 || failed) return;
    print_at("アイテム破壊設定保存完了 (任意のキーで継続)", 15, 30);
    read_key();
}

void load_settings()
{
    char name[80];
    if (!ask_squelch_file("コマンド: アイテム破壊設定読み込み", name, sizeof name)) return;
    // Anything but zero counts as failure. The bare name is passed on, while saving builds the
    // full path itself.
    const int result = load_pref_file(name);
    print_at(result ? "アイテム破壊設定読み込み失敗！ (任意のキーで継続)" : "アイテム破壊設定読み込み完了！ (任意のキーで継続)",
             15, 30);
    read_key();
}

} // namespace

void squelch_menu()
{
    while (true) {
        term_clear();
        for (std::size_t i = 0; i < kind_groups.size(); i++) {
            char line[80];
            format_into(line, sizeof line, "[%c] %s", kind_groups[i].key, kind_groups[i].name);
            print_at(line, static_cast<int>(i) + 2, 0);
        }
        char junk[80], autod[80];
        // The option states are read anew on each pass, so a toggle shows at the next redraw.
        format_into(junk, sizeof junk, "J    : squelch_junk オプション切り替え (現在 %s)", option_on(opt::squelch_junk) ? "ON" : "OFF");
        format_into(autod, sizeof autod, "A    : auto_squelch オプション切り替え (現在 %s)", option_on(opt::auto_squelch) ? "ON" : "OFF");
        print_at("コマンド:", 2, 30);
        print_at("[a-u]: 種類によるアイテム破壊のサブメニュー", 4, 30);
        print_at("Q    : 品質によるアイテム破壊のサブメニュー", 5, 30);
        print_at(junk, 6, 30);
        print_at(autod, 7, 30);
        print_at("S    : アイテム破壊設定をファイルに保存", 9, 30);
        print_at("L    : アイテム破壊設定をファイルから読み出し", 10, 30);
        print_at("ESC  : オプション・メニューに戻る", 12, 30);
        int key = 0;
        if (!ask_key("アイテム破壊メイン・メニュー: ", &key)) return;
        // Commands are capitals and groups small letters, so 'a' opens the first group while 'A'
        // toggles auto_squelch. A key that is neither leaves the menu.
        if (key == 'Q') squelch_quality_menu();
        else if (key == 'J') set_option(opt::squelch_junk, !option_on(opt::squelch_junk));
        else if (key == 'A') set_option(opt::auto_squelch, !option_on(opt::auto_squelch));
        else if (key == 'S') save_settings();
        else if (key == 'L') load_settings();
        else if (key >= 'a' && key <= 'u') squelch_kind_menu(key - 'a');
        else return;
        if (input_closed) return;
    }
}
