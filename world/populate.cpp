// Stand-ins for the monster, object and quest lists, which do not exist yet.
// Nothing is placed and no random number is drawn, so levels are built from
// the world's own draws alone. When the lists arrive, these draws join the
// generation sequence and shift every later roll of a level:
//   monsters: the count in vault_monsters callers (3 + random(2) ...), the
//     scatter and race draws of each placement, nest and pit race choices,
//     the special-feeling roll of a filled nest or pit, base + randint(8)
//     wandering monsters, the town's 4 or 8 residents, room-element
//     monsters (85/100 each), the "," monster half of templates;
//   objects: the centre objects of cross and large rooms, vault_objects,
//     room-element objects (85/100 each, 1 + random(6) of them), the room,
//     floor and gold placements with their normal(3, 3) counts, the ","
//     object half of templates and the objects of "*", "9" and "8".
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
