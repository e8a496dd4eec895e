// The flag vocabularies of the edit files: each table lists the upper-case
// names of a flag word in bit order, beside the bit masks the game tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A table of flag names, index = bit number.
using flag_names32 = std::array<const char*, 32>;
using flag_names8 = std::array<const char*, 8>;

// The mask of the bit a name has in a table (0 when absent): ties each mask
// below to its table at compile time.
template <std::size_t N>
constexpr std::uint32_t flag_mask(const std::array<const char*, N>& table, std::string_view name)
{
    // The loop goes from bit 0 upwards and stops at the first match, so a name listed twice gives
    // the lower bit. The entry is wrapped in a string_view so that the characters are compared,
    // not the pointers; the match is exact in case and length. "GLYPH" is entry 5 of the trap
    // table, so the result is 1 << 5 = 0x20. The shift needs i below 32, which tables of 8 or 32
    // entries keep. A table with too few names would end in null pointers, and a string_view
    // cannot be built from one.
    for (std::size_t i = 0; i < N; i++)
        if (std::string_view(table[i]) == name) return std::uint32_t{1} << i;
    // A zero result marks a missing name without ambiguity, because a found name always has one
    // bit set. The masks below are all nonzero, so a misspelt name in an assertion makes it fail
    // to compile rather than pass.
    return 0;
}

// Trap kinds (the trap file's F: lines).
inline constexpr flag_names32 trap_flag_names = {
    "PLAYER", "MONSTER", "XXX1", "XXX2", "FLOOR", "GLYPH", "CHEST", "LOCK", "XXX3", "XXX4",
    "TRAP_DOOR", "PIT", "RUNE", "SPOT", "DART", "GAS", "SLOTS", "ROCKS", "XXX5", "XXX6",
    "TRAPS1", "TRAPS2", "TRAPS3", "XXX7", "XXX8", "XXX9", "XXX10", "ATTR_CLEAR", "XXX11",
    "XXX12", "DETECT", "DISARM",
};
// Masks for one 32-bit word, each with a single bit set. The enum is unscoped, so its names land
// in the enclosing scope and need their prefix to stay apart from those of the other words. The
// values convert to integers by themselves: TRAPFLAG_PIT | TRAPFLAG_RUNE is the unsigned number
// 0x1800, not a trap_flag, and needs a cast to become one again. Bits whose table entry is an XXX
// name have no enumerator here.
enum trap_flag : std::uint32_t {
    TRAPFLAG_PLAYER = 0x00000001u,
    TRAPFLAG_MONSTER = 0x00000002u,
    // Jumps from bit 1 to bit 4 because XXX1 and XXX2 fill entries 2 and 3 of the table: 1 << 4 =
    // 0x10. Taking those two strings out of the table would move each later name down by two bits
    // and break the assertions.
    TRAPFLAG_FLOOR = 0x00000010u,
    TRAPFLAG_GLYPH = 0x00000020u,
    TRAPFLAG_CHEST = 0x00000040u,
    TRAPFLAG_LOCK = 0x00000080u,
    // Entries 8 and 9 are XXX3 and XXX4, so this is bit 10, 1 << 10 = 0x400.
    TRAPFLAG_TRAP_DOOR = 0x00000400u,
    TRAPFLAG_PIT = 0x00000800u,
    TRAPFLAG_RUNE = 0x00001000u,
    TRAPFLAG_SPOT = 0x00002000u,
    TRAPFLAG_DART = 0x00004000u,
    TRAPFLAG_GAS = 0x00008000u,
    TRAPFLAG_SLOTS = 0x00010000u,
    TRAPFLAG_ROCKS = 0x00020000u,
    // Bits 20 to 22 hold TRAPS1 to TRAPS3. The same three names stand in the third spell table at
    // bits 13 to 15, so a name has a mask only together with its table: here TRAPS1 is 0x00100000,
    // there it is 0x2000.
    TRAPFLAG_TRAPS1 = 0x00100000u,
    TRAPFLAG_TRAPS2 = 0x00200000u,
    TRAPFLAG_TRAPS3 = 0x00400000u,
    // Bit 27, after the four XXX entries at 23 to 26. The first monster word also has an
    // ATTR_CLEAR, at bit 3, so TRAPFLAG_ATTR_CLEAR and MON1_ATTR_CLEAR cannot stand in for each
    // other.
    TRAPFLAG_ATTR_CLEAR = 0x08000000u,
    TRAPFLAG_DETECT = 0x40000000u,
    // Bit 31, the last one the word has. The value does not fit a signed 32-bit int, which is why
    // the u suffix and the unsigned underlying type matter: a word holding this bit should stay
    // unsigned when it is compared, widened or shifted right.
    TRAPFLAG_DISARM = 0x80000000u,
};

// Object flags, word 1 (kinds, artifacts, ego items and races).
inline constexpr flag_names32 object_flag1_names = {
    "STR", "INT", "WIS", "DEX", "CON", "CHR", "XXX1", "XXX2", "STEALTH", "PERCEPTION", "INFRA",
    "TUNNEL", "SPEED", "BLOWS", "SHOTS", "MANA", "HEALTH", "XXX3", "SP_DUR", "SP_DAM", "SP_INF",
    "XXX4", "XXX5", "MIGHT", "RANGE", "XXX6", "SUST_STR", "SUST_INT", "SUST_WIS", "SUST_DEX",
    "SUST_CON", "SUST_CHR",
};
// Object flags are spread over three words that reuse the same bit values: OBJ1_STR, OBJ2_FREE_ACT
// and OBJ3_SLOW_DIGEST are all 0x1. The masks turn into plain integers, so the compiler does not
// object when one is tested against the wrong word; the digit in the prefix is what tells the
// reader which word it belongs to.
enum object_flag1 : std::uint32_t {
    // The six stats take bits 0 to 5 in the order STR, INT, WIS, DEX, CON, CHR. The SUST_ names at
    // the top of this word and the LOSE_ blow effects follow the same order, so a change here has
    // to be weighed against both.
    OBJ1_STR = 0x00000001u,
    OBJ1_INT = 0x00000002u,
    OBJ1_WIS = 0x00000004u,
    OBJ1_DEX = 0x00000008u,
    OBJ1_CON = 0x00000010u,
    OBJ1_CHR = 0x00000020u,
    // XXX1 and XXX2 take bits 6 and 7, so the names resume at bit 8, 1 << 8 = 0x100.
    OBJ1_STEALTH = 0x00000100u,
    OBJ1_PERCEPTION = 0x00000200u,
    OBJ1_INFRA = 0x00000400u,
    OBJ1_TUNNEL = 0x00000800u,
    OBJ1_SPEED = 0x00001000u,
    OBJ1_BLOWS = 0x00002000u,
    OBJ1_SHOTS = 0x00004000u,
    OBJ1_MANA = 0x00008000u,
    OBJ1_HEALTH = 0x00010000u,
    // Bit 18: XXX3 lies between HEALTH at 16 and this one.
    OBJ1_SP_DUR = 0x00040000u,
    OBJ1_SP_DAM = 0x00080000u,
    OBJ1_SP_INF = 0x00100000u,
    // Bit 23. XXX4 and XXX5 take 21 and 22 after SP_INF, and XXX6 takes 25 after RANGE, so the run
    // of two stands alone between gaps.
    OBJ1_MIGHT = 0x00800000u,
    OBJ1_RANGE = 0x01000000u,
    // Each SUST_ mask is its stat's mask moved up 26 bits: OBJ1_STR << 26 = 0x04000000, and
    // OBJ1_DEX, bit 3, gives bit 29 or 0x20000000. The assertions check every mask against its own
    // name but not this distance, so moving one group alone would break the relation without a
    // compile error.
    OBJ1_SUST_STR = 0x04000000u,
    OBJ1_SUST_INT = 0x08000000u,
    OBJ1_SUST_WIS = 0x10000000u,
    OBJ1_SUST_DEX = 0x20000000u,
    OBJ1_SUST_CON = 0x40000000u,
    OBJ1_SUST_CHR = 0x80000000u,
};

// Object flags, word 2.
inline constexpr flag_names32 object_flag2_names = {
    "FREE_ACT", "HOLD_LIFE", "BRAVERY", "NO_BLIND", "NO_DISEASE", "NO_STUN", "NO_POISON",
    "NO_CUT", "NO_CONF", "XXX1", "XXX2", "XXX3", "XXX4", "XXX5", "XXX6", "XXX7", "XXX8", "XXX9",
    "THROWING", "XXX10", "XXX11", "XXX12", "XXX13", "XXX14", "XXX15", "XXX16", "XXX17", "XXX18",
    "BLESSED", "WOUNDING", "TERROR", "IMPACT",
};
// The named bits lie at both ends of the word: 0 to 8 at the bottom, 28 to 31 at the top, and
// THROWING alone between them at 18. Several names return in the third monster word at other
// positions; NO_BLIND is bit 3 here and bit 4 there, so a monster's mask cannot be used on an
// object's word.
enum object_flag2 : std::uint32_t {
    OBJ2_FREE_ACT = 0x00000001u,
    OBJ2_HOLD_LIFE = 0x00000002u,
    OBJ2_BRAVERY = 0x00000004u,
    OBJ2_NO_BLIND = 0x00000008u,
    OBJ2_NO_DISEASE = 0x00000010u,
    OBJ2_NO_STUN = 0x00000020u,
    OBJ2_NO_POISON = 0x00000040u,
    OBJ2_NO_CUT = 0x00000080u,
    OBJ2_NO_CONF = 0x00000100u,
    // Nine entries, XXX1 to XXX9, fill bits 9 to 17, which puts this name at bit 18: 1 << 18 =
    // 0x00040000.
    OBJ2_THROWING = 0x00040000u,
    // XXX10 to XXX18 fill bits 19 to 27, so the last four names start at bit 28. A new name in
    // that range should replace an XXX string in its place rather than be inserted, or these four
    // would shift and the table would overflow its 32 entries.
    OBJ2_BLESSED = 0x10000000u,
    OBJ2_WOUNDING = 0x20000000u,
    OBJ2_TERROR = 0x40000000u,
    OBJ2_IMPACT = 0x80000000u,
};

