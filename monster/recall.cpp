// Monster recall: the sentences of the recall paragraph in their order, the
// recall screen and sub-window, and the visible-monster list.
#include "monster/recall.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/japanese.h"
#include "core/term.h"
#include "core/text.h"
#include "data/flag_names.h"
#include "monster/death.h"
#include "player/player.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

// Writes what the player knows about a monster as coloured text pieces. recall_text picks the
// remembered or a filled-in memory, and recall_text_from masks it against the real race in
// fill_lore, then lets one function after another append its sentences, whose order is the order
// of the paragraph. show_recall prints this on the main screen; recall_window prints it for the
// race and unique stored in the two variables here, which recall_track sets. visible_monster_list
// stands apart and uses the memories only to choose colours.
int recall_race = 0, recall_unique = 0;

namespace {

constexpr std::uint8_t SLATE = 2, RED = 4, GREEN = 5, WHITE = 1, VIOLET = 10, LIGHT_RED = 12, LIGHT_GREEN = 13;

// A flag (word 0-6 of the memory: flags 1-4, then spells 1-3) and its phrase.
struct lore_phrase {
    // Index into lore::known. Word 3 has no maker function below, since no table needs it; the
    // sentences test that word directly.
    int word;
    std::uint32_t flag;
    const char* phrase;
};
// The makers resolve flag names at compile time. A mask of 0 means the name was not found and
// stops the build at the assertions below.
constexpr lore_phrase m1(const char* name, const char* p) { return {0, flag_mask(monster_flag1_names, name), p}; }
constexpr lore_phrase m2(const char* name, const char* p) { return {1, flag_mask(monster_flag2_names, name), p}; }
constexpr lore_phrase m3(const char* name, const char* p) { return {2, flag_mask(monster_flag3_names, name), p}; }
constexpr lore_phrase s1(const char* name, const char* p) { return {4, flag_mask(spell_flag1_names, name), p}; }
constexpr lore_phrase s2(const char* name, const char* p) { return {5, flag_mask(spell_flag2_names, name), p}; }
constexpr lore_phrase s3(const char* name, const char* p) { return {6, flag_mask(spell_flag3_names, name), p}; }

// Verb phrases in plain form, since verb_list conjugates them. Table order is the order in the
// sentence.
constexpr std::array<lore_phrase, 5> innate_phrases = {{
    s1("SHRIEK", "悲鳴で助けを求める"), s1("ARROW_1", "矢を撃つ"), s1("ARROW_2", "数回矢を撃つ"),
    s1("ARROW_3", "射撃をする"), s1("ARROW_4", "数回射撃をする"),
}};
// Nouns, to be followed by the words for breathing them.
constexpr std::array<lore_phrase, 21> breath_phrases = {{
    s1("BR_ACID", "酸"), s1("BR_ELEC", "稲妻"), s1("BR_FIRE", "火炎"), s1("BR_COLD", "冷気"), s1("BR_WATER", "水"),
    s1("BR_POIS", "毒"), s1("BR_DISEASE", "病気"), s1("BR_LITE", "閃光"), s1("BR_DARK", "暗黒"), s1("BR_SOUN", "轟音"),
    s1("BR_SHAR", "破片"), s1("BR_NEXU", "因果混乱"), s1("BR_NETH", "地獄"), s1("BR_CHAO", "カオス"),
    s1("BR_DISE", "劣化"), s1("BR_TIME", "時間逆転"), s1("BR_MANA", "マナ"), s1("BR_FORCE", "フォース"),
    s1("BR_INER", "遅鈍"), s1("BR_PLAS", "プラズマ"), s1("BR_GRAV", "重力"),
}};
constexpr std::array<lore_phrase, 60> spell_phrases = {{
    s2("BA_ACID", "アシッド・ボール"), s2("BA_ELEC", "サンダー・ボール"), s2("BA_FIRE", "ファイア・ボール"),
    s2("BA_COLD", "アイス・ボール"), s2("BA_POIS", "悪臭雲"), s2("BA_WATER", "ウォーター・ボール"),
    s2("BA_NETH", "地獄球"), s2("BA_MANA", "マナ・ストーム"), s2("BA_DARK", "ダーク・ストーム"),
    s2("DRAIN_MANA", "魔力吸収"), s2("MIND_BLAST", "精神攻撃"), s2("BRAIN_SMASH", "脳攻撃"), s2("CAUSE_1", "軽傷"),
    s2("CAUSE_2", "重傷"), s2("CAUSE_3", "致命傷"), s2("CAUSE_4", "瀕死傷"), s2("BO_ACID", "アシッド・ボルト"),
    s2("BO_ELEC", "サンダー・ボルト"), s2("BO_FIRE", "ファイア・ボルト"), s2("BO_COLD", "アイス・ボルト"),
    s2("BO_WATER", "ウォーター・ボルト"), s2("BO_NETH", "地獄の矢"), s2("BO_MANA", "マナ・ボルト"),
    s2("BO_PLAS", "プラズマ・ボルト"), s2("BO_ICEE", "極寒の矢"), s2("MISSILE", "マジックミサイル"),
    s2("SCARE", "恐怖"), s2("BLIND", "目くらまし"), s2("CONF", "混乱"), s2("SLOW", "減速"), s2("HOLD", "麻痺"),
    s3("HASTE", "加速"), s3("HEAL", "治癒"), s3("BLINK", "ショート・テレポート"), s3("BLINK_TO", "接近"),
    s3("TPORT", "テレポート"), s3("TELE_TO", "テレポート・バック"), s3("TELE_AWAY", "テレポート・アウェイ"),
    s3("TELE_LEVEL", "レベル・テレポート"), s3("DARKNESS", "暗闇"), s3("TRAPS1", "弱いトラップ創造"),
    s3("TRAPS2", "トラップ創造"), s3("TRAPS3", "強力トラップ創造"), s3("FORGET", "記憶消去"), s3("S_KIN", "救援召喚"),
    s3("S_HI_DEMON", "強力なデーモン召喚"), s3("S_MONSTER", "モンスター一体召喚"),
    s3("S_MONSTERS", "モンスター複数召喚"), s3("S_ANIMALS", "動物召喚"), s3("S_SPIDER", "クモ召喚"),
    s3("S_FAERY", "フェアリー召喚"), s3("S_HOUND", "ハウンド召喚"), s3("S_HYDRA", "ヒドラ召喚"),
    s3("S_HORROR", "summon a nameless horror"), s3("S_DEMON", "デーモン一体召喚"), s3("S_UNDEAD", "アンデッド一体召喚"),
    s3("S_DRAGON", "ドラゴン一体召喚"), s3("S_HI_UNDEAD", "強力なアンデッド召喚"), s3("S_HI_DRAGON", "古代ドラゴン召喚"),
    s3("S_UNIQUE", "ユニーク・モンスター召喚"),
}};
// Plain-form verb phrases like the innate ones; the sentence closes with "can do".
constexpr std::array<lore_phrase, 10> ability_phrases = {{
    m2("HAS_LITE", "ダンジョンを照らす"), m2("OPEN_DOOR", "ドアを開ける"), m2("BASH_DOOR", "ドアを打ち破る"),
    m2("PICK_LOCK", "かぎを開ける"), m2("PASS_WALL", "壁をすり抜ける"), m2("KILL_WALL", "壁を掘り進む"),
    m2("MOVE_BODY", "弱いモンスターを押しのける"), m2("KILL_BODY", "弱いモンスターを倒す"),
    m2("TAKE_ITEM", "アイテムを拾う"), m2("KILL_ITEM", "アイテムを壊す"),
}};
// Whole sentences, printed as they stand once lore::say has put in the pronoun.
constexpr std::array<lore_phrase, 8> single_sentences = {{
    m2("INVISIBLE", "%^sは透明で目に見えない。"), m2("COLD_BLOOD", "%^sは冷血動物である。"),
    m2("EMPTY_MIND", "%^sはテレパシーでは感知できない。"), m2("WEIRD_MIND", "%^sはまれにテレパシーで感知できる。"),
    m2("SEE_INVIS", "%^sは透明な敵を見ることができる。"), m1("MULTIPLY", "%^sは爆発的に増殖する。"),
    m2("REGENERATE", "%^sは素早く体力を回復する。"), m2("EVASIVE", "%^sは攻撃を回避することができる。"),
}};
constexpr std::array<lore_phrase, 7> weakness_phrases = {{
    m2("HURT_ROCK", "岩を除去するもの"), m2("HURT_ACID", "酸"), m2("HURT_ELEC", "電撃"), m2("HURT_FIRE", "火炎"),
    m2("HURT_COLD", "冷気"), m2("HURT_LITE", "明るい光"), m2("HURT_DARK", "暗黒"),
}};
// Negative phrases, joined with a particle that follows their plain form, so they need no
// conjugation. Poison also appears among the resistances, and a monster known to resist it gets
// both sentences.
constexpr std::array<lore_phrase, 8> immunity_phrases = {{
    m3("NO_STUN", "朦朧としない"), m3("NO_FEAR", "恐怖を感じない"), m3("NO_SLEEP", "眠らされない"),
    m3("NO_CUT", "出血しない"), m3("NO_BLIND", "盲目にならない"), m3("NO_CALM", "なだめられない"),
    m3("NO_CONF", "混乱しない"), m3("RES_POIS", "毒に冒されない"),
}};
constexpr std::array<lore_phrase, 21> resist_phrases = {{
    m3("RES_ACID", "酸"), m3("RES_ELEC", "稲妻"), m3("RES_FIRE", "火炎"), m3("RES_COLD", "冷気"), m3("RES_WATER", "水"),
    m3("RES_POIS", "毒"), m3("RES_DISEASE", "病気"), m3("RES_LITE", "閃光"), m3("RES_DARK", "暗黒"),
    m3("RES_SOUN", "轟音"), m3("RES_SHAR", "破片"), m3("RES_NEXU", "因果混乱"), m3("RES_NETH", "地獄"),
    m3("RES_CHAO", "カオス"), m3("RES_DISE", "劣化"), m3("RES_TIME", "時間逆転"), m3("RES_MANA", "マナ"),
    m3("RES_FORCE", "フォース"), m3("RES_INER", "遅鈍"), m3("RES_PLAS", "プラズマ"), m3("RES_GRAV", "重力"),
}};
// Every phrase table names a flag that exists.
constexpr bool all_named(const lore_phrase* t, std::size_t n)
{
    for (std::size_t i = 0; i < n; i++)
        if (!t[i].flag) return false;
    return true;
}
static_assert(all_named(innate_phrases.data(), innate_phrases.size()), "innate_phrases");
static_assert(all_named(breath_phrases.data(), breath_phrases.size()), "breath_phrases");
static_assert(all_named(spell_phrases.data(), spell_phrases.size()), "spell_phrases");
static_assert(all_named(ability_phrases.data(), ability_phrases.size()), "ability_phrases");
static_assert(all_named(single_sentences.data(), single_sentences.size()), "single_sentences");
static_assert(all_named(weakness_phrases.data(), weakness_phrases.size()), "weakness_phrases");
static_assert(all_named(immunity_phrases.data(), immunity_phrases.size()), "immunity_phrases");
static_assert(all_named(resist_phrases.data(), resist_phrases.size()), "resist_phrases");

// Indexed by blow method, so entries must keep the order of the method numbers. Entry 0 is empty
// because blows() skips method 0.
constexpr std::array<const char*, BLOW_COUNT> method_verbs = {
    "", "殴る", "触る", "パンチする", "蹴る", "つかむ", "ひっかく", "噛む", "刺す", "キスする", "角で突く", "体当たりする",
    "飲み込む", "体の上を這い回る", "よだれをたらす", "つばを吐く", "にらむ", "泣き叫ぶ", "胞子を飛ばす", "金をせがむ",
    "侮辱する", "うめく",
};
// Indexed by blow effect. Entry 0 stands for no effect, and blows() treats numbers past the end
// the same way.
constexpr std::array<const char*, 34> effect_phrases = {
    "", "攻撃する", "毒をくらわす", "劣化させる", "魔力を吸い取る", "金を盗む", "アイテムを盗む", "あなたの食料を食べる",
    "明かりを吸収する", "酸を飛ばす", "電撃をくらわす", "燃やす", "凍らせる", "盲目にする", "混乱させる", "恐怖させる",
    "麻痺させる", "腕力を減少させる", "知能を減少させる", "賢さを減少させる", "器用さを減少させる", "耐久力を減少させる",
    "魅力を減少させる", "全ステータスを減少させる", "粉砕する", "経験値を減少(1%)させる", "経験値を減少(2%)させる",
    "経験値を減少(3%)させる", "経験値を減少(4%)させる", "病気をうつす", "錆びさせる", "腐らせる", "幻覚を引き起こす",
    "魂を穢す",
};

// Returns a phrase in the given verb form. The result is built in 256 bytes, which bounds how long
// a phrase may be.
std::string conj(const char* phrase, int form)
{
    char buf[256];
    conjugate(phrase, buf, sizeof buf, form);
    return buf;
}

// What the recall knows: the memory, the race's numbers and the known flags.
struct lore {
    // Both pointers are borrowed: the race and memory must outlive the lore, which
    // recall_text_from ensures by keeping it local.
    const monster_entry* race;
    const monster_memory* mem;
    bool unique;
    // Remembered flags that the monster really has, plus those fill_lore reveals unasked.
    std::array<std::uint32_t, 7> known;
    std::string pronoun;

