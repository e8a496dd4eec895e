// The knowledge menu and its three browsers (artifacts, monsters, objects)
// with the group and member columns, the recall and inspection screens, the
// known recipes and the home list; and the knowledge commands' keys.
#include "ui/knowledge.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/term.h"
#include "core/text.h"
#include "monster/recall.h"
#include "object/alchemy.h"
#include "object/describe.h"
#include "object/info.h"
#include "object/object.h"
#include "persist/pref.h"
#include "player/display.h"
#include "player/player.h"
#include "town/store.h"
#include "ui/command.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/game.h"

namespace {

// Ties one tval to the heading its items are listed under. The position of an entry in
// object_group_table is the group number that knowledge_group carries and object_group_name takes.
struct object_group_entry {
    std::uint8_t tval;
    const char* name;
};
// The order here is the order of the groups on screen, since artifact_groups and object_groups
// walk the table from the top. An item whose tval has no entry is not listed. The array size must
// equal the number of entries: a size too large leaves zeroed entries with a null name, a size too
// small does not compile.
constexpr std::array<object_group_entry, 26> object_group_table = {{
    {TV_FOOD, "キノコ"}, {TV_POTION, "薬"}, {TV_SCROLL, "巻物"}, {TV_DUST, "魔法の粉"}, {TV_RING, "指輪"},
    {TV_AMULET, "アミュレット"}, {TV_LIGHT, "光源"}, {TV_SPIKE_LIGHT, "永久光源"}, {TV_WAND, "魔法棒"},
    {TV_STAFF, "杖"}, {TV_ROD, "ロッド"}, {TV_TALISMAN, "タリスマン"}, {TV_SWORD, "刀剣類"}, {TV_HAFTED, "鈍器"},
    {TV_POLEARM, "長柄武器"}, {TV_DIGGING, "採掘道具"}, {TV_BOW, "飛び道具"}, {TV_SOFT_ARMOR, "鎧"},
    {TV_DRAG_ARMOR, "竜鱗の鎧"}, {TV_SHIELD, "盾"}, {TV_CLOAK, "外套"}, {TV_GLOVES, "籠手"},
    {TV_HELM, "兜, 冠"}, {TV_BOOTS, "靴"}, {TV_BOOK, "呪文書"}, {TV_INSTRUMENT, "楽器"},
}};

// One monster group: a race belongs to it when its default_char occurs in symbols, so one group
// can gather several characters, as "uU" does.
struct monster_group_entry {
    const char* name;
    const char* symbols;
};
// Entry 0 must stay the unique group: monster_groups recognises it by g == 0 and picks its members
// by their unique records, which is why its symbols are empty. The other groups are matched by
// symbol, and no symbol stands in two of them, so a race falls into at most one.
constexpr std::array<monster_group_entry, 49> monster_group_table = {{
    {"ユニーク", ""},          {"アリ", "a"},           {"人形, 機巧", "A"},     {"コウモリ", "b"},
    {"鳥", "B"},               {"犬, 狼", "C"},         {"猫", "c"},             {"悪魔", "uU"},
    {"竜", "dD"},              {"精霊", "E"},           {"目玉", "e"},           {"妖精, 鬼火", "fF"},
    {"亡霊", "g"},             {"巨人, 巨神", "GP"},    {"混成獣", "H"},         {"人間型生物", "hl"},
    {"ヒドラ", "Y"},           {"ナメクジ, 粘液", "i"}, {"虫", "I"},             {"ゼリー", "j"},
    {"甲虫", "K"},             {"コボルド", "k"},       {"リッチ", "L"},         {"擬態する魔物", "$!?=.|~[]"},
    {"カビ", "m"},             {"キノコ", ","},         {"ミイラ", "M"},         {"ナーガ", "n"},
    {"深淵の異形", "N"},       {"オーガ", "O"},         {"オーク, ゴブリン", "o"}, {"人間", "p"},
    {"四足の獣", "q"},         {"肉塊", "Q"},           {"蜥蜴, 蛙", "R"},       {"ネズミ", "r"},
    {"蜘蛛, サソリ", "S"},     {"骸骨", "s"},           {"蛇", "J"},             {"町の人", "t"},
    {"トロル", "T"},           {"吸血鬼, レイス", "V"}, {"渦", "v"},             {"獣人", "W"},
    {"地虫, ミミズ", "w"},     {"岩を掘り進む獣", "X"}, {"イエティ, 大猿", "y"}, {"猟犬", "Z"},
    {"ゾンビ, グール", "z"},
}};

// Also the page step of run_browser and the window height scroll_into_view works with, so the
// drawing and the scrolling stay in agreement.
constexpr int LIST_ROWS = 16; // rows 6-21

// The sum over the three allocation slots. object_groups leaves out a kind whose sum is zero or
// less.
int kind_chances(const kind_entry& k) { return k.alloc_chance[0] + k.alloc_chance[1] + k.alloc_chance[2]; }

// Scans the unique records from 1 for a named one that refers to this race. It does not ask
// whether the player knows that unique, so expand_race can find uniques here and still list none.
// Without a loaded unique table the answer is false.
bool race_has_uniques(int r_idx)
{
    for (int u = 1; unique_info && u < unique_head.record_count; u++)
        if (unique_info[u].race == r_idx && unique_info[u].name) return true;
    return false;
}

bool race_known(int r_idx)
{
    // The cheat option is tested first and makes the race known even without race memory;
    // otherwise one sighting is enough.
    return option_on(opt::cheat_know) || (race_memory && race_memory[r_idx].sights > 0);
}
bool unique_known(int u_idx)
{
    return option_on(opt::cheat_know) || (unique_memory && unique_memory[u_idx].sights > 0);
}

// One race expanded into its entries (the race, then its known uniques).
void expand_race(int r_idx, bool unique_group, std::vector<monster_pick>* picks, std::vector<int>* members)
{
    const bool uniques = race_has_uniques(r_idx);
    // The race itself is listed in its symbol group if it has no unique records, or if it has some
    // but is not flagged MON1_UNIQUE. A flagged race with unique records is represented by those
    // uniques alone. In the unique group the race's own entry is left out in both cases.
    if (!uniques || (!unique_group && !(monster_info[r_idx].flags[0] & MON1_UNIQUE))) {
        if (!unique_group) {
            // The index must be taken before the pick is added: with 5 picks present, 5 is stored
            // and the new pick lands at position 5. Indices stay valid when the vector grows,
            // where pointers would not.
            members->push_back(static_cast<int>(picks->size()));
            picks->push_back({r_idx, 0});
        }
    }
    if (!uniques) return;
    for (int u = 1; u < unique_head.record_count; u++) {
        if (unique_info[u].race != r_idx || !unique_info[u].name || !unique_known(u)) continue;
        // A known unique gets one pick from the unique group and another from its symbol group, so
        // picks can hold the same pair twice.
        members->push_back(static_cast<int>(picks->size()));
        picks->push_back({r_idx, u});
    }
}

// --- The browser ---------------------------------------------------------------

enum class list_kind { artifacts, monsters, objects };

// The state of one browsing session. The groups and picks are filled by the browse functions
// before run_browser starts and are not changed while it runs; the cursors, scroll positions and
// active column change with the keys.
struct browser {
    list_kind kind;
    std::vector<knowledge_group> groups;
    // Used by the monster list alone, whose group members are indices into it. For artifacts and
    // objects it stays empty and the members are record indices.
    std::vector<monster_pick> picks;
    int width = 0;      // the longest group name
    // Positions in the lists on screen: group_cursor indexes groups, and member_cursor indexes the
    // members of that group. Neither is a table or record index.
    int group_cursor = 0, member_cursor = 0;
    int group_top = 0, member_top = 0;
    bool in_members = false;
};

const char* group_name(const browser& b, int i)
{
    // Position i must be translated to the table's group number, because groups without members
    // were dropped. If the first and third table groups have members and the second has none,
    // position 1 stands for group 2.
    const int g = b.groups[static_cast<std::size_t>(i)].group;
    return b.kind == list_kind::monsters ? monster_group_name(g) : object_group_name(g);
}

// Moves the window by the least amount that shows the cursor. With top 0 and cursor 20, top
// becomes 20 - 16 + 1 = 5, so entries 5 to 20 are shown and the cursor is on the last row.
void scroll_into_view(int cursor, int* top)
{
    if (cursor < *top) *top = cursor;
    if (cursor >= *top + LIST_ROWS) *top = cursor - LIST_ROWS + 1;
}

// Draws the fixed parts around the two lists. It needs b.width, so run_browser computes that
// first, and it has to run again after a full-screen view; draw_columns fills in only the list
// rows.
void draw_layout(const browser& b)
{
    term_clear();
    const char* title = b.kind == list_kind::artifacts ? "知識 - 伝説のアイテム"
                        : b.kind == list_kind::monsters ? "知識 - モンスター"
                                                        : "知識 - アイテム";
    print_at(title, 2, 0);
    print_at("グループ", 4, 0);
    print_at("名前", 4, b.width + 3);
    if (option_on(opt::cheat_wizard)) print_at("Idx", 4, b.kind == list_kind::monsters ? 60 : 70);
    if (b.kind == list_kind::monsters) print_at("文字 殺した数", 4, 65);
    if (b.kind == list_kind::objects) print_at("文字", 4, 75);
    for (int x = 0; x < 78; x++) term_put_char(x, 5, TERM_WHITE, '=');
    for (int y = 6; y < 6 + LIST_ROWS; y++) term_put_char(b.width + 1, y, TERM_WHITE, '|');
    print_at("<方向>, 'r'で思い出を見る, ESC", 23, 0);
}

void draw_member(const browser& b, int member, int row, bool at_cursor)
{
    const int col = b.width + 3;
    char buf[256];
    if (b.kind == list_kind::artifacts) {
        const artifact_entry& a = artifact_info[member];
        // The description needs an object, so one is built for the artifact just for this row.
        const object_record o = object_for_artifact(member);
        describe_object_plain(buf, sizeof buf, o, true, DESC_PLAIN);
        std::uint8_t colour = at_cursor ? TERM_BLUE : TERM_SLATE;
        // ART_LOST is tested before ART_KNOWN, so an artifact with both flags shows as lost. One
        // with neither flag, listed because of ART_BASIC_NOTE, keeps the dim colour. Each state
        // has a second colour for the cursor row.
        if (a.art_state & ART_LOST) colour = at_cursor ? TERM_VIOLET : TERM_RED;
        else if (a.art_state & ART_KNOWN) colour = at_cursor ? TERM_L_BLUE : TERM_WHITE;
        put_text_at(colour, buf, row, col);
        if (option_on(opt::cheat_wizard)) {
            format_into(buf, sizeof buf, "%d", member);
            print_at(buf, row, 70);
        }
    } else if (b.kind == list_kind::monsters) {
        const monster_pick& p = b.picks[static_cast<std::size_t>(member)];
        monster_name(buf, sizeof buf, p.r_idx, 0, p.u_idx);
        put_text_at(at_cursor ? TERM_L_BLUE : TERM_WHITE, buf, row, col);
        if (option_on(opt::cheat_wizard)) {
            if (p.u_idx) format_into(buf, sizeof buf, "%d/%d", p.r_idx, p.u_idx);
            else format_into(buf, sizeof buf, "%d", p.r_idx);
            print_at(buf, row, 60);
        }
        // The merged race is used for the symbol, so a unique can show its own character and
        // colour instead of those of its base race.
        const monster_entry& r = effective_race(p.r_idx, p.u_idx);
        term_put_char(68, row, r.display_attr, r.display_char);
        // A pick counts as unique through its unique record or through the race flag. Its state
        // comes from unique_dead in the first case and from the race's kills in this life in the
        // second. Other races show the number of kills in the same column.
        const bool unique = p.u_idx > 0 || (r.flags[0] & MON1_UNIQUE);
        if (unique) {
            const bool dead = p.u_idx > 0 ? unique_info[p.u_idx].unique_dead != 0
                                          : race_memory && race_memory[p.r_idx].kills_this_life > 0;
            print_at(dead ? "死亡" : "生存", row, 73);
        } else {
            format_into(buf, sizeof buf, "%5d", race_memory ? race_memory[p.r_idx].kills_this_life : 0);
            print_at(buf, row, 73);
        }
    } else {
        const kind_entry& k = kind_info[member];
        const std::uint8_t colour = k.aware ? (at_cursor ? TERM_L_BLUE : TERM_WHITE) : (at_cursor ? TERM_BLUE : TERM_SLATE);
        put_text_at(colour, kind_name_pool + k.display_name, row, col);
        if (option_on(opt::cheat_wizard)) {
            format_into(buf, sizeof buf, "%d", member);
            print_at(buf, row, 70);
        }
        // The flavour's symbol appears only once the kind is aware. For a kind that is merely seen
        // the column stays blank, since symbol and name side by side would tell which flavour it
        // is.
        if (k.aware) term_put_char(76, row, special_attr[k.flavor], special_char[k.flavor]);
    }
}

void draw_columns(browser& b)
{
    scroll_into_view(b.group_cursor, &b.group_top);
    for (int i = 0; i < LIST_ROWS; i++) {
        const int g = b.group_top + i;
        // Rows are erased before the range test, so rows past the end of the list are blanked too.
        // The erased width stops short of the vertical bar, which is drawn once by draw_layout.
        term_erase(0, 6 + i, b.width);
        if (g >= static_cast<int>(b.groups.size())) continue;
        put_text_at(g == b.group_cursor ? TERM_L_BLUE : TERM_WHITE, group_name(b, g), 6 + i, 0);
    }
    const std::vector<int>& members = b.groups[static_cast<std::size_t>(b.group_cursor)].members;
    // This scroll has to follow the choice of the group, and both scrolls have to precede the
    // cursor placement in run_browser, which subtracts the updated tops.
    scroll_into_view(b.member_cursor, &b.member_top);
    for (int i = 0; i < LIST_ROWS; i++) {
        const int m = b.member_top + i;
        term_erase(b.width + 3, 6 + i, 255);
        if (m < static_cast<int>(members.size()))
            draw_member(b, members[static_cast<std::size_t>(m)], 6 + i, m == b.member_cursor);
    }
}

// The member at the cursor in the sub-window, and on "r" its full screen.
void show_member(const browser& b, bool full_screen)
{
    const std::vector<int>& members = b.groups[static_cast<std::size_t>(b.group_cursor)].members;
    // The unique group is kept even when it is empty, so there may be no member at the cursor.
    if (b.member_cursor >= static_cast<int>(members.size())) return;
    const int m = members[static_cast<std::size_t>(b.member_cursor)];
    switch (b.kind) {
    case list_kind::artifacts:
        if (full_screen) inspect_item(object_for_artifact(m), false);
        else show_artifact_in_window(m);
        break;
    case list_kind::objects:
        if (full_screen) inspect_item(object_for_kind(m), false);
        else show_kind_in_window(m);
        break;
    case list_kind::monsters: {
        const monster_pick& p = b.picks[static_cast<std::size_t>(m)];
        if (full_screen) {
            // The recall text is written over the browser, so the screen is saved and put back
            // around it. The key read here just closes the view and is discarded.
            push_screen();
            show_recall(p.r_idx, p.u_idx);
            term_refresh();
            read_key();
            pop_screen();
        } else {
            // This only sets what is tracked; run_browser calls flush_pending directly afterwards.
            recall_track(p.r_idx, p.u_idx);
        }
        break;
    }
    }
}

// Steps past either end stop at the end: with 10 entries, cursor 5 and a step of 16, the result is
// 9. The inner max keeps the upper bound at 0 for an empty list, because std::clamp requires that
// it is not below the lower one.
void move_cursor(int* cursor, int by, int count)
{
    *cursor = std::clamp(*cursor + by, 0, std::max(0, count - 1));
}

void run_browser(browser& b)
{
    // Leaves before the screen is saved. The rest relies on there being at least one group, as
    // draw_columns indexes groups without a check.
    if (b.groups.empty()) return;
    for (int i = 0; i < static_cast<int>(b.groups.size()); i++)
        b.width = std::max<int>(b.width, static_cast<int>(std::strlen(group_name(b, i))));
    push_screen();
    draw_layout(b);
    while (true) {
        draw_columns(b);
        show_member(b, false);
        flush_pending();
        const int members = static_cast<int>(b.groups[static_cast<std::size_t>(b.group_cursor)].members.size());
        if (b.in_members) term_goto(b.width + 3, 6 + b.member_cursor - b.member_top);
        else term_goto(0, 6 + b.group_cursor - b.group_top);
        term_refresh();
        const int key = read_key();
        // A closed input makes each read return escape; the extra test ends the loop on the flag
        // itself. Leaving by break matters, so that pop_screen matches the push above.
        if (key == ESCAPE || input_closed) break;
        if (key == 'r' || key == 'R') {
            show_member(b, true);
            draw_layout(b);
            continue;
        }
        const int dir = target_dir(key);
        if (!dir) continue;
        const int dy = dir_dy[static_cast<std::size_t>(dir)], dx = dir_dx[static_cast<std::size_t>(dir)];
        int* cursor = b.in_members ? &b.member_cursor : &b.group_cursor;
        const int count = b.in_members ? members : static_cast<int>(b.groups.size());
        const int old_group = b.group_cursor;
        // The right-hand diagonals move a whole page, LIST_ROWS entries up or down. Other keys
        // with a sideways part choose the column, so the left-hand diagonals simply go back to the
        // groups. The member column can't be entered while the group is empty.
        if (dx > 0 && dy != 0) move_cursor(cursor, dy * LIST_ROWS, count);
        else if (dx != 0) b.in_members = dx > 0 && members > 0;
        else move_cursor(cursor, dy, count);
        if (b.group_cursor != old_group) {
            // The old position could lie beyond the end of the new group's list, so both cursor
            // and scroll start again from the top.
            b.member_cursor = 0;
            b.member_top = 0;
        }
    }
    pop_screen();
}

} // namespace