// Object flags, word 3.
inline constexpr flag_names32 object_flag3_names = {
    "SLOW_DIGEST", "FEATHER", "REGEN", "TELEPATHY", "SEE_INVIS", "INVIS", "GLOW", "LUCK",
    "LITE1", "LITE2", "LITE3", "LITE4", "IGNORE_ELEM", "IGNORE_NON_ELEM", "IGNORE_DISEN",
    "XXX1", "XXX2", "EASY_KNOW", "HIDE_TYPE", "XXX3", "XXX4", "XXX5", "XXX6", "TAINT",
    "DRAIN_ITEM", "DISRUPT", "TELEPORT", "AGGRAVATE", "DRAIN_EXP", "LIGHT_CURSE", "HEAVY_CURSE",
    "PERMA_CURSE",
};
// The densest of the object words; its gaps are bits 15 and 16 and bits 19 to 22. Bit n again
// stands for entry n of the table, so EASY_KNOW at entry 17 is 1 << 17 = 0x00020000.
enum object_flag3 : std::uint32_t {
    OBJ3_SLOW_DIGEST = 0x00000001u,
    OBJ3_FEATHER = 0x00000002u,
    OBJ3_REGEN = 0x00000004u,
    OBJ3_TELEPATHY = 0x00000008u,
    // Bit 4 here, while the second monster word has a SEE_INVIS of its own at bit 12 (0x1000).
    // INVIS on the next line is likewise a different string from the monsters' INVISIBLE, as names
    // are matched whole.
    OBJ3_SEE_INVIS = 0x00000010u,
    OBJ3_INVIS = 0x00000020u,
    OBJ3_GLOW = 0x00000040u,
    OBJ3_LUCK = 0x00000080u,
    // LITE1 to LITE4 are four separate bits, 8 to 11, not a number packed into a field. More than
    // one can be set at once: LITE1 and LITE2 together make 0x300, which is not LITE3 (0x400).
    OBJ3_LITE1 = 0x00000100u,
    OBJ3_LITE2 = 0x00000200u,
    OBJ3_LITE3 = 0x00000400u,
    OBJ3_LITE4 = 0x00000800u,
    // Three separate IGNORE_ bits, 12 to 14; together they make 0x7000. None of them includes
    // another, so a test for one says nothing about the other two.
    OBJ3_IGNORE_ELEM = 0x00001000u,
    OBJ3_IGNORE_NON_ELEM = 0x00002000u,
    OBJ3_IGNORE_DISEN = 0x00004000u,
    OBJ3_EASY_KNOW = 0x00020000u,
    OBJ3_HIDE_TYPE = 0x00040000u,
    // Bit 23, after the four XXX entries at 19 to 22. From here to the top of the word each bit
    // has a name.
    OBJ3_TAINT = 0x00800000u,
    OBJ3_DRAIN_ITEM = 0x01000000u,
    OBJ3_DISRUPT = 0x02000000u,
    OBJ3_TELEPORT = 0x04000000u,
    OBJ3_AGGRAVATE = 0x08000000u,
    OBJ3_DRAIN_EXP = 0x10000000u,
    // The three curse names are bits 29, 30 and 31 and can be set in any mix. To ask whether a
    // word has any of them, test against all three at once: 0x20000000 | 0x40000000 | 0x80000000 =
    // 0xE0000000.
    OBJ3_LIGHT_CURSE = 0x20000000u,
    OBJ3_HEAVY_CURSE = 0x40000000u,
    OBJ3_PERMA_CURSE = 0x80000000u,
};

// Material prefixes (one byte).
inline constexpr flag_names8 prefix_flag_names = {
    "SHOP", "GOOD", "XXX1", "XXX2", "XXX3", "XXX4", "XXX5", "XXX6",
};
// The one flag set here stored in a byte. Its table has eight entries, so the highest mask
// flag_mask can give for it is 1 << 7 = 0x80, which still fits. A ninth flag would need both a
// wider underlying type and a longer table type.
enum prefix_flag : std::uint8_t {
    PREFIX_SHOP = 0x01,
    PREFIX_GOOD = 0x02,
};

// Monster flags, word 1.
inline constexpr flag_names32 monster_flag1_names = {
    "UNIQUE", "EGO", "ATTR_MIMIC", "ATTR_CLEAR", "ATTR_MULTI", "CHAR_CLEAR", "STUPID", "SMART",
    "XXX1", "XXX2", "MULTIPLY", "XXX3", "COMPANION", "GRP_9", "GRP_18", "GRP_27", "GRP_ESCORT",
    "GRP_PEER", "RAND_25", "RAND_50", "ONLY_GOLD", "ONLY_ITEM", "DROP_60", "DROP_90",
    "DROP_1D2", "DROP_2D2", "DROP_3D2", "DROP_4D2", "DROP_GOOD", "DROP_GREAT", "DROP_MIMIC",
    "DROP_CHOSEN",
};
// First of four monster words, with the same rule as for objects: the masks repeat from word to
// word, so MON1_UNIQUE, MON2_NEVER_BLOW and MON4_EVIL are all 0x1 and are told apart by the digit
// in the prefix. Bits 8, 9 and 11 are XXX entries and have no mask.
enum monster_flag1 : std::uint32_t {
    MON1_UNIQUE = 0x00000001u,
    MON1_EGO = 0x00000002u,
    // The three ATTR_ names are bits 2 to 4 and CHAR_CLEAR is bit 5. They are independent bits, so
    // nothing in the encoding stops a word from carrying several of them at once.
    MON1_ATTR_MIMIC = 0x00000004u,
    MON1_ATTR_CLEAR = 0x00000008u,
    MON1_ATTR_MULTI = 0x00000010u,
    MON1_CHAR_CLEAR = 0x00000020u,
    MON1_STUPID = 0x00000040u,
    MON1_SMART = 0x00000080u,
    // Stands alone at bit 10, with XXX1 and XXX2 below it at 8 and 9 and XXX3 above it at 11: 1 <<
    // 10 = 0x400.
    MON1_MULTIPLY = 0x00000400u,
    MON1_COMPANION = 0x00001000u,
    // The numbers in GRP_9, GRP_18 and GRP_27 are part of the names and have nothing to do with
    // the positions, which are bits 13, 14 and 15.
    MON1_GRP_9 = 0x00002000u,
    MON1_GRP_18 = 0x00004000u,
    MON1_GRP_27 = 0x00008000u,
    MON1_GRP_ESCORT = 0x00010000u,
    MON1_GRP_PEER = 0x00020000u,
    // RAND_25 and RAND_50 are separate bits, 18 and 19, so a word can hold neither, one or both.
    // Code that tests them has to allow for the pair being set together, 0x000C0000.
    MON1_RAND_25 = 0x00040000u,
    MON1_RAND_50 = 0x00080000u,
    MON1_ONLY_GOLD = 0x00100000u,
    MON1_ONLY_ITEM = 0x00200000u,
    // The DROP_ names run without a gap from bit 22 to bit 31. Each is a flag of its own and not a
    // count stored in the word: DROP_1D2 and DROP_2D2 both set give 0x03000000, which is not the
    // mask of DROP_3D2 (0x04000000).
    MON1_DROP_60 = 0x00400000u,
    MON1_DROP_90 = 0x00800000u,
    MON1_DROP_1D2 = 0x01000000u,
    MON1_DROP_2D2 = 0x02000000u,
    MON1_DROP_3D2 = 0x04000000u,
    MON1_DROP_4D2 = 0x08000000u,
    MON1_DROP_GOOD = 0x10000000u,
    MON1_DROP_GREAT = 0x20000000u,
    MON1_DROP_MIMIC = 0x40000000u,
    MON1_DROP_CHOSEN = 0x80000000u,
};

// Monster flags, word 2.
inline constexpr flag_names32 monster_flag2_names = {
    "NEVER_BLOW", "NEVER_MOVE", "NEVER_FAIL", "OPEN_DOOR", "BASH_DOOR", "PICK_LOCK",
    "PASS_WALL", "KILL_WALL", "MOVE_BODY", "KILL_BODY", "TAKE_ITEM", "KILL_ITEM", "SEE_INVIS",
    "REGENERATE", "WIDE_BREATH", "XXX1", "INVISIBLE", "COLD_BLOOD", "XXX2", "EMPTY_MIND",
    "WEIRD_MIND", "EVASIVE", "HAS_LITE", "HURT_LITE", "HURT_ROCK", "HURT_DARK", "HURT_ACID",
    "HURT_ELEC", "HURT_FIRE", "HURT_COLD", "XXX3", "NO_TRAP",
};
// Has three unnamed bits, 15, 18 and 30, where the table holds XXX1 to XXX3. The rest of the names
// follow the table entry by entry.
enum monster_flag2 : std::uint32_t {
    MON2_NEVER_BLOW = 0x00000001u,
    MON2_NEVER_MOVE = 0x00000002u,
    MON2_NEVER_FAIL = 0x00000004u,
    MON2_OPEN_DOOR = 0x00000008u,
    MON2_BASH_DOOR = 0x00000010u,
    MON2_PICK_LOCK = 0x00000020u,
    // PASS_WALL and KILL_WALL are bits 6 and 7, MOVE_BODY and KILL_BODY 8 and 9, TAKE_ITEM and
    // KILL_ITEM 10 and 11. In each pair the two bits are independent, so having the KILL_ bit does
    // not imply the other.
    MON2_PASS_WALL = 0x00000040u,
    MON2_KILL_WALL = 0x00000080u,
    MON2_MOVE_BODY = 0x00000100u,
    MON2_KILL_BODY = 0x00000200u,
    MON2_TAKE_ITEM = 0x00000400u,
    MON2_KILL_ITEM = 0x00000800u,
    MON2_SEE_INVIS = 0x00001000u,
    MON2_REGENERATE = 0x00002000u,
    MON2_WIDE_BREATH = 0x00004000u,
    // Bit 16, one past the XXX1 entry at 15; XXX2 then takes bit 18, so EMPTY_MIND two lines below
    // is bit 19, 0x00080000.
    MON2_INVISIBLE = 0x00010000u,
    MON2_COLD_BLOOD = 0x00020000u,
    MON2_EMPTY_MIND = 0x00080000u,
    MON2_WEIRD_MIND = 0x00100000u,
    MON2_EVASIVE = 0x00200000u,
    MON2_HAS_LITE = 0x00400000u,
    // The HURT_ names fill bits 23 to 29. HAS_LITE just before them is bit 22 and differs from
    // HURT_LITE in one bit position only, so the two are easy to confuse when reading a raw value:
    // 0x00400000 against 0x00800000.
    MON2_HURT_LITE = 0x00800000u,
    MON2_HURT_ROCK = 0x01000000u,
    MON2_HURT_DARK = 0x02000000u,
    // HURT_ACID, ELEC, FIRE and COLD keep the order of the RES_ names in the third word, 15 bits
    // higher: 0x04000000 >> 15 = 0x800, which is MON3_RES_ACID. That distance holds for these four
    // alone; HURT_LITE is bit 23 and RES_LITE bit 17, just six apart.
    MON2_HURT_ACID = 0x04000000u,
    MON2_HURT_ELEC = 0x08000000u,
    MON2_HURT_FIRE = 0x10000000u,
    MON2_HURT_COLD = 0x20000000u,
    // Bit 31; the XXX3 entry at 30 separates it from the HURT_ run.
    MON2_NO_TRAP = 0x80000000u,
};

