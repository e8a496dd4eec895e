// The game's spine: the clock and speed table, the flags that end a level or
// a game, starting a game, the level loop, the player's turn, damage and
// death, the pending-work flush, and the Save and Quit commands.
#pragma once

#include <array>
#include <cstdint>

// Energy gained per game turn at each speed 0-199; 110 is normal speed.
extern const std::array<std::uint8_t, 200> speed_energy_table;

extern std::int32_t game_turn;
extern std::int16_t screen_busy; // raised while start-up or a full-screen menu owns the screen
extern std::int16_t update_busy; // raised while a new level's display is first computed
extern bool character_ready; // the character exists and play is about to begin
extern bool level_ready; // a level exists
extern bool init_done; // start-up has finished loading the data
extern bool game_in_progress; // a game has been started (New, Open or the command line)
extern std::uint32_t flavor_seed, alchemy_seed, town_seed;
extern char savefile_path[1024];

// Switches a front end's settings set before a game starts.
extern bool arg_wizard; // switch on the cheat options (and their marks) at game start
extern bool arg_force_original; // rogue_like_commands off at game start
extern bool arg_force_roguelike; // rogue_like_commands on at game start (wins over force_original)
extern bool arg_fiddle; // progress notes while a savefile is read

// The program name and version shown by the version command.
inline constexpr const char* game_name = "Duskdelve";
inline constexpr const char* game_version = "0.5.2";

// Runs a whole game, new or loaded; returns when it is over.
void start_game(bool new_game);
// A new game's first steps: the flavour, recipe and town seeds drawn, the
// flavours and recipes dealt, the character made through the creation
// screens, the turn counter started.
void begin_new_character();
// Gives a new character (its base name made) a savefile path that holds no
// other game: a living character of the same name may be continued instead
// (true: the caller loads it) or another name chosen; a file of any other
// character, one this version cannot read or one in use gives the base name
// a distinguishing number. A dead character's file of the same name is the
// one a new character replaces.
bool choose_new_savefile();
void level_loop();
void player_turn();

// Hurts the player; the cause is recorded if the player dies.
void take_damage(int amount, const char* cause);
// Heals a number of points; true when anything was healed.
bool heal_player(int amount);
// Heals a percentage of the missing points, at least a minimum (four fifths
// of the percentage and three quarters of the minimum while tainted).
bool heal_player_percent(int percent, int minimum);
// The question a dying character gets with cheat_live on: "no" cheats death,
// restoring the character whole and sending it back to the town.
void offer_cheat_death();

// Runs the pending notices, updates, redraws and window redraws.
void flush_pending();
// The four handlers, in the order flush_pending runs them.
void notice_stuff();
void update_stuff();
void redraw_stuff();
void window_stuff();

// The Save and Quit commands. save_game_and_report saves with the
// messages of the Save command and tells whether the game was saved.
bool save_game_and_report();
void do_cmd_save_game();
// Control-X: saves and leaves; when the save fails, says why and offers to
// leave without saving (after a warning) instead of staying in play.
void do_cmd_save_and_quit();
// The save on leaving is settled: made by control-X, or declined by the
// player after a failed one. The end of the game then saves no more.
extern bool quit_save_settled;
void do_cmd_suicide();

// Places the cursor on the player's grid on the map.
void cursor_to_player();
