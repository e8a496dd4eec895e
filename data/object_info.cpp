// Parsers, record checks and loaders of the object, artifact, ego_item,
// w_prefix and a_prefix files.
#include "data/object_info.h"

#include <cstring>

#include "data/effect_names.h"
#include "data/flag_names.h"
#include "data/limits.h"
#include "data/parse_util.h"

// Fills the item records of five edit files from their lines and tests finished records. N: opens
// a record and sets both names; the other letters write to the head's current record, so they are
// refused before the first N:. Prefix numbers are bounded by the counts in the limits and not by
// the loaded prefix arrays, so artifacts can be parsed before the prefix files, but the limits
// should come first. The two prefix files share one parser that is told which of them it reads.
info_header kind_head{}, artifact_head{}, ego_item_head{}, w_prefix_head{}, a_prefix_head{};
kind_entry* kind_info = nullptr;
char* kind_name_pool = nullptr;
artifact_entry* artifact_info = nullptr;
char* artifact_name_pool = nullptr;
ego_item_entry* ego_item_info = nullptr;
char* ego_item_name_pool = nullptr;
prefix_entry* w_prefix_info = nullptr;
char* w_prefix_name_pool = nullptr;
prefix_entry* a_prefix_info = nullptr;
char* a_prefix_name_pool = nullptr;

namespace {

// Weapons (classes 21-23) take weapon prefixes, body armour (36) armour ones.
bool is_weapon_class(int tval) { return tval >= 21 && tval <= 23; }
constexpr int body_armour_class = 36;

// How many prefixes an item of this class may index (other classes take none,
// but a prefix on them is ignored, so any byte is allowed).
int prefix_bound(int tval)
{
    // Without the limits the bound is the number of values a byte can hold, so nothing that fits
    // the field is refused.
    if (!limits) return 256;
    // With 40 weapon prefixes, class 22 gives 40 and prefixes 0 to 39 pass, while class 30 gives
    // 256.
    if (is_weapon_class(tval)) return limits->w_prefix_count;
    if (tval == body_armour_class) return limits->a_prefix_count;
    return 256;
}

int store_name(const char* text, info_header* head, std::uint32_t* field)
{
    // Offset 0 means that no name was stored; the field then keeps its old offset.
    std::uint32_t offset = add_name(head, text);
    if (!offset) return PARSE_NO_MEMORY;
    *field = offset;
    return PARSE_OK;
}

// Lines that need a current record in each file; any other letter is error 6.
int no_record(const char* record_letters, char letter)
{
    // Keep the string in step with the caller's switch: a letter missing from it is reported as
    // unknown before the first N: and accepted after it.
    return std::strchr(record_letters, letter) ? PARSE_NO_RECORD : PARSE_UNKNOWN_LINE;
}

int parse_object_flags(char* list, std::uint32_t* flags, const char* unknown_fmt)
{
    // The tables stand in the order of the flag words, so a name from table 3 sets a bit in
    // flags[2]. The caller passes in the note because its wording differs from file to file.
    return parse_flag_list(list,
                           {{&object_flag1_names, &flags[0]},
                            {&object_flag2_names, &flags[1]},
                            {&object_flag3_names, &flags[2]}},
                           unknown_fmt);
}

// The effect number of a name, with the note for an unknown one (0 then).
// A spell-request effect takes its power from a spell, which an item does
// not have: -1 with its note, and the line is refused.
int lookup_activation(const char* name)
{
    // Callers must test for a result below 0 before storing it. An unknown name is noted but lets
    // the line go on with 0.
    effect_index e = find_effect(name);
    if (e == EFFECT_NONE) info_note("未知の始動 '%s'。", name);
    if (effect_is_spell_request(e)) {
        info_note("呪文にしか使えない始動 '%s'。", name);
        return -1;
    }
    return e;
}

bool names_ok(const info_header* head, std::uint32_t a, std::uint32_t b)
{
    return pool_offset_ok(head->name_pool_size, a) && pool_offset_ok(head->name_pool_size, b);
}

} // namespace

