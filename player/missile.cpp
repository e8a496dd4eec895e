// Firing and throwing: the flight along the traced path with its drawing,
// the strike on the first monster met (an evasive one may let a fired
// missile pass), the bursts of thrown magic dust, and the drop where the
// object came down.
//
// Sections: the object in hand; the flight; the strike; magic dust; the
// commands.
#include "player/missile.h"

#include <algorithm>
#include <array>

#include "core/random.h"
#include "core/term.h"
#include "data/flag_names.h"
#include "monster/death.h"
#include "monster/monster.h"
#include "object/describe.h"
#include "object/floor.h"
#include "object/inven.h"
#include "object/object.h"
#include "player/melee.h"
#include "player/player.h"
#include "player/tables.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/map.h"
#include "world/project.h"
#include "world/view.h"

namespace {

// --- The object in hand ------------------------------------------------------------

// The object in flight and what the strike needs of it.
struct shot {
    object_record object; // one object, off its stack
    char name[160];
    int damage;           // before slays and criticals
    int chance;           // to hit, before the distance
    bool firing;          // fired from the launcher (else thrown)
};

// The single object taken from a choice; rods and talismans take their
// share of the stack's charging time.
object_record one_of(const object_record& stack)
{
    object_record o = stack;
    o.number = 1;
    o.next_o_idx = 0;
    o.held_m_idx = 0;
    o.marked = 0;
    if (stack.tval == TV_ROD || stack.tval == TV_TALISMAN) o.timeout = static_cast<std::int16_t>(split_charge(stack, 1));
    return o;
}

void name_shot(shot& s)
{
    describe_object(s.name, sizeof s.name, s.object, false,
                    option_on(opt::display_insc_msg) ? DESC_FULL : DESC_EXTRA);
}

// Takes one object off the stack of a choice, describing what is left. The
// choice is checked again first: something may have happened to the pack
// or the floor while the object flew.
void take_one(int choice, const object_record& taken)
{
    if (choice >= 0) {
        object_record& o = inventory[static_cast<std::size_t>(choice)];
        if (o.kind != taken.kind || o.number == 0) return;
        if (o.tval == TV_ROD || o.tval == TV_TALISMAN) {
            if (o.number > 1) o.timeout = static_cast<std::int16_t>(std::max(0, o.timeout - taken.timeout));
        }
        pack_change_number(choice, -1);
        pack_report_left(choice);
        pack_remove_empty(choice);
    } else {
        const int o_idx = -choice;
        object_record& o = object_at(o_idx);
        if (o.kind != taken.kind || o.number == 0 || o.held_m_idx) return;
        if (o.tval == TV_ROD || o.tval == TV_TALISMAN) {
            if (o.number > 1) o.timeout = static_cast<std::int16_t>(std::max(0, o.timeout - taken.timeout));
        }
        floor_change_number(o_idx, -1);
        floor_report_left(o_idx);
        floor_remove_empty(o_idx);
    }
}

// --- The flight ----------------------------------------------------------------

// The screen cell of a level grid on the map panel; false when off it.
bool panel_cell(int y, int x, int* sx, int* sy)
{
    if (!term_current) return false;
    *sy = y - player.panel_row + MAP_ROW;
    *sx = x - player.panel_col + MAP_COL;
    return *sy >= MAP_ROW && *sy < MAP_ROW + panel_rows() && *sx >= MAP_COL && *sx < MAP_COL + panel_cols();
}

void refresh_if_fresh()
{
    if (option_on(opt::fresh_before)) term_refresh();
}

void pause_for(int msec)
{
    if (msec > 0) term_extra(TERM_XTRA_DELAY, msec);
}

// Shows the object on a grid for one step of its flight.
void draw_step(const shot& s, int y, int x, int delay)
{
    int sx, sy;
    if ((grid_flags[y][x] & grid_seen) && panel_cell(y, x, &sx, &sy)) {
        std::uint8_t attr, ch;
        object_glyph(s.object, &attr, &ch);
        term_draw_cell(sx, sy, attr, ch);
        term_goto(sx, sy);
        refresh_if_fresh();
        pause_for(delay);
        redraw_grid(y, x);
        refresh_if_fresh();
    } else {
        pause_for(delay);
    }
}

// Where a flight ended, and whether it ended on a monster it met.
struct landing {
    int y, x;
    bool on_monster;
};

bool strike(shot& s, int m_idx, int distance);

// Flies the object from the character towards the direction's far grid or
// the target, striking the first monster that stops it.
landing fly(shot& s, int range, int dir)
{
    const int py = player.pos_y, px = player.pos_x;
    int ty = py + 99 * dir_dy[static_cast<std::size_t>(dir)];
    int tx = px + 99 * dir_dx[static_cast<std::size_t>(dir)];
    if (dir == 5 && target_still_valid()) {
        ty = target.row;
        tx = target.col;
    }
    flush_pending();

    std::array<std::uint16_t, 256> path{};
    const int steps = trace_path(path.data(), std::clamp(range, 0, 255), py, px, ty, tx, 0);
    const int delay = settings.delay_factor * settings.delay_factor;
    landing at{py, px, false};
    for (int i = 0; i < steps; i++) {
        const int y = grid_row(path[static_cast<std::size_t>(i)]);
        const int x = grid_col(path[static_cast<std::size_t>(i)]);
        if (grid_flags[y][x] & grid_blocks_sight) break;
        draw_step(s, y, x, delay);
        at.y = y;
        at.x = x;
        const int m_idx = grid_monster[y][x];
        if (m_idx > 0 && strike(s, m_idx, grid_distance(py, px, y, x))) {
            at.on_monster = true;
            break;
        }
    }
    return at;
}

// Drops the object where it came down: it may break only where it met a monster.
void land(const shot& s, const landing& at)
{
    drop_object_near(s.object, at.on_monster ? kind_of(s.object).break_chance : 0, at.y, at.x);
}

// --- Magic dust ----------------------------------------------------------------

// What a pinch of dust of each subclass becomes: a text, a first projection
// of dice x sides times `times` plus `plus`, an optional second one of
// dice2 x sides2, and the radius of both.
struct dust_burst {
    const char* text;
    projection_kind kind;
    int dice, sides, times, plus;
    projection_kind kind2;
    int dice2, sides2;
    int radius;
};

constexpr std::array<dust_burst, 16> dust_bursts = {{
    {nullptr, projection_kind::haste_monster, 0, 0, 1, 0, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::heal_monster, 4, 8, 1, 0, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::confuse_monster, 0, 0, 1, 20, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::scare_monster, 0, 0, 1, 20, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::sleep_monster, 0, 0, 1, 20, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::slow_monster, 0, 0, 1, 20, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::calm_all, 0, 0, 1, 20, projection_kind::none, 0, 0, 0},
    {nullptr, projection_kind::polymorph, 0, 0, 1, 20, projection_kind::none, 0, 0, 0},
    {"飛び散った魔法の粉が閃光を発した。", projection_kind::blind_monster, 0, 0, 1, 12, projection_kind::weak_light, 5, 7, 0},
    {"飛び散った魔法の粉が暗黒の雲に変化した。", projection_kind::blind_monster, 0, 0, 1, 12, projection_kind::weak_dark, 5, 7, 0},
    {"魔法の粉が毒ガスとなって飛び散った。", projection_kind::poison_gas, 3, 7, 2, 0, projection_kind::none, 0, 0, 0},
    {"魔法の粉が炎の爆発となって飛び散った。", projection_kind::fire, 3, 8, 2, 0, projection_kind::none, 0, 0, 0},
    {"魔法の粉が氷の霧となって飛び散った。", projection_kind::cold, 3, 8, 2, 0, projection_kind::none, 0, 0, 0},
    {"魔法の粉が地獄の業火となって飛び散った。", projection_kind::fire, 8, 8, 2, 60, projection_kind::none, 0, 0, 2},
    {"魔法の粉が冷気の爆発となって飛び散った。", projection_kind::ice, 8, 8, 2, 60, projection_kind::none, 0, 0, 2},
    {"魔法の粉が純粋なエナジーの爆発となって飛び散った。", projection_kind::mana, 10, 10, 4, 100, projection_kind::none, 0, 0, 2},
}};

// The dust bursts on the monster's grid; a burst teaches what the dust was.
void burst_dust(const object_record& dust, int y, int x)
{
    if (dust.sval >= dust_bursts.size()) return;
    const dust_burst& b = dust_bursts[dust.sval];
    if (b.text) message_print(MSG_EFFECT, 0, b.text);
    constexpr int flags = proj_jump | proj_stop | proj_kill;
    fire_projection(WHO_PLAYER, b.radius, y, x, b.times * roll_dice(b.dice, b.sides) + b.plus, b.kind, flags);
    if (b.kind2 != projection_kind::none)
        fire_projection(WHO_PLAYER, b.radius, y, x, roll_dice(b.dice2, b.sides2), b.kind2, flags);
    if (!object_is_aware(dust)) {
        learn_kind(dust);
        player.pending_notice |= PN_SQUELCH;
    }
    player.pending_notice |= PN_COMBINE | PN_REORDER;
}

// --- The strike ----------------------------------------------------------------

// A fired missile may be turned aside by an evasive monster's magic; true
// when it was (the missile flies on).
bool evades(const shot& s, int m_idx)
{
    monster_record& m = monster_list[m_idx];
    if (!(effective_race(m).flags[1] & MON2_EVASIVE) || random_below(4) != 0) return false;
    char mname[80];
    describe_monster(mname, sizeof mname, m, 0);
    message_format(MSG_MISS, 0, "%sは魔法であなたの%sを回避した！", mname, s.name);
    m.sleep = 0;
    m.calm = 0;
    disturb(false);
    learn_flag(m, 2, MON2_EVASIVE);
    return true;
}

// The damage of a strike that is not dust, and its effect bits.
int strike_damage(const shot& s, const monster_record& m, std::uint8_t* effects)
{
    int dam = slay_damage(s.object, s.damage, m, effects);
    dam = s.firing ? missile_critical(s.object, effects, dam) : throw_critical(s.object, dam);
    return std::max(dam, 0);
}

// The object meets the monster in its way: true when the flight ends there.
bool strike(shot& s, int m_idx, int distance)
{
    if (s.firing && evades(s, m_idx)) return false;
    monster_record* m = &monster_list[m_idx];
    char mname[80];
    describe_monster(mname, sizeof mname, *m, 0);
    if (!hit_roll(s.chance - distance, effective_race(*m).ac, m->visible)) {
        if (!s.firing) message_format(MSG_MISS, 0, "ミス！ %sにかわされた。", mname);
        return true;
    }
    const int type = s.firing ? MSG_SHOOT : MSG_THROW;
    const char* note = monster_is_living(true, *m) ? "は死んだ。" : "を倒した。";
    if (m->visible) {
        message_format(type, 0, "%sが%sに命中した。", s.name, mname);
        player.health_who = static_cast<std::int16_t>(m_idx);
        player.pending_redraw |= PR_HEALTH;
        player.pending_window |= PW_MONSTER;
    } else {
        message_format(type, 0, "%sが敵を捕捉した。", s.name);
    }
    if (!s.firing && s.object.tval == TV_DUST) {
        burst_dust(s.object, m->pos_y, m->pos_x);
        return true;
    }

    std::uint8_t effects = 0;
    const int dam = strike_damage(s, *m, &effects);
    if (option_on(opt::cheat_wizard))
        message_format(MSG_CHEAT, 0, s.firing ? "%d/%d のダメージを与えた。" : "%d/%dのダメージを与えた。", dam, m->hp);
    bool fear = false;
    if (effects & HIT_FEAR) {
        fear = true;
        effects &= static_cast<std::uint8_t>(~HIT_FEAR);
    }
    if (damage_monster(m_idx, dam, &fear, note)) return true;
    m = &monster_list[m_idx];
    if (s.firing) {
        if (effects) hit_side_effects(m_idx, effects, dam);
        monster_pain_message(m_idx, dam);
    } else {
        monster_pain_message(m_idx, dam);
        if (effects) hit_side_effects(m_idx, effects, dam);
    }
    if (fear && m->visible) message_format(MSG_FLEE, 0, "%^sは恐怖して逃げ出した！", mname);
    return true;
}

bool is_missile(const object_record& o) { return o.tval == TV_SHOT; }

} // namespace

