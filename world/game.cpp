// The game's spine: starting a game, the cycle of levels, the level loop
// that hands out energy and turns, the player's turn, damage and healing,
// and the Save and Quit commands.
#include "world/game.h"

#include "core/random.h"
#include "core/reader_text.h"
#include "core/report.h"
#include "core/term.h"
#include "core/text.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "object/alchemy.h"
#include "object/describe.h"
#include "object/inven.h"
#include "object/object.h"
#include "persist/death.h"
#include "persist/dump.h"
#include "persist/pref.h"
#include "persist/save.h"
#include "player/birth.h"
#include "player/move.h"
#include "player/player.h"
#include "town/quest.h"
#include "ui/command.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/recording.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/invariants.h"
#include "world/map.h"
#include "world/tick.h"
#include "world/trap.h"
#include "world/view.h"

#include <cstring>
#include <string>

namespace {

// Runs a game from start-up to its end. start_game loads or creates the character, then alternates
// between making a level and running level_loop on it until the player quits or dies for good.
// Within a level, each pass hands out energy by speed, and whoever has enough acts, the player
// through player_turn. Commands, damage and death don't break out of these loops themselves: they
// set leave_level, game_active and dead on the player record, and the loops test those flags
// between steps. Screen and bonus work is likewise only flagged, and flush_pending carries it out.
constexpr std::array<std::uint8_t, 200> make_speed_table()
{
    std::array<std::uint8_t, 200> t{};
    struct band {
        int from, to, energy;
    };
    constexpr band bands[] = {
        {0, 69, 1},     {70, 86, 2},    {87, 94, 3},    {95, 99, 4},    {100, 103, 5},  {104, 105, 6},
        {106, 107, 7},  {108, 108, 8},  {109, 109, 9},  {136, 137, 36}, {138, 139, 37}, {140, 141, 38},
        {142, 143, 39}, {144, 146, 40}, {147, 149, 41}, {150, 152, 42}, {153, 155, 43}, {156, 159, 44},
        {160, 164, 45}, {165, 169, 46}, {170, 174, 47}, {175, 179, 48}, {180, 199, 49},
    };
    for (const band& b : bands)
        for (int s = b.from; s <= b.to; s++) t[s] = static_cast<std::uint8_t>(b.energy);
    // From 110 to 135 the energy is the speed less 100. Speed 110 gains 10 a pass and needs ten
    // passes for an action of 100; speed 120 needs five.
    for (int s = 110; s <= 135; s++) t[s] = static_cast<std::uint8_t>(s - 100);
    return t;
}

// Derives the file-name stem from the character's name; false (after the
// fatal report) for a control character.
void make_base_name()
{
    char out[sizeof(settings.base_name)];
    std::size_t n = 0;
    const char* s = settings.full_name;
    while (*s && n < 8) {
        unsigned char c = static_cast<unsigned char>(*s);
        // The two ranges are lead bytes of double-byte characters. Such a pair is copied whole,
        // since its second byte may look like an ordinary symbol.
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && s[1]) {
            // A pair is never split at the limit of eight bytes: after seven letters a double-byte
            // character is dropped and the stem ends at seven.
            if (n + 2 > 8) break;
            out[n++] = s[0];
            out[n++] = s[1];
            s += 2;
            continue;
        }
        if (c < 0x20 || c == 0x7F) fatal_exit_fmt("無効なコントロールコード(0x%02X)があります", c);
        bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // Characters that could be awkward in a file name become underscores, so "A b" gives
        // "A_b".
        out[n++] = alnum ? static_cast<char>(c) : '_';
        s++;
    }
    out[n] = '\0';
    if (!out[0]) copy_bounded(out, "PLAYER", sizeof(out));
    copy_bounded(settings.base_name, out, sizeof(settings.base_name));
}

// Takes the savefile named for this game: locked against a second game,
// and brought back from its ".new" or ".old" copy when it is missing.
void claim_savefile()
{
    // The lock comes first, so recovery doesn't move files that another running game is using.
    if (lock_savefile() == 1)
        fatal_exit_fmt("'%s' は他のゲームが使っています。", from_reader_text(savefile_path).c_str());
    recover_savefile();
}


