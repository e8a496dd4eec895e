// Playing a recording back: reading and checking it, setting the game up as
// the recording began (in private directories, so that a replay never
// touches the player's savefiles, scores or dumps), and the order in which
// its bursts of keys are handed to the game. Both Linux front ends use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/recording.h"

struct replay_burst {
    int polls; // -1: given when the game waits; else the reads without a key before it
    std::string keys;
};

struct replay_script {
    std::string path;
    recording_start start{};
    std::vector<replay_burst> bursts;
    std::vector<std::int64_t> clock; // the wall clock's readings, in order
    std::size_t key_count = 0;
    bool ended = false; // the recording has its end mark
    std::uint64_t end_mark = 0;
    std::int32_t end_turn = 0;
};

// Reads a recording; false with the reason for one that is damaged, of
// another version, or whose start copy is missing.
bool read_replay(const char* path, replay_script* out, std::string* error);

// After start-up: points the save, score, user and dump directories at a
// private temporary tree (the player's preference files copied in), puts the
// generators as the recording began, and starts the game.
void start_replayed_game(const replay_script& s);

// The order of the bursts: next_due gives the burst to hand over now, or
// nullptr. A burst that came at a read that waits is handed over when the
// game waits; one that came at a read that does not wait, when that many
// reads have found nothing since the last burst.
struct replay_feed {
    const replay_script* script = nullptr;
    std::size_t next = 0;
    int polls_seen = 0;
};
const replay_burst* next_due(replay_feed& f, bool waiting);
bool replay_done(const replay_feed& f);

// The end of a replay: whether the screen and turn are the recorded ones,
// with a line that says so.
bool replay_matches(const replay_script& s, std::string* report);