// --- The commands ----------------------------------------------------------------

int throw_range(int weight)
{
    const int w = std::max(weight, 10);
    const int str = stat_index_of(player.stat_effective[A_STR]);
    const int range = (strength_bash_table[static_cast<std::size_t>(str)] + 20) * 10 / w;
    return std::min(range, 10);
}

void fire_command()
{
    const object_record& bow = inventory[INVEN_BOW];
    if (!bow.kind) {
        message_print(MSG_FAIL, 0, "射撃用の武器を持っていない。");
        return;
    }
    if (player.confused > 25) {
        message_print(MSG_FAIL, 0, "混乱していて撃てない！");
        return;
    }
    int choice = 0;
    if (!choose_item(&choice, "どれを撃ちますか? ", "発射されるアイテムがありません。", USE_INVEN | USE_FLOOR, is_missile)) return;
    const object_record* picked = chosen_object(choice);
    if (!picked || !is_missile(*picked)) return;
    int dir = 0;
    if (!ask_aim_direction(&dir)) return;
    if (player.invisible) reveal_invisible();

    shot s{};
    s.object = one_of(*picked);
    s.firing = true;
    take_one(choice, s.object);
    name_shot(s);
    play_type_sound(MSG_SHOOT);

    int dice = 0, sides = 0;
    object_dice(s.object, &dice, &sides);
    s.damage = roll_dice(dice, sides) * launcher_multiplier(bow);
    s.chance = object_tohit(s.object) + player.skill_shoot + player.to_hit + object_tohit(bow);
    const int range = launcher_range(bow) + s.object.pval;
    player.action_cost = static_cast<std::int16_t>(100 / std::max<int>(player.shots, 1));

    land(s, fly(s, range, dir));
}

void throw_command()
{
    int choice = 0;
    if (!choose_item(&choice, "どのアイテムを投げますか? ", "投げるアイテムがない。", USE_INVEN | USE_FLOOR)) return;
    const object_record* picked = chosen_object(choice);
    if (!picked || !picked->kind) return;
    int dir = 0;
    if (!ask_aim_direction(&dir)) return;

    shot s{};
    s.object = one_of(*picked);
    s.firing = false;
    name_shot(s);

    const int weight = object_weight(s.object);
    std::uint32_t flags[3];
    object_flags(s.object, flags);
    if (flags[1] & OBJ2_THROWING) {
        int dice = 0, sides = 0;
        object_dice(s.object, &dice, &sides);
        s.damage = roll_dice(dice, sides);
    } else {
        s.damage = roll_dice(1, weight / 50 + 1);
    }
    s.chance = player.skill_throw + player.to_hit;
    player.action_cost = 100;

    const landing at = fly(s, throw_range(weight), dir);
    player.pending_window |= PW_INVEN | PW_EQUIP;
    take_one(choice, s.object);
    land(s, at);
}