// Resting ends by itself when what it waits for has come.
void check_rest_done()
{
    bool hp_full = player.hp >= player.max_hp;
    bool sp_full = player.sp >= player.max_sp;
    bool done = false;
    // Negative counts are conditions to wait for: -1 both points full, -2 also free of the bad
    // states and of a pending recall, -3 hit points, -4 spell points. A positive count never ends
    // here; player_turn counts it down.
    switch (player.rest_count) {
    case -1: done = hp_full && sp_full; break;
    case -2:
        done = hp_full && sp_full && !player.blind && !(player.confused >= 1 && player.confused <= 200) &&
               !player.poisoned && !player.afraid && !player.stun && !(player.cut >= 1 && player.cut <= 1000) &&
               !player.slow && !player.paralyzed && !player.image && !player.recall_timer;
        break;
    case -3: done = hp_full; break;
    case -4: done = sp_full; break;
    default: break;
    }
    if (done) disturb(false);
}

void refresh_if(opt id)
{
    if (option_on(id)) term_refresh();
}

// The end of each step of a level-loop pass: pending work, the cursor on the
// player, a refresh when asked for; true when the level is being left.
bool settle_pass()
{
    flush_pending();
    cursor_to_player();
    refresh_if(opt::fresh_after);
    return player.leave_level;
}

} // namespace

const std::array<std::uint8_t, 200> speed_energy_table = make_speed_table();
static_assert(make_speed_table()[110] == 10 && make_speed_table()[120] == 20 && make_speed_table()[199] == 49);

std::int32_t game_turn = 0;
std::int16_t screen_busy = 0;
std::int16_t update_busy = 0;
bool character_ready = false;
bool level_ready = false;
bool init_done = false;
bool game_in_progress = false;
std::uint32_t flavor_seed = 0, alchemy_seed = 0, town_seed = 0;
char savefile_path[1024] = "";
bool arg_wizard = false;
bool arg_force_original = false;
bool arg_force_roguelike = false;
bool arg_fiddle = false;
player_record player{};

// The order matters: a stage may raise flags for a later one, and those are served in the same
// call. Flags raised for an earlier stage wait until the next call.
void flush_pending()
{
    if (player.pending_notice) notice_stuff();
    if (player.pending_update) update_stuff();
    if (player.pending_redraw) redraw_stuff();
    if (player.pending_window) window_stuff();
}

// Applies damage and, when it kills, records the cause and asks to leave the level. Callers go on
// running after a fatal blow, so they must test dead or leave_level themselves.
void take_damage(int amount, const char* cause)
{
    if (player.dead) return;
    disturb(true);
    // hp_warning counts in tenths of the maximum: 200 hit points and a setting of 3 put the line
    // at 60.
    int warning_line = player.max_hp * settings.hp_warning / 10;
    bool was_above = player.hp >= warning_line;
    // Resilience cuts the damage to a third, rounded down, so 10 becomes 3 and a blow of 2 does
    // nothing.
    player.hp = static_cast<std::int16_t>(player.hp - (player.resilient ? amount / 3 : amount));
    player.pending_redraw |= PR_HP;
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    // Exactly 0 hit points is still alive; death starts below that.
    if (player.hp < 0) {
        message_print(MSG_DEATH, 0, "あなたは死にました。");
        acknowledge_messages();
        copy_bounded_text(player.cause_of_death, cause ? cause : "", sizeof(player.cause_of_death));
        player.winner = 0;
        player.dead = true;
        player.leave_level = true;
        return;
    }
    if (player.hp < warning_line) {
        // The bell rings only on the blow that crosses the line, while the message repeats with
        // further blows taken below it.
        if (was_above) alert_bell("警告:低ヒット・ポイント！");
        message_print(MSG_HITPOINT_WARN, 0, "*** 警告:低ヒット・ポイント！ ***");
        acknowledge_messages();
    }
}

bool heal_player(int amount)
{
    if (player.hp >= player.max_hp || amount <= 0) return false;
    int missing = player.max_hp - player.hp;
    // Healing stops at the maximum: with 12 points missing, 20 heals 12, and the message names 12
    // as well.
    player.hp = static_cast<std::int16_t>(player.hp + (amount < missing ? amount : missing));
    player.hp_frac = 0;
    player.pending_redraw |= PR_HP;
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    message_format(MSG_EFFECT, 0, "HP を %d 回復した。", amount < missing ? amount : missing);
    return true;
}