// Monster flags, word 3.
inline constexpr flag_names32 monster_flag3_names = {
    "XXX1", "XXX2", "XXX3", "XXX4", "NO_BLIND", "NO_FEAR", "NO_STUN", "NO_SLEEP", "NO_CUT",
    "NO_CALM", "NO_CONF", "RES_ACID", "RES_ELEC", "RES_FIRE", "RES_COLD", "RES_POIS",
    "RES_NETH", "RES_LITE", "RES_DARK", "RES_SOUN", "RES_CHAO", "RES_DISE", "RES_NEXU",
    "RES_TIME", "RES_INER", "RES_GRAV", "RES_SHAR", "RES_PLAS", "RES_FORCE", "RES_MANA",
    "RES_WATER", "RES_DISEASE",
};
// The word starts with four XXX entries, so its lowest mask is bit 4, 0x10, and the low hex digit
// of a word built from these masks is 0. From bit 4 up there is no gap.
enum monster_flag3 : std::uint32_t {
    MON3_NO_BLIND = 0x00000010u,
    MON3_NO_FEAR = 0x00000020u,
    MON3_NO_STUN = 0x00000040u,
    MON3_NO_SLEEP = 0x00000080u,
    MON3_NO_CUT = 0x00000100u,
    MON3_NO_CALM = 0x00000200u,
    MON3_NO_CONF = 0x00000400u,
    // From here to bit 31 the 21 RES_ names stand in the same order as the BR_ names of the first
    // spell word, each three bits higher. SPELL1_BR_ACID << 3 = 0x100 << 3 = 0x800, and
    // SPELL1_BR_DISEASE << 3 = 0x80000000. No assertion compares the two runs, so keep them in
    // step if either one is changed.
    MON3_RES_ACID = 0x00000800u,
    MON3_RES_ELEC = 0x00001000u,
    MON3_RES_FIRE = 0x00002000u,
    MON3_RES_COLD = 0x00004000u,
    MON3_RES_POIS = 0x00008000u,
    MON3_RES_NETH = 0x00010000u,
    MON3_RES_LITE = 0x00020000u,
    MON3_RES_DARK = 0x00040000u,
    MON3_RES_SOUN = 0x00080000u,
    MON3_RES_CHAO = 0x00100000u,
    // RES_DISE is bit 21 and RES_DISEASE bit 31. The short name is the beginning of the long one,
    // and they stay distinct only because a lookup compares whole strings.
    MON3_RES_DISE = 0x00200000u,
    MON3_RES_NEXU = 0x00400000u,
    MON3_RES_TIME = 0x00800000u,
    MON3_RES_INER = 0x01000000u,
    MON3_RES_GRAV = 0x02000000u,
    MON3_RES_SHAR = 0x04000000u,
    MON3_RES_PLAS = 0x08000000u,
    MON3_RES_FORCE = 0x10000000u,
    MON3_RES_MANA = 0x20000000u,
    MON3_RES_WATER = 0x40000000u,
    MON3_RES_DISEASE = 0x80000000u,
};

// Monster flags, word 4 (also the ego-monster Y: and X: lines).
inline constexpr flag_names32 monster_flag4_names = {
    "EVIL", "CHAOTIC", "XXX1", "PERSON", "HUMANOID", "FAERY", "DRAGON", "DEMON", "UNDEAD",
    "ANIMAL", "PLANT", "LYCANTHROPE", "XXX2", "PRIEST", "WARRIOR", "ROGUE", "MAGE", "XXX3",
    "XXX4", "XXX5", "XXX6", "XXX7", "XXX8", "XXX9", "XXX10", "XXX11", "XXX12", "XXX13", "XXX14",
    "XXX15", "MALE", "FEMALE",
};
// Bits 2 and 12 are unnamed, and so are bits 17 to 29, the longest unnamed stretch in the monster
// words. A new name can take one of those places by replacing its XXX string; the other names then
// keep their bits.
enum monster_flag4 : std::uint32_t {
    MON4_EVIL = 0x00000001u,
    MON4_CHAOTIC = 0x00000002u,
    // Bit 3, since XXX1 holds bit 2. PERSON and HUMANOID on the next line are separate bits;
    // setting one does not set the other.
    MON4_PERSON = 0x00000008u,
    MON4_HUMANOID = 0x00000010u,
    MON4_FAERY = 0x00000020u,
    MON4_DRAGON = 0x00000040u,
    MON4_DEMON = 0x00000080u,
    MON4_UNDEAD = 0x00000100u,
    MON4_ANIMAL = 0x00000200u,
    MON4_PLANT = 0x00000400u,
    MON4_LYCANTHROPE = 0x00000800u,
    // Bit 13, after XXX2 at 12. PRIEST, WARRIOR, ROGUE and MAGE take bits 13 to 16, so together
    // they make 0x0001E000.
    MON4_PRIEST = 0x00002000u,
    MON4_WARRIOR = 0x00004000u,
    MON4_ROGUE = 0x00008000u,
    MON4_MAGE = 0x00010000u,
    // MALE and FEMALE are two bits rather than one choice, so a word can also have neither, and
    // the encoding itself does not rule out both (0xC0000000). XXX3 to XXX15, thirteen entries,
    // lie between MAGE at 16 and this name at 30.
    MON4_MALE = 0x40000000u,
    MON4_FEMALE = 0x80000000u,
};

// Monster spells, word 1.
inline constexpr flag_names32 spell_flag1_names = {
    "SHRIEK", "XXX1", "XXX2", "XXX3", "ARROW_1", "ARROW_2", "ARROW_3", "ARROW_4", "BR_ACID",
    "BR_ELEC", "BR_FIRE", "BR_COLD", "BR_POIS", "BR_NETH", "BR_LITE", "BR_DARK", "BR_SOUN",
    "BR_CHAO", "BR_DISE", "BR_NEXU", "BR_TIME", "BR_INER", "BR_GRAV", "BR_SHAR", "BR_PLAS",
    "BR_FORCE", "BR_MANA", "BR_WATER", "BR_DISEASE", "XXX4", "XXX5", "XXX6",
};
// The spell flags fill three words of their own, numbered like the object and monster words and
// with the same reuse of bit values. In this one bits 1 to 3 and 29 to 31 have no name.
enum spell_flag1 : std::uint32_t {
    SPELL1_SHRIEK = 0x00000001u,
    // ARROW_n is bit 3 + n, so ARROW_1 is 1 << 4 = 0x10 and ARROW_4 is 1 << 7 = 0x80. All four
    // together are 0xF0.
    SPELL1_ARROW_1 = 0x00000010u,
    SPELL1_ARROW_2 = 0x00000020u,
    SPELL1_ARROW_3 = 0x00000040u,
    SPELL1_ARROW_4 = 0x00000080u,
    // The BR_ names run without a gap from bit 8 to bit 28, so the whole group is the mask
    // 0x1FFFFF00. Their order is that of the monsters' RES_ flags, three bits lower.
    SPELL1_BR_ACID = 0x00000100u,
    SPELL1_BR_ELEC = 0x00000200u,
    SPELL1_BR_FIRE = 0x00000400u,
    SPELL1_BR_COLD = 0x00000800u,
    SPELL1_BR_POIS = 0x00001000u,
    SPELL1_BR_NETH = 0x00002000u,
    SPELL1_BR_LITE = 0x00004000u,
    SPELL1_BR_DARK = 0x00008000u,
    SPELL1_BR_SOUN = 0x00010000u,
    SPELL1_BR_CHAO = 0x00020000u,
    SPELL1_BR_DISE = 0x00040000u,
    SPELL1_BR_NEXU = 0x00080000u,
    SPELL1_BR_TIME = 0x00100000u,
    SPELL1_BR_INER = 0x00200000u,
    SPELL1_BR_GRAV = 0x00400000u,
    SPELL1_BR_SHAR = 0x00800000u,
    SPELL1_BR_PLAS = 0x01000000u,
    SPELL1_BR_FORCE = 0x02000000u,
    SPELL1_BR_MANA = 0x04000000u,
    SPELL1_BR_WATER = 0x08000000u,
    SPELL1_BR_DISEASE = 0x10000000u,
};

// Monster spells, word 2.
inline constexpr flag_names32 spell_flag2_names = {
    "BA_ACID", "BA_ELEC", "BA_FIRE", "BA_COLD", "BA_POIS", "BA_NETH", "BA_WATER", "BA_MANA",
    "BA_DARK", "DRAIN_MANA", "MIND_BLAST", "BRAIN_SMASH", "CAUSE_1", "CAUSE_2", "CAUSE_3",
    "CAUSE_4", "BO_ACID", "BO_ELEC", "BO_FIRE", "BO_COLD", "XXX1", "BO_NETH", "BO_WATER",
    "BO_MANA", "BO_PLAS", "BO_ICEE", "MISSILE", "SCARE", "BLIND", "CONF", "SLOW", "HOLD",
};
// Bit 20 is the one unnamed place in this word; with 31 of the 32 bits named, it leaves room for a
// single further name.
enum spell_flag2 : std::uint32_t {
    // BA_ACID, ELEC, FIRE, COLD, NETH, WATER and MANA each have a BO_ partner 16 bits higher: 0x1
    // << 16 = 0x00010000 is SPELL2_BO_ACID. The relation ends there, as BA_DARK at bit 8 would
    // lead to bit 24, which is BO_PLAS.
    SPELL2_BA_ACID = 0x00000001u,
    SPELL2_BA_ELEC = 0x00000002u,
    SPELL2_BA_FIRE = 0x00000004u,
    SPELL2_BA_COLD = 0x00000008u,
    SPELL2_BA_POIS = 0x00000010u,
    SPELL2_BA_NETH = 0x00000020u,
    SPELL2_BA_WATER = 0x00000040u,
    SPELL2_BA_MANA = 0x00000080u,
    SPELL2_BA_DARK = 0x00000100u,
    SPELL2_DRAIN_MANA = 0x00000200u,
    SPELL2_MIND_BLAST = 0x00000400u,
    SPELL2_BRAIN_SMASH = 0x00000800u,
    // CAUSE_n is bit 11 + n: CAUSE_1 is bit 12 and CAUSE_4 bit 15, each a separate flag.
    SPELL2_CAUSE_1 = 0x00001000u,
    SPELL2_CAUSE_2 = 0x00002000u,
    SPELL2_CAUSE_3 = 0x00004000u,
    SPELL2_CAUSE_4 = 0x00008000u,
    SPELL2_BO_ACID = 0x00010000u,
    SPELL2_BO_ELEC = 0x00020000u,
    SPELL2_BO_FIRE = 0x00040000u,
    SPELL2_BO_COLD = 0x00080000u,
    // Bit 21, because entry 20 is XXX1. That entry stands where a partner of BA_POIS (bit 4) would
    // be, and it keeps BO_NETH, BO_WATER and BO_MANA exactly 16 bits above BA_NETH, BA_WATER and
    // BA_MANA.
    SPELL2_BO_NETH = 0x00200000u,
    SPELL2_BO_WATER = 0x00400000u,
    SPELL2_BO_MANA = 0x00800000u,
    SPELL2_BO_PLAS = 0x01000000u,
    SPELL2_BO_ICEE = 0x02000000u,
    SPELL2_MISSILE = 0x04000000u,
    SPELL2_SCARE = 0x08000000u,
    // A spell bit, 1 << 28. The same string BLIND is also a blow effect, where it stands for the
    // index 13, so the table searched decides both the value and its kind.
    SPELL2_BLIND = 0x10000000u,
    SPELL2_CONF = 0x20000000u,
    SPELL2_SLOW = 0x40000000u,
    SPELL2_HOLD = 0x80000000u,
};

