// The spell lists and the prompts that pick a spell or a power level (the
// magic commands' own; list_spells is in player/magic.h).
#pragma once

#include <cstddef>

// What a spell is picked for: the prompt accepts different spells.
enum class spell_purpose { cast, study, browse };

// Whether song `song` of a group can be played with an instrument power.
bool song_playable(int group, int song, int power);
// Whether the prompt accepts the spell for this purpose.
bool spell_pickable(int book, int spell, bool song, int power, spell_purpose purpose);
bool any_spell_pickable(int book, bool song, int power, spell_purpose purpose);

// The column of the spell lists on the main screen.
int spell_list_column();
// Rows list_spells draws (the header rows and one per spell).
int spell_list_rows(int book, bool song);

// The spell prompt: the place (0-9) of the chosen spell, -1 when escaped.
// An upper-case letter sets *upper. The choice goes into the repeat buffer
// and is taken from it when a command is repeated.
int ask_spell(int book, bool song, int power, spell_purpose purpose, const char* verb, bool* upper);

// The power levels of a sized spell, listed from (row, col).
void list_power_levels(int book, int spell, int row, int col);
// The power-level prompt: the chosen level, 0 when escaped (repeated as above).
int ask_power_level(int book, int spell);
// The highest power level the character can use, 0 for none.
int highest_power_level(int book, int spell);
// The damage and radius text of a power level ("損傷:4d3").
void power_level_text(char* buf, std::size_t size, int power);