    bool has(const lore_phrase& p) const { return (known[static_cast<std::size_t>(p.word)] & p.flag) != 0; }
    bool f(int word, std::uint32_t flag) const { return (known[static_cast<std::size_t>(word)] & flag) != 0; }
    // "%^s" replaced by the pronoun.
    std::string say(const char* text) const
    {
        std::string s = text;
        // Runs until no marker is left, so a pronoun must never contain the marker itself.
        for (std::size_t at; (at = s.find("%^s")) != std::string::npos;) s.replace(at, 3, pronoun);
        return s;
    }
};

// Collects the phrases of the known flags in table order. An empty result tells callers to leave
// the sentence out.
template <std::size_t N> std::vector<const char*> present(const lore& l, const std::array<lore_phrase, N>& t)
{
    std::vector<const char*> v;
    for (const lore_phrase& p : t)
        if (l.has(p)) v.push_back(p.phrase);
    return v;
}

void join(text_pieces& out, const std::vector<const char*>& v, const char* sep)
{
    for (std::size_t i = 0; i < v.size(); i++) {
        if (i) out.add(WHITE, sep);
        out.add(WHITE, v[i]);
    }
}

// Kills needed fall as the level rises, and uniques need fewer. At level 20 an ordinary race needs
// more than 304 / 24 = 12 kills, a unique more than 304 / 63 = 4.
bool know_armour(const lore& l)
{
    const int level = l.race->level;
    const int kills = l.mem->kills_total;
    if (l.unique) return kills - 304 / (5 * level / 4 + 38) > 0;
    return kills > 304 / (level + 4);
}

// Heavy blows take more experience to judge. For 2d6 at level 20, d is 960 and each blow seen is
// worth 24, so 41 blows are needed; a unique counts double and needs 21.
bool know_damage(const lore& l, int j)
{
    const monster_blow& b = l.race->blows[j];
    const long d = static_cast<long>(b.dice) * b.sides * 80;
    const long n = l.mem->blow_seen[j];
    const long level = l.race->level;
    return l.unique ? d < 2 * n * (level + 4) : d < n * (level + 4);
}

void kill_history(text_pieces& out, const lore& l)
{
    const monster_memory& m = *l.mem;
    // A unique has a single death to tell of, so its text speaks of revenge and gives no number of
    // kills.
    if (l.unique) {
        if (m.deaths > 0) {
            out.add(WHITE, l.say("%^sはあなたの先祖を "));
            out.addf(LIGHT_GREEN, "%d ", m.deaths);
            out.add(WHITE, "人葬っている");
            out.add(WHITE, m.kills_this_life < 1 ? "のに、まだ仇討ちを果たしていない。" : "が、すでに仇討ちは果たしている！");
        } else if (m.kills_this_life > 0) {
            out.add(WHITE, "あなたはこの仇敵をすでに葬り去っている。");
        }
        return;
    }
    if (m.deaths > 0) {
        out.add(WHITE, "このモンスターはあなたの先祖を ");
        out.addf(LIGHT_GREEN, "%d ", m.deaths);
        out.add(WHITE, "人葬っている");
        // Kills of this life take precedence; the total over past lives is used when there are
        // none.
        if (m.kills_this_life > 0) {
            out.add(WHITE, "が、あなたはこのモンスターを少なくとも");
            out.addf(LIGHT_GREEN, "%d ", m.kills_this_life);
            out.add(WHITE, "体は倒している。");
        } else if (m.kills_total > 0) {
            out.add(WHITE, "が、あなたの先祖はこのモンスターを少なくとも");
            out.addf(LIGHT_GREEN, "%d ", m.kills_total);
            out.add(WHITE, "体は倒している。");
        } else {
            out.add(WHITE, "が、まだ" + l.pronoun + "を倒したことはない。");
        }
    } else if (m.kills_this_life > 0) {
        out.add(WHITE, "あなたはこのモンスターを少なくとも ");
        out.addf(LIGHT_GREEN, "%d ", m.kills_this_life);
        out.add(WHITE, "体は殺している。");
    } else if (m.kills_total > 0) {
        out.add(WHITE, "あなたの先祖はこのモンスターを少なくとも ");
        out.addf(LIGHT_GREEN, "%d ", m.kills_total);
        out.add(WHITE, "体は殺している。");
    } else {
        out.add(WHITE, "このモンスターを倒したことはない。");
    }
}

void movement(text_pieces& out, const lore& l)
{
    const monster_entry& r = *l.race;
    // Each branch leaves the sentence open for the speed that follows. The level is told after a
    // first kill, except for town monsters.
    if (r.level == 0) {
        out.add(WHITE, l.say("%^sは町に住み"));
        out.add(WHITE, "、");
    } else if (l.mem->kills_total > 0) {
        out.add(WHITE, l.say("%^sは通常地下 "));
        // Green once the player has been at least that deep, red while the monster lives deeper.
        const std::uint8_t colour = player.max_depth >= r.level ? LIGHT_GREEN : LIGHT_RED;
        if (option_on(opt::depth_in_feet)) {
            out.addf(colour, "%d ", r.level * 50);
            // One level is 50 feet, so level 12 reads as 600.
            out.add(WHITE, " フィートで出現し");
        } else {
            out.addf(colour, "%d", r.level);
            out.add(WHITE, " 階で出現し");
        }
        out.add(WHITE, "、");
    } else {
        out.add(WHITE, l.say("%^sは"));
    }
    const bool r25 = l.f(0, MON1_RAND_25), r50 = l.f(0, MON1_RAND_50);
    if (r25 || r50) {
        // Both flags give the strongest word, the 50 flag alone the middle one and the 25 flag
        // alone the weakest.
        out.add(WHITE, r25 && r50 ? "かなり" : r50 ? "幾分" : "少々");
        out.add(WHITE, "不規則に");
        // The joining word is left out at normal speed, 110.
        if (r.speed != 110) out.add(WHITE, "、かつ");
    }
    const int s = r.speed;
    // Tests run from fast to slow and the first match wins, so their order matters. Speed 120 is
    // plain "fast", 121 already "very fast".
    if (s > 130) out.add(GREEN, "信じ難いほど素早く");
    else if (s > 120) out.add(GREEN, "非常に素早く");
    else if (s > 110) out.add(GREEN, "素早く");
    else if (s == 110) out.add(GREEN, "普通の速さで");
    else if (s >= 100) out.add(GREEN, "ゆっくりと");
    else if (s >= 90) out.add(GREEN, "非常にゆっくりと");
    else out.add(GREEN, "信じ難いほどゆっくりと");
    out.add(WHITE, "動いている");
    if (l.f(1, MON2_NEVER_MOVE)) out.add(WHITE, "、しかし侵入者を追跡しない");
    out.add(WHITE, "。");
}

void experience(text_pieces& out, const lore& l, int r_idx, int u_idx)
{
    // Worth and kind stay hidden until the monster has been killed at least once.
    if (l.mem->kills_total <= 0) return;
    std::string s = "この";
    if (l.f(0, MON1_SMART)) s += "知性のある";
    if (l.f(0, MON1_STUPID)) s += "知性のない";
    if (l.f(3, MON4_CHAOTIC)) s += "カオスの";
    if (l.f(3, MON4_EVIL)) s += "邪悪なる";
    if (l.f(3, MON4_UNDEAD)) s += "アンデッドの";
    if (l.f(3, MON4_FAERY)) s += "妖精の";
    // Adjectives above add up, but one noun must close the phrase, so the first matching kind
    // wins: an undead dragon is described as both, a dragon that is also an animal only as a
    // dragon.
    if (l.f(3, MON4_DRAGON)) s += "ドラゴン";
    else if (l.f(3, MON4_DEMON)) s += "デーモン";
    else if (l.f(3, MON4_HUMANOID)) s += "人間型生物";
    else if (l.f(3, MON4_PERSON)) s += "人間";
    else if (l.f(3, MON4_PLANT)) s += "植物";
    else if (l.f(3, MON4_ANIMAL)) s += "動物";
    else s += "モンスター";
    out.add(WHITE, s + "を倒すことは");
    // The ego index is 0: recall describes the race or unique, never an ego variant.
    const kill_experience e = monster_exp(r_idx, 0, u_idx);
    // Rounds thousandths to hundredths: 994 gives 99, while 995 gives 100 and needs the carry
    // below.
    long whole = e.whole, hundredths = (e.thousandths + 5) / 10;
    // 0.995 and more round up to the next whole point.
    if (hundredths >= 100) {
        whole++;
        hundredths -= 100;
    }
    char buf[128];
    format_into(buf, sizeof buf, " %lu レベルのキャラクタにとって", static_cast<unsigned long>(player.lev));
    out.add(WHITE, buf);
    format_into(buf, sizeof buf, " %ld.%02ld ポイントの経験となる。", whole, hundredths);
    out.add(WHITE, buf);
}

void companions(text_pieces& out, const lore& l)
{
    std::vector<const char*> v;
    const char* kind = l.f(0, MON1_GRP_ESCORT) ? "護衛" : l.f(0, MON1_GRP_PEER) ? "仲間" : "同類";
    static const char* many[] = {"多くの護衛", "多くの仲間", "多くの同類"};
    static const char* some[] = {"護衛", "仲間", "同類"};
    static const char* few[] = {"わずかな護衛", "わずかな仲間", "わずかな同類"};
    // Selects the column shared by the three size lists; the order of their entries must match.
    const int k = std::strcmp(kind, "護衛") == 0 ? 0 : std::strcmp(kind, "仲間") == 0 ? 1 : 2;
    // The largest size flag wins, as in size_class_of. Without one, escorts or peers go
    // unmentioned.
    if (l.f(0, MON1_GRP_27)) v.push_back(many[k]);
    else if (l.f(0, MON1_GRP_18)) v.push_back(some[k]);
    else if (l.f(0, MON1_GRP_9)) v.push_back(few[k]);
    // Independent of group size, so a monster may be said to come with a unique as well as a
    // group.
    if (l.f(0, MON1_COMPANION)) v.push_back("ユニーク・モンスター");
    if (v.empty()) return;
    out.add(WHITE, l.say("%^sは"));
    for (std::size_t i = 0; i < v.size(); i++) {
        out.add(WHITE, i ? "や" : "通常");
        out.add(WHITE, v[i]);
    }
    out.add(WHITE, "を伴って現れる。");
}

// Phrases joined with their verbs in the stem form and a joiner, the last plain.
void verb_list(text_pieces& out, const std::vector<const char*>& v, const char* joiner)
{
    for (std::size_t i = 0; i < v.size(); i++) {
        // Stem form plus joiner links the phrases; the last stays plain because the caller adds
        // the closing words directly after it.
        if (i + 1 < v.size()) out.add(WHITE, conj(v[i], CONJ_STEM) + joiner);
        else out.add(WHITE, v[i]);
    }
}

// Innate attacks get a sentence of their own. Breaths and spells share one, which is left cut off
// in mid-verb so that it can either go on or close.
void magic(text_pieces& out, const lore& l)
{
    const std::vector<const char*> innate = present(l, innate_phrases);
    if (!innate.empty()) {
        out.add(WHITE, l.say("%^sは"));
        verb_list(out, innate, "たり、");
        out.add(WHITE, "ことがある。");
    }
    const std::vector<const char*> breaths = present(l, breath_phrases);
    const std::vector<const char*> spells = present(l, spell_phrases);
    if (!breaths.empty()) {
        out.add(WHITE, l.say("%^sは"));
        join(out, breaths, "や");
        out.add(WHITE, "のブレスを吐くことがあ");
    }
    if (!spells.empty()) {
        // After breaths the cut verb is finished with a linking form; without them the sentence
        // starts afresh with the pronoun.
        out.add(WHITE, breaths.empty() ? l.say("%^sは") : std::string("り、なおかつ"));
        if (l.f(1, MON2_NEVER_FAIL)) out.add(WHITE, "失敗することなく");
        out.add(WHITE, "魔法を使うことができ、");
        join(out, spells, "、");
        out.add(WHITE, "の呪文を唱えることがあ");
    }
    // Nothing has been opened in this case, so the closing syllable and full stop must not be
    // written.
    if (breaths.empty() && spells.empty()) return;
    out.add(WHITE, "る");
    // A race whose spells have no frequency says nothing of how often.
    const int freq = l.race->spell_freq;
    const int seen = l.mem->spell_count;
    // After more than 100 observed spells the exact frequency is shown: 25 percent reads as 1/4.
    if (freq > 0 && seen > 100) {
        out.add(WHITE, "(確率:");
        out.add(LIGHT_GREEN, "1");
        out.add(WHITE, "/");
        out.addf(LIGHT_GREEN, "%d", 100 / freq);
        out.add(WHITE, ")");
    } else if (freq > 0 && seen > 0) {
        // With fewer, the percentage is first rounded up to a multiple of ten: 25 becomes 30 and
        // reads as about 1/3.
        const int rounded = (freq + 9) / 10 * 10;
        out.add(WHITE, "(確率:約");
        out.add(LIGHT_GREEN, "1");
        out.add(WHITE, "/");
        out.addf(LIGHT_GREEN, "%d", 100 / rounded);
        out.add(WHITE, ")");
    }
    out.add(WHITE, "。");
}

void armour(text_pieces& out, const lore& l)
{
    if (!know_armour(l)) return;
    out.add(WHITE, l.say("%^sは AC "));
    out.addf(LIGHT_GREEN, "%d", l.race->ac);
    out.add(WHITE, " の防御力と");
    // Uniques are placed with exactly these hit points; for others the figure is the mean of a
    // roll, so the wording says "on average".
    out.add(WHITE, l.unique ? " " : "平均で ");
    out.addf(LIGHT_GREEN, "%d", l.race->hp);
    out.add(WHITE, " の体力がある。");
}

void abilities(text_pieces& out, const lore& l)
{
    const std::vector<const char*> v = present(l, ability_phrases);
    if (!v.empty()) {
        out.add(WHITE, l.say("%^sは"));
        verb_list(out, v, "、");
        out.add(WHITE, "ことができる。");
    }
    // These sentences share no grammar with their neighbours, so known ones are simply written one
    // after another.
    for (const lore_phrase& p : single_sentences)
        if (l.has(p)) out.add(WHITE, l.say(p.phrase));
    if (const auto w = present(l, weakness_phrases); !w.empty()) {
        out.add(WHITE, l.say("%^sは"));
        join(out, w, "や");
        out.add(WHITE, "の攻撃に弱い。");
    }
    if (const auto im = present(l, immunity_phrases); !im.empty()) {
        out.add(WHITE, l.say("%^sは"));
        join(out, im, "し、");
        out.add(WHITE, "。");
    }
    if (const auto r = present(l, resist_phrases); !r.empty()) {
        out.add(WHITE, l.say("%^sは"));
        join(out, r, "と");
        out.add(WHITE, "の耐性を持っている。");
    }
}

void alertness(text_pieces& out, const lore& l)
{
    const int s = l.race->sleep;
    const monster_memory& m = *l.mem;
    // Alertness becomes known when the square of wake_count exceeds the sleep value, when
    // ignore_count is at its maximum, or after ten kills if the value is 0. A sleep value of 30
    // needs a count of 6, since 25 is too little.
    if (!(s < m.wake_count * m.wake_count || m.ignore_count == 255 || (s == 0 && m.kills_total > 9))) return;
    // Limits must ascend, as the first one that fits is used.
    const char* how = s == 0    ? "をかなり警戒しており"
                      : s == 1   ? "を警戒しており"
                      : s <= 3   ? "をかなり注意深く見ており"
                      : s <= 5   ? "を注意深く見ており"
                      : s <= 10  ? "を幾分注意深く見ており"
                      : s <= 25  ? "をしばらくは見ており"
                      : s <= 45  ? "をほんの少しは見ており"
                      : s <= 75  ? "を見過ごしがちであるが"
                      : s <= 95  ? "に対してあまり注意を払わないが"
                      : s <= 200 ? "に対してほとんど注意を払わないが"
                                 : "を無視しがちであるが";
    out.add(WHITE, l.say("%^sは侵入者") + how + "、");
    // Vision counts grids of ten feet: 20 reads as 200 feet.
    out.addf(LIGHT_GREEN, "%d", l.race->vision * 10);
    out.add(WHITE, " フィート先から侵入者に気付くことがある。");
}

void treasure(text_pieces& out, const lore& l)
{
    // A monster with this flag gets one fixed sentence in place of any drop counts.
    if (l.f(0, MON1_DROP_MIMIC)) {
        out.add(WHITE, l.say("%^sは死んだあとに役に立つ。"));
        return;
    }
    // The largest drops noted so far. With both at 0 nothing is said, even if the race can carry
    // items.
    const int items = l.mem->max_item_drop, gold = l.mem->max_gold_drop;
    if (items <= 0 && gold <= 0) return;
    out.add(WHITE, l.say("%^sは"));
    const int n = std::max(items, gold);
    if (n == 1) out.add(WHITE, "一つの");
    else if (n == 2) out.add(WHITE, "一つか二つの");
    else out.addf(WHITE, " %d 個までの", n);
    // The better quality wins. It is written once, before the first noun: items if there are any,
    // otherwise gold.
    const char* q = l.f(0, MON1_DROP_GREAT) ? "特別な" : l.f(0, MON1_DROP_GOOD) ? "上質な" : "";
    std::string joiner;
    if (items > 0) {
        out.add(WHITE, std::string(q) + "アイテム");
        joiner = "や";
    }
    if (gold > 0) out.add(WHITE, (items > 0 ? joiner : std::string(q)) + "財宝");
    out.add(WHITE, "を持っていることがある。");
}

void blows(text_pieces& out, const lore& l)
{
    // Blows are gathered first because the grammar depends on which one comes last.
    std::vector<int> counted;
    for (int j = 0; j < monster_blow_count; j++)
        if (l.race->blows[j].method && l.mem->blow_seen[j]) counted.push_back(j);
    if (counted.empty()) {
        // Says the monster has no blows only if that flag is known; otherwise it admits to knowing
        // nothing of them.
        out.add(WHITE, l.f(1, MON2_NEVER_BLOW) ? l.say("%^sは物理的な攻撃方法を持たない。")
                                               : l.pronoun + "の攻撃については何も知らない。");
        return;
    }
    out.add(WHITE, l.say("%^sは"));
    for (std::size_t i = 0; i < counted.size(); i++) {
        const int j = counted[i];
        const monster_blow& b = l.race->blows[j];
        const bool last = i + 1 == counted.size();
        if (i) out.add(WHITE, "、");
        if (b.dice && b.sides && know_damage(l, j)) {
            out.addf(LIGHT_GREEN, " %dd%d ", b.dice, b.sides);
            out.add(WHITE, "のダメージで");
        }
        // Data with a method beyond the table gets a general phrase instead of reading past the
        // end.
        const char* verb = b.method < BLOW_COUNT ? method_verbs[b.method] : "何か奇妙なことをする";
        const char* effect = b.effect > 0 && b.effect < effect_phrases.size() ? effect_phrases[b.effect] : nullptr;
        const char* final_phrase = effect ? effect : verb;
        // With an effect, the method becomes a linking verb and the effect ends the clause, as in
        // "bites and poisons". Without one, the method itself ends it.
        if (effect) out.add(WHITE, conj(verb, CONJ_TE));
        // The closing verb is plain in the last clause and in stem form before a comma.
        out.add(WHITE, last ? std::string(final_phrase) : conj(final_phrase, CONJ_STEM));
    }
    out.add(WHITE, "。");
}

// Fills the lore from the unique's entry if there is one, otherwise from the race. It keeps a
// pointer to mem, so mem must not be a passing temporary.
void fill_lore(lore* l, int r_idx, int u_idx, const monster_memory& mem)
{
    const monster_entry& r = effective_race(r_idx, u_idx);
    l->race = &r;
    l->mem = &mem;
    l->unique = u_idx > 0;
    // Words 0-3 are the race flags, 4-6 its spells.
    for (int w = 0; w < 4; w++) l->known[static_cast<std::size_t>(w)] = mem.known_flags[w] & r.flags[w];
    for (int w = 4; w < 7; w++) l->known[static_cast<std::size_t>(w)] = mem.known_flags[w] & r.spells[w - 4];
    // Uniqueness and the company a monster keeps are known from the start, without a sighting or a
    // kill.
    l->known[0] |= r.flags[0] & (MON1_UNIQUE | MON1_COMPANION | MON1_GRP_9 | MON1_GRP_18 | MON1_GRP_27 |
                                 MON1_GRP_ESCORT | MON1_GRP_PEER);
    // One kill reveals what kind of creature it is, which the experience sentence then names.
    if (mem.kills_total > 0)
        l->known[3] |= r.flags[3] & (MON4_EVIL | MON4_CHAOTIC | MON4_PERSON | MON4_HUMANOID | MON4_FAERY |
                                     MON4_DRAGON | MON4_DEMON | MON4_UNDEAD | MON4_ANIMAL | MON4_PLANT);
    l->pronoun = (r.flags[3] & MON4_FEMALE) ? "彼女" : (r.flags[3] & MON4_MALE) ? "彼" : "それ";
}

// A unique has its own memory, separate from its race. Before the arrays exist, a shared blank
// record is returned, so callers need no null test.
const monster_memory& memory_of(int r_idx, int u_idx)
{
    static const monster_memory none{};
    if (u_idx > 0) return unique_memory ? unique_memory[u_idx] : none;
    return race_memory ? race_memory[r_idx] : none;
}

} // namespace

