// Targeting and look: which monsters may be targeted, the interesting grids
// of the map panel, the one-line description of a grid, the interactive
// targeting mode with its list and free cursor, and the look, target and
// free-location commands.
//   eligibility | interesting grids | describing a grid | targeting mode | commands
#include "ui/target.h"

#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "data/player_info.h"
#include "data/world_info.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "monster/recall.h"
#include "object/describe.h"
#include "object/object.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/trap.h"
#include "world/view.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

// --- Eligibility --------------------------------------------------------------------

void track_monster_health(int m_idx)
{
    // Only records the monster and requests the redraw. look_monster calls flush_pending right
    // after this, before it shows its line.
    player.health_who = static_cast<std::int16_t>(m_idx);
    player.pending_redraw |= PR_HEALTH;
}

// An eligible target is a visible monster with a clear path from the player. Index 0 or below
// means no monster and fails at once, which lets prepare_interesting pass grid_monster values in
// unchecked. While player.image is set, nothing is eligible.
bool target_is_eligible(int m_idx)
{
    if (m_idx <= 0 || player.image) return false;
    const monster_record* m = monster_at_slot(m_idx);
    if (!m || !m->visible) return false;
    return path_clear(player.pos_y, player.pos_x, m->pos_y, m->pos_x);
}

void target_monster(int m_idx)
{
    // The monster's position is stored beside its index. An ineligible monster does not leave the
    // old target in place: the target is cleared.
    if (m_idx > 0 && target_is_eligible(m_idx)) {
        const monster_record& m = monster_list[m_idx];
        target.active = 1;
        target.who = static_cast<std::int16_t>(m_idx);
        target.row = m.pos_y;
        target.col = m.pos_x;
    } else {
        target_clear();
    }
}

// --- Interesting grids ---------------------------------------------------------------

std::array<std::uint8_t, INTERESTING_MAX> interesting_y{};
// Entry i of this array and of interesting_y together name one grid, so they have to be moved
// together, as swap_entries does. The first interesting_count entries are valid, sorted nearest
// first once prepare_interesting is done.
std::array<std::uint8_t, INTERESTING_MAX> interesting_x{};
int interesting_count = 0;

namespace {

bool visible_monster_on(int y, int x)
{
    const monster_record* m = monster_at_slot(grid_monster[y][x]);
    return m && m->visible;
}

// The first marked object of the pile on a grid, 0 for none.
int first_marked_object(int y, int x)
{
    if (!object_list_ready()) return 0;
    // Follows the pile through next_o_idx, where 0 ends the chain. Unmarked objects are passed
    // over, so a pile can hold objects and still give 0.
    for (int o_idx = grid_object[y][x]; o_idx; o_idx = object_at(o_idx).next_o_idx)
        if (object_at(o_idx).marked) return o_idx;
    return 0;
}

const trap_entry* visible_trap_kind(int y, int x)
{
    const trap_record* t = trap_at(y, x);
    // The kind is checked against the table before it is used as an index, so a caller gets either
    // a valid entry or nullptr. Kind 0 counts as no trap.
    if (!t || !t->visible || !trap_info || t->kind <= 0 || t->kind >= trap_head.record_count) return nullptr;
    return &trap_info[t->kind];
}

bool notable_feature(int f)
{
    // The first test relies on the numbering of the features: whatever lies from FEAT_LESS to
    // FEAT_QUEST_CHEST is notable, so a feature number added in between becomes notable too.
    return (f >= FEAT_LESS && f <= FEAT_QUEST_CHEST) || f == FEAT_RUBBLE || f == FEAT_MAGMA_K || f == FEAT_QUARTZ_K ||
           feat_is_shop(f);
}

// Twice the larger offset plus the smaller one, which keeps the half step of a diagonal in whole
// numbers. Offsets of 3 and 4 give 2 * 4 + 3 = 11. The values serve for comparison and are not
// distances in grids.
int look_distance(int y, int x)
{
    const int dy = std::abs(y - player.pos_y), dx = std::abs(x - player.pos_x);
    return 2 * std::max(dy, dx) + std::min(dy, dx);
}

int entry_distance(int i)
{
    return look_distance(interesting_y[static_cast<std::size_t>(i)], interesting_x[static_cast<std::size_t>(i)]);
}

void swap_entries(int a, int b)
{
    std::swap(interesting_y[static_cast<std::size_t>(a)], interesting_y[static_cast<std::size_t>(b)]);
    std::swap(interesting_x[static_cast<std::size_t>(a)], interesting_x[static_cast<std::size_t>(b)]);
}

// The list's own sort: the pivot is whatever entry stands at p at each
// comparison, which decides the order of equal distances.
void sort_entries(int p, int q)
{
    if (p >= q) return;
    int a = p, b = q;
    while (true) {
        while (entry_distance(b) > entry_distance(p)) b--;
        while (entry_distance(a) < entry_distance(p)) a++;
        // Both scans stop at entries equal to the pivot, so equal distances can be swapped and the
        // sort is not stable.
        if (a >= b) break;
        swap_entries(a, b);
        a++;
        b--;
    }
    // If no swap happened, b has come down to p; after a swap b was lowered at least once. Either
    // way b is below q, so both parts are smaller than the whole and the recursion ends.
    sort_entries(p, b);
    sort_entries(b + 1, q);
}

} // namespace