// Heals a share of the missing points, not of the maximum, but at least the given minimum. False
// means that nothing was healed.
bool heal_player_percent(int percent, int minimum)
{
    if (player.hp >= player.max_hp) return false;
    // A tainted body mends less: four fifths of the share, three quarters of
    // the least amount.
    if (player.taint) {
        percent = percent * 4 / 5;
        minimum = minimum * 3 / 4;
    }
    if (percent <= 0 && minimum <= 0) return false;
    int missing = player.max_hp - player.hp;
    // With 50 points missing, 15 percent and a minimum of 15 heal 7, raised to 15. A tainted body
    // has 12 percent and 11, so 6 is raised to 11.
    int amount = percent * missing / 100;
    if (amount < minimum) amount = minimum;
    return heal_player(amount);
}

// Finds a file for a new character: true means the player chose to continue a living one, with
// savefile_path set to it. False means a free file has been locked for the newcomer.
bool choose_new_savefile()
{
    std::string stem = settings.base_name;
    for (int n = 1;; n++) {
        // The first try uses the plain stem; later ones add 2, 3 and so on, always to the saved
        // stem, so the digits don't pile up.
        if (n > 1) format_into(settings.base_name, sizeof(settings.base_name), "%s%d", stem.c_str(), n);
        make_savefile_path(settings.base_name);
        char saved_name[32] = "";
        const savefile_status held = savefile_character(savefile_path, saved_name, sizeof(saved_name));
        const bool same = std::strcmp(saved_name, settings.full_name) == 0;
        if (held == SAVEFILE_LIVING && same) {
            char question[160];
            format_into(question, sizeof(question), "%sのセーブ・ファイルがあります。続けますか? ", saved_name);
            if (ask_yes_no(question)) return true;
            ask_character_name();
            if (std::strcmp(saved_name, settings.full_name) != 0) {
                make_base_name();
                stem = settings.base_name;
                // A new name starts the search afresh; the loop's own increment turns this 0 into
                // 1.
                n = 0;
            }
            // The same name again: the new character gets a numbered file.
            continue;
        }
        // An occupied file is passed over, unless it holds a dead character of the same name,
        // whose place may be taken.
        if (held != SAVEFILE_NONE && !(held == SAVEFILE_DEAD && same)) continue;
        // A file locked by another game is treated as taken, and the next number is tried.
        if (lock_savefile() == 1) continue;
        return false;
    }
}

// Set once the player has saved or chosen to quit without saving; start_game clears it for each
// new game.
bool quit_save_settled = false;

// Settles pending work and messages before saving, so the file doesn't catch the game between two
// states. True means the save succeeded.
bool save_game_and_report()
{
    disturb(true);
    flush_pending();
    acknowledge_messages();
    print_at("ゲームをセーブしています...", 0, 0);
    term_refresh();
    // The cause-of-death field is borrowed for a note while the file is written, and gets its text
    // for the living back afterwards, even when the save failed.
    copy_bounded(player.cause_of_death, "(セーブ)", sizeof(player.cause_of_death));
    bool ok = save_game();
    print_at(ok ? "ゲームをセーブしています... 終了" : "ゲームをセーブしています... 失敗！", 0, 0);
    term_refresh();
    copy_bounded(player.cause_of_death, "(元気に生きている)", sizeof(player.cause_of_death));
    if (ok) just_saved = true;
    else message_format(MSG_FAIL, 0, "セーブできませんでした(%s)。", save_failure_reason());
    return ok;
}

void do_cmd_save_game() { save_game_and_report(); }

void do_cmd_save_and_quit()
{
    if (!save_game_and_report()) {
        msg_print("このまま終了すると、最後にセーブしてからの冒険はすべて失われます。");
        if (!ask_yes_no("セーブせずに終了しますか? ")) return;
    }
    // Reached after a good save or after the player agreed to lose the progress. Since dead stays
    // false, the main loop in start_game ends without death handling.
    quit_save_settled = true;
    player.game_active = false;
    player.leave_level = true;
}

