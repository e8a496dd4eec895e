// The slow monster pass every ten game turns: regeneration, bleeding and
// poison, recovery from stun, confusion, blindness, fear and calm, speed
// drifting back, and falling asleep again far from the player.
#include <algorithm>

#include "core/random.h"
#include "monster/combat.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/game.h"

namespace {

// Calm wears off faster before a plain face: by charisma 0-30.
constexpr std::array<int, 31> calm_table = {15, 12, 10, 8, 8, 7, 7, 6, 6, 5, 5, 5, 4, 4, 4, 4,
                                            3,  3,  2,  2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void note_recovery(int m_idx, const monster_record& m, const char* text)
{
    if (m.visible) monster_message(m_idx, MSG_MONSTER, text);
}

// Lowers a timer by a step; true when it reached 0 just now.
template <typename T>
bool wear_off(T& timer, int step)
{
    if (!timer) return false;
    timer = static_cast<T>(timer > step ? timer - step : 0);
    return timer == 0;
}

} // namespace

void monster_upkeep()
{
    if (!monster_list || game_turn % 10 != 0 || player.leave_level) return;
    int charisma = std::min<int>(player.stat_effective[A_CHR], 30);
    // Which of the slower cycles this turn begins, worked out once for the pass.
    const bool turn50 = game_turn % 50 == 0, turn100 = game_turn % 100 == 0, turn1000 = game_turn % 1000 == 0;
    for (int i = monster_max - 1; i >= 1; i--) {
        monster_record& m = monster_list[i];
        if (!m.r_idx) continue;
        // Off the fifty-turn cycles only the timers below do anything.
        if (!turn50 && !(m.bleeding | m.poison | m.stun | m.confusion | m.blindness | m.fear | m.calm)) continue;
        const monster_entry& r = effective_race(m);

        if (m.hp < m.max_hp && ((r.flags[1] & MON2_REGENERATE) ? turn50 : turn100)) {
            m.hp = static_cast<std::int16_t>(std::min<int>(m.max_hp, m.hp + std::max(1, m.max_hp / 100)));
            if (player.health_who == i) player.pending_redraw |= PR_HEALTH;
        }

        if (m.bleeding) {
            int d = std::min<int>(m.max_hp / 50 + 1, m.bleeding);
            if (damage_monster(i, d, "は出血多量で死んだ。")) continue;
            if (wear_off(m.bleeding, d)) note_recovery(i, m, "%^sの出血が止まった。");
        }

        if (m.poison) {
            int d = std::max(m.poison / 10, 1);
            if (damage_monster(i, d, "は毒で死んだ。")) return;
            if (wear_off(m.poison, d)) note_recovery(i, m, "%^sはもう毒に冒されていない。");
        }

        if (m.stun) {
            int step = random_below(5000) < r.level * r.level - m.stun ? m.stun : 1;
            if (wear_off(m.stun, step)) note_recovery(i, m, "%^sは朦朧状態から立ち直った。");
        }
        if (m.confusion && wear_off(m.confusion, 1 + random_below(r.level / 10 + 1)))
            note_recovery(i, m, "%^sは混乱から立ち直った。");
        if (m.blindness && wear_off(m.blindness, 1 + random_below(r.level / 10 + 1)))
            note_recovery(i, m, "%^sは目が見えるようになった。");
        if (m.fear && wear_off(m.fear, 1 + random_below(r.level / 10 + 1)))
            note_recovery(i, m, "%^sは勇気を取り戻した。");
        if (m.calm) {
            int step = 1 + random_below(r.level / 10 + calm_table[static_cast<std::size_t>(std::max(charisma, 0))]);
            if (player.aggravate) step = m.calm;
            if (wear_off(m.calm, step)) note_recovery(i, m, "%^sはもう穏やかでなくなった。");
        }

        if (turn100 && m.speed != m.base_speed) m.speed += m.speed < m.base_speed ? 1 : -1;

        if (turn1000 && m.distance > r.vision && !(grid_flags[m.pos_y][m.pos_x] & grid_in_view) &&
            m.sleep < 2 * r.sleep) {
            int chance = (r.flags[0] & MON1_STUPID) ? 33 : (r.flags[0] & MON1_SMART) ? 10 : 20;
            if (random_below(100) < chance)
                m.sleep = static_cast<std::uint16_t>(2 * r.sleep + 1 + random_below(10 * r.sleep));
        }
    }
}
