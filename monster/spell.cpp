// A monster's spell turn: the frequency and distance gates, the choice of a
// spell from the race's three spell words (what is useless against the
// player, what needs a clear path or room, what a blind, calm or hurt
// monster keeps, and the order of the tactical rules), the failure roll
// and the lore the player gains from watching.
#include "monster/spell.h"

#include <array>

#include "core/random.h"
#include "data/flag_names.h"
#include "monster/monster.h"
#include "monster/turn.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/cave.h"
#include "world/trap.h"
#include "world/view.h"

namespace {

// The spell groups, as masks over the three words.
struct spell_mask {
    // One mask word for each word of the race's spells, in the same order. A zero word means
    // opposite things to the helpers below: keep() clears that word of the candidates, drop()
    // leaves it as it was.
    std::uint32_t w1, w2, w3;
};

constexpr std::uint32_t ARROWS = SPELL1_ARROW_1 | SPELL1_ARROW_2 | SPELL1_ARROW_3 | SPELL1_ARROW_4;
constexpr std::uint32_t BREATHS = SPELL1_BR_ACID | SPELL1_BR_ELEC | SPELL1_BR_FIRE | SPELL1_BR_COLD | SPELL1_BR_POIS |
                                  SPELL1_BR_NETH | SPELL1_BR_LITE | SPELL1_BR_DARK | SPELL1_BR_SOUN | SPELL1_BR_CHAO |
                                  SPELL1_BR_DISE | SPELL1_BR_NEXU | SPELL1_BR_TIME | SPELL1_BR_INER | SPELL1_BR_GRAV |
                                  SPELL1_BR_SHAR | SPELL1_BR_PLAS | SPELL1_BR_FORCE | SPELL1_BR_MANA | SPELL1_BR_WATER |
                                  SPELL1_BR_DISEASE;
constexpr std::uint32_t BALLS = SPELL2_BA_ACID | SPELL2_BA_ELEC | SPELL2_BA_FIRE | SPELL2_BA_COLD | SPELL2_BA_POIS |
                                SPELL2_BA_NETH | SPELL2_BA_WATER | SPELL2_BA_MANA | SPELL2_BA_DARK;
constexpr std::uint32_t CAUSES = SPELL2_CAUSE_1 | SPELL2_CAUSE_2 | SPELL2_CAUSE_3 | SPELL2_CAUSE_4;
constexpr std::uint32_t BOLTS2 = SPELL2_BO_ACID | SPELL2_BO_ELEC | SPELL2_BO_FIRE | SPELL2_BO_COLD | SPELL2_BO_NETH |
                                 SPELL2_BO_WATER | SPELL2_BO_MANA | SPELL2_BO_PLAS | SPELL2_BO_ICEE | SPELL2_MISSILE;
constexpr std::uint32_t SUMMONS = SPELL3_S_KIN | SPELL3_S_HI_DEMON | SPELL3_S_MONSTER | SPELL3_S_MONSTERS |
                                  SPELL3_S_ANIMALS | SPELL3_S_SPIDER | SPELL3_S_HOUND | SPELL3_S_FAERY | SPELL3_S_HYDRA |
                                  SPELL3_S_HORROR | SPELL3_S_DEMON | SPELL3_S_UNDEAD | SPELL3_S_DRAGON |
                                  SPELL3_S_HI_UNDEAD | SPELL3_S_HI_DRAGON | SPELL3_S_UNIQUE;
constexpr std::uint32_t TRAPS = SPELL3_TRAPS1 | SPELL3_TRAPS2 | SPELL3_TRAPS3;

// MIND_BLAST and BRAIN_SMASH are in annoyances as well, so the annoyance rule can still pick them
// after the attack roll has failed.
constexpr spell_mask attacks = {ARROWS | BREATHS, BALLS | SPELL2_MIND_BLAST | SPELL2_BRAIN_SMASH | CAUSES | BOLTS2, 0};
// The spells that need a clean path. Breaths and balls are left out, so a monster standing in the
// way does not rule them out.
constexpr spell_mask bolts = {ARROWS, BOLTS2, 0};
constexpr spell_mask summons = {0, 0, SUMMONS};
constexpr spell_mask escapes = {0, 0, SPELL3_BLINK | SPELL3_TPORT | SPELL3_TELE_AWAY | SPELL3_TELE_LEVEL};
constexpr spell_mask approaches = {0, 0, SPELL3_BLINK_TO | SPELL3_TELE_TO};
constexpr spell_mask tactics = {0, SPELL2_SLOW | SPELL2_HOLD, SPELL3_HASTE};
constexpr spell_mask annoyances = {SPELL1_SHRIEK,
                                   SPELL2_DRAIN_MANA | SPELL2_MIND_BLAST | SPELL2_BRAIN_SMASH | SPELL2_SCARE |
                                       SPELL2_BLIND | SPELL2_CONF | SPELL2_SLOW | SPELL2_HOLD,
                                   SPELL3_TELE_TO | SPELL3_DARKNESS | SPELL3_FORGET | TRAPS};
// What a desperate smart monster keeps.
constexpr spell_mask desperate = {0,
                                  SPELL2_SCARE | SPELL2_BLIND | SPELL2_CONF | SPELL2_SLOW | SPELL2_HOLD,
                                  SPELL3_HASTE | SPELL3_HEAL | SPELL3_BLINK | SPELL3_TPORT | SPELL3_TELE_AWAY |
                                      SPELL3_TELE_LEVEL | TRAPS | SUMMONS};
// What a calm monster keeps.
constexpr spell_mask calm = {0, 0, SPELL3_HEAL | SPELL3_BLINK | SPELL3_TPORT | SPELL3_TELE_AWAY | SPELL3_TELE_LEVEL};
constexpr spell_mask heal = {0, 0, SPELL3_HEAL};
constexpr spell_mask blink = {0, 0, SPELL3_BLINK};

bool any(const std::uint32_t f[3]) { return f[0] || f[1] || f[2]; }
bool has(const std::uint32_t f[3], const spell_mask& m) { return (f[0] & m.w1) || (f[1] & m.w2) || (f[2] & m.w3); }
// Narrows the candidates in place to the group. keep(f, heal), for example, empties words 1 and 2
// and leaves at most the HEAL bit in word 3, so callers test first that the group is present, or
// check for an empty result afterwards.
void keep(std::uint32_t f[3], const spell_mask& m)
{
    f[0] &= m.w1;
    f[1] &= m.w2;
    f[2] &= m.w3;
}
void drop(std::uint32_t f[3], const spell_mask& m)
{
    f[0] &= ~m.w1;
    f[1] &= ~m.w2;
    f[2] &= ~m.w3;
}

// A bolt from the monster would reach the player: the path of range 18,
// stopping at anything in the way, ends on the player's grid.
bool clean_bolt_path(const monster_record& m)
{
    std::array<std::uint16_t, MONSTER_SPELL_RANGE + 2> path{};
    int n = trace_path(path.data(), MONSTER_SPELL_RANGE, m.pos_y, m.pos_x, player.pos_y, player.pos_x, PATH_STOP);
    // The n > 0 test must come first: with an empty path, n - 1 would turn into a huge index.
    return n > 0 && path[static_cast<std::size_t>(n - 1)] == pack_grid(player.pos_y, player.pos_x);
}

bool glyph_at(int y, int x)
{
    // A grid without a trap, or a trap table that is not there, counts as no glyph.
    const trap_record* t = trap_at(y, x);
    return t && trap_info && (trap_info[t->kind].flags & TRAPFLAG_GLYPH);
}

// Somewhere a summoned monster could stand: an empty grid within distance
// 2 of the player, in the player's line of sight and free of glyphs.
bool summon_room()
{
    for (int y = player.pos_y - 2; y <= player.pos_y + 2; y++)
        for (int x = player.pos_x - 2; x <= player.pos_x + 2; x++) {
            // The bounds test has to precede the lines below, which index the level arrays
            // directly: near the edge of the level the 5 by 5 square reaches outside them.
            if (!in_level(y, x) || grid_distance(player.pos_y, player.pos_x, y, x) > 2) continue;
            if ((grid_flags[y][x] & grid_blocks_sight) || grid_monster[y][x]) continue;
            if (!line_of_sight(player.pos_y, player.pos_x, y, x) || glyph_at(y, x)) continue;
            return true;
        }
    return false;
}

// The player's protections a monster may know of, as attack-kind bits.
std::uint32_t player_protections()
{
    std::uint32_t bits = 0;
    // An attack number is used as a bit position, the same layout as the monster's learned word,
    // so the two can be combined with a plain OR. This needs attack numbers below 32.
    auto add = [&](int attack) { bits |= 1u << attack; };
    if (player.free_action) add(ATTACK_PARALYSIS);
    if (player.bravery) add(ATTACK_FEAR);
    if (player.no_blind) add(ATTACK_BLIND);
    if (player.no_conf) add(ATTACK_CONFUSION);
    // A player with no mana at all counts as protected, since there is nothing to drain.
    if (player.max_sp <= 0) add(ATTACK_MANA_DRAIN);
    struct element_attack {
        int attack, element;
    };
    constexpr element_attack elements[] = {
        {ATTACK_ACID, RES_ACID},   {ATTACK_ELEC, RES_ELEC},       {ATTACK_FIRE, RES_FIRE},
        {ATTACK_COLD, RES_COLD},   {ATTACK_POISON, RES_POIS},     {ATTACK_LIGHT, RES_LITE},
        {ATTACK_DARK, RES_DARK},   {ATTACK_SOUND, RES_SOUND},     {ATTACK_SHARDS, RES_SHARDS},
        {ATTACK_NEXUS, RES_NEXUS}, {ATTACK_NETHER, RES_NETHER},   {ATTACK_CHAOS, RES_CHAOS},
        {ATTACK_DISENCHANT, RES_DISEN}, {ATTACK_TIME, RES_TIME}, {ATTACK_MANA, RES_MANA},
        {ATTACK_DISEASE, RES_DISEASE}, {ATTACK_WATER, RES_WATER},
    };
    // Only a resistance above 20 counts: 20 adds no bit, 21 does.
    for (const element_attack& e : elements)
        if (player.resist[static_cast<std::size_t>(e.element)] > 20) add(e.attack);
    return bits;
}

// What each known protection makes useless, and the resistance whose
// percentage is the chance to give up on them (-1: always 100).
struct useless_rule {
    int attack;
    int element;
    spell_mask spells;
};
// Spells that no row names, such as arrows, CAUSE_1 to CAUSE_4 and the plasma and gravity breaths,
// are never dropped here. The nexus row also covers TELE_LEVEL.
constexpr useless_rule useless_rules[] = {
    {ATTACK_ACID, RES_ACID, {SPELL1_BR_ACID, SPELL2_BA_ACID | SPELL2_BO_ACID, 0}},
    {ATTACK_ELEC, RES_ELEC, {SPELL1_BR_ELEC, SPELL2_BA_ELEC | SPELL2_BO_ELEC, 0}},
    {ATTACK_FIRE, RES_FIRE, {SPELL1_BR_FIRE, SPELL2_BA_FIRE | SPELL2_BO_FIRE, 0}},
    {ATTACK_COLD, RES_COLD, {SPELL1_BR_COLD, SPELL2_BA_COLD | SPELL2_BO_COLD, 0}},
    {ATTACK_POISON, RES_POIS, {SPELL1_BR_POIS, SPELL2_BA_POIS, 0}},
    {ATTACK_DISEASE, RES_DISEASE, {SPELL1_BR_DISEASE, 0, 0}},
    {ATTACK_FEAR, -1, {0, SPELL2_SCARE, 0}},
    {ATTACK_CONFUSION, -1, {0, SPELL2_CONF, 0}},
    {ATTACK_BLIND, -1, {0, SPELL2_BLIND, 0}},
    {ATTACK_PARALYSIS, -1, {0, SPELL2_HOLD, 0}},
    {ATTACK_MANA_DRAIN, -1, {0, SPELL2_DRAIN_MANA, 0}},
    {ATTACK_LIGHT, RES_LITE, {SPELL1_BR_LITE, 0, 0}},
    {ATTACK_DARK, RES_DARK, {SPELL1_BR_DARK, SPELL2_BA_DARK, 0}},
    {ATTACK_WATER, RES_WATER, {0, SPELL2_BO_WATER | SPELL2_BA_WATER, 0}},
    {ATTACK_SOUND, RES_SOUND, {SPELL1_BR_SOUN, 0, 0}},
    {ATTACK_SHARDS, RES_SHARDS, {SPELL1_BR_SHAR, 0, 0}},
    {ATTACK_CHAOS, RES_CHAOS, {SPELL1_BR_CHAO, 0, 0}},
    {ATTACK_DISENCHANT, RES_DISEN, {SPELL1_BR_DISE, 0, 0}},
    {ATTACK_TIME, RES_TIME, {SPELL1_BR_TIME, 0, 0}},
    {ATTACK_NEXUS, RES_NEXUS, {SPELL1_BR_NEXU, 0, SPELL3_TELE_LEVEL}},
    {ATTACK_NETHER, RES_NETHER, {SPELL1_BR_NETH, SPELL2_BO_NETH | SPELL2_BA_NETH, 0}},
    {ATTACK_MANA, RES_MANA, {SPELL1_BR_MANA, SPELL2_BO_MANA | SPELL2_BA_MANA, 0}},
};

} // namespace

