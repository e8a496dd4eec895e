// What each monster spell does and says: shrieks, arrows and breaths; balls
// and bolts; curses and mind attacks against the saving throw; the status
// spells; healing, haste and the teleports; darkness, traps and forgetting;
// and the summons with the sounds a blind player hears.
#include <algorithm>
#include <array>
#include <bit>

#include "core/random.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "monster/monster.h"
#include "monster/spell.h"
#include "player/player.h"
#include "player/timed.h"
#include "ui/input.h"
#include "ui/message.h"
#include "world/cave.h"
#include "world/game.h"
#include "world/spells.h"
#include "world/teleport.h"

namespace {

using pk = projection_kind;

// One breath: its kind, the share of the monster's hit points it does and
// the most it can do, its word, and what the monster learns (0: nothing).
struct breath_entry {
    // Single bit of the first spell word, compared whole in cast_monster_spell, so each row must
    // hold exactly one bit.
    std::uint32_t flag;
    pk kind;
    // breathe takes the smaller of current hit points / divisor and cap, so divisor must not be 0.
    // Fire at 1000 hit points does 500, nether 250; fire at 4000 would be 2000 and is held at
    // 1600.
    int divisor, cap;
    const char* word;
    int learns;
};
constexpr std::array<breath_entry, 21> breaths = {{
    {SPELL1_BR_ACID, pk::acid, 2, 1600, "酸", ATTACK_ACID},
    {SPELL1_BR_ELEC, pk::lightning, 2, 1600, "稲妻", ATTACK_ELEC},
    {SPELL1_BR_FIRE, pk::fire, 2, 1600, "火炎", ATTACK_FIRE},
    {SPELL1_BR_COLD, pk::cold, 2, 1600, "冷気", ATTACK_COLD},
    {SPELL1_BR_POIS, pk::poison_gas, 2, 800, "ガス", ATTACK_POISON},
    {SPELL1_BR_NETH, pk::nether, 4, 550, "地獄", ATTACK_NETHER},
    {SPELL1_BR_LITE, pk::light, 4, 400, "閃光", ATTACK_LIGHT},
    {SPELL1_BR_DARK, pk::dark, 4, 400, "暗黒", ATTACK_DARK},
    {SPELL1_BR_SOUN, pk::sound, 4, 500, "轟音", ATTACK_SOUND},
    {SPELL1_BR_CHAO, pk::chaos, 4, 500, "カオス", ATTACK_CHAOS},
    {SPELL1_BR_DISE, pk::disenchantment, 4, 500, "劣化", ATTACK_DISENCHANT},
    {SPELL1_BR_NEXU, pk::nexus, 4, 400, "因果混乱", ATTACK_NEXUS},
    {SPELL1_BR_TIME, pk::time, 2, 150, "時間逆転", ATTACK_TIME},
    {SPELL1_BR_INER, pk::inertia, 4, 200, "遅鈍", 0},
    {SPELL1_BR_GRAV, pk::gravity, 3, 150, "重力", 0},
    {SPELL1_BR_SHAR, pk::shards, 4, 500, "破片", ATTACK_SHARDS},
    {SPELL1_BR_PLAS, pk::plasma, 2, 150, "プラズマ", 0},
    {SPELL1_BR_FORCE, pk::force, 4, 200, "フォース", 0},
    {SPELL1_BR_MANA, pk::mana, 4, 550, "マナ", ATTACK_MANA},
    {SPELL1_BR_WATER, pk::water, 4, 250, "水", ATTACK_WATER},
    {SPELL1_BR_DISEASE, pk::disease, 2, 800, "病気", ATTACK_DISEASE},
}};
// Checks just the two ends of the table, bits 8 and 28. The lookup searches by flag, so a swapped
// pair in between would still be found.
static_assert(breaths[0].flag == 1u << 8 && breaths[20].flag == 1u << 28, "breaths follow their bits");

// One summon: the kind, how many tries, the message and the blind sound.
struct summon_entry {
    std::uint32_t flag;
    // kind is a plain int because some rows give a bare number; summon casts it to summon_kind.
    // times counts attempts, not arrivals, as each attempt may fail.
    int kind, times;
    // Null for kin, whose text summon builds itself because its last word depends on the caster.
    // The other rows need a text with one %^s for the name.
    const char* message;
    // Printed to a blind player, and then just when at least one monster arrived.
    const char* sound;
};
constexpr const char* MANY_EVIL = "多くの邪悪なものが間近に現れた音がする。";
constexpr const char* ONE_THING = "何かが間近に現れた音がする。";
constexpr const char* MANY_THINGS = "多くのものが間近に現れた音がする。";
constexpr const char* MANY_MIGHTY = "多くの力強いものが間近に現れた音が聞こえる。";
constexpr std::array<summon_entry, 16> summons = {{
    {SPELL3_S_KIN, SUMMON_KIN, 6, nullptr, MANY_EVIL},
    {SPELL3_S_HI_DEMON, SUMMON_HI_DEMON, 8, "%^sが魔法で強力なデーモンを召喚した！", MANY_EVIL},
    {SPELL3_S_MONSTER, SUMMON_ANY, 1, "%^sが魔法で仲間を召喚した！", ONE_THING},
    {SPELL3_S_MONSTERS, SUMMON_ANY, 8, "%^sが魔法でモンスターを召喚した！", MANY_THINGS},
    {SPELL3_S_ANIMALS, SUMMON_ANIMAL, 5, "%^sが魔法で自然界の生物を召喚した。", MANY_THINGS},
    {SPELL3_S_SPIDER, SUMMON_SPIDER, 6, "%^sが魔法でクモを召喚した。", MANY_THINGS},
    {SPELL3_S_HOUND, SUMMON_HOUND, 6, "%^sが魔法でハウンドを召喚した。", MANY_THINGS},
    {SPELL3_S_FAERY, SUMMON_FAERY, 6, "%^sが魔法でフェアリーを召喚した。", MANY_THINGS},
    {SPELL3_S_HYDRA, 15, 6, "%^sが魔法でヒドラを召喚した。", MANY_THINGS},
    {SPELL3_S_HORROR, 16, 1, "%^sが魔法でnameless horrorを召喚した！", ONE_THING},
    {SPELL3_S_DEMON, SUMMON_DEMON, 1, "%^sが魔法で地獄の強敵を召喚した！", ONE_THING},
    {SPELL3_S_UNDEAD, SUMMON_UNDEAD, 1, "%^sが魔法でアンデッドの強敵を召喚した！", ONE_THING},
    {SPELL3_S_DRAGON, SUMMON_DRAGON, 1, "%^sが魔法でドラゴンを召喚した！", ONE_THING},
    {SPELL3_S_HI_UNDEAD, SUMMON_HI_UNDEAD, 8, "%^sが魔法で強力なアンデッドを召喚した！",
     "間近で何か多くのものが這い回る音が聞こえる。"},
    {SPELL3_S_HI_DRAGON, SUMMON_HI_DRAGON, 8, "%^sが魔法で古代ドラゴンを召喚した！", MANY_MIGHTY},
    {SPELL3_S_UNIQUE, SUMMON_UNIQUE, 8, "%^sが魔法で特別な強敵を召喚した！", MANY_MIGHTY},
}};

// The spell's bit in its word.
constexpr std::uint32_t bit_of(int s) { return 1u << ((s - MONSTER_SPELL_WORD1) % 32); }
constexpr int spell1(std::uint32_t flag) { return MONSTER_SPELL_WORD1 + std::countr_zero(flag); }
// Turns a one-bit flag back into a spell number: the word's start plus the bit's position, so 1u
// << 8 gives MONSTER_SPELL_WORD2 + 8. Being constexpr, it can stand as a case label in
// cast_monster_spell.
constexpr int spell2(std::uint32_t flag) { return MONSTER_SPELL_WORD2 + std::countr_zero(flag); }
constexpr int spell3(std::uint32_t flag) { return MONSTER_SPELL_WORD3 + std::countr_zero(flag); }

// What the spell code needs of the caster for one spell.
struct caster {
    // The slot is kept rather than a pointer, so each helper looks its record up in monster_list
    // itself. cast_monster_spell has checked the slot before any helper runs.
    int m_idx;
    int level;                   // race level, at least 1
    // Filled in before the spell takes effect, so later messages name the caster as it appeared
    // when it began.
    char name[160];              // as the messages name it
    char cause[160];             // as the cause of death names it
    bool blind;                  // the player is blind: the blind forms are used
};

// A message naming the caster: the seen form, or the blind one when the
// player is blind (nullptr: the seen form either way).
void say(const caster& c, const char* seen, const char* blind = nullptr)
{
    // The chosen text is used as a format with the name as its one argument, so it may hold at
    // most one %^s and no other placeholder.
    message_format(MSG_MONSTER, 0, c.blind && blind ? blind : seen, c.name);
}

// d(n): a draw 0 .. n - 1 (0 when n is below 1).
int draw(int n) { return n > 0 ? random_below(n) : 0; }

// With skill_save 30 the draws 0-29 succeed, 30 in 100; at 100 or more it cannot fail. Each call
// draws anew, so a spell with several effects must call it once and branch on the answer.
bool saved() { return random_below(100) < player.skill_save; }

void learn(const caster& c, int attack)
{
    // 0 marks an attack that teaches nothing, as in several rows of the breath table.
    if (attack) learn_player_weakness(c.m_idx, attack);
}

// Damage follows the monster's current hit points, not its maximum, so a wounded monster breathes
// more weakly. What it learns is recorded whether or not the breath did harm.
void breathe(const caster& c, const breath_entry& b)
{
    const monster_record& m = monster_list[c.m_idx];
    char text[160];
    // Formatted in two stages: %%^s comes out as %^s, which say then fills with the name. The word
    // therefore becomes part of a format and must not contain a percent sign.
    format_into(text, sizeof text, "%%^sが%sのブレスを吐いた。", b.word);
    say(c, text, "%^sが何かのブレスを吐いた。");
    monster_ball(c.m_idx, b.kind, std::min(m.hp / b.divisor, b.cap));
    learn(c, b.learns);
}

// Announces the spell, then makes its attempts around the player's position, not the caster's. The
// number that succeed matters just for the sound a blind player hears at the end.
void summon(const caster& c, const summon_entry& e)
{
    monster_record& m = monster_list[c.m_idx];
    const monster_entry& r = effective_race(m);
    if (c.blind) {
        // A blind player gets the same muttering for every kind, so the message does not give the
        // summon away.
        say(c, "%^sが何かをつぶやいた。");
    } else if (e.kind == SUMMON_KIN) {
        // Finished here with the name already in place and printed directly, since e.message is
        // null for kin. A unique calls servants, any other monster calls companions.
        char text[200];
        format_into(text, sizeof text, "%^sが魔法で%sを召喚した！", c.name, (r.flags[0] & MON1_UNIQUE) ? "下僕" : "仲間");
        message_print(MSG_MONSTER, 0, text);
    } else {
        say(c, e.message);
    }
    // summon_monster is passed a place, a level and a kind but no symbol, so the caster's symbol
    // goes through this global and must be set before the loop.
    if (e.kind == SUMMON_KIN) summon_kin_symbol = static_cast<char>(r.default_char);
    int arrived = 0;
    const int y = player.pos_y, x = player.pos_x;
    for (int i = 0; i < e.times; i++)
        if (summon_monster(y, x, c.level, static_cast<summon_kind>(e.kind))) arrived++;
    // The unique summon adds a second wave: after its own 8 attempts come 8 more, each drawing one
    // of three greater kinds, so up to 16 attempts succeed in all.
    if (e.kind == SUMMON_UNIQUE) {
        constexpr summon_kind greater[] = {SUMMON_HI_DEMON, SUMMON_HI_UNDEAD, SUMMON_HI_DRAGON};
        for (int i = 0; i < 8; i++)
            if (summon_monster(y, x, c.level, greater[random_below(3)])) arrived++;
    }
    if (c.blind && arrived) message_print(MSG_SUMMON, 0, e.sound);
}

// Moves spell points from the player to the caster, which heals 6 hit points for each point taken.
// A player without spell points ends it after the message: no healing and nothing learned.
void drain_mana(const caster& c)
{
    say(c, "%^sに精神エネルギーを吸い取られてしまった！");
    if (player.sp <= 0) return;
    // The points to take, from 1 to about half the level. At level 40 the draw 0-39 gives (1..40)
    // / 2 + 1, so 1 to 21; at level 1 it is exactly 1.
    int r = (draw(c.level) + 1) / 2 + 1;
    // Cut to what the player has, so that the healing below counts points really taken. Equality
    // belongs here too, because an emptied pool must also lose its fraction.
    if (r >= player.sp) {
        r = player.sp;
        player.sp = 0;
        player.sp_frac = 0;
    } else {
        player.sp = static_cast<std::int16_t>(player.sp - r);
    }
    player.pending_redraw |= PR_MANA;
    player.pending_window |= PW_PLAYER_0 | PW_PLAYER_1;
    monster_record& m = monster_list[c.m_idx];
    if (m.hp < m.max_hp) {
        // Added up as int and capped at max_hp before narrowing to 16 bits. Taking 10 points heals
        // 60, or less if the maximum is nearer.
        m.hp = static_cast<std::int16_t>(std::min<int>(m.max_hp, m.hp + 6 * r));
        // The health display follows a single monster, so it needs a redraw just when that one is
        // the caster.
        if (player.health_who == c.m_idx) player.pending_redraw |= PR_HEALTH;
        if (m.visible) say(c, "%^sは気分が良さそうだ。");
    }
    learn(c, ATTACK_MANA_DRAIN);
}

// Heals 6 hit points per level, up to the maximum, and ends fear in either case. At level 30 a
// monster at 100 of 500 goes to 280, while one at 400 of 500 stops at 500.
void heal_self(const caster& c)
{
    monster_record& m = monster_list[c.m_idx];
    say(c, "%^sが自分の傷に意識を集中している。", "%^sが何かをつぶやいた。");
    const int hp = m.hp + 6 * c.level;
    // Strictly less: a sum that exactly meets the maximum counts as a full recovery and gets that
    // message.
    if (hp < m.max_hp) {
        m.hp = static_cast<std::int16_t>(hp);
        say(c, "%^sは体力を回復したようだ。");
    } else {
        m.hp = m.max_hp;
        say(c, "%^sは大幅に体力を回復したようだ。", "%^sは元気になったようだ。");
    }
    if (player.health_who == c.m_idx) player.pending_redraw |= PR_HEALTH;
    if (m.fear) {
        m.fear = 0;
        say(c, "%^sは勇気を取り戻した。");
    }
}

// Speed rises by 10 while it is under base + 10, then by 2 while under base + 20. With base 10
// that runs 10, 20, 22 and so on to 30, where casting again gives just the first message.
// monster_upkeep later moves it back towards base by 1 every hundred game turns.
void haste_self(const caster& c)
{
    monster_record& m = monster_list[c.m_idx];
    say(c, "%^sが自分の体に意識を集中している。", "%^sが何かをつぶやいた。");
    if (m.speed < m.base_speed + 10) {
        m.speed = static_cast<std::uint8_t>(m.speed + 10);
        say(c, "%^sの動きが速くなった。");
    } else if (m.speed < m.base_speed + 20) {
        m.speed = static_cast<std::uint8_t>(m.speed + 2);
        say(c, "%^sの動きが速くなった。");
    }
}

} // namespace

