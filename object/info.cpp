// Item information: the flag, resistance and slay views, what can damage an
// item, the sentences of item_info_text, the damage summaries and the origin
// sentence.
#include "object/info.h"

#include <array>
#include <cstring>

#include "core/random.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "monster/monster.h"
#include "object/alchemy.h"
#include "object/effect_text.h"
#include "object/inven.h"
#include "player/bonus.h"
#include "player/player.h"
#include "player/tables.h"
#include "ui/options.h"

namespace {

// Turns an item record into coloured Japanese text limited to what the player has learnt. The
// known flag, resistance and slay getters merge the kind, ego and artifact records, holding parts
// back until the item is identified or fully known. item_info_text reads those getters and appends
// sentences to a text_pieces buffer, while the two damage summaries turn dice and known slays into
// averages through damage_lines. Multipliers and averages are kept in tenths, so 25 stands for
// 2.5. Nothing is drawn here: the caller owns the buffer and decides where it goes.
constexpr std::uint8_t WHITE = 1, ORANGE = 3, RED = 4, LIGHT_WHITE = 9, VIOLET = 10, YELLOW = 11,
                       LIGHT_RED = 12, LIGHT_GREEN = 13;

struct flag_phrase {
    std::uint32_t flag;
    const char* phrase;
};

// Comparing the masked word with the whole mask lets item_info_text write one phrase for all six
// statistics instead of six names.
constexpr std::uint32_t STAT_FLAGS = OBJ1_STR | OBJ1_INT | OBJ1_WIS | OBJ1_DEX | OBJ1_CON | OBJ1_CHR;
constexpr std::uint32_t SUSTAIN_FLAGS =
    OBJ1_SUST_STR | OBJ1_SUST_INT | OBJ1_SUST_WIS | OBJ1_SUST_DEX | OBJ1_SUST_CON | OBJ1_SUST_CHR;
// The flags that still show on an unidentified item, through light_bits_only.
constexpr std::uint32_t LIGHT_FLAGS = OBJ3_LITE1 | OBJ3_LITE2 | OBJ3_LITE3 | OBJ3_LITE4;
// What an identified artifact shows of its own first word before it is fully known.
constexpr std::uint32_t ARTIFACT_SHOWN1 = STAT_FLAGS | OBJ1_STEALTH | OBJ1_PERCEPTION | OBJ1_INFRA | OBJ1_TUNNEL |
                                          OBJ1_SPEED | OBJ1_BLOWS | OBJ1_SHOTS | OBJ1_MANA | OBJ1_HEALTH |
                                          OBJ1_SP_DUR | OBJ1_SP_DAM | OBJ1_MIGHT | OBJ1_RANGE;

// Row order is the order of the names in the sentence, because phrase_list walks the table from
// the top.
constexpr std::array<flag_phrase, 6> stat_phrases = {{
    {OBJ1_STR, "腕力"}, {OBJ1_INT, "知能"}, {OBJ1_WIS, "賢さ"}, {OBJ1_DEX, "器用"}, {OBJ1_CON, "耐久"}, {OBJ1_CHR, "魅力"},
}};
constexpr std::array<flag_phrase, 13> numeric_phrases = {{
    {OBJ1_STEALTH, "隠密能力"}, {OBJ1_PERCEPTION, "知覚能力"}, {OBJ1_INFRA, "赤外線視力"}, {OBJ1_TUNNEL, "採掘能力"},
    {OBJ1_SPEED, "速度"}, {OBJ1_BLOWS, "打撃回数"}, {OBJ1_SHOTS, "射撃回数"}, {OBJ1_MIGHT, "射撃の威力"},
    {OBJ1_MANA, "ＭＰ"}, {OBJ1_SP_DUR, "呪文持続時間"}, {OBJ1_SP_DAM, "呪文ダメージ"}, {OBJ1_SP_INF, "呪文影響力"},
    {OBJ1_HEALTH, "ＨＰ"},
}};
constexpr std::array<flag_phrase, 6> sustain_phrases = {{
    {OBJ1_SUST_STR, "腕力"}, {OBJ1_SUST_INT, "知能"}, {OBJ1_SUST_WIS, "賢さ"},
    {OBJ1_SUST_DEX, "器用さ"}, {OBJ1_SUST_CON, "耐久力"}, {OBJ1_SUST_CHR, "魅力"},
}};
// These phrases stop at a verb stem. The caller adds "る。" after the joined list, so a new row must
// end in a form that takes that ending.
constexpr std::array<flag_phrase, 3> weapon_phrases = {{
    {OBJ2_WOUNDING, "モンスターを出血させ"}, {OBJ2_TERROR, "敵を恐怖させ"}, {OBJ2_IMPACT, "地震を発生させ"},
}};
constexpr std::array<flag_phrase, 9> protection_phrases = {{
    {OBJ2_FREE_ACT, "麻痺"}, {OBJ2_HOLD_LIFE, "経験値吸収"}, {OBJ2_BRAVERY, "恐怖"},
    {OBJ2_NO_BLIND, "盲目"}, {OBJ2_NO_DISEASE, "病気"}, {OBJ2_NO_STUN, "朦朧"},
    {OBJ2_NO_POISON, "毒"}, {OBJ2_NO_CUT, "負傷"}, {OBJ2_NO_CONF, "混乱"},
}};
constexpr std::array<flag_phrase, 8> ability_phrases = {{
    {OBJ3_SLOW_DIGEST, "遅消化"}, {OBJ3_FEATHER, "羽毛落下"}, {OBJ3_GLOW, "永久光源"}, {OBJ3_REGEN, "急速回復"},
    {OBJ3_TELEPATHY, "テレパシー"}, {OBJ3_SEE_INVIS, "透明視認"}, {OBJ3_INVIS, "透明化"}, {OBJ3_LUCK, "幸運なアイテム発見"},
}};
constexpr std::array<flag_phrase, 6> drawback_phrases = {{
    {OBJ3_DISRUPT, "集中の妨害"}, {OBJ3_TELEPORT, "ランダムなテレポート"}, {OBJ3_AGGRAVATE, "エキサイト・モンスター"},
    {OBJ3_DRAIN_EXP, "経験値吸収"}, {OBJ3_DRAIN_ITEM, "アイテムの魔力吸収"}, {OBJ3_TAINT, "穢れ"},
}};

// Indexed by slay slot, so the order must match the slays arrays of the data records. Slots 11 to
// 14 are acid, electricity, fire and cold, which protected_from reaches as 11 + element.
constexpr std::array<const char*, slay_count> slay_names = {
    "対邪悪", "対カオス", "対動物", "対植物", "対アンデッド", "対デーモン", "対人間型種族", "対人間", "対フェアリー",
    "対ドラゴン", "対ライカンスロープ", "酸", "電撃", "火炎", "冷気", "毒", "閃光", "暗黒",
};
// Indexed by resistance element. The first four stand in the same order as the brands from slay
// slot 11 on, which lets protected_from use one element number for both.
constexpr std::array<const char*, resist_count> resist_names = {
    "酸", "電撃", "火炎", "冷気", "水", "毒", "病気", "閃光", "暗黒", "轟音", "破片", "因果混乱", "地獄", "カオス",
    "劣化", "時間逆転", "マナ",
};

// Gives null for an item that is no artifact, for a table that is not loaded and for an index past
// its end, so callers need just one null test before reading the entry.
const artifact_entry* artifact_of(const object_record& o)
{
    return o.a_idx && artifact_info && o.a_idx < artifact_head.record_count ? &artifact_info[o.a_idx] : nullptr;
}
const ego_item_entry* ego_of(const object_record& o)
{
    return o.e_idx && ego_item_info && o.e_idx < ego_item_head.record_count ? &ego_item_info[o.e_idx] : nullptr;
}
// Accepts null, which counts as not fully known, so callers can pass the result of artifact_of
// directly. Either of the two state bits is enough.
bool artifact_fully_known(const artifact_entry* a) { return a && (a->art_state & (ART_FULL | ART_FULL_NOTE)); }

// Adds the item's random extra ability to the flag words. A sustain is found by shifting the
// strength sustain, so the six sustain flags must be consecutive bits in index order: index 2
// moves the bit up two places. A power is a bit number in the third word. The bounds keep a
// sustain inside its six flags and a power inside 32 bits. Resistance abilities are not flags and
// are handled in item_resists_known.
void add_random_ability(const object_record& o, std::uint32_t f[3])
{
    if (o.ability_kind == EGO_ABILITY_SUSTAIN && o.ability_index < 6) f[0] |= OBJ1_SUST_STR << o.ability_index;
    if (o.ability_kind == EGO_ABILITY_POWER && o.ability_index < 32) f[2] |= 1u << o.ability_index;
}

// The view of an unidentified item: the first two words are cleared and the third keeps the light
// flags alone. An artifact's own flags replace those of its kind here instead of being added to
// them.
void light_bits_only(const object_record& o, std::uint32_t f[3])
{
    const artifact_entry* a = artifact_of(o);
    f[0] = f[1] = 0;
    f[2] = (a ? a->flags[2] : kind_of(o).flags[2]) & LIGHT_FLAGS;
}

// The phrases of the flags present, joined by "、".
std::string phrase_list(const flag_phrase* table, std::size_t n, std::uint32_t word)
{
    std::string s;
    for (std::size_t i = 0; i < n; i++) {
        if (!(word & table[i].flag)) continue;
        if (!s.empty()) s += "、";
        s += table[i].phrase;
    }
    return s;
}
// Takes the row count from the array type, so a table can grow without a separate count to update.
template <std::size_t N> std::string phrases(const std::array<flag_phrase, N>& t, std::uint32_t word)
{
    return phrase_list(t.data(), N, word);
}

// A multiplier or an average in tenths: "%d.%d", or "%d" for a whole number.
std::string tenths(int v)
{
    char buf[32];
    // 25 becomes "2.5" and 30 becomes "3".
    if (v % 10) format_into(buf, sizeof buf, "%d.%d", v / 10, v % 10);
    else format_into(buf, sizeof buf, "%d", v / 10);
    return buf;
}

// Valid for elements 0 to 3, the ones with a matching brand slot. A resistance of 11 percent or
// more, a brand above x1 (11 tenths or more) or the ignore flag each protects the item. All three
// inputs are known values, so the answer follows the player's knowledge and not the item's full
// powers.
bool protected_from(const object_record& o, int element, const std::uint8_t slays[slay_count], const std::uint32_t f[3])
{
    return item_resists_known(o, element) >= 11 || slays[11 + element] >= 11 || (f[2] & OBJ3_IGNORE_ELEM);
}

bool kind_aware(const object_record& o) { return kind_of(o).aware != 0; }

// The slots that the damage summaries write, then their closing words.
void damage_lines(text_pieces& out, int base, const std::array<int, slay_count>& mult)
{
    bool any = false;
    for (int i = 0; i < slay_count; i++) {
        const int m = mult[static_cast<std::size_t>(i)];
        // 10 tenths is plain damage and 0 means no slay, so neither gets an entry of its own;
        // those monsters fall under the closing words.
        if (m <= 10) continue;
        any = true;
        out.addf(WHITE, "%s ", slay_names[static_cast<std::size_t>(i)]);
        // Base is in tenths, but the slay's bonus is worked out in whole points, mostly rounded
        // up, and then scaled back. With base 45 (4.5) and multiplier 20, (45 * 10 + 90) / 100
        // gives 5, so the average is 45 + 50 = 95, shown as 9.5. The integer division must come
        // before the multiplication by 10, or the rounding to points is lost.
        const int avg = base + 10 * ((base * (m - 10) + 90) / 100);
        out.add(LIGHT_GREEN, tenths(avg));
        out.add(WHITE, "、");
    }
    // With no slay listed there are no "other" monsters, so the sentence speaks of all of them.
    out.add(WHITE, any ? "その他のモンスターに " : "全てのモンスターに ");
    out.add(LIGHT_GREEN, tenths(base));
    out.add(WHITE, " のダメージを与える。\n");
}

} // namespace