void drop_useless_spells(int m_idx, std::uint32_t spells[3])
{
    monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    const monster_entry& r = effective_race(*m);
    if (r.flags[0] & MON1_STUPID) return;
    // One call in 100 wipes what the monster has learnt. The wipe is stored in its record and,
    // coming before the copy below, already counts for this call.
    if (random_below(100) == 0) m->learned = 0;
    // Works on a copy, so protections added by the cheat option are not written back as things the
    // monster learnt.
    std::uint32_t known = m->learned;
    if (option_on(opt::birth_smart_cheat)) known |= player_protections();
    if (!known) return;
    const bool smart = (r.flags[0] & MON1_SMART) != 0;
    for (const useless_rule& rule : useless_rules) {
        if (!(known & (1u << rule.attack))) continue;
        // Uses the resistance the player has now, not the one at the time of learning. A
        // resistance of 60 gives 60 for a SMART race and 30 for others; 150 is capped to 100
        // before halving, giving 50. At zero or below the roll cannot succeed, so the spells stay.
        int chance = rule.element < 0 ? 100 : std::min<int>(player.resist[static_cast<std::size_t>(rule.element)], 100);
        if (!smart) chance /= 2;
        // One roll decides for the whole row: the breath, ball and bolt of an element go or stay
        // together.
        if (random_below(100) < chance) drop(spells, rule.spells);
        // Free action also makes slowing pointless, on a roll of its own.
        if (rule.attack == ATTACK_PARALYSIS && random_below(100) < chance) spells[1] &= ~SPELL2_SLOW;
    }
}