// Radius 0 aimed at the player's grid. Arrows and bolt spells come through here; the monster's
// wide breath flag has no effect on them.
void monster_bolt(int m_idx, projection_kind kind, int damage)
{
    fire_projection(m_idx, 0, player.pos_y, player.pos_x, damage, kind, proj_stop | proj_kill);
}

// Shared by breaths and ball spells, so MON2_WIDE_BREATH widens both from radius 2 to 3. The slot
// is checked because the race must be read for the radius; an empty slot does nothing.
void monster_ball(int m_idx, projection_kind kind, int damage)
{
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    const int radius = (effective_race(*m).flags[1] & MON2_WIDE_BREATH) ? 3 : 2;
    fire_projection(m_idx, radius, player.pos_y, player.pos_x, damage, kind, proj_grid | proj_item | proj_kill);
}

// Handles the three spell words in turn. The first is settled completely in its own block, by the
// breath table or the small switch. Numbers of the third are tried against the summon table, and
// whatever is not a summon goes on to the big switch with the second word.
void cast_monster_spell(int m_idx, int s)
{
    monster_record* mp = monster_at_slot(m_idx);
    // An empty slot or a number outside the three words is dropped without a message.
    if (!mp || s < MONSTER_SPELL_WORD1 || s >= MONSTER_SPELL_END) return;
    monster_record& m = *mp;
    caster c{};
    c.m_idx = m_idx;
    // A race of level 0 counts as 1, so the level-based draws below keep a range of at least 1.
    c.level = std::max<int>(effective_race(m).level, 1);
    describe_monster(c.name, sizeof c.name, m, 0);
    describe_monster(c.cause, sizeof c.cause, m, 0x80 | 0x08);
    // Read once, so all messages of a spell take the same form even if the spell itself changes
    // the player's sight.
    c.blind = player.blind != 0;
    const int L = c.level;

    if (s < MONSTER_SPELL_WORD2) {
        const std::uint32_t flag = bit_of(s);
        for (const breath_entry& b : breaths)
            if (b.flag == flag) {
                breathe(c, b);
                return;
            }
        switch (flag) {
        case SPELL1_SHRIEK:
            say(c, "%^sがかん高い金切り声をあげた。");
            disturb(false);
            enrage_monsters(m_idx);
            break;
        // The four shots differ in dice, 1, 3, 5 and 7 six-sided ones, so the strongest does 7 to
        // 42. Level plays no part and the monster learns nothing from them.
        case SPELL1_ARROW_1: say(c, "%^sが矢を放った。", "%^sが奇妙な音を発した。"); monster_bolt(m_idx, pk::arrow, roll_dice(1, 6)); break;
        case SPELL1_ARROW_2: say(c, "%^sが矢を放った。", "%^sが奇妙な音を発した。"); monster_bolt(m_idx, pk::arrow, roll_dice(3, 6)); break;
        case SPELL1_ARROW_3: say(c, "%^sが武器を放った。", "%^sが奇妙な音を発した。"); monster_bolt(m_idx, pk::arrow, roll_dice(5, 6)); break;
        case SPELL1_ARROW_4: say(c, "%^sが武器を放った。", "%^sが奇妙な音を発した。"); monster_bolt(m_idx, pk::arrow, roll_dice(7, 6)); break;
        default: break;
        }
        // Ends here even when nothing matched, so a first-word number cannot reach the switch
        // below.
        return;
    }

    // No return after the loop: haste, healing, teleports, darkness, forgetting and traps share
    // this word and are handled in the switch.
    if (s >= MONSTER_SPELL_WORD3) {
        const std::uint32_t flag = bit_of(s);
        for (const summon_entry& e : summons)
            if (e.flag == flag) {
                summon(c, e);
                return;
            }
    }

    // The blind form shared by most spells; those with a louder or stranger sound pass their own
    // text.
    constexpr const char* MUTTER = "%^sが何かをつぶやいた。";
    switch (s) {
    // --- Balls ---
    case spell2(SPELL2_BA_ACID):
        say(c, "%^sがアシッド・ボールの呪文を唱えた。", MUTTER);
        // Ball damage is a fixed floor plus a draw that widens with level: at level 20 this is 16
        // + 0..59, so 16 to 75.
        monster_ball(m_idx, pk::acid, 16 + draw(3 * L));
        learn(c, ATTACK_ACID);
        break;
    case spell2(SPELL2_BA_ELEC):
        say(c, "%^sがサンダー・ボールの呪文を唱えた。", MUTTER);
        // The product comes before the halving, so odd levels lose just the last half: level 21
        // gives 63 / 2 = 31 and damage 9 to 39.
        monster_ball(m_idx, pk::lightning, 9 + draw(3 * L / 2));
        learn(c, ATTACK_ELEC);
        break;
    case spell2(SPELL2_BA_FIRE):
        say(c, "%^sがファイア・ボールの呪文を唱えた。", MUTTER);
        monster_ball(m_idx, pk::fire, 11 + draw(7 * L / 2));
        learn(c, ATTACK_FIRE);
        break;
    case spell2(SPELL2_BA_COLD):
        say(c, "%^sがアイス・ボールの呪文を唱えた。", MUTTER);
        monster_ball(m_idx, pk::cold, 11 + draw(3 * L / 2));
        learn(c, ATTACK_COLD);
        break;
    case spell2(SPELL2_BA_POIS):
        say(c, "%^sが悪臭雲の呪文を唱えた。", MUTTER);
        // The one ball whose damage ignores level: twelve two-sided dice, 12 to 24.
        monster_ball(m_idx, pk::poison_gas, roll_dice(12, 2));
        learn(c, ATTACK_POISON);
        break;
    case spell2(SPELL2_BA_NETH):
        say(c, "%^sが地獄球の呪文を唱えた。", MUTTER);
        monster_ball(m_idx, pk::nether, 50 + L + roll_dice(10, 10));
        learn(c, ATTACK_NETHER);
        break;
    case spell2(SPELL2_BA_WATER):
        say(c, "%^sが流れるような身振りをした。", MUTTER);
        // Printed straight, not through say, as it tells what the player feels and reads the same
        // when blind.
        message_print(MSG_EFFECT, 0, "あなたは渦巻きに飲み込まれた。");
        monster_ball(m_idx, pk::water, 51 + draw(5 * L / 2));
        break;
    case spell2(SPELL2_BA_MANA):
        say(c, "%^sがマナ・ストームの呪文を念じた。", "%^sが何かを力強くつぶやいた。");
        monster_ball(m_idx, pk::mana, 5 * L + roll_dice(10, 10));
        break;
    case spell2(SPELL2_BA_DARK): {
        say(c, "%^sが暗黒の嵐の呪文を念じた。", "%^sが何かを力強くつぶやいた。");
        // Both the number and the sides of the dice, from 3 at low levels to 10. Level 37 gives 6,
        // so 6d6 on top of 185; levels 70-79 reach 10 by the sum, and from 80 the cap holds it
        // there.
        const int k = L / 10 >= 8 ? 10 : L / 10 + 3;
        monster_ball(m_idx, pk::dark, 5 * L + roll_dice(k, k));
        learn(c, ATTACK_DARK);
        break;
    }
    // --- Mind attacks and curses ---
    case spell2(SPELL2_DRAIN_MANA): drain_mana(c); break;
    case spell2(SPELL2_MIND_BLAST):
        say(c, "%^sがあなたの瞳をじっとにらんでいる。", "何かがあなたの精神に念を放っているようだ。");
        // One save covers the whole attack: success prevents both the damage and the confusion.
        if (saved()) {
            message_print(MSG_RESIST, 0, "しかし念を跳ね返した！");
        } else {
            message_print(MSG_MONSTER, 0, "霊的エネルギーで精神が攻撃された。");
            // The current timer is part of the value passed, so a repeated blast adds 4 to 7 to
            // confusion already running instead of restarting it.
            if (!player.no_conf) set_confused(player.confused + 4 + draw(4));
            take_damage(roll_dice(8, 8), c.cause);
        }
        break;
    case spell2(SPELL2_BRAIN_SMASH):
        say(c, "%^sがあなたの瞳をじっと見ている。", "何かがあなたの精神に念を放っているようだ。");
        if (saved()) {
            message_print(MSG_RESIST, 0, "しかし念を跳ね返した！");
        } else {
            message_print(MSG_MONSTER, 0, "霊的エネルギーで精神が攻撃された。");
            // The damage, 12 to 180, comes before the status effects. Each of the guarded effects
            // below has its own protection, so a player may escape one and suffer the rest.
            take_damage(roll_dice(12, 15), c.cause);
            if (!player.no_blind) set_blind(player.blind + 8 + draw(8));
            if (!player.no_conf) set_confused(player.confused + 4 + draw(4));
            if (!player.free_action) set_paralyzed(player.paralyzed + 4 + draw(4));
            set_slow(player.slow + 4 + draw(4));
        }
        break;
    case spell2(SPELL2_CAUSE_1):
        say(c, "%^sがあなたを指さして呪った。", MUTTER);
        if (saved()) message_print(MSG_RESIST, 0, "しかし呪いを跳ね返した！");
        else absorb_damage(roll_dice(3, 8), c.cause);
        break;
    case spell2(SPELL2_CAUSE_2):
        say(c, "%^sがあなたを指さして恐ろしげに呪った。", MUTTER);
        if (saved()) message_print(MSG_RESIST, 0, "しかし呪いを跳ね返した！");
        else absorb_damage(roll_dice(8, 8), c.cause);
        break;
    case spell2(SPELL2_CAUSE_3):
        say(c, "%^sがあなたを指さして恐ろしげに呪文を唱えた！", "%^sが何かを大声で叫んだ。");
        if (saved()) message_print(MSG_RESIST, 0, "しかし呪文を跳ね返した！");
        else absorb_damage(roll_dice(10, 15), c.cause);
        break;
    case spell2(SPELL2_CAUSE_4):
        say(c, "%^sがあなたを指さして「死ね！」と叫んだ。", "%^sが「死ね！」と叫んだ。");
        if (saved()) {
            message_print(MSG_RESIST, 0, "しかし呪文を跳ね返した！");
        } else {
            absorb_damage(roll_dice(15, 15), c.cause);
            // Adds 10 to 100 to any cut already open. It belongs to the failed save, so a saved
            // curse leaves no wound.
            if (!player.no_cut) set_cut(player.cut + roll_dice(10, 10));
        }
        break;
    // --- Bolts ---
    case spell2(SPELL2_BO_ACID):
        say(c, "%^sがアシッド・ボルトの呪文を唱えた。", MUTTER);
        // Most bolts add a third of the level to their dice, rounded down: at level 30 this is 7d8
        // + 10, so 17 to 66.
        monster_bolt(m_idx, pk::acid, roll_dice(7, 8) + L / 3);
        learn(c, ATTACK_ACID);
        break;
    case spell2(SPELL2_BO_ELEC):
        say(c, "%^sがサンダー・ボルトの呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::lightning, roll_dice(4, 8) + L / 3);
        learn(c, ATTACK_ELEC);
        break;
    case spell2(SPELL2_BO_FIRE):
        say(c, "%^sがファイア・ボルトの呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::fire, roll_dice(9, 8) + L / 3);
        learn(c, ATTACK_FIRE);
        break;
    case spell2(SPELL2_BO_COLD):
        say(c, "%^sがアイス・ボルトの呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::cold, roll_dice(6, 8) + L / 3);
        learn(c, ATTACK_COLD);
        break;
    case spell2(SPELL2_BO_NETH):
        say(c, "%^sが地獄の矢の呪文を唱えた。", MUTTER);
        // Here level outweighs the dice: at level 41 it is 30 + 5d5 + 61, so 96 to 116.
        monster_bolt(m_idx, pk::nether, 30 + roll_dice(5, 5) + 3 * L / 2);
        learn(c, ATTACK_NETHER);
        break;
    case spell2(SPELL2_BO_WATER):
        say(c, "%^sがウォーター・ボルトの呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::water, roll_dice(10, 10) + L);
        break;
    case spell2(SPELL2_BO_MANA):
        say(c, "%^sが魔力の矢の呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::mana, 51 + draw(7 * L / 2));
        break;
    case spell2(SPELL2_BO_PLAS):
        say(c, "%^sがプラズマ・ボルトの呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::plasma, 10 + roll_dice(8, 7) + L);
        break;
    case spell2(SPELL2_BO_ICEE):
        say(c, "%^sが極寒の矢の呪文を唱えた。", MUTTER);
        // Its kind is ice, not cold, yet the monster learns about the player's cold defence from
        // it.
        monster_bolt(m_idx, pk::ice, roll_dice(6, 6) + L);
        learn(c, ATTACK_COLD);
        break;
    case spell2(SPELL2_MISSILE):
        say(c, "%^sがマジック・ミサイルの呪文を唱えた。", MUTTER);
        monster_bolt(m_idx, pk::magic_missile, roll_dice(2, 6) + L / 3);
        break;
    // --- Status spells ---
    case spell2(SPELL2_SCARE):
        say(c, "%^sが恐ろしげな幻覚を作り出した。", "%^sが何かをつぶやくと、恐ろしげな音が聞こえた。");
        // Bravery is tested first, so a brave player makes no saving draw. Otherwise fear grows by
        // 6 plus a draw that widens every ten levels: 6 to 9 at level 35.
        if (player.bravery || saved()) message_print(MSG_RESIST, 0, "しかし恐怖に侵されなかった。");
        else set_afraid(player.afraid + 6 + draw(L / 10 + 1));
        // Reached after success and failure alike, so a resisted spell teaches the monster as
        // well. The other status spells below do the same.
        learn(c, ATTACK_FEAR);
        break;
    case spell2(SPELL2_BLIND):
        say(c, "%^sが呪文を唱えてあなたの目をくらました！", MUTTER);
        if (player.no_blind || saved()) {
            message_print(MSG_RESIST, 0, "しかし効果がなかった！");
        } else {
            // A new blindness never shortens a longer one.
            set_blind(std::max<int>(player.blind, 12 + draw(4)));
        }
        learn(c, ATTACK_BLIND);
        break;
    case spell2(SPELL2_CONF):
        say(c, "%^sが誘惑的な幻覚を作り出した。", "%^sが何かをつぶやくと、頭を悩ます音がした。");
        if (player.no_conf || saved()) message_print(MSG_RESIST, 0, "しかし幻覚にはだまされなかった。");
        else set_confused(player.confused + 4 + draw(4));
        learn(c, ATTACK_CONFUSION);
        break;
    case spell2(SPELL2_SLOW):
        say(c, "%^sがあなたの筋力を吸い取ろうとした！");
        // Free action is asked before the save, which gives each its own message and spares the
        // draw.
        if (player.free_action) message_print(MSG_RESIST, 0, "しかし効果がなかった！");
        else if (saved()) message_print(MSG_RESIST, 0, "しかし効力を跳ね返した！");
        else set_slow(player.slow + 4 + draw(4));
        // Slowing and holding are both stopped by free action, so both teach the monster under the
        // same paralysis entry.
        learn(c, ATTACK_PARALYSIS);
        break;
    case spell2(SPELL2_HOLD):
        say(c, "%^sがあなたの目をじっと見つめた！", MUTTER);
        if (player.free_action) message_print(MSG_RESIST, 0, "しかし効果がなかった！");
        else if (saved()) message_print(MSG_RESIST, 0, "しかし念を跳ね返した！");
        else set_paralyzed(player.paralyzed + 4 + draw(4));
        learn(c, ATTACK_PARALYSIS);
        break;
    // --- The monster itself, movement and the rest ---
    case spell3(SPELL3_HASTE): haste_self(c); break;
    case spell3(SPELL3_HEAL): heal_self(c); break;
    case spell3(SPELL3_BLINK):
        say(c, "%^sが瞬時に消えた。", MUTTER);
        // Blink and teleport differ just in the distance passed, 10 here and 45 below. The message
        // comes before the move.
        teleport_monster(m_idx, 10);
        break;
    case spell3(SPELL3_TPORT):
        say(c, "%^sがテレポートした。", MUTTER);
        teleport_monster(m_idx, 45);
        break;
    case spell3(SPELL3_BLINK_TO):
        say(c, "%^sが隣にあらわれた。", MUTTER);
        pull_monster_to(m_idx, player.pos_y, player.pos_x);
        break;
    case spell3(SPELL3_TELE_TO):
        say(c, "%^sがあなたを引き戻した。", MUTTER);
        // The reverse of the case above: the player is brought to the caster's grid, where that
        // one brings the caster to the player.
        teleport_self_to(m.pos_y, m.pos_x);
        break;
    case spell3(SPELL3_TELE_AWAY):
        say(c, "%^sにテレポートさせられた。", MUTTER);
        teleport_self(100);
        break;
    case spell3(SPELL3_TELE_LEVEL):
        say(c, "%^sがあなたの足を指さした。", "%^sが何か奇妙な言葉をつぶやいた。");
        // Nexus resistance works as a percentage ahead of the save. With resistance 40 and
        // skill_save 50, 60 in 100 get past the first and half of those past the second, so 30 in
        // 100 change level.
        if (random_below(100) < player.resist[RES_NEXUS]) message_print(MSG_RESIST, 0, "しかし効果がなかった！");
        else if (saved()) message_print(MSG_RESIST, 0, "しかし呪文を跳ね返した！");
        else shift_level();
        learn(c, ATTACK_NEXUS);
        break;
    case spell3(SPELL3_DARKNESS):
        say(c, "%^sが暗闇の中で手を振った。", MUTTER);
        darken_area(0, 3);
        break;
    case spell3(SPELL3_FORGET):
        say(c, "%^sがあなたの記憶を消去しようとしている。", MUTTER);
        if (saved()) {
            message_print(MSG_RESIST, 0, "しかし念を跳ね返した！");
        } else {
            forget_whole_level();
            message_print(MSG_EFFECT, 0, "記憶が薄れてしまった。");
        }
        break;
    case spell3(SPELL3_TRAPS1): case spell3(SPELL3_TRAPS2): case spell3(SPELL3_TRAPS3):
        say(c, "%^sが呪文を唱えて邪悪そうに笑った。", "%^sが何かをつぶやいて邪悪そうに笑った。");
        // Just the three trap spells reach this line, so the last choice can mean the third
        // without a test.
        create_traps(s == spell3(SPELL3_TRAPS1) ? 1 : s == spell3(SPELL3_TRAPS2) ? 2 : 3);
        break;
    default: break;
    }
}
