// One monster's action: waking, stun, breeding, spells, staggering, and the
// step into the chosen grid with everything that can stop or follow it.
#include <algorithm>

#include "core/random.h"
#include "monster/combat.h"
#include "monster/monster.h"
#include "monster/spell.h"
#include "monster/turn.h"
#include "object/object.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "ui/target.h"
#include "data/flag_names.h"
#include "world/cave.h"
#include "world/trap.h"

namespace {

// Plays out one monster's turn. monster_turn goes through sleep, stun, breeding and spells, any of
// which may end the turn, then tries up to five directions until one spends it. The meet_ helpers
// settle what a door, a glyph or a player's trap does to the step. What happened is gathered in
// turn_acts and read after the loop to request view updates, teach the player the race's flags and
// end a cornered monster's fear.
bool in_view(int y, int x) { return grid_flags[y][x] & grid_in_view; }

// The kind must carry all the requested bits: asking for LOCK and MONSTER together does not match
// a kind with just one of them.
trap_record* trap_with_flags(int y, int x, std::uint32_t flags)
{
    trap_record* t = trap_at(y, x);
    if (!t || !trap_info) return nullptr;
    return (trap_info[t->kind].flags & flags) == flags ? t : nullptr;
}

// The trap on (y, x), a grid of the level, when its kind has all of
// `flags`. Most grids hold no trap, which the grid tells at once.
inline trap_record* trap_with(int y, int x, std::uint32_t flags)
{
    return grid_trap[y][x] ? trap_with_flags(y, x, flags) : nullptr;
}

void wake_up(int m_idx, monster_record& m)
{
    m.sleep = 0;
    if (m.visible) monster_message(m_idx, MSG_MONSTER, "%^sが目を覚ました。");
    if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
}

// What one turn did, for learning and the closing rules.
struct turn_acts {
    // `spent` ends the loop over directions, and `refresh` puts off the view update until the loop
    // is over.
    bool spent = false, moved = false, refresh = false;
    bool opened = false, picked = false, bashed = false, passed_wall = false, killed_wall = false;
    bool pushed = false, killed_body = false;
};

// A closed door in the way: the turn is spent; the door may open or burst.
bool meet_door(monster_record& m, const monster_entry& r, int y, int x, turn_acts& acts)
{
    // Set before the outcome is known, so a door that stays shut still costs the turn.
    acts.spent = true;
    trap_record* lock = trap_with(y, x, TRAPFLAG_LOCK | TRAPFLAG_MONSTER);
    int strength = lock ? lock->charges : 0;
    bool opened = false, bashed = false;
    if (r.flags[1] & MON2_OPEN_DOOR) {
        if (!lock) {
            opened = true;
        } else {
            // Picking triples the range of the roll. At level 10 it draws 0 to 29, so against a
            // strength of 20 the values 21 to 29 open the lock, 9 chances in 30; without picking,
            // 0 to 9 can never do it.
            int k = r.level * ((r.flags[1] & MON2_PICK_LOCK) ? 3 : 1);
            if (random_below(k) > strength) {
                opened = true;
                acts.picked = (r.flags[1] & MON2_PICK_LOCK) != 0;
            }
        }
    }
    if (!opened && (r.flags[1] & MON2_BASH_DOOR)) {
        // Strength to bash falls with lost hit points: level 30 at 50 of 100 gives p = 15. An
        // unlocked door then bursts on 3 to 14, a lock of strength 4 on 9 to 14. The floor of 1
        // keeps the roll's range valid.
        int p = std::max(1, m.max_hp > 0 ? r.level * m.hp / m.max_hp : 1);
        if (random_below(p) > (lock ? 2 * strength : 2)) {
            bashed = true;
            msg_print("ドアを叩き開ける音がした！");
            if (option_on(opt::disturb_minor)) disturb(false);
        }
    }
    if (!opened && !bashed) return false;
    acts.opened |= opened;
    acts.bashed |= bashed;
    // The lock is a trap on the same grid, so it must go too, or the open door would still carry
    // it.
    if (lock) remove_trap_at(y, x);
    set_grid_feat(y, x, (bashed && random_below(100) < 50) ? FEAT_BROKEN : FEAT_OPEN);
    if (in_view(y, x)) acts.refresh = true;
    // Only a burst door lets the monster step through in the same turn; after opening one it waits
    // outside.
    return bashed;
}

// A glyph on the grid: true when the monster may (still) move there.
bool meet_glyph(const monster_entry& r, int y, int x, bool may_move)
{
    trap_record* glyph = trap_with(y, x, TRAPFLAG_GLYPH);
    if (!glyph) return may_move;
    int k = 250;
    int kind = glyph->kind;
    // Kinds 29 and 30 stop any monster; TRAP_GLYPH_EVIL stops only undead and demons.
    bool holds = kind == 29 || kind == 30 || (kind == TRAP_GLYPH_EVIL && (r.flags[3] & (MON4_UNDEAD | MON4_DEMON)));
    if (holds) {
        may_move = false;
        k = kind == 30 ? 150 : 550;
    }
    if (option_on(opt::birth_nightmare_mode)) k /= 2;
    // The roll is made even for a glyph that does not hold this monster, with k at 250. For kind
    // 30 and a level 60 monster, 1 to 59 out of 150 break it; nightmare mode halves k to 75,
    // making that 59 out of 75.
    if (1 + random_below(k) < r.level) {
        if (grid_flags[y][x] & grid_remembered) msg_print("紋章の魔力が消えた！");
        grid_flags[y][x] &= static_cast<std::uint8_t>(~grid_remembered);
        remove_trap_at(y, x);
        may_move = true;
    }
    return may_move;
}

// The player's own trap at the grid just entered; true when it killed the monster.
bool meet_player_trap(int m_idx, int y, int x)
{
    trap_record* t = trap_at(y, x);
    if (!t || !trap_info) return false;
    std::uint32_t f = trap_info[t->kind].flags;
    // Locks and glyphs may share the MONSTER flag but are dealt with before the step, so they are
    // excluded here.
    if (!(f & TRAPFLAG_MONSTER) || (f & (TRAPFLAG_LOCK | TRAPFLAG_GLYPH))) return false;
    monster_record& m = monster_list[m_idx];
    const monster_entry& r = effective_race(m);
    char name[160];
    describe_monster(name, sizeof name, m, 0);
    if ((r.flags[0] & MON1_SMART) && random_below(3) == 0) {
        if (m.visible) message_format(MSG_MISS, 0, "%sがあなたの仕掛けたトラップを見つけて解除した。", name);
        remove_trap_at(y, x);
        return false;
    }
    // Three times in four a wall-passer leaps over the trap, which stays in place for the next
    // monster.
    if ((r.flags[1] & MON2_PASS_WALL) && random_below(4) < 3) {
        if (m.visible) message_format(MSG_MISS, 0, "%sがあなたの仕掛けたトラップを飛び越えた。", name);
        return false;
    }
    if (in_view(y, x)) {
        message_format(MSG_HIT, 0, "%sがあなたの仕掛けたトラップに引っかかった！", name);
        t->visible = 1;
    } else {
        message_print(MSG_HIT, 0, "苦悶の叫び声が遠くに聞こえた。");
    }
    // t must not be used after this point, since its trap may be gone.
    if (random_below(3) == 0) remove_trap_at(y, x);
    // At player level 20, a monster with 150 hit points takes 0 to 59, plus 10, plus 2: from 12 to
    // 71.
    int damage = random_below(3 * player.lev) + m.hp / 15 + 2;
    return damage_monster(m_idx, damage, monster_is_living(m_idx) ? "は死んだ。" : "を倒した。");
}

} // namespace

