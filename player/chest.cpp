// What a chest holds: the three content groups (arms and armour, magic
// devices and books, sundries), each a table of classes a roll picks from,
// and the quest chest's quest item.
#include "player/door.h"

#include <array>

#include "core/random.h"
#include "data/world_info.h"
#include "object/object.h"
#include "player/player.h"
#include "world/cave.h"
#include "world/generate.h"

namespace {

// Arms and armour.
constexpr std::array<std::uint8_t, 22> arms_group = {
    TV_SWORD,  TV_SWORD,  TV_POLEARM, TV_POLEARM, TV_HAFTED, TV_HAFTED, TV_SOFT_ARMOR, TV_SOFT_ARMOR,
    TV_BOW,    TV_BOW,    TV_BOOTS,   TV_BOOTS,   TV_GLOVES, TV_GLOVES, TV_HELM,       TV_HELM,
    TV_SHIELD, TV_SHIELD, TV_CLOAK,   TV_CLOAK,   TV_DRAG_ARMOR, TV_SHOT,
};
// Scrolls, potions and devices, books and jewellery.
constexpr std::array<std::uint8_t, 16> magic_group = {
    TV_SCROLL, TV_SCROLL, TV_POTION, TV_POTION, TV_WAND,   TV_WAND,   TV_STAFF, TV_STAFF,
    TV_ROD,    TV_ROD,    TV_TALISMAN, TV_TALISMAN, TV_BOOK, TV_AMULET, TV_DUST, TV_RING,
};
// Sundries. Rolls 11 and 12 share the class of their neighbours (an
// instrument and a flask), so every roll names a class.
constexpr std::array<std::uint8_t, 17> sundries_group = {
    TV_SCROLL, TV_SCROLL, TV_POTION,     TV_POTION, TV_LIGHT, TV_LIGHT, TV_AMULET, TV_AMULET, TV_RING,
    TV_RING,   TV_INSTRUMENT, TV_INSTRUMENT, TV_FLASK, TV_FLASK, TV_CLOAK, TV_DUST, TV_SHOT,
};
static_assert(arms_group[20] == TV_DRAG_ARMOR && magic_group[12] == TV_BOOK && sundries_group[13] == TV_FLASK);

// Makes and drops one chest object of a class at a deeper level than the
// floor, as a good find.
void drop_chest_object(int y, int x, int tval)
{
    object_record o{};
    const int saved = object_level;
    object_level = player.depth + 10;
    const bool made = create_object_of_tval(&o, tval, true, false, false);
    object_level = saved;
    if (!made) return;
    set_origin(&o, ORIGIN_CHEST, 0, 0, 0);
    drop_object_near(o, -1, y, x);
}

// The quest chest's treasure: the quest item, its three marks drawn at random.
void drop_quest_item(int y, int x)
{
    const int k_idx = find_kind(TV_QUEST, 0);
    if (!k_idx) return;
    object_record o{};
    prepare_object(&o, k_idx);
    o.tohit = static_cast<std::int16_t>(random_below(11));
    o.toac = static_cast<std::int16_t>(random_below(14));
    o.prefix = static_cast<std::uint8_t>(random_below(11));
    mark_object_known(&o);
    set_origin(&o, ORIGIN_CHEST, 0, 0, 0);
    drop_object_near(o, -1, y, x);
}

} // namespace

int chest_group_size(int group)
{
    switch (group) {
    case 0: return static_cast<int>(arms_group.size());
    case 1: return static_cast<int>(magic_group.size());
    case 2: return static_cast<int>(sundries_group.size());
    default: return 0;
    }
}

int chest_tval(int group, int roll)
{
    if (roll < 0 || roll >= chest_group_size(group)) return 0;
    switch (group) {
    case 0: return arms_group[static_cast<std::size_t>(roll)];
    case 1: return magic_group[static_cast<std::size_t>(roll)];
    default: return sundries_group[static_cast<std::size_t>(roll)];
    }
}

void empty_chest(int y, int x)
{
    const int f = grid_feat[y][x];
    if (f != FEAT_CHEST && f != FEAT_QUEST_CHEST) return;
    set_grid_feat(y, x, FEAT_FLOOR);
    if (f == FEAT_QUEST_CHEST) {
        drop_quest_item(y, x);
        return;
    }
    const int count = 3 + random_below(3);
    const int group = random_below(3);
    for (int i = 0; i < count; i++) drop_chest_object(y, x, chest_tval(group, random_below(chest_group_size(group))));
}