bool grid_is_interesting(int y, int x)
{
    // The player's own grid comes before the player.image test, so it stays interesting when
    // nothing else does.
    if (y == player.pos_y && x == player.pos_x) return true;
    if (player.image) return false;
    if (visible_monster_on(y, x)) return true;
    if (first_marked_object(y, x)) return true;
    // A trap entry flagged as a lock does not make its grid interesting; the feature test below
    // decides about such a grid.
    if (const trap_entry* k = visible_trap_kind(y, x); k && !(k->flags & TRAPFLAG_LOCK)) return true;
    // Terrain counts only where the grid is remembered. Monsters, objects and traps were tested
    // above by their own visible or marked state.
    if (!(grid_flags[y][x] & grid_remembered)) return false;
    return notable_feature(grid_feat[y][x]);
}

int prepare_interesting(int mode)
{
    interesting_count = 0;
    const int rows = panel_rows(), cols = panel_cols();
    for (int y = player.panel_row; y < player.panel_row + rows; y++) {
        for (int x = player.panel_col; x < player.panel_col + cols; x++) {
            // This leaves just the inner loop, but the test fires again at once on each later row.
            // A full list therefore holds the first INTERESTING_MAX matches in row order, and the
            // sorting comes after that.
            if (interesting_count >= INTERESTING_MAX) break;
            if (!in_level_interior(y, x)) continue;
            // Without expand_look the list is limited to grids in view; with it, the whole panel
            // interior is considered.
            if (!option_on(opt::expand_look) && !(grid_flags[y][x] & grid_in_view)) continue;
            if (!grid_is_interesting(y, x)) continue;
            // In kill mode a grid needs an eligible monster, so grids that are interesting for
            // objects, traps or terrain drop out.
            if ((mode & TARGET_KILL) && !target_is_eligible(grid_monster[y][x])) continue;
            interesting_y[static_cast<std::size_t>(interesting_count)] = static_cast<std::uint8_t>(y);
            interesting_x[static_cast<std::size_t>(interesting_count)] = static_cast<std::uint8_t>(x);
            interesting_count++;
        }
    }
    sort_entries(0, interesting_count - 1);
    return interesting_count;
}

// Finds the entry nearest to (y, x) in direction (dy, dx), or -1 if there is none. A straight
// direction covers a quarter of the map around its axis, while a diagonal needs the right sign in
// both offsets. Going right from (10, 10), grid (12, 13) has offsets 2 and 3 and costs 8; grid
// (14, 13) is rejected, as 4 rows exceed 3 columns.
int target_pick(int y, int x, int dy, int dx)
{
    int best = -1, best_cost = 9999;
    for (int i = 0; i < interesting_count; i++) {
        const int oy = interesting_y[static_cast<std::size_t>(i)] - y;
        const int ox = interesting_x[static_cast<std::size_t>(i)] - x;
        if (dx && ox * dx <= 0) continue;
        if (dy && oy * dy <= 0) continue;
        if (dx == 0 && std::abs(oy) < std::abs(ox)) continue;
        if (dy == 0 && std::abs(ox) < std::abs(oy)) continue;
        const int cost = 2 * std::max(std::abs(oy), std::abs(ox)) + std::min(std::abs(oy), std::abs(ox));
        // The strict comparison keeps the earlier entry on equal cost, which in the sorted list is
        // the one no farther from the player.
        if (cost < best_cost) {
            best_cost = cost;
            best = i;
        }
    }
    return best;
}

// --- Describing a grid ------------------------------------------------------------