bool item_identified(const object_record& o) { return object_is_known(o); }

// For an ordinary item this depends on the mental mark; an artifact also qualifies through its own
// record, which is shared by whatever object carries that artifact index.
bool item_all_flags_known(const object_record& o)
{
    return (o.ident & IDENT_MENTAL) || artifact_fully_known(artifact_of(o));
}

void item_flags_full(const object_record& o, std::uint32_t f[3]) { object_flags(o, f); }

// Builds the words in layers, and the order matters: kind and ego first, then the limited artifact
// view, then the complete artifact flags and the random ability once everything is known. An
// artifact's second word stays that of its kind until the last step.
void item_flags_known(const object_record& o, std::uint32_t f[3])
{
    if (!item_identified(o)) {
        light_bits_only(o, f);
        return;
    }
    const kind_entry& k = kind_of(o);
    const artifact_entry* a = artifact_of(o);
    const ego_item_entry* e = ego_of(o);
    for (int w = 0; w < 3; w++) f[w] = k.flags[w] | (e ? e->flags[w] : 0);
    // The first word of an ego item comes from the ego record alone; the kind's bits merged just
    // above are dropped.
    if (e) f[0] = e->flags[0];
    if (a) {
        // An artifact that is identified but not fully known shows its statistics and most numeric
        // abilities, its light and its ignore flags. Sustains and the other powers stay out until
        // the artifact is fully known.
        f[0] = a->flags[0] & ARTIFACT_SHOWN1;
        f[2] = a->flags[2] & (LIGHT_FLAGS | OBJ3_IGNORE_ELEM | OBJ3_IGNORE_NON_ELEM);
    }
    if (item_all_flags_known(o)) {
        if (a)
            for (int w = 0; w < 3; w++) f[w] = a->flags[w];
        // Must follow the artifact copy above, which overwrites all three words and would erase
        // the added bit.
        add_random_ability(o, f);
    }
}

