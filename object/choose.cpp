// The item prompt through which commands pick a carried, worn or floor
// object (labels, inscription tags, the "!" guard), and the lists of the
// pack, the equipment and the floor pile, over the map and in sub-windows.
#include <cstring>
#include <string>
#include <vector>

#include "core/term.h"
#include "core/text.h"
#include "object/describe.h"
#include "object/inven.h"
#include "persist/pref.h"
#include "player/bonus.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"

// Asks the player for an item and draws the item lists. The filter variables, the test of the
// running prompt and item_show_all all meet in item_passes_filter, which the prompt, the overlays
// and the pack window consult. choose_item sets the test, collects what passes from the pack, the
// equipment and the floor, then loops over drawing, reading a key and checking the pick, and
// clears the filter on the way out. A choice is an int: a slot number, a negated object index for
// the floor, or a slot plus 100 for a capital letter where the mode allows it. chosen_object turns
// it back into the object.
int item_filter_tval = 0;
// While true, item_passes_filter accepts everything but empty slots and gold. Whoever sets it has
// to clear it again, or later prompts would offer unsuitable items.
bool item_show_all = false;

namespace {

// The test of the prompt in progress (its caller's), nullptr between prompts.
item_test prompt_test = nullptr;
// Kept from one prompt to the next, so that a player who last chose from the equipment starts
// there again when the lists are shown.
bool last_prompt_in_equipment = false;

// Follows the chain of the player's grid and returns object indices in pile order. It stops at 23
// entries, which keeps the labels within 'a' to 'w'. The result is a snapshot and does not follow
// later changes of the pile.
std::vector<int> floor_pile()
{
    std::vector<int> out;
    if (!in_level(player.pos_y, player.pos_x)) return out;
    for (int i = grid_object[player.pos_y][player.pos_x]; i && out.size() < 23; i = object_at(i).next_o_idx)
        if (item_passes_filter(object_at(i))) out.push_back(i);
    return out;
}

// The first and last passing slot of a range (first > last when none).
void passing_range(int from, int to, int* first, int* last)
{
    *first = to + 1;
    *last = from - 1;
    // With slots 0 to 5 of which 2 and 4 pass, the result is 2 and 4. Slot 3 lies inside the range
    // but does not pass, so users of the range test each slot again.
    for (int i = from; i <= to; i++) {
        if (!item_passes_filter(inventory[static_cast<std::size_t>(i)])) continue;
        if (*first > to) *first = i;
        *last = i;
    }
}

std::uint8_t entry_colour(const object_record& o)
{
    if (o.tval == TV_BOOK) {
        // The order matters: player_class() is asked only once the tables are ready, and books[]
        // is indexed only after sval is known to be below book_count.
        if (character_tables_ready() && o.sval < book_count && player_class().books[o.sval])
            return kind_of(o).display_attr;
        return TERM_L_DARK;
    }
    // The mask keeps the index within 0 to 127. A zero entry in the table means no colour was set,
    // and white is used.
    const std::uint8_t c = tval_colour[o.tval & 0x7F];
    return c ? c : static_cast<std::uint8_t>(TERM_WHITE);
}

// One list entry's text: label, name (cut) and weight.
struct list_line {
    char label;
    std::string name;
    std::uint8_t colour;
    int weight;  // tenths of a pound, the whole stack
    // Read for the slot name of worn items only; floor entries carry -1.
    int slot;
};

// Where a list was drawn: rows 1 .. rows + 1 from column col.
struct list_extent {
    int col = 0;
    int rows = -1; // nothing drawn
};

list_extent draw_lines(const std::vector<list_line>& lines, bool worn)
{
    const bool weights = option_on(opt::show_weights);
    const bool labels = worn && option_on(opt::show_labels);
    std::size_t longest = 0;
    for (const list_line& l : lines) {
        // The 3 is for the label and ") ", the first 9 for the padded slot name with ": ", the
        // second 9 for the weight text.
        std::size_t len = l.name.size() + 3 + (labels ? 9 : 0) + (weights ? 9 : 0);
        longest = std::max(longest, len);
    }
    // Right-aligns the list: a longest line of 23 starts at column 56, and the rows are cleared
    // from column 54. Lines of 75 or more start at column 0.
    int col = longest >= 75 ? 0 : static_cast<int>(79 - longest);
    if (col < 0) col = 0;
    int row = 1;
    for (const list_line& l : lines) {
        std::string text = std::string(1, l.label) + ") ";
        if (labels) {
            char b[32];
            format_into(b, sizeof b, "%-7s: ", slot_short_name(l.slot));
            text += b;
        }
        print_at(TERM_WHITE, "", row, col ? col - 2 : 0);
        put_text_at(TERM_WHITE, text.c_str(), row, col);
        put_text_at(l.colour, l.name.c_str(), row, col + static_cast<int>(text.size()));
        if (weights) {
            char w[32];
            // One pound counts as half a kilogram here. A stack of 150 tenths gives 750, printed
            // as 7.50 kg.
            format_into(w, sizeof w, "%3d.%02d kg", l.weight * 5 / 100, l.weight * 5 % 100);
            put_text_at(TERM_WHITE, w, row, 70);
        }
        row++;
    }
    // Clears one more row below the last entry as a lower border. close_list counts on this and
    // erases rows + 1 rows.
    print_at(TERM_WHITE, "", row, col ? col - 2 : 0);
    return {col ? col - 2 : 0, row - 1};
}

std::string entry_name(const object_record& o, bool worn)
{
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    // With weights shown, 66 characters after the 3 of the label end before column 70, where
    // draw_lines puts the weight. Slot names take another 10 off.
    std::size_t limit = option_on(opt::show_weights) ? 66 : 76;
    if (worn && option_on(opt::show_labels)) limit -= 10;
    char cut[160];
    copy_bounded_text(cut, name, limit + 1);
    return cut;
}

bool confirm_object(const object_record& o)
{
    char name[160];
    describe_object(name, sizeof name, o, true, DESC_FULL);
    char q[256];
    format_into(q, sizeof q, "%s%sですか? ", "本当に", name);
    return ask_yes_no(q);
}

// The "!" guard: an inscription "!" + the command key (or "*") asks first.
bool guard_passes(const object_record& o)
{
    const char* text = o.note ? intern_text(o.note) : nullptr;
    if (!text) return true;
    // Each matching mark asks its own question, so "!*!*" asks twice, and a single no refuses the
    // object.
    for (const char* p = std::strchr(text, '!'); p; p = std::strchr(p + 1, '!')) {
        // The check that p[1] is not zero keeps a "!" at the very end of the text from matching a
        // command_char of 0.
        if (p[1] == '*' || (p[1] && p[1] == static_cast<char>(player.command_char)))
            if (!confirm_object(o)) return false;
    }
    return true;
}

// The slot whose inscription tags the digit ("@" digit, or "@" command key digit).
int tagged_slot(int digit)
{
    // The digit is the character, '0' to '9', not its value. "@1" matches under every command,
    // "@q1" only while the command key is q. The lowest slot wins, so the pack comes before the
    // equipment; the caller checks whether that slot is allowed.
    for (int i = 0; i < INVEN_TOTAL; i++) {
        const object_record& o = inventory[static_cast<std::size_t>(i)];
        const char* text = o.kind && o.note ? intern_text(o.note) : nullptr;
        if (!text) continue;
        for (const char* p = std::strchr(text, '@'); p; p = std::strchr(p + 1, '@')) {
            if (p[1] == digit) return i;
            if (p[1] == static_cast<char>(player.command_char) && p[2] == digit) return i;
        }
    }
    return -1;
}

enum class list_kind { pack, equip, floor };

} // namespace