const char* object_group_name(int group)
{
    return group >= 0 && group < static_cast<int>(object_group_table.size()) ? object_group_table[static_cast<std::size_t>(group)].name : "";
}
const char* monster_group_name(int group)
{
    return group >= 0 && group < static_cast<int>(monster_group_table.size()) ? monster_group_table[static_cast<std::size_t>(group)].name : "";
}

// Goes through the artifacts once per table group, which yields the groups in table order and the
// members in index order. A named artifact is listed if it is known or has its basic note.
std::vector<knowledge_group> artifact_groups()
{
    std::vector<knowledge_group> out;
    for (int g = 0; g < static_cast<int>(object_group_table.size()); g++) {
        knowledge_group kg{g, {}};
        for (int a = 1; artifact_info && a < artifact_head.record_count; a++) {
            const artifact_entry& e = artifact_info[a];
            if (!e.name || !(e.art_state & (ART_KNOWN | ART_BASIC_NOTE))) continue;
            if (e.tval == object_group_table[static_cast<std::size_t>(g)].tval) kg.members.push_back(a);
        }
        if (!kg.members.empty()) out.push_back(kg);
    }
    return out;
}

std::vector<knowledge_group> object_groups()
{
    std::vector<knowledge_group> out;
    for (int g = 0; g < static_cast<int>(object_group_table.size()); g++) {
        knowledge_group kg{g, {}};
        for (int k = 1; kind_info && k < kind_head.record_count; k++) {
            const kind_entry& e = kind_info[k];
            // Besides being seen or aware, a kind must have a name, a flavour and some chance of
            // being generated. The flavour condition also guarantees that draw_member looks up a
            // non-zero flavour.
            if (!e.name || !e.flavor || kind_chances(e) <= 0 || !(e.seen || e.aware)) continue;
            if (e.tval == object_group_table[static_cast<std::size_t>(g)].tval) kg.members.push_back(k);
        }
        if (!kg.members.empty()) out.push_back(kg);
    }
    return out;
}

