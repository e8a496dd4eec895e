// Showing the character: the sidebar and the status line of the main
// screen, the redraw and sub-window handlers of the pending work, and the
// character sheet with its command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Carry out the bits of pending_redraw (once character_ready is set and no
// full-screen menu owns the screen) and of pending_window.
void run_redraws();
void run_window_redraws();

// The number of sub-window contents (one per window-flag bit that has one).
inline constexpr int WINDOW_CONTENTS = 11;

// One field of the sidebar or the status line each.
void show_race_class();
void show_title();
void show_level();
void show_experience();
void show_gold();
void show_equippy();
void show_stat(int stat);
void show_armour();
void show_hp();
void show_sp();
void show_health_bar();
void show_disease();
void show_cut();
void show_stun();
void show_hunger();
void show_blind();
void show_confused();
void show_afraid();
void show_poisoned();
void show_state();
void show_speed();
void show_study();
void show_depth();
void show_experience_bar();
void show_sidebar();
void show_status_line();

// What the health bar shows of the tracked monster (the monster code fills it).
struct monster_health_view {
    bool visible;
    int hp, max_hp;
    bool asleep, calm, afraid, confused, stunned, blinded, poisoned, bleeding;
};

// Texts the sidebar and the sheets share.
const char* player_title();          // the title of the class for the level, or the winner's
const char* player_race_name();
const char* player_class_name();
// "町", "%d ft" or "%d 階" for a depth.
void depth_text(char* buf, std::size_t size, int depth);
// The 9-character state field.
void state_text(char* buf, std::size_t size);

// The character sheet: mode 0 basic, 1 flags and resistances, 2 the short
// form creation's rollers use, 3 the dump's, 4 creation's.
void draw_character_sheet(int mode);
// The rating word and colour of a skill value for the sheet.
const char* skill_rating(int value, int step, std::uint8_t* colour);
void character_sheet_command();
