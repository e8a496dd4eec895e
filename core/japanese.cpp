// Japanese text services for Shift-JIS text: character boundaries,
// searching, case, EUC-JP conversion, line breaking, katakana names,
// conjugation and counter words.
#include "core/japanese.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text.h"

namespace {

// Characters that may not begin a line.
constexpr std::array<const char*, 37> no_line_start_chars = {
    "、", "。", "，", "．", "・", "？", "！", "ヽ", "ヾ", "ゝ", "ゞ", "々", "ー",
    "～", "）", "］", "｝", "」", "』", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ",
    "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ",
};

struct rewrite_rule {
    const char* pattern;
    const char* replacement;
};

// Rewrites from English-like spelling to katakana, applied in order; each
// pass rewrites the whole text once. "^" and "$" anchor the word's ends.
constexpr std::array<rewrite_rule, 193> katakana_rules = {{
    {"mb", "nb"}, {"mp", "np"}, {"mv", "nv"}, {"mm", "nm"}, {"x", "ks"},
    {"f$", "v$"}, {"ph", "f"}, {"^ia", "ya"}, {"^ii", "i"}, {"^iu", "yu"},
    {"^ie", "ye"}, {"^io", "yo"}, {"ach$", "aッハ$"}, {"uch$", "uッフ$"}, {"och$", "oッホ$"},
    {"ar$", "a-ru$"}, {"ir$", "ia$"}, {"or$", "o-ru$"}, {"rha", "ra"}, {"rhi", "ri"},
    {"rhu", "ru"}, {"rhe", "re"}, {"rho", "ro"}, {"rh", "r"}, {"ra", "ラ"},
    {"ri", "リ"}, {"ru", "ル"}, {"re", "レ"}, {"ro", "ロ"}, {"ir", "ia"},
    {"ur", "ua"}, {"er", "ea"}, {"ar", "aル"}, {"qu", "kw"}, {"tya", "チャ"},
    {"tyi", "チィ"}, {"tyu", "チュ"}, {"tye", "チェ"}, {"tyo", "チョ"}, {"sha", "シャ"},
    {"shi", "シ"}, {"shu", "シュ"}, {"she", "シェ"}, {"sho", "ショ"}, {"tha", "サ"},
    {"thi", "シ"}, {"thu", "ス"}, {"the", "セ"}, {"tho", "ソ"}, {"th", "ス"},
    {"cha", "ハ"}, {"chi", "ヒ"}, {"chu", "フ"}, {"che", "ヘ"}, {"cho", "ホ"},
    {"ch", "ヒ"}, {"dha", "ザ"}, {"dhi", "ジ"}, {"dhu", "ズ"}, {"dhe", "ゼ"},
    {"dho", "ゾ"}, {"dh", "ズ"}, {"lha", "ラ"}, {"lhi", "リ"}, {"lhu", "ル"},
    {"lhe", "レ"}, {"lho", "ロ"}, {"hwa", "ホワ"}, {"hwi", "フイ"}, {"hwu", "フウ"},
    {"hwe", "フエ"}, {"hwo", "フオ"}, {"hya", "ヒャ"}, {"hyi", "ヒィ"}, {"hyu", "ヒュ"},
    {"hye", "ヒェ"}, {"hyo", "ヒョ"}, {"ba", "バ"}, {"bi", "ビ"}, {"bu", "ブ"},
    {"be", "ベ"}, {"bo", "ボ"}, {"ca", "カ"}, {"ci", "キ"}, {"cu", "ク"},
    {"ce", "ケ"}, {"co", "コ"}, {"da", "ダ"}, {"di", "ディ"}, {"du", "ドゥ"},
    {"de", "デ"}, {"do", "ド"}, {"fa", "ファ"}, {"fi", "フィ"}, {"fu", "フ"},
    {"fe", "フェ"}, {"fo", "フォ"}, {"ga", "ガ"}, {"gi", "ギ"}, {"gu", "グ"},
    {"ge", "ゲ"}, {"go", "ゴ"}, {"ha", "ハ"}, {"hi", "ヒ"}, {"hu", "フ"},
    {"he", "ヘ"}, {"ho", "ホ"}, {"ja", "ジャ"}, {"ji", "ジ"}, {"ju", "ジュ"},
    {"je", "ジェ"}, {"jo", "ジョ"}, {"ka", "カ"}, {"ki", "キ"}, {"ku", "ク"},
    {"ke", "ケ"}, {"ko", "コ"}, {"la", "ラ"}, {"li", "リ"}, {"lu", "ル"},
    {"le", "レ"}, {"lo", "ロ"}, {"ma", "マ"}, {"mi", "ミ"}, {"mu", "ム"},
    {"me", "メ"}, {"mo", "モ"}, {"na", "ナ"}, {"ni", "ニ"}, {"nu", "ヌ"},
    {"ne", "ネ"}, {"no", "ノ"}, {"pa", "パ"}, {"pi", "ピ"}, {"pu", "プ"},
    {"pe", "ペ"}, {"po", "ポ"}, {"qu", "ク"}, {"sa", "サ"}, {"si", "シ"},
    {"su", "ス"}, {"se", "セ"}, {"so", "ソ"}, {"ta", "タ"}, {"ti", "ティ"},
    {"tu", "トゥ"}, {"te", "テ"}, {"to", "ト"}, {"va", "ヴァ"}, {"vi", "ヴィ"},
    {"vu", "ヴ"}, {"ve", "ヴェ"}, {"vo", "ヴォ"}, {"wa", "ワ"}, {"wi", "ウィ"},
    {"wu", "ウ"}, {"we", "ウェ"}, {"wo", "ウォ"}, {"ya", "ヤ"}, {"yu", "ユ"},
    {"yo", "ヨ"}, {"za", "ザ"}, {"zi", "ジ"}, {"zu", "ズ"}, {"ze", "ゼ"},
    {"zo", "ゾ"}, {"b", "ブ"}, {"c", "ク"}, {"d", "ド"}, {"f", "フ"},
    {"g", "グ"}, {"h", "フ"}, {"j", "ジュ"}, {"k", "ク"}, {"l", "ル"},
    {"m", "ム"}, {"n", "ン"}, {"p", "プ"}, {"q", "ク"}, {"r", "ル"},
    {"s", "ス"}, {"t", "ト"}, {"v", "ヴ"}, {"w", "ウ"}, {"y", "イ"},
    {"z", "ズ"}, {"a", "ア"}, {"i", "イ"}, {"u", "ウ"}, {"e", "エ"},
    {"o", "オ"}, {"-", "ー"}, {"^", ""},
}};

// One row of the conjugation table: the ending and its three forms.
struct conjugation_rule {
    const char* ending;
    std::array<const char*, 3> forms;  // stem, te-form, past
};

constexpr std::array<conjugation_rule, 26> conjugation_rules = {{
    {"する", {"し", "して", "した"}},
    {"いる", {"い", "いて", "いた"}},
    {"える", {"え", "えて", "えた"}},
    {"ける", {"け", "けて", "けた"}},
    {"げる", {"げ", "げて", "げた"}},
    {"せる", {"せ", "せて", "せた"}},
    {"ぜる", {"ぜ", "ぜて", "ぜた"}},
    {"てる", {"て", "てって", "てった"}},
    {"でる", {"で", "でて", "でた"}},
    {"ねる", {"ね", "ねて", "ねた"}},
    {"へる", {"へ", "へて", "へた"}},
    {"べる", {"べ", "べて", "べた"}},
    {"める", {"め", "めて", "めた"}},
    {"れる", {"れ", "れて", "れた"}},
    {"う", {"い", "って", "った"}},
    {"く", {"き", "いて", "いた"}},
    {"ぐ", {"ぎ", "いで", "いだ"}},
    {"す", {"し", "して", "した"}},
    {"ず", {"じ", "じて", "じた"}},
    {"つ", {"ち", "って", "った"}},
    {"づ", {"ぢ", "って", "った"}},
    {"ぬ", {"に", "ねて", "ねた"}},
    {"ふ", {"ひ", "へて", "へた"}},
    {"ぶ", {"び", "んで", "んだ"}},
    {"む", {"み", "んで", "んだ"}},
    {"る", {"り", "って", "った"}},
}};

// What a form appends to a phrase with no known ending.
constexpr std::array<const char*, 3> conjugation_fallback = {"そして", "ことにより", "ことや"};

bool is_high(unsigned char byte) { return byte & 0x80; }

// The byte position where the character containing text[pos - 1] starts
// (the start of the last character of text[0..pos)).
std::size_t last_char_start(const char* text, std::size_t pos)
{
    std::size_t i = 0;
    std::size_t start = 0;
    while (i < pos) {
        start = i;
        i += char_length(text + i);
    }
    return start;
}

// One pass of a rewrite rule over the whole text.
// One pass of a rule over the whole text into `out`; false (and `out` left
// as it was) when the pattern occurs nowhere at a one-byte character.
bool apply_rule(const std::string& text, const rewrite_rule& rule, std::string& out)
{
    const std::string_view pattern = rule.pattern;
    // Most rules do not occur in a given word at all: a plain search says so
    // without walking the text character by character.
    std::size_t hit = std::string_view(text).find(pattern);
    if (hit == std::string_view::npos) return false;
    std::size_t i = 0;
    bool matched = false;
    while (i < text.size()) {
        const std::size_t clen = char_length(text.c_str() + i);
        if (clen == 1 && i >= hit && text.compare(i, pattern.size(), pattern) == 0) {
            if (!matched) {
                out.assign(text, 0, i);
                matched = true;
            }
            out += rule.replacement;
            i += pattern.size();
            continue;
        }
        if (matched) out.append(text, i, clen);
        i += clen;
    }
    return matched;
}

// A quick test for whether a rule can occur in a text: one bit for every
// single byte and every pair of neighbouring bytes in it, hashed into a
// small set. A rule whose first one or two bytes are missing cannot match;
// one that passes is then searched for in earnest.
struct byte_sketch {
    std::array<std::uint64_t, 16> bits{};
    static unsigned slot(unsigned char a, unsigned char b) { return ((a * 37u) ^ (b * 11u) ^ (b << 5)) & 1023u; }
    void add(unsigned at) { bits[at >> 6] |= std::uint64_t{1} << (at & 63); }
    bool has(unsigned at) const { return bits[at >> 6] >> (at & 63) & 1; }
    void build(const std::string& text)
    {
        bits.fill(0);
        for (std::size_t i = 0; i < text.size(); i++) {
            const unsigned char a = static_cast<unsigned char>(text[i]);
            add(slot(a, 0));
            if (i + 1 < text.size()) add(slot(a, static_cast<unsigned char>(text[i + 1])));
        }
    }
    bool may_hold(const char* pattern) const
    {
        const unsigned char a = static_cast<unsigned char>(pattern[0]);
        const unsigned char b = static_cast<unsigned char>(pattern[1]);
        return has(slot(a, 0)) && (!b || has(slot(a, b)));
    }
};

constexpr bool patterns_start_ascii()
{
    for (const rewrite_rule& rule : katakana_rules)
        if (static_cast<unsigned char>(rule.pattern[0]) >= 128 || !rule.pattern[0]) return false;
    return true;
}
static_assert(patterns_start_ascii(), "every rule starts with a one-byte character");

}  // namespace