int choose_spell(int m_idx) { return choose_spell_for(m_idx, player_unseen(m_idx)); }

// A chain of filters over a local copy of the race's words, followed by the tactical rules, which
// narrow it to one group, and an even draw from the rest. It returns 0 as soon as nothing is left.
int choose_spell_for(int m_idx, bool unseen)
{
    monster_record* mp = monster_at_slot(m_idx);
    if (!mp) return 0;
    monster_record& m = *mp;
    const monster_entry& r = effective_race(m);
    std::uint32_t f[3] = {r.spells[0], r.spells[1], r.spells[2]};
    const bool stupid = (r.flags[0] & MON1_STUPID) != 0;

    // Integer division sets the limit: with 45 maximum hit points it is 4, so the monster must be
    // down to 3. Below 10 maximum hit points the limit is 0 and this never applies to a living
    // monster.
    if ((r.flags[0] & MON1_SMART) && m.hp < m.max_hp / 10 && random_below(100) < 50) {
        keep(f, desperate);
        if (!any(f)) return 0;
    }
    if (m.learned || option_on(opt::birth_smart_cheat)) {
        drop_useless_spells(m_idx, f);
        if (!any(f)) return 0;
    }
    if (!stupid) {
        // STUPID races skip these checks, so they may pick a bolt that is blocked or a summon with
        // no room.
        if (has(f, bolts) && !clean_bolt_path(m)) drop(f, bolts);
        if (has(f, summons) && !summon_room()) drop(f, summons);
        if (!any(f)) return 0;
    }
    if (m.blindness) {
        // Other spells of word 1 go too. An empty result is not caught here but by the test after
        // the calm filter.
        f[0] &= SPELL1_SHRIEK | ARROWS | BREATHS;
        f[1] = f[2] = 0;
    }
    if (unseen) {
        // One time in four only healing is left; otherwise what needs a seen target is removed.
        // Both ways empty word 1, so a blinded monster, already limited to that word, ends with no
        // spell when the player is unseen.
        if (random_below(100) >= 75) {
            keep(f, heal);
        } else {
            f[0] = 0;
            f[1] &= SPELL2_DRAIN_MANA;
            f[2] &= ~(SPELL3_BLINK_TO | SPELL3_TELE_TO | SPELL3_TELE_AWAY | SPELL3_TELE_LEVEL | SPELL3_FORGET);
        }
    }
    if (m.calm) keep(f, calm);
    if (!any(f)) return 0;

    // A STUPID race skips the rules and draws from everything that is left. For the others the
    // first rule that matches decides, and a failed roll passes on to the next rule, except in the
    // approach rule.
    if (!stupid) {
        const int d = m.distance;
        auto roll = [](int below) { return random_below(100) < below; };
        // No roll here. Since this comes before healing, a monster below a quarter of its hit
        // points that has both kinds of spell escapes; the next rule serves those without an
        // escape.
        if (has(f, escapes) && (m.hp < m.max_hp / 4 || m.fear)) {
            keep(f, escapes);
        } else if ((f[2] & SPELL3_HEAL) && m.hp < m.max_hp / 4) {
            keep(f, heal);
        } else if ((f[2] & SPELL3_BLINK) && has(f, attacks) && d < 4 && roll(75)) {
            keep(f, blink);
        } else if (has(f, approaches) && d > 2) {
            // A failed roll ends the choice with no spell instead of trying the rules below.
            // Beyond distance 2, a monster with an approach spell and attacks thus gets past this
            // point 5 times in 100, and then only to approach.
            if (!roll(has(f, attacks) ? 5 : 85)) return 0;
            keep(f, approaches);
        } else if ((f[2] & SPELL3_HEAL) && m.hp < m.max_hp * 3 / 4 && roll(60)) {
            // In effect for monsters between a quarter and three quarters of their hit points, as
            // lower ones were handled above: with a maximum of 100, from 25 to 74.
            keep(f, heal);
        } else if (has(f, summons) && roll(50)) {
            keep(f, summons);
        } else if (has(f, attacks) && roll(85)) {
            keep(f, attacks);
        } else if ((f[2] & SPELL3_BLINK) && roll(40)) {
            keep(f, blink);
        } else if (has(f, approaches) && roll(20)) {
            // Reached only at distance 2 or less, because the earlier approach rule settles every
            // greater distance.
            keep(f, approaches);
        } else if (has(f, tactics) && roll(m.base_speed - m.speed + 20)) {
            // The chance falls as the monster gets faster than its base speed: 20 at base speed,
            // 10 when 10 faster, none from 20 faster on, and 30 when 10 slower.
            keep(f, tactics);
        } else if (has(f, annoyances) && roll(85)) {
            keep(f, annoyances);
        } else {
            return 0;
        }
    }

    // One of what is left, each as likely; the words are read side by side.
    std::array<int, 96> choices{};
    int n = 0;
    // Bit 0 of all three words comes first (96, 128, 160), then bit 1 (97, 129, 161). The order
    // decides which spell a given random number picks. Three words of 32 bits can at most fill the
    // 96 entries.
    for (int j = 0; j < 32; j++)
        for (int w = 0; w < 3; w++)
            if (f[w] & (1u << j)) choices[static_cast<std::size_t>(n++)] = MONSTER_SPELL_WORD1 + 32 * w + j;
    if (!n) return 0;
    return choices[static_cast<std::size_t>(random_below(n))];
}

