// What level generation and the map ask of the monster, object and quest
// lists. The monster calls answer through the monster code
// (monster/world_link.h); objects and quests are still stand-ins that place
// nothing and draw no random number. When objects arrive, these draws join
// the generation sequence and shift every later roll of a level (and so the
// seeded catalogue, which is then rewritten on purpose):
//   objects (object_placement_ready): the centre objects of cross and large
//     rooms, the two 1/3 alcove objects, vault_objects (3 and 3 + random(2)
//     objects with their positions and the gold roll), each room element's
//     85/100 roll with its 1 + random(6) objects, the room, floor and gold
//     placements with their normal(3, 3) counts, the object half of ","
//     (its 1/2 roll) and the objects of "*", "9" and "8"; levels thrown away
//     because the object list filled up.
// Monster placement draws (vault_monsters counts, scatter and race draws,
// nest and pit races, wandering monsters, town residents, room elements,
// the monster half of templates) are made once the monster tables exist.
#include "world/populate.h"

#include "data/player_info.h"
#include "monster/world_link.h"

bool monster_placement_enabled = true;

bool monster_placement_ready() { return monster_placement_enabled && gen_monster_placement_ready(); }
bool object_placement_ready() { return false; }

bool spawn_monster(int y, int x, bool asleep, bool company, int mode)
{
    return monster_placement_ready() && gen_spawn_monster(y, x, asleep, company, mode);
}
bool spawn_monster_far(int distance, bool asleep)
{
    return monster_placement_ready() && gen_spawn_monster_far(distance, asleep);
}
bool summon_monster(int y, int x, int level, int kind)
{
    return monster_placement_ready() && gen_summon_monster(y, x, level, kind);
}
int choose_race(int level, const race_filter& filter)
{
    return monster_placement_ready() ? gen_choose_race(level, filter) : 0;
}
int race_level(int r_idx) { return gen_race_level(r_idx); }
bool spawn_race(int y, int x, int r_idx, bool asleep, bool company, int mode)
{
    return monster_placement_ready() && gen_spawn_race(y, x, r_idx, asleep, company, mode);
}
void set_race_filter(const race_filter& filter)
{
    if (monster_placement_ready()) gen_set_race_filter(filter);
}
void clear_race_filter()
{
    if (monster_placement_ready()) gen_clear_race_filter();
}
void delete_monster_at(int y, int x) { gen_delete_monster_at(y, x); }
// No list means nothing can fill it (a level is never rejected for that).
bool monster_list_full() { return gen_monster_placement_ready() && gen_monster_list_full(); }
int lit_monster_grids(std::uint16_t* out, int capacity) { return gen_lit_monster_grids(out, capacity); }
bool visible_monster_look(int m_idx, bool tiles, monster_look* look)
{
    return gen_visible_monster_look(m_idx, tiles, look);
}
void set_monster_shown_attr(int m_idx, std::uint8_t attr) { gen_set_monster_shown_attr(m_idx, attr); }
bool monster_unseen(int m_idx) { return gen_monster_unseen(m_idx); }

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