// Ends the character at the player's wish. Clearing game_active along with setting dead keeps the
// main loop from offering the screen dump or the cheat of death.
void do_cmd_suicide()
{
    flush_input();
    if (player.winner) {
        if (!ask_yes_no("引退しますか? ")) return;
    } else {
        if (!ask_yes_no("本当に途中終了するのですか? ")) return;
        print_at("途中終了の確認のため '@' を押して下さい: ", 0, 0);
        // Keys typed ahead are dropped, so only an '@' pressed after the prompt confirms.
        flush_input();
        int k = read_key();
        term_erase(0, 0, 255);
        if (k != '@') return;
    }
    player.dead = true;
    player.game_active = false;
    player.leave_level = true;
    copy_bounded(player.cause_of_death, "途中終了", sizeof(player.cause_of_death));
}

void player_turn()
{
    check_rest_done();

    // Looks for a key that breaks off a long action. Running and repeating check on every turn,
    // resting only when game_turn is a multiple of 128.
    if (!option_on(opt::avoid_abort) &&
        (player.running || player.repeat_count || (player.rest_count && game_turn % 128 == 0))) {
        read_poll = true;
        if (read_key()) {
            flush_input();
            disturb(false);
            msg_print("中断しました。");
        }
    }

    player.action_cost = 0;
    // Commands that take no game time leave action_cost at 0, so the loop asks for another until
    // one costs energy or the level is left.
    while (!player.action_cost && !player.leave_level) {
        flush_pending();
        cursor_to_player();
        refresh_if(opt::fresh_before);

        // What the pack cannot hold falls to the floor.
        if (object_list_ready() && inventory[INVEN_PACK].kind) {
            drop_overflow();
            flush_pending();
        }

        if (!player.new_command) player.item_menu_shown = false;
        player.action_cost = 0;

        if (input_closed) {
            // The front end's input is gone: leave at this safe point.
            player.game_active = false;
            player.leave_level = true;
            break;
        }
        // A paralysed or knocked-out player loses the turn at full price without a key being read.
        // This comes before resting, running and repeating, so none of them advances meanwhile.
        if (player.paralyzed || player.stun >= 120) {
            player.action_cost = 100;
        } else if (player.rest_count) {
            if (player.rest_count > 0) {
                player.rest_count--;
                player.pending_redraw |= PR_STATE;
            }
            player.action_cost = 100;
        } else if (player.running) {
            run_step();
        } else if (player.repeat_count) {
            message_shown = false;
            term_erase(0, 0, 255);
            run_command();
            // Tested again because the command may itself have ended the repetition; a count of 0
            // must not drop below zero.
            if (player.repeat_count) {
                player.repeat_count--;
                player.pending_redraw |= PR_STATE;
            }
        } else {
            cursor_to_player();
            read_command(false);
            if (replay_prepare_command()) run_command();
        }

        if (player.action_cost) {
            // Only the cost is taken away, so energy left at 100 or more gives another turn within
            // the same pass of level_loop.
            player.energy = static_cast<std::int16_t>(player.energy - player.action_cost);
            if (player.image) player.pending_redraw |= PR_MAP;
            monster_turn_fixups();
        }
    }
}

