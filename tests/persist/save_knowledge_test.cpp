// The savefile keeps what the character knows of the alchemy recipes and
// the squelch quality levels.
#include "tests/persist/save_fixture.h"

#include "object/alchemy.h"
#include "object/squelch.h"

TEST_F(SaveTest, RecipeKnowledgeAndSquelchLevelsAreKept)
{
    forget_recipes();
    set_recipe_known_bits(31, 1);
    set_recipe_known_bits(40, 3);
    squelch_levels.fill(0);
    squelch_levels[0] = SQUELCH_GOOD;
    squelch_levels[20] = SQUELCH_CURSED;
    player.dead = true;  // the character part alone
    ASSERT_TRUE(save_character());
    forget_recipes();
    squelch_levels.fill(4);
    bool loaded = false;
    ASSERT_TRUE(load_character(&loaded));
    EXPECT_EQ(recipe_known_bits(31), 1);
    EXPECT_EQ(recipe_known_bits(40), 3);
    EXPECT_EQ(recipe_known_bits(0), 0);
    EXPECT_EQ(squelch_levels[0], SQUELCH_GOOD);
    EXPECT_EQ(squelch_levels[20], SQUELCH_CURSED);
    EXPECT_EQ(squelch_levels[1], 0);
    forget_recipes();
    squelch_levels.fill(0);
}
