// The world's commands and its one-time set-up at start-up.
#include "world/commands.h"

#include "core/term.h"
#include "core/text.h"
#include "player/player.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/game.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/room_desc.h"
#include "world/trap.h"
#include "world/view.h"

#include <cstring>

// Handles the world's own commands and hooks them into the game at start-up. The locate command
// moves the map panel in steps around the level, while the reduced map borrows the whole screen
// and gives it back after a key. The room description and the level feeling just pass on to their
// own routines. The registration at the end prepares the view table, the trap list and the glyphs,
// then binds the keys, including some whose handlers live elsewhere.
void do_cmd_locate()
{
    int r0 = player.panel_row, c0 = player.panel_col;
    int r = r0, c = c0;
    while (true) {
        char where[16] = "";
        if (r == r0 && c == c0) {
            std::strcpy(where, "真上");
        } else {
            if (r < r0) std::strcat(where, "北");
            if (r > r0) std::strcat(where, "南");
            if (c < c0) std::strcat(where, "西");
            if (c > c0) std::strcat(where, "東");
        }
        char prompt[160];
        // A centred panel need not start on a multiple of 11 rows or 33 columns, so the remainders
        // are shown too: row 27, column 40 reads [2(05),1(07)].
        if (option_on(opt::center_player))
            format_into(prompt, sizeof(prompt), "マップ位置 [%d(%02d),%d(%02d)] (プレイヤーの%s)  方向?", r / 11,
                        r % 11, c / 33, c % 33, where);
        else
            format_into(prompt, sizeof(prompt), "マップ位置 [%d,%d] (プレイヤーの%s)  方向?", r / 11, c / 33, where);

        int dir = 0;
        bool done = false;
        while (!dir) {
            int key;
            if (!ask_key(prompt, &key)) {
                done = true;
                break;
            }
            dir = target_dir(key);
            if (!dir) alert_bell("無効なキーです！");
        }
        if (done) break;

        int nr = r + 11 * dir_dy[dir], nc = c + 33 * dir_dx[dir];
        int max_r = player.level_height - panel_rows(), max_c = player.level_width - panel_cols();
        // The upper limits come before the zero limits because a level smaller than the panel
        // gives a negative maximum, which must still end at 0.
        if (nr > max_r) nr = max_r;
        if (nc > max_c) nc = max_c;
        if (nr < 0) nr = 0;
        if (nc < 0) nc = 0;
        // A step stopped by the level's edge changes nothing, so the panel isn't drawn again and
        // the prompt simply returns.
        if (nr != r || nc != c) {
            r = nr;
            c = nc;
            set_panel(r, c);
            flush_pending();
        }
    }
    // Looking around leaves the panel away from the player, so it is brought back before play goes
    // on.
    recenter_panel();
    player.pending_update |= PU_PANEL;
    flush_pending();
}

void do_cmd_view_map()
{
    push_screen();
    term_clear();
    int row, col;
    draw_reduced_map(&row, &col);
    term_goto(col, row);
    term_set_cursor_visible(true);
    term_refresh();
    read_key();
    term_set_cursor_visible(false);
    pop_screen();
}

void do_cmd_room_description() { announce_room(true); }

void do_cmd_level_feeling() { show_level_feeling(); }

void register_world_commands()
{
    build_view_table();
    init_trap_list();
    reset_world_visuals();
    set_command('L', do_cmd_locate);
    set_command('l', do_cmd_look);
    set_command('*', do_cmd_target);
    set_command('/', do_cmd_identify_symbol);
    set_command('M', do_cmd_view_map);
    set_command(4, do_cmd_room_description);  // control-D
    set_command(6, do_cmd_level_feeling);     // control-F
}