// Plays one level until leave_level is set. The level and the player's place on it must exist
// already; start_game sees to that, and clears the level away afterwards.
void level_loop()
{
    player.leave_level = false;
    player.command_char = 0;
    player.new_command = 0;
    player.repeat_count = 0;
    player.command_arg = 0;
    player.command_dir = 0;

    target_clear();
    disturb(true);
    if (player.level_max < player.lev) player.level_max = player.lev;
    if (player.max_depth < player.depth) player.max_depth = player.depth;

    // Stairs asked for by the last level's exit; none in the town, and no
    // way down from a fixed quest's level.
    if (player.depth == 0) player.create_stairs_up = player.create_stairs_down = false;
    if (quest_blocks_down_stairs(player.depth)) player.create_stairs_down = false;
    if (player.create_stairs_up || player.create_stairs_down) {
        int y = player.pos_y, x = player.pos_x;
        // The stairs replace the grid under the player, whose pile goes first so that no object is
        // left lying on them. With both flags set, the way up wins.
        if (in_level(y, x) && grid_is_changeable(y, x)) {
            remove_pile(y, x);
            set_grid_feat(y, x, player.create_stairs_up ? FEAT_LESS : FEAT_MORE);
            grid_flags[y][x] |= grid_remembered;
        }
        player.create_stairs_up = player.create_stairs_down = false;
    }

    recenter_panel();
    acknowledge_messages();
    // Raised for the first full drawing and lowered again before the second flush, so the two must
    // stay balanced.
    update_busy++;
    term_clear();
    player.pending_update |= PU_BONUS | PU_TORCH | PU_VIEW | PU_LIGHT | PU_MONSTERS | PU_PANEL;
    player.pending_redraw |= PR_WIPE | PR_MAP | PR_MISC | PR_TITLE | PR_LEV | PR_EXP | PR_STATS | PR_ARMOR | PR_HP |
                             PR_MANA | PR_GOLD | PR_DEPTH | PR_HEALTH | PR_STATE | PR_SPEED | PR_EQUIPPY;
    player.pending_window |= PW_ALL;
    flush_pending();
    update_busy--;
    player.pending_notice |= PN_COMBINE | PN_REORDER;
    player.pending_window |= PW_ALL;
    flush_pending();
    term_refresh();

    // A character loaded with negative hit points gets as far as being drawn, but plays no turn.
    if (player.dead) return;

    note_quest_level_entered();
    if (player.depth > 0) show_level_feeling();

    while (!player.leave_level) {
        monster_list_upkeep();
        if (object_list_ready()) {
            // With a size of 512 and 481 objects, 512 is below 513 and compress_objects(64) runs.
            // With 100 objects and object_max at 140, 132 is below 140 and the call with 0 runs
            // instead.
            if (object_list_size < object_count + 32)
                compress_objects(64);
            else if (object_count + 32 < object_max)
                compress_objects(0);
        }
        trap_list_upkeep();
        // The speed is clamped to the table's 200 entries, since it is used as an index.
        int speed = player.speed < 0 ? 0 : (player.speed > 199 ? 199 : player.speed);
        player.energy = static_cast<std::int16_t>(player.energy + speed_energy_table[speed]);
        monster_gain_energy();

        // Monsters holding more energy than the player move first.
        while (player.energy >= 100 && !player.leave_level) {
            // A player holding 120 lets monsters from 121 upwards go first. The threshold stops at
            // 255, and a monster's turn may end the level, so that is tested before the player
            // acts.
            run_due_monster_turns(player.energy + 1 < 255 ? player.energy + 1 : 255);
            if (player.leave_level) break;
            player_turn();
        }

        if (settle_pass()) break;

        // The player is now below 100, and the monsters that were not ahead before get their
        // turns.
        run_due_monster_turns(100);
        if (settle_pass()) break;

        world_tick();
        monster_upkeep();
        if (settle_pass()) break;

        // Counts completed passes only; leaving the level at one of the steps above skips it.
        game_turn++;
        if (check_invariants_each_turn) enforce_game_invariants();
    }
}

void offer_cheat_death()
{
    if (ask_yes_no("死にますか? ")) return;
    // After the first deception social_class is 0 and age becomes a counter: class 3 and age 25
    // turn into 0 and 1, and the next time age rises to 2.
    if (player.social_class) player.age = player.social_class = 0;
    player.age++;
    settings.cheat_marks[option_row(opt::cheat_live) - first_cheat_option] = 1;
    message_print(MSG_CHEAT, 0, "死を欺いた。");
    acknowledge_messages();
    player.dead = false;
    player.hp = player.max_hp;
    player.sp = player.max_sp;
    player.hp_frac = player.sp_frac = 0;
    // The states are cleared by assignment and not through their setters, so no messages about
    // recovery appear.
    player.blind = player.confused = player.poisoned = player.afraid = player.paralyzed = player.image = 0;
    player.stun = player.cut = 0;
    player.food = 14999;
    if (player.recall_timer) {
        message_print(MSG_EFFECT, 0, "張りつめた大気が流れ去った...");
        acknowledge_messages();
        player.recall_timer = 0;
    }
    copy_bounded(player.cause_of_death, "死の欺き", sizeof(player.cause_of_death));
    // Back to the town: dead is false again, so the main loop goes on and generates the level for
    // depth 0.
    player.depth = 0;
    player.leave_level = true;
}

// Makes a fresh character with its own seeds. Clearing level_ready makes start_game generate a
// level afterwards.
void begin_new_character()
{
    level_ready = false;
    player.depth = 0;
    flavor_seed = static_cast<std::uint32_t>(random_below(0x10000000));
    alchemy_seed = static_cast<std::uint32_t>(random_below(0x10000000));
    town_seed = static_cast<std::uint32_t>(random_below(0x10000000));
    // The flavours come first: creation names and knows the outfit.
    deal_flavours();
    deal_recipes();
    player_birth();
    game_turn = 1;
}

