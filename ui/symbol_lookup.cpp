// The "/" command: what a map symbol stands for, and the recall of the races
// that show it (or of all, the unique or the other races), browsed one by one.
#include "ui/knowledge.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/term.h"
#include "core/text.h"
#include "monster/death.h"
#include "monster/recall.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

namespace {

// Asks for a character, prints what it stands for, then offers the recall of the monsters it
// selects. The key chooses a filter, matching_races turns that into race numbers, a second prompt
// sorts them, expand turns races into picks of a race and a unique, and browse shows the picks one
// at a time. Loops over races and uniques start at 1, which leaves 0 free to mean "no particular
// unique" in a pick.
struct symbol_text {
    char key;
    const char* text;
};
// A character without a row here, such as 'x', is reported as invalid, but its races are still
// looked up.
constexpr symbol_text symbol_legend[] = {
    {' ', "暗闇"},
    {'!', "薬, オイル"},
    {'"', "アミュレット, 頸飾り"},
    {'#', "壁(隠しドア)"},
    {'$', "財宝(金か宝石)"},
    {'%', "鉱脈(溶岩か石英)"},
    {'\'', "開いたドア"},
    {'(', "軟らかい防具"},
    {')', "盾"},
    {'*', "魔法の粉, 財宝を含んだ鉱脈"},
    {'+', "閉じたドア"},
    {',', "食べ物, おばけキノコ"},
    {'-', "魔法棒, ロッド"},
    {'.', "床"},
    {'/', "竿状武器, 楽器"},
    {'1', "雑貨屋の入口"},
    {'2', "防具屋の入口"},
    {'3', "武器専門店の入口"},
    {'4', "寺院の入口"},
    {'5', "錬金術の店の入口"},
    {'6', "魔法の店の入口"},
    {'7', "ブラックマーケットの入口"},
    {'8', "我が家の入口"},
    {'9', "書店の入口"},
    {'0', "冒険者ギルドの入口"},
    {':', "岩石"},
    {';', "結界の紋章"},
    {'<', "上り階段"},
    {'=', "指輪"},
    {'>', "下り階段"},
    {'?', "巻物"},
    {'@', "プレイヤー"},
    {'A', "オートマタ"},
    {'B', "鳥"},
    {'C', "犬"},
    {'D', "古代ドラゴン/ワイアーム"},
    {'E', "エレメンタル"},
    {'F', "フェアリー"},
    {'G', "ジャイアント"},
    {'H', "ハーピー"},
    {'I', "虫"},
    {'J', "ヘビ"},
    {'K', "キラー・ビートル"},
    {'L', "リッチ"},
    {'M', "ミイラ"},
    {'N', "Nameless Horror"},
    {'O', "オーガ"},
    {'P', "高レベルの人間"},
    {'Q', "クイルスルグ (脈動する肉塊)"},
    {'R', "爬虫類/両生類"},
    {'S', "蜘蛛/サソリ/ダニ"},
    {'T', "トロル"},
    {'U', "上級デーモン"},
    {'V', "バンパイア/レイス"},
    {'W', "ワービースト"},
    {'X', "ゾーン/アンバーハルク等"},
    {'Y', "ヒドラ"},
    {'Z', "ハウンド"},
    {'[', "堅い防具"},
    {'\\', "鈍器(メイス/ムチ等)"},
    {']', "種々の防具"},
    {'^', "トラップ"},
    {'_', "杖"},
    {'`', "タリスマン"},
    {'a', "アリ"},
    {'b', "コウモリ"},
    {'c', "ネコ"},
    {'d', "ドラゴン"},
    {'e', "アイ/ビホルダー"},
    {'f', "フェアリー"},
    {'g', "ゴースト"},
    {'h', "人間型生物"},
    {'i', "ベトベト"},
    {'j', "ゼリー"},
    {'k', "コボルド"},
    {'l', "低レベルの人間"},
    {'m', "モルド"},
    {'n', "ナーガ"},
    {'o', "オーク"},
    {'p', "中レベルの人間"},
    {'q', "四足獣"},
    {'r', "ネズミ"},
    {'s', "スケルトン"},
    {'t', "町の人"},
    {'u', "下級デーモン"},
    {'v', "ボルテックス"},
    {'w', "イモムシ/大群"},
    {'y', "イエティ"},
    {'z', "ゾンビ"},
    {'{', "矢"},
    {'|', "刀剣類(ソード/ダガー等)"},
    {'}', "弓"},
    {'~', "光源, 箱, スパイク"},
};

enum class lookup { symbol, all, uniques, others };

// Counts named uniques whether seen or not, so true does not promise that expand will find one to
// show. A null unique_info gives false, which lets expand index the table without its own check.
bool race_has_uniques(int r_idx)
{
    for (int u = 1; unique_info && u < unique_head.record_count; u++)
        if (unique_info[u].race == r_idx && unique_info[u].name) return true;
    return false;
}

// With cheat_know on, everything counts as seen; otherwise at least one recorded sighting is
// needed, and a null memory table means not seen.
bool seen_race(int r) { return option_on(opt::cheat_know) || (race_memory && race_memory[r].sights > 0); }
bool seen_unique(int u) { return option_on(opt::cheat_know) || (unique_memory && unique_memory[u].sights > 0); }

// Returns race numbers in ascending order, which is the order kept when the player answers 'y' to
// the second prompt.
std::vector<int> matching_races(lookup how, int symbol)
{
    std::vector<int> races;
    for (int r = 1; monster_info && r < monster_head.record_count; r++) {
        const monster_entry& e = monster_info[r];
        if (!e.name || !seen_race(r)) continue;
        if (how == lookup::others && (e.flags[0] & MON1_UNIQUE)) continue;
        if (how == lookup::uniques && !race_has_uniques(r)) continue;
        if (how == lookup::symbol && e.default_char != symbol) continue;
        races.push_back(r);
    }
    return races;
}

// Keeps the order of races and puts a race's own pick ahead of its uniques. An ordinary race 40
// with seen uniques 3 and 9 gives {40,0}, {40,3}, {40,9}; only_uniques leaves out the first.
std::vector<monster_pick> expand(const std::vector<int>& races, bool only_uniques)
{
    std::vector<monster_pick> picks;
    for (int r : races) {
        const bool uniques = race_has_uniques(r);
        // A race flagged MON1_UNIQUE that has unique records gets no pick of its own. If none of
        // those uniques has been seen it adds nothing, so the result can be empty although races
        // is not.
        if (!uniques || (!(monster_info[r].flags[0] & MON1_UNIQUE) && !only_uniques)) picks.push_back({r, 0});
        if (!uniques) continue;
        for (int u = 1; u < unique_head.record_count; u++)
            if (unique_info[u].race == r && unique_info[u].name && seen_unique(u)) picks.push_back({r, u});
    }
    return picks;
}

void browse(const std::vector<monster_pick>& picks)
{
    // Without this return the start index below would be -1.
    if (picks.empty()) return;
    // Starts at the end because most keys step downwards: after the ascending sorts, the race with
    // the most kills or the highest level comes up first.
    int i = static_cast<int>(picks.size()) - 1;
    bool full = false;
    push_screen();
    while (!input_closed) {
        const monster_pick& p = picks[static_cast<std::size_t>(i)];
        recall_track(p.r_idx, p.u_idx);
        flush_pending();
        if (full) show_recall(p.r_idx, p.u_idx);
        else recall_header(p.r_idx, p.u_idx);
        term_add_text(-1, TERM_WHITE, " ['r'思い出, ESC]");
        term_refresh();
        const int key = read_key();
        if (key == ESCAPE) break;
        if (key == 'r') {
            full = !full;
            if (!full) term_load();
            continue;
        }
        // Stepping to another pick also leaves the full recall, so the next one opens with its
        // header alone.
        if (full) term_load();
        full = false;
        const int n = static_cast<int>(picks.size());
        // '-' moves up the list, any other key left over moves down. With 3 picks browsing opens
        // at index 2; '-' makes it 3, which ends the browse, or wraps to 0 under expand_list.
        if (key == '-') {
            if (++i >= n) {
                if (!option_on(opt::expand_list)) break;
                i = 0;
            }
        } else if (--i < 0) {
            if (!option_on(opt::expand_list)) break;
            i = n - 1;
        }
    }
    pop_screen();
}

} // namespace

