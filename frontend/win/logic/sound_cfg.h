// The sound table of the Windows front end: "sound.cfg" names up to eight
// WAVE files for each message type, and one of them is picked at random
// when a message of that type is shown.
#pragma once

#include "frontend/win/logic/ini.h"
#include "ui/message.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int SOUND_FILES_MAX = 8;

struct sound_table {
    std::array<std::vector<std::string>, MSG_TYPE_COUNT> files; // names in the sound directory
};

// Reads section "Sound" of the configuration: for each message type name,
// the file names separated by white space, at most 8, keeping only those
// for which exists(name) holds. Names with a path in them (a separator, a
// drive colon or "..") are refused, so the table only ever names files of
// the sound directory itself.
void read_sound_config(const ini_file& cfg, sound_table& table, bool (*exists)(const std::string& name, void* ctx),
                       void* ctx);

// True when a name may be looked up in the sound directory.
bool plain_sound_name(const std::string& name);

// The file to play for a type: one of its files chosen by draw(count), which
// returns 0 .. count-1 (the cosmetic draw); nullptr for a type out of range
// or without files.
const std::string* choose_sound(const sound_table& table, int type, int (*draw)(int count));