std::size_t char_length(const char* text)
{
    if (!text[0]) return 0;
    return (is_lead_byte(text[0]) && text[1]) ? 2 : 1;
}

const char* find_text(const char* text, const char* pattern)
{
    const std::size_t plen = std::strlen(pattern);
    const std::size_t tlen = std::strlen(text);
    if (plen > tlen) return nullptr;
    for (std::size_t i = 0; i + plen <= tlen; i += char_length(text + i)) {
        if (std::memcmp(text + i, pattern, plen) == 0) return text + i;
        if (!text[i]) break;
    }
    return nullptr;
}

char* find_text(char* text, const char* pattern)
{
    return const_cast<char*>(find_text(static_cast<const char*>(text), pattern));
}

void lower_ascii(char* text)
{
    for (std::size_t i = 0; text[i]; i += char_length(text + i)) {
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

bool no_line_start(const char* text)
{
    if (char_length(text) != 2) return false;
    for (const char* c : no_line_start_chars) {
        if (text[0] == c[0] && text[1] == c[1]) return true;
    }
    return false;
}

std::size_t split_position(const char* text, std::size_t width, bool apply_rules)
{
    std::size_t pos = 0;
    std::size_t last_break = 0;
    bool have_break = false;
    while (text[pos]) {
        const std::size_t clen = char_length(text + pos);
        if (pos + clen > width) break;
        pos += clen;
        if (!apply_rules) continue;

        const char* next = text + pos;
        bool can_break;
        if (*next == '\0') {
            can_break = true;
        } else if (*next == '\n') {
            return pos;
        } else if (char_length(next) == 2) {
            can_break = !no_line_start(next);
        } else {
            can_break = clen == 2 || *next == ' ' || *next == '(';
        }
        if (can_break) {
            last_break = pos;
            have_break = true;
        }
    }
    return have_break ? last_break : pos;
}

text_encoding detect_encoding(const char* text)
{
    bool any_high = false;
    bool all_euc = true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (!is_high(*p)) continue;
        any_high = true;
        if (*p <= 0xA0 || *p == 0xFF) all_euc = false;
    }
    if (!any_high) return ENCODING_ASCII;
    return all_euc ? ENCODING_EUC : ENCODING_SJIS;
}

void euc_to_sjis(char* text)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    std::size_t r = 0;
    std::size_t w = 0;
    while (p[r]) {
        const unsigned char c1 = p[r];
        if (!is_high(c1)) {
            p[w++] = c1;
            ++r;
            continue;
        }
        const unsigned char c2 = p[r + 1];
        if (c1 == 0x8E && c2 >= 0xA1 && c2 <= 0xDF) {
            // Half-width katakana: the second byte is already its Shift-JIS code.
            p[w++] = c2;
            r += 2;
            continue;
        }
        if (c1 >= 0xA1 && c1 <= 0xFE && c2 >= 0xA1 && c2 <= 0xFE) {
            const unsigned j1 = c1 - 0x80u;
            const unsigned j2 = c2 - 0x80u;
            p[w++] = static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
            p[w++] = static_cast<unsigned char>(j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E));
            r += 2;
            continue;
        }
        // A lone or malformed high byte (or a three-byte code Shift-JIS
        // cannot hold) is dropped on its own; the next byte is examined anew.
        ++r;
    }
    p[w] = '\0';
}

