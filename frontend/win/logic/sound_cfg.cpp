// The sound table of the Windows front end.
#include "frontend/win/logic/sound_cfg.h"

#include "core/japanese.h"

// Turns the sound section of the configuration into one list of file names per message type and
// picks from it. read_sound_config passes each word through plain_sound_name before it asks
// exists, so a name holding a separator or colon is dropped without a file check. choose_sound
// returns a pointer into the table, which stays good until that type's list is next changed.
bool plain_sound_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); i++) {
        if (is_lead_byte(name[i]) && i + 1 < name.size()) {
            i++; // a trail byte may be 0x5C without being a separator
            continue;
        }
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') return false;
    }
    return true;
}

void read_sound_config(const ini_file& cfg, sound_table& table, bool (*exists)(const std::string& name, void* ctx),
                       void* ctx)
{
    for (int type = 0; type < MSG_TYPE_COUNT; type++) {
        std::vector<std::string>& files = table.files[type];
        files.clear();
        const std::string* value = ini_find(cfg, "Sound", message_type_names[type].data());
        if (!value) continue;
        std::size_t pos = 0;
        int named = 0;
        while (pos < value->size() && named < SOUND_FILES_MAX) {
            while (pos < value->size() && ((*value)[pos] == ' ' || (*value)[pos] == '\t')) pos++;
            if (pos >= value->size()) break;
            std::size_t end = pos;
            while (end < value->size() && (*value)[end] != ' ' && (*value)[end] != '\t') end++;
            std::string name = value->substr(pos, end - pos);
            pos = end;
            // Counted before the checks, so refused and missing names use up places too: of nine
            // words the ninth is not looked at, even when the first eight were dropped.
            named++;
            if (plain_sound_name(name) && exists(name, ctx)) files.push_back(name);
        }
    }
}

const std::string* choose_sound(const sound_table& table, int type, int (*draw)(int count))
{
    if (type < 0 || type >= MSG_TYPE_COUNT) return nullptr;
    const std::vector<std::string>& files = table.files[type];
    if (files.empty()) return nullptr;
    int i = files.size() == 1 ? 0 : draw(static_cast<int>(files.size()));
    // A draw outside the list falls back to the first file.
    if (i < 0 || i >= static_cast<int>(files.size())) i = 0;
    return &files[static_cast<std::size_t>(i)];
}
