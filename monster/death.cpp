// Damage to monsters and what a kill brings: the death message, experience,
// carried objects and treasure dropped, and the character's level changes.
#include "monster/death.h"

#include <algorithm>
#include <cstring>

#include "core/random.h"
#include "core/text.h"
#include "data/monster_info.h"
#include "data/player_info.h"
#include "monster/monster.h"
#include "object/floor.h"
#include "object/object.h"
#include "player/player.h"
#include "player/points.h"
#include "player/tables.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"
#include "world/cave.h"
#include "world/generate.h"
#include "world/view.h"

namespace {

// Applies damage to monsters and settles what a kill brings. damage_monster pays experience, calls
// on_monster_death for loot and quests while the record is still valid, and removes the monster
// last. Experience changes made here pass through settle_experience_level, which clamps both
// totals to this limit and then moves the character's level step by step, flushing pending updates
// after each one. Player state and the global object level are shared by these steps, so their
// order matters.
constexpr std::int32_t exp_limit = 99999999;

// Turns thousandths of a point into the 1/65536 fraction and adds it; a
// carry past a whole point is returned.
int add_exp_fraction(std::int32_t thousandths)
{
    // Scales by 65536 / 1000: 250 thousandths become 16384. Added to a stored fraction of 60000
    // that makes 76384, so 1 is carried out and 10848 remains. Small kills thus add up instead of
    // being rounded away.
    std::uint32_t add = static_cast<std::uint32_t>(thousandths) * 65536u / 1000u;
    std::uint32_t sum = player.exp_fraction + add;
    player.exp_fraction = static_cast<std::uint16_t>(sum & 0xFFFFu);
    return static_cast<int>(sum >> 16);
}

void kill_message(const monster_record& m, const char* note)
{
    char name[80];
    describe_monster(name, sizeof name, m, 0);
    // The first match wins: a duplicate dissolves even if a note was given, and a note replaces
    // the wording for unseen, unliving and living monsters.
    if (m.mflags & MFLAG_DUPLICATE)
        message_format(MSG_KILL, 0, "%^sの複製が溶けて消え去った。", name);
    else if (note)
        message_format(MSG_KILL, 0, "%^s%s", name, note);
    else if (!m.visible)
        message_format(MSG_KILL, 0, "%sを殺した。", name);
    else if (!monster_is_living(true, m))
        message_format(MSG_KILL, 0, "%sを倒した。", name);
    else
        message_format(MSG_KILL, 0, "%sを葬り去った。", name);
}

// Drops one made object with the monster's origin (seen or unseen).
void drop_made(object_record& o, const monster_record& m, bool seen, int y, int x)
{
    // The origin is stamped before the drop, as the object is handed over on the next line.
    set_origin(&o, seen ? ORIGIN_DROP : ORIGIN_DROP_UNSEEN, m.r_idx, m.ego_idx, m.u_idx);
    drop_object_near(o, -1, y, x);
}

void drop_chosen_artifact(int tval, int sval, int a_idx, int y, int x)
{
    int k = find_kind(tval, sval);
    // An unknown kind drops nothing and reports nothing.
    if (k <= 0) return;
    object_record o{};
    prepare_object(&o, k);
    // Set ahead of add_magic, which therefore works on a record already marked with this artifact.
    // The number has to fit in eight bits.
    o.a_idx = static_cast<std::uint8_t>(a_idx);
    add_magic(&o, -1, true, true, true, false);
    o.origin = ORIGIN_VICTORY;
    drop_object_near(o, -1, y, x);
}

// The level requests that follow a level change.
void request_level_redraw()
{
    // This only queues work; the caller must call flush_pending for the new level to take effect.
    player.pending_update |= PU_BONUS | PU_HP | PU_MANA | PU_SPELLS;
    player.pending_redraw |= PR_TITLE | PR_LEV | PR_EXP;
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
}

} // namespace

