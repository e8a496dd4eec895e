// Looking up the numbered effects by name.
#include "data/effect_names.h"

effect_index find_effect(std::string_view name)
{
    if (name.empty()) return EFFECT_NONE;
    for (std::size_t i = 1; i < effect_names.size(); i++)
        if (name == effect_names[i]) return static_cast<effect_index>(i);
    return EFFECT_NONE;
}