// Only stores the choice and marks the window as due for redrawing; the drawing itself happens in
// recall_window.
void recall_track(int r_idx, int u_idx)
{
    recall_race = r_idx;
    recall_unique = u_idx;
    player.pending_window |= PW_MONSTER;
}

// Builds the memory of someone who knows everything. It starts from a copy, so the real memory
// stays untouched and deaths and this life's kills keep their values.
monster_memory full_memory(int r_idx, int u_idx)
{
    monster_memory m = memory_of(r_idx, u_idx);
    const monster_entry& r = effective_race(r_idx, u_idx);
    m.kills_total = 32767;
    // 255 is the value of ignore_count that alertness() accepts by itself, whatever the sleep
    // value.
    m.wake_count = m.ignore_count = 255;
    for (int j = 0; j < monster_blow_count; j++)
        if (r.blows[j].method || r.blows[j].effect) m.blow_seen[j] = 255;
    m.spell_count = 255;
    for (int w = 0; w < 4; w++) m.known_flags[w] = r.flags[w];
    for (int w = 4; w < 7; w++) m.known_flags[w] = r.spells[w - 4];
    auto has = [&](std::uint32_t f) { return (r.flags[0] & f) ? 1 : 0; };
    // Adds up the most that each drop flag can give: 4d2 gives at most 8, and each chance drop 1,
    // so 4D2 with DROP_90 makes 9.
    const int drops = 8 * has(MON1_DROP_4D2) + 6 * has(MON1_DROP_3D2) + 4 * has(MON1_DROP_2D2) + 2 * has(MON1_DROP_1D2) +
                      has(MON1_DROP_90) + has(MON1_DROP_60);
    // A race that drops only gold gets no item count, and the next line does the reverse.
    m.max_item_drop = static_cast<std::uint8_t>(has(MON1_ONLY_GOLD) ? 0 : drops);
    m.max_gold_drop = static_cast<std::uint8_t>(has(MON1_ONLY_ITEM) ? 0 : drops);
    return m;
}

