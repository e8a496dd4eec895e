// The edit-file compiler's common machinery: headers, pools, flag lists, the
// line reader and driver, the scanning helpers and the error report.
#include "data/info.h"

#include <climits>
#include <cstring>

#include "core/japanese.h"
#include "core/memory.h"
#include "core/report.h"
#include "core/text.h"

// Turns edit-file text into records plus shared name and text pools. parse_edit_text is the
// driver: it pulls cleaned lines from read_edit_line, checks the version, and passes each data
// line to the header's parse_line callback; parse_record_start, the pool adders and the scanners
// here are helpers for such callbacks. init_info_header must run first, and the pools need buffers
// before names or text can be added. Progress lives in the globals error_line and error_record,
// which report_parse_error reads, so report a failure before starting another parse.
int error_line = 0;
// Index of the last record started, or -1 before the first; parse_record_start also uses it to
// enforce ascending order.
int error_record = -1;

namespace {

// Indexed by error code, so the order must follow the PARSE_ constants; the assertion below only
// catches a wrong length.
constexpr std::array<const char*, 16> error_texts = {
    "",
    "文法エラー",
    "古いファイル",
    "レコード・ヘッダがない",
    "不連続レコード",
    "おかしなフラグ存在",
    "未定義命令",
    "メモリ不足",
    "設定値範囲外",
    "引数不足",
    "引数過剰",
    "不連続クエストレベル",
    "不正なアイテム数(0-99)",
    "エントリ過剰",
    "不正な魔法頻度",
    "巨大な地下室",
};
static_assert(error_texts.size() == PARSE_VAULT_TOO_BIG + 1);

void default_message(const char* text) { warn_log(text); }
void default_flush() {}

info_message_hook message_hook = default_message;
info_flush_hook flush_hook = default_flush;

bool is_blank(char c) { return c == ' '; }

// Reads one saturating decimal number at *p (after blanks and a sign).
bool read_number(const char*& p, std::int32_t* value)
{
    const char* s = p;
    while (is_blank(*s)) s++;
    bool negative = false;
    if (*s == '-' || *s == '+') negative = (*s++ == '-');
    if (*s < '0' || *s > '9') return false;
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        // Once past INT_MAX, further digits are consumed but not added, so v cannot overflow. The
        // sign is applied before clamping, so -2147483648 survives exactly while 2147483648
        // becomes 2147483647.
        if (v <= INT_MAX) v = v * 10 + (*s - '0');
        s++;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *value = static_cast<std::int32_t>(v);
    // The caller's pointer moves only on success; a failed read leaves it before the blanks and
    // sign.
    p = s;
    return true;
}

} // namespace

// Zero, negative and out-of-range codes all give the fallback text.
const char* info_error_text(int error)
{
    if (error > 0 && error < static_cast<int>(error_texts.size())) return error_texts[error];
    return "未知";
}

void init_info_header(info_header* head, std::uint16_t record_count, std::uint16_t record_size,
                      parse_line_fn parse_line, parse_end_fn parse_end, check_record_fn check_record)
{
    // Releases buffers from an earlier use, so the header must already hold valid or null pointers
    // on entry.
    free_info_header(head);
    *head = info_header{};
    head->version = info_version;
    head->record_count = record_count;
    head->record_size = record_size;
    head->header_size = info_header_bytes;
    // The cast makes the product unsigned: 65535 * 65535 fits in 32 bits unsigned but would
    // overflow int.
    head->array_size = static_cast<std::uint32_t>(record_count) * record_size;
    head->parse_line = parse_line;
    head->parse_end = parse_end;
    head->check_record = check_record;
}

void free_info_header(info_header* head)
{
    mem_free(head->records);
    mem_free(head->name_pool);
    mem_free(head->text_pool);
    mem_free(head->loaded_records);
    head->records = nullptr;
    head->name_pool = nullptr;
    head->text_pool = nullptr;
    head->loaded_records = nullptr;
    head->name_pool_capacity = 0;
    head->text_pool_capacity = 0;
}

// Replaces any earlier snapshot of the records; with no records, none is left and
// restore_loaded_records returns false. The restore copies array_size bytes, so that size must not
// change in between.
void keep_loaded_records(info_header* head)
{
    mem_free(head->loaded_records);
    head->loaded_records = nullptr;
    if (!head->records || !head->array_size) return;
    head->loaded_records = mem_alloc(head->array_size);
    std::memcpy(head->loaded_records, head->records, head->array_size);
}

bool restore_loaded_records(info_header* head)
{
    if (!head->loaded_records || !head->records) return false;
    std::memcpy(head->records, head->loaded_records, head->array_size);
    return true;
}

const char* pool_text(const char* pool, std::uint32_t pool_size, std::uint32_t offset)
{
    // Offset 0 means "no text", which is why the adders start at 1.
    if (!pool || offset == 0 || offset >= pool_size) return "";
    return pool + offset;
}

