// Monster names: a race with its ego or a unique's own name, descriptions
// with pronouns for unseen monsters, and the pain messages.
#include <cctype>
#include <cstring>
#include <string>

#include "core/japanese.h"
#include "core/text.h"
#include "monster/monster.h"
#include "player/player.h"
#include "ui/message.h"
#include "world/map.h"

namespace {

// Points into the name pool, so the text is borrowed and may still hold the '^' marker; an empty
// text stands in before the pool is loaded.
const char* race_name(int r_idx)
{
    return monster_name_pool ? monster_name_pool + monster_info[r_idx].display_name : "";
}

// Appends text to out, one whole character at a time; a `marker` byte
// (outside two-byte characters) is replaced by `with`, or dropped when
// `with` is nullptr; bytes in `skip` are left out.
void copy_pattern(std::string& out, const char* text, char marker, const char* with, const char* skip)
{
    for (const char* p = text; *p;) {
        // A two-byte character is copied whole, as its second byte may equal a marker. A lead byte
        // right before the end counts as one byte, so the loop cannot step over the terminator.
        std::size_t n = (is_lead_byte(*p) && p[1]) ? 2 : 1;
        if (n == 1 && *p == marker) {
            if (with) out += with;
        } else if (!(n == 1 && skip && std::strchr(skip, *p))) {
            out.append(p, n);
        }
        p += n;
    }
}

} // namespace

void monster_name(char* buf, std::size_t size, int r_idx, int ego_idx, int u_idx)
{
    if (!size) return;
    std::string out;
    // A unique's own name takes precedence over an ego, and an ego over the plain race name.
    if (u_idx > 0 && unique_info && unique_name_pool) {
        out = unique_name_pool + unique_info[u_idx].display_name;
    } else if (ego_idx > 0 && ego_mon_info && ego_mon_name_pool) {
        const char* ego = ego_mon_name_pool + ego_mon_info[ego_idx].display_name;
        // An ego in angle brackets goes where the race name has '^': ego "<big>" and race "^orc"
        // give "bigorc". Any other ego holds the race name at its '&': "& of fire" and "orc" give
        // "orc of fire".
        if (ego[0] == '<') {
            std::string bare;
            // Marker 0 matches nothing, as the loop ends at that byte, so this call just strips
            // the brackets.
            copy_pattern(bare, ego, 0, nullptr, "<>");
            copy_pattern(out, race_name(r_idx), '^', bare.c_str(), nullptr);
        } else {
            copy_pattern(out, ego, '&', race_name(r_idx), nullptr);
        }
    } else {
        copy_pattern(out, race_name(r_idx), '^', nullptr, nullptr);
    }
    // Changing the case of a lead byte could turn a two-byte character into another one.
    if (!out.empty() && !is_lead_byte(out[0]))
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    copy_bounded_text(buf, out.c_str(), size);
}

void describe_monster(char* buf, std::size_t size, const monster_record& m, int mode)
{
    // Rows are neuter, male and female; columns are the low three bits of the mode: 1 objective, 2
    // possessive, 3 reflexive, and 4 added for the indefinite hidden forms. Reordering those mode
    // bits would break the table.
    static constexpr const char* pronouns[3][8] = {
        {"何か", "何か", "何か", "何か自身", "何か", "何か", "何か", "何か自身"},
        {"彼", "彼", "彼の", "彼自身", "誰か", "誰か", "誰かの", "彼自身"},
        {"彼女", "彼女", "彼女の", "彼女自身", "誰か", "誰か", "誰かの", "彼女自身"},
    };
    if (!size) return;
    const monster_entry& r = effective_race(m);
    // DESC_ASSUME_VISIBLE wins when both assumptions are set.
    bool seen = (mode & DESC_ASSUME_VISIBLE) || (m.visible && !(mode & DESC_ASSUME_HIDDEN));
    bool pronoun = (seen && (mode & DESC_PRONOUN_VISIBLE)) || (!seen && (mode & DESC_PRONOUN_HIDDEN));
    std::uint32_t f4 = r.flags[3];
    if (!seen || pronoun) {
        int row = 0;
        // The sex shows only when a pronoun was asked for; otherwise an unseen monster stays on
        // the neuter row.
        if (pronoun) row = (f4 & MON4_FEMALE) ? 2 : (f4 & MON4_MALE) ? 1 : 0;
        copy_bounded_text(buf, pronouns[row][mode & 7], size);
        return;
    }
    // Must come before the possessive test below, since the reflexive mode contains that bit too.
    if ((mode & DESC_REFLEXIVE) == DESC_REFLEXIVE) {
        copy_bounded_text(buf, (f4 & MON4_FEMALE) ? "彼女自身" : (f4 & MON4_MALE) ? "彼自身" : "それ自身", size);
        return;
    }
    // The name and both additions always fit: no heap string needed.
    char out[160 + sizeof "の" + sizeof "(画面外)"];
    monster_name(out, 160, m.r_idx, m.ego_idx, m.u_idx);
    if (mode & DESC_POSSESSIVE) std::strcat(out, "の");
    int y = m.pos_y, x = m.pos_x;
    // A negative panel_row skips the test for a monster outside the shown part of the map.
    if (player.panel_row >= 0 &&
        (y < player.panel_row || y >= player.panel_row + panel_rows() || x < player.panel_col ||
         x >= player.panel_col + panel_cols()))
        std::strcat(out, "(画面外)");
    copy_bounded_text(buf, out, size);
}

