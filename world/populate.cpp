// Stand-ins for the monster, object and quest lists, which do not exist yet.
// Nothing is placed and no random number is drawn, so levels are built from
// the world's own draws alone. When the lists arrive, these draws join the
// generation sequence and shift every later roll of a level (and so the
// seeded catalogue, which is then rewritten on purpose):
//   monsters (monster_placement_ready): the counts the room builders pass to
//     vault_monsters (3 + random(2), 3 + random(3), randint(2), randint(3),
//     randint(4)) and each placement's scatter and race draws; a nest's 64
//     and a pit's 16 race choices, the race drawn for each nest grid and the
//     special-feeling roll of a filled nest or pit; base + randint(8)
//     wandering monsters; the town's 4 or 8 residents; each room element's
//     85/100 roll and its 3 + random(2) monsters; the monster half of a
//     template's "," (its 1/2 roll) and the monsters of "&", "@", "9", "8";
//     levels thrown away because the monster list filled up;
//   objects (object_placement_ready): the centre objects of cross and large
//     rooms, the two 1/3 alcove objects, vault_objects (3 and 3 + random(2)
//     objects with their positions and the gold roll), each room element's
//     85/100 roll with its 1 + random(6) objects, the room, floor and gold
//     placements with their normal(3, 3) counts, the object half of ","
//     (its 1/2 roll) and the objects of "*", "9" and "8"; levels thrown away
//     because the object list filled up.
// The draws that decide between an object and something of the world's own
// (a template's "*": object, chest or trap; a large room's centre: stairs or
// an object) are made already.
#include "world/populate.h"

#include "data/player_info.h"

bool monster_placement_ready() { return false; }
bool object_placement_ready() { return false; }

bool spawn_monster(int, int, bool, bool, int) { return false; }
bool spawn_monster_far(int, bool) { return false; }
bool summon_monster(int, int, int, int) { return false; }
int choose_race(int, const race_filter&) { return 0; }
int race_level(int) { return 0; }
bool spawn_race(int, int, int, bool, bool, int) { return false; }
void set_race_filter(const race_filter&) {}
void clear_race_filter() {}
void delete_monster_at(int, int) {}
bool monster_list_full() { return false; }
int lit_monster_grids(std::uint16_t*, int) { return 0; }
bool visible_monster_look(int, bool, monster_look*) { return false; }
void set_monster_shown_attr(int, std::uint8_t) {}
bool monster_unseen(int) { return false; }

bool place_object(int, int, bool, bool) { return false; }
bool place_gold(int, int) { return false; }
bool place_object_of_class(int, int, int) { return false; }
void delete_objects_at(int, int) {}
bool grid_has_artifact(int, int) { return false; }
bool object_list_full() { return false; }
void mark_objects_seen(int, int) {}
void mark_floor_objects(bool) {}
bool floor_object_glyph(int, int, std::uint8_t*, std::uint8_t*) { return false; }
bool player_has_quest_item() { return false; }

int quest_kind_on_level(int depth)
{
    // The quest records are loaded; the first open one on this depth counts.
    if (depth <= 0 || !quest_info) return 0;
    for (int i = 0; i < quest_head.record_count; i++)
        if (quest_info[i].quest_kind && quest_info[i].active_level == depth) return quest_info[i].quest_kind;
    return 0;
}

void place_quest_monsters() {}
const char* quest_feeling_text(int) { return ""; }