// Monster spells, word 3.
inline constexpr flag_names32 spell_flag3_names = {
    "HASTE", "XXX1", "HEAL", "XXX2", "BLINK", "TPORT", "BLINK_TO", "XXX3", "TELE_TO",
    "TELE_AWAY", "TELE_LEVEL", "DARKNESS", "FORGET", "TRAPS1", "TRAPS2", "TRAPS3", "S_KIN",
    "S_HI_DEMON", "S_MONSTER", "S_MONSTERS", "S_ANIMALS", "S_SPIDER", "S_HOUND", "S_FAERY",
    "S_HYDRA", "S_HORROR", "S_DEMON", "S_UNDEAD", "S_DRAGON", "S_HI_UNDEAD", "S_HI_DRAGON",
    "S_UNIQUE",
};
// Splits into two halves: bits 0 to 15 with gaps at 1, 3 and 7, and bits 16 to 31, which the S_
// names fill completely.
enum spell_flag3 : std::uint32_t {
    SPELL3_HASTE = 0x00000001u,
    SPELL3_HEAL = 0x00000004u,
    SPELL3_BLINK = 0x00000010u,
    SPELL3_TPORT = 0x00000020u,
    // BLINK, TPORT and BLINK_TO are bits 4 to 6, then XXX3 takes bit 7 and the three TELE_ names
    // follow at 8 to 10. BLINK is the start of BLINK_TO, and again the whole-string comparison
    // keeps them apart.
    SPELL3_BLINK_TO = 0x00000040u,
    SPELL3_TELE_TO = 0x00000100u,
    SPELL3_TELE_AWAY = 0x00000200u,
    SPELL3_TELE_LEVEL = 0x00000400u,
    SPELL3_DARKNESS = 0x00000800u,
    SPELL3_FORGET = 0x00001000u,
    // Bits 13 to 15. The trap flags use the same three names at bits 20 to 22, seven places
    // higher, so a SPELL3_ mask finds the wrong bit in a word of trap flags.
    SPELL3_TRAPS1 = 0x00002000u,
    SPELL3_TRAPS2 = 0x00004000u,
    SPELL3_TRAPS3 = 0x00008000u,
    // The sixteen S_ names take the upper half of the word, so any of them is present exactly when
    // word & 0xFFFF0000 is not zero. A name added to this group would have to go into another
    // word, as no bit is left here.
    SPELL3_S_KIN = 0x00010000u,
    SPELL3_S_HI_DEMON = 0x00020000u,
    // S_MONSTER and S_MONSTERS differ by one letter in the edit files and by one bit here, 18
    // against 19. Setting the plural does not set the singular.
    SPELL3_S_MONSTER = 0x00040000u,
    SPELL3_S_MONSTERS = 0x00080000u,
    SPELL3_S_ANIMALS = 0x00100000u,
    SPELL3_S_SPIDER = 0x00200000u,
    SPELL3_S_HOUND = 0x00400000u,
    SPELL3_S_FAERY = 0x00800000u,
    SPELL3_S_HYDRA = 0x01000000u,
    SPELL3_S_HORROR = 0x02000000u,
    SPELL3_S_DEMON = 0x04000000u,
    SPELL3_S_UNDEAD = 0x08000000u,
    SPELL3_S_DRAGON = 0x10000000u,
    SPELL3_S_HI_UNDEAD = 0x20000000u,
    SPELL3_S_HI_DRAGON = 0x40000000u,
    SPELL3_S_UNIQUE = 0x80000000u,
};

// Player classes.
inline constexpr flag_names32 class_flag_names = {
    "EXTRA_SHOT", "BRAVERY_30", "BLESS_WEAPON", "NO_GLOVE", "POWER", "EXTRA_MANA", "ZERO_FAIL",
    "BEAM", "MYSTIC_CAST", "EXTRA_SPELL", "PSEUDO_ID_HEAVY", "CHOOSE_SPELLS", "SUB_SPELLS",
    "LORE", "BETTER_CRITICAL", "BETTER_SHOT", "BETTER_THROW", "INFLUENCE", "TRAP_KNOW",
    "TRAP_PLACE", "APPRAISE", "MUSIC", "BETTER_BLOWS", "WORSE_BLOWS", "WEAPON_GOOD",
    "WEAPON_NONE", "XXX1", "XXX2", "PSEUDO_ID1", "PSEUDO_ID2", "PSEUDO_ID3", "PSEUDO_ID4",
};
// Bits 26 and 27 are the unnamed ones. A name shared in part with another word need not mean the
// same position: BRAVERY_30 is bit 1 here, while the objects' BRAVERY is bit 2.
enum class_flag : std::uint32_t {
    CLASSFLAG_EXTRA_SHOT = 0x00000001u,
    CLASSFLAG_BRAVERY_30 = 0x00000002u,
    CLASSFLAG_BLESS_WEAPON = 0x00000004u,
    CLASSFLAG_NO_GLOVE = 0x00000008u,
    CLASSFLAG_POWER = 0x00000010u,
    CLASSFLAG_EXTRA_MANA = 0x00000020u,
    CLASSFLAG_ZERO_FAIL = 0x00000040u,
    CLASSFLAG_BEAM = 0x00000080u,
    CLASSFLAG_MYSTIC_CAST = 0x00000100u,
    CLASSFLAG_EXTRA_SPELL = 0x00000200u,
    // This stands at bit 10, well away from PSEUDO_ID1 to PSEUDO_ID4 at 28 to 31, so a mask over
    // the top four bits does not include it.
    CLASSFLAG_PSEUDO_ID_HEAVY = 0x00000400u,
    CLASSFLAG_CHOOSE_SPELLS = 0x00000800u,
    CLASSFLAG_SUB_SPELLS = 0x00001000u,
    CLASSFLAG_LORE = 0x00002000u,
    CLASSFLAG_BETTER_CRITICAL = 0x00004000u,
    CLASSFLAG_BETTER_SHOT = 0x00008000u,
    CLASSFLAG_BETTER_THROW = 0x00010000u,
    CLASSFLAG_INFLUENCE = 0x00020000u,
    CLASSFLAG_TRAP_KNOW = 0x00040000u,
    CLASSFLAG_TRAP_PLACE = 0x00080000u,
    CLASSFLAG_APPRAISE = 0x00100000u,
    CLASSFLAG_MUSIC = 0x00200000u,
    // BETTER_BLOWS and WORSE_BLOWS are two bits, 22 and 23, and not opposite values of one; a word
    // can hold both, and a test of one leaves the other unknown.
    CLASSFLAG_BETTER_BLOWS = 0x00400000u,
    CLASSFLAG_WORSE_BLOWS = 0x00800000u,
    CLASSFLAG_WEAPON_GOOD = 0x01000000u,
    CLASSFLAG_WEAPON_NONE = 0x02000000u,
    // PSEUDO_IDn is bit 27 + n, following XXX1 and XXX2 at 26 and 27. The four fill the top hex
    // digit of the word, 0xF0000000.
    CLASSFLAG_PSEUDO_ID1 = 0x10000000u,
    CLASSFLAG_PSEUDO_ID2 = 0x20000000u,
    CLASSFLAG_PSEUDO_ID3 = 0x40000000u,
    CLASSFLAG_PSEUDO_ID4 = 0x80000000u,
};

// Monster blow methods (B: lines); 0 is the empty name, no blow.
enum blow_method : std::uint8_t {
    // From here on the values are indices and not masks, so they must be compared with == and
    // never combined: BLOW_HIT | BLOW_TOUCH is 1 | 2 = 3, which is BLOW_PUNCH. Zero is kept for
    // the empty name, so a zeroed field reads as no blow.
    BLOW_NONE = 0,
    BLOW_HIT = 1,
    BLOW_TOUCH = 2,
    BLOW_PUNCH = 3,
    BLOW_KICK = 4,
    BLOW_GRAB = 5,
    BLOW_CLAW = 6,
    BLOW_BITE = 7,
    BLOW_STING = 8,
    BLOW_KISS = 9,
    BLOW_BUTT = 10,
    BLOW_CRUSH = 11,
    BLOW_ENGULF = 12,
    BLOW_CRAWL = 13,
    BLOW_DROOL = 14,
    BLOW_SPIT = 15,
    BLOW_GAZE = 16,
    BLOW_WAIL = 17,
    BLOW_SPORE = 18,
    BLOW_BEG = 19,
    BLOW_INSULT = 20,
    BLOW_MOAN = 21,
    // One past the last index, and the size of the name table. It is not a method itself. A new
    // method goes in front of it and raises it by one, with its string at the same place in the
    // table and an assertion of its own below.
    BLOW_COUNT = 22,
};
// The size comes from the enum, so a surplus name is a compile error. A missing one at the end is
// not: the last entry would be a null pointer, and the assertion on that index is what stops the
// build. Valid indices are 0 to BLOW_COUNT - 1, that is 0 to 21.
inline constexpr std::array<const char*, BLOW_COUNT> blow_method_names = {
    "", "HIT", "TOUCH", "PUNCH", "KICK", "GRAB", "CLAW", "BITE", "STING", "KISS", "BUTT",
    "CRUSH", "ENGULF", "CRAWL", "DROOL", "SPIT", "GAZE", "WAIL", "SPORE", "BEG", "INSULT",
    "MOAN",
};