// Demons, the undead and a set of symbols never count as living. The strict form, used for kill
// messages and health words, also rules out plants and four more symbols.
bool monster_is_living(bool strict, const monster_record& m)
{
    const monster_entry& race = effective_race(m);
    if (race.flags[3] & (MON4_DEMON | MON4_UNDEAD)) return false;
    char symbol = static_cast<char>(race.default_char);
    // The test for a zero symbol is needed because strchr also finds the terminating null, so a
    // race without a symbol would count as not living.
    if (symbol && std::strchr("Av$!?=.|~[]", symbol)) return false;
    if (strict) {
        if (race.flags[3] & MON4_PLANT) return false;
        if (symbol && std::strchr("eEQw", symbol)) return false;
    }
    return true;
}

// Divides the race's value, scaled by the ego percentage, by the character's level, and keeps the
// remainder as thousandths. A value of 100 at 150% is 150; at level 20 that gives 7 whole points
// and 500 thousandths.
kill_experience monster_exp(int r_idx, int ego_idx, int u_idx)
{
    const monster_entry& race = effective_race(r_idx, u_idx);
    std::int64_t v = race.exp;
    if (ego_idx > 0) v = v * ego_mon_info[ego_idx].exp_percent / 100;
    // A level below 1 counts as 1, which avoids a division by zero.
    std::int64_t d = player.lev > 0 ? player.lev : 1;
    // For characters of the angel form group, a non-unique monster that is not evil is worth half.
    if (u_idx == 0 && p_race_info && p_race_info[player.race].form_group == FORM_ANGEL && !(race.flags[3] & MON4_EVIL)) d *= 2;
    return {static_cast<std::int32_t>(v / d), static_cast<std::int32_t>((v % d) * 1000 / d)};
}

// Returns true when the monster died, and by then it has been removed, so callers must not use its
// record afterwards. The fear flag works both ways: set on entry it forces fright unless the race
// is immune, and on return it tells whether fear began. Null is accepted and replaced by a local
// flag.
bool damage_monster(int m_idx, int dam, bool* fear, const char* note)
{
    bool local_fear = false;
    if (!fear) fear = &local_fear;
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return false;
    if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
    // Any call wakes the monster and ends its calm, even with zero damage.
    m->sleep = 0;
    m->calm = 0;
    m->hp = static_cast<std::int16_t>(m->hp - dam);

    // Death needs hit points below zero; a monster at exactly 0 is still alive.
    if (m->hp < 0) {
        kill_message(*m, note);
        // Worked out before add_experience runs, since the award depends on the character's level
        // and that call may raise it.
        kill_experience e = monster_exp(m->r_idx, m->ego_idx, m->u_idx);
        std::int32_t whole = e.whole + add_exp_fraction(e.thousandths);
        add_experience(whole);
        // Must come before remove_monster, because it reads the position, the carried objects and
        // the race from the record.
        on_monster_death(m_idx);
        if (m->u_idx) {
            unique_info[m->u_idx].unique_dead = 1;
            if (unique_info[m->u_idx].level > 0) player.fame = static_cast<std::int16_t>(player.fame + 1);
        }
        // A unique's death is remembered even if it was not seen.
        if (m->visible || m->u_idx) memory_learn(*m, LEARN_KILL, 0, true);
        remove_monster(m_idx);
        *fear = false;
        player.pending_window |= PW_MONLIST;
        return true;
    }

    if (m->fear > 0 && dam > 0) {
        // A frightened monster loses 1 to dam turns of fear when hurt. With fear 10 and a roll of
        // 4 it keeps 6; a roll of 10 or more restores its courage, and the next block may then
        // frighten it again.
        int r = random_below(dam) + 1;
        if (r < m->fear) {
            m->fear = static_cast<std::uint8_t>(m->fear - r);
        } else {
            m->fear = 0;
            *fear = false;
        }
    }

    if (m->fear == 0 && !(effective_race(*m).flags[2] & MON3_NO_FEAR)) {
        int p = m->max_hp > 0 ? 100 * m->hp / m->max_hp : 0;
        // At 10% health or less the chance climbs as health falls: 5 at 10%, 55 at 5%, and certain
        // at 0%.
        int chance = (dam > 0 && p <= 10) ? 105 - 10 * p : 0;
        // The hit points already have the damage taken off, so this means a blow that took at
        // least as much as it left. It raises the chance to 80.
        if (dam >= m->hp && chance < 80) chance = 80;
        if (*fear) chance = 100;
        if (random_below(100) < chance) {
            *fear = true;
            // A heavy blow that leaves more than 7% health adds 20 turns. Otherwise the addition
            // grows as health falls: at 3% it is 40, for 41 to 50 turns in all.
            int extra = (dam >= m->hp && p > 7) ? 20 : (11 - p) * 5;
            // A lightly hurt monster frightened by the hit (the caller's flag
            // set) would get a negative extra: it is afraid for at least a turn.
            m->fear = static_cast<std::uint8_t>(std::clamp(random_below(10) + 1 + extra, 1, 255));
        }
    }
    return false;
}

