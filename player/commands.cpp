// Enters the character's commands into the dispatch table, and the racial
// power command.
#include "player/commands.h"

#include "data/player_info.h"
#include "object/effect.h"
#include "player/bonus.h"
#include "player/display.h"
#include "player/door.h"
#include "player/explore.h"
#include "player/missile.h"
#include "player/move.h"
#include "player/player.h"
#include "ui/command.h"
#include "ui/message.h"
#include "ui/target.h"

namespace {

// Reads a direction or a precondition, refuses with a message where it must, and passes the rest
// of the work to movement and effect code; the last function ties keys to handlers. The handlers
// take no arguments and return nothing, so they work through the shared player record, where
// action_cost is the price of the turn. A return before action_cost is set costs nothing, a later
// one costs the turn.
void walk(bool jumping)
{
    int dir = 0;
    if (!ask_step_direction(&dir)) return;
    if (!walk_test(dir)) return;
    player.action_cost = 100;
    // A stumbling character may turn into a wall; the turn is spent anyway.
    if (confuse_dir(&dir) && !walk_test(dir)) return;
    use_command_arg();
    step_player(dir, jumping);
}

} // namespace

void do_cmd_walk() { walk(false); }
void do_cmd_jump() { walk(true); }

void do_cmd_run()
{
    // Walking lets confusion bend the direction; running is refused outright, before a direction
    // is asked for.
    if (player.confused) {
        message_print(MSG_GENERIC, 0, "混乱していて走れない！");
        return;
    }
    int dir = 0;
    if (!ask_step_direction(&dir)) return;
    if (!walk_test(dir)) return;
    start_run(dir);
}

void racial_power_command()
{
    const level_form* form = current_form();
    if (!form || !form->power) {
        message_print(MSG_FAIL, 0, "種族の特殊能力を持っていない！");
        return;
    }
    if (player.confused) {
        message_print(MSG_FAIL, 0, "混乱していて特殊能力が使えない！");
        return;
    }
    if (player.racial_power_timer) {
        message_print(MSG_FAIL, 0, "まずエナジーをためなくては。");
        return;
    }
    // From here the turn is spent, so the refusal for taint below costs it too.
    player.action_cost = 100;
    if (player_race().form_group == FORM_ANGEL && player.taint) {
        message_print(MSG_FAIL, 0, "魂の穢れが能力の使用を妨げた！");
        return;
    }
    // Every other request field is 0 for the racial powers.
    effect_request request{};
    request.effect = static_cast<std::uint16_t>(form->power);
    run_effect(request);
    // Set only once the effect has run: a use stopped by taint leaves the timer at 0.
    player.racial_power_timer = form->recharge;
}

void register_player_commands()
{
    set_command(';', do_cmd_walk);
    set_command('-', do_cmd_jump);
    set_command('.', do_cmd_run);
    set_command(',', do_cmd_hold);
    set_command('g', do_cmd_pickup);
    set_command('s', do_cmd_search);
    set_command('S', do_cmd_toggle_search);
    set_command('<', do_cmd_go_up);
    set_command('>', do_cmd_go_down);
    set_command('R', do_cmd_rest);
    set_command('C', character_sheet_command);
    set_command('U', racial_power_command);
    set_command('o', do_cmd_open);
    set_command('c', do_cmd_close);
    set_command('T', do_cmd_tunnel);
    set_command('D', do_cmd_disarm);
    set_command('B', do_cmd_bash);
    set_command('+', do_cmd_alter);
    set_command('p', do_cmd_set_trap);
    set_command('f', fire_command);
    set_command('v', throw_command);
    // A control key's code is its letter minus 0x40: 'W' is 0x57, giving 0x17.
    set_command(0x17, do_cmd_explore); // ^W
    set_command(0x0E, do_cmd_travel);  // ^N
}