// Leaves out all that the item has by its kind, ego or artifact record. An unidentified item may
// still return light flags, but item_info_text writes the light sentence in the known view alone,
// so they produce no text there.
void item_flags_random(const object_record& o, std::uint32_t f[3])
{
    if (!item_identified(o)) {
        light_bits_only(o, f);
        return;
    }
    f[0] = f[1] = f[2] = 0;
    if (item_all_flags_known(o) && !o.a_idx) add_random_ability(o, f);
}

// Reads the item's resistances whatever the player knows, and gives 0 for an element outside the
// table.
int item_resists_full(const object_record& o, int element)
{
    if (element < 0 || element >= resist_count) return 0;
    std::uint8_t r[resist_count];
    object_resists(o, r);
    return r[element];
}

// Adds the kind's and the ego's percentages once the item is identified, and the artifact's once
// it is fully known. A random resistance counts 25 more, on an ego item with the mental mark: an
// ego with 30 in that element then shows 55. An element outside the table or an unidentified item
// gives 0, and the sum is not capped.
int item_resists_known(const object_record& o, int element)
{
    if (element < 0 || element >= resist_count || !item_identified(o)) return 0;
    const artifact_entry* a = artifact_of(o);
    const ego_item_entry* e = ego_of(o);
    int v = kind_of(o).resists[element] + (e ? e->resists[element] : 0);
    if (artifact_fully_known(a)) v += a->resists[element];
    if (e && (o.ident & IDENT_MENTAL) &&
        (o.ability_kind == EGO_ABILITY_BASE_RESIST || o.ability_kind == EGO_ABILITY_HIGH_RESIST) &&
        o.ability_index == element)
        v += 25;
    return v;
}