// --- object -----------------------------------------------------------------------

int parse_kind_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        kind_entry* rec = info_record<kind_entry>(head, index);
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    kind_entry* rec = current_record<kind_entry>(head);
    if (!rec) return no_record("JGIWXPKOAFU", line[0]);
    std::int32_t v[5];
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'G':
        return parse_glyph(line, &rec->default_char, &rec->default_attr);
    case 'I':
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        rec->tval = static_cast<std::uint8_t>(v[0]);
        rec->sval = static_cast<std::uint8_t>(v[1]);
        rec->pval = static_cast<std::int16_t>(v[2]);
        return PARSE_OK;
    case 'W':
        // Four numbers are required but the second is dropped: W:10:0:50:300 gives level 10,
        // weight 50 and cost 300.
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        rec->level = static_cast<std::uint8_t>(v[0]);
        rec->weight = static_cast<std::int16_t>(v[2]);
        rec->cost = v[3];
        return PARSE_OK;
    case 'X':
        // The d in the pattern is part of the text: X:3:2d6:25 gives material 3, a quantity of 2d6
        // and break chance 25, four numbers in all.
        if (scan_pattern(line + 2, "n:ndn:n", v) != 4) return PARSE_SYNTAX;
        rec->material = static_cast<std::uint8_t>(v[0]);
        rec->quantity_dice = static_cast<std::uint8_t>(v[1]);
        rec->quantity_sides = static_cast<std::uint8_t>(v[2]);
        rec->break_chance = static_cast<std::uint8_t>(v[3]);
        return PARSE_OK;
    case 'P':
        // P:4:2d5:3:1 gives ac 4, dice 2d5, to_hit 3 and to_ac 1.
        if (scan_pattern(line + 2, "n:ndn:n:n", v) != 5) return PARSE_SYNTAX;
        rec->ac = static_cast<std::int16_t>(v[0]);
        rec->dice = static_cast<std::uint8_t>(v[1]);
        rec->sides = static_cast<std::uint8_t>(v[2]);
        rec->to_hit = static_cast<std::int16_t>(v[3]);
        rec->to_ac = static_cast<std::int16_t>(v[4]);
        return PARSE_OK;
    case 'K':
        return parse_byte_vector(line + 2, rec->slays, slay_count);
    case 'O':
        return parse_byte_vector(line + 2, rec->resists, resist_count);
    case 'A': {
        // Up to three points "level[/chance]" separated by colons.
        char* s = line + 2;
        // The loop ends at the last point, which has no colon after it. A point beyond the array
        // is refused before it is written, when the earlier ones are already stored.
        for (int i = 0;; i++) {
            if (i == alloc_point_count) return PARSE_TOO_MANY;
            char* colon = std::strchr(s, ':');
            // Cutting at the colon keeps the search for a slash inside this point. In "5:20/3"
            // level 5 would otherwise take the chance 3 that belongs to level 20.
            if (colon) *colon = '\0';
            rec->alloc_level[i] = static_cast<std::uint8_t>(info_atoi(s));
            char* slash = std::strchr(s, '/');
            // "5/2:20" gives level 5 with chance 2 and level 20 with chance 1; a chance of 0 or
            // less is stored as 1 too.
            int chance = slash ? info_atoi(slash + 1) : 1;
            rec->alloc_chance[i] = static_cast<std::uint8_t>(chance > 0 ? chance : 1);
            if (!colon) break;
            s = colon + 1;
        }
        return PARSE_OK;
    }
    case 'F':
        return parse_object_flags(line + 2, rec->flags, "未知のアイテム・フラグ '%s'。");
    case 'U':
        for (char* s = flag_list_start(line + 2); *s;) {
            char* next = next_flag_token(s);
            int e = lookup_activation(s);
            if (e < 0) return PARSE_OUT_OF_RANGE;
            // An unknown name gives 0 and is passed over, so it does not wipe an activation set
            // earlier; of several known names the last one stays.
            if (e) rec->activation = static_cast<std::int16_t>(e);
            s = next;
        }
        return PARSE_OK;
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_kind(const void* record, const info_header* head)
{
    const auto* r = static_cast<const kind_entry*>(record);
    return names_ok(head, r->name, r->display_name) && r->default_attr < 16 &&
           in_range(r->activation, 0, EFFECT_COUNT - 1);
}

