// The flavours that hide unknown kinds (colours, metals, woods, gems and the
// syllable titles of scrolls), dealt once per game from the flavour seed.
#include <array>
#include <cstring>

#include "core/japanese.h"
#include "core/random.h"
#include "core/term.h"
#include "core/text.h"
#include "object/describe.h"
#include "world/game.h"

namespace {

// A name and its terminal colour. deal_flavours packs the colour into the low four bits of a byte,
// so it must stay below 16. entry_for hands out pointers to these entries, not copies.
struct flavour {
    const char* name;
    std::uint8_t colour;
};

// The lists in their unshuffled order; deal_flavours shuffles copies.
constexpr std::array<flavour, 19> talisman_base = {{
    {"灰色の", 2}, {"灰斑の", 8}, {"荒い灰色の", 2}, {"黄色の", 11}, {"金色の", 11}, {"黄斑の", 11},
    {"ピンクの", 12}, {"赤い", 4}, {"赤斑の", 4}, {"オレンジの", 3}, {"オレンジ斑の", 3},
    {"滑らかなオレンジの", 3}, {"緑の", 5}, {"緑斑の", 5}, {"黄緑の", 13}, {"紫色の", 10},
    {"スミレ色の", 10}, {"紫斑の", 10}, {"青い", 6},
}};
// Ten entries for the light subclasses 2 to 11, so entry_for subtracts 2 before indexing.
constexpr std::array<flavour, 10> lantern_base = {{
    {"アルミの", 2}, {"鉛の", 8}, {"銅の", 7}, {"金の", 11}, {"銀の", 9}, {"ブリキの", 2},
    {"ニッケルの", 2}, {"月銀の", 14}, {"ブロンズの", 15}, {"亜鉛の", 2},
}};
constexpr std::array<flavour, 16> dust_base = {{
    {"赤い", 4}, {"黄色い", 11}, {"青い", 6}, {"緑色の", 5}, {"紫色の", 10}, {"ピンクの", 12},
    {"灰色の", 2}, {"薄茶色の", 15}, {"暗褐色の", 7}, {"薄緑の", 13}, {"薄青の", 14}, {"黒い", 8},
    {"白い", 1}, {"銀色の", 9}, {"金色の", 11}, {"オレンジ色の", 3},
}};
constexpr std::array<flavour, 24> amulet_base = {{
    {"琥珀の", 11}, {"流木の", 7}, {"サンゴの", 12}, {"めのうの", 1}, {"象牙の", 1}, {"黒曜石の", 8},
    {"骨の", 1}, {"真鍮の", 15}, {"ブロンズの", 15}, {"しろめの", 2}, {"べっ甲の", 7}, {"金の", 11},
    {"瑠璃の", 6}, {"水晶の", 9}, {"銀の", 9}, {"銅の", 7}, {"プラチナの", 9}, {"樫彫刻の", 7},
    {"アルミニウムの", 2}, {"サファイアの", 6}, {"ルビーの", 4}, {"竜牙の", 1}, {"燧石の", 8},
    {"ホワイトゴールドの", 9},
}};
constexpr std::array<flavour, 43> ring_base = {{
    {"金緑石の", 5}, {"アメジストの", 10}, {"アクアマリンの", 14}, {"めのうの", 1}, {"緑柱石の", 13},
    {"血玉随の", 4}, {"方解石の", 1}, {"赤めのうの", 4}, {"綱玉の", 8}, {"ダイヤモンドの", 9},
    {"エメラルドの", 5}, {"ホタル石の", 13}, {"ガーネットの", 4}, {"御影石の", 2}, {"ひすいの", 5},
    {"ジャスパーの", 7}, {"青瑠璃の", 6}, {"クジャク石の", 5}, {"大理石の", 1}, {"ムーンストーンの", 9},
    {"縞めのうの", 12}, {"オパールの", 1}, {"真珠の", 9}, {"水晶の", 9}, {"石英岩の", 1},
    {"ザクロ石の", 4}, {"ルビーの", 4}, {"サファイアの", 6}, {"タイガーアイの", 11}, {"トパーズの", 11},
    {"トルコ石の", 14}, {"ジルコンの", 15}, {"プラチナの", 9}, {"ブロンズの", 15}, {"金の", 11},
    {"黒曜石の", 8}, {"銀の", 9}, {"べっ甲の", 7}, {"月銀の", 14}, {"黒玉の", 8}, {"婚約", 11},
    {"アダマンタイトの", 13}, {"結婚", 11},
}};
constexpr std::array<flavour, 32> staff_base = {{
    {"ポプラの", 15}, {"バルサの", 15}, {"バンヤンの", 7}, {"カバの", 15}, {"西洋スギの", 7},
    {"ヤナギの", 15}, {"イトスギの", 7}, {"ミズキの", 7}, {"ニレの", 7}, {"ユーカリの", 15},
    {"ツガの", 7}, {"ブナの", 15}, {"黒檀の", 8}, {"アカシアの", 7}, {"マホガニーの", 4},
    {"カエデの", 15}, {"クワの", 7}, {"カシの", 7}, {"松の", 15}, {"杉の", 4}, {"紫檀の", 4},
    {"エゾマツの", 15}, {"イチジクの", 7}, {"チークの", 7}, {"クルミの", 7}, {"ヤドリギの", 5},
    {"サンザシの", 7}, {"竹の", 13}, {"銀の", 9}, {"ルーンの", 10}, {"金の", 11}, {"トネリコの", 7},
}};
// Wands and rods each get a copy of this list, shuffled separately, so the same name can stand for
// one wand and one rod at once.
constexpr std::array<flavour, 27> wand_base = {{
    {"アルミの", 2}, {"鋳鉄の", 8}, {"クロムの", 9}, {"銅の", 7}, {"金の", 11}, {"鉄の", 2},
    {"マグネシウムの", 1}, {"モリブデンの", 2}, {"白銅の", 7}, {"錆びた", 4}, {"銀の", 9},
    {"鋼鉄の", 9}, {"ブリキの", 2}, {"チタンの", 1}, {"タングステンの", 8}, {"ジルコンの", 15},
    {"亜鉛の", 2}, {"アルミメッキの", 14}, {"銅メッキの", 3}, {"金メッキの", 11}, {"白銅メッキの", 15},
    {"銀メッキの", 9}, {"ルーンが刻まれた", 10}, {"スズメッキの", 2}, {"鉛の", 8},
    {"月銀メッキの", 14}, {"月銀の", 14},
}};
// The first four entries stay put because the shuffle starts at index 4, so potion subclasses 0 to
// 3 look the same in every game.
constexpr std::array<flavour, 64> potion_base = {{
    {"透明な", 1}, {"薄茶色の", 15}, {"よどんだ緑の", 5}, {"xxxの", 8}, {"空色の", 14}, {"青い", 6},
    {"青斑の", 6}, {"黒い", 8}, {"茶色の", 7}, {"茶斑の", 7}, {"泡だった", 1}, {"薄黄緑色の", 13},
    {"濁った", 2}, {"銅斑の", 7}, {"深紅の", 4}, {"シアン色の", 14}, {"群青色の", 6}, {"深緑の", 5},
    {"深い赤色の", 4}, {"金斑の", 11}, {"緑色の", 5}, {"緑斑の", 5}, {"灰色の", 2}, {"灰斑の", 2},
    {"ぼやけた色の", 8}, {"藍色の", 6}, {"薄青の", 14}, {"薄緑の", 13}, {"マゼンタの", 12},
    {"青く輝く", 14}, {"赤く輝く", 12}, {"緑に輝く", 13}, {"紫に輝く", 10}, {"霧状の", 9},
    {"オレンジの", 3}, {"オレンジ斑の", 3}, {"ピンクの", 12}, {"ピンク斑の", 12}, {"黒褐色の", 7},
    {"深紫色の", 10}, {"深紫斑の", 10}, {"赤い", 4}, {"赤斑の", 4}, {"銀斑の", 9}, {"煙った", 8},
    {"ミカン色の", 3}, {"スミレ色の", 10}, {"朱色の", 4}, {"白い", 1}, {"黄色い", 11}, {"紫斑の", 10},
    {"刺激的な色の", 12}, {"よどんだ赤の", 4}, {"ドロドロの", 7}, {"ねばった黄色の", 11},
    {"暗緑色の", 5}, {"輝く", 9}, {"ねばった深紅の", 4}, {"黄斑の", 11}, {"金色の", 11}, {"泡立つ", 1},
    {"ラベンダー色の", 10}, {"青紫の", 10}, {"輝く", 1},
}};
constexpr std::array<flavour, 21> mushroom_base = {{
    {"狼の", 2}, {"虎の", 3}, {"熊の", 7}, {"犬の", 15}, {"鷲の", 7}, {"竜の", 4}, {"大蛇の", 5},
    {"鮫の", 2}, {"鳩の", 1}, {"烏の", 8}, {"鹿の", 15}, {"ジャッカルの", 15}, {"羊の", 1},
    {"梟の", 7}, {"カメレオンの", 13}, {"豹の", 11}, {"コヨーテの", 7}, {"鯨の", 6}, {"鷹の", 7},
    {"", 2}, {"", 2},
}};

// make_scroll_titles repeats the count 158 as the bound of its draw, so the two must change
// together.
constexpr std::array<const char*, 158> syllables = {
    "a", "ab", "ag", "aks", "ala", "an", "ankh", "app", "arg", "arze", "ash", "aus", "ban", "bar",
    "bat", "bek", "bie", "bin", "bit", "bjor", "blu", "bot", "bu", "byt", "comp", "con", "cos",
    "cre", "dalf", "dan", "den", "der", "doe", "dok", "eep", "el", "eng", "er", "ere", "erk", "esh",
    "evs", "fa", "fid", "flit", "for", "fri", "fu", "gan", "gar", "glen", "gop", "gre", "ha", "he",
    "hyd", "i", "ing", "ion", "ip", "ish", "it", "ite", "iv", "jo", "kho", "kli", "klis", "la",
    "lech", "man", "mar", "me", "mi", "mic", "mik", "mon", "mung", "mur", "nag", "nej", "nelg",
    "nep", "ner", "nes", "nis", "nih", "nin", "o", "od", "ood", "org", "orn", "ox", "oxy", "pay",
    "pet", "ple", "plu", "po", "pot", "prok", "re", "rea", "rhov", "ri", "ro", "rog", "rok", "rol",
    "sa", "san", "sat", "see", "sef", "seh", "shu", "ski", "sna", "sne", "snik", "sno", "so", "sol",
    "sri", "sta", "sun", "ta", "tab", "tem", "ther", "ti", "tox", "trol", "tue", "turs", "u", "ulk",
    "um", "un", "uni", "ur", "val", "viv", "vly", "vom", "wah", "wed", "werg", "wex", "whon", "wun",
    "x", "yerg", "yp", "zun", "tri", "blaa",
};

// The dealt lists of this game.
template <std::size_t N>
struct dealt {
    std::array<flavour, N> entries;
};
// These start in base order, and deal_flavours restores that order before it shuffles, so a second
// deal from the same seed gives the same result instead of shuffling a shuffled list.
dealt<19> talismans{talisman_base};
dealt<10> lanterns{lantern_base};
dealt<16> dusts{dust_base};
dealt<24> amulets{amulet_base};
dealt<43> rings{ring_base};
dealt<32> staffs{staff_base};
dealt<27> wands{wand_base};
dealt<27> rods{wand_base};
dealt<64> potions{potion_base};
dealt<21> mushrooms{mushroom_base};

inline constexpr int SCROLL_TITLES = 48;
std::array<std::array<char, 49>, SCROLL_TITLES> scroll_titles{};

// Swaps each entry from first onward with a random one in that same range. For potions first is 4
// and n is 60, so the partner lies between 4 and 63. The partner comes from the full range each
// time, not from a shrinking rest; changing that would change the names a given seed deals.
template <std::size_t N>
void shuffle_from(std::array<flavour, N>& list, int first)
{
    const int n = static_cast<int>(N) - first;
    for (int i = first; i < static_cast<int>(N); i++) std::swap(list[i], list[first + random_below(n)]);
}

// Joins random words, converts them to katakana and draws the whole title again until its opening
// differs from those of the earlier slots. Retries use up draws too, so they shift the titles that
// follow.
void make_scroll_titles()
{
    for (int slot = 0; slot < SCROLL_TITLES; slot++) {
        for (;;) {
            char words[64] = "";
            for (;;) {
                char word[32] = "";
                const int parts = random_below(100) < 30 ? 1 : 2;
                for (int p = 0; p < parts; p++) append_bounded(word, syllables[random_below(158)], sizeof word);
                // The stored words carry a leading space, which counts here. With dalfban stored
                // as 8 bytes and a new word of 7, 8 + 7 + 1 is 16, so the new word is dropped and
                // the title ends. A first word has at most 8 letters and always fits, so a title
                // has at least one word.
                if (std::strlen(words) + std::strlen(word) + 1 > 15) break;
                append_bounded(words, " ", sizeof words);
                append_bounded(words, word, sizeof words);
            }
            char title[128];
            // Skips the leading space that came with the first word.
            katakana_name(words[0] ? words + 1 : words, title, sizeof title);
            copy_bounded_text(scroll_titles[slot].data(), title, scroll_titles[slot].size());
            bool repeat = false;
            // Only the first four bytes are compared, so two titles that start alike count as a
            // repeat even if the rest differs.
            for (int j = 0; j < slot; j++)
                if (std::strncmp(scroll_titles[j].data(), scroll_titles[slot].data(), 4) == 0) repeat = true;
            if (!repeat) break;
        }
    }
}

// The entry of a kind's flavour list (nullptr for an unflavoured kind) and its group.
const flavour* entry_for(const kind_entry& k, int* group)
{
    const int s = k.sval;
    // The group is written only when an entry is found, so callers set it beforehand. An index
    // outside the list gives nullptr, which deal_flavours treats as a kind with nothing to hide.
    auto pick = [&](auto& list, int g, int index) -> const flavour* {
        if (index < 0 || index >= static_cast<int>(list.entries.size())) return nullptr;
        *group = g;
        return &list.entries[static_cast<std::size_t>(index)];
    };
    switch (k.tval) {
    case TV_TALISMAN: return pick(talismans, FLAVOUR_TALISMAN, s);
    case TV_LIGHT: return (s >= 2 && s <= 11) ? pick(lanterns, FLAVOUR_LANTERN, s - 2) : nullptr;
    case TV_DUST: return pick(dusts, FLAVOUR_DUST, s);
    case TV_AMULET: return pick(amulets, FLAVOUR_AMULET, s);
    case TV_RING: return pick(rings, FLAVOUR_RING, s);
    case TV_STAFF: return pick(staffs, FLAVOUR_STAFF, s);
    case TV_WAND: return pick(wands, FLAVOUR_WAND, s);
    case TV_ROD: return pick(rods, FLAVOUR_ROD, s);
    case TV_POTION: return pick(potions, FLAVOUR_POTION, s);
    // The list has 21 entries, so pick also turns away subclasses 21 to 29.
    case TV_FOOD: return s < 30 ? pick(mushrooms, FLAVOUR_MUSHROOM, s) : nullptr;
    case TV_SCROLL:
        if (s < SCROLL_TITLES) {
            *group = FLAVOUR_SCROLL;
            // Scrolls share this entry for its colour; their titles come from scroll_title. It is
            // static because its address is returned and must outlive the call.
            static constexpr flavour white{"", 1};
            return &white;
        }
        return nullptr;
    default: return nullptr;
    }
}

} // namespace