// Merges up to four sources per slot. Kind and prefix count even on an unidentified item, the ego
// needs identification, and the artifact needs to be identified and fully known.
void slay_table_known(const object_record& o, std::uint8_t out[slay_count])
{
    const kind_entry& k = kind_of(o);
    const artifact_entry* a = artifact_of(o);
    const ego_item_entry* e = ego_of(o);
    const prefix_entry* p = tval_is_weapon(o.tval) ? object_prefix(o) : nullptr;
    const bool identified = item_identified(o);
    for (int i = 0; i < slay_count; i++) {
        int parts[4] = {k.slays[i], p ? p->slays[i] : 0, 0, 0};
        if (identified) {
            parts[2] = artifact_fully_known(a) ? a->slays[i] : 0;
            parts[3] = e ? e->slays[i] : 0;
        }
        int sum = 0, n = 0;
        for (int v : parts)
            if (v) {
                sum += v;
                n++;
            }
        // Each multiplier includes the plain x1, so adding several would count it more than once.
        // Taking off 10 for each source after the first adds just the bonuses: 20 and 15 give 35 -
        // 10 = 25, or x2.5.
        if (n > 1) sum -= 10 * (n - 1);
        // The sum is held to 0-255 before the cast, since a byte would wrap; 5 and 4 together give
        // -1 and are stored as 0.
        out[i] = static_cast<std::uint8_t>(sum < 0 ? 0 : sum > 255 ? 255 : sum);
    }
}

// Works from known flags, resistances and slays, so a protection the player has not learnt does
// not shorten the list. The caller must phrase the result as possible or certain accordingly.
std::string damage_susceptibilities(const object_record& o)
{
    std::uint32_t f[3];
    item_flags_known(o, f);
    std::uint8_t slays[slay_count];
    slay_table_known(o, slays);
    const int material = object_material(o);
    std::string list;
    auto add = [&list](const char* name) {
        if (!list.empty()) list += "、";
        list += name;
    };
    constexpr std::array<const char*, 4> elements = {"酸", "電撃", "火炎", "冷気"};
    // material_harmed counts the elements from 1 while the resistance and name tables count from
    // 0, hence e + 1 in one place and e in the others.
    for (int e = 0; e < 4; e++)
        if (material_harmed(material, e + 1, true) && !protected_from(o, e, slays, f)) add(elements[static_cast<std::size_t>(e)]);
    if (!(f[2] & OBJ3_IGNORE_NON_ELEM)) {
        if (material_harmed(material, 5, true)) add("錆");
        if (material_harmed(material, 6, true)) add("腐敗");
    }
    const int t = o.tval;
    // These are numeric ranges of item classes, so adding or renumbering a class between their
    // ends changes what counts as open to disenchantment.
    const bool disenchantable = (t >= TV_BOW && t <= TV_SWORD) || t == TV_DIGGING || (t >= TV_BOOTS && t <= TV_HELM) ||
                                (t >= TV_SHIELD && t <= TV_SOFT_ARMOR) || t == TV_DRAG_ARMOR;
    if (disenchantable && !(f[2] & OBJ3_IGNORE_DISEN)) add("劣化");
    return list;
}

// An artifact's own activation takes the place of its kind's. Base and dice are cleared first and
// text is emptied when it has room, so after a false return the caller reads "" and zeros. The
// recharge time is filled in just when the effect is the artifact's own.
bool effect_description(const object_record& o, char* text, std::size_t size, int* base, int* dice)
{
    const artifact_entry* a = artifact_of(o);
    int effect = a && a->activation ? a->activation : kind_of(o).activation;
    *base = *dice = 0;
    if (size) text[0] = 0;
    // Effects run from 1 to 290; 0 means none, and the test keeps other numbers away from
    // effect_text.
    if (effect <= 0 || effect > 290) return false;
    copy_bounded(text, effect_text(effect), size < 80 ? size : 80);
    if (a && a->activation) {
        *base = a->recharge_time;
        *dice = a->recharge_dice;
    }
    return true;
}

