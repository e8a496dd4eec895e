// What the player has observed of each race and unique (monster_memory), and
// the player weaknesses a monster learns from the attacks that hit.
#include <vector>

#include "core/random.h"
#include "monster/monster.h"
#include "player/player.h"

// Keeps one memory record per race and one per unique, indexed like their tables, and fills them
// from events reported through memory_learn. That call decides whether the event was witnessed and
// whether the unique, its race or both learn it; learn_into then changes the counters and flags.
// In the other direction, learn_player_weakness notes on a single monster which of its attacks the
// player is protected against. init_monster_memory has to run before anything is recorded.
monster_memory* race_memory = nullptr;
monster_memory* unique_memory = nullptr;

namespace {

std::vector<monster_memory> race_storage, unique_storage;

// The counters stop at their highest value instead of wrapping round.
void bump16(std::int16_t& v)
{
    if (v < 32767) v++;
}
void bump8(std::uint8_t& v)
{
    if (v < 255) v++;
}
// Keeps the largest value seen: 3 after 5 leaves 5, and 300 is stored as 255.
void raise8(std::uint8_t& v, std::uint32_t to)
{
    std::uint8_t t = static_cast<std::uint8_t>(to > 255 ? 255 : to);
    if (t > v) v = t;
}

// The flag word w (0-6) of a record: flags 0-3, then spells 0-2.
std::uint32_t flag_word(const std::uint32_t* flags, const std::uint32_t* spells, int w)
{
    // Word 5, for example, is spells[1].
    return w < 4 ? flags[w] : spells[w - 4];
}

void learn_into(monster_memory& mem, int kind, std::uint32_t value, std::uint32_t mask)
{
    switch (kind) {
    case LEARN_DEATH: bump16(mem.deaths); break;
    case LEARN_KILL:
        bump16(mem.kills_this_life);
        bump16(mem.kills_total);
        break;
    case LEARN_BLOW:
        // Here value is the number of the blow; one outside the table is ignored.
        if (value < static_cast<std::uint32_t>(monster_blow_count)) bump8(mem.blow_seen[value]);
        break;
    case LEARN_SPELL: bump8(mem.spell_count); break;
    case LEARN_SIGHT: bump16(mem.sights); break;
    case LEARN_IGNORE: bump8(mem.ignore_count); break;
    case LEARN_WAKE: bump8(mem.wake_count); break;
    case LEARN_ITEM_DROP: raise8(mem.max_item_drop, value); break;
    case LEARN_GOLD_DROP: raise8(mem.max_gold_drop, value); break;
    default:
        // The mask holds the flags the record really has, so a caller may report more than applies
        // and nothing false is remembered.
        if (kind >= LEARN_FLAGS1 && kind < LEARN_FLAGS1 + 7) mem.known_flags[kind - LEARN_FLAGS1] |= value & mask;
        break;
    }
}

} // namespace

void init_monster_memory()
{
    // One entry more than the table needs, so the pointer is valid even when no table is loaded.
    // Calling this again discards all that was learnt.
    race_storage.assign(static_cast<std::size_t>(monster_info ? monster_head.record_count : 0) + 1, monster_memory{});
    unique_storage.assign(static_cast<std::size_t>(unique_info ? unique_head.record_count : 0) + 1, monster_memory{});
    race_memory = race_storage.data();
    unique_memory = unique_storage.data();
}

// Clears the count for one character; kills_total is kept.
void clear_kills_this_life()
{
    for (monster_memory& m : race_storage) m.kills_this_life = 0;
    for (monster_memory& m : unique_storage) m.kills_this_life = 0;
}

