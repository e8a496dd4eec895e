// Alchemy's recipes. No recipe exists yet, so drinking learns none.
#include "object/alchemy.h"

void learn_recipe_by_drinking(const object_record&) {}