// Appends the sentences in a fixed order. The random_only view uses the flag and resistance
// sentences but skips lights, slays and everything from the curses down.
void item_info_text(text_pieces& out, const object_record& o, item_view view)
{
    const bool known_view = view == item_view::known;
    std::uint32_t f[3];
    if (known_view) item_flags_known(o, f);
    else item_flags_random(o, f);
    // Set by the sentences that count as information. It decides whether the known view must admit
    // that nothing is known, and whether the random view ends with a line feed.
    bool written = false;

    // 1-2. The quest item; lights and their radius.
    if (known_view && o.tval == TV_QUEST)
        out.add(WHITE, "伝説的アイテム。役には立たないが、収集家にとっては非常に価値のあるアイテムだ。");
    if (known_view && (o.tval == TV_SPIKE_LIGHT || o.tval == TV_LIGHT)) {
        int r = 0;
        // The highest light flag wins and the radii are not added: the first and third flags
        // together give radius 3.
        for (int i = 0; i < 4; i++)
            if (f[2] & (OBJ3_LITE1 << i)) r = i + 1;
        if (r > 0) {
            out.add(WHITE, o.tval == TV_SPIKE_LIGHT ? "永久光源(" : "燃料補給が必要な光源(");
            out.add(WHITE, "半径 ");
            out.addf(YELLOW, "%d", r);
            out.add(WHITE, ")。");
            written = true;
        }
    }

    // 3. Statistics and numeric abilities with the bonus.
    std::string list = (f[0] & STAT_FLAGS) == STAT_FLAGS ? std::string("全てのステータス") : phrases(stat_phrases, f[0]);
    const std::string numeric = phrases(numeric_phrases, f[0]);
    // The separator goes in when both lists have text, so neither list alone starts with "、".
    if (!numeric.empty()) list += list.empty() ? numeric : "、" + numeric;
    if (!list.empty()) {
        out.add(WHITE, list);
        // One bonus serves every ability in the list. %d writes its own minus sign, so the plus is
        // added by hand for positive values; with a bonus of 0 the sentence just says the
        // abilities are affected.
        if (o.pval > 0) {
            out.add(WHITE, " ");
            out.addf(LIGHT_GREEN, "+%d", o.pval);
        } else if (o.pval < 0) {
            out.add(WHITE, " ");
            out.addf(RED, "%d", o.pval);
        } else {
            out.add(WHITE, "に影響を与える");
        }
        out.add(WHITE, "。");
        written = true;
    }

    // 4. Sustains.
    if (f[0] & SUSTAIN_FLAGS) {
        out.add(WHITE, "それは");
        out.add(WHITE, (f[0] & SUSTAIN_FLAGS) == SUSTAIN_FLAGS ? std::string("全てのステータス") : phrases(sustain_phrases, f[0]));
        out.add(WHITE, "を維持する。");
        written = true;
    }

    // 5. Resistances.
    std::array<int, resist_count> res{};
    // The random view keeps just the element that the random ability names, but at the item's
    // whole known value, which includes any kind and ego share.
    for (int e = 0; e < resist_count; e++) {
        const int v = item_resists_known(o, e);
        if (known_view) res[static_cast<std::size_t>(e)] = v;
        else if ((o.ability_kind == EGO_ABILITY_BASE_RESIST || o.ability_kind == EGO_ABILITY_HIGH_RESIST) &&
                 o.ability_index == e)
            res[static_cast<std::size_t>(e)] = v;
    }
    // The last element is looked up beforehand so that its entry can close the sentence with "。".
    // With no resistance it stays -1 and the loop below writes nothing.
    int last_res = -1;
    for (int e = 0; e < resist_count; e++)
        if (res[static_cast<std::size_t>(e)]) last_res = e;
    bool first = true;
    for (int e = 0; e <= last_res; e++) {
        const int v = res[static_cast<std::size_t>(e)];
        if (!v) continue;
        out.add(WHITE, first ? "それは以下の耐性を高める: " : "、");
        first = false;
        out.add(WHITE, resist_names[static_cast<std::size_t>(e)]);
        out.addf(ORANGE, e == last_res ? " +%d%%。" : " +%d%%", v);
        written = true;
    }

    // 6. Weapon effects and blessing.
    if (f[1] & (OBJ2_WOUNDING | OBJ2_TERROR | OBJ2_IMPACT)) {
        out.add(WHITE, "この武器で攻撃すると");
        out.add(WHITE, phrases(weapon_phrases, f[1]));
        out.add(WHITE, "る。");
        written = true;
    }
    if (f[1] & OBJ2_BLESSED) out.add(WHITE, "この武器は神々に祝福されている。");

    // 7. Slays and brands.
    if (known_view) {
        std::uint8_t slays[slay_count];
        slay_table_known(o, slays);
        bool any = false;
        for (int i = 0; i < slay_count; i++) {
            // Every nonzero slot is listed, even one at or below x1, unlike damage_lines, which
            // wants more than 10.
            if (!slays[i]) continue;
            out.add(WHITE, any ? "、" : "それは");
            any = true;
            out.addf(WHITE, "%s ", slay_names[static_cast<std::size_t>(i)]);
            out.addf(LIGHT_RED, "x%s", tenths(slays[i]).c_str());
        }
        if (any) {
            out.add(WHITE, " のダメージ修正を持つ。");
            written = true;
        }
    }

    // 8-10. Protections, abilities and drawbacks.
    if (const std::string p = phrases(protection_phrases, f[1]); !p.empty()) {
        out.add(WHITE, "それは" + p + "の効果に対する保護を授ける。");
        written = true;
    }
    if (const std::string p = phrases(ability_phrases, f[2]); !p.empty()) {
        out.add(WHITE, "それは装備する者に" + p + "の能力を与える。");
        written = true;
    }
    if (const std::string p = phrases(drawback_phrases, f[2]); !p.empty()) {
        out.add(WHITE, "それは装備する者に" + p + "を引き起こす。");
        written = true;
    }

    if (known_view) {
        // 11. Curses.
        const char* curse = nullptr;
        if (o.ident & IDENT_CURSED) {
            // The strongest curse is named first. These two flags come from the known view, so an
            // unidentified item, which has light flags alone, cannot give its heavy or permanent
            // curse away.
            if (f[2] & OBJ3_PERMA_CURSE) curse = "それは永遠の呪いがかけられている。";
            else if (f[2] & OBJ3_HEAVY_CURSE) curse = "それは強力な呪いがかけられている。  ";
            else if (o.ident & IDENT_KNOWN) curse = "それは呪われている。";
        }
        if (!curse && ((kind_aware(o) && (kind_of(o).flags[2] & OBJ3_EASY_KNOW)) || o.discount == FEEL_CURSED))
            curse = "それは呪われている。";
        if (curse) {
            out.add(RED, curse);
            written = true;
        }

        // 12. What can damage it.
        const std::string harms = damage_susceptibilities(o);
        // A flat statement is made when no protection can still be hidden. An artifact that is not
        // fully known may have more resistances, so it falls through to the "may be damaged"
        // wording, and to silence if the list is empty.
        if (item_identified(o) && (!o.a_idx || item_all_flags_known(o))) {
            out.add(WHITE, harms.empty() ? "それはいかなる手段でもダメージを受けない。"
                                          : "それは" + harms + "によってダメージを受ける。");
            written = true;
        } else if (!harms.empty()) {
            out.add(WHITE, "それは" + harms + "の攻撃によってダメージを受けるかもしれない。");
            written = true;
        }

        // 13. Activation.
        char desc[80];
        int base = 0, dice = 0;
        const artifact_entry* a = artifact_of(o);
        // effect_description has to run first, because it fills desc, base and dice for the lines
        // below. The effect shows for a known item or an aware kind, and an artifact must also
        // have its activation noted.
        if (effect_description(o, desc, sizeof desc, &base, &dice) && ((o.ident & IDENT_KNOWN) || kind_aware(o)) &&
            (!a || (a->art_state & ART_ACTIVATION))) {
            // The recharge time of an artifact stays hidden until it is fully known; with both at
            // 0 no interval is written.
            if (a && !artifact_fully_known(a)) base = dice = 0;
            // Talismans and rods keep their interval in pval.
            if (!a && (o.tval == TV_TALISMAN || o.tval == TV_ROD)) base = o.pval;
            const char* lead = "それを使えば";
            if (a) lead = "それを装備して始動すれば";
            else
                switch (o.tval) {
                case TV_DRAG_ARMOR: lead = "それを装備して始動すれば、"; break;
                case TV_TALISMAN: lead = "その力を呼び出せば"; break;
                case TV_SCROLL: lead = "それを読めば"; break;
                case TV_POTION: lead = "それを飲めば"; break;
                case TV_FOOD: lead = "それを食べれば"; break;
                default: break;
                }
            out.add(WHITE, lead);
            // Base 50 with dice 20 reads "50+d20". A base of 2 or more without dice is a fixed
            // interval, 1 has its own wording for every turn, and 0 writes no interval.
            if (base > 0 && dice > 0) {
                out.add(WHITE, " ");
                out.addf(LIGHT_GREEN, "%d", base);
                out.add(WHITE, "+");
                out.addf(LIGHT_GREEN, "d%d", dice);
                out.add(WHITE, " ターン毎に");
            } else if (base > 1) {
                out.add(WHITE, " ");
                out.addf(LIGHT_GREEN, "%d", base);
                out.add(WHITE, " ターン毎に");
            } else if (base == 1) {
                out.add(WHITE, "毎ターン、");
            }
            // A description that already ends its sentence gets no second stop.
            const std::size_t len = std::strlen(desc);
            const bool ends = len >= 2 && std::strcmp(desc + len - 2, "。") == 0;
            out.add(WHITE, ends ? std::string(desc) : std::string(desc) + "。");
            written = true;
        }

        // 14. Hidden powers.
        if (item_identified(o) && ((a && !artifact_fully_known(a)) || (o.ability_kind && !(o.ident & IDENT_MENTAL)))) {
            if (written) out.add(WHITE, "\n");
            out.add(VIOLET, "それは隠された力を秘めているかもしれない。");
            written = true;
        }

        // 15. Value, for a class that appraises.
        if (player_has_class_flag(CLASSFLAG_APPRAISE)) {
            // The worth is ten times the figure shown, and the division drops the rest: 125 is
            // shown as $12. Values under 10 would come out as $0, so they get words instead.
            const std::int32_t v = object_worth(o);
            if (v == 0) {
                out.add(WHITE, "\nそれは完全に無価値なようだ。");
            } else if (v < 10) {
                out.add(WHITE, "\nそれはほとんど価値がないようだ。");
            } else {
                out.add(WHITE, "\nそれは $");
                out.addf(ORANGE, "%d", static_cast<int>(v / 10));
                out.add(WHITE, " 程度の価値があるようだ。");
            }
            written = true;
        }

        // 16. The recipes this potion belongs to.
        if (o.tval == TV_POTION && o.sval < RECIPE_COUNT) {
            bool heading = false;
            // The heading waits for the first recipe that recipe_text can write, so no heading
            // appears without a recipe under it.
            auto line = [&](int sval) {
                char text[512];
                if (!recipe_text(text, sizeof text, sval)) return;
                if (!heading) out.add(YELLOW, "\n既知の錬金術の組合せ:");
                heading = true;
                out.add(LIGHT_WHITE, std::string("\n") + text);
            };
            const recipe_entry& own = recipe_table[o.sval];
            // First comes the recipe for making this potion, if either ingredient is known, then
            // those that use it as an ingredient the player has already discovered in that place.
            if (own.first_known || own.second_known) line(o.sval);
            for (int r = 0; r < RECIPE_COUNT; r++) {
                const recipe_entry& e = recipe_table[static_cast<std::size_t>(r)];
                if ((e.first == o.sval && e.first_known) || (e.second == o.sval && e.second_known)) line(r);
            }
            if (heading) written = true;
        }

        // 17. Nothing at all.
        if (!written) out.add(WHITE, "このアイテムについて特に知っていることはない。");
        out.add(WHITE, "\n");
    } else if (written) {
        out.add(WHITE, "\n");
    }
}

