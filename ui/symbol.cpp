// Identifying a map symbol: the legend of what each character stands for,
// and browsing what the player remembers of the monsters drawn with it.
#include "ui/target.h"

#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/monster_info.h"
#include "monster/monster.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each entry: the key character, a colon and what it stands for.
constexpr std::array<const char*, 95> symbol_legend = {
    " :暗闇", "!:薬, 魔法の粉, 油壺", "\":アミュレット", "#:壁(隠しドア)", "$:財宝(金か宝石), 財宝もどき",
    "%:鉱脈(溶岩か石英)", "&:宝箱", "':開いたドア", "(:外套, 軟らかい鎧", "):盾",
    "*:財宝を含んだ鉱脈", "+:閉じたドア", ",:食べ物, キノコ", "-:魔法棒, タリスマン, ロッド", ".:床",
    "/:長柄武器, 斧", "1:雑貨屋の入口", "2:防具屋の入口", "3:武器専門店の入口", "4:寺院の入口",
    "5:錬金術の店の入口", "6:魔法の店の入口", "7:ブラックマーケットの入口", "8:我が家の入口", "9:書店の入口",
    "0:冒険者ギルドの入口", "::岩石", ";:結界の紋章", "<:上り階段", "=:指輪",
    ">:下り階段", "?:巻物, 呪文書", "@:あなた", "A:人形, 機巧", "B:鳥",
    "C:犬, 狼", "D:成竜, 大竜", "E:精霊", "F:妖精, 鬼火", "G:巨神, 異形の巨人",
    "H:ハーピー, キマイラなどの混成獣", "I:羽虫, 多足の虫", "J:蛇", "K:甲虫", "L:リッチ",
    "M:ミイラ", "N:深淵の異形", "O:オーガ", "P:巨人", "Q:脈打つ肉塊",
    "R:蜥蜴, 蛙", "S:蜘蛛, サソリ", "T:トロル", "U:上級の悪魔", "V:吸血鬼, レイス",
    "W:獣人", "X:岩を掘り進む獣", "Y:ヒドラ", "Z:猟犬", "[:堅い鎧",
    "\\:鈍器, 採掘道具", "]:靴, 手袋, 兜", "^:罠", "_:杖", "a:アリ",
    "b:コウモリ", "c:猫", "d:竜の仔, 若竜", "e:目玉", "f:小妖精",
    "g:亡霊", "h:ドワーフ, エルフ, 人間に似た種族", "i:ナメクジ, 粘液", "j:ゼリー", "k:コボルド",
    "l:エルフ, 隠者", "m:カビ", "n:ナーガ", "o:オーク, ゴブリン", "p:人間",
    "q:四足の獣", "r:ネズミ", "s:骸骨", "t:町の人", "u:下級の悪魔",
    "v:渦", "w:地虫, ミミズ", "y:イエティ, 大猿", "z:ゾンビ, グール", "{:矢弾",
    "|:刀剣類", "}:弓, スリング", "~:光源, 楽器", nullptr, nullptr,
};

// Which races the browser gathers: all of them, those that have uniques, those not flagged unique,
// or those drawn with the typed character.
enum class list_kind { all, uniques, others, symbol };

// One entry of the browsed list: a race, or a unique of it (u_idx > 0).
struct recall_entry {
    // unique_info is searched from 1, which leaves u_idx 0 free to mean the race itself.
    int r_idx, u_idx;
};

// Walks the whole unique table for a unique that names this race; without a table the answer is
// false.
bool race_has_uniques(int r_idx)
{
    for (int u = 1; unique_info && u < unique_head.record_count; u++)
        if (unique_info[u].race == r_idx) return true;
    return false;
}

// The list's own sort over race indices (as the interesting-grid list's):
// before(a, b) orders them, the pivot is whatever stands at p.
template <typename Before>
void sort_races(std::vector<int>& v, int p, int q, Before before)
{
    // Both bounds are inclusive, so an empty list, called with q = -1, ends here as a single
    // element does. The order must be strict: both scans rely on before(x, x) being false to stop
    // at the pivot.
    if (p >= q) return;
    int a = p, b = q;
    while (true) {
        while (before(v[static_cast<std::size_t>(p)], v[static_cast<std::size_t>(b)])) b--;
        while (before(v[static_cast<std::size_t>(a)], v[static_cast<std::size_t>(p)])) a++;
        if (a >= b) break;
        // The first swap moves the element at p itself, so later scans compare with the newcomer.
        // The split still holds, because the newcomer does not sort after the old pivot.
        std::swap(v[static_cast<std::size_t>(a)], v[static_cast<std::size_t>(b)]);
        a++;
        b--;
    }
    // Here b is below q, so both parts are smaller than the whole and the recursion ends. With 5 3
    // 8 in rising order, b stops at the 3, the swap gives 3 5 8, and the parts are the 3 alone and
    // then 5 8.
    sort_races(v, p, b, before);
    sort_races(v, b + 1, q, before);
}

int race_value(int r) { return monster_info[r].exp; }

// -1, 0 or 1 by a list of keys compared in turn.
int compare_keys(std::initializer_list<std::pair<long, long>> keys)
{
    // The first pair that differs decides: {3, 3}, {10, 7} gives 1, and later pairs are not looked
    // at.
    for (auto [a, b] : keys)
        if (a != b) return a < b ? -1 : 1;
    // The sorts below put the race index last, so two different races never tie and the order is
    // the same each time.
    return 0;
}

void show_header(const recall_entry& e)
{
    char name[160];
    monster_name(name, sizeof name, e.r_idx, 0, e.u_idx);
    const monster_entry& r = effective_race(e.r_idx, e.u_idx);
    char line[240];
    format_into(line, sizeof line, "%c - %s ['r'思い出, ESC]", static_cast<char>(r.display_char), name);
    print_at(line, 0, 0);
}

} // namespace

