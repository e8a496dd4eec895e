// What the world tick and the monsters see of objects: the carried-object
// view and sensing, and monsters that pick up or refuse floor objects.
#include "tests/object/object_fixture.h"

#include "data/flag_names.h"
#include "data/monster_info.h"
#include "object/floor.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "world/tick.h"

using object_test::ObjectFixture;

namespace {

// Puts objects and monsters by hand into the fixture's plain room and checks what each side sees
// of the other. A pack sword is viewed, given a feeling and then learned. A monster is set on a
// pile and takes what it may, and another one changes its list slot and has to keep its hoard.
// Both monster tests write a record straight into monster_list, so they call init_monster_list
// first and blank the slot again at the end.
struct LinksTest : ObjectFixture {};

TEST_F(LinksTest, TickSeesAndSensesCarriedObjects)
{
    object_record sword = make(TV_SWORD, 1);
    sword.tohit = 4;
    const int slot = pack_add(sword);
    ASSERT_GE(slot, 0);
    carried_view v{};
    ASSERT_TRUE(carried_object(slot, &v));
    EXPECT_EQ(v.tval, TV_SWORD);
    EXPECT_FALSE(v.sensed);
    EXPECT_EQ(v.facts.to_hit, 4);
    EXPECT_EQ(v.label, 'a' + slot);
    EXPECT_FALSE(carried_object(INVEN_WIELD, &v)) << "an empty slot";
    // The feeling is stored in discount, the field that otherwise holds a price cut, so learning
    // the object has to clear it again.
    mark_sensed(slot, FEEL_GOOD);
    EXPECT_TRUE(inventory[static_cast<std::size_t>(slot)].ident & IDENT_SENSE);
    EXPECT_EQ(inventory[static_cast<std::size_t>(slot)].discount, FEEL_GOOD);
    learn_by_wear(slot);
    EXPECT_TRUE(object_is_known(inventory[static_cast<std::size_t>(slot)]));
    EXPECT_EQ(inventory[static_cast<std::size_t>(slot)].discount, 0) << "knowing drops the feeling";
}

TEST_F(LinksTest, MonstersTakeObjectsButNotArtifacts)
{
    const std::string lib = copy_runtime_lib();
    init_directories(lib.c_str());
    // The fixture compiles the object files alone, so the monster records have to be loaded here
    // before monster_head is read.
    for (const edit_file_step& step : edit_file_steps) {
        if (std::string_view(step.stem) != "monster") continue;
        char quit[256] = "";
        ASSERT_EQ(try_edit_file_step(step, CACHE_IGNORE, quit, sizeof quit), 0) << quit;
    }
    int race = 0;
    // The search starts at race 1, which leaves 0 free to mean that none was found.
    for (int r = 1; r < monster_head.record_count && !race; r++)
        if ((monster_info[r].flags[1] & MON2_TAKE_ITEM) && !(monster_info[r].flags[3] & MON4_EVIL)) race = r;
    ASSERT_GT(race, 0);
    init_monster_list();
    monster_record m{};
    m.r_idx = static_cast<std::int16_t>(race);
    m.pos_y = 3;
    m.pos_x = 3;
    monster_list[1] = m;
    // monster_max is one past the highest slot in use: a monster in slot 1 gives 2.
    monster_max = 2;

    add_to_pile(3, 3, make(TV_POTION, 1));
    object_record art = make(TV_SWORD, 1);
    art.a_idx = static_cast<std::uint8_t>(limits->first_normal_artifact);
    add_to_pile(3, 3, art);
    monster_meets_objects(1, 3, 3);
    ASSERT_NE(monster_list[1].first_held, 0);
    EXPECT_EQ(object_at(monster_list[1].first_held).tval, TV_POTION);
    EXPECT_EQ(object_at(monster_list[1].first_held).held_m_idx, 1);
    ASSERT_EQ(pile_count(3, 3), 1);
    EXPECT_TRUE(pile_has_artifact(3, 3)) << "artifacts are refused";

    hoard_drop_all(1);
    EXPECT_EQ(monster_list[1].first_held, 0);
    // Potion and artifact were two objects. A count of one shows that the hoard is deleted, not
    // laid back on the floor.
    EXPECT_EQ(object_count, 1);
    monster_list[1] = monster_record{};
}

TEST_F(LinksTest, ClosingAGapInTheMonsterListMovesTheHoardWithItsHolder)
{
    init_monster_list();
    // Slot 1 is free; the monster in slot 2 carries two objects.
    monster_record m{};
    m.r_idx = 1;
    m.pos_y = 4;
    m.pos_x = 5;
    monster_list[2] = m;
    // The grid's link is set by hand as well, because compaction must change it from 2 to 1.
    grid_monster[4][5] = 2;
    monster_max = 3;
    monster_count = 1;
    for (int n = 0; n < 2; n++) {
        // The two kinds differ so that they stay separate objects and the hoard is a chain of two.
        const int o = add_to_pile(4, 5, make(n ? TV_POTION : TV_SWORD, 1));
        ASSERT_GT(o, 0);
        ASSERT_EQ(monster_carry(2, o), o);
    }
    monster_list_compact(0);
    ASSERT_EQ(monster_max, 2);
    EXPECT_EQ(grid_monster[4][5], 1);
    int held = 0;
    for (int i = monster_list[1].first_held; i; i = object_at(i).next_o_idx, held++)
        EXPECT_EQ(object_at(i).held_m_idx, 1) << "object " << i << " names its new holder";
    EXPECT_EQ(held, 2);
    hoard_drop_all(1);
    monster_list[1] = monster_record{};
    grid_monster[4][5] = 0;
}

} // namespace
