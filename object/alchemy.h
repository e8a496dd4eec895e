// Alchemy: the recipe of every potion (two other potions that brew it),
// dealt once per game from the alchemy seed, what the character knows of
// them, the mix command and the list of known recipes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "object/object.h"

inline constexpr int RECIPE_COUNT = 64; // one per potion subclass 0-63

struct recipe_entry {
    std::uint8_t first;        // subclass of the first ingredient
    std::uint8_t first_known;  // 0 or 1
    std::uint8_t second;       // subclass of the second ingredient
    std::uint8_t second_known; // 0 or 1
};
static_assert(sizeof(recipe_entry) == 4);

// The ingredients are dealt per game; the known marks belong to the character.
extern std::array<recipe_entry, RECIPE_COUNT> recipe_table;

// Deals the ingredients from alchemy_seed without disturbing the game's
// sequence; the known marks are kept. A subclass without a potion kind,
// or one the data offers no acceptable pair for, gets itself twice, which
// two different potions never match.
void deal_recipes();
// Forgets every known ingredient (a new character).
void forget_recipes();
// The known marks as the savefile keeps them: bit 0 the first ingredient,
// bit 1 the second.
std::uint8_t recipe_known_bits(int sval);
void set_recipe_known_bits(int sval, std::uint8_t bits);

// The potion kind of a subclass, 0 for none.
int potion_kind(int sval);

// Called after a potion is drunk: one of its ingredients may be learnt.
void learn_recipe_by_drinking(const object_record& potion);
// "%s = %s + %s" for the recipe of a potion subclass; false (and an empty
// text) when no potion kind has that subclass.
bool recipe_text(char* buf, std::size_t size, int sval);
// The lines of the known-recipe list (" %s" each), in subclass order.
std::vector<std::string> known_recipe_lines();
// The list in the text viewer, titled "既知の錬金術の組合せ".
void show_known_recipes();

// The mix command ("x").
void mix_potions();