// Drops the loot and settles quests but leaves the monster in its slot; removing it is the
// caller's task.
void on_monster_death(int m_idx)
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    const int y = m->pos_y, x = m->pos_x;
    player.pending_window |= PW_MONLIST;
    const bool seen = m->visible || m->u_idx;
    const monster_entry& race = effective_race(*m);
    const std::uint32_t f1 = race.flags[0];
    const int race_level = race.level;
    const char race_symbol = static_cast<char>(race.default_char);

    // What it carried falls where it died.
    if (object_list_ready()) {
        // Each object is copied before its slot is released, because the release ends the
        // original.
        while (m->first_held) {
            const int o_idx = m->first_held;
            object_record copy = object_at(o_idx);
            remove_object(o_idx); // relinks the hoard through its holder
            // If the release did not move the head of the hoard, it is advanced by hand from the
            // copy. Without this the loop could keep meeting the same object.
            if (m->first_held == o_idx) m->first_held = copy.next_o_idx;
            // The copy still points at its old holder and neighbour; both must be cleared before
            // it goes to the floor.
            copy.held_m_idx = 0;
            copy.next_o_idx = 0;
            drop_object_near(copy, -1, y, x);
        }
    }
    m->first_held = 0;
    if (!object_list_ready()) {
        // Quest kills count even when there is no object list to drop loot from.
        settle_quest_kill(m->r_idx, m->u_idx, y, x);
        return;
    }

    if (f1 & MON1_DROP_CHOSEN) {
        drop_chosen_artifact(TV_HAFTED, 50, 141, y, x);
        drop_chosen_artifact(TV_HELM, 50, 54, y, x);
    }

    // The drop flags add up rather than exclude each other: DROP_90 with DROP_2D2 yields 2 to 5
    // drops.
    int n = 0;
    if ((f1 & MON1_DROP_60) && random_below(100) < 60) n++;
    if ((f1 & MON1_DROP_90) && random_below(100) < 90) n++;
    if (f1 & MON1_DROP_1D2) n += roll_dice(1, 2);
    if (f1 & MON1_DROP_2D2) n += roll_dice(2, 2);
    if (f1 & MON1_DROP_3D2) n += roll_dice(3, 2);
    if (f1 & MON1_DROP_4D2) n += roll_dice(4, 2);
    // A duplicate yields no random loot, though whatever it carried has already fallen.
    if (m->mflags & MFLAG_DUPLICATE) n = 0;

    // Object creation reads this global, so it is set to the average of depth and race level for
    // the loop (depth 20 and level 31 give 25) and must be restored afterwards.
    const int saved_level = object_level;
    object_level = (player.depth + race_level) / 2;
    int items = 0, golds = 0;
    for (int i = 0; i < n; i++) {
        object_record o{};
        if (f1 & MON1_DROP_MIMIC) {
            // Mimic drops are left out of both counters; what is remembered about them is the flag
            // itself.
            if (create_mimic_object(&o, m->display_attr, race_symbol)) {
                memory_learn(*m, LEARN_FLAGS1, MON1_DROP_MIMIC, false);
                drop_made(o, *m, seen, y, x);
            }
        } else if ((f1 & MON1_ONLY_ITEM) || (!(f1 & MON1_ONLY_GOLD) && random_below(100) >= 50)) {
            // Reached for ONLY_ITEM, which outranks ONLY_GOLD, or half the time when neither is
            // set. The remaining drops become gold.
            if (create_object(&o, f1 & MON1_DROP_GOOD, f1 & MON1_DROP_GREAT, true)) {
                if (m->u_idx && option_on(opt::inscribe_unique)) {
                    char name[80];
                    monster_name(name, sizeof name, m->r_idx, m->ego_idx, m->u_idx);
                    int note = intern_add(name);
                    // Stored only when the name was interned with a positive index; otherwise the
                    // object drops without the inscription.
                    if (note > 0) o.note = static_cast<std::uint16_t>(note);
                }
                drop_made(o, *m, seen, y, x);
                items++;
            }
        } else if (create_gold(&o, 0)) {
            drop_object_near(o, -1, y, x);
            golds++;
        }
    }
    object_level = saved_level;

    // Drop counts are remembered only for a monster that was visible or unique, and only if
    // something was actually made.
    if (seen && (items || golds)) {
        if (items) memory_learn(*m, LEARN_ITEM_DROP, static_cast<std::uint32_t>(items), false);
        if (golds) memory_learn(*m, LEARN_GOLD_DROP, static_cast<std::uint32_t>(golds), false);
        if (f1 & MON1_DROP_GOOD) memory_learn(*m, LEARN_FLAGS1, MON1_DROP_GOOD, false);
        if (f1 & MON1_DROP_GREAT) memory_learn(*m, LEARN_FLAGS1, MON1_DROP_GREAT, false);
        player.pending_window |= PW_MONSTER;
    }

    // Runs after the loot has fallen, so that the search for a stair grid can see an artifact
    // lying there.
    settle_quest_kill(m->r_idx, m->u_idx, y, x);
}