void monster_message(int m_idx, int type, const char* fmt)
{
    // An empty or invalid slot gives no message, so call this before the monster is removed.
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    char name[160];
    describe_monster(name, sizeof name, *m, 0);
    message_format(type, 0, fmt, name);
    // Redraws the health bar only when it is tracking this monster.
    if (player.health_who == m_idx) player.pending_redraw |= PR_HEALTH;
}

// Call it after the damage has been taken off: the share left is worked out from the hit points
// that remain.
void monster_pain_message(int m_idx, int damage)
{
    // Rows by how much is left: above 95, 76-95, 51-75, 36-50, 21-35, 11-20, 0-10.
    static constexpr const char* jelly[7] = {
        "%^sはほとんど気にとめていない。", "%^sはしり込みした。", "%^sは縮こまった。", "%^sは痛みに震えた。",
        "%^sは身もだえした。", "%^sは苦痛で身もだえした。", "%^sはぐにゃぐにゃと痙攣した。",
    };
    static constexpr const char* hound[7] = {
        "%^sは攻撃に肩をすくめた。", "%^sは痛みでうなった。", "%^sは痛みでキャンキャン吠えた。",
        "%^sは痛みで鳴きわめいた。", "%^sは苦痛のあまり鳴きわめいた。", "%^sは苦痛でもだえ苦しんだ。",
        "%^sは弱々しく吠えた。",
    };
    static constexpr const char* beast[7] = {
        "%^sは攻撃を気にとめていない。", "%^sは痛みでうなった。", "%^sは痛みで叫んだ。",
        "%^sは痛みで絶叫した。", "%^sは苦痛のあまり絶叫した。", "%^sは苦痛でもだえ苦しんだ。",
        "%^sは弱々しく叫んだ。",
    };
    static constexpr const char* other[7] = {
        "%^sは攻撃に肩をすくめた。", "%^sは痛みでうなった。", "%^sは痛みで叫んだ。",
        "%^sは痛みで絶叫した。", "%^sは苦痛のあまり絶叫した。", "%^sは苦痛でもだえ苦しんだ。",
        "%^sは弱々しく叫んだ。",
    };
    const monster_record* m = monster_at_slot(m_idx);
    if (!m) return;
    if (damage <= 0) {
        monster_message(m_idx, MSG_MONSTER, "%^sはダメージを受けていない。");
        return;
    }
    int hp = m->hp < 0 ? 0 : m->hp;
    // Damage plus what is left is what the monster had before. With 30 left after 10 damage, 3000
    // / 40 is 75, which picks row 2. Damage is positive here, so the divisor cannot be 0.
    long p = 100L * hp / (damage + hp);
    int row = p > 95 ? 0 : p >= 76 ? 1 : p >= 51 ? 2 : p >= 36 ? 3 : p >= 21 ? 4 : p >= 11 ? 5 : 6;
    char c = static_cast<char>(effective_race(*m).default_char);
    const char* const* table = other;
    // Without the test of c, strchr would match a zero character against the string's terminator
    // and pick the jelly texts.
    if (c && std::strchr("jmvQ", c))
        table = jelly;
    else if (c && std::strchr("CZ", c))
        table = hound;
    else if (c && std::strchr("FIKMRSXabclqrst", c))
        table = beast;
    // Each text in the tables must keep its single "%^s", as monster_message passes just the name.
    monster_message(m_idx, MSG_MONSTER, table[row]);
}