int monster_spell_failure(int m_idx)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return 0;
    const monster_entry& r = effective_race(*m);
    if (r.flags[1] & MON2_NEVER_FAIL) return 0;
    const int level = std::max<int>(r.level, 1);
    // Level 1 gives 24 and level 50 gives 12; stunned, these become 72 and 36. From level 97 to
    // 100 it is 0, and above that negative, which the caller's roll treats as never failing.
    int f = 25 - (level + 3) / 4;
    if (m->stun) f *= 3;
    return f;
}

bool monster_spell_turn(int m_idx)
{
    monster_record* mp = monster_at_slot(m_idx);
    if (!mp) return false;
    monster_record& m = *mp;
    if (m.confusion || (m.mflags & MFLAG_NEW_THIS_TURN)) return false;
    const monster_entry& r = effective_race(m);
    // Leaves before any random number is drawn for a race without spells.
    if (!r.spell_freq) return false;
    if (random_below(100) >= r.spell_freq) return false;
    // Asked once and handed on to choose_spell_for: a second call would draw again and could
    // contradict the gate below.
    const bool unseen = player_unseen(m_idx);
    if (unseen && random_below(100) < 50) return false;
    if (m.distance > MONSTER_SPELL_RANGE) return false;
    if (!path_clear(m.pos_y, m.pos_x, player.pos_y, player.pos_x)) return false;
    if (player.leave_level) return false;

    const int s = choose_spell_for(m_idx, unseen);
    if (!s) return false;

    // Innate attacks are below MONSTER_SPELL_WORD2 and skip the roll. A failure still uses up the
    // turn and teaches the player nothing.
    if (s >= MONSTER_SPELL_WORD2 && random_below(100) < monster_spell_failure(m_idx)) {
        monster_message(m_idx, MSG_MON_FAIL, "%^sは呪文を唱えようとしたが失敗した。");
        return true;
    }

    cast_monster_spell(m_idx, s);

    // The lore of what the player watched being cast.
    if (monster_record* after = monster_at_slot(m_idx)) {
        // Judged after the cast, on a record looked up anew because the spell may have removed the
        // monster. One that is out of sight by then adds nothing to the spell lore.
        if (after->visible && !player.blind) {
            // Undoes the numbering: spell 133 is 37 past the start, so word 1 (the second) and bit
            // 5.
            const int word = (s - MONSTER_SPELL_WORD1) / 32, bit = (s - MONSTER_SPELL_WORD1) % 32;
            memory_learn(*after, LEARN_FLAGS1 + 4 + word, 1u << bit, true);
            memory_learn(*after, LEARN_SPELL, 0, true);
        }
        // Outside the visibility test, so a kill is recorded even when the player could not see
        // the caster.
        if (player.dead) memory_learn(*after, LEARN_DEATH, 0, true);
    }
    return true;
}