// Credits one kill to each quest on this depth that matches the race or the unique. An
// active_level of 0 marks a quest as not open, and reaching the required number sets it to 0. The
// reward follows after the scan, when the number of fixed quests still open is known.
void settle_quest_kill(int r_idx, int u_idx, int y, int x)
{
    if (player.depth <= 0 || !quest_info) return;
    bool quest_level = false, fixed_done = false, any_done = false, guild_done = false;
    int fixed_open = 0;
    for (int q = 0; q < quest_head.record_count; q++) {
        quest_entry& e = quest_info[q];
        if (e.active_level != 0 && e.active_level == player.depth) {
            quest_level = true;
            const bool race_quest = e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_GUILD_RACE;
            const bool unique_quest = e.quest_kind == QUEST_FIXED_UNIQUE || e.quest_kind == QUEST_GUILD_UNIQUE;
            // The test on u_idx stops an ordinary monster, whose index is 0, from matching a
            // unique quest with target 0.
            if ((race_quest && e.target == r_idx) || (unique_quest && u_idx && e.target == u_idx)) {
                e.killed++;
                if (e.killed >= e.to_kill) {
                    e.active_level = 0;
                    any_done = true;
                    if (e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_FIXED_UNIQUE) fixed_done = true;
                    else guild_done = true;
                }
            }
        }
        // Counted after the kill is credited, so a quest completed just now is no longer included.
        if ((e.quest_kind == QUEST_FIXED_RACE || e.quest_kind == QUEST_FIXED_UNIQUE) && e.active_level != 0) fixed_open++;
    }
    if (!quest_level || !any_done) return;
    if (fixed_done) {
        // With fixed quests left, the way on appears and fame rises by 10; completing the last one
        // wins the game. A fixed quest finished by the same kill takes precedence over the guild
        // message.
        if (fixed_open > 0) {
            create_magic_stairs(y, x);
            player.fame = static_cast<std::int16_t>(player.fame + 10);
        } else {
            player.winner = 1;
            player.pending_redraw |= PR_TITLE;
            player.fame = static_cast<std::int16_t>(player.fame + 50);
            message_print(MSG_QUEST_SUCCEED, 0, "*** おめでとう ***");
            message_print(MSG_QUEST_SUCCEED, 0, "あなたはゲームをコンプリートしました。");
            message_print(MSG_QUEST_SUCCEED, 0, "準備が整ったら引退(自殺コマンド)しても結構です。");
        }
    } else if (guild_done) {
        message_print(MSG_QUEST_SUCCEED, 0, "クエストを達成した！  ギルドに行って報酬を受け取ろう！");
    }
}