void recall_text_from(text_pieces& out, int r_idx, int u_idx, const monster_memory& mem, bool full)
{
    lore l{};
    fill_lore(&l, r_idx, u_idx, mem);
    // The kill counts of a full memory are invented, so the history is left out in that case.
    if (!full) kill_history(out, l);
    // Descriptions are stored as offsets into one text pool, with separate pools for uniques and
    // races.
    const char* text = u_idx > 0 ? unique_text_pool + unique_info[u_idx].description
                                 : monster_text_pool + monster_info[r_idx].description;
    std::string desc(text ? text : "");
    if (desc.size() > 2047) desc.resize(2047);
    out.add(WHITE, desc);
    movement(out, l);
    experience(out, l, r_idx, u_idx);
    companions(out, l);
    magic(out, l);
    armour(out, l);
    abilities(out, l);
    alertness(out, l);
    treasure(out, l);
    blows(out, l);
    out.add(WHITE, "\n");
}

void recall_text(text_pieces& out, int r_idx, int u_idx, bool full)
{
    if (full || option_on(opt::cheat_know)) {
        // Must live until the call returns, because the lore points into it.
        const monster_memory filled = full_memory(r_idx, u_idx);
        recall_text_from(out, r_idx, u_idx, filled, full);
        return;
    }
    recall_text_from(out, r_idx, u_idx, memory_of(r_idx, u_idx), false);
}

