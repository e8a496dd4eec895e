// Making a new character. Until the creation screens exist, a new game
// starts with a plain character of normal speed and a few hit points.
#include "player/birth.h"

#include "core/text.h"
#include "player/player.h"
#include "ui/options.h"

void player_birth()
{
    player_record fresh{};
    player = fresh;
    player.lev = player.level_max = 1;
    player.max_hp = player.hp = 10;
    player.speed = 110;
    player.food = 5000;
    copy_bounded(player.cause_of_death, "(元気に生きている)", sizeof(player.cause_of_death));
    if (!settings.full_name[0]) copy_bounded(settings.full_name, "PLAYER", sizeof(settings.full_name));
}
