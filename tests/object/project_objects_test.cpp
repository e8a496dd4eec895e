// Projections against objects: floor piles burnt, broken or left alone
// (artifacts, unseen objects), and the element strikes on the character's
// pack and worn items.
#include "tests/object/object_fixture.h"
#include "world/project.h"

namespace {

using object_test::ObjectFixture;
using pk = projection_kind;

// Fires projections at one floor grid two steps east of the player, and calls the strikes on the
// character directly. The results are read from the piles, the inventory and the messages. drop
// lays an object on that grid and chooses whether the player has seen it, and burst sets off a
// projection there that belongs to nobody. The result of burst tells whether something was
// noticed, not whether something was destroyed: an unseen scroll burns and burst still returns
// false.
struct ProjectObjectTest : ObjectFixture {
    void SetUp() override
    {
        ObjectFixture::SetUp();
        settings.delay_factor = 0;
        // With this many hit points a strike of 100 leaves the character well alive, and the loss
        // can be read off exactly.
        player.hp = player.max_hp = 5000;
    }
    // An object of the kind on the floor at (5, 12), seen or not.
    int drop(const object_record& o, bool seen)
    {
        const int o_idx = add_to_pile(5, 12, o);
        // add_to_pile returns 0 when the grid takes nothing, and then there is no object to mark.
        if (o_idx) object_at(o_idx).marked = seen;
        return o_idx;
    }
    bool burst(pk kind) { return fire_projection(WHO_NOBODY, 0, 5, 12, 50, kind, proj_item | proj_kill); }
    // The first artifact whose base kind burns.
    static object_record burning_artifact()
    {
        for (int a = 1; a < artifact_head.record_count; a++) {
            const artifact_entry& art = artifact_info[a];
            const int k = find_kind(art.tval, art.sval);
            if (k <= 0) continue;
            object_record o{};
            prepare_object(&o, k);
            o.a_idx = static_cast<std::uint8_t>(a);
            // An artifact has no material of its own here, so its base kind is prepared first and
            // then asked whether it would be harmed.
            if (material_harmed(object_material(o), 3)) return o;
        }
        // ADD_FAILURE records the failure but does not leave the function, so an empty record is
        // still returned.
        ADD_FAILURE() << "no artifact of a burning material";
        return {};
    }
};

TEST_F(ProjectObjectTest, FireBurnsAFloorScrollButNotAnArtifact)
{
    const object_record scroll = make(TV_SCROLL, 0);
    const object_record artifact = burning_artifact();
    const int s = drop(scroll, true);
    const int a = drop(artifact, true);
    ASSERT_TRUE(s && a);
    // Both names are taken before the burst, because the scroll's record is gone afterwards.
    const std::string scroll_name = name(scroll);
    const std::string artifact_name = name(object_at(a));
    EXPECT_TRUE(burst(pk::fire));
    EXPECT_TRUE(said(("床上の" + scroll_name + "が燃え上がった！").c_str(), 6));
    EXPECT_TRUE(said(("しかし床上の" + artifact_name + "には影響がなかった！").c_str(), 6));
    EXPECT_EQ(pile_count(5, 12), 1);
    EXPECT_EQ(grid_object[5][12], a);

    // Cold leaves paper alone; an unseen scroll burns without a word.
    const int cold = drop(scroll, true);
    init_messages();
    EXPECT_FALSE(burst(pk::cold));
    EXPECT_EQ(pile_count(5, 12), 2);
    // The seen scroll has to go first, or the unseen one could stack with it.
    remove_object(cold);
    drop(scroll, false);
    EXPECT_FALSE(burst(pk::fire));
    EXPECT_EQ(pile_count(5, 12), 1);
    EXPECT_EQ(message_count(), 0);
}

TEST_F(ProjectObjectTest, LightningAndPlasmaBreakTheSameRingWithDifferentWords)
{
    const object_record ring = make(TV_RING, 0);
    // Both elements must meet the same material, so that the difference in wording comes from the
    // element alone.
    ASSERT_EQ(object_material(ring), 13);
    struct ring_case {
        pk kind;
        const char* note;
    } cases[] = {{pk::lightning, "砕け散った！"}, {pk::plasma, "壊れた！"}};
    for (const ring_case& c : cases) {
        remove_pile(5, 12);
        drop(ring, true);
        init_messages();
        EXPECT_TRUE(burst(c.kind));
        EXPECT_EQ(last_message(), "床上の" + name(ring) + "が" + c.note);
        EXPECT_EQ(pile_count(5, 12), 0);
    }
}

TEST_F(ProjectObjectTest, FireOnTheCharacterBurnsPartOfThePackUnlessResisted)
{
    // Damage 100: at most two stacks are struck, each unit by a chance of 6
    // in 100 (then 5 for the second).
    for (int sval : {0, 1, 2, 3, 4}) pack_add(make(TV_SCROLL, sval, 99));
    auto units = [] {
        int n = 0;
        for (int s = 0; s < INVEN_PACK; s++) n += inventory[static_cast<std::size_t>(s)].number;
        return n;
    };
    auto stacks_hit = [] {
        int n = 0;
        // An empty slot has number 0 and would pass for a struck stack, so kind is checked as
        // well.
        for (int s = 0; s < INVEN_PACK; s++)
            if (inventory[static_cast<std::size_t>(s)].kind && inventory[static_cast<std::size_t>(s)].number < 99) n++;
        return n;
    };
    player.resist[RES_FIRE] = 100;
    fire_strike(100, "炎");
    EXPECT_EQ(units(), 5 * 99) << "full resistance spares the pack";
    EXPECT_EQ(player.hp, 5000);

    player.resist[RES_FIRE] = 0;
    init_messages();
    fire_strike(100, "炎");
    EXPECT_EQ(player.hp, 4900);
    // About 6 of the first 99 scrolls and 5 of the second are expected to burn, 11 in all. The
    // bounds of 1 and 40 leave wide room around that.
    const int burnt = 5 * 99 - units();
    EXPECT_GE(burnt, 1);
    EXPECT_LE(burnt, 40);
    EXPECT_GE(stacks_hit(), 1);
    EXPECT_LE(stacks_hit(), 2);
    EXPECT_NE(last_message().find("いくつか燃え上がった！"), std::string::npos);
}

TEST_F(ProjectObjectTest, DisenchantmentLowersAWornItemsBonus)
{
    object_record armour = make(TV_SOFT_ARMOR, 1);
    armour.toac = 10;
    inventory[INVEN_BODY] = armour;
    int struck = 0;
    // The loop ends at the first hit, so the bonus of 10 is lowered once, by one or two points. At
    // one slot in eight, 40 tries would all miss about once in 200 runs, and the fixture's fixed
    // seed makes the outcome repeatable.
    for (int i = 0; i < 40 && !struck; i++)
        if (disenchant_equipment()) struck++;
    ASSERT_EQ(struck, 1) << "the body armour is one slot of eight";
    EXPECT_GE(inventory[INVEN_BODY].toac, 8);
    EXPECT_LE(inventory[INVEN_BODY].toac, 9);
    EXPECT_NE(last_message().find("劣化した！"), std::string::npos);
    // With no bonus left there is nothing to lower.
    inventory[INVEN_BODY].toac = 0;
    for (int i = 0; i < 40; i++) EXPECT_FALSE(disenchant_equipment());
}

} // namespace
