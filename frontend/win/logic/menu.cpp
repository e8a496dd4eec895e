// The menu bar's rules: enabling, ticks, refusals and the exit decision.
#include "frontend/win/logic/menu.h"

namespace {

// Decides what the menu bar allows from a snapshot of the game's state, without changing that
// state. One path gives the enabled and ticked flags when the menu opens; another gives the
// message that refuses a chosen command, or null to let it run. Both rest on the same two tests:
// whether a character is in play, and whether the game waits for a command. Leaving the program
// has its own three-way decision, which the Exit refusal also consults.
constexpr const char* text_initialising = "まだ初期化中です...";
// The two texts differ by one kana, and each menu item keeps its own wording in menu_refusal.
constexpr const char* text_switch_kiri = "キー入力待ちのときに切り替ることは出来ません。";
constexpr const char* text_switch_kirie = "キー入力待ちのときに切り替えることは出来ません。";

bool playing(const menu_state& s) { return s.game_in_progress && s.character_ready; }
bool at_command(const menu_state& s) { return s.waiting_for_command && s.initialised; }

} // namespace

const char* const save_failed_text = "セーブに失敗したので終了しません。ゲームを続けます。";

// The size must match the lists: 5 file items, 7 groups of 8 windows and 10 others make 71. Adding
// an item without raising it would write past the end.
const std::array<int, 71> menu_item_ids = [] {
    std::array<int, 71> ids{};
    std::size_t n = 0;
    for (int id : {IDM_FILE_NEW, IDM_FILE_OPEN, IDM_FILE_SAVE, IDM_FILE_SCORE, IDM_FILE_EXIT}) ids[n++] = id;
    for (int base : {IDM_WINDOW_VIS_0, IDM_WINDOW_FONT_0, IDM_WINDOW_BIZ_0, IDM_WINDOW_I_WID_0, IDM_WINDOW_D_WID_0,
                     IDM_WINDOW_I_HGT_0, IDM_WINDOW_D_HGT_0})
        for (int w = 0; w < WIN_TERM_COUNT; w++) ids[n++] = base + w;
    for (int id : {IDM_OPTIONS_NO_GRAPHICS, IDM_OPTIONS_OLD_GRAPHICS, IDM_OPTIONS_NEW_GRAPHICS, IDM_OPTIONS_SOUND,
                   IDM_OPTIONS_LOW_PRIORITY, IDM_OPTIONS_SAVER, IDM_OPTIONS_MAP, IDM_OPTIONS_BACKGROUND,
                   IDM_OPTIONS_OPEN_BACKGROUND, IDM_HELP_CONTENTS})
        ids[n++] = id;
    return ids;
}();

int graphics_choice_for(int id)
{
    return (id >= IDM_OPTIONS_NO_GRAPHICS && id <= IDM_OPTIONS_NEW_GRAPHICS) ? id - IDM_OPTIONS_NO_GRAPHICS : -1;
}

// Id 243 gives base 240 and window 3. When no group matches, *base is left untouched.
int window_of_item(int id, int* base)
{
    for (int b : {IDM_WINDOW_VIS_0, IDM_WINDOW_FONT_0, IDM_WINDOW_BIZ_0, IDM_WINDOW_I_WID_0, IDM_WINDOW_D_WID_0,
                  IDM_WINDOW_I_HGT_0, IDM_WINDOW_D_HGT_0})
        if (id >= b && id < b + WIN_TERM_COUNT) {
            if (base) *base = b;
            return id - b;
        }
    return -1;
}

menu_item_state menu_item_rule(int id, const menu_state& s)
{
    menu_item_state r;
    int base = 0;
    int w = window_of_item(id, &base);
    if (w >= 0) {
        if (base == IDM_WINDOW_VIS_0) {
            r.enabled = true;
            r.checked = s.visible[w];
        } else {
            // Font, drawing and tile size items act on a shown window only, and just the
            // one-by-one drawing item carries a tick.
            r.enabled = s.visible[w];
            r.checked = base == IDM_WINDOW_BIZ_0 && s.bizarre[w];
        }
        return r;
    }
    int g = graphics_choice_for(id);
    if (g >= 0) {
        r.checked = s.graphics == g;
        return r; // tile sets cannot be switched: the items only show the choice
    }
    switch (id) {
    case IDM_FILE_NEW:
    case IDM_FILE_OPEN: r.enabled = !s.character_ready; break;
    case IDM_FILE_SAVE: r.enabled = playing(s) && s.waiting_for_command; break;
    case IDM_FILE_SCORE: r.enabled = s.initialised; break;
    // This is the same condition under which exit_rule does not refuse, so the two must change
    // together.
    case IDM_FILE_EXIT: r.enabled = !(playing(s) && !s.waiting_for_command); break;
    case IDM_OPTIONS_SOUND:
        r.enabled = at_command(s);
        r.checked = s.sound_on;
        break;
    case IDM_OPTIONS_LOW_PRIORITY:
        r.enabled = true;
        r.checked = s.low_priority;
        break;
    case IDM_OPTIONS_MAP: r.enabled = at_command(s) && s.graphics_in_use; break;
    case IDM_HELP_CONTENTS: r.enabled = true; break;
    default: break; // the screen saver and the background stay disabled
    }
    return r;
}

const char* menu_refusal(int id, const menu_state& s)
{
    switch (id) {
    case IDM_FILE_NEW:
        // This test comes first, so during loading the player sees the initialising message
        // whatever the other flags say.
        if (!s.initialised) return text_initialising;
        if (s.game_in_progress) return "プレイ中は新しいゲームを始めることができません！";
        return nullptr;
    case IDM_FILE_OPEN:
        if (!s.initialised) return text_initialising;
        if (s.game_in_progress) return "プレイ中はゲームをロードすることができません！";
        return nullptr;
    case IDM_FILE_SAVE: return (playing(s) && s.waiting_for_command) ? nullptr : "今、セーブすることは出来ません。";
    case IDM_FILE_SCORE: return s.initialised ? nullptr : "今、スコアを参照することは出来ません。";
    case IDM_FILE_EXIT: return exit_rule(s) == exit_step::refuse ? exit_refusal(false) : nullptr;
    // This id is window 0 of the group, the main window; 201-207 fall through to the default and
    // may run.
    case IDM_WINDOW_VIS_0: return "メインウィンドウは非表示にできません！";
    case IDM_OPTIONS_NO_GRAPHICS:
    case IDM_OPTIONS_NEW_GRAPHICS:
    case IDM_OPTIONS_SOUND: return at_command(s) ? nullptr : text_switch_kiri;
    case IDM_OPTIONS_OLD_GRAPHICS:
    case IDM_OPTIONS_MAP: return at_command(s) ? nullptr : text_switch_kirie;
    default: return nullptr;
    }
}

exit_step exit_rule(const menu_state& s)
{
    // Without a character in play there is nothing to save, so a game in progress whose character
    // is not ready quits directly.
    if (!playing(s)) return exit_step::quit;
    return s.waiting_for_command ? exit_step::save_then_quit : exit_step::refuse;
}

const char* exit_refusal(bool close_box)
{
    return close_box ? "キー入力待ちのときに終了することは出来ません。" : "キー入力待ちのときにセーブすることは出来ません。";
}

std::string help_command_line(const std::string& help_path)
{
    if (help_path.find('"') != std::string::npos) return {};
    return "winhelp.exe \"" + help_path + "\"";
}