bool item_passes_filter(const object_record& o)
{
    // Comes before the item_show_all test, so empty slots and gold stay out even of the full
    // lists.
    if (!o.kind || o.tval == TV_GOLD) return false;
    if (item_show_all) return true;
    if (item_filter_tval && o.tval != item_filter_tval) return false;
    if (prompt_test && !prompt_test(o)) return false;
    return true;
}

object_record* chosen_object(int choice)
{
    if (choice < 0) return &object_at(-choice);
    // Undoes the offset of a capital-letter pick: 105 names slot 5. Anything outside the inventory
    // after that gives nullptr.
    if (choice >= 100) choice -= 100;
    if (choice >= 0 && choice < INVEN_TOTAL) return &inventory[static_cast<std::size_t>(choice)];
    return nullptr;
}

bool choose_item(int* out, const char* prompt, const char* none_text, int mode, item_test test)
{
    // Has to be set before the ranges and the floor pile are worked out, as both go through
    // item_passes_filter.
    prompt_test = test;
    const bool use_equip = mode & USE_EQUIP, use_inven = mode & USE_INVEN, use_floor = mode & USE_FLOOR;
    // Both ranges start out empty, first above last, so a source the mode does not allow looks the
    // same as one with nothing suitable.
    int i1 = 0, i2 = -1, e1 = INVEN_WIELD, e2 = INVEN_WIELD - 1;
    if (use_inven) passing_range(0, INVEN_PACK - 1, &i1, &i2);
    if (use_equip) passing_range(INVEN_WIELD, last_worn_slot(), &e1, &e2);
    const std::vector<int> floor = use_floor ? floor_pile() : std::vector<int>{};
    const bool have_inven = i1 <= i2, have_equip = e1 <= e2, have_floor = !floor.empty();
    bool done = false, chosen = false;
    // Every return goes through this. Without it the type filter and the caller's test would stay
    // in force for the next prompt and for the lists drawn in between.
    auto finish = [&]() {
        item_filter_tval = 0;
        prompt_test = nullptr;
        player.item_menu_shown = false;
        player.pending_window |= PW_INVEN | PW_EQUIP;
        print_at(TERM_WHITE, "", 0, 0);
    };
    // With USE_SQUELCH the prompt opens even when no item passes, because '!' is still a valid
    // answer.
    if (!have_inven && !have_equip && !have_floor && !(mode & USE_SQUELCH)) {
        finish();
        if (none_text) message_print(MSG_GENERIC, 0, none_text);
        return false;
    }
    // A repeated command takes the item of the last one while it still fits.
    int replayed = 0;
    // A remembered choice is checked again for mode, range and filter, since the slot or floor
    // index may hold something else by now. One that no longer fits is dropped and the player is
    // asked as usual.
    if (replay_fetch(&replayed)) {
        bool fits = false;
        if (replayed == ITEM_ALL_SQUELCH) fits = (mode & USE_SQUELCH) != 0;
        else if (replayed < 0) fits = use_floor && -replayed < object_max && item_passes_filter(object_at(-replayed));
        else if (replayed < INVEN_TOTAL) fits = ((replayed < INVEN_WIELD && use_inven) || (replayed >= INVEN_WIELD && use_equip)) &&
                                               item_passes_filter(inventory[static_cast<std::size_t>(replayed)]);
        if (fits) {
            *out = replayed;
            finish();
            return true;
        }
        replay_drop_last();
    }
    bool show = option_on(opt::always_show_lists) || player.item_menu_shown;
    list_kind where = list_kind::pack;
    // Returns to the equipment only while lists are shown and something worn passes. Otherwise the
    // pack comes first, then the equipment, then the floor if easy_floor is on. With floor items
    // alone and easy_floor off it stays on the pack, which then offers no letters.
    if (last_prompt_in_equipment && show && have_equip) where = list_kind::equip;
    else if (have_inven) where = list_kind::pack;
    else if (have_equip) where = list_kind::equip;
    else if (have_floor && option_on(opt::easy_floor)) where = list_kind::floor;
    bool saved = false;
    list_extent drawn;
    // Takes the list off the screen. Inside another saved screen the restore
    // does not reach the terminal, so the list's rows are erased first.
    auto close_list = [&]() {
        for (int r = 1; r <= drawn.rows + 1; r++) term_erase(drawn.col, r, 255);
        drawn = list_extent{};
        pop_screen();
        saved = false;
    };
    while (!done) {
        // The screen is pushed once per shown list. close_list clears saved, so the next round
        // saves again before it draws.
        if (show && !saved) {
            push_screen();
            saved = true;
        }
        if (show) {
            std::vector<list_line> lines;
            if (where == list_kind::pack)
                for (int i = 0; i <= i2; i++) {
                    const object_record& o = inventory[static_cast<std::size_t>(i)];
                    if (!item_passes_filter(o)) continue;
                    lines.push_back({slot_label(i), entry_name(o, false), entry_colour(o), object_weight(o) * o.number, i});
                }
            else if (where == list_kind::equip)
                for (int i = INVEN_WIELD; i <= e2; i++) {
                    const object_record& o = inventory[static_cast<std::size_t>(i)];
                    if (!item_passes_filter(o)) continue;
                    lines.push_back({slot_label(i), entry_name(o, true), entry_colour(o), object_weight(o) * o.number, i});
                }
            else
                for (std::size_t n = 0; n < floor.size(); n++) {
                    const object_record& o = object_at(floor[n]);
                    // The letter follows the position in floor, and the letter keys below index
                    // the same vector, so both have to keep this order.
                    lines.push_back({static_cast<char>('a' + n), entry_name(o, false), entry_colour(o), object_weight(o) * o.number, -1});
                }
            drawn = draw_lines(lines, where == list_kind::equip);
        }
        std::string choice;
        char first = 'a', last = 'a';
        if (where == list_kind::pack) {
            choice = "持ち物:";
            first = slot_label(i1);
            last = slot_label(i2);
        } else if (where == list_kind::equip) {
            choice = "装備品:";
            first = slot_label(e1);
            last = slot_label(e2);
        } else {
            choice = "床上:";
            last = static_cast<char>('a' + floor.size() - 1);
        }
        // A list with nothing to choose (the pack when only the floor has
        // one) offers no letters.
        const bool any = where == list_kind::pack ? have_inven : where == list_kind::equip ? have_equip : have_floor;
        if (any) {
            char range[16];
            format_into(range, sizeof range, " %c-%c,", first, last);
            choice += range;
        }
        if (!show) choice += " '*'一覧,";
        if (where == list_kind::pack && have_equip) choice += " '/'装備品,";
        if (where == list_kind::equip && have_inven) choice += " '/'持ち物,";
        if (where == list_kind::floor && (have_inven || have_equip)) choice += have_inven ? " '/'持ち物," : " '/' 装備品,";
        if (have_floor && where != list_kind::floor) choice += " '-'床上,";
        if (mode & USE_SQUELCH) choice += " '!'自動破壊アイテム全て";
        choice += " ESC";
        char line[256];
        format_into(line, sizeof line, "(%s) %s", choice.c_str(), prompt ? prompt : "");
        print_at(TERM_WHITE, line, 0, 0);
        const int key = read_key();
        // -1000 stands for no pick in this round. A key that fails its checks leaves it alone, and
        // the loop asks again.
        int pick = -1000;
        auto take_slot = [&](int slot) {
            const object_record* o = chosen_object(slot);
            if (!o || !item_passes_filter(*o)) {
                alert_bell("不正なアイテム選択です(ノーマル)！");
                return;
            }
            pick = slot;
        };
        switch (key) {
        case ESCAPE: done = true; break;
        case ' ': case '*': case '?':
            // With always_show_lists on, these keys do nothing, as the list may not be hidden.
            if (!option_on(opt::always_show_lists)) {
                if (show && saved) close_list();
                show = !show;
            }
            break;
        case '/':
            // From the pack this leads to the equipment. From the equipment or the floor it leads
            // to the pack if something there passes, and from the floor otherwise to the
            // equipment.
            if (where == list_kind::pack && have_equip) where = list_kind::equip;
            else if (where != list_kind::pack && have_inven) where = list_kind::pack;
            else if (where == list_kind::floor && have_equip) where = list_kind::equip;
            else {
                alert_bell("アイテム・セレクタをスイッチできません！");
                break;
            }
            // The list about to be drawn may start further right than this one, so the old one has
            // to come off first.
            if (saved) close_list();
            break;
        case '-':
            if (!have_floor) {
                alert_bell("床上を選択できません！");
            } else if (option_on(opt::easy_floor)) {
                // A pile of several opens as a list. A single object is taken at once, unless
                // floor_query_flag is on and the floor list is not showing yet; then the list
                // opens first and a second '-' takes the object.
                if (floor.size() > 1 || (option_on(opt::floor_query_flag) && where != list_kind::floor)) {
                    where = list_kind::floor;
                    if (saved) close_list();
                } else {
                    take_slot(-floor[0]);
                }
            } else if (option_on(opt::floor_query_flag)) {
                if (confirm_object(object_at(floor[0]))) take_slot(-floor[0]);
            } else {
                take_slot(-floor[0]);
            }
            break;
        case '!':
            if (mode & USE_SQUELCH) {
                pick = ITEM_ALL_SQUELCH;
                break;
            }
            // Where the mode has no bulk choice, '!' works like Enter.
            [[fallthrough]];
        case '\r': case '\n': {
            // Enter takes an item only when exactly one in the current list passes; with none or
            // several it just beeps.
            int only = -1, count = 0;
            if (where == list_kind::pack)
                for (int i = i1; i <= i2; i++)
                    if (item_passes_filter(inventory[static_cast<std::size_t>(i)])) {
                        only = i;
                        count++;
                    }
            if (where == list_kind::equip)
                for (int i = e1; i <= e2; i++)
                    if (item_passes_filter(inventory[static_cast<std::size_t>(i)])) {
                        only = i;
                        count++;
                    }
            if (where == list_kind::floor) {
                count = static_cast<int>(floor.size());
                if (count) only = -floor[0];
            }
            if (count == 1) take_slot(only);
            else alert_bell("不正なアイテム選択です(デフォルト)！");
            break;
        }
        default:
            if (key >= '0' && key <= '9') {
                const int slot = tagged_slot(key);
                // The tag search covers the whole inventory, so a tagged slot from a source this
                // prompt does not allow is turned down here.
                const bool allowed = slot >= 0 && ((slot < INVEN_WIELD && use_inven) || (slot >= INVEN_WIELD && use_equip));
                if (!allowed || !item_passes_filter(inventory[static_cast<std::size_t>(slot)])) {
                    alert_bell("不正なアイテム選択です(タグ)！");
                    break;
                }
                pick = slot;
                break;
            }
            if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z')) {
                const bool upper = key <= 'Z';
                const int index = (upper ? key - 'A' : key - 'a');
                int slot = -1000;
                if (where == list_kind::pack) {
                    if (index >= i1 && index <= i2) slot = index;
                    else alert_bell("不正なアイテム選択です(持ち物)！");
                } else if (where == list_kind::equip) {
                    // Letters count from the first worn slot: 'c' is INVEN_WIELD + 2.
                    if (INVEN_WIELD + index >= e1 && INVEN_WIELD + index <= e2) slot = INVEN_WIELD + index;
                    else alert_bell("不正なアイテム選択です(装備品)！");
                } else {
                    if (index < static_cast<int>(floor.size())) slot = -floor[static_cast<std::size_t>(index)];
                    else alert_bell("不正なアイテム選択です(床上)！");
                }
                if (slot == -1000) break;
                const object_record* o = chosen_object(slot);
                if (!o || !item_passes_filter(*o)) {
                    alert_bell("不正なアイテム選択です(ノーマル)！");
                    break;
                }
                // A capital letter has two meanings. With USE_UPPER it returns a carried or worn
                // slot plus 100, so the caller can tell it apart. Otherwise, and for floor objects
                // in any case, it asks for confirmation first.
                if (upper && (mode & USE_UPPER) && slot >= 0) {
                    pick = slot + 100;
                } else if (upper && !confirm_object(*o)) {
                    break;
                } else {
                    pick = slot;
                }
            }
            break;
        }
        if (pick != -1000) {
            // chosen_object takes the 100 off again, so the guard reads the inscription of the
            // right item. If the player says no, the pick is dropped and the prompt goes on.
            const object_record* o = chosen_object(pick);
            if (pick == ITEM_ALL_SQUELCH || (o && guard_passes(*o))) {
                *out = pick;
                chosen = true;
                done = true;
                // Remembered for repetition; the next prompt reads past it.
                if (replay_store(pick)) {
                    int skip = 0;
                    replay_fetch(&skip);
                }
            }
        }
    }
    if (saved) close_list();
    last_prompt_in_equipment = where == list_kind::equip;
    finish();
    // False after ESC, and then *out has not been written.
    return chosen;
}

