// The option table, the option pages, the window names and the settings
// record of the character in play.
#include "ui/options.h"

#include <cstring>

#include "core/text.h"

// Maps option names, table rows and menu page slots to the bytes of a player_settings record, and
// reads, sets and resets those bytes. The row number is the key throughout: option_group_of picks
// the block and option_group_index the place in that block's array, so the table order must match
// the opt enum. Birth options have two copies: option_setting and option_set edit birth_next,
// option_on reads birth_in_force, and birth_options_take copies the first over the second.
const std::array<option_entry, option_count + 1> option_table = {{
    {"rogue_like_commands", "ローグ風キー配置を使用する", 0},
    {"quick_messages", "クイック・メッセージを使用する", 1},
    {"floor_query_flag", "床上のアイテム選択時に確認する", 0},
    {"carry_query_flag", "アイテムを拾う前に確認する", 1},
    {"carry_heavy_query", "重いアイテムを拾う前に確認する", 1},
    {"use_old_target", "常に以前のターゲットを指定する", 0},
    {"always_pickup", "常にアイテムを拾う", 1},
    {"always_repeat", "コマンド自動繰り返し", 1},
    {"depth_in_feet", "ダンジョンの深さをフィートで表示する", 0},
    {"stack_force_notes", "異なる銘のアイテムをまとめる", 1},
    {"stack_force_costs", "異なる割引表示のアイテムをまとめる", 1},
    {"show_labels", "装備一覧で装備場所を表示する", 1},
    {"show_weights", "アイテム一覧で重量を表示する", 1},
    {"ring_bell", "ビープ音を鳴らす(エラー時など)", 1},
    {"show_flavors", "アイテムの外見も表示する", 0},
    {"run_ignore_stairs", "階段を無視して走る", 1},
    {"run_ignore_doors", "ドアを無視して走る", 1},
    {"run_cut_corners", "角は斜めに走る", 1},
    {"disturb_move", "どこのモンスターが動いても行動を中止する", 1},
    {"disturb_near", "視界内モンスターが動いたら行動を中止する", 1},
    {"disturb_panel", "画面スクロール時に行動を中止する", 1},
    {"disturb_state", "自分のステータス変化時に行動を中止する", 1},
    {"disturb_minor", "些細なことが起きても行動を中止する", 1},
    {"verify_destroy", "アイテムを破壊するときに確認する", 1},
    {"use_command", "「使う」コマンドを有効にする", 0},
    {"expand_look", "「回りを調べる」コマンドを拡張する", 1},
    {"expand_list", "「一覧」コマンドを拡張する", 1},
    {"view_perma_grids", "明るい場所はそのままにする", 1},
    {"view_torch_grids", "明かりで照らした場所はそのままにする", 0},
    {"dungeon_align", "ダンジョン生成時に部屋をそろえる", 1},
    {"view_reduce_lite", "走っているときは明かりの半径を減少する", 0},
    {"hidden_player", "走っているときはプレイヤーを隠す", 0},
    {"avoid_abort", "連続コマンドはキー入力で中断しない", 0},
    {"avoid_other", "モンスターの特別な色を使用しない", 0},
    {"flush_failure", "様々なミス発生時に入力をクリアする", 1},
    {"flush_disturb", "行動中止時に入力をクリアする", 0},
    {"fresh_before", "コマンド前に常に入力をクリアする", 1},
    {"fresh_after", "様々なことの後に画面を再描画する", 0},
    {"compress_savefile", "セーブ・ファイル中のメッセージを圧縮する", 1},
    {"hilite_player", "プレイヤーにカーソルを合わせる", 0},
    {"view_yellow_lite", "明かりの範囲を特別な色で表示する", 1},
    {"view_bright_lite", "視界の範囲を特別な色で表示する", 1},
    {"view_granite_lite", "壁を特別な色で表示する", 0},
    {"view_special_lite", "床を特別な色で表示する", 1},
    {"easy_direction", "方向の入力なしにドアの開閉/罠の解除を行う", 0},
    {"easy_alter", "移動時にドアの開閉/罠の解除を行う", 0},
    {"easy_floor", "床上で重なったアイテムをリストする", 0},
    {"show_piles", "重なったアイテムを白い'&'で表示する", 0},
    {"center_player", "常にプレイヤーを中心に置く", 0},
    {"run_avoid_center", "走っている時は中心に置かない", 0},
    {"scroll_target", "目標を選択するときにスクロールする", 1},
    {"auto_more", "自動的に '-続く-' を飛ばす", 0},
    {"view_monster_lite", "モンスターが明かりを持つ", 1},
    {"verify_leave_quest", "クエストの階から別の階に行く時確認する", 1},
    {"always_show_lists", "選択時には常に一覧を表示する", 1},
    {"display_room_desc", "部屋の様子を表示する", 0},
    {"display_insc_msg", "アイテムの銘をメッセージ中に表示する", 0},
    {"display_recharge_msg", "アイテムの魔力が回復したら表示する", 1},
    {"inscribe_unique", "ユニークが落としたアイテムに銘を刻む", 0},
    {"spellbook_menu", "呪文書のインターフェースを変更する", 0},
    {"show_trap_piles", "トラップの上のアイテムを赤い'&'で表示する", 1},
    {"view_player_color", "プレイヤーに特別な色を使用する", 1},
    {"allow_prefix_colors", "アイテムの色を材質で決定する", 1},
    {"birth_point_based", "ポイントによるステータス設定を行う", 0},
    {"birth_auto_roller", "ステータスの最小値を設定可能にする", 0},
    {"birth_preserve", "レベル移動時に伝説のアイテムを保存する", 1},
    {"birth_ironman", "帰還と上り階段なし", 0},
    {"birth_no_stores", "店/自宅を使用しない", 0},
    {"birth_no_artifacts", "伝説のアイテムを生成しない", 0},
    {"birth_autoscum", "よりよい階(困難な階)を生成する", 0},
    {"birth_no_feelings", "階の雰囲気を表示しない", 0},
    {"birth_start_kit", "基本アイテムをあらかじめ購入しておく", 0},
    {"birth_smart_packs", "集団のモンスターは賢く行動する", 0},
    {"birth_smart_cheat", "モンスターはプレイヤーの弱みを突く", 0},
    {"birth_flow_by_sound", "モンスターは現在の位置を追跡する", 1},
    {"birth_flow_by_smell", "モンスターは最近の位置を追跡する", 1},
    {"birth_random_hp", "ヒットポイントをランダムに決定する", 1},
    {"birth_force_small_lev", "常に小さいフロアを生成する", 0},
    {"birth_easy_mode", "簡単モード", 0},
    {"birth_nightmare_mode", "悪夢モード", 0},
    {"birth_retain_squelch", "自動破壊設定を保持する", 0},
    {"birth_weighted_roller", "重みを指定してステータス設定を行う", 0},
    {"cheat_peek", "アイテムの生成をのぞき見る", 0},
    {"cheat_hear", "モンスターの生成をのぞき見る", 0},
    {"cheat_room", "ダンジョンの生成をのぞき見る", 0},
    {"cheat_know", "完全なモンスターの思い出を知る", 0},
    {"cheat_live", "死を回避することを可能にする", 0},
    {"cheat_no_save", "死亡時に自動的にセーブしない", 0},
    {"cheat_debug", "デバッグモードを使用可能にする", 0},
    {"cheat_wizard", "ウィザードモードを有効にする", 0},
    {"cheat_no_respawn", "新しいモンスターを生成しない", 0},
    {"squelch_junk", "価値が $0 のアイテムは破壊する", 1},
    {"auto_squelch", "破壊設定したアイテムを自動破壊する", 0},
    {nullptr, nullptr, 0},
}};