void create_magic_stairs(int y, int x)
{
    // Wanders a step at a time, each from the grid tried last, until the grid is acceptable and
    // holds no artifact. After 1000 steps it settles for the grid it has reached.
    for (int tries = 0; tries < 1000; tries++) {
        const int f = grid_feat[y][x];
        const bool bad = f > 27 || f == 2 || f == 3 || (object_list_ready() && pile_has_artifact(y, x));
        if (!bad) break;
        int ny = y, nx = x;
        scatter_near(&ny, &nx, y, x, 1);
        y = ny;
        x = nx;
    }
    // The remaining pile is deleted because the staircase takes over the grid; artifacts were
    // avoided by the search above.
    if (object_list_ready()) remove_pile(y, x);
    message_print(MSG_QUEST_SUCCEED, 0, "魔法の階段が現れた...");
    set_grid_feat(y, x, 3);
    player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS;
    player.pending_redraw |= PR_MAP;
}

// --- Experience --------------------------------------------------------------

void add_experience(std::int32_t amount)
{
    // Added in 64 bits so that a large award cannot overflow before the cap is applied.
    std::int64_t e = static_cast<std::int64_t>(player.exp) + amount;
    player.exp = static_cast<std::int32_t>(e > exp_limit ? exp_limit : e);
    // While experience is drained, a tenth of each gain also raises the maximum: 1000 of 2000 plus
    // 500 becomes 1500 of 2050.
    if (player.exp < player.exp_max) player.exp_max += amount / 10;
    settle_experience_level();
    player.pending_window |= PW_EFFECTS;
}

// The loss is limited to the range from 0 to current experience, so a negative amount does
// nothing. The maximum stays untouched, which is what lets restore_experience undo a drain.
void remove_experience(std::int32_t amount)
{
    if (amount > player.exp) amount = player.exp;
    if (amount < 0) amount = 0;
    player.exp -= amount;
    settle_experience_level();
    player.pending_window |= PW_EFFECTS;
}

// Returns false, with no message, when nothing has been drained, so a caller can tell whether it
// had an effect.
bool restore_experience()
{
    if (player.exp >= player.exp_max) return false;
    message_print(MSG_EFFECT, 0, "生命力が戻ってきた気がする。");
    player.exp = player.exp_max;
    settle_experience_level();
    player.pending_window |= PW_EFFECTS;
    return true;
}

// Brings level and highest level into line with the two experience totals. experience_for_level(n)
// is the amount needed to leave level n, which is why the loss loop looks at lev - 1 and the gain
// loop at lev. Call it after any change to either total.
void settle_experience_level()
{
    if (player.exp < 0) player.exp = 0;
    if (player.exp_max < 0) player.exp_max = 0;
    if (player.exp > exp_limit) player.exp = exp_limit;
    if (player.exp_max > exp_limit) player.exp_max = exp_limit;
    // Keeps the maximum at or above the current value, so ordinary gains raise it too.
    if (player.exp_max < player.exp) player.exp_max = player.exp;
    player.pending_redraw |= PR_EXP;
    flush_pending();

    while (player.lev > 1 && player.exp < experience_for_level(player.lev - 1, player.exp_factor)) {
        player.lev--;
        request_level_redraw();
        // Flushed at each step, so the values that depend on level are updated before the next one
        // is considered.
        flush_pending();
    }
    while (player.lev < PY_MAX_LEVEL && player.exp >= experience_for_level(player.lev, player.exp_factor)) {
        player.lev++;
        if (player.lev > player.level_max) {
            // A form changes only when a level is reached for the first time; regaining a drained
            // level does not repeat it. form_change expects lev to be raised already.
            if (p_race_info && p_race_info[player.race].form_group != FORM_NONE) form_change();
            player.level_max = player.lev;
        }
        message_format(MSG_LEVEL, 0, "レベル %d にようこそ。", player.lev);
        request_level_redraw();
        // The flag is up only while this flush runs, so other flushes do not announce a level
        // gain.
        level_gain_announce = true;
        flush_pending();
        level_gain_announce = false;
    }
    // The highest level follows the maximum total, which can grow while the current level is still
    // drained. No form change is made on this path.
    while (player.level_max < PY_MAX_LEVEL &&
           player.exp_max >= experience_for_level(player.level_max, player.exp_factor)) {
        player.level_max++;
        request_level_redraw();
        level_gain_announce = true;
        flush_pending();
        level_gain_announce = false;
    }
}