void deal_flavours()
{
    // The draws below come from this seeded sequence, so seq must stay alive until
    // make_scroll_titles has finished. The order of the shuffles is part of the result: moving one
    // would give the later lists other draws and so other names for the same seed.
    quick_sequence seq(flavor_seed);
    lanterns.entries = lantern_base;
    // The light list is numbered by subclass 2-11.
    for (int i = 0; i < 10; i++) std::swap(lanterns.entries[i], lanterns.entries[random_below(10)]);
    rings.entries = ring_base;
    for (int i = 0; i < 43; i++) {
        std::swap(rings.entries[i], rings.entries[random_below(43)]);
        if (i == 41) rings.entries[41].colour = 11;
    }
    amulets.entries = amulet_base;
    staffs.entries = staff_base;
    wands.entries = wand_base;
    rods.entries = wand_base;
    talismans.entries = talisman_base;
    mushrooms.entries = mushroom_base;
    shuffle_from(amulets.entries, 0);
    shuffle_from(staffs.entries, 0);
    shuffle_from(wands.entries, 0);
    shuffle_from(rods.entries, 0);
    shuffle_from(talismans.entries, 0);
    shuffle_from(mushrooms.entries, 0);
    potions.entries = potion_base;
    shuffle_from(potions.entries, 4);
    dusts.entries = dust_base;
    shuffle_from(dusts.entries, 0);
    make_scroll_titles();
    for (int k = 1; k < kind_head.record_count; k++) {
        kind_entry& e = kind_info[k];
        int group = 0;
        const flavour* f = entry_for(e, &group);
        // The group goes in the high four bits and the colour in the low four: group 3 with colour
        // 11 gives 59. Zero means no flavour.
        e.flavor = f ? static_cast<std::uint8_t>(group * 16 + f->colour) : 0;
        // A kind without a flavour has nothing to find out, so it is known from the start; a
        // flavoured kind keeps the aware mark it had.
        if (!e.flavor) e.aware = 1;
    }
}