// Skips the key character and its colon to return the rest of the entry, or null for a character
// without one. The cast keeps the comparison with key from going negative, and the null entries at
// the table's end are passed over.
const char* symbol_meaning(int key)
{
    for (const char* s : symbol_legend)
        if (s && static_cast<unsigned char>(s[0]) == key) return s + 2;
    return nullptr;
}

// Shows the legend line for a key, then gathers the known races, sorts them if asked, spreads them
// into entries with their uniques, and lets the player step through those.
void do_cmd_identify_symbol()
{
    int key;
    if (!ask_key("知りたい文字を入力して下さい(記号 or ^A全,^Uユ,^N非ユ): ", &key)) return;
    list_kind kind = list_kind::symbol;
    char text[160];
    if (key == 1) { // control-A
        kind = list_kind::all;
        copy_bounded(text, "全モンスターのリスト", sizeof text);
    } else if (key == 21) {
        kind = list_kind::uniques;
        copy_bounded(text, "ユニーク・モンスターのリスト", sizeof text);
    } else if (key == 14) {
        kind = list_kind::others;
        copy_bounded(text, "ユニーク外モンスターのリスト", sizeof text);
    } else if (const char* meaning = symbol_meaning(key)) {
        format_into(text, sizeof text, "%c - %s.", key, meaning);
    } else {
        // A character without a legend does not end the command: races drawn with it are still
        // looked for.
        format_into(text, sizeof text, "%c - %s", key, "無効な文字");
    }
    print_at(text, 0, 0);

    const bool know_all = option_on(opt::cheat_know);
    std::vector<int> races;
    // Numbering starts at 1. If either table is not there, the list stays empty and the command
    // ends after the legend line.
    for (int r = 1; monster_info && race_memory && r < monster_head.record_count; r++) {
        if (!know_all && race_memory[r].sights <= 0) continue;
        const bool unique = (monster_info[r].flags[0] & MON1_UNIQUE) != 0;
        if (kind == list_kind::others && unique) continue;
        // This asks whether some unique names the race, not whether the race carries the unique
        // flag, so an ordinary race with uniques of its own is kept.
        if (kind == list_kind::uniques && !race_has_uniques(r)) continue;
        if (kind == list_kind::symbol && monster_info[r].display_char != key) continue;
        races.push_back(r);
    }
    // Nothing to browse, so the question is not put and the legend line stays on the screen.
    if (races.empty()) return;

    put_text_at(TERM_WHITE, "思い出を見ますか? (k:殺害順/p:階数順/y/n): ", 0, 32);
    const int answer = read_key();
    if (answer == 'k') {
        // Sorts the fewest kills first. Browsing starts at the end of the list, so the race killed
        // most in this life comes up first; total kills, level and experience break ties.
        sort_races(races, 0, static_cast<int>(races.size()) - 1, [](int a, int b) {
            return compare_keys({{race_memory[a].kills_this_life, race_memory[b].kills_this_life},
                                 {race_memory[a].kills_total, race_memory[b].kills_total},
                                 {monster_info[a].level, monster_info[b].level},
                                 {race_value(a), race_value(b)},
                                 {a, b}}) < 0;
        });
    } else if (answer == 'p') {
        // Rising by level, so browsing from the end begins with the deepest race.
        sort_races(races, 0, static_cast<int>(races.size()) - 1, [](int a, int b) {
            return compare_keys({{monster_info[a].level, monster_info[b].level}, {race_value(a), race_value(b)}, {a, b}}) < 0;
        });
    } else if (answer != 'y') {
        return;
    }

    std::vector<recall_entry> entries;
    for (int r : races) {
        // An ordinary race gets an entry of its own before its uniques: with two known uniques it
        // makes three entries. A race flagged unique, or any race in the uniques list, is present
        // only through its uniques.
        if (!(monster_info[r].flags[0] & MON1_UNIQUE) && kind != list_kind::uniques) entries.push_back({r, 0});
        for (int u = 1; unique_info && u < unique_head.record_count; u++) {
            if (unique_info[u].race != r) continue;
            if (know_all || (unique_memory && unique_memory[u].sights > 0)) entries.push_back({r, u});
        }
    }
    // This can happen though races was not empty, as when the race has been seen but none of its
    // uniques has.
    if (entries.empty()) return;

    // Starts at the last entry, which the sorts made the highest.
    int i = static_cast<int>(entries.size()) - 1;
    const int last = i;
    bool full = false;
    while (true) {
        const recall_entry& e = entries[static_cast<std::size_t>(i)];
        int k;
        if (full) {
            // The recall screen also returns the key that ends it, so both views feed the same
            // handling below.
            k = show_race_recall(e.r_idx, e.u_idx, " ['r'思い出, ESC]");
        } else {
            show_header(e);
            k = read_key();
        }
        if (k == ESCAPE) break;
        // Switches between the header line and the full recall without moving, so the same entry
        // is shown again.
        if (k == 'r') {
            full = !full;
            continue;
        }
        // Stepping to another entry goes back to the header line.
        full = false;
        if (k == '-') {
            // '-' goes back up the list and other keys go down it. With five entries, '-' at 4
            // makes 5, which wraps to 0; without expand_list, running off either end closes the
            // browser instead.
            if (++i > last) {
                i = 0;
                if (!option_on(opt::expand_list)) break;
            }
        } else {
            if (--i < 0) {
                i = last;
                if (!option_on(opt::expand_list)) break;
            }
        }
    }
    term_erase(0, 0, 255);
}