// Fills picks along with the groups. The members of the result are positions in that vector, so
// the two must be kept together; picks is cleared first to make the numbering start at 0.
std::vector<knowledge_group> monster_groups(std::vector<monster_pick>* picks)
{
    std::vector<knowledge_group> out;
    picks->clear();
    for (int g = 0; g < static_cast<int>(monster_group_table.size()); g++) {
        knowledge_group kg{g, {}};
        const bool unique_group = g == 0;
        for (int r = 1; monster_info && r < monster_head.record_count; r++) {
            const monster_entry& e = monster_info[r];
            if (!e.name || !race_known(r)) continue;
            if (unique_group) {
                if (!race_has_uniques(r)) continue;
            } else if (!e.default_char || !std::strchr(monster_group_table[static_cast<std::size_t>(g)].symbols, e.default_char)) {
                // A zero default_char is ruled out before strchr, which would otherwise find the
                // terminator of the symbol string and put the race in each symbol group.
                continue;
            }
            expand_race(r, unique_group, picks, &kg.members);
        }
        if (unique_group || !kg.members.empty()) out.push_back(kg);
    }
    return out;
}

void browse_artifacts()
{
    browser b{list_kind::artifacts, artifact_groups(), {}};
    run_browser(b);
}

void browse_monsters()
{
    browser b{list_kind::monsters, {}, {}};
    // Assigned after construction because monster_groups writes into b.picks, which has to exist
    // by then.
    b.groups = monster_groups(&b.picks);
    run_browser(b);
}

