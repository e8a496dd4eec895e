// The effects that hurt the character who sets them off: sickness, poison,
// blindness, confusion, terror, slowness, paralysis, visions, disease,
// deformity, taint, lost statistics and experience, and the deadly ones.
#include <array>

#include "core/random.h"
#include "data/effect_names.h"
#include "monster/blows.h"
#include "monster/death.h"
#include "object/effect_family.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/message.h"
#include "world/game.h"
#include "world/spells.h"

namespace {

void effect_text(const char* text) { message_print(MSG_EFFECT, 0, text); }

// Every statistic drained for good by an amount, sustains ignored.
void drain_all(int amount)
{
    for (int s = 0; s < PY_STAT_COUNT; s++) drain_stat(s, amount, true, false);
}

// Scrambles the statistics three times, then shifts height by -5 to +5 and weight by -10 to +10.
// The window flag is set because height and weight are written directly.
void deform()
{
    effect_text("肉体が歪んでいくのを感じる。");
    for (int i = 0; i < 3; i++) scramble_stats();
    int height = player.height + random_below(11) - 5;
    // Height never drops below 20: 22 with a shift of -5 would be 17 and becomes 20.
    player.height = static_cast<std::int16_t>(height < 20 ? 20 : height);
    player.weight = static_cast<std::int16_t>(player.weight + random_below(21) - 10);
    player.pending_window |= PW_PLAYER_0;
}

} // namespace

// The result is always true, so these effects are always used up; whether the player noticed
// anything is told only by r.noticed.
bool harm_family(effect_request& r)
{
    const int e = r.effect;
    // Starts as true for the cases that always print a text; the cases that can be resisted
    // overwrite it.
    bool seen = true;
    // The six numbers must run in the order of the statistics, since the offset from
    // EFFECT_LOSE_STR is used as the statistic's index. The two flags are the reverse of those in
    // drain_all, so sustains count here and the loss is not for good.
    if (e >= EFFECT_LOSE_STR && e <= EFFECT_LOSE_CHR) {
        r.noticed = drain_stat(e - EFFECT_LOSE_STR, 1, false, true);
        return true;
    }
    switch (e) {
    case EFFECT_NAUSEA:
        effect_text("うぇ！思わず吐いてしまった。");
        set_food(99);
        set_poisoned(0);
        set_paralyzed(player.paralyzed + 4);
        break;
    case EFFECT_POISON_SELF:
        // The tests run from left to right and stop at the first protection, so the timer is
        // touched only when all of them fail. The new time, 10 to 24 here, is added to what is
        // left; the cases below follow the same pattern with their own ranges.
        seen = !player.no_poison && !partial_resist_roll(RES_POIS) && set_poisoned(player.poisoned + 10 + random_below(15));
        break;
    case EFFECT_BLIND_SELF:
        seen = !player.no_blind && set_blind(player.blind + 200 + random_below(150));
        break;
    case EFFECT_CONFUSE_SELF:
        seen = !player.no_conf && set_confused(player.confused + 20 + random_below(10));
        break;
    case EFFECT_SCARE_SELF:
        seen = !player.bravery && set_afraid(player.afraid + 20 + random_below(10));
        break;
    case EFFECT_SLOW_SELF:
        // No protection is tested here, unlike paralysis below; 16 to 40 is added.
        seen = set_slow(player.slow + 16 + random_below(25));
        break;
    case EFFECT_PARALYZE:
        seen = !player.free_action && set_paralyzed(player.paralyzed + 6 + random_below(8));
        break;
    case EFFECT_HALLUCINATE:
        seen = !partial_resist_roll(RES_CHAOS) && set_image(player.image + 250 + random_below(250));
        break;
    case EFFECT_DISEASE:
        seen = !player.no_disease && !partial_resist_roll(RES_DISEASE) &&
               set_diseased(player.diseased + 80 + random_below(30));
        break;
    case EFFECT_DEFORM:
        deform();
        break;
    case EFFECT_TAINT:
        // A running blessing blocks the taint entirely; otherwise 150 to 249 is added.
        seen = player.blessed <= 0 && set_taint(player.taint + 150 + random_below(100));
        break;
    case EFFECT_AMNESIA:
        seen = forget_knowledge();
        if (seen) effect_text("記憶が薄れてしまった。");
        break;
    case EFFECT_LOSE_EXP:
        // With life_hold or no experience to lose, nothing happens and nothing is noticed.
        // Otherwise a quarter goes: 1000 loses 250.
        if (player.life_hold || player.exp < 1) {
            seen = false;
            break;
        }
        effect_text("過去の記憶が薄れていく気がする。");
        remove_experience(player.exp / 4);
        break;
    case EFFECT_RUINATION:
        effect_text("身も心も弱ってきて、精気が抜けていくようだ。");
        // 10 to 100 damage comes first, then every statistic drops by 3.
        take_damage(roll_dice(10, 10), "破滅");
        drain_all(3);
        break;
    case EFFECT_DETONATE:
        effect_text("体の中で激しい爆発が起きた！");
        take_damage(roll_dice(50, 20), "爆発");
        set_stun(player.stun + 75);
        set_cut(player.cut + 5000);
        break;
    case EFFECT_KILL_SELF:
        effect_text("死の予感が体中を駆けめぐった。");
        take_damage(5000, "ひどい失敗");
        break;
    default:
        seen = false;
        break;
    }
    r.noticed = seen;
    return true;
}
