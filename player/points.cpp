// Maximum hit points and spell points, recomputed when the level, the
// statistics or the equipment change.
#include "player/points.h"

#include <algorithm>

#include "data/flag_names.h"
#include "player/bonus.h"
#include "ui/message.h"

// Both recompute functions follow one path: they derive a base from the level and a statistic
// table, add the equipment share, clamp to what 16 bits hold, and stop if the maximum is
// unchanged. Otherwise they store it, cut the current points down to it and queue redraws. The
// mana side takes its multiplier from the book helpers. While this flag is set, a rise is also
// announced.
bool level_gain_announce = false;

namespace {

// The percentage bonus of a MANA or HEALTH item: at least 10 per point
// above zero, at most 10 per point below.
int equipment_share(int base, int points)
{
    // Five percent per point, with 10 per point as the floor: base 100 and 2 points give 10,
    // raised to 20, while base 300 gives 30.
    int extra = base * points * 5 / 100;
    if (points > 0) extra = std::max(extra, 10 * points);
    if (points < 0) extra = std::min(extra, 10 * points);
    return extra;
}

void redraw_sheets() { player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1; }

} // namespace

bool class_uses_books()
{
    if (!character_tables_ready()) return false;
    const p_class_entry& cls = player_class();
    for (int b = 0; b < PY_BOOK_COUNT; b++)
        if (cls.books[b]) return true;
    return false;
}

int spell_levels()
{
    if (!character_tables_ready()) return 0;
    const p_class_entry& cls = player_class();
    if (cls.flags & CLASSFLAG_MUSIC) return player.lev;
    // Starting from 0 discards books above the player's level: level 10 with factor 5 gives 6,
    // level 3 gives -1.
    int best = 0;
    for (int b = 0; b < PY_BOOK_COUNT; b++)
        if (cls.books[b]) best = std::max(best, player.lev - cls.book_factor[b] + 1);
    return best;
}

void recompute_hitpoints()
{
    int c = con_hp_table[stat_index_of(player.stat_effective[A_CON])];
    int bonus = 0;
    if (c < -1) {
        // A level never loses more than it gained.
        for (int i = 0; i < player.lev; i++) {
            int gain = player.hp_table[i] - (i ? player.hp_table[i - 1] : 0);
            if (gain + c < 0)
                bonus -= gain;
            else
                bonus += c;
        }
    } else {
        bonus = c * player.lev;
    }
    int lev = std::clamp<int>(player.lev, 1, PY_MAX_LEVEL);
    // hp_table holds running totals, so one entry covers all levels so far. The bonus counts
    // quarter points: 50 becomes 53 / 4 = 13.
    int mhp = player.hp_table[lev - 1] + (bonus + 3) / 4;
    mhp = std::max(mhp, player.lev + 1);
    if (player.health_bonus) mhp += equipment_share(mhp, player.health_bonus);
    mhp = std::clamp(mhp, 1, 32767);

    if (mhp == player.max_hp) return;
    if (level_gain_announce && mhp > player.max_hp)
        message_format(MSG_LEVEL, 0, "最大ヒット・ポイントが %d 増加した！", mhp - player.max_hp);
    player.max_hp = static_cast<std::int16_t>(mhp);
    // The fraction is dropped too, so current points cannot stand above the maximum.
    if (player.hp >= mhp) {
        player.hp = static_cast<std::int16_t>(mhp);
        player.hp_frac = 0;
    }
    player.pending_redraw |= PR_HP;
    redraw_sheets();
}

void recompute_mana()
{
    if (!character_tables_ready()) return;
    const p_class_entry& cls = player_class();
    if (!class_uses_books() && !(cls.flags & CLASSFLAG_MUSIC)) return;
    int s = (stat_index_of(player.stat_effective[cls.spell_stat1]) +
             stat_index_of(player.stat_effective[cls.spell_stat2])) / 2;
    int levels = spell_levels();
    int msp = (cls.flags & CLASSFLAG_EXTRA_MANA) ? (mana_table[s] + extra_mana_table[s]) * levels / 25
                                                  : mana_table[s] * levels / 25;
    // Table value 50 with 10 levels gives 20, then 21; zero stays zero.
    if (msp) msp++;
    // Even a base of 0 gains 10 per positive point here.
    if (player.mana_bonus) msp += equipment_share(msp, player.mana_bonus);
    msp = std::clamp(msp, 0, 32767);

    if (msp == player.max_sp) return;
    if (level_gain_announce && msp > player.max_sp)
        message_format(MSG_LEVEL, 0, "最大マジック・ポイントが %d 増加した！", msp - player.max_sp);
    player.max_sp = static_cast<std::int16_t>(msp);
    if (player.sp >= msp) {
        player.sp = static_cast<std::int16_t>(msp);
        player.sp_frac = 0;
    }
    player.pending_redraw |= PR_MANA;
    redraw_sheets();
}