// Works out the blows and the average damage per blow as if the weapon were wielded, using a
// temporary worn_item so that the player's real equipment is not touched.
void weapon_damage_summary(text_pieces& out, const object_record& o)
{
    int dd = 0, ds = 0;
    object_dice(o, &dd, &ds);
    worn_item w{};
    w.tval = o.tval;
    w.sval = o.sval;
    w.weight = static_cast<std::int16_t>(object_weight(o));
    w.pval = o.pval;
    item_flags_known(o, w.flags);
    // Both flag sets get the known flags, so the number of blows cannot betray an ability that the
    // player has not learnt.
    for (int i = 0; i < 3; i++) w.known_flags[i] = w.flags[i];
    const int blows = compute_blows(&w, false);
    const int str = stat_index_of(player.stat_effective[A_STR]);
    // The strength index is capped at 30 for the table lookup.
    const int hold = strength_hold_table[static_cast<std::size_t>(str > 30 ? 30 : str)];
    const int pounds = w.weight / 10;
    if (hold < pounds) {
        out.add(LIGHT_RED, "あなたの腕力ではこの武器を効果的に使うのは難しい。");
        // The dice shrink with the excess weight. A weapon of 18 pounds against a hold of 16 gives
        // f = 4, so 3d8 becomes 3 * 2 / 4 = 1 die of 8 * 2 / 4 = 4 sides.
        const int f = pounds - hold + 2;
        // Combat never lets a heavy weapon's dice fall below 1d1.
        dd = dd * 2 / f > 1 ? dd * 2 / f : 1;
        ds = ds * 2 / f > 1 ? ds * 2 / f : 1;
    }
    out.add(WHITE, "\nこの武器を装備すれば、現在の条件では 1 ターン当たり ");
    out.addf(LIGHT_GREEN, "%d ", blows);
    out.add(WHITE, blows < 2 ? "回攻撃でき、平均で" : "回攻撃でき、1 回当たり平均で");
    // The average roll is dd * (ds + 1) / 2; times ten for tenths, this is a factor of 5. 2d6
    // gives 7 * 2 * 5 = 70, shown as 7.
    const int base = (ds + 1) * dd * 5;
    std::uint8_t slays[slay_count];
    slay_table_known(o, slays);
    std::array<int, slay_count> mult{};
    // The bytes are widened to int because damage_lines also serves the missiles, whose combined
    // multipliers can pass 255.
    for (int i = 0; i < slay_count; i++) mult[static_cast<std::size_t>(i)] = slays[i];
    damage_lines(out, base, mult);
}

