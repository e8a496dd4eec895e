// What level generation and the map ask of the monster, object and quest
// lists: the monster calls answer through the monster code
// (monster/world_link.h), the object calls through the object code
// (object/object.h, object/floor.h), the quest call through the quest list
// (town/quest.h); each list takes part once its tables exist and its switch
// is on.
#include "world/populate.h"

#include "town/quest.h"
#include "monster/world_link.h"
#include "object/floor.h"
#include "object/object.h"

bool monster_placement_enabled = true;
bool object_placement_enabled = true;

bool monster_placement_ready() { return monster_placement_enabled && gen_monster_placement_ready(); }
bool object_placement_ready() { return object_placement_enabled && object_list_ready(); }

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

bool place_object(int y, int x, bool good, bool great)
{
    return object_placement_ready() && place_new_object(y, x, good, great);
}
bool place_gold(int y, int x) { return object_placement_ready() && place_new_gold(y, x); }
bool place_object_of_class(int y, int x, int tval)
{
    return object_placement_ready() && place_new_object_of_tval(y, x, tval);
}
void delete_objects_at(int y, int x)
{
    if (object_list_ready()) remove_pile(y, x);
}
bool grid_has_artifact(int y, int x) { return object_list_ready() && pile_has_artifact(y, x); }
// No list means nothing can fill it (a level is never rejected for that).
bool object_list_full() { return object_list_ready() && object_list_is_full(); }
void mark_objects_seen(int y, int x)
{
    if (object_list_ready()) mark_pile_seen(y, x);
}
void mark_floor_objects(bool seen)
{
    if (object_list_ready()) mark_all_floor_objects(seen);
}
bool floor_object_glyph(int y, int x, std::uint8_t* attr, std::uint8_t* ch)
{
    return object_list_ready() && pile_glyph(y, x, attr, ch);
}
bool player_has_quest_item() { return carrying_quest_item(); }

int quest_kind_on_level(int depth) { return quest_kind_at(depth); }