// Rewrites row 0 with the name and two symbols, the default one and the one now displayed. Wizard
// mode puts the index numbers first.
void recall_header(int r_idx, int u_idx)
{
    term_erase(0, 0, 255);
    term_goto(0, 0);
    char buf[256];
    if (option_on(opt::cheat_wizard)) {
        if (u_idx > 0) format_into(buf, sizeof buf, "%d/%d: ", r_idx, u_idx);
        else format_into(buf, sizeof buf, "%d: ", r_idx);
        term_add_text(-1, WHITE, buf);
    }
    monster_name(buf, sizeof buf, r_idx, 0, u_idx);
    term_add_text(-1, WHITE, buf);
    const monster_entry& r = effective_race(r_idx, u_idx);
    term_add_text(-1, WHITE, " ('");
    term_add_char(r.default_attr, r.default_char);
    term_add_text(-1, WHITE, "')");
    term_add_text(-1, WHITE, "/('");
    term_add_char(r.display_attr, r.display_char);
    term_add_text(-1, WHITE, "'):");
}

// The text starts on row 1, leaving row 0 for the header, which is drawn last.
void show_recall(int r_idx, int u_idx)
{
    acknowledge_messages();
    erase_rows_from(1);
    term_goto(0, 1);
    text_pieces t;
    recall_text(t, r_idx, u_idx, false);
    show_pieces(t);
    recall_header(r_idx, u_idx);
}