bool pool_offset_ok(std::uint32_t pool_size, std::uint32_t offset)
{
    return offset == 0 || offset < pool_size;
}

// --- Line reading ---------------------------------------------------------------

int read_edit_line(edit_source* text, char* buf, std::size_t size)
{
    if (size == 0) return READ_BAD_LINE;
    buf[0] = '\0';
    if (text->pos >= text->size) return READ_END;

    // The raw line, without its newline; NUL bytes are control bytes and go now,
    // so the text routines below see the whole line.
    const char* start = text->data + text->pos;
    std::size_t left = text->size - text->pos;
    const void* nl = std::memchr(start, '\n', left);
    std::size_t raw_len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : left;
    // The whole line is consumed before any length check, so a bad line is never read again in
    // pieces.
    text->pos += raw_len + (nl ? 1 : 0);

    char raw[edit_line_size];
    std::size_t cap = size < sizeof raw ? size : sizeof raw;
    bool too_long = false;
    std::size_t n = 0;
    for (std::size_t i = 0; i < raw_len; i++) {
        if (start[i] == '\0') continue;
        // Keeps one byte free for the terminator.
        if (n + 1 >= cap) {
            too_long = true;
            break;
        }
        raw[n++] = start[i];
    }
    raw[n] = '\0';
    to_sjis_if_euc(raw);

    std::size_t out = 0;
    for (std::size_t i = 0; raw[i]; i++) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\t') {
            // Tab stops are every 8 output bytes: at out = 3 the tab becomes 5 spaces.
            std::size_t spaces = 8 - (out % 8);
            if (out + spaces >= size) {
                too_long = true;
                break;
            }
            while (spaces--) buf[out++] = ' ';
        } else if (is_lead_byte(c)) {
            // A two-byte character is copied whole or not at all; a lead byte at the end of the
            // line makes the line bad.
            if (raw[i + 1] == '\0' || out + 2 >= size) {
                too_long = true;
                break;
            }
            buf[out++] = raw[i];
            buf[out++] = raw[++i];
        } else if ((c >= 0xA0 && c <= 0xDF) || (c >= 0x20 && c < 0x7F)) {
            if (out + 1 >= size) {
                too_long = true;
                break;
            }
            buf[out++] = raw[i];
        }
        // Any other byte (control characters) is dropped.
    }
    buf[out] = '\0';
    return too_long ? READ_BAD_LINE : READ_LINE;
}

int parse_edit_text(edit_source* text, char* buf, std::size_t size, info_header* head)
{
    error_record = -1;
    error_line = 0;
    head->name_pool_size = 0;
    head->text_pool_size = 0;
    head->parse_state = {};
    bool version_seen = false;

    for (;;) {
        int got = read_edit_line(text, buf, size);
        if (got == READ_END) break;
        // Counted before the checks, so bad, blank and comment lines keep the reported number in
        // step with the file.
        error_line++;
        if (got == READ_BAD_LINE) return PARSE_SYNTAX;
        if (buf[0] == '\0' || buf[0] == '#') continue;
        if (buf[1] != ':') return PARSE_SYNTAX;
        if (buf[0] == 'V') {
            std::int32_t v[3];
            // All three parts must match exactly, and a V line must come before the first data
            // line.
            if (scan_numbers(buf + 2, v, 3, '.') != 3 || v[0] != info_version[0] ||
                v[1] != info_version[1] || v[2] != info_version[2])
                return PARSE_OLD_FILE;
            version_seen = true;
            continue;
        }
        if (!version_seen) return PARSE_OLD_FILE;
        int err = head->parse_line(buf, head);
        if (err) return err;
    }
    // Failures after this point belong to no particular line.
    buf[0] = '\0';
    if (!version_seen) return PARSE_OLD_FILE;
    if (head->parse_end) {
        // Runs while the pool sizes still mark the last terminator, so parse_end can still add
        // names and text.
        int err = head->parse_end(head);
        if (err) return err;
    }
    // Turns the index of the last terminator into a byte count; an unused pool stays 0.
    if (head->name_pool_size) head->name_pool_size++;
    if (head->text_pool_size) head->text_pool_size++;
    return PARSE_OK;
}

// --- Pools and flags ------------------------------------------------------------

std::uint32_t add_name(info_header* head, const char* name)
{
    std::size_t len = std::strlen(name);
    if (!head->name_pool ||
        static_cast<std::uint64_t>(head->name_pool_capacity) <
            static_cast<std::uint64_t>(len) + head->name_pool_size + 8)
        return 0;
    std::uint32_t offset = head->name_pool_size + 1;
    std::memcpy(head->name_pool + offset, name, len + 1);
    head->name_pool_size = offset + static_cast<std::uint32_t>(len);
    return offset;
}

