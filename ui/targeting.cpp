// The interactive targeting mode (the list of interesting grids and the free
// cursor), the target and look commands, picking a grid for a controlled
// teleport, and identifying a map symbol with the recall of its monsters.
#include "ui/target.h"

#include "core/term.h"
#include "core/text.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Lets the player pick a target within one loop in two ways: stepping through the list of
// interesting grids, or moving a free cursor. targeting_mode builds the list for the panel, shows
// the current grid through look_at_grid and acts on the key that comes back. When a step scrolls
// the panel the list is rebuilt, since entry is an index into the shared interesting arrays. The
// result is left in the global target, which choose_location borrows and puts back afterwards.
bool is_select_key(int key) { return key == '.' || key == '0' || key == '5' || key == 't'; }

// The list entry whose grid is nearest to (y, x), -1 when none is nearer than 999.
int nearest_entry(int y, int x)
{
    int best = -1, best_d = 999;
    for (int i = 0; i < interesting_count; i++) {
        const int d = grid_distance(y, x, interesting_y[static_cast<std::size_t>(i)], interesting_x[static_cast<std::size_t>(i)]);
        // The comparison is strict, so the earlier entry wins a tie.
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

void to_player(int* y, int* x)
{
    if (option_on(opt::scroll_target)) {
        recenter_panel();
        flush_pending();
    }
    *y = player.pos_y;
    *x = player.pos_x;
}

} // namespace

bool targeting_mode(int mode)
{
    // Any earlier target is dropped first, so the return value reflects a choice made in this run,
    // and leaving with escape loses the old target.
    target_monster(0);
    prepare_interesting(mode);
    bool free_mode = (mode & TARGET_GRID) != 0;
    int entry = 0;
    int y = player.pos_y, x = player.pos_x;
    bool done = false;
    while (!done) {
        // An empty list falls through to the free cursor, which sets free_mode so that a list
        // filled by later scrolling does not pull the cursor away.
        if (!free_mode && interesting_count > 0) {
            entry = std::clamp(entry, 0, interesting_count - 1);
            y = interesting_y[static_cast<std::size_t>(entry)];
            x = interesting_x[static_cast<std::size_t>(entry)];
            const bool eligible = target_is_eligible(grid_monster[y][x]);
            const int key = look_at_grid(y, x, mode,
                                         eligible ? "q止 t決 p自 o現 +次 -前 <向>" : "q止 p自 o現 +次 -前 <向>");
            switch (key) {
            case ESCAPE:
            case 'q': done = true; break;
            case ' ':
            case '*':
            case '+':
                // With 4 entries, '+' at entry 3 wraps to 0; without expand_list that also ends
                // the mode with nothing targeted.
                if (++entry == interesting_count) {
                    entry = 0;
                    if (!option_on(opt::expand_list)) done = true;
                }
                break;
            case '-':
                if (--entry < 0) {
                    entry = interesting_count - 1;
                    if (!option_on(opt::expand_list)) done = true;
                }
                break;
            // The list is already active, so the grid is just shown again; without this case 'm'
            // would be tried as a direction key.
            case 'm': break;
            case 'p':
                to_player(&y, &x);
                free_mode = true;
                break;
            case 'o': free_mode = true; break;
            default:
                if (is_select_key(key)) {
                    if (eligible) {
                        track_monster_health(grid_monster[y][x]);
                        target_monster(grid_monster[y][x]);
                        done = true;
                    } else {
                        alert_bell("無効なターゲットです！");
                    }
                    break;
                }
                const int dir = target_dir(key);
                if (!dir) {
                    alert_bell("無効なキーです！");
                    break;
                }
                int found = target_pick(y, x, dir_dy[static_cast<std::size_t>(dir)], dir_dx[static_cast<std::size_t>(dir)]);
                if (found < 0 && option_on(opt::scroll_target)) {
                    // The old panel is remembered because a shift that reveals no entry in that
                    // direction is undone; rebuilding the list then makes entry fit it again.
                    const int old_row = player.panel_row, old_col = player.panel_col;
                    if (shift_panel(dir)) {
                        prepare_interesting(mode);
                        found = target_pick(y, x, dir_dy[static_cast<std::size_t>(dir)], dir_dx[static_cast<std::size_t>(dir)]);
                        if (found < 0) {
                            set_panel(old_row, old_col);
                            prepare_interesting(mode);
                        }
                    }
                    flush_pending();
                }
                if (found >= 0) entry = found;
                break;
            }
            continue;
        }

        // Free mode: the cursor moves a grid at a time.
        free_mode = true;
        // Under TARGET_GRID there is no way back to the list: 'm' does nothing and 'p' only moves
        // the cursor.
        const bool grid_only = (mode & TARGET_GRID) != 0;
        const int key = look_at_grid(y, x, mode | TARGET_LOOK, grid_only ? "q止 t決 p自 <向>" : "q止 t決 p自 m近 <向>");
        // The grid need not hold a monster, but target_grid clears the target for one on the
        // level's border, and the mode then returns false.
        if (is_select_key(key)) {
            target_grid(y, x);
            done = true;
            continue;
        }
        if (key == ESCAPE || key == 'q') {
            done = true;
            continue;
        }
        if (key == 'p' || key == 'm') {
            if (key == 'p') to_player(&y, &x);
            if (!grid_only) {
                const int near = nearest_entry(y, x);
                if (near >= 0) {
                    entry = near;
                    free_mode = false;
                }
            }
            continue;
        }
        const int dir = target_dir(key);
        if (!dir) {
            alert_bell("無効なキーです！");
            continue;
        }
        int ny = y + dir_dy[static_cast<std::size_t>(dir)], nx = x + dir_dx[static_cast<std::size_t>(dir)];
        if (option_on(opt::scroll_target)) {
            // Keeps the cursor off the level's border, within the range target_grid accepts.
            ny = std::clamp(ny, 1, player.level_height - 2);
            nx = std::clamp(nx, 1, player.level_width - 2);
            if (page_panel_to(ny, nx)) {
                flush_pending();
                prepare_interesting(mode);
            }
        } else {
            // Without scrolling the cursor stays inside the panel: with panel_row 11, 22 panel
            // rows and a level 66 high, ny is held between 11 and 32.
            ny = std::clamp<int>(ny, player.panel_row, std::min<int>(player.panel_row + panel_rows(), player.level_height) - 1);
            nx = std::clamp<int>(nx, player.panel_col, std::min<int>(player.panel_col + panel_cols(), player.level_width) - 1);
        }
        y = ny;
        x = nx;
    }
    interesting_count = 0;
    term_erase(0, 0, 255);
    if (option_on(opt::scroll_target)) {
        recenter_panel();
        flush_pending();
    }
    return target.active != 0;
}

bool choose_location(int* y, int* x)
{
    const target_state kept = target;
    const bool expand = option_on(opt::expand_look);
    set_option(opt::expand_look, true);
    const bool chosen = targeting_mode(TARGET_GRID) && target.who == 0;
    *y = target.row;
    *x = target.col;
    set_option(opt::expand_look, expand);
    // The picked grid has been copied out by now, so the earlier target can return. y and x are
    // written after a cancel too, so callers must go by the result.
    target = kept;
    return chosen;
}

void do_cmd_target()
{
    if (targeting_mode(TARGET_KILL))
        message_print(MSG_GENERIC, 0, "ターゲット決定。");
    else
        message_print(MSG_GENERIC, 0, "ターゲット解除。");
}

void do_cmd_look()
{
    // Unlike do_cmd_target, this says nothing when no target was set.
    if (targeting_mode(TARGET_LOOK)) message_print(MSG_GENERIC, 0, "ターゲット決定。");
}
