// Object names: the template of each class with its count, artifact, ego
// and prefix parts, the combat numbers, the extras and the notes.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/japanese.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "object/describe.h"
#include "player/magic.h"
#include "ui/options.h"


namespace {

// Builds the Japanese display name of an object as a string and copies it into the caller's
// buffer. Both describe functions fill a small record of what may be revealed and hand it to one
// shared writer, so they differ only in that record. The writer picks a template by object class,
// fills its markers with flavour and kind name, and sets the count, artifact or ego name and
// prefix around it. Higher modes append combat numbers, then extras, then notes, keeping what
// lower modes wrote. Quest, gold and unknown classes return before any of these parts.
constexpr std::array<const char*, 11> quest_owner_words = {
    "灰色王アズレクの", "星詠みミルデの", "鍛冶長ボルガンの", "湖の巫女セナの", "放浪騎士ロウェンの",
    "影の宰相ヴェスの", "古き賢者ハルドの", "炎の女王イグナの", "盲目の詩人ヨルヴェの", "北の狩人スヴァルの",
    "黄昏の司祭ネルヴの",
};
constexpr std::array<const char*, 11> quest_adjectives = {
    "金の", "銀の", "ルビーの", "ダイヤモンドの", "月銀の", "値千金の", "古代の", "失われた", "伝説の", "神秘的な", "偉大な",
};
constexpr std::array<const char*, 14> quest_nouns = {
    "アミュレット", "書", "王冠", "オーブ", "指輪", "笏", "髑髏", "杖", "魔除け", "ティアラ", "大書", "トーテム", "装身具", "王冠",
};

// The classes the object code knows; any other is shown as "(なし)".
bool known_class(int t)
{
    switch (t) {
    case TV_QUEST: case TV_SHOT: case TV_BOW: case TV_HAFTED: case TV_POLEARM: case TV_SWORD:
    case TV_DIGGING: case TV_BOOTS: case TV_GLOVES: case TV_HELM: case TV_SHIELD: case TV_CLOAK:
    case TV_SOFT_ARMOR: case TV_DRAG_ARMOR: case TV_LIGHT: case TV_SPIKE_LIGHT: case TV_AMULET: case TV_RING:
    case TV_INSTRUMENT: case TV_STAFF: case TV_WAND: case TV_TALISMAN: case TV_ROD: case TV_SCROLL:
    case TV_POTION: case TV_DUST: case TV_FLASK: case TV_FOOD: case TV_BOOK: case TV_GOLD:
        return true;
    default:
        return t == 1 || t == 2 || t == 7 || t == 10 || t == 11 || t == 12; // skeletons, junk, spikes, chests
    }
}

std::string signed_text(int v)
{
    // Sixteen bytes hold any 32-bit value: the longest, -2147483648, takes 11 characters and the
    // terminator. Zero comes out as "+0".
    char b[16];
    std::snprintf(b, sizeof b, "%+d", v);
    return b;
}

// Decides where a special name goes: a bracketed one follows the base name, any other precedes it.
bool bracketed(const char* name)
{
    return text_prefix(name, "『") || name[0] == '(' || name[0] == '[';
}

const char* artifact_name(const object_record& o)
{
    // Index 0 means no artifact. An index past the loaded records also gives nullptr, so the table
    // is not read out of range.
    if (!o.a_idx || o.a_idx >= artifact_head.record_count) return nullptr;
    return info_name(artifact_head, artifact_info[o.a_idx].display_name);
}
const char* ego_name(const object_record& o)
{
    if (!o.e_idx || o.e_idx >= ego_item_head.record_count) return nullptr;
    return info_name(ego_item_head, ego_item_info[o.e_idx].display_name);
}

// What the writer may reveal: aware lets the kind name through, known lets bonuses, artifact and
// ego names and charges through, and show_flavour selects templates with a flavour marker.
struct naming {
    bool aware, known, show_flavour;
};

// Appends to out and never clears it, so callers pass an empty string. The 75-byte limit on notes
// and the plural ending both look at what out already holds.
void describe_with(std::string& out, const object_record& o, bool with_count, int mode, const naming& n)
{
    const kind_entry& k = kind_of(o);
    const char* kind_name = o.kind ? info_name(kind_head, k.display_name) : "";
    const int t = o.tval;
    if (t == TV_QUEST) {
        // The three words are chosen by prefix, tohit and toac, reduced modulo the table sizes.
        // The casts turn a negative bonus into a large unsigned value, keeping the index in range.
        // Reordering or resizing a table renames existing objects.
        out += quest_owner_words[o.prefix % quest_owner_words.size()];
        out += quest_adjectives[static_cast<std::size_t>(o.tohit) % quest_adjectives.size()];
        out += quest_nouns[static_cast<std::size_t>(o.toac) % quest_nouns.size()];
        return;
    }
    if (t == TV_GOLD) {
        out += kind_name;
        return;
    }
    if (!known_class(t)) {
        out += "(なし)";
        return;
    }
    const bool known_artifact = n.known && o.a_idx;
    // The kind name is the default template; the classes below replace it. Template markers: '&'
    // leads and is dropped, '#' is the flavour, '%' the kind name, '~' a plural ending.
    std::string tmpl = kind_name;
    std::string flav;
    const char* after_aware = "の";
    const bool sf = n.show_flavour;
    std::string flav_text = flavour_text(o.kind);
    flav = flav_text;
    switch (t) {
    case TV_LIGHT:
        // Only subtypes 2 to 11 take the lantern template; other lights, and known artifacts, keep
        // the kind name.
        if (o.sval >= 2 && o.sval <= 11 && !known_artifact) tmpl = sf ? "& %#ランタン" : "& %ランタン";
        break;
    case TV_AMULET:
        if (!known_artifact) tmpl = sf ? "& %#アミュレット" : "& %アミュレット";
        break;
    case TV_RING:
        if (!known_artifact) tmpl = sf ? "& %#指輪" : "& %指輪";
        if (o.sval == 41 && !n.aware) flav = "飾りのない金の";
        break;
    case TV_STAFF: tmpl = sf ? "& %#杖" : "& %杖"; break;
    case TV_WAND: tmpl = sf ? "& %#魔法棒" : "& %魔法棒"; break;
    case TV_TALISMAN: tmpl = sf ? "& %#タリスマン" : "& %タリスマン"; break;
    case TV_ROD: tmpl = sf ? "& %#ロッド" : "& %ロッド"; break;
    case TV_SCROLL: tmpl = sf ? "& \"#\"と書かれた%巻物" : "& %巻物"; break;
    case TV_POTION:
        tmpl = sf ? "& #%薬" : "& %薬";
        // Fixed names need their own wording once the kind is known: "水" becomes "水の入ったビン", "毒"
        // drops the particle to give "毒薬", and "果実水" stands alone.
        if (n.aware) {
            const std::string name = kind_name;
            if (name == "水" || name == "塩水" || name == "酒") tmpl = "& %入ったビン";
            else if (name == "毒") after_aware = "";
            else if (name == "果実水" || name == "苔の搾り汁") {
                tmpl = "& %";
                after_aware = "";
            }
        }
        break;
    case TV_DUST: tmpl = sf ? "& #%粉の入ったビン" : "& %粉の入ったビン"; break;
    case TV_FOOD:
        // Subtypes below 30 are mushrooms; other food keeps its kind name as the template.
        if (o.sval < 30) {
            tmpl = sf ? "& #%キノコ" : "& %キノコ";
            if (n.aware && std::string(kind_name) == "毒") after_aware = "";
        }
        break;
    case TV_BOOK:
        // For books the '#' marker carries the kind name instead of a flavour, which is why books
        // are exempt when flavours are cleared below.
        tmpl = book_name_template(o.sval);
        flav = kind_name;
        break;
    default: break;
    }
    if (!sf && t != TV_BOOK) flav.clear();
    if (t == TV_RING && o.sval == 41 && !n.aware) flav = "飾りのない金の";
    // Count.
    std::size_t pos = 0;
    if (tmpl.rfind("& ", 0) == 0) pos = 2;
    else if (!tmpl.empty() && tmpl[0] == '&') pos = 1;
    // A count is written only from two up. A single known artifact gets a star instead, and a
    // number of 0 writes nothing.
    if (with_count && o.number) {
        if (o.number >= 2) {
            out += std::to_string(o.number);
            out += counter_word(t, o.sval, o.number);
            out += "の ";
        } else if (known_artifact) {
            out += "★";
        }
    }
    // Both names need a known object, and an artifact name takes precedence over an ego name.
    const char* art = n.known ? artifact_name(o) : nullptr;
    const char* ego = (n.known && !art) ? ego_name(o) : nullptr;
    const char* special = art ? art : ego;
    if (special && !bracketed(special)) out += special;
    if (const prefix_entry* p = object_prefix(o)) {
        // The prefix record's name offset must be resolved against the header of its own table:
        // soft armour has one, all other classes share the other.
        const info_header& head = t == TV_SOFT_ARMOR ? a_prefix_head : w_prefix_head;
        out += info_name(head, p->display_name);
    }
    for (; pos < tmpl.size(); pos++) {
        const char c = tmpl[pos];
        // Two-byte characters are copied whole, so that a second byte is never taken for a marker.
        if (is_lead_byte(c) && pos + 1 < tmpl.size()) {
            out += c;
            out += tmpl[++pos];
        } else if (c == '~') {
            // Anything but exactly one is plural, zero included. The ending follows the last byte
            // written: after 's' or 'h' it is "es", otherwise "s".
            if (o.number != 1 && !known_artifact) {
                const char prev = out.empty() ? 0 : out.back();
                out += (prev == 's' || prev == 'h') ? "es" : "s";
            }
        } else if (c == '#') {
            out += flav;
        } else if (c == '%') {
            // An unaware kind writes nothing here, so its real name stays hidden and only flavour
            // and class word remain.
            if (n.aware) {
                out += kind_name;
                out += after_aware;
            }
        } else {
            out += c;
        }
    }
    if (special && bracketed(special)) out += special;
    if (mode >= DESC_COMBAT) {
        int dice = 0, sides = 0;
        object_dice(o, &dice, &sides);
        const std::string dice_text = std::to_string(dice) + "d" + std::to_string(sides);
        const int hit = object_tohit(o);
        const int ac = object_ac(o);
        std::uint32_t f[3];
        object_flags(o, f);
        const bool weapon = tval_is_weapon(t) || t == TV_DIGGING;
        // Bonuses appear only on known objects: 2d6 with +5 to hit reads " (+5, 2d6)" when known
        // and " (2d6)" when not. Likewise armour 12 with +3 reads " [12, +3]" or " [12]".
        if (n.known) {
            if (weapon) out += " (" + signed_text(hit) + ", " + dice_text + ")";
            else if (t == TV_SHOT) out += " (" + signed_text(hit) + ", " + dice_text + ", " + signed_text(o.pval) + ")";
            else if (t == TV_BOW)
                out += " (" + signed_text(hit) + ", x" + std::to_string(launcher_multiplier(o)) + ", " +
                       std::to_string(launcher_range(o)) + ")";
            else if (hit) out += std::string(" (") + ((f[2] & OBJ3_HIDE_TYPE) ? "" : "命中") + signed_text(hit) + ")";
            if (ac) out += " [" + std::to_string(ac) + ", " + signed_text(o.toac) + "]";
            else if (o.toac) out += " [" + signed_text(o.toac) + "]";
        } else {
            if (weapon || t == TV_SHOT) out += " (" + dice_text + ")";
            if (ac) out += " [" + std::to_string(ac) + "]";
        }
    }
    if (mode >= DESC_EXTRA) {
        std::uint32_t f[3];
        object_flags(o, f);
        if (t == TV_LIGHT) out += " <" + std::to_string(o.timeout) + ">";
        static constexpr struct { std::uint32_t flag; const char* label; } value_flags[] = {
            {OBJ1_STR, "腕力"}, {OBJ1_INT, "知能"}, {OBJ1_WIS, "賢さ"}, {OBJ1_DEX, "器用"}, {OBJ1_CON, "耐久"},
            {OBJ1_CHR, "魅力"}, {OBJ1_STEALTH, "隠密"}, {OBJ1_PERCEPTION, "知覚"}, {OBJ1_INFRA, "赤外線視力"},
            {OBJ1_TUNNEL, "採掘"}, {OBJ1_SPEED, "加速"}, {OBJ1_BLOWS, "攻撃"}, {OBJ1_SHOTS, "射撃"},
            {OBJ1_MANA, "魔力"}, {OBJ1_HEALTH, "体力"}, {OBJ1_SP_DUR, "呪文持続"}, {OBJ1_SP_DAM, "呪文損傷"},
        };
        // All these flags share the one pval. With a single flag its label is shown, as in "
        // (腕力+2)"; with two or more, or with the hide flag set, only the number is.
        if (n.known) {
            int count = 0;
            const char* label = "";
            for (const auto& v : value_flags)
                if (f[0] & v.flag) {
                    count++;
                    label = v.label;
                }
            if (count) {
                out += " (";
                if (count == 1 && !(f[2] & OBJ3_HIDE_TYPE)) out += label;
                out += signed_text(o.pval) + ")";
            }
        }
        if ((t == TV_STAFF || t == TV_WAND) && n.known)
            out += std::string(" (") + (o.number > 1 ? "各" : "") + std::to_string(o.pval) + "回分)";
        else if (t != TV_LIGHT && o.timeout) {
            // This branch also keeps a zero pval away from the division below.
            if (o.number <= 1 || o.pval <= 0) out += " (充填中)";
            else {
                // Rounds up the number of items still charging, taking pval as the time for one:
                // timeout 25 with pval 10 gives (10 + 25 - 1) / 10 = 3, then capped at the stack
                // size.
                int charging = (o.pval + o.timeout - 1) / o.pval;
                if (charging > o.number) charging = o.number;
                out += " (" + std::to_string(charging) + " 本充填中)";
            }
        }
    }
    // The limit counts bytes, not characters. A name of 75 bytes or more loses the whole note, the
    // inscription included.
    if (mode >= DESC_FULL && out.size() < 75) {
        std::string note;
        // The first match wins. The discount field has two uses: above FEELING_BASE it is a
        // feeling code, from 1 up to just below it a percentage off, which shows only when no
        // earlier note applies.
        if (o.discount > FEELING_BASE) note = feeling_text(o.discount);
        else if (n.known && object_is_cursed(o)) note = "呪われている";
        else if (n.known && (o.ident & IDENT_RECHARGED)) note = "高速充填";
        else if (!n.known && (o.ident & IDENT_EMPTY)) note = "空";
        else if (!n.aware && k.tried) note = "未判明";
        else if (o.discount >= 1 && o.discount < FEELING_BASE) note = std::to_string(o.discount) + "%引き";
        const char* inscription = o.note ? intern_text(o.note) : nullptr;
        if ((inscription && *inscription) || !note.empty()) {
            out += " {";
            if (inscription) out += inscription;
            if (inscription && *inscription && !note.empty()) out += ", ";
            out += note;
            out += "}";
        }
    }
}

void finish(char* buf, std::size_t size, const std::string& text)
{
    // With size 0 the buffer is left untouched, since there is no room even for a terminator.
    if (size) copy_bounded_text(buf, text.c_str(), size);
}

} // namespace

const char* feeling_text(int code)
{
    return feeling_word(code);
}

void describe_object(char* buf, std::size_t size, const object_record& o, bool with_count, int mode)
{
    const kind_entry& k = kind_of(o);
    naming n;
    n.aware = k.aware != 0;
    n.known = object_is_known(o);
    // An unaware flavoured kind always shows its flavour, because its name is withheld; an aware
    // one shows it only if the option is on.
    n.show_flavour = k.flavor && (!n.aware || option_on(opt::show_flavors));
    std::string out;
    describe_with(out, o, with_count, mode, n);
    finish(buf, size, out);
}

void describe_object_plain(char* buf, std::size_t size, const object_record& o, bool with_count, int mode)
{
    // Ignores what the player has learned, so bonuses, charges, curses and artifact names appear
    // even for an unidentified object.
    naming n{true, true, false};
    std::string out;
    describe_with(out, o, with_count, mode, n);
    finish(buf, size, out);
}
