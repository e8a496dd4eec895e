// Direction prompts, key-to-direction, confusion, and the grid target.
#include "ui/target.h"

#include "core/random.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"

#include <cstring>

// Holds the current target and turns keys, replayed input and confusion into keypad directions.
// Both prompts try a replayed direction first, then player.command_dir, and ask only while the
// direction is still 0; the outcome is stored for replay. Aiming scrambles a confused direction
// itself, while stepping leaves that to confuse_dir.
target_state target{};

void target_clear() { target = target_state{}; }

void target_grid(int y, int x)
{
    // The border rows and columns are refused: on a level 24 rows high, rows 1 to 22 are accepted.
    if (y > 0 && x > 0 && y < player.level_height - 1 && x < player.level_width - 1) {
        target.active = 1;
        target.who = 0;
        target.row = static_cast<std::int16_t>(y);
        target.col = static_cast<std::int16_t>(x);
    } else {
        target_clear();
    }
}

bool target_still_valid()
{
    if (!target.active) return false;
    if (target.who == 0) return true;
    if (!target_is_eligible(target.who)) return false;
    const monster_record& m = monster_list[target.who];
    // The monster may have moved, so this check also refreshes row and col; call it before reading
    // them.
    target.row = m.pos_y;
    target.col = m.pos_x;
    return true;
}

int target_dir(int key)
{
    int dir = 0;
    if (key >= '0' && key <= '9') {
        dir = key - '0';
    } else if (key > 0 && key < 256) {
        const char* act = keymaps[keymap_mode()][key];
        if (act)
            for (const char* s = act; *s; s++)
                if (*s >= '0' && *s <= '9') dir = *s - '0';
    }
    // 5 becomes 0, so a caller that accepts "at the target" must test for that key before calling.
    return dir == 5 ? 0 : dir;
}

int motion_dir(int y1, int x1, int y2, int x2)
{
    if (y1 == y2 && x1 == x2) return 5;
    if (x1 == x2) return y1 < y2 ? 2 : 8;
    if (y1 == y2) return x1 < x2 ? 6 : 4;
    if (y1 < y2) return x1 < x2 ? 3 : 1;
    return x1 < x2 ? 9 : 7;
}

bool ask_aim_direction(int* dir)
{
    int d = 0;
    int replayed;
    if (replay_fetch(&replayed)) {
        // A replayed 5 whose target is gone is dropped, and d stays 0 so that command_dir or the
        // prompt decides.
        if (replayed == 5 && !target_still_valid())
            replay_drop_last();
        else
            d = replayed;
    }
    if (!d) {
        d = player.command_dir;
        if (option_on(opt::use_old_target) && target_still_valid()) d = 5;
    }
    while (!d) {
        bool valid = target_still_valid();
        int key;
        if (!ask_key(valid ? "方向 ('5'でターゲットへ, '*'でターゲット再選択, ESCで中断)? "
                           : "方向 ('*'でターゲット選択, ESCで中断)? ",
                     &key))
            return false;
        if (key == '*') {
            if (targeting_mode(TARGET_KILL)) d = 5;
        } else if (key == '.' || key == '0' || key == '5' || key == 't') {
            if (valid) d = 5;
        } else {
            d = target_dir(key);
        }
        if (!d && key != '*') alert_bell("無効な方向です！");
    }
    // command_dir keeps the direction as chosen, before confusion alters it, whereas replay_store
    // below receives the altered one.
    player.command_dir = static_cast<std::int16_t>(d);
    if (player.confused) {
        // The table holds no 5, so a confused character cannot aim at the target.
        int r = random_dir_table[random_below(8)];
        if (r != d) message_print(MSG_EFFECT, 0, "あなたは混乱している。");
        d = r;
    }
    replay_store(d);
    *dir = d;
    return true;
}

bool ask_step_direction(int* dir)
{
    int d = 0;
    int replayed;
    if (replay_fetch(&replayed)) d = replayed;
    if (!d) d = player.command_dir;
    while (!d) {
        int key;
        if (!ask_key("方向 (ESCで中断)? ", &key)) return false;
        d = target_dir(key);
        if (!d) alert_bell("無効な方向です！");
    }
    player.command_dir = static_cast<std::int16_t>(d);
    replay_store(d);
    *dir = d;
    return true;
}

bool confuse_dir(int* dir)
{
    int chance = 0;
    // The order of the tests matters: fear of 80 with confusion of 10 gives 50, because fear is
    // tested before the lower confusion steps.
    if (player.confused > 50)
        chance = 75;
    else if (player.afraid > 75)
        chance = 50;
    else if (player.confused > 25)
        chance = 50;
    else if (player.confused > 0)
        chance = 25;
    if (!chance) return false;
    int d = *dir;
    // A 5 is always rerolled. A reroll that lands on the original direction counts as unchanged
    // and prints no message.
    if (d == 5 || random_below(100) < chance) d = random_dir_table[random_below(8)];
    if (d == *dir) return false;
    *dir = d;
    message_print(MSG_EFFECT, 0, player.confused ? "あなたは混乱している。" : "あなたは恐怖している！");
    return true;
}