// Range and damage need an identified launcher in the bow slot; without one just the breakage
// chance is written.
void missile_damage_summary(text_pieces& out, const object_record& o)
{
    const object_record& bow = inventory[INVEN_BOW];
    if (bow.kind && item_identified(bow)) {
        out.add(WHITE, "\n現在装備している弓で撃てば、この矢は ");
        out.addf(LIGHT_GREEN, "%d", (launcher_range(bow) + o.pval) * 10);
        out.add(WHITE, " フィートまでの目標を攻撃でき、平均で ");
        int dd = 0, ds = 0;
        object_dice(o, &dd, &ds);
        // The launcher multiplies the dice average: 1d4 with a multiplier of 2 gives 2 * 5 * 1 * 5
        // = 50, shown as 5.
        const int base = launcher_multiplier(bow) * (ds + 1) * dd * 5;
        std::uint8_t ls[slay_count], ms[slay_count];
        slay_table_known(bow, ls);
        slay_table_known(o, ms);
        std::array<int, slay_count> mult{};
        for (int i = 0; i < slay_count; i++) {
            int m = ms[i];
            // Bonuses of bow and missile add up while the shared x1 counts once: missile 20 and
            // bow 15 give 10 + 15 = 25. A missile with no slay (0) takes the bow's value, and a
            // bow at 10 or less changes nothing.
            if (ls[i] > 10) m = (m > 10 ? m - 10 : m) + ls[i];
            mult[static_cast<std::size_t>(i)] = m;
        }
        damage_lines(out, base, mult);
    }
    out.add(WHITE, "この矢は物に当たったときに ");
    out.addf(LIGHT_GREEN, "%d%%", kind_of(o).break_chance);
    out.add(WHITE, " の確率で壊れる。\n");
}

