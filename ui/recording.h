// Recordings of play: every game writes one beside its savefile, holding the
// game's version, how it began (a new character or a savefile, with the
// generators' state and the screen size) and every burst of keys as it came
// from the front end, one burst a line in the key text form of preference
// files. The front ends play them back (frontend/replay.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"

// How a game began, as a recording tells it.
struct recording_start {
    bool from_savefile;     // else a new character
    std::uint8_t quick;     // quick_mode
    std::uint32_t quick_value;
    std::uint16_t index;    // table_index
    std::array<std::uint32_t, rand_degree> table;
    std::uint32_t cosmetic;
    int cols, rows;         // the main terminal
};

// Off while a recording is played back (a replay records nothing).
extern bool recording_enabled;

// Starts the recording of the game start_game begins: the start is noted at
// once, the keys are kept until the savefile is chosen.
void recording_begin(bool from_savefile);
// The savefile is settled: the recording is written beside it as
// "<savefile>.rec" (and, for a game loaded from a savefile, that savefile as
// it was is copied to "<savefile>.rec.start").
void recording_attach_savefile();
// Notes a burst of keys the front end gave (polls: the reads that found no
// key since the last burst, when this one came at a read that does not
// wait; -1 when it came at a read that waits).
void recording_note_burst(const std::uint8_t* keys, int count, bool at_poll);
void recording_note_empty_poll();
// Ends the recording with the main screen's mark and the game turn.
void recording_finish();

// The wall clock as the game reads it for what it shows (the date of a
// death): noted in the recording, and given back from it in a replay.
std::int64_t recorded_time();
// A replay hands over the clock readings of its recording, in order.
void replay_clock_values(std::vector<std::int64_t> values);

// The mark of the main terminal's screen (characters and colours) that a
// recording ends with.
std::uint64_t screen_mark();

// The name of a recording's start copy, and whether a savefile name is one
// of the files a recording keeps (the savefile list leaves them out).
std::string recording_start_copy(const std::string& recording_path);
bool is_recording_file(const char* name);