// Monster blow effects (B: lines); 0 is the empty name, no effect.
enum blow_effect : std::uint8_t {
    // Numbered independently of the methods, so the same small number means different things in
    // the two enums: 1 is BLOW_HIT there and BLOW_EFFECT_HURT here. Both enums convert to
    // integers, so passing one where an integer index of the other is wanted compiles.
    BLOW_EFFECT_NONE = 0,
    BLOW_EFFECT_HURT = 1,
    BLOW_EFFECT_POISON = 2,
    BLOW_EFFECT_UN_BONUS = 3,
    BLOW_EFFECT_UN_POWER = 4,
    BLOW_EFFECT_EAT_GOLD = 5,
    BLOW_EFFECT_EAT_ITEM = 6,
    BLOW_EFFECT_EAT_FOOD = 7,
    BLOW_EFFECT_EAT_LITE = 8,
    // ACID, ELEC, FIRE and COLD take 9 to 12, in the order the flag words use for these four
    // names. Here they are consecutive indices, so the distance between two of them is a plain
    // subtraction and not a shift.
    BLOW_EFFECT_ACID = 9,
    BLOW_EFFECT_ELEC = 10,
    BLOW_EFFECT_FIRE = 11,
    BLOW_EFFECT_COLD = 12,
    BLOW_EFFECT_BLIND = 13,
    BLOW_EFFECT_CONFUSE = 14,
    BLOW_EFFECT_TERRIFY = 15,
    BLOW_EFFECT_PARALYZE = 16,
    // LOSE_STR plus the stat's place in the order STR, INT, WIS, DEX, CON, CHR gives the matching
    // effect: CON is place 4, and 17 + 4 = 21. LOSE_ALL comes right after them at 23, so a stat
    // number of 6 would reach it; the range for this sum is 0 to 5.
    BLOW_EFFECT_LOSE_STR = 17,
    BLOW_EFFECT_LOSE_INT = 18,
    BLOW_EFFECT_LOSE_WIS = 19,
    BLOW_EFFECT_LOSE_DEX = 20,
    BLOW_EFFECT_LOSE_CON = 21,
    BLOW_EFFECT_LOSE_CHR = 22,
    BLOW_EFFECT_LOSE_ALL = 23,
    BLOW_EFFECT_SHATTER = 24,
    // EXP_n is 24 + n, so EXP_1 is 25 and EXP_4 is 28. The digit is part of the name and not an
    // amount.
    BLOW_EFFECT_EXP_1 = 25,
    BLOW_EFFECT_EXP_2 = 26,
    BLOW_EFFECT_EXP_3 = 27,
    BLOW_EFFECT_EXP_4 = 28,
    BLOW_EFFECT_DISEASE = 29,
    BLOW_EFFECT_RUST = 30,
    BLOW_EFFECT_ROT = 31,
    BLOW_EFFECT_HALLU = 32,
    BLOW_EFFECT_TAINT = 33,
    // Sizes the effect table, as BLOW_COUNT does for the methods, and is not an effect. With 34
    // here the last valid index is 33, BLOW_EFFECT_TAINT.
    BLOW_EFFECT_COUNT = 34,
};
// Entry n must be the name of effect n. Swapping two strings keeps the size right and would go
// unnoticed by the array type, but the assertions at the end look up each nonempty name by its
// enumerator and catch it.
inline constexpr std::array<const char*, BLOW_EFFECT_COUNT> blow_effect_names = {
    "", "HURT", "POISON", "UN_BONUS", "UN_POWER", "EAT_GOLD", "EAT_ITEM", "EAT_FOOD",
    "EAT_LITE", "ACID", "ELEC", "FIRE", "COLD", "BLIND", "CONFUSE", "TERRIFY", "PARALYZE",
    "LOSE_STR", "LOSE_INT", "LOSE_WIS", "LOSE_DEX", "LOSE_CON", "LOSE_CHR", "LOSE_ALL",
    "SHATTER", "EXP_1", "EXP_2", "EXP_3", "EXP_4", "DISEASE", "RUST", "ROT", "HALLU", "TAINT",
};