void recall_window()
{
    int w = 80, h = 24;
    term_size(&w, &h);
    for (int y = 0; y < h; y++) term_erase(0, y, 255);
    // The window has been cleared by now, so an untracked or out-of-range race leaves it blank.
    if (recall_race <= 0 || !monster_info || recall_race >= monster_head.record_count) return;
    term_goto(0, 1);
    text_pieces t;
    recall_text(t, recall_race, recall_unique, false);
    show_pieces(t);
    recall_header(recall_race, recall_unique);
}

void visible_monster_list()
{
    int w = 80, h = 24;
    term_size(&w, &h);
    for (int y = 0; y < h; y++) term_erase(0, y, 255);
    // While player.image is set, one fixed line replaces the list and no monster is given away.
    if (player.image) {
        term_put_text(0, 0, -1, WHITE, "綺麗な色がたくさん見える。");
        return;
    }
    struct group {
        int r_idx, u_idx, count;
        std::uint8_t attr, ch;
    };
    std::vector<group> groups;
    int total = 0;
    // Slot 0 is skipped, as 0 in grid_monster means no monster. Slots without a race are empty.
    for (int i = 1; i < monster_max; i++) {
        const monster_record& m = monster_list[i];
        if (!m.r_idx || !m.visible) continue;
        total++;
        // Monsters are grouped by race and unique; egos are ignored, so variants of one race share
        // a line.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const group& g) { return g.r_idx == m.r_idx && g.u_idx == m.u_idx; });
        if (it != groups.end()) {
            it->count++;
            continue;
        }
        const monster_entry& r = effective_race(m);
        // The colour comes from the first member found, which matters for mimics, whose colours
        // differ from one to the next.
        groups.push_back({m.r_idx, m.u_idx, 1, m.display_attr, r.display_char});
    }
    if (groups.empty()) {
        term_put_text(0, 0, -1, WHITE, "視界内にモンスターはいない。");
        return;
    }
    char buf[256];
    format_into(buf, sizeof buf, "%d 体のモンスターが見える:", total);
    term_put_text(0, 0, -1, WHITE, buf);
    // A one-row window has room for the heading alone.
    if (h < 2) return;
    // Most valuable first by base experience, then the higher race index. The stable sort keeps
    // slot order for any remaining ties.
    std::stable_sort(groups.begin(), groups.end(), [](const group& a, const group& b) {
        const int ea = effective_race(a.r_idx, a.u_idx).exp, eb = effective_race(b.r_idx, b.u_idx).exp;
        return ea != eb ? ea > eb : a.r_idx > b.r_idx;
    });
    const int rows = h - 1;
    for (std::size_t k = 0; k < groups.size(); k++) {
        const group& g = groups[k];
        // Fills downward in columns 26 wide. With 24 rows there are 23 per column, so entry 25
        // lands on row 3 of the second column.
        const int row = static_cast<int>(k) % rows + 1, col = 26 * (static_cast<int>(k) / rows);
        // Columns only move right, so nothing after this entry would fit either.
        if (col >= w) break;
        term_put_char(col, row, g.attr, g.ch);
        char name[160];
        monster_name(name, sizeof name, g.r_idx, 0, g.u_idx);
        if (g.count > 1) format_into(buf, sizeof buf, "%s (x%d)", name, g.count);
        else copy_bounded(buf, name, sizeof buf);
        const monster_entry& r = effective_race(g.r_idx, g.u_idx);
        const bool unique = g.u_idx > 0 || (r.flags[0] & MON1_UNIQUE);
        const monster_memory& mem = memory_of(g.r_idx, g.u_idx);
        std::uint8_t colour = unique ? LIGHT_RED : WHITE;
        // Race already killed and deeper than the current depth: red for uniques, violet for
        // others. An ordinary race never killed is slate; a unique otherwise stays light red.
        if (mem.kills_total > 0 && r.level > player.depth) colour = unique ? RED : VIOLET;
        else if (mem.kills_total <= 0 && !unique) colour = SLATE;
        term_put_text(col + 2, row, -1, colour, buf);
    }
}
