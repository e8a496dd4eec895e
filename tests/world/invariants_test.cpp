// The checks the soak player runs after every game turn: a generated level
// with its monsters, objects and traps holds together, and each way the
// lists and grids can disagree is named.
#include "tests/persist/save_fixture.h"

#include "world/invariants.h"

namespace {

using InvariantTest = SaveTest;

// The first monster carrying nothing, and the first floor object.
int some_monster()
{
    // Slot 0 is no monster, so a return of 0 means none was found. Repeated calls give the same
    // slot as long as the list is unchanged, which the damage cases rely on.
    for (int i = 1; i < monster_max; i++)
        if (monster_list[i].r_idx) return i;
    return 0;
}
int some_floor_object()
{
    // Kind 0 is a free slot, and an object with a holder lies in a monster's hoard rather than on
    // the floor.
    for (int i = 1; i < object_max; i++)
        if (object_list[i].kind && !object_list[i].held_m_idx) return i;
    return 0;
}

TEST_F(InvariantTest, AGeneratedLevelHoldsTogetherAndEachDisagreementIsNamed)
{
    const struct {
        const char* what;
        void (*damage)();
        const char* named; // in the fault's words
    } cases[] = {
        {"the player in a wall", [] { grid_feat[player.pos_y][player.pos_x] = FEAT_WALL_EXTRA; }, "the player stands on feature"},
        {"hit points above the maximum", [] { player.hp = static_cast<std::int16_t>(player.max_hp + 1); }, "hit points"},
        {"negative gold", [] { player.gold = -1; }, "gold -1 below zero"},
        {"a monster its grid does not name", [] {
             // The record keeps its position while the grid forgets it, so the two disagree.
             const monster_record& m = monster_list[some_monster()];
             grid_monster[m.pos_y][m.pos_x] = 0;
         },
         "whose grid names 0"},
        {"a grid naming a free slot", [] {
             const monster_record& m = monster_list[some_monster()];
             monster_list[some_monster()] = monster_record{};
             // The count goes down with the wiped record, so it still fits the list and the fault
             // left over is the grid naming a free slot.
             monster_count--;
             (void)m;
         },
         "which is not in the list"},
        {"an object in no pile", [] {
             // The grid's pile now starts at the object after this one, whose own record stays
             // live.
             const object_record& o = object_list[some_floor_object()];
             grid_object[o.pos_y][o.pos_x] = o.next_o_idx;
         },
         "is in no pile and no hoard"},
        {"a floor object naming a holder", [] { object_list[some_floor_object()].held_m_idx = 1; }, "names holder 1"},
        {"a miscounted object list", [] { object_count++; }, "live objects, object_count"},
        {"a stack of none in the pack", [] { inventory[0].number = 0; }, "pack slot 0 holds a stack of 0"},
    };
    // The damage is never undone, so each case builds its own character and game and wipes them
    // afterwards.
    for (const auto& c : cases) {
        make_character();
        make_game();
        ASSERT_GT(some_monster(), 0);
        ASSERT_GT(some_floor_object(), 0);
        // The intact game must pass first, or the fault found below might not come from the
        // damage.
        EXPECT_EQ(game_invariant_fault(), nullptr) << "before: " << game_invariant_fault();
        c.damage();
        const char* fault = game_invariant_fault();
        // Fatal, because strstr must not be given a null pointer. The match is on a part of the
        // text, as slot numbers and the like vary.
        ASSERT_NE(fault, nullptr) << c.what;
        EXPECT_NE(std::strstr(fault, c.named), nullptr) << c.what << ": " << fault;
        wipe_game();
    }
}

} // namespace