// Each mask and index above names the bit its table gives it.
static_assert(TRAPFLAG_PLAYER == flag_mask(trap_flag_names, "PLAYER"));
// These checks run in the compiler and leave nothing in the program. Each one fails if the mask is
// wrong, if the name is missing or misspelt in the table, or if the same name also stands at a
// lower bit, since flag_mask returns the first match. They start from the masks, so a new table
// name without a mask or an assertion is not noticed.
static_assert(TRAPFLAG_MONSTER == flag_mask(trap_flag_names, "MONSTER"));
static_assert(TRAPFLAG_FLOOR == flag_mask(trap_flag_names, "FLOOR"));
static_assert(TRAPFLAG_GLYPH == flag_mask(trap_flag_names, "GLYPH"));
static_assert(TRAPFLAG_CHEST == flag_mask(trap_flag_names, "CHEST"));
static_assert(TRAPFLAG_LOCK == flag_mask(trap_flag_names, "LOCK"));
static_assert(TRAPFLAG_TRAP_DOOR == flag_mask(trap_flag_names, "TRAP_DOOR"));
static_assert(TRAPFLAG_PIT == flag_mask(trap_flag_names, "PIT"));
static_assert(TRAPFLAG_RUNE == flag_mask(trap_flag_names, "RUNE"));
static_assert(TRAPFLAG_SPOT == flag_mask(trap_flag_names, "SPOT"));
static_assert(TRAPFLAG_DART == flag_mask(trap_flag_names, "DART"));
static_assert(TRAPFLAG_GAS == flag_mask(trap_flag_names, "GAS"));
static_assert(TRAPFLAG_SLOTS == flag_mask(trap_flag_names, "SLOTS"));
static_assert(TRAPFLAG_ROCKS == flag_mask(trap_flag_names, "ROCKS"));
static_assert(TRAPFLAG_TRAPS1 == flag_mask(trap_flag_names, "TRAPS1"));
static_assert(TRAPFLAG_TRAPS2 == flag_mask(trap_flag_names, "TRAPS2"));
static_assert(TRAPFLAG_TRAPS3 == flag_mask(trap_flag_names, "TRAPS3"));
static_assert(TRAPFLAG_ATTR_CLEAR == flag_mask(trap_flag_names, "ATTR_CLEAR"));
static_assert(TRAPFLAG_DETECT == flag_mask(trap_flag_names, "DETECT"));
static_assert(TRAPFLAG_DISARM == flag_mask(trap_flag_names, "DISARM"));
// The table argument has to change together with the prefix. For STR the trap table would give 0
// and fail, but a name present in two tables at the same bit would pass against either one.
static_assert(OBJ1_STR == flag_mask(object_flag1_names, "STR"));
static_assert(OBJ1_INT == flag_mask(object_flag1_names, "INT"));
static_assert(OBJ1_WIS == flag_mask(object_flag1_names, "WIS"));
static_assert(OBJ1_DEX == flag_mask(object_flag1_names, "DEX"));
static_assert(OBJ1_CON == flag_mask(object_flag1_names, "CON"));
static_assert(OBJ1_CHR == flag_mask(object_flag1_names, "CHR"));
static_assert(OBJ1_STEALTH == flag_mask(object_flag1_names, "STEALTH"));
static_assert(OBJ1_PERCEPTION == flag_mask(object_flag1_names, "PERCEPTION"));
static_assert(OBJ1_INFRA == flag_mask(object_flag1_names, "INFRA"));
static_assert(OBJ1_TUNNEL == flag_mask(object_flag1_names, "TUNNEL"));
static_assert(OBJ1_SPEED == flag_mask(object_flag1_names, "SPEED"));
static_assert(OBJ1_BLOWS == flag_mask(object_flag1_names, "BLOWS"));
static_assert(OBJ1_SHOTS == flag_mask(object_flag1_names, "SHOTS"));
static_assert(OBJ1_MANA == flag_mask(object_flag1_names, "MANA"));
static_assert(OBJ1_HEALTH == flag_mask(object_flag1_names, "HEALTH"));
static_assert(OBJ1_SP_DUR == flag_mask(object_flag1_names, "SP_DUR"));
static_assert(OBJ1_SP_DAM == flag_mask(object_flag1_names, "SP_DAM"));
static_assert(OBJ1_SP_INF == flag_mask(object_flag1_names, "SP_INF"));
static_assert(OBJ1_MIGHT == flag_mask(object_flag1_names, "MIGHT"));
static_assert(OBJ1_RANGE == flag_mask(object_flag1_names, "RANGE"));
static_assert(OBJ1_SUST_STR == flag_mask(object_flag1_names, "SUST_STR"));
static_assert(OBJ1_SUST_INT == flag_mask(object_flag1_names, "SUST_INT"));
static_assert(OBJ1_SUST_WIS == flag_mask(object_flag1_names, "SUST_WIS"));
static_assert(OBJ1_SUST_DEX == flag_mask(object_flag1_names, "SUST_DEX"));
static_assert(OBJ1_SUST_CON == flag_mask(object_flag1_names, "SUST_CON"));
static_assert(OBJ1_SUST_CHR == flag_mask(object_flag1_names, "SUST_CHR"));
// Inserting or removing a string in the middle of the table makes every assertion after that point
// fail at once, which is a sign of a shift rather than of many wrong masks. THROWING is the first
// name here to notice a change among XXX1 to XXX9.
static_assert(OBJ2_FREE_ACT == flag_mask(object_flag2_names, "FREE_ACT"));
static_assert(OBJ2_HOLD_LIFE == flag_mask(object_flag2_names, "HOLD_LIFE"));
static_assert(OBJ2_BRAVERY == flag_mask(object_flag2_names, "BRAVERY"));
static_assert(OBJ2_NO_BLIND == flag_mask(object_flag2_names, "NO_BLIND"));
static_assert(OBJ2_NO_DISEASE == flag_mask(object_flag2_names, "NO_DISEASE"));
static_assert(OBJ2_NO_STUN == flag_mask(object_flag2_names, "NO_STUN"));
static_assert(OBJ2_NO_POISON == flag_mask(object_flag2_names, "NO_POISON"));
static_assert(OBJ2_NO_CUT == flag_mask(object_flag2_names, "NO_CUT"));
static_assert(OBJ2_NO_CONF == flag_mask(object_flag2_names, "NO_CONF"));
static_assert(OBJ2_THROWING == flag_mask(object_flag2_names, "THROWING"));
static_assert(OBJ2_BLESSED == flag_mask(object_flag2_names, "BLESSED"));
static_assert(OBJ2_WOUNDING == flag_mask(object_flag2_names, "WOUNDING"));
static_assert(OBJ2_TERROR == flag_mask(object_flag2_names, "TERROR"));
static_assert(OBJ2_IMPACT == flag_mask(object_flag2_names, "IMPACT"));
// The four LITE names are told apart by their last character, so these lines also guard against
// two of them being swapped in the table, where the mistake would be hard to see.
static_assert(OBJ3_SLOW_DIGEST == flag_mask(object_flag3_names, "SLOW_DIGEST"));
static_assert(OBJ3_FEATHER == flag_mask(object_flag3_names, "FEATHER"));
static_assert(OBJ3_REGEN == flag_mask(object_flag3_names, "REGEN"));
static_assert(OBJ3_TELEPATHY == flag_mask(object_flag3_names, "TELEPATHY"));
static_assert(OBJ3_SEE_INVIS == flag_mask(object_flag3_names, "SEE_INVIS"));
static_assert(OBJ3_INVIS == flag_mask(object_flag3_names, "INVIS"));
static_assert(OBJ3_GLOW == flag_mask(object_flag3_names, "GLOW"));
static_assert(OBJ3_LUCK == flag_mask(object_flag3_names, "LUCK"));
static_assert(OBJ3_LITE1 == flag_mask(object_flag3_names, "LITE1"));
static_assert(OBJ3_LITE2 == flag_mask(object_flag3_names, "LITE2"));
static_assert(OBJ3_LITE3 == flag_mask(object_flag3_names, "LITE3"));
static_assert(OBJ3_LITE4 == flag_mask(object_flag3_names, "LITE4"));
static_assert(OBJ3_IGNORE_ELEM == flag_mask(object_flag3_names, "IGNORE_ELEM"));
static_assert(OBJ3_IGNORE_NON_ELEM == flag_mask(object_flag3_names, "IGNORE_NON_ELEM"));
static_assert(OBJ3_IGNORE_DISEN == flag_mask(object_flag3_names, "IGNORE_DISEN"));
static_assert(OBJ3_EASY_KNOW == flag_mask(object_flag3_names, "EASY_KNOW"));
static_assert(OBJ3_HIDE_TYPE == flag_mask(object_flag3_names, "HIDE_TYPE"));
static_assert(OBJ3_TAINT == flag_mask(object_flag3_names, "TAINT"));
static_assert(OBJ3_DRAIN_ITEM == flag_mask(object_flag3_names, "DRAIN_ITEM"));
static_assert(OBJ3_DISRUPT == flag_mask(object_flag3_names, "DISRUPT"));
static_assert(OBJ3_TELEPORT == flag_mask(object_flag3_names, "TELEPORT"));
static_assert(OBJ3_AGGRAVATE == flag_mask(object_flag3_names, "AGGRAVATE"));
static_assert(OBJ3_DRAIN_EXP == flag_mask(object_flag3_names, "DRAIN_EXP"));
static_assert(OBJ3_LIGHT_CURSE == flag_mask(object_flag3_names, "LIGHT_CURSE"));
static_assert(OBJ3_HEAVY_CURSE == flag_mask(object_flag3_names, "HEAVY_CURSE"));
static_assert(OBJ3_PERMA_CURSE == flag_mask(object_flag3_names, "PERMA_CURSE"));
// The enumerator comes from a byte and flag_mask returns 32 bits; the comparison widens the byte
// first, so 0x01 is compared with 0x00000001 and no bits are lost.
static_assert(PREFIX_SHOP == flag_mask(prefix_flag_names, "SHOP"));
static_assert(PREFIX_GOOD == flag_mask(prefix_flag_names, "GOOD"));
// ATTR_CLEAR is checked here against the monster table, expecting bit 3, and above against the
// trap table, expecting bit 27. Both hold, because each lookup sees just the table it is given.
static_assert(MON1_UNIQUE == flag_mask(monster_flag1_names, "UNIQUE"));
static_assert(MON1_EGO == flag_mask(monster_flag1_names, "EGO"));
static_assert(MON1_ATTR_MIMIC == flag_mask(monster_flag1_names, "ATTR_MIMIC"));
static_assert(MON1_ATTR_CLEAR == flag_mask(monster_flag1_names, "ATTR_CLEAR"));
static_assert(MON1_ATTR_MULTI == flag_mask(monster_flag1_names, "ATTR_MULTI"));
static_assert(MON1_CHAR_CLEAR == flag_mask(monster_flag1_names, "CHAR_CLEAR"));
static_assert(MON1_STUPID == flag_mask(monster_flag1_names, "STUPID"));
static_assert(MON1_SMART == flag_mask(monster_flag1_names, "SMART"));
static_assert(MON1_MULTIPLY == flag_mask(monster_flag1_names, "MULTIPLY"));
static_assert(MON1_COMPANION == flag_mask(monster_flag1_names, "COMPANION"));
static_assert(MON1_GRP_9 == flag_mask(monster_flag1_names, "GRP_9"));
static_assert(MON1_GRP_18 == flag_mask(monster_flag1_names, "GRP_18"));
static_assert(MON1_GRP_27 == flag_mask(monster_flag1_names, "GRP_27"));
static_assert(MON1_GRP_ESCORT == flag_mask(monster_flag1_names, "GRP_ESCORT"));
static_assert(MON1_GRP_PEER == flag_mask(monster_flag1_names, "GRP_PEER"));
static_assert(MON1_RAND_25 == flag_mask(monster_flag1_names, "RAND_25"));
static_assert(MON1_RAND_50 == flag_mask(monster_flag1_names, "RAND_50"));
static_assert(MON1_ONLY_GOLD == flag_mask(monster_flag1_names, "ONLY_GOLD"));
static_assert(MON1_ONLY_ITEM == flag_mask(monster_flag1_names, "ONLY_ITEM"));
static_assert(MON1_DROP_60 == flag_mask(monster_flag1_names, "DROP_60"));
static_assert(MON1_DROP_90 == flag_mask(monster_flag1_names, "DROP_90"));
static_assert(MON1_DROP_1D2 == flag_mask(monster_flag1_names, "DROP_1D2"));
static_assert(MON1_DROP_2D2 == flag_mask(monster_flag1_names, "DROP_2D2"));
static_assert(MON1_DROP_3D2 == flag_mask(monster_flag1_names, "DROP_3D2"));
static_assert(MON1_DROP_4D2 == flag_mask(monster_flag1_names, "DROP_4D2"));
static_assert(MON1_DROP_GOOD == flag_mask(monster_flag1_names, "DROP_GOOD"));
static_assert(MON1_DROP_GREAT == flag_mask(monster_flag1_names, "DROP_GREAT"));
static_assert(MON1_DROP_MIMIC == flag_mask(monster_flag1_names, "DROP_MIMIC"));
static_assert(MON1_DROP_CHOSEN == flag_mask(monster_flag1_names, "DROP_CHOSEN"));
// Traced for SEE_INVIS: the loop passes entries 0 to 11, matches at 12 and returns 1 << 12 =
// 0x1000, the value of MON2_SEE_INVIS.
static_assert(MON2_NEVER_BLOW == flag_mask(monster_flag2_names, "NEVER_BLOW"));
static_assert(MON2_NEVER_MOVE == flag_mask(monster_flag2_names, "NEVER_MOVE"));
static_assert(MON2_NEVER_FAIL == flag_mask(monster_flag2_names, "NEVER_FAIL"));
static_assert(MON2_OPEN_DOOR == flag_mask(monster_flag2_names, "OPEN_DOOR"));
static_assert(MON2_BASH_DOOR == flag_mask(monster_flag2_names, "BASH_DOOR"));
static_assert(MON2_PICK_LOCK == flag_mask(monster_flag2_names, "PICK_LOCK"));
static_assert(MON2_PASS_WALL == flag_mask(monster_flag2_names, "PASS_WALL"));
static_assert(MON2_KILL_WALL == flag_mask(monster_flag2_names, "KILL_WALL"));
static_assert(MON2_MOVE_BODY == flag_mask(monster_flag2_names, "MOVE_BODY"));
static_assert(MON2_KILL_BODY == flag_mask(monster_flag2_names, "KILL_BODY"));
static_assert(MON2_TAKE_ITEM == flag_mask(monster_flag2_names, "TAKE_ITEM"));
static_assert(MON2_KILL_ITEM == flag_mask(monster_flag2_names, "KILL_ITEM"));
static_assert(MON2_SEE_INVIS == flag_mask(monster_flag2_names, "SEE_INVIS"));
static_assert(MON2_REGENERATE == flag_mask(monster_flag2_names, "REGENERATE"));
static_assert(MON2_WIDE_BREATH == flag_mask(monster_flag2_names, "WIDE_BREATH"));
static_assert(MON2_INVISIBLE == flag_mask(monster_flag2_names, "INVISIBLE"));
static_assert(MON2_COLD_BLOOD == flag_mask(monster_flag2_names, "COLD_BLOOD"));
static_assert(MON2_EMPTY_MIND == flag_mask(monster_flag2_names, "EMPTY_MIND"));
static_assert(MON2_WEIRD_MIND == flag_mask(monster_flag2_names, "WEIRD_MIND"));
static_assert(MON2_EVASIVE == flag_mask(monster_flag2_names, "EVASIVE"));
static_assert(MON2_HAS_LITE == flag_mask(monster_flag2_names, "HAS_LITE"));
static_assert(MON2_HURT_LITE == flag_mask(monster_flag2_names, "HURT_LITE"));
static_assert(MON2_HURT_ROCK == flag_mask(monster_flag2_names, "HURT_ROCK"));
static_assert(MON2_HURT_DARK == flag_mask(monster_flag2_names, "HURT_DARK"));
static_assert(MON2_HURT_ACID == flag_mask(monster_flag2_names, "HURT_ACID"));
static_assert(MON2_HURT_ELEC == flag_mask(monster_flag2_names, "HURT_ELEC"));
static_assert(MON2_HURT_FIRE == flag_mask(monster_flag2_names, "HURT_FIRE"));
static_assert(MON2_HURT_COLD == flag_mask(monster_flag2_names, "HURT_COLD"));
static_assert(MON2_NO_TRAP == flag_mask(monster_flag2_names, "NO_TRAP"));
// The first four table entries are XXX names and are not checked anywhere, but their number is:
// with one fewer, NO_BLIND would be found at bit 3 and give 0x8 instead of 0x10.
static_assert(MON3_NO_BLIND == flag_mask(monster_flag3_names, "NO_BLIND"));
static_assert(MON3_NO_FEAR == flag_mask(monster_flag3_names, "NO_FEAR"));
static_assert(MON3_NO_STUN == flag_mask(monster_flag3_names, "NO_STUN"));
static_assert(MON3_NO_SLEEP == flag_mask(monster_flag3_names, "NO_SLEEP"));
static_assert(MON3_NO_CUT == flag_mask(monster_flag3_names, "NO_CUT"));
static_assert(MON3_NO_CALM == flag_mask(monster_flag3_names, "NO_CALM"));
static_assert(MON3_NO_CONF == flag_mask(monster_flag3_names, "NO_CONF"));
static_assert(MON3_RES_ACID == flag_mask(monster_flag3_names, "RES_ACID"));
static_assert(MON3_RES_ELEC == flag_mask(monster_flag3_names, "RES_ELEC"));
static_assert(MON3_RES_FIRE == flag_mask(monster_flag3_names, "RES_FIRE"));
static_assert(MON3_RES_COLD == flag_mask(monster_flag3_names, "RES_COLD"));
static_assert(MON3_RES_POIS == flag_mask(monster_flag3_names, "RES_POIS"));
static_assert(MON3_RES_NETH == flag_mask(monster_flag3_names, "RES_NETH"));
static_assert(MON3_RES_LITE == flag_mask(monster_flag3_names, "RES_LITE"));
static_assert(MON3_RES_DARK == flag_mask(monster_flag3_names, "RES_DARK"));
static_assert(MON3_RES_SOUN == flag_mask(monster_flag3_names, "RES_SOUN"));
static_assert(MON3_RES_CHAO == flag_mask(monster_flag3_names, "RES_CHAO"));
static_assert(MON3_RES_DISE == flag_mask(monster_flag3_names, "RES_DISE"));
static_assert(MON3_RES_NEXU == flag_mask(monster_flag3_names, "RES_NEXU"));
static_assert(MON3_RES_TIME == flag_mask(monster_flag3_names, "RES_TIME"));
static_assert(MON3_RES_INER == flag_mask(monster_flag3_names, "RES_INER"));
static_assert(MON3_RES_GRAV == flag_mask(monster_flag3_names, "RES_GRAV"));
static_assert(MON3_RES_SHAR == flag_mask(monster_flag3_names, "RES_SHAR"));
static_assert(MON3_RES_PLAS == flag_mask(monster_flag3_names, "RES_PLAS"));
static_assert(MON3_RES_FORCE == flag_mask(monster_flag3_names, "RES_FORCE"));
static_assert(MON3_RES_MANA == flag_mask(monster_flag3_names, "RES_MANA"));
static_assert(MON3_RES_WATER == flag_mask(monster_flag3_names, "RES_WATER"));
static_assert(MON3_RES_DISEASE == flag_mask(monster_flag3_names, "RES_DISEASE"));
// MALE and FEMALE at the end confirm the length of the long XXX stretch before them: thirteen
// entries from bit 17 must lead to bit 30.
static_assert(MON4_EVIL == flag_mask(monster_flag4_names, "EVIL"));
static_assert(MON4_CHAOTIC == flag_mask(monster_flag4_names, "CHAOTIC"));
static_assert(MON4_PERSON == flag_mask(monster_flag4_names, "PERSON"));
static_assert(MON4_HUMANOID == flag_mask(monster_flag4_names, "HUMANOID"));
static_assert(MON4_FAERY == flag_mask(monster_flag4_names, "FAERY"));
static_assert(MON4_DRAGON == flag_mask(monster_flag4_names, "DRAGON"));
static_assert(MON4_DEMON == flag_mask(monster_flag4_names, "DEMON"));
static_assert(MON4_UNDEAD == flag_mask(monster_flag4_names, "UNDEAD"));
static_assert(MON4_ANIMAL == flag_mask(monster_flag4_names, "ANIMAL"));
static_assert(MON4_PLANT == flag_mask(monster_flag4_names, "PLANT"));
static_assert(MON4_LYCANTHROPE == flag_mask(monster_flag4_names, "LYCANTHROPE"));
static_assert(MON4_PRIEST == flag_mask(monster_flag4_names, "PRIEST"));
static_assert(MON4_WARRIOR == flag_mask(monster_flag4_names, "WARRIOR"));
static_assert(MON4_ROGUE == flag_mask(monster_flag4_names, "ROGUE"));
static_assert(MON4_MAGE == flag_mask(monster_flag4_names, "MAGE"));
static_assert(MON4_MALE == flag_mask(monster_flag4_names, "MALE"));
static_assert(MON4_FEMALE == flag_mask(monster_flag4_names, "FEMALE"));
// These lines and the RES_ ones fix both runs of names separately. The shift of three bits between
// them follows from the values as they stand and is not asserted itself.
static_assert(SPELL1_SHRIEK == flag_mask(spell_flag1_names, "SHRIEK"));
static_assert(SPELL1_ARROW_1 == flag_mask(spell_flag1_names, "ARROW_1"));
static_assert(SPELL1_ARROW_2 == flag_mask(spell_flag1_names, "ARROW_2"));
static_assert(SPELL1_ARROW_3 == flag_mask(spell_flag1_names, "ARROW_3"));
static_assert(SPELL1_ARROW_4 == flag_mask(spell_flag1_names, "ARROW_4"));
static_assert(SPELL1_BR_ACID == flag_mask(spell_flag1_names, "BR_ACID"));
static_assert(SPELL1_BR_ELEC == flag_mask(spell_flag1_names, "BR_ELEC"));
static_assert(SPELL1_BR_FIRE == flag_mask(spell_flag1_names, "BR_FIRE"));
static_assert(SPELL1_BR_COLD == flag_mask(spell_flag1_names, "BR_COLD"));
static_assert(SPELL1_BR_POIS == flag_mask(spell_flag1_names, "BR_POIS"));
static_assert(SPELL1_BR_NETH == flag_mask(spell_flag1_names, "BR_NETH"));
static_assert(SPELL1_BR_LITE == flag_mask(spell_flag1_names, "BR_LITE"));
static_assert(SPELL1_BR_DARK == flag_mask(spell_flag1_names, "BR_DARK"));
static_assert(SPELL1_BR_SOUN == flag_mask(spell_flag1_names, "BR_SOUN"));
static_assert(SPELL1_BR_CHAO == flag_mask(spell_flag1_names, "BR_CHAO"));
static_assert(SPELL1_BR_DISE == flag_mask(spell_flag1_names, "BR_DISE"));
static_assert(SPELL1_BR_NEXU == flag_mask(spell_flag1_names, "BR_NEXU"));
static_assert(SPELL1_BR_TIME == flag_mask(spell_flag1_names, "BR_TIME"));
static_assert(SPELL1_BR_INER == flag_mask(spell_flag1_names, "BR_INER"));
static_assert(SPELL1_BR_GRAV == flag_mask(spell_flag1_names, "BR_GRAV"));
static_assert(SPELL1_BR_SHAR == flag_mask(spell_flag1_names, "BR_SHAR"));
static_assert(SPELL1_BR_PLAS == flag_mask(spell_flag1_names, "BR_PLAS"));
static_assert(SPELL1_BR_FORCE == flag_mask(spell_flag1_names, "BR_FORCE"));
static_assert(SPELL1_BR_MANA == flag_mask(spell_flag1_names, "BR_MANA"));
static_assert(SPELL1_BR_WATER == flag_mask(spell_flag1_names, "BR_WATER"));
static_assert(SPELL1_BR_DISEASE == flag_mask(spell_flag1_names, "BR_DISEASE"));
// BO_NETH in this group is what would reveal a lost XXX1 at entry 20: the name would then be found
// at bit 20 and give 0x00100000 instead of 0x00200000.
static_assert(SPELL2_BA_ACID == flag_mask(spell_flag2_names, "BA_ACID"));
static_assert(SPELL2_BA_ELEC == flag_mask(spell_flag2_names, "BA_ELEC"));
static_assert(SPELL2_BA_FIRE == flag_mask(spell_flag2_names, "BA_FIRE"));
static_assert(SPELL2_BA_COLD == flag_mask(spell_flag2_names, "BA_COLD"));
static_assert(SPELL2_BA_POIS == flag_mask(spell_flag2_names, "BA_POIS"));
static_assert(SPELL2_BA_NETH == flag_mask(spell_flag2_names, "BA_NETH"));
static_assert(SPELL2_BA_WATER == flag_mask(spell_flag2_names, "BA_WATER"));
static_assert(SPELL2_BA_MANA == flag_mask(spell_flag2_names, "BA_MANA"));
static_assert(SPELL2_BA_DARK == flag_mask(spell_flag2_names, "BA_DARK"));
static_assert(SPELL2_DRAIN_MANA == flag_mask(spell_flag2_names, "DRAIN_MANA"));
static_assert(SPELL2_MIND_BLAST == flag_mask(spell_flag2_names, "MIND_BLAST"));
static_assert(SPELL2_BRAIN_SMASH == flag_mask(spell_flag2_names, "BRAIN_SMASH"));
static_assert(SPELL2_CAUSE_1 == flag_mask(spell_flag2_names, "CAUSE_1"));
static_assert(SPELL2_CAUSE_2 == flag_mask(spell_flag2_names, "CAUSE_2"));
static_assert(SPELL2_CAUSE_3 == flag_mask(spell_flag2_names, "CAUSE_3"));
static_assert(SPELL2_CAUSE_4 == flag_mask(spell_flag2_names, "CAUSE_4"));
static_assert(SPELL2_BO_ACID == flag_mask(spell_flag2_names, "BO_ACID"));
static_assert(SPELL2_BO_ELEC == flag_mask(spell_flag2_names, "BO_ELEC"));
static_assert(SPELL2_BO_FIRE == flag_mask(spell_flag2_names, "BO_FIRE"));
static_assert(SPELL2_BO_COLD == flag_mask(spell_flag2_names, "BO_COLD"));
static_assert(SPELL2_BO_NETH == flag_mask(spell_flag2_names, "BO_NETH"));
static_assert(SPELL2_BO_WATER == flag_mask(spell_flag2_names, "BO_WATER"));
static_assert(SPELL2_BO_MANA == flag_mask(spell_flag2_names, "BO_MANA"));
static_assert(SPELL2_BO_PLAS == flag_mask(spell_flag2_names, "BO_PLAS"));
static_assert(SPELL2_BO_ICEE == flag_mask(spell_flag2_names, "BO_ICEE"));
static_assert(SPELL2_MISSILE == flag_mask(spell_flag2_names, "MISSILE"));
static_assert(SPELL2_SCARE == flag_mask(spell_flag2_names, "SCARE"));
static_assert(SPELL2_BLIND == flag_mask(spell_flag2_names, "BLIND"));
static_assert(SPELL2_CONF == flag_mask(spell_flag2_names, "CONF"));
static_assert(SPELL2_SLOW == flag_mask(spell_flag2_names, "SLOW"));
static_assert(SPELL2_HOLD == flag_mask(spell_flag2_names, "HOLD"));
// The table is full up to bit 31 with S_UNIQUE, so adding a string without taking one out gives
// more than 32 initialisers, and the array itself refuses to compile before these checks matter.
static_assert(SPELL3_HASTE == flag_mask(spell_flag3_names, "HASTE"));
static_assert(SPELL3_HEAL == flag_mask(spell_flag3_names, "HEAL"));
static_assert(SPELL3_BLINK == flag_mask(spell_flag3_names, "BLINK"));
static_assert(SPELL3_TPORT == flag_mask(spell_flag3_names, "TPORT"));
static_assert(SPELL3_BLINK_TO == flag_mask(spell_flag3_names, "BLINK_TO"));
static_assert(SPELL3_TELE_TO == flag_mask(spell_flag3_names, "TELE_TO"));
static_assert(SPELL3_TELE_AWAY == flag_mask(spell_flag3_names, "TELE_AWAY"));
static_assert(SPELL3_TELE_LEVEL == flag_mask(spell_flag3_names, "TELE_LEVEL"));
static_assert(SPELL3_DARKNESS == flag_mask(spell_flag3_names, "DARKNESS"));
static_assert(SPELL3_FORGET == flag_mask(spell_flag3_names, "FORGET"));
static_assert(SPELL3_TRAPS1 == flag_mask(spell_flag3_names, "TRAPS1"));
static_assert(SPELL3_TRAPS2 == flag_mask(spell_flag3_names, "TRAPS2"));
static_assert(SPELL3_TRAPS3 == flag_mask(spell_flag3_names, "TRAPS3"));
static_assert(SPELL3_S_KIN == flag_mask(spell_flag3_names, "S_KIN"));
static_assert(SPELL3_S_HI_DEMON == flag_mask(spell_flag3_names, "S_HI_DEMON"));
static_assert(SPELL3_S_MONSTER == flag_mask(spell_flag3_names, "S_MONSTER"));
static_assert(SPELL3_S_MONSTERS == flag_mask(spell_flag3_names, "S_MONSTERS"));
static_assert(SPELL3_S_ANIMALS == flag_mask(spell_flag3_names, "S_ANIMALS"));
static_assert(SPELL3_S_SPIDER == flag_mask(spell_flag3_names, "S_SPIDER"));
static_assert(SPELL3_S_HOUND == flag_mask(spell_flag3_names, "S_HOUND"));
static_assert(SPELL3_S_FAERY == flag_mask(spell_flag3_names, "S_FAERY"));
static_assert(SPELL3_S_HYDRA == flag_mask(spell_flag3_names, "S_HYDRA"));
static_assert(SPELL3_S_HORROR == flag_mask(spell_flag3_names, "S_HORROR"));
static_assert(SPELL3_S_DEMON == flag_mask(spell_flag3_names, "S_DEMON"));
static_assert(SPELL3_S_UNDEAD == flag_mask(spell_flag3_names, "S_UNDEAD"));
static_assert(SPELL3_S_DRAGON == flag_mask(spell_flag3_names, "S_DRAGON"));
static_assert(SPELL3_S_HI_UNDEAD == flag_mask(spell_flag3_names, "S_HI_UNDEAD"));
static_assert(SPELL3_S_HI_DRAGON == flag_mask(spell_flag3_names, "S_HI_DRAGON"));
static_assert(SPELL3_S_UNIQUE == flag_mask(spell_flag3_names, "S_UNIQUE"));
// When a class flag takes over one of the two XXX places, it needs three edits that agree: the
// string in the table, the mask in the enum and a line here.
static_assert(CLASSFLAG_EXTRA_SHOT == flag_mask(class_flag_names, "EXTRA_SHOT"));
static_assert(CLASSFLAG_BRAVERY_30 == flag_mask(class_flag_names, "BRAVERY_30"));
static_assert(CLASSFLAG_BLESS_WEAPON == flag_mask(class_flag_names, "BLESS_WEAPON"));
static_assert(CLASSFLAG_NO_GLOVE == flag_mask(class_flag_names, "NO_GLOVE"));
static_assert(CLASSFLAG_POWER == flag_mask(class_flag_names, "POWER"));
static_assert(CLASSFLAG_EXTRA_MANA == flag_mask(class_flag_names, "EXTRA_MANA"));
static_assert(CLASSFLAG_ZERO_FAIL == flag_mask(class_flag_names, "ZERO_FAIL"));
static_assert(CLASSFLAG_BEAM == flag_mask(class_flag_names, "BEAM"));
static_assert(CLASSFLAG_MYSTIC_CAST == flag_mask(class_flag_names, "MYSTIC_CAST"));
static_assert(CLASSFLAG_EXTRA_SPELL == flag_mask(class_flag_names, "EXTRA_SPELL"));
static_assert(CLASSFLAG_PSEUDO_ID_HEAVY == flag_mask(class_flag_names, "PSEUDO_ID_HEAVY"));
static_assert(CLASSFLAG_CHOOSE_SPELLS == flag_mask(class_flag_names, "CHOOSE_SPELLS"));
static_assert(CLASSFLAG_SUB_SPELLS == flag_mask(class_flag_names, "SUB_SPELLS"));
static_assert(CLASSFLAG_LORE == flag_mask(class_flag_names, "LORE"));
static_assert(CLASSFLAG_BETTER_CRITICAL == flag_mask(class_flag_names, "BETTER_CRITICAL"));
static_assert(CLASSFLAG_BETTER_SHOT == flag_mask(class_flag_names, "BETTER_SHOT"));
static_assert(CLASSFLAG_BETTER_THROW == flag_mask(class_flag_names, "BETTER_THROW"));
static_assert(CLASSFLAG_INFLUENCE == flag_mask(class_flag_names, "INFLUENCE"));
static_assert(CLASSFLAG_TRAP_KNOW == flag_mask(class_flag_names, "TRAP_KNOW"));
static_assert(CLASSFLAG_TRAP_PLACE == flag_mask(class_flag_names, "TRAP_PLACE"));
static_assert(CLASSFLAG_APPRAISE == flag_mask(class_flag_names, "APPRAISE"));
static_assert(CLASSFLAG_MUSIC == flag_mask(class_flag_names, "MUSIC"));
static_assert(CLASSFLAG_BETTER_BLOWS == flag_mask(class_flag_names, "BETTER_BLOWS"));
static_assert(CLASSFLAG_WORSE_BLOWS == flag_mask(class_flag_names, "WORSE_BLOWS"));
static_assert(CLASSFLAG_WEAPON_GOOD == flag_mask(class_flag_names, "WEAPON_GOOD"));
static_assert(CLASSFLAG_WEAPON_NONE == flag_mask(class_flag_names, "WEAPON_NONE"));
static_assert(CLASSFLAG_PSEUDO_ID1 == flag_mask(class_flag_names, "PSEUDO_ID1"));
static_assert(CLASSFLAG_PSEUDO_ID2 == flag_mask(class_flag_names, "PSEUDO_ID2"));
static_assert(CLASSFLAG_PSEUDO_ID3 == flag_mask(class_flag_names, "PSEUDO_ID3"));
static_assert(CLASSFLAG_PSEUDO_ID4 == flag_mask(class_flag_names, "PSEUDO_ID4"));
// For the blow tables the enumerator is the index, so the check reads the entry directly and no
// search is made. The string_view is needed to compare the text; two char pointers would be
// compared by address. An index beyond the table would also stop the build, as it is not allowed
// in a constant expression. The empty entry 0 is not checked.
static_assert(std::string_view(blow_method_names[BLOW_HIT]) == "HIT");
static_assert(std::string_view(blow_method_names[BLOW_TOUCH]) == "TOUCH");
static_assert(std::string_view(blow_method_names[BLOW_PUNCH]) == "PUNCH");
static_assert(std::string_view(blow_method_names[BLOW_KICK]) == "KICK");
static_assert(std::string_view(blow_method_names[BLOW_GRAB]) == "GRAB");
static_assert(std::string_view(blow_method_names[BLOW_CLAW]) == "CLAW");
static_assert(std::string_view(blow_method_names[BLOW_BITE]) == "BITE");
static_assert(std::string_view(blow_method_names[BLOW_STING]) == "STING");
static_assert(std::string_view(blow_method_names[BLOW_KISS]) == "KISS");
static_assert(std::string_view(blow_method_names[BLOW_BUTT]) == "BUTT");
static_assert(std::string_view(blow_method_names[BLOW_CRUSH]) == "CRUSH");
static_assert(std::string_view(blow_method_names[BLOW_ENGULF]) == "ENGULF");
static_assert(std::string_view(blow_method_names[BLOW_CRAWL]) == "CRAWL");
static_assert(std::string_view(blow_method_names[BLOW_DROOL]) == "DROOL");
static_assert(std::string_view(blow_method_names[BLOW_SPIT]) == "SPIT");
static_assert(std::string_view(blow_method_names[BLOW_GAZE]) == "GAZE");
static_assert(std::string_view(blow_method_names[BLOW_WAIL]) == "WAIL");
static_assert(std::string_view(blow_method_names[BLOW_SPORE]) == "SPORE");
static_assert(std::string_view(blow_method_names[BLOW_BEG]) == "BEG");
static_assert(std::string_view(blow_method_names[BLOW_INSULT]) == "INSULT");
static_assert(std::string_view(blow_method_names[BLOW_MOAN]) == "MOAN");
// The list starts at index 1 here as well, leaving the empty name out. Since each entry is read at
// a fixed index, a name repeated elsewhere in the table would not be noticed, unlike in the flag
// checks, where an earlier copy changes the result.
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_HURT]) == "HURT");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_POISON]) == "POISON");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_UN_BONUS]) == "UN_BONUS");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_UN_POWER]) == "UN_POWER");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EAT_GOLD]) == "EAT_GOLD");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EAT_ITEM]) == "EAT_ITEM");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EAT_FOOD]) == "EAT_FOOD");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EAT_LITE]) == "EAT_LITE");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_ACID]) == "ACID");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_ELEC]) == "ELEC");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_FIRE]) == "FIRE");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_COLD]) == "COLD");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_BLIND]) == "BLIND");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_CONFUSE]) == "CONFUSE");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_TERRIFY]) == "TERRIFY");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_PARALYZE]) == "PARALYZE");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_STR]) == "LOSE_STR");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_INT]) == "LOSE_INT");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_WIS]) == "LOSE_WIS");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_DEX]) == "LOSE_DEX");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_CON]) == "LOSE_CON");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_CHR]) == "LOSE_CHR");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_LOSE_ALL]) == "LOSE_ALL");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_SHATTER]) == "SHATTER");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EXP_1]) == "EXP_1");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EXP_2]) == "EXP_2");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EXP_3]) == "EXP_3");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_EXP_4]) == "EXP_4");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_DISEASE]) == "DISEASE");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_RUST]) == "RUST");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_ROT]) == "ROT");
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_HALLU]) == "HALLU");
// The highest index, 33, so this line also proves that the table was filled to its end: with one
// string too few, entry 33 would be null and the string_view could not be built at compile time.
static_assert(std::string_view(blow_effect_names[BLOW_EFFECT_TAINT]) == "TAINT");