void memory_learn(const monster_record& m, int kind, std::uint32_t value, bool force)
{
    // What the player did not see teaches nothing unless forced, so a caller must set visible
    // before reporting a first sight.
    if (!m.visible && !force) return;
    if (!race_memory || m.r_idx <= 0 || m.r_idx >= static_cast<int>(race_storage.size())) return;
    const monster_entry& race = monster_info[m.r_idx];
    monster_memory& rmem = race_memory[m.r_idx];
    bool is_flags = kind >= LEARN_FLAGS1 && kind < LEARN_FLAGS1 + 7;
    int word = kind - LEARN_FLAGS1;

    // An ordinary monster, or one whose unique index is out of range, teaches only about its race.
    if (!m.u_idx || m.u_idx >= static_cast<int>(unique_storage.size())) {
        learn_into(rmem, kind, value, is_flags ? flag_word(race.flags, race.spells, word) : 0);
        return;
    }
    const unique_entry& u = unique_info[m.u_idx];
    monster_memory& umem = unique_memory[m.u_idx];
    learn_into(umem, kind, value, is_flags ? flag_word(u.flags, u.spells, word) : 0);
    // What a unique shows of its race is also learnt of the race.
    if (is_flags && word > 0) learn_into(rmem, kind, value, flag_word(race.flags, race.spells, word));
    // Sights count for both. The first flag word was left out above because a unique does not
    // inherit it from its race, and deaths, blows and drops stay with the unique.
    if (kind == LEARN_SIGHT) learn_into(rmem, kind, value, 0);
    // The race shares in the kill only when it is itself flagged unique.
    if (kind == LEARN_KILL && (race.flags[0] & MON1_UNIQUE)) learn_into(rmem, kind, value, 0);
}

namespace {

// Whether the player is protected against an attack kind (the bit is then learnt).
bool player_protected(int attack)
{
    // A resistance of exactly 20 does not count as protection; 21 does.
    auto res = [](int i) { return player.resist[static_cast<std::size_t>(i)] > 20; };
    switch (attack) {
    case ATTACK_PARALYSIS: return player.free_action != 0;
    // A player without spell points has nothing to drain.
    case ATTACK_MANA_DRAIN: return player.max_sp <= 0;
    case ATTACK_FEAR: return player.bravery != 0;
    case ATTACK_BLIND: return player.no_blind != 0;
    case ATTACK_CONFUSION: return player.no_conf != 0;
    // The resistance order: acid, lightning, fire, cold, water, poison,
    // disease, light, dark, sound, shards, nexus, nether, chaos,
    // disenchantment, time, mana.
    case ATTACK_ACID: return res(0);
    case ATTACK_ELEC: return res(1);
    case ATTACK_FIRE: return res(2);
    case ATTACK_COLD: return res(3);
    case ATTACK_WATER: return res(4);
    case ATTACK_POISON: return res(5);
    case ATTACK_DISEASE: return res(6);
    case ATTACK_LIGHT: return res(7);
    case ATTACK_DARK: return res(8);
    case ATTACK_SOUND: return res(9);
    case ATTACK_SHARDS: return res(10);
    case ATTACK_NEXUS: return res(11);
    case ATTACK_NETHER: return res(12);
    case ATTACK_CHAOS: return res(13);
    case ATTACK_DISENCHANT: return res(14);
    case ATTACK_TIME: return res(15);
    case ATTACK_MANA: return res(16);
    default: return false;
    }
}

} // namespace

void learn_player_weakness(int m_idx, int attack)
{
    monster_record* m = monster_at_slot(m_idx);
    // Relies on the order of the attack numbers: paralysis has to be the lowest and water the
    // highest of those a monster can learn.
    if (!m || attack < ATTACK_PARALYSIS || attack > ATTACK_WATER) return;
    std::uint32_t f1 = effective_race(*m).flags[0];
    if (f1 & MON1_STUPID) return;
    // A smart monster always takes the lesson, others about half the time, and stupid ones have
    // already left.
    if (!(f1 & MON1_SMART) && random_below(100) < 50) return;
    // The bit means that the player is protected against the attack. Bits are only added here, so
    // a protection lost later is still remembered.
    if (player_protected(attack)) m->learned |= 1u << attack;
}