std::size_t keep_text_characters(char* text)
{
    std::size_t r = 0, w = 0;
    while (text[r]) {
        const auto c = static_cast<unsigned char>(text[r]);
        if (is_lead_byte(c) && is_trail_byte(static_cast<unsigned char>(text[r + 1]))) {
            text[w++] = text[r++];
            text[w++] = text[r++];
        } else if (is_single_text_byte(c)) {
            text[w++] = text[r++];
        } else {
            r++;
        }
    }
    text[w] = '\0';
    return r - w;
}

void to_sjis_if_euc(char* text)
{
    if (detect_encoding(text) == ENCODING_EUC) euc_to_sjis(text);
}

std::size_t katakana_name(const char* word, char* buf, std::size_t size)
{
    std::string text = "^";
    text += word;
    text += "$";
    lower_ascii(text.data());
    // The rules apply in order, each to the text the previous ones left. A
    // rule that cannot occur in the text costs no pass; most of the table is
    // skipped that way for any one word.
    byte_sketch sketch;
    sketch.build(text);
    std::string next;
    for (const rewrite_rule& rule : katakana_rules) {
        if (!sketch.may_hold(rule.pattern)) continue;
        if (!apply_rule(text, rule, next)) continue;
        text.swap(next);
        sketch.build(text);
    }
    std::size_t end = 0;
    while (end < text.size() && text[end] != '$') end += char_length(text.c_str() + end);
    text.resize(end < text.size() ? end : text.size());
    copy_bounded_text(buf, text.c_str(), size);
    return size ? std::strlen(buf) : 0;
}

