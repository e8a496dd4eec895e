// The settings file's text: INI parsing, lookup, in-place updates and a safe
// write through a temporary file.
#include "frontend/win/logic/ini.h"

#include "core/file.h"
#include "core/japanese.h"

#include <climits>
#include <cstdio>
#include <memory>

namespace {

// Turns settings text into a list of classified lines and back, and looks up or changes values in
// that list. Loading reads the whole file first, then splits it at line feeds and classifies each
// line together with the section in force, so lookups need not track headers. Writing back uses
// only the stored text of each line, so a change has to update both the parsed value and that
// text. Lookups and updates share one name comparison that folds ASCII letters.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) b++;
    while (e > b && is_blank(s[e - 1])) e--;
    return s.substr(b, e - b);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The loop stops at the shorter name, so both must be at their end to match; otherwise "Font"
// would also match "FontWid".
bool same_name(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; i++)
        if (lower(a[i]) != lower(b[i])) return false;
    return i == a.size() && !b[i];
}

ini_line parse_line(const std::string& raw, const std::string& section)
{
    // A line starts as OTHER with its raw text and the current section, so each early return below
    // keeps a comment or malformed line unchanged.
    ini_line l;
    l.text = raw;
    l.section = section;
    std::string t = trim(raw);
    if (t.empty() || t[0] == ';' || t[0] == '#') return l;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        if (close == std::string::npos) return l;
        l.kind = ini_line::SECTION;
        // The name lies between the brackets: "[ Term-1 ] x" gives "Term-1", and the trailing "x"
        // survives only in the text.
        l.section = trim(t.substr(1, close - 1));
        return l;
    }
    // The first equals sign splits the line, so "a=b=c" has the key "a" and the value "b=c".
    std::size_t eq = t.find('=');
    if (eq == std::string::npos || eq == 0) return l;
    l.kind = ini_line::ENTRY;
    l.key = trim(t.substr(0, eq));
    l.value = trim(t.substr(eq + 1));
    if (l.key.empty()) l.kind = ini_line::OTHER;
    return l;
}

} // namespace

void ini_parse(ini_file& ini, const std::string& text)
{
    ini.lines.clear();
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        std::string raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ini_line l = parse_line(raw, section);
        if (l.kind == ini_line::SECTION) section = l.section;
        ini.lines.push_back(std::move(l));
        // Stepping past the line feed ends the loop when it was the last byte, so "a\n" yields one
        // line, not an extra empty one.
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
}

std::string ini_text(const ini_file& ini)
{
    std::string out;
    for (const ini_line& l : ini.lines) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

// The pointer refers into ini.lines and must not be kept across a call that inserts, clears or
// reparses lines.
const std::string* ini_find(const ini_file& ini, const char* section, const char* key)
{
    for (const ini_line& l : ini.lines)
        if (l.kind == ini_line::ENTRY && same_name(l.section, section) && same_name(l.key, key)) return &l.value;
    return nullptr;
}

std::string ini_get_string(const ini_file& ini, const char* section, const char* key, const char* fallback,
                           std::size_t max_bytes)
{
    const std::string* v = ini_find(ini, section, key);
    std::string s = v ? *v : std::string(fallback);
    // Only a value from the file loses its quotes, and only one pair; the fallback is used as
    // given.
    if (v && s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    // Cut on a character boundary.
    std::size_t keep = 0;
    while (keep < s.size()) {
        // With max_bytes 3 and two two-byte characters, keep reaches 2 and the next step would
        // make 4, so the result is 2 bytes long.
        std::size_t step = (is_lead_byte(s[keep]) && keep + 1 < s.size()) ? 2 : 1;
        if (keep + step > max_bytes) break;
        keep += step;
    }
    s.resize(keep);
    return s;
}

int ini_get_int(const ini_file& ini, const char* section, const char* key, int fallback)
{
    const std::string* v = ini_find(ini, section, key);
    if (!v) return fallback;
    std::size_t i = 0;
    bool negative = false;
    if (i < v->size() && ((*v)[i] == '-' || (*v)[i] == '+')) negative = (*v)[i++] == '-';
    long long n = 0;
    bool digits = false;
    for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; i++) {
        digits = true;
        // Once n exceeds INT_MAX + 1, further digits are skipped, so long long cannot overflow
        // however long the number is. That bound still lets "-2147483648" through exactly.
        if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + ((*v)[i] - '0');
    }
    if (!digits) return fallback;
    if (negative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

void ini_set_string(ini_file& ini, const char* section, const char* key, const std::string& value)
{
    std::size_t last_of_section = ini.lines.size();
    bool section_seen = false;
    for (std::size_t i = 0; i < ini.lines.size(); i++) {
        ini_line& l = ini.lines[i];
        if (!same_name(l.section, section)) continue;
        // A section header's own line belongs to the section it opens.
        section_seen = true;
        if (l.kind == ini_line::ENTRY && same_name(l.key, key)) {
            l.value = value;
            // The key keeps the file's spelling, but blanks around the equals sign go: "Font = A"
            // set to "B" becomes "Font=B".
            l.text = l.key + "=" + value;
            return;
        }
        // Blank lines do not move the mark, so a new key lands before the empty lines that
        // separate this section from the next.
        if (l.kind != ini_line::OTHER || !trim(l.text).empty()) last_of_section = i;
    }
    ini_line entry;
    entry.kind = ini_line::ENTRY;
    entry.section = section;
    entry.key = key;
    entry.value = value;
    entry.text = entry.key + "=" + value;
    if (section_seen) {
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(last_of_section) + 1, entry);
        return;
    }
    if (section[0]) {
        if (!ini.lines.empty() && !trim(ini.lines.back().text).empty()) ini.lines.push_back(ini_line{});
        ini_line header;
        header.kind = ini_line::SECTION;
        header.section = section;
        header.text = std::string("[") + section + "]";
        ini.lines.push_back(header);
        ini.lines.push_back(entry);
    } else {
        // Keys outside any section go before the first section.
        ini.lines.insert(ini.lines.begin(), entry);
    }
}

void ini_set_int(ini_file& ini, const char* section, const char* key, int value)
{
    ini_set_string(ini, section, key, std::to_string(value));
}

bool ini_load(ini_file& ini, const char* path)
{
    // Clearing first leaves the list empty on every failure path, since parsing starts only after
    // the whole file has been read.
    ini.lines.clear();
    std::unique_ptr<std::FILE, text_file_closer> f(text_file_open(path, "rb"));
    if (!f) return false;
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f.get())) > 0) {
        text.append(buf, n);
        if (text.size() > ini_max_bytes) return false;
    }
    if (std::ferror(f.get())) return false;
    ini_parse(ini, text);
    return true;
}

bool ini_save(const ini_file& ini, const char* path)
{
    std::string tmp = std::string(path) + ".new";
    std::string text = ini_text(ini);
    std::FILE* f = text_file_open(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write and the old file is not replaced.
    if (text_file_close(f) != 0) ok = false;
    if (ok && file_rename(tmp.c_str(), path) == 0) return true;
    file_remove(tmp.c_str());
    return false;
}
