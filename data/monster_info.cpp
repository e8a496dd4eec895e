// Parsers, record checks and loaders of the monster, unique and ego_mon files.
#include "data/monster_info.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/limits.h"
#include "data/parse_util.h"

// Fills monster, unique and monster ego records from edit file lines and tests finished records.
// An N: line opens a record through parse_record_start, and the lines after it go to the head's
// current record until the next N:. Races and uniques send their shared lines to one parser that
// writes through pointers. The limits must be loaded before uniques are parsed, since they bound
// the race an R: line may name. count_uniques_per_race then joins the two loaded arrays.
info_header monster_head{}, unique_head{}, ego_mon_head{};
monster_entry* monster_info = nullptr;
char* monster_name_pool = nullptr;
char* monster_text_pool = nullptr;
unique_entry* unique_info = nullptr;
char* unique_name_pool = nullptr;
char* unique_text_pool = nullptr;
ego_mon_entry* ego_mon_info = nullptr;
char* ego_mon_name_pool = nullptr;

namespace {

// The fields a race and a unique share, so one parser serves both files.
struct monster_fields {
    std::uint32_t* display_name;
    std::uint32_t* description;
    std::int32_t* exp;
    std::uint32_t* flags;
    std::uint32_t* spells;
    std::int16_t *hp, *ac, *sleep;
    std::uint8_t *vision, *speed, *spell_freq, *level, *rarity;
    monster_blow* blows;
};

template <typename T>
monster_fields fields_of(T* r)
{
    // The values must follow the order of monster_fields: hp, ac and sleep share one type, and so
    // do the five byte fields, so swapping two of them would still compile and fill the wrong
    // field.
    return {&r->display_name, &r->description, &r->exp, r->flags, r->spells, &r->hp, &r->ac,
            &r->sleep, &r->vision, &r->speed, &r->spell_freq, &r->level, &r->rarity, r->blows};
}

template <std::size_t N>
int find_index(const std::array<const char*, N>& names, const char* name)
{
    for (std::size_t i = 0; i < N; i++)
        if (std::strcmp(names[i], name) == 0) return static_cast<int>(i);
    return -1;
}

int parse_blow(char* text, monster_blow* blows)
{
    // Slots fill in order and method 0 marks a free one, so the first zero is the place for this
    // line; a fifth blow finds slot equal to 4 and is refused.
    int slot = 0;
    while (slot < monster_blow_count && blows[slot].method) slot++;
    if (slot == monster_blow_count) return PARSE_SYNTAX;
    char* effect = std::strchr(text, ':');
    char* dice = nullptr;
    if (effect) {
        *effect++ = '\0';
        dice = std::strchr(effect, ':');
        if (dice) *dice++ = '\0';
    }
    int method = find_index(blow_method_names, text);
    int hit = find_index(blow_effect_names, effect ? effect : "");
    if (method < 0 || hit < 0) return PARSE_SYNTAX;
    // Written after both names are found, so a refused line leaves the slot free. Without a dice
    // part the blow is 0d0.
    monster_blow& b = blows[slot];
    b.method = static_cast<std::uint8_t>(method);
    b.effect = static_cast<std::uint8_t>(hit);
    b.dice = b.sides = 0;
    if (dice) parse_dice(dice, &b.dice, &b.sides);
    return PARSE_OK;
}

int parse_spells(char* list, const monster_fields& f)
{
    for (char* s = flag_list_start(list); *s;) {
        char* next = next_flag_token(s);
        std::int32_t n = 0;
        if (std::strncmp(s, "1_IN_", 5) == 0 && scan_numbers(s + 5, &n, 1) == 1) {
            // The frequency is kept as a whole percentage: 1_IN_4 gives 25 and 1_IN_3 gives 33.
            // The range keeps n off zero, which would break the division, and below 101, where the
            // result would be 0, the value for no spells.
            if (!in_range(n, 1, 100)) return PARSE_SPELL_FREQUENCY;
            *f.spell_freq = static_cast<std::uint8_t>(100 / n);
        } else if (find_flag(&f.spells[0], spell_flag1_names, s) != 0 &&
                   find_flag(&f.spells[1], spell_flag2_names, s) != 0 &&
                   find_flag(&f.spells[2], spell_flag3_names, s) != 0) {
            // find_flag gives 0 when its table holds the name, so the chain stops at the first
            // table that takes it, and this note is reached after all three have failed. Flags set
            // by earlier tokens of the line stay set.
            info_note("未知のモンスター・フラグ '%s'。", s);
            return PARSE_BAD_FLAG;
        }
        s = next;
    }
    return PARSE_OK;
}

// The lines a race and a unique share; letters neither has give error 6.
int parse_monster_common(char* line, info_header* head, const monster_fields& f)
{
    std::int32_t v[5];
    switch (line[0]) {
    case 'J': {
        std::uint32_t offset = add_name(head, line + 2);
        if (!offset) return PARSE_NO_MEMORY;
        *f.display_name = offset;
        return PARSE_OK;
    }
    case 'D':
        return add_text(head, f.description, line + 2) ? PARSE_OK : PARSE_NO_MEMORY;
    case 'I':
        // The record is touched after all five numbers have been read: I:110:20:15:30:10 gives
        // speed 110, hp 20, vision 15, ac 30 and sleep 10.
        if (scan_exact(line + 2, v, 5)) return PARSE_SYNTAX;
        *f.speed = static_cast<std::uint8_t>(v[0]);
        *f.hp = static_cast<std::int16_t>(v[1]);
        *f.vision = static_cast<std::uint8_t>(v[2]);
        *f.ac = static_cast<std::int16_t>(v[3]);
        *f.sleep = static_cast<std::int16_t>(v[4]);
        return PARSE_OK;
    case 'W':
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        *f.level = static_cast<std::uint8_t>(v[0]);
        *f.rarity = static_cast<std::uint8_t>(v[1]);
        *f.exp = v[2];
        return PARSE_OK;
    case 'B':
        return parse_blow(line + 2, f.blows);
    case 'F':
        return parse_flag_list(line + 2,
                               {{&monster_flag1_names, &f.flags[0]},
                                {&monster_flag2_names, &f.flags[1]},
                                {&monster_flag3_names, &f.flags[2]},
                                {&monster_flag4_names, &f.flags[3]}},
                               "未知のモンスター・フラグ '%s'。");
    case 'S':
        return parse_spells(line + 2, f);
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

int no_record(const char* record_letters, char letter)
{
    // Used while no N: line has opened a record. The string must list the letters the caller
    // handles, or a valid line that comes too early would be reported as unknown instead of out of
    // place.
    return std::strchr(record_letters, letter) ? PARSE_NO_RECORD : PARSE_UNKNOWN_LINE;
}

bool blows_ok(const monster_blow* blows)
{
    for (int i = 0; i < monster_blow_count; i++)
        if (blows[i].method >= BLOW_COUNT || blows[i].effect >= BLOW_EFFECT_COUNT) return false;
    return true;
}

// Without the limits the count is 0, so the callers' upper bound becomes -1 and no race number
// passes.
int race_count_now() { return limits ? limits->monster_count : 0; }

} // namespace

// --- monster ----------------------------------------------------------------------

int parse_monster_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        monster_entry* rec = info_record<monster_entry>(head, index);
        // Both names start at the same offset, so a record with no J: line still has a name to
        // show; J: replaces display_name alone.
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    monster_entry* rec = current_record<monster_entry>(head);
    if (!rec) return no_record("JDGIWBFS", line[0]);
    if (line[0] == 'G') return parse_glyph(line, &rec->default_char, &rec->default_attr);
    return parse_monster_common(line, head, fields_of(rec));
}

// --- unique -----------------------------------------------------------------------

// A unique is built on its race: the record must have had its R: line.
int finish_unique(info_header* head)
{
    // Race 0 can stand for a missing R: line because R: refuses numbers below 1. With no current
    // record there is nothing to test and the result is PARSE_OK.
    const unique_entry* rec = current_record<unique_entry>(head);
    return rec && rec->race == 0 ? PARSE_SYNTAX : PARSE_OK;
}

int parse_unique_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        // The next N: is the first sign that the previous record is complete, so it is tested
        // before parse_record_start moves on, and its error is reported on this new line. The last
        // record has no N: after it and needs a separate call once the lines end.
        int err0 = finish_unique(head);
        if (err0) return err0;
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_OLD_FILE, &index, &name);
        if (err) return err;
        unique_entry* rec = info_record<unique_entry>(head, index);
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    unique_entry* rec = current_record<unique_entry>(head);
    if (!rec) return no_record("JDRIWBFS", line[0]);
    if (line[0] == 'R') {
        // R:race:colour — "%d:%c".
        std::int32_t race = 0;
        const char* s = line + 2;
        if (scan_numbers(s, &race, 1) != 1) return PARSE_SYNTAX;
        const char* colon = std::strchr(s, ':');
        if (!colon || !colon[1]) return PARSE_SYNTAX;
        int colour = colour_from_letter(colon[1]);
        if (colour < 0) return PARSE_SYNTAX;
        // Race 0 is the player's glyph holder; a unique needs a real race.
        if (!in_range(race, 1, race_count_now() - 1)) return PARSE_OUT_OF_RANGE;
        // Both fields are set after the last test, so a refused line leaves race as it was and
        // finish_unique still sees the gap.
        rec->race = static_cast<std::int16_t>(race);
        rec->attr = static_cast<std::uint8_t>(colour);
        return PARSE_OK;
    }
    return parse_monster_common(line, head, fields_of(rec));
}