// Starts a game and returns when it is over. Even with new_game set, a savefile path already given
// is loaded first.
void start_game(bool new_game)
{
    screen_busy++;
    if (!term_screen) fatal_exit("メイン・ウィンドウが存在しません");
    if (term_screen->width < 80 || term_screen->height < 24) fatal_exit("メイン・ウィンドウが小さすぎます");
    term_activate(term_screen);
    term_set_cursor_visible(false);

    bool loaded = false;
    quit_save_settled = false;
    recording_begin(!new_game || savefile_path[0]);
    if (!new_game || savefile_path[0]) {
        claim_savefile();
        if (!load_game(&loaded)) fatal_exit("セーブファイルが壊れています");
    }
    if (!settings.base_name[0]) copy_bounded(settings.base_name, "PLAYER", sizeof(settings.base_name));

    // This must come before begin_new_character, whose first random draws are the seeds for the
    // whole game.
    if (quick_mode) {
        // The clock reading goes into the recording, so a replay seeds alike.
        seed_complex(static_cast<std::uint32_t>(recorded_time()));
        quick_mode = false;
    }

    // loaded can still be false after a good load_game call; then too a new character is made.
    if (!loaded) begin_new_character();

    // A new character's flavours and recipes were dealt during creation; a loaded one needs them
    // dealt here.
    if (loaded) {
        deal_flavours();
        deal_recipes();
    }

    make_base_name();
    if (!savefile_path[0] && choose_new_savefile()) {
        // The player continues the saved character of that name.
        if (!load_game(&loaded)) fatal_exit("セーブファイルが壊れています");
        if (loaded) {
            // The earlier deal belonged to the character just given up, so it is repeated for the
            // one loaded now.
            deal_flavours();
            deal_recipes();
        }
        make_base_name();
    }
    keep_savefile_number();

    recording_attach_savefile();
    print_at("お待ち下さい...", 0, 0);
    term_refresh();

    if (arg_wizard) {
        // Every cheat but the respawn switch, with the marks that it was used.
        constexpr opt wizard_cheats[] = {opt::cheat_peek, opt::cheat_hear, opt::cheat_room,    opt::cheat_know,
                                         opt::cheat_live, opt::cheat_no_save, opt::cheat_debug, opt::cheat_wizard};
        for (opt c : wizard_cheats) {
            int n = option_row(c) - first_cheat_option;
            settings.cheat[n] = 1;
            settings.cheat_marks[n] = 1;
        }
    }

    // The visuals, then the player's own preference files.
    restore_default_visuals();
    player.pending_window |= PW_ALL;
    window_stuff();
    load_pref_file("user.prf");
    char own[64];
    format_into(own, sizeof(own), "%s.prf", settings.base_name);
    load_pref_file(own);

    // The command-line choice comes after the preference files, so it wins over what they set.
    // With both given, the roguelike keys win.
    if (arg_force_original) option_set(settings, option_row(opt::rogue_like_commands), false);
    if (arg_force_roguelike) option_set(settings, option_row(opt::rogue_like_commands), true);

    term_extra(TERM_XTRA_REACT, 0);

    // A level that came with the savefile is kept; otherwise one is made now.
    if (!level_ready) generate_level();
    level_ready = true;

    character_ready = true;
    screen_busy--;
    player.game_active = true;
    if (player.hp < 0) player.dead = true;

    while (true) {
        level_loop();
        // An abandoned character has game_active false, so the offer is made only after a death in
        // play.
        if (player.game_active && player.dead) offer_death_screen_dump();
        flush_pending();
        target_clear();
        clear_view();
        clear_sound_flow();
        // Quitting alive leaves before the lists are wiped, so the level's objects, traps and
        // monsters are still there when end_game runs.
        if (!player.game_active && !player.dead) break;
        if (object_list_ready()) clear_object_list();
        clear_trap_list();
        wipe_monsters();
        check_item_quest_on_leaving();
        acknowledge_messages();
        // Asked after the old level is cleared; a player who cheats death is no longer dead at the
        // next test and goes on to a new level.
        if (player.game_active && player.dead && option_on(opt::cheat_live)) offer_cheat_death();
        if (player.dead) break;
        generate_level();
    }
    end_game();
    recording_finish();
}
