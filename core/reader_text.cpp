// Files for a person to read: the game's Shift-JIS converted to the
// encoding of the system's text files, for both names and contents.
#include "core/reader_text.h"

#include "core/file.h"

#include <cctype>
#include <clocale>
#include <vector>

#ifndef _WIN32
#include <iconv.h>
#include <langinfo.h>
#endif

namespace {

// The real file behind each open reader file, which is a scratch file
// until it is closed.
struct open_reader {
    std::FILE* scratch;
    std::FILE* target;
};
std::vector<open_reader> open_readers;

#ifndef _WIN32
// A character set's name in capitals without its dashes and underscores.
std::string bare_upper(const char* name)
{
    std::string out;
    for (const char* p = name; *p; p++)
        if (*p != '-' && *p != '_') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return out;
}

bool names_shift_jis(const std::string& bare)
{
    return bare == "SJIS" || bare == "SHIFTJIS" || bare == "CP932" || bare == "WINDOWS31J" || bare == "MSKANJI";
}
#endif

} // namespace

const char* reader_charset()
{
#ifdef _WIN32
    return "Shift_JIS";
#else
    const std::string set = bare_upper(nl_langinfo(CODESET));
    if (set == "EUCJP" || set == "EUCJPMS") return "EUC-JP";
    if (names_shift_jis(set)) return "Shift_JIS";
    return "UTF-8";
#endif
}

#ifndef _WIN32
namespace {

// The text through the system's converter; a byte that cannot be converted
// (or a character cut short at the end) becomes '?'.
std::string convert(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out(text.size() * 3 + 4, '\0');
    char* ip = const_cast<char*>(text.data());
    std::size_t il = text.size();
    char* op = out.data();
    std::size_t ol = out.size();
    while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
        if (ol == 0) break;
        *op++ = '?';
        ol--;
        ip++;
        il--;
    }
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

} // namespace
#endif

std::string convert_from_sjis(const std::string& sjis, const char* charset)
{
#ifdef _WIN32
    (void)charset;
    return sjis;
#else
    if (!charset || names_shift_jis(bare_upper(charset))) return sjis;
    return convert(sjis, charset, "CP932");
#endif
}

std::string convert_to_sjis(const std::string& text, const char* charset)
{
#ifdef _WIN32
    (void)charset;
    return text;
#else
    if (!charset || names_shift_jis(bare_upper(charset))) return text;
    return convert(text, "CP932", charset);
#endif
}

std::string to_reader_text(const std::string& sjis) { return convert_from_sjis(sjis, reader_charset()); }

std::string from_reader_text(const std::string& text) { return convert_to_sjis(text, reader_charset()); }

std::FILE* reader_file_open(const char* path)
{
    std::FILE* target = text_file_open(to_reader_text(path).c_str(), "w");
    if (!target) return nullptr;
    std::FILE* scratch = std::tmpfile();
    if (!scratch) {
        text_file_close(target);
        return nullptr;
    }
    open_readers.push_back({scratch, target});
    return scratch;
}

int reader_file_close(std::FILE* file)
{
    for (auto it = open_readers.begin(); it != open_readers.end(); ++it) {
        if (it->scratch != file) continue;
        const open_reader r = *it;
        open_readers.erase(it);
        bool failed = std::ferror(r.scratch) != 0;
        std::string text;
        std::rewind(r.scratch);
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, r.scratch)) > 0;) text.append(buf, n);
        failed |= std::ferror(r.scratch) != 0;
        std::fclose(r.scratch);
        const std::string out = to_reader_text(text);
        failed |= std::fwrite(out.data(), 1, out.size(), r.target) != out.size();
        failed |= text_file_close(r.target) != 0;
        return failed ? 1 : 0;
    }
    return 1;
}

bool reader_file_exists(const char* path) { return file_exists(to_reader_text(path).c_str()); }