void kills_to_level_text(char* buf, std::size_t size, const monster_record& m)
{
    if (player.lev >= PY_MAX_LEVEL) {
        copy_bounded(buf, "[***]", size);
        return;
    }
    const monster_memory& memory = m.u_idx ? unique_memory[m.u_idx] : race_memory[m.r_idx];
    // Until a first kill is on record the line gives no number, so it does not reveal what the
    // monster is worth.
    if (memory.kills_total == 0) {
        copy_bounded(buf, "[???]", size);
        return;
    }
    const kill_experience e = monster_exp(m.r_idx, m.ego_idx, m.u_idx);
    // Experience is compared in units of 1/65536 point, the scale of player.exp_fraction. A kill
    // worth 2 whole and 500 thousandths gives 131072 + 32768 = 163840.
    const std::int64_t v = static_cast<std::int64_t>(e.whole) * 65536 + static_cast<std::int64_t>(e.thousandths) * 65536 / 1000;
    if (v == 0) {
        copy_bounded(buf, "[---]", size);
        return;
    }
    // The goal is taken from the highest level reached, not the current one. The clamp keeps the
    // table index lev - 1 at 0 or above.
    const int lev = std::clamp<int>(player.level_max, 1, PY_MAX_LEVEL);
    const std::int64_t next = static_cast<std::int64_t>(experience_table[static_cast<std::size_t>(lev - 1)]) *
                              player.exp_factor * 65536 / 100;
    // The rest divides this by v and rounds up. With 11 points missing, need is 720896, and at
    // 163840 per kill that is 4.4, shown as 005. A need of zero or less falls under the first case
    // and shows 001, while a need of 1000 kills or more shows 999.
    const std::int64_t need = next - (static_cast<std::int64_t>(player.exp) * 65536 + player.exp_fraction);
    std::int64_t count;
    if (v >= need)
        count = 1;
    else if (1000 * v <= need)
        count = 999;
    else
        count = (need + v - 1) / v;
    format_into(buf, size, "[%03d]", static_cast<int>(count));
}