namespace {
// Pads the tail of each page below. A slot left out of an initializer would become 0, which is a
// real entry, so the rows are filled to the end.
constexpr std::uint8_t E = option_page_empty;
}  // namespace

// Pages 0-4 by option row; page 5 by cheat number; pages 6-8 by birth number.
const std::array<std::array<std::uint8_t, option_page_slots>, option_page_count> option_page = {{
    // インターフェイス・オプション
    {0, 24, 1, 2, 3, 4, 5, 6, 7, 23, 44, 45, 46, 53, 59, 54},
    // 表示オプション
    {8, 11, 12, 14, 47, 60, 56, 39, 40, 41, 42, 43, 52, 61, 62, E},
    // 行動中止関係のオプション
    {15, 16, 17, 18, 19, 20, 21, 22, 57, 51, 13, E, E, E, E, E},
    // ゲームプレイ・オプション
    {25, 26, 48, 27, 28, 29, 9, 10, 50, 55, 58, E, E, E, E, E},
    // 効率化オプション
    {30, 31, 32, 33, 34, 35, 36, 37, 38, 49, E, E, E, E, E, E},
    // 詐欺オプション
    {6, 0, 1, 2, 3, 4, 5, 8, 7, E, E, E, E, E, E, E},
    // 初期オプション
    {0, 1, 18, 13, 8, 17, E, E, E, E, E, E, E, E, E, E},
    // 難易度オプション
    {15, 16, 6, 2, 3, 4, 7, 5, 14, E, E, E, E, E, E, E},
    // モンスター行動オプション
    {9, 10, 11, 12, E, E, E, E, E, E, E, E, E, E, E, E},
}};

// Runs parallel to option_page, so a page and its title have to move together; option_page_row
// also relies on cheats being page 5 and birth options starting at page 6.
const std::array<const char*, option_page_count> option_page_title = {
    "インターフェイス・オプション",
    "表示オプション",
    "行動中止関係のオプション",
    "ゲームプレイ・オプション",
    "効率化オプション",
    "詐欺オプション",
    "初期オプション",
    "難易度オプション",
    "モンスター行動オプション",
};