void forget_item_prompt() { last_prompt_in_equipment = false; }

namespace {

// Draws straight over the current screen without saving it; list_command, for one, pushes the
// screen first and pops it afterwards.
void overlay_list(list_kind kind)
{
    std::vector<list_line> lines;
    if (kind == list_kind::pack) {
        for (int i = 0; i < INVEN_PACK; i++) {
            const object_record& o = inventory[static_cast<std::size_t>(i)];
            if (!item_passes_filter(o)) continue;
            lines.push_back({slot_label(i), entry_name(o, false), entry_colour(o), object_weight(o) * o.number, i});
        }
    } else if (kind == list_kind::equip) {
        for (int i = INVEN_WIELD; i <= last_worn_slot(); i++) {
            const object_record& o = inventory[static_cast<std::size_t>(i)];
            if (!item_passes_filter(o)) continue;
            lines.push_back({slot_label(i), entry_name(o, true), entry_colour(o), object_weight(o) * o.number, i});
        }
    } else {
        const std::vector<int> floor = floor_pile();
        for (std::size_t n = 0; n < floor.size(); n++) {
            const object_record& o = object_at(floor[n]);
            lines.push_back({static_cast<char>('a' + n), entry_name(o, false), entry_colour(o), object_weight(o) * o.number, -1});
        }
    }
    draw_lines(lines, kind == list_kind::equip);
}

} // namespace