namespace {

// What a look line is built from.
struct look_parts {
    // The pieces placed around the name of the thing described. The look steps rewrite them as
    // they go, so that the next line continues the sentence about the previous thing.
    const char* prefix;
    const char* suffix;
    const char* verb;
};

// The look line on row 0 with the cursor on the grid; the key pressed.
int show_look_line(int y, int x, const std::string& text)
{
    std::string line = text;
    if (option_on(opt::cheat_wizard)) {
        char at[32];
        format_into(at, sizeof at, " (%d:%d)", y, x);
        line += at;
    }
    acknowledge_messages();
    print_at(line.c_str(), 0, 0);
    // Map coordinates become screen coordinates by taking off the panel's corner and adding the
    // map's screen offset: a grid 4 columns right of panel_col is shown at MAP_COL + 4.
    term_goto(x - player.panel_col + MAP_COL, y - player.panel_row + MAP_ROW);
    return read_key();
}

std::string joined(std::initializer_list<const char*> parts)
{
    std::string s;
    for (const char* p : parts) s += p ? p : "";
    return s;
}

std::string with_help(const std::string& body, const char* help) { return body + "[" + (help ? help : "") + "]"; }

bool is_return(int key) { return key == '\r' || key == '\n'; }

// The objects of a pile listed on a saved screen until a key is pressed.
int show_pile(int y, int x)
{
    push_screen();
    int row = 1;
    // Rows 1 to 21 are used, so at most 21 marked objects are listed. The row advances only for
    // marked ones.
    for (int o_idx = grid_object[y][x]; o_idx && row < 22; o_idx = object_at(o_idx).next_o_idx) {
        const object_record& o = object_at(o_idx);
        if (!o.marked) continue;
        char name[160];
        describe_object(name, sizeof name, o, true, DESC_FULL);
        term_erase(0, row, 255);
        term_put_text(2, row++, -1, static_cast<std::uint8_t>(object_colour(o)), name);
    }
    const int key = read_key();
    pop_screen();
    return key;
}

const char* trap_appearance(const trap_entry& k, int kind)
{
    const bool knows_traps = p_class_info && player.pclass < p_class_head.record_count &&
                             (p_class_info[player.pclass].flags & CLASSFLAG_TRAP_KNOW);
    if (!knows_traps) {
        constexpr std::uint32_t shape_mask = TRAPFLAG_GLYPH | TRAPFLAG_LOCK | TRAPFLAG_TRAP_DOOR | TRAPFLAG_PIT |
                                             TRAPFLAG_RUNE | TRAPFLAG_SPOT | TRAPFLAG_DART | TRAPFLAG_GAS |
                                             TRAPFLAG_SLOTS | TRAPFLAG_ROCKS;
        // A case matches only if its bit is the single one set within the mask. Glyphs, locks and
        // trap doors are in the mask but have no case, so a trap with one of those bits, alone or
        // beside another shape, goes on to its proper name below.
        switch (k.flags & shape_mask) {
        case TRAPFLAG_PIT: return "落とし穴";
        case TRAPFLAG_RUNE: return "奇妙なルーン";
        case TRAPFLAG_SPOT: return "焦げた場所";
        case TRAPFLAG_DART: return "ダーツ・トラップ";
        case TRAPFLAG_GAS: return "ガス・トラップ";
        case TRAPFLAG_SLOTS: return "謎の隙間";
        case TRAPFLAG_ROCKS: return "脆い岩";
        default: break;
        }
    }
    return trap_display_name(kind);
}

// Steps 2-6 of a look; true with *key set when a key ends the look.
bool look_monster(int y, int x, int mode, const char* help, look_parts& p, int* key)
{
    const int m_idx = grid_monster[y][x];
    const monster_record* m = monster_at_slot(m_idx);
    if (!m || !m->visible) return false;
    track_monster_health(m_idx);
    flush_pending();
    char name[160], health[80], kills[16];
    describe_monster(name, sizeof name, *m, 0);
    monster_health_text(health, sizeof health, m_idx);
    kills_to_level_text(kills, sizeof kills, *m);
    bool recall = false;
    while (true) {
        // The r key switches between the look line and the recall screen; both return the key that
        // ended them, so one loop serves the two views. Any other key leaves it.
        if (recall) {
            *key = show_race_recall(m->r_idx, m->u_idx, (std::string("  [r思 ") + help + "]").c_str());
        } else {
            const std::string body = option_on(opt::cheat_wizard)
                                         ? joined({p.prefix, name, "(", health, ")", p.suffix, p.verb})
                                         : joined({kills, p.prefix, name, "(", health, ")", p.suffix, p.verb, " "});
            *key = show_look_line(y, x, body + "[r思 " + help + "]");
        }
        if (*key != 'r') break;
        recall = !recall;
    }
    if (*key == ' ' && !(mode & TARGET_LOOK)) return true;
    // Past this point the key is return, or space in look mode; both mean to go on with what the
    // monster carries. Other keys have already ended the look and go back to the caller.
    if (!is_return(*key) && *key != ' ') return true;
    const std::uint32_t f4 = effective_race(*m).flags[3];
    p.prefix = (f4 & MON4_FEMALE) ? "彼女は" : (f4 & MON4_MALE) ? "彼は" : "それは";
    p.suffix = "を";
    p.verb = "持っている";
    for (int o_idx = m->first_held; o_idx && object_list_ready(); o_idx = object_at(o_idx).next_o_idx) {
        char oname[160];
        describe_object(oname, sizeof oname, object_at(o_idx), true, DESC_FULL);
        *key = show_look_line(y, x, with_help(joined({p.prefix, oname, p.suffix, p.verb}), help));
        if (!is_return(*key) && !(*key == ' ' && (mode & TARGET_LOOK))) return true;
        p.suffix = "をまた";
    }
    // The pronoun in p.prefix stays, while these two words are set for the next step, so the
    // objects or terrain below are described as what the monster stands on.
    p.suffix = "の上";
    p.verb = "にいる";
    return false;
}

bool look_objects(int y, int x, int mode, const char* help, look_parts& p, int* key)
{
    if (!first_marked_object(y, x)) return false;
    int marked = 0;
    for (int o_idx = grid_object[y][x]; o_idx; o_idx = object_at(o_idx).next_o_idx)
        if (object_at(o_idx).marked) marked++;
    // With easy_floor a pile of several marked objects gets one summary line with their number.
    // Pressing r opens the list from show_pile, and r there returns to the summary; another key in
    // either place is handled below.
    if (option_on(opt::easy_floor) && marked > 1) {
        char count[16];
        format_into(count, sizeof count, "%d", marked);
        while (true) {
            *key = show_look_line(y, x, joined({p.prefix, count, "個のアイテムの山", p.suffix, p.verb, "[r思 ", help, "]"}));
            if (*key != 'r') break;
            *key = show_pile(y, x);
            if (*key != 'r') break;
        }
        if (*key == ' ' && !(mode & TARGET_LOOK)) return true;
        if (!is_return(*key) && *key != ' ') return true;
        p = {"それは", "の上", "にある"};
        return false;
    }
    for (int o_idx = grid_object[y][x]; o_idx; o_idx = object_at(o_idx).next_o_idx) {
        const object_record& o = object_at(o_idx);
        if (!o.marked) continue;
        char oname[160];
        describe_object(oname, sizeof oname, o, true, DESC_FULL);
        *key = show_look_line(y, x, with_help(joined({p.prefix, oname, p.suffix, p.verb}), help));
        if (!is_return(*key) && !(*key == ' ' && (mode & TARGET_LOOK))) return true;
        // The wording now refers to the object just shown, plural for a stack, and leads over to
        // the next object or the terrain beneath.
        p = {o.number > 1 ? "それらは" : "それは", "の上", "に見える"};
    }
    return false;
}

} // namespace