void monster_turn(int m_idx)
{
    monster_record& m = monster_list[m_idx];
    monster_turn(m_idx, m, effective_race(m));
}

void monster_turn(int m_idx, monster_record& m, const monster_entry& r)
{
    std::uint32_t f1 = r.flags[0], f2 = r.flags[1];

    bool unseen = player_unseen(m_idx);

    if (m.sleep) {
        if (player.aggravate) {
            wake_up(m_idx, m);
            return;
        }
        std::uint64_t n = static_cast<std::uint64_t>(random_below(1024));
        // Cubing makes low noise count for little. With a noise of 1000000, n from 0 to 100
        // disturbs the sleeper, about one turn in ten; above that it sleeps on.
        if (n * n * n > player.noise) return;
        // Closer monsters lose sleep faster: 10 a time at distance 10, 2 at 49, and 1 from 50 on.
        // Distance 0 is treated as 1 to avoid dividing by zero.
        int d = m.distance < 50 ? 100 / std::max<int>(m.distance, 1) : 1;
        // The strict test keeps the unsigned counter from wrapping; when d equals or exceeds what
        // is left, the monster wakes, and waking uses up the turn.
        if (m.sleep > d) {
            m.sleep = static_cast<std::uint16_t>(m.sleep - d);
            memory_learn(m, LEARN_IGNORE, 0, false);
            return;
        }
        wake_up(m_idx, m);
        memory_learn(m, LEARN_WAKE, 0, false);
        return;
    }

    // Rolls of 1 to 49 lose the turn, so a stunned monster acts 51 times in 100.
    if (m.stun && 1 + random_below(100) < 50) return;

    if ((f1 & MON1_MULTIPLY) && breeder_count < 100) {
        int k = 0;
        const int my = m.pos_y, mx = m.pos_x;
        const bool interior = in_level_interior(my, mx);
        for (int y = my - 1; y <= my + 1; y++)
            for (int x = mx - 1; x <= mx + 1; x++)
                if ((interior || in_level(y, x)) && grid_monster[y][x] > 0) k++;
        // k includes the monster's own grid, so it starts at 1 and the roll's range is never 0.
        // Alone, the chance is 1 in 8; with two neighbours 1 in 24; with three or more it does not
        // breed.
        if (k < 4 && random_below(8 * k) == 0 && clone_monster(m_idx, false)) {
            learn_flag(m, 1, MON1_MULTIPLY);
            return;
        }
    }

    // A race without spells never casts (and draws nothing for it).
    if (r.spell_freq && monster_spell_turn(m_idx)) return;

    bool stagger = unseen || m.confusion;
    // A calm monster that fails this roll still goes on to the random-move flags below. A race
    // with both flags staggers 75 times in 100.
    if (m.calm && random_below(100) < 30) {
        stagger = true;
    } else if ((f1 & MON1_RAND_50) && (f1 & MON1_RAND_25)) {
        if (random_below(100) < 75) {
            learn_flag(m, 1, MON1_RAND_50 | MON1_RAND_25);
            stagger = true;
        }
    } else if (f1 & MON1_RAND_50) {
        if (random_below(100) < 50) {
            learn_flag(m, 1, MON1_RAND_50);
            stagger = true;
        }
    } else if (f1 & MON1_RAND_25) {
        if (random_below(100) < 25) {
            learn_flag(m, 1, MON1_RAND_25);
            stagger = true;
        }
    }

    int dirs[5] = {};
    // dirs is filled only when the monster is not staggering. No moves at all ends the turn here,
    // before the closing rules.
    if (!stagger && choose_moves(m_idx, m, r, dirs) == 0) return;

    turn_acts acts;
    // The monster stays where it is until a try spends the turn.
    const int oy = m.pos_y, ox = m.pos_x;
    // Every neighbour of a grid off the level's edge lies on the level.
    const bool interior = in_level_interior(oy, ox);
    for (int t = 0; t < 5 && !acts.spent; t++) {
        // A staggering monster draws a fresh direction for each try, so the same one may come up
        // twice.
        int d = stagger ? ring_order[static_cast<std::size_t>(random_below(8))] : dirs[t];
        int ny = oy + dir_dy[static_cast<std::size_t>(d)], nx = ox + dir_dx[static_cast<std::size_t>(d)];
        if (!interior && !in_level(ny, nx)) continue;
        // The feature matters only where something blocks the way.
        const bool open = !(grid_flags[ny][nx] & grid_blocks_sight);
        // The common try in a crowd: open floor without a trap, another
        // monster there, and this one neither kills, pushes past nor stays
        // put, so the tests below would all come to "no move".
        if (open && grid_monster[ny][nx] > 0 && !grid_trap[ny][nx] &&
            !(f2 & (MON2_NEVER_MOVE | MON2_KILL_BODY | MON2_MOVE_BODY)))
            continue;
        bool may_move = false;
        // For an open grid FEAT_FLOOR is just a placeholder; the real feature is not looked up,
        // and the branches that use feat are for blocked grids.
        const int feat = open ? static_cast<int>(FEAT_FLOOR) : grid_feat[ny][nx];

        if (open) {
            may_move = true;
        } else if (feat >= FEAT_PERM_EXTRA) {
            // Permanent rock: never passed or dug.
        } else if (f2 & MON2_PASS_WALL) {
            may_move = true;
            acts.passed_wall = true;
        } else if (feat == FEAT_QUEST_CHEST) {
            // A chest too heavy to shift.
        } else if (f2 & MON2_KILL_WALL) {
            // The chance is twice the level in percent: 60 at level 30, certain from level 50. A
            // failed attempt spends the turn.
            if (random_below(100) < 2 * r.level) {
                if (trap_with(ny, nx, TRAPFLAG_LOCK)) remove_trap_at(ny, nx);
                set_grid_feat(ny, nx, FEAT_FLOOR);
                grid_flags[ny][nx] &= static_cast<std::uint8_t>(~grid_remembered);
                may_move = true;
                acts.killed_wall = true;
                if (in_view(ny, nx)) acts.refresh = true;
            } else {
                acts.spent = true;
                continue;
            }
        } else if (feat == FEAT_DOOR || feat == FEAT_SECRET) {
            may_move = meet_door(m, r, ny, nx, acts);
            if (!may_move) continue;
        }

        if (may_move) may_move = meet_glyph(r, ny, nx, may_move);

        // A negative occupant is the player. This comes before the NEVER_MOVE test, so a monster
        // that cannot move can still attack. If it is calm or never strikes, the turn is not spent
        // and the next direction is tried.
        if (may_move && grid_monster[ny][nx] < 0) {
            may_move = false;
            if (f2 & MON2_NEVER_BLOW) {
                learn_flag(m, 2, MON2_NEVER_BLOW);
            } else if (!m.calm) {
                monster_attack_player(m_idx);
                acts.spent = true;
            }
            continue;
        }

        if (may_move && (f2 & MON2_NEVER_MOVE)) {
            learn_flag(m, 2, MON2_NEVER_MOVE);
            may_move = false;
        }

        if (may_move && grid_monster[ny][nx] > 0) {
            int other = grid_monster[ny][nx];
            may_move = false;
            // Only a monster that kills or pushes past others weighs the other.
            std::int32_t other_exp =
                (f2 & (MON2_KILL_BODY | MON2_MOVE_BODY)) ? effective_race(monster_list[other]).exp : 0;
            // The comparison is strict, so monsters of equal worth neither kill nor push each
            // other. The victim is removed before the swap, which then finds the grid empty.
            if ((f2 & MON2_KILL_BODY) && r.exp > other_exp) {
                remove_monster(other);
                player.pending_window |= PW_MONLIST;
                acts.killed_body = true;
                may_move = true;
            } else if ((f2 & MON2_MOVE_BODY) && r.exp > other_exp && !(grid_flags[oy][ox] & grid_blocks_sight)) {
                acts.pushed = true;
                may_move = true;
            }
        }

        if (!may_move) continue;

        acts.spent = true;
        acts.moved = true;
        swap_occupants(oy, ox, ny, nx);
        if ((m.visible && option_on(opt::disturb_move)) ||
            ((m.mflags & MFLAG_IN_VIEW) && option_on(opt::disturb_near)))
            disturb(false);
        if ((f2 & MON2_HAS_LITE) && option_on(opt::view_monster_lite)) acts.refresh = true;

        // The monster is dead, so its record must not be used by the steps below.
        if (meet_player_trap(m_idx, ny, nx)) return;

        if ((f2 & (MON2_TAKE_ITEM | MON2_KILL_ITEM)) && grid_object[ny][nx]) monster_meets_objects(m_idx, ny, nx);
    }

    // A caster that found no way to spend its turn gets a second chance at a spell.
    if (!acts.spent && !acts.moved && r.spell_freq && monster_spell_turn(m_idx)) return;

    if (acts.refresh) player.pending_update |= PU_VIEW | PU_LIGHT | PU_MONSTERS;

    // The player learns from what was seen, so an unseen monster teaches nothing.
    if (m.visible) {
        std::uint32_t learnt = 0;
        if (acts.opened) learnt |= MON2_OPEN_DOOR;
        if (acts.picked) learnt |= MON2_PICK_LOCK;
        if (acts.bashed) learnt |= MON2_BASH_DOOR;
        if (acts.pushed) learnt |= MON2_MOVE_BODY;
        if (acts.killed_body) learnt |= MON2_KILL_BODY;
        if (acts.passed_wall) learnt |= MON2_PASS_WALL;
        if (acts.killed_wall) learnt |= MON2_KILL_WALL;
        if (learnt) learn_flag(m, 2, learnt);
    }

    // A frightened monster that could neither move nor act is cornered: its fear ends, and it can
    // fight from its next turn.
    if (m.fear && !acts.spent && !acts.moved) {
        m.fear = 0;
        if (m.visible) monster_message(m_idx, MSG_MONSTER, "%^sは戦いを決意した！");
    }
}