void identify_symbol_command()
{
    int key = 0;
    if (!ask_key("知りたい文字を入力して下さい(記号 or ^A全,^Uユ,^N非ユ): ", &key)) return;
    lookup how = lookup::symbol;
    char line[160];
    // Control keys arrive as the letter's place in the alphabet: ^A is 1, ^U is 21, ^N is 14.
    if (key == 1) {
        how = lookup::all;
        copy_bounded(line, "全モンスターのリスト", sizeof line);
    } else if (key == 21) {
        how = lookup::uniques;
        copy_bounded(line, "ユニーク・モンスターのリスト", sizeof line);
    } else if (key == 14) {
        how = lookup::others;
        copy_bounded(line, "ユニーク外モンスターのリスト", sizeof line);
    } else {
        const symbol_text* found = nullptr;
        for (const symbol_text& s : symbol_legend)
            if (s.key == key) found = &s;
        if (found) format_into(line, sizeof line, "%c - %s.", key, found->text);
        else format_into(line, sizeof line, "%c - %s", key, "無効な文字");
    }
    print_at(line, 0, 0);
    std::vector<int> races = matching_races(how, key);
    // With no race to recall, the legend line is left on the screen; the later exits erase it.
    if (races.empty()) return;
    print_at("思い出を見ますか? (k:殺害順/p:階数順/y/n): ", 0, 32);
    term_refresh();
    const int answer = read_key();
    if (answer == 'k') {
        std::stable_sort(races.begin(), races.end(), [](int a, int b) {
            const monster_memory &x = race_memory[a], &y = race_memory[b];
            if (x.kills_this_life != y.kills_this_life) return x.kills_this_life < y.kills_this_life;
            if (x.kills_total != y.kills_total) return x.kills_total < y.kills_total;
            if (monster_info[a].level != monster_info[b].level) return monster_info[a].level < monster_info[b].level;
            if (monster_info[a].exp != monster_info[b].exp) return monster_info[a].exp < monster_info[b].exp;
            return a < b;
        });
    } else if (answer == 'p') {
        std::stable_sort(races.begin(), races.end(), [](int a, int b) {
            if (monster_info[a].level != monster_info[b].level) return monster_info[a].level < monster_info[b].level;
            if (monster_info[a].exp != monster_info[b].exp) return monster_info[a].exp < monster_info[b].exp;
            return a < b;
        });
    } else if (answer != 'y') {
        term_erase(0, 0, 255);
        return;
    }
    browse(expand(races, how == lookup::uniques));
    term_erase(0, 0, 255);
}