int show_race_recall(int r_idx, int u_idx, const char* title_tail)
{
    push_screen();
    term_clear();
    // The margin is reset before show_recall writes its text, so the recall starts from the left
    // edge whatever margin was set earlier.
    text_left_margin = 0;
    show_recall(r_idx, u_idx);
    if (title_tail) term_add_text(-1, TERM_WHITE, title_tail);
    const int key = read_key();
    pop_screen();
    return key;
}

int look_at_grid(int y, int x, int mode, const char* help)
{
    int key = 0;
    while (true) {
        // Set afresh on each pass, because the steps below alter the parts and a return at the end
        // starts the description over from the first line.
        look_parts p{"", "", "が見える"};
        if (y == player.pos_y && x == player.pos_x) p = {"あなたは", "の上", "にいる"};
        bool boring = true;

        // While player.image is set, one fixed line replaces the whole description, so nothing
        // about the real grid is given away. Return shows it again.
        if (player.image) {
            key = show_look_line(y, x, joined({p.prefix, "何か奇妙な物", p.suffix, p.verb, " [", help, "]"}));
            if (is_return(key)) continue;
            return key;
        }
        if (visible_monster_on(y, x)) {
            boring = false;
            if (look_monster(y, x, mode, help, p, &key)) return key;
        }
        if (first_marked_object(y, x)) {
            boring = false;
            if (look_objects(y, x, mode, help, p, &key)) return key;
        }
        if (const trap_entry* k = visible_trap_kind(y, x); k && !(k->flags & (TRAPFLAG_LOCK | TRAPFLAG_CHEST))) {
            const char* tname = trap_appearance(*k, trap_at(y, x)->kind);
            key = show_look_line(y, x, with_help(joined({p.prefix, tname, p.suffix, p.verb}), help));
            p = {"それは", "の上", "に見える"};
            boring = false;
        }

        const bool known = (grid_flags[y][x] & grid_remembered) || (grid_flags[y][x] & grid_seen);
        const int feat = grid_feat[y][x];
        // The name is taken from the feature's mimic, so disguised terrain is described as what it
        // appears to be. Grids neither remembered nor seen get 0, which leads to the text for
        // unknown terrain.
        const int f = known && terrain_info ? terrain_info[feat].mimic : 0;
        // Plain floor is mentioned only if nothing else was described; features numbered above
        // FEAT_FLOOR get their line in addition.
        if (boring || f > FEAT_FLOOR) {
            const char* fname = f ? info_name(terrain_head, terrain_info[f].display_name) : "未知の地形";
            const char* suffix = p.suffix;
            // The wording for being inside something is used only when a suffix is already there,
            // so a plain sighting keeps its short form. Shops get their entrance wording in either
            // case.
            if (*suffix && f > FEAT_MORE && f < FEAT_SHOP_HEAD) suffix = "の中";
            if (feat_is_shop(f)) suffix = "の入口";
            const char* extra = "";
            const trap_record* t = trap_at(y, x);
            if (t && trap_info) {
                const std::uint32_t tf = trap_info[t->kind].flags;
                if (feat == FEAT_DOOR && (tf & TRAPFLAG_LOCK)) extra = trap_display_name(t->kind);
                if ((feat == FEAT_CHEST || feat == FEAT_QUEST_CHEST) && t->visible && (tf & TRAPFLAG_CHEST))
                    extra = trap_display_name(t->kind);
            }
            key = show_look_line(y, x, with_help(joined({p.prefix, fname, extra, suffix, p.verb}), help));
        }
        // Return goes round again through the same grid; another key is handed to the caller to
        // act on.
        if (is_return(key)) continue;
        return key;
    }
}