// Compares the form of the level just reached with that of the level before, so it must be called
// once per level gained, after lev is raised.
void form_change()
{
    const int group = p_race_info ? static_cast<int>(p_race_info[player.race].form_group) : static_cast<int>(FORM_NONE);
    if (group == FORM_NONE) return;
    if (group == FORM_DEMON) {
        // Demons grow with each call, not only when the form changes: 5 or 6 in height and 8 to 11
        // in weight.
        player.height = static_cast<std::int16_t>(player.height + 5 + random_below(2));
        player.weight = static_cast<std::int16_t>(player.weight + 8 + random_below(4));
    }
    const level_form_table& forms = group == FORM_DEMON ? demon_forms : angel_forms;
    // Forms come in bands of five levels: level 10 is in band 2 and level 9 in band 1, so the step
    // to 10 can bring a new form. High levels share the last band.
    const int new_band = std::min(player.lev / 5, FORM_BANDS - 1);
    const int old_band = std::min((player.lev - 1) / 5, FORM_BANDS - 1);
    const level_form& now = forms[new_band];
    const level_form& before = forms[old_band];
    if (std::strcmp(now.name, before.name) != 0) {
        message_format(MSG_LEVEL, 0, "%s力があなたの体を通して流れた。", group == FORM_DEMON ? "邪悪な" : "聖なる");
        message_format(MSG_LEVEL, 0, "あなたは%sに変化した！", now.display_name);
    }
    // The ability is treated as new only when both its power and its recharge differ. The timer is
    // then cleared, so waiting time from the old ability does not carry over.
    if (now.power != before.power && now.recharge != before.recharge) {
        message_print(MSG_LEVEL, 0, before.power ? "種族の能力が変化した！" : "種族の能力を得た！");
        player.racial_power_timer = 0;
    }
    player.pending_redraw |= PR_MISC | PR_STATS;
}

// --- Wounds --------------------------------------------------------------------

void monster_health_text(char* buf, std::size_t size, int m_idx)
{
    // An unusable buffer is left alone; otherwise the text starts empty and stays so when the slot
    // has no monster. Each addition is limited by the full buffer size.
    if (!buf || size == 0) return;
    buf[0] = '\0';
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    const bool living = monster_is_living(true, *m);
    int p = m->max_hp > 0 ? 100 * m->hp / m->max_hp : 0;
    const char* word;
    // Full health is tested before the percentage, so a monster at 199 of 200 already counts as
    // lightly hurt. Unliving monsters get words for damage instead of injury.
    if (m->hp >= m->max_hp) word = living ? "無傷" : "無ダメージ";
    else if (p >= 60) word = living ? "軽傷" : "小ダメージ";
    else if (p >= 25) word = living ? "負傷" : "中ダメージ";
    else if (p >= 10) word = living ? "重傷" : "大ダメージ";
    else word = living ? "半死半生" : "倒れかけ";
    append_bounded_text(buf, word, size);
    // Conditions are independent and follow the health word, each with its own leading comma.
    if (m->sleep) append_bounded_text(buf, ",睡眠", size);
    if (m->bleeding) append_bounded_text(buf, ",出血", size);
    if (m->poison) append_bounded_text(buf, ",毒", size);
    if (m->blindness) append_bounded_text(buf, ",盲目", size);
    if (m->confusion) append_bounded_text(buf, ",混乱", size);
    if (m->fear) append_bounded_text(buf, ",恐怖", size);
    if (m->calm) append_bounded_text(buf, ",冷静", size);
    if (m->stun) append_bounded_text(buf, ",朦朧", size);
}