std::string item_depth_text(int depth)
{
    char buf[64];
    if (depth <= 0) return "町";
    // One level is 50 feet, so level 5 reads as 250.
    if (option_on(opt::depth_in_feet)) format_into(buf, sizeof buf, "地下 %d フィート", depth * 50);
    else format_into(buf, sizeof buf, "地下 %d 階", depth);
    return buf;
}

// Appends one sentence ending in a line feed, or nothing for an origin without a case here. The
// subject is plural from two items up.
void item_origin_text(text_pieces& out, const object_record& o)
{
    const std::string subject = o.number < 2 ? "それは" : "それらは";
    const std::string place = item_depth_text(o.origin_depth);
    std::string s;
    switch (o.origin) {
    case ORIGIN_BIRTH: s = subject + "親から譲り受けたアイテムだ。\n"; break;
    case ORIGIN_STORE: s = subject + "店で買ったアイテムだ。\n"; break;
    case ORIGIN_FLOOR: s = subject + place + "に落ちていたアイテムだ。\n"; break;
    case ORIGIN_DROP_UNSEEN: s = subject + place + "で知らないモンスターが落としたアイテムだ。\n"; break;
    case ORIGIN_DROP: {
        char name[160] = "";
        // The race index is checked before the name is asked for; if it does not fit the monster
        // table, the name stays empty and the sentence is still written.
        if (monster_info && o.origin_race > 0 && o.origin_race < monster_head.record_count)
            monster_name(name, sizeof name, o.origin_race, o.origin_ego, o.origin_unique);
        s = subject + place + "で" + name + "が落としたアイテムだ。\n";
        break;
    }
    case ORIGIN_REWARD: s = subject + place + "での功績の報酬としてもらったアイテムだ。\n"; break;
    case ORIGIN_MAGIC: s = subject + place + "で魔法によって作り出されたアイテムだ。\n"; break;
    case ORIGIN_VICTORY: s = "それは勝利の結果手に入れたアイテムだ。!\n"; break;
    case ORIGIN_DEBUG: s = "-- デバッグオプションで生成 --\n"; break;
    case ORIGIN_CHEST: s = subject + place + "で箱に入っていたアイテムだ。\n"; break;
    default: return;
    }
    out.add(YELLOW, s);
}

// The order of the tests sets the priority: an artifact, or an ego item of some worth, is noted
// even when it was bought or inherited, because those tests come before the one that turns such
// origins down.
bool origin_worth_noting(const object_record& o)
{
    if (!o.kind || o.origin == ORIGIN_NONE || o.origin == ORIGIN_MIXED) return false;
    if (o.a_idx) return true;
    if (o.e_idx && object_worth(o) > 0) return true;
    if (o.origin_unique || o.origin == ORIGIN_DEBUG) return true;
    if (o.origin == ORIGIN_BIRTH || o.origin == ORIGIN_STORE) return false;
    // An ordinary find is noted when its kind belongs more than 10 levels deeper: found on level
    // 5, a kind of level 16 qualifies and one of level 15 does not.
    return o.origin_depth + 10 < kind_of(o).level;
}