void browse_objects()
{
    browser b{list_kind::objects, object_groups(), {}};
    run_browser(b);
}

std::vector<std::string> home_list_lines(const object_record* items, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++) {
        // Slots without a kind are empty and produce no line, so the result can be shorter than
        // count.
        if (!items[i].kind) continue;
        char name[256];
        describe_object(name, sizeof name, items[i], true, DESC_FULL);
        lines.push_back(std::string("     ") + name);
    }
    return lines;
}

namespace {

void show_home_list()
{
    const building_record& home = buildings[STORE_HOME];
    show_text_lines(home_list_lines(home.stock.data(), home.stock_count), "我が家のアイテム");
}

} // namespace

void knowledge_menu()
{
    push_screen();
    while (true) {
        // The menu is redrawn on each pass. The browsers save and restore the screen themselves,
        // nested inside the save made here.
        term_clear();
        print_at("現在の知識を確認する", 2, 0);
        print_at("(1) 既知の 伝説のアイテム       の一覧", 4, 5);
        print_at("(2) 既知の モンスター           の一覧", 5, 5);
        print_at("(3) 既知の アイテム             の一覧", 6, 5);
        print_at("(4) 既知の 錬金術の組合せ       の一覧", 7, 5);
        print_at("(5) 我が家のアイテム            の一覧", 8, 5);
        print_at("コマンド: ", 10, 0);
        term_refresh();
        const int key = read_key();
        if (key == ESCAPE || input_closed) break;
        switch (key) {
        case '1': browse_artifacts(); break;
        case '2': browse_monsters(); break;
        case '3': browse_objects(); break;
        case '4': show_known_recipes(); break;
        case '5': show_home_list(); break;
        default: alert_bell("無効なキーです！"); break;
        }
        acknowledge_messages();
    }
    pop_screen();
}

void register_knowledge_commands()
{
    set_command('~', knowledge_menu);
    set_command('|', knowledge_menu);
    set_command('I', inspect_command);
    set_command('x', mix_potions);
}