// --- ego_mon ----------------------------------------------------------------------

int parse_ego_mon_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_OLD_FILE, &index, &name);
        if (err) return err;
        ego_mon_entry* rec = info_record<ego_mon_entry>(head, index);
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    ego_mon_entry* rec = current_record<ego_mon_entry>(head);
    if (!rec) return no_record("JWIYX", line[0]);
    std::int32_t v[3];
    switch (line[0]) {
    case 'J': {
        std::uint32_t offset = add_name(head, line + 2);
        if (!offset) return PARSE_NO_MEMORY;
        rec->display_name = offset;
        return PARSE_OK;
    }
    case 'W':
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        rec->level = static_cast<std::uint8_t>(v[0]);
        rec->rarity = static_cast<std::uint8_t>(v[1]);
        rec->exp_percent = static_cast<std::uint8_t>(v[2]);
        return PARSE_OK;
    case 'I':
        if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
        rec->speed_adjust = static_cast<std::int16_t>(v[0]);
        rec->hp_percent = static_cast<std::int16_t>(v[1]);
        return PARSE_OK;
    case 'Y':
    case 'X':
        // Y: and X: look names up in the same word 4 table and differ in the field they fill.
        return parse_flag_list(line + 2,
                               {{&monster_flag4_names,
                                 line[0] == 'Y' ? &rec->required_flags : &rec->forbidden_flags}},
                               "Illegal negative flag '%s'.");
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

// --- record checks ---------------------------------------------------------------

bool check_monster(const void* record, const info_header* head)
{
    const auto* r = static_cast<const monster_entry*>(record);
    return pool_offset_ok(head->name_pool_size, r->name) &&
           pool_offset_ok(head->name_pool_size, r->display_name) &&
           pool_offset_ok(head->text_pool_size, r->description) && r->default_attr < 16 &&
           blows_ok(r->blows);
}

bool check_unique(const void* record, const info_header* head)
{
    const auto* r = static_cast<const unique_entry*>(record);
    // An index that had no N: line has no name and no race, so the race test is waived for it.
    bool empty = r->name == 0;
    return pool_offset_ok(head->name_pool_size, r->name) &&
           pool_offset_ok(head->name_pool_size, r->display_name) &&
           pool_offset_ok(head->text_pool_size, r->description) && r->attr < 16 &&
           blows_ok(r->blows) && (empty || in_range(r->race, 1, race_count_now() - 1));
}

bool check_ego_mon(const void* record, const info_header* head)
{
    const auto* r = static_cast<const ego_mon_entry*>(record);
    return pool_offset_ok(head->name_pool_size, r->name) &&
           pool_offset_ok(head->name_pool_size, r->display_name);
}

void count_uniques_per_race()
{
    if (!monster_info) return;
    // Zeroing first makes a second call give the same counts; with no unique array they stay at 0.
    for (int r = 0; r < monster_head.record_count; r++) monster_info[r].uniques_left = 0;
    if (!unique_info) return;
    for (int u = 0; u < unique_head.record_count; u++) {
        // Records without a name are unused indices. The race bounds keep the write inside
        // monster_info, and the test for 255 stops the byte from wrapping to 0: a 256th unique
        // leaves it at 255.
        int race = unique_info[u].race;
        if (unique_info[u].name && race > 0 && race < monster_head.record_count &&
            monster_info[race].uniques_left < 255)
            monster_info[race].uniques_left++;
    }
}
