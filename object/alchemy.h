// Alchemy: what the character learns of the mixing recipes. The recipes and
// the mixing command are not in the game yet; until they are, drinking a
// potion teaches nothing.
#pragma once

#include "object/object.h"

// Called after a potion is drunk: the recipe that makes it may be learnt.
void learn_recipe_by_drinking(const object_record& potion);