const char* flavour_text(int k_idx)
{
    if (k_idx <= 0 || k_idx >= kind_head.record_count) return "";
    const kind_entry& k = kind_info[k_idx];
    // Scrolls branch off before entry_for, which gives the same shared entry for each of them and
    // so cannot tell their titles apart.
    if (k.tval == TV_SCROLL) return scroll_title(k.sval);
    int group = 0;
    const flavour* f = entry_for(k, &group);
    return f ? f->name : "";
}

// The bounds 64 and 43 must match the sizes of the two lists. Other groups get white without using
// a draw.
std::uint8_t random_flavour_colour(int group)
{
    switch (group) {
    case FLAVOUR_POTION: return potions.entries[static_cast<std::size_t>(random_below(64))].colour;
    case FLAVOUR_RING: return rings.entries[static_cast<std::size_t>(random_below(43))].colour;
    default: return TERM_WHITE;
    }
}

// The pointer leads into scroll_titles, which the next deal_flavours overwrites, so a caller that
// needs the text beyond that has to copy it.
const char* scroll_title(int sval)
{
    if (sval < 0 || sval >= SCROLL_TITLES) return "";
    return scroll_titles[static_cast<std::size_t>(sval)].data();
}

// Kind 0 and indexes past the table are ignored. The aware mark is the one deal_flavours sets for
// kinds without a flavour.
void learn_kind(const object_record& o)
{
    if (o.kind <= 0 || o.kind >= kind_head.record_count) return;
    kind_info[o.kind].aware = 1;
    kind_info[o.kind].seen = 1;
}

// Sets tried alone; aware stays as it was, so trying a kind does not by itself make it known.
void mark_kind_tried(const object_record& o)
{
    if (o.kind <= 0 || o.kind >= kind_head.record_count) return;
    kind_info[o.kind].tried = 1;
}