// --- artifact ---------------------------------------------------------------------

int parse_artifact_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        artifact_entry* rec = info_record<artifact_entry>(head, index);
        rec->name = rec->display_name = name;
        // Set as the record opens, so an artifact gets both ignore flags without an F: line naming
        // them.
        rec->flags[2] |= OBJ3_IGNORE_ELEM | OBJ3_IGNORE_NON_ELEM;
        return PARSE_OK;
    }
    artifact_entry* rec = current_record<artifact_entry>(head);
    if (!rec) return no_record("JIWPKOFU", line[0]);
    std::int32_t v[5];
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'I':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        // The class is cut to a byte first, so the bound belongs to the tval that will be stored.
        // Prefix 0 is let through separately: with a count of 0 the range would be 0 to -1 and
        // would refuse even an item without a prefix.
        if (!in_range(v[2], 0, prefix_bound(v[0] & 0xFF) - 1) && v[2] != 0) return PARSE_OUT_OF_RANGE;
        // The counts in the limits are 16 bits wide but prefix is a byte, so the value must also
        // fit 255 whatever the bound allowed.
        if (!in_range(v[2], 0, 255)) return PARSE_OUT_OF_RANGE;
        rec->tval = static_cast<std::uint8_t>(v[0]);
        rec->sval = static_cast<std::uint8_t>(v[1]);
        rec->prefix = static_cast<std::uint8_t>(v[2]);
        rec->pval = static_cast<std::int16_t>(v[3]);
        return PARSE_OK;
    case 'W':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        rec->level = static_cast<std::uint8_t>(v[0]);
        rec->rarity = static_cast<std::uint8_t>(v[1]);
        rec->weight = static_cast<std::int16_t>(v[2]);
        rec->cost = v[3];
        return PARSE_OK;
    case 'P':
        if (scan_pattern(line + 2, "n:ndn:n:n", v) != 5) return PARSE_SYNTAX;
        rec->ac = static_cast<std::int16_t>(v[0]);
        rec->dice = static_cast<std::uint8_t>(v[1]);
        rec->sides = static_cast<std::uint8_t>(v[2]);
        rec->to_hit = static_cast<std::int16_t>(v[3]);
        rec->to_ac = static_cast<std::int16_t>(v[4]);
        return PARSE_OK;
    case 'K':
        return parse_byte_vector(line + 2, rec->slays, slay_count);
    case 'O':
        return parse_byte_vector(line + 2, rec->resists, resist_count);
    case 'F':
        return parse_object_flags(line + 2, rec->flags, "未知の伝説のアイテム・フラグ '%s'。");
    case 'U': {
        // The line is name:time:dice. Cutting at the first colon leaves the bare name for the
        // lookup and the two numbers behind it.
        char* colon = std::strchr(line + 2, ':');
        if (!colon) return PARSE_SYNTAX;
        *colon = '\0';
        const int e = lookup_activation(line + 2);
        if (e < 0) return PARSE_OUT_OF_RANGE;
        // An unknown name stores 0 here, so unlike an object's U: line it replaces an activation
        // set before.
        rec->activation = static_cast<std::int16_t>(e);
        // A line that ends at the colon is refused before the scan; "50:20" after it gives
        // recharge_time 50 and recharge_dice 20.
        if (!colon[1] || scan_exact(colon + 1, v, 2)) return PARSE_SYNTAX;
        rec->recharge_time = static_cast<std::int16_t>(v[0]);
        rec->recharge_dice = static_cast<std::int16_t>(v[1]);
        return PARSE_OK;
    }
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_artifact(const void* record, const info_header* head)
{
    const auto* r = static_cast<const artifact_entry*>(record);
    // The prefix is held to the bound of the record's own class, as on the I: line, and 0 passes
    // even when that count is 0.
    return names_ok(head, r->name, r->display_name) &&
           (r->prefix == 0 || r->prefix < prefix_bound(r->tval)) &&
           in_range(r->activation, 0, EFFECT_COUNT - 1);
}