// Appends to a record's text, which must be the last in the pool. A zero offset starts a new
// string after the previous terminator; otherwise the old terminator is overwritten, so "ab" then
// "cd" reads back as "abcd" at one offset. On failure nothing changes.
bool add_text(info_header* head, std::uint32_t* offset, const char* text)
{
    std::size_t len = std::strlen(text);
    if (!head->text_pool ||
        static_cast<std::uint64_t>(head->text_pool_capacity) <
            static_cast<std::uint64_t>(len) + head->text_pool_size + 8)
        return false;
    if (*offset == 0) {
        head->text_pool_size++;
        *offset = head->text_pool_size;
    }
    std::memcpy(head->text_pool + head->text_pool_size, text, len + 1);
    head->text_pool_size += static_cast<std::uint32_t>(len);
    return true;
}

// Sets bit i for an exact match with names[i], keeping bits already set; returns -1 with the word
// untouched if nothing matches. Each entry must be non-null.
int find_flag(std::uint32_t* word, const std::array<const char*, 32>& names, const char* name)
{
    for (std::size_t i = 0; i < names.size(); i++) {
        if (std::strcmp(names[i], name) == 0) {
            *word |= std::uint32_t{1} << i;
            return 0;
        }
    }
    return -1;
}

int find_flag8(std::uint8_t* word, const std::array<const char*, 8>& names, const char* name)
{
    for (std::size_t i = 0; i < names.size(); i++) {
        if (std::strcmp(names[i], name) == 0) {
            *word = static_cast<std::uint8_t>(*word | (1u << i));
            return 0;
        }
    }
    return -1;
}

// Cuts the first token off in place and returns the next: "A | B" becomes "A" and the result
// points at "B". At the end of the list it returns an empty string, which can end the caller's
// loop.
char* next_flag_token(char* list)
{
    char* s = list;
    while (*s && *s != ' ' && *s != '|') s++;
    if (!*s) return s;
    *s++ = '\0';
    while (*s == ' ' || *s == '|') s++;
    return s;
}

// --- Messages ---------------------------------------------------------------------

void set_info_message_hooks(info_message_hook message, info_flush_hook flush)
{
    // Null restores the default, so the hooks can be called without a check.
    message_hook = message ? message : default_message;
    flush_hook = flush ? flush : default_flush;
}

void info_message(const char* text) { message_hook(text); }

void report_parse_error(const char* stem, int error, const char* line)
{
    char msg[1024 + 64];
    format_into(msg, sizeof msg, "'%s.txt'ファイルの %d 行目にエラー", stem, error_line);
    message_hook(msg);
    format_into(msg, sizeof msg, "レコード %d に '%s' のエラーがあります。", error_record,
                info_error_text(error));
    message_hook(msg);
    format_into(msg, sizeof msg, "構文 '%s'。", line ? line : "");
    message_hook(msg);
    flush_hook();
}

// --- Scanning helpers -------------------------------------------------------------

int info_atoi(const char* text)
{
    std::int32_t v = 0;
    const char* p = text;
    while (*p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') p++;
    return read_number(p, &v) ? v : 0;
}

// Returns how many numbers were read, leaving later slots untouched. With ':' as separator, "3:x"
// gives 1; text after the last wanted number is ignored.
int scan_numbers(const char* text, std::int32_t* out, int count, char separator)
{
    const char* p = text;
    int got = 0;
    while (got < count) {
        if (got > 0) {
            if (*p != separator) break;
            p++;
        }
        if (!read_number(p, &out[got])) break;
        got++;
    }
    return got;
}

int colour_from_letter(char letter)
{
    static constexpr char letters[] = "dwsorgbuDWvyRGBU";
    // Stops at 16 so the terminator never matches a zero letter. Case matters: 'd' is 0 and 'D' is
    // 8.
    for (int i = 0; i < 16; i++)
        if (letters[i] == letter) return i;
    return -1;
}

int parse_record_start(char* line, info_header* head, int too_many, int* index,
                       std::uint32_t* name_offset)
{
    // Skips the letter and colon that parse_edit_text has already checked.
    char* s = line + 2;
    char* colon = std::strchr(s, ':');
    if (!colon) return PARSE_SYNTAX;
    *colon = '\0';
    char* name = colon + 1;
    if (!*name) return PARSE_SYNTAX;
    int i = info_atoi(s);
    // Gaps are allowed, but repeats and steps back are not: after record 5, 7 passes and 5 fails.
    // The initial -1 lets 0 through and rejects negatives.
    if (i <= error_record) return PARSE_NOT_SEQUENTIAL;
    if (i >= head->record_count) return too_many;
    // Set before the name is stored, so a full pool is reported against this record.
    error_record = i;
    std::uint32_t offset = add_name(head, name);
    if (!offset) return PARSE_NO_MEMORY;
    *index = i;
    *name_offset = offset;
    return PARSE_OK;
}
