// The limits file's parser and loader.
#include "data/limits.h"

#include <cstring>

const limits_entry* limits = nullptr;
info_header limits_head{};

namespace {

// One M: key, the field it sets and the largest value the rest of the game
// can index with it.
struct limits_key {
    char key;
    std::uint16_t limits_entry::*field;
    std::int32_t most;
};

constexpr std::array<limits_key, 20> limits_keys = {{
    {'F', &limits_entry::terrain_count, 256},   // feature codes are bytes
    {'D', &limits_entry::room_count, 65535},
    {'K', &limits_entry::kind_count, 32767},    // object kinds are signed 16
    {'A', &limits_entry::artifact_count, 256},  // objects hold a byte index
    {'E', &limits_entry::ego_item_count, 256},
    {'X', &limits_entry::w_prefix_count, 256},
    {'Y', &limits_entry::a_prefix_count, 256},
    {'W', &limits_entry::trap_count, 256},
    {'R', &limits_entry::monster_count, 32767},
    {'U', &limits_entry::unique_count, 32767},
    {'S', &limits_entry::ego_mon_count, 32767},
    {'V', &limits_entry::vault_count, 65535},
    {'P', &limits_entry::race_count, 255},      // owner races are bytes; cost_adj holds P x P
    {'H', &limits_entry::history_count, 65535},
    {'B', &limits_entry::owners_per_store, 6553},  // shop_own holds 10 x B
    {'C', &limits_entry::class_count, 256},
    {'Q', &limits_entry::quest_count, 32767},
    {'O', &limits_entry::object_list_size, 32767},  // object links are signed 16
    {'M', &limits_entry::monster_list_size, 32767},
    {'T', &limits_entry::trap_list_size, 32767},
}};

} // namespace

int parse_limits_line(char* line, info_header* head)
{
    auto* rec = static_cast<limits_entry*>(head->records);
    if (!rec) return PARSE_TOO_MANY_ENTRIES;
    if (line[2] == '\0' || line[3] != ':') return PARSE_UNKNOWN_LINE;
    std::int32_t value = 0;
    if (line[0] == 'M') {
        char key = line[2];
        const limits_key* found = nullptr;
        for (const auto& k : limits_keys)
            if (k.key == key) found = &k;
        if (!found && key != '?' && key != 'N') return PARSE_UNKNOWN_LINE;
        if (scan_numbers(line + 4, &value, 1) != 1) return PARSE_SYNTAX;
        if (value < 0) return PARSE_OUT_OF_RANGE;
        if (!found) {
            (key == '?' ? rec->text_pool_size : rec->name_pool_size) = static_cast<std::uint32_t>(value);
            return PARSE_OK;
        }
        if (value > found->most) return PARSE_OUT_OF_RANGE;
        rec->*found->field = static_cast<std::uint16_t>(value);
        return PARSE_OK;
    }
    if (line[0] == 'S') {
        if (line[2] != 'A') return PARSE_OK;
        if (scan_numbers(line + 4, &value, 1) != 1) return PARSE_SYNTAX;
        if (value < 0 || value > 65535) return PARSE_OUT_OF_RANGE;
        rec->first_normal_artifact = static_cast<std::uint16_t>(value);
        return PARSE_OK;
    }
    return PARSE_UNKNOWN_LINE;
}

// The special artifacts must lie inside the artifact array.
int finish_limits(info_header* head)
{
    const auto* rec = static_cast<const limits_entry*>(head->records);
    if (rec && rec->first_normal_artifact > rec->artifact_count) return PARSE_OUT_OF_RANGE;
    return PARSE_OK;
}

bool check_limits(const void* record, const info_header*)
{
    const auto* rec = static_cast<const limits_entry*>(record);
    if (rec->first_normal_artifact > rec->artifact_count) return false;
    for (const auto& k : limits_keys)
        if (rec->*k.field > k.most) return false;
    return true;
}