// The index is the bit number in a window_flags word: the message entry is bit 6, value 64. Test
// for null before using a name.
const std::array<const char*, window_flag_bits> window_flag_name = {
    "持ち物/装備一覧",
    "装備/持ち物一覧",
    "キャラクター情報(基本)",
    "キャラクター情報(フラグ＆耐性)",
    "キャラクターの状態",
    "視界内のモンスター",
    "メッセージ",
    "ダンジョン全体図",
    "モンスターの思い出",
    "アイテムの詳細",
    "部屋の様子",
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

const std::array<const char*, window_count> window_name = {
    "Duskdelve", "Term-1", "Term-2", "Term-3", "Term-4", "Term-5", "Term-6", "Term-7",
};

// All bytes are zero until options_reset runs, so before that even options whose default is 1 read
// as off.
player_settings settings{};

int option_find(const char* name)
{
    if (!name) return -1;
    // The bound stops short of the closing row, so its null name never reaches text_equal.
    for (int row = 0; row < option_count; ++row) {
        if (text_equal(option_table[row].name, name)) return row;
    }
    return -1;
}

int option_find_in_group(option_group group, const char* name)
{
    const int row = option_find(name);
    // A known name from another block counts as not found: cheat_peek is row 82, so looking for it
    // in OPTION_BIRTH gives -1.
    return (row >= 0 && option_group_of(row) == group) ? row : -1;
}

// Adds the first row of the block that the page draws on. Slot 0 of page 5 holds 6 and gives 82 +
// 6 = 88, cheat_debug; slot 2 of page 7 also holds 6 but gives 63 + 6 = 69, birth_autoscum.
int option_page_row(int page, int slot)
{
    if (page < 0 || page >= option_page_count || slot < 0 || slot >= option_page_slots) return -1;
    const std::uint8_t entry = option_page[page][slot];
    // Tested before a base is added, since 255 + 63 would come back as row 318.
    if (entry == option_page_empty) return -1;
    if (page == 5) return first_cheat_option + entry;
    if (page >= 6) return first_birth_option + entry;
    return entry;
}

void options_reset(player_settings& s)
{
    // Clears names, window flags and cheat marks too; the loop then fills in just the blocks that
    // have defaults.
    s = player_settings{};
    for (int row = 0; row < option_count; ++row) {
        const std::uint8_t value = option_table[row].default_value ? 1 : 0;
        const int k = option_group_index(row);
        switch (option_group_of(row)) {
        case OPTION_NORMAL: s.normal[k] = value; break;
        case OPTION_BIRTH:
            // Both copies start equal, so option_on gives the defaults even before
            // birth_options_take has run.
            s.birth_next[k] = value;
            s.birth_in_force[k] = value;
            break;
        case OPTION_CHEAT: break;  // cheats always start off
        case OPTION_SQUELCH: s.squelch[k] = value; break;
        }
    }
}

bool option_on(const player_settings& s, int row)
{
    // option_group_of has no limits of its own (-1 counts as ordinary, 93 as squelch), so the
    // range is checked before an array is indexed.
    if (row < 0 || row >= option_count) return false;
    const int k = option_group_index(row);
    switch (option_group_of(row)) {
    case OPTION_NORMAL: return s.normal[k] != 0;
    case OPTION_BIRTH: return s.birth_in_force[k] != 0;
    case OPTION_CHEAT: return s.cheat[k] != 0;
    case OPTION_SQUELCH: return s.squelch[k] != 0;
    }
    return false;
}

// Writes the byte option_on reads, so the change shows at once. For a birth option birth_next
// stays as it was, and the next birth_options_take replaces the value set here. id is not
// range-checked and has to be a listed enumerator.
void set_option(opt id, bool on)
{
    const int row = option_row(id);
    const int k = option_group_index(row);
    const std::uint8_t value = on ? 1 : 0;
    switch (option_group_of(row)) {
    case OPTION_NORMAL: settings.normal[k] = value; break;
    case OPTION_BIRTH: settings.birth_in_force[k] = value; break;
    case OPTION_CHEAT: settings.cheat[k] = value; break;
    case OPTION_SQUELCH: settings.squelch[k] = value; break;
    }
}

// The pointer leads into s itself, so it must not outlive s. For row 66 it is &s.birth_next[3],
// while option_on reads birth_in_force[3].
std::uint8_t* option_setting(player_settings& s, int row)
{
    if (row < 0 || row >= option_count) return nullptr;
    const int k = option_group_index(row);
    switch (option_group_of(row)) {
    case OPTION_NORMAL: return &s.normal[k];
    case OPTION_BIRTH: return &s.birth_next[k];
    case OPTION_CHEAT: return &s.cheat[k];
    case OPTION_SQUELCH: return &s.squelch[k];
    }
    return nullptr;
}

// After a birth option is set here, option_on keeps its old answer until birth_options_take runs.
bool option_set(player_settings& s, int row, bool on)
{
    std::uint8_t* byte = option_setting(s, row);
    if (!byte) return false;
    *byte = on ? 1 : 0;
    return true;
}

// Replaces the whole in-force copy, including values put there by set_option. birth_next is left
// intact, so the same choices can be taken again.
void birth_options_take(player_settings& s)
{
    std::memcpy(s.birth_in_force, s.birth_next, sizeof(s.birth_in_force));
}