// --- ego_item ---------------------------------------------------------------------
// parse_state[0]: T: lines of the current record.

int parse_ego_item_line(char* line, info_header* head)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        ego_item_entry* rec = info_record<ego_item_entry>(head, index);
        rec->name = rec->display_name = name;
        // The count lives in the head because it must last from one line to the next; without this
        // reset a record would go on from the T: lines of the one before it.
        head->parse_state[0] = 0;
        return PARSE_OK;
    }
    ego_item_entry* rec = current_record<ego_item_entry>(head);
    if (!rec) return no_record("JWXMCLKOTF", line[0]);
    std::int32_t v[4];
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'W':
        // The third number must be there but is not kept: W:20:4:0:500 gives level 20, rarity 4
        // and cost 500.
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        rec->level = static_cast<std::uint8_t>(v[0]);
        rec->rarity = static_cast<std::uint8_t>(v[1]);
        rec->cost = v[3];
        return PARSE_OK;
    case 'X':
        if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
        rec->slot = static_cast<std::uint8_t>(v[0]);
        rec->rating = static_cast<std::uint8_t>(v[1]);
        return PARSE_OK;
    case 'M':
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        rec->max_to_hit = static_cast<std::uint8_t>(v[0]);
        rec->max_to_ac = static_cast<std::int16_t>(v[1]);
        rec->max_pval = static_cast<std::int16_t>(v[2]);
        return PARSE_OK;
    case 'C':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        // check_ego_item tests the same upper end on the stored record, so a new kind placed after
        // it means changing both.
        if (!in_range(v[0], EGO_ABILITY_NONE, EGO_ABILITY_HIGH_RESIST)) return PARSE_OUT_OF_RANGE;
        rec->ability_kind = static_cast<std::uint8_t>(v[0]);
        rec->damage_percent = static_cast<std::uint8_t>(v[1]);
        rec->required_material = static_cast<std::uint8_t>(v[2]);
        rec->c_reserved = static_cast<std::uint8_t>(v[3]);
        return PARSE_OK;
    case 'L':
        if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
        // Both weights must fit a signed 16-bit field, and they are compared with each other when
        // neither is 0: 100:0 and 0:50 pass, 100:50 is refused.
        if (!in_range(v[0], 0, 32767) || !in_range(v[1], 0, 32767) ||
            (v[0] && v[1] && v[1] < v[0]))
            return PARSE_OUT_OF_RANGE;
        rec->min_weight = static_cast<std::int16_t>(v[0]);
        rec->max_weight = static_cast<std::int16_t>(v[1]);
        return PARSE_OK;
    case 'K':
        return parse_byte_vector(line + 2, rec->slays, slay_count);
    case 'O':
        return parse_byte_vector(line + 2, rec->resists, resist_count);
    case 'T': {
        // A reference, so the increment below changes the head itself. It comes after the scan, so
        // a line that fails to scan uses no slot; a fourth T: line is a syntax error.
        std::int32_t& count = head->parse_state[0];
        if (count >= 3) return PARSE_SYNTAX;
        if (scan_exact(line + 2, v, 3)) return PARSE_SYNTAX;
        rec->classes[count] = {static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                               static_cast<std::uint8_t>(v[2])};
        count++;
        return PARSE_OK;
    }
    case 'F':
        return parse_object_flags(line + 2, rec->flags, "未知の名のあるアイテム・フラグ '%s'。");
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

bool check_ego_item(const void* record, const info_header* head)
{
    const auto* r = static_cast<const ego_item_entry*>(record);
    return names_ok(head, r->name, r->display_name) && r->ability_kind <= EGO_ABILITY_HIGH_RESIST;
}