void overlay_pack_list() { overlay_list(list_kind::pack); }
void overlay_equipment_list() { overlay_list(list_kind::equip); }
void overlay_floor_list() { overlay_list(list_kind::floor); }

void pack_window()
{
    int w = 80, h = 24;
    term_size(&w, &h);
    // Finds the last filled slot, so that rows below it are cleared and left blank.
    int last = -1;
    for (int i = 0; i < INVEN_PACK; i++)
        if (inventory[static_cast<std::size_t>(i)].kind) last = i;
    for (int i = 0; i < h; i++) {
        term_erase(0, i, 255);
        if (i > last) continue;
        const object_record& o = inventory[static_cast<std::size_t>(i)];
        if (!o.kind) continue;
        char label[4] = {slot_label(i), ')', ' ', 0};
        // The name is drawn for every item but the label only for those that pass, so a filter in
        // force shows which ones can be chosen.
        if (item_passes_filter(o)) term_put_text(0, i, -1, TERM_WHITE, label);
        const std::string name = entry_name(o, false);
        term_put_text(3, i, -1, entry_colour(o), name.c_str());
    }
}

void equipment_window()
{
    int w = 80, h = 24;
    term_size(&w, &h);
    // Stops at the last worn slot or at the bottom of the window, whichever comes first. An empty
    // slot still gets its label.
    for (int i = INVEN_WIELD; i <= last_worn_slot() && i - INVEN_WIELD < h; i++) {
        const int row = i - INVEN_WIELD;
        term_erase(0, row, 255);
        const object_record& o = inventory[static_cast<std::size_t>(i)];
        char label[4] = {slot_label(i), ')', ' ', 0};
        term_put_text(0, row, -1, TERM_WHITE, label);
        if (o.kind) {
            const std::string name = entry_name(o, false);
            term_put_text(3, row, -1, entry_colour(o), name.c_str());
        }
        // Drawn after the name, so the arrow and the slot name overwrite the end of a long one.
        if (option_on(opt::show_labels)) {
            term_put_text(61, row, -1, TERM_WHITE, "<--");
            term_put_text(65, row, -1, TERM_WHITE, slot_short_name(i));
        }
    }
}