std::size_t conjugate(const char* phrase, char* buf, std::size_t size, int form)
{
    if (size == 0) return 0;
    if (form < CONJ_STEM || form > CONJ_PAST) {
        copy_bounded_text(buf, phrase, size);
        return std::strlen(buf);
    }
    const std::size_t len = std::strlen(phrase);
    const std::size_t last = last_char_start(phrase, len);
    const std::size_t before_last = last_char_start(phrase, last);
    std::string out;
    bool matched = false;
    for (const conjugation_rule& rule : conjugation_rules) {
        const std::size_t elen = std::strlen(rule.ending);
        // The ending must start on a character boundary of the phrase.
        const std::size_t start = len - elen;
        if (elen > len || (start != last && start != before_last)) continue;
        if (std::memcmp(phrase + start, rule.ending, elen) != 0) continue;
        out.assign(phrase, start);
        out += rule.forms[form - 1];
        matched = true;
        break;
    }
    if (!matched) {
        out = phrase;
        out += conjugation_fallback[form - 1];
    }
    copy_bounded_text(buf, out.c_str(), size);
    return std::strlen(buf);
}

const char* counter_word(int tval, int sval, int number)
{
    switch (tval) {
    case 15: case 22: case 25: case 55: case 65: case 67: return "本";
    case 20: case 21: case 23: return "振";
    case 30: return "足";
    case 31: return "組";
    case 35: case 36: case 38: return "着";
    case 70: return "巻";
    case 75: return "服";
    case 90: return "冊";
    case 80:
        if (sval == 31) return "切れ";
        break;
    default:
        break;
    }
    return number >= 10 ? "個" : "つ";
}

const char* japanese_name_part(const char* text)
{
    static char result[256];
    const std::size_t len = std::strlen(text);
    if (text_prefix(text, "of ")) {
        // Cut the name so that "の" always fits after it.
        copy_bounded_text(result, text + 3, sizeof(result) - 2);
        append_bounded(result, "の", sizeof(result));
        return result;
    }
    if (len >= 2 && text[0] == '\'' && text[len - 1] == '\'' && last_char_start(text, len) == len - 1) {
        std::string inner(text + 1, len - 2);
        copy_bounded(result, "『", sizeof(result));
        append_bounded_text(result, inner.c_str(), sizeof(result) - 2);
        append_bounded(result, "』", sizeof(result));
        return result;
    }
    return text;
}