// --- w_prefix and a_prefix ---------------------------------------------------------

namespace {

// The weapon argument decides whether K: is accepted and how P: is read; the other letters work
// the same for both files.
int parse_prefix_line(char* line, info_header* head, bool weapon)
{
    if (line[0] == 'N') {
        int index = 0;
        std::uint32_t name = 0;
        int err = parse_record_start(line, head, PARSE_TOO_MANY_ENTRIES, &index, &name);
        if (err) return err;
        prefix_entry* rec = info_record<prefix_entry>(head, index);
        rec->name = rec->display_name = name;
        return PARSE_OK;
    }
    prefix_entry* rec = current_record<prefix_entry>(head);
    // K: is left out for armour to agree with the switch, which refuses it there as unknown.
    if (!rec) return no_record(weapon ? "JGWMPKF" : "JGWMPF", line[0]);
    std::int32_t v[4];
    switch (line[0]) {
    case 'J':
        return store_name(line + 2, head, &rec->display_name);
    case 'G': {
        // A prefix has a colour but no character, so the letter right after G: is read directly
        // instead of through parse_glyph.
        int colour = colour_from_letter(line[2]);
        if (colour < 0) return PARSE_SYNTAX;
        rec->attr = static_cast<std::uint8_t>(colour);
        return PARSE_OK;
    }
    case 'W':
        if (scan_exact(line + 2, v, 4)) return PARSE_SYNTAX;
        rec->level = static_cast<std::uint8_t>(v[0]);
        rec->rarity = static_cast<std::uint8_t>(v[1]);
        rec->weight_percent = static_cast<std::int16_t>(v[2]);
        rec->cost_percent = static_cast<std::int16_t>(v[3]);
        return PARSE_OK;
    case 'M':
        if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
        rec->required_material = static_cast<std::uint8_t>(v[0]);
        rec->material = static_cast<std::uint8_t>(v[1]);
        return PARSE_OK;
    case 'P':
        // P: has two layouts: 5:120 sets to_hit 5 and damage_percent 120 for a weapon prefix,
        // while an armour prefix has one number, ac_adjust. The fields of the other kind are left
        // untouched.
        if (weapon) {
            if (scan_exact(line + 2, v, 2)) return PARSE_SYNTAX;
            rec->to_hit = static_cast<std::int16_t>(v[0]);
            rec->damage_percent = static_cast<std::uint8_t>(v[1]);
        } else {
            if (scan_exact(line + 2, v, 1)) return PARSE_SYNTAX;
            rec->ac_adjust = static_cast<std::int16_t>(v[0]);
        }
        return PARSE_OK;
    case 'K':
        if (!weapon) return PARSE_UNKNOWN_LINE;
        return parse_byte_vector(line + 2, rec->slays, slay_count);
    case 'F':
        for (char* s = flag_list_start(line + 2); *s;) {
            char* next = next_flag_token(s);
            // Prefix flags have one table and one field, so a single failed lookup is enough to
            // refuse the token.
            if (find_flag8(&rec->flags, prefix_flag_names, s) != 0) {
                info_note("Unknown prefix flag '%s'.", s);
                return PARSE_BAD_FLAG;
            }
            s = next;
        }
        return PARSE_OK;
    default:
        return PARSE_UNKNOWN_LINE;
    }
}

} // namespace

// Serves both prefix files, since the names and the colour are filled the same way in each.
bool check_prefix(const void* record, const info_header* head)
{
    const auto* r = static_cast<const prefix_entry*>(record);
    return names_ok(head, r->name, r->display_name) && r->attr < 16;
}

// These two fix the weapon argument, which gives them the same two-parameter form as the other
// line parsers.
int parse_w_prefix_line(char* line, info_header* head) { return parse_prefix_line(line, head, true); }
int parse_a_prefix_line(char* line, info_header* head) { return parse_prefix_line(line, head, false); }
