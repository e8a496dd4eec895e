// Loading an edit file: the raw cache (its rule, reading with every check,
// writing through a temporary file) and compiling the text when needed.
#include <bit>
#include <cstdio>
#include <cstring>

#include "core/file.h"
#include "core/memory.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/text.h"
#include "data/info.h"
#include "data/limits.h"

// Records go into caches as they lie in memory; caches are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The stored header of a cache. The check sum sits in the first four of the
// reserved bytes (24-27): caches are this program's own, so damage to any
// byte is found and the cache rebuilt, never read as content.
struct stored_header {
    std::array<std::uint8_t, 4> version;
    std::uint16_t record_count, record_size;
    std::uint32_t header_size, array_size, name_pool_size, text_pool_size;
    std::uint32_t check_sum;
};

constexpr std::size_t check_sum_offset = 24;
constexpr std::size_t checked_header_bytes = 24;

// FNV-1a over bytes, continuing from sum.
std::uint32_t add_to_sum(std::uint32_t sum, const void* data, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < length; i++) sum = (sum ^ p[i]) * 16777619u;
    return sum;
}
constexpr std::uint32_t sum_start = 2166136261u;

stored_header decode_header(const std::uint8_t* p)
{
    stored_header h{};
    std::memcpy(h.version.data(), p, 4);
    h.record_count = get16(p + 4);
    h.record_size = get16(p + 6);
    h.header_size = get32(p + 8);
    h.array_size = get32(p + 12);
    h.name_pool_size = get32(p + 16);
    h.text_pool_size = get32(p + 20);
    h.check_sum = get32(p + check_sum_offset);
    return h;
}

void encode_header(const info_header& head, std::uint8_t* p)
{
    std::memset(p, 0, info_header_bytes);
    std::memcpy(p, head.version.data(), 4);
    put16(p + 4, head.record_count);
    put16(p + 6, head.record_size);
    put32(p + 8, head.header_size);
    put32(p + 12, head.array_size);
    put32(p + 16, head.name_pool_size);
    put32(p + 20, head.text_pool_size);
    // Bytes 24-27 take the check sum once the blocks are known; 28-39 stay 0.
}

// The largest pool a compile can produce: the reserve from the limits (no pools
// while the limits file itself is loaded).
std::uint32_t largest_pool(std::uint32_t limit_size) { return limits ? limit_size : 0; }

// Checks a stored header against the one in memory and the pool bounds.
bool header_matches(const stored_header& h, const info_header& head)
{
    if (h.version != head.version || h.record_count != head.record_count ||
        h.record_size != head.record_size || h.header_size != head.header_size ||
        h.array_size != head.array_size)
        return false;
    if (h.name_pool_size > largest_pool(limits ? limits->name_pool_size : 0)) return false;
    if (h.text_pool_size > largest_pool(limits ? limits->text_pool_size : 0)) return false;
    return true;
}

// A pool read back must start unused and end with a NUL, so every offset below
// its size reads a terminated text.
bool pool_shape_ok(const char* pool, std::uint32_t size)
{
    return size == 0 || (size >= 2 && pool[0] == '\0' && pool[size - 1] == '\0');
}

// Runs the file's record check over every record.
bool records_ok(const info_header& head)
{
    if (!head.check_record) return true;
    const auto* base = static_cast<const std::uint8_t*>(head.records);
    for (std::uint32_t i = 0; i < head.record_count; i++)
        if (!head.check_record(base + static_cast<std::size_t>(i) * head.record_size, &head))
            return false;
    return true;
}

// Takes the blocks after a checked header from a reader; on any failure the
// header owns nothing. read(dest, length) returns true when it got every byte.
template <typename Reader>
bool take_blocks(const stored_header& h, const std::uint8_t* raw_header, info_header* head, Reader read)
{
    free_info_header(head);
    head->name_pool_size = h.name_pool_size;
    head->text_pool_size = h.text_pool_size;
    bool ok = true;
    if (head->array_size) {
        head->records = mem_alloc_zero(head->array_size, 1);
        ok = read(head->records, head->array_size);
    }
    if (ok && h.name_pool_size) {
        head->name_pool = static_cast<char*>(mem_alloc(h.name_pool_size));
        ok = read(head->name_pool, h.name_pool_size);
    }
    if (ok && h.text_pool_size) {
        head->text_pool = static_cast<char*>(mem_alloc(h.text_pool_size));
        ok = read(head->text_pool, h.text_pool_size);
    }
    if (ok) {
        std::uint32_t sum = add_to_sum(sum_start, raw_header, checked_header_bytes);
        sum = add_to_sum(sum, head->records, head->array_size);
        sum = add_to_sum(sum, head->name_pool, head->name_pool_size);
        sum = add_to_sum(sum, head->text_pool, head->text_pool_size);
        ok = sum == h.check_sum;
    }
    ok = ok && pool_shape_ok(head->name_pool, head->name_pool_size) &&
         pool_shape_ok(head->text_pool, head->text_pool_size) && records_ok(*head);
    if (!ok) {
        free_info_header(head);
        head->name_pool_size = head->text_pool_size = 0;
    }
    return ok;
}

// Outcomes of reading a cache file.
enum cache_read : int {
    CACHE_READ_OK,
    CACHE_READ_NO_FILE,  // it cannot be opened
    CACHE_READ_BAD,      // short, long, or failing a check
};

// Reads a cache file into the header; on failure the header owns nothing.
cache_read read_cache_file(const char* path, info_header* head)
{
    int fd = file_open_raw(path, RAW_READ);
    if (fd < 0) return CACHE_READ_NO_FILE;
    std::uint8_t raw[info_header_bytes];
    bool ok = file_read_all(fd, raw, sizeof raw) == 0;
    stored_header h{};
    if (ok) {
        h = decode_header(raw);
        ok = header_matches(h, *head);
    }
    if (ok) ok = take_blocks(h, raw, head, [fd](void* dest, std::size_t length) {
        return file_read_all(fd, dest, length) == 0;
    });
    // Stale bytes after the blocks mean the file is not what this header wrote.
    if (ok) {
        std::uint8_t extra;
        if (file_read_all(fd, &extra, 1) == 0) {
            ok = false;
            free_info_header(head);
            head->name_pool_size = head->text_pool_size = 0;
        }
    }
    file_close_raw(fd);
    return ok ? CACHE_READ_OK : CACHE_READ_BAD;
}

// Writes the compiled header to the cache path through a temporary file that
// replaces the cache only when every byte is written. False on any failure.
bool write_cache_file(const char* path, const info_header& head)
{
    char temp[path_max];
    if (format_into(temp, sizeof temp, "%s.tmp", path) + 1 >= sizeof temp) return false;
    std::size_t size = cache_image_size(head);
    auto* image = static_cast<std::uint8_t*>(mem_alloc(size));
    write_cache_image(head, image);
    bool ok = false;
    int fd = file_open_raw(temp, RAW_WRITE | RAW_CREATE | RAW_TRUNCATE);
    if (fd >= 0) {
        ok = file_write_all(fd, image, size) == 0;
        if (file_close_raw(fd) != 0) ok = false;
        if (ok) ok = file_rename(temp, path) == 0;
        if (!ok) file_remove(temp);
    }
    mem_free(image);
    return ok;
}

// A cache is current when the text is missing or no newer than the cache.
bool cache_is_current(const char* cache_path, const char* text_path)
{
    std::int64_t text_time = 0;
    if (file_mod_time(text_path, &text_time) != 0) return true;
    std::int64_t cache_time = 0;
    if (file_mod_time(cache_path, &cache_time) != 0) return false;
    return cache_time >= text_time;
}

// Reads a whole file into a new block (*size bytes); nullptr when it cannot be
// opened or read.
char* read_whole_file(const char* path, std::size_t* size)
{
    std::FILE* file = text_file_open(path, "rb");
    if (!file) return nullptr;
    std::size_t cap = 65536, used = 0;
    char* data = static_cast<char*>(mem_alloc(cap));
    for (;;) {
        if (used == cap) {
            char* bigger = static_cast<char*>(mem_alloc(cap * 2));
            std::memcpy(bigger, data, used);
            mem_free(data);
            data = bigger;
            cap *= 2;
        }
        std::size_t got = std::fread(data + used, 1, cap - used, file);
        used += got;
        if (got == 0) break;
    }
    bool failed = std::ferror(file) != 0;
    text_file_close(file);
    if (failed) {
        mem_free(data);
        return nullptr;
    }
    *size = used;
    return data;
}

// Replaces a pool by a copy exactly as large as its bytes in use.
void shrink_pool(char** pool, std::uint32_t size)
{
    if (!*pool) return;
    char* exact = nullptr;
    if (size) {
        exact = static_cast<char*>(mem_alloc(size));
        std::memcpy(exact, *pool, size);
    }
    mem_free(*pool);
    *pool = exact;
}

void set_quit(char* quit_text, std::size_t quit_size, const char* fmt, const char* arg)
{
    if (quit_text && quit_size) format_into(quit_text, quit_size, fmt, arg);
}

} // namespace

std::size_t cache_image_size(const info_header& head)
{
    return std::size_t{info_header_bytes} + head.array_size + head.name_pool_size + head.text_pool_size;
}

void write_cache_image(const info_header& head, std::uint8_t* out)
{
    encode_header(head, out);
    std::size_t pos = info_header_bytes;
    if (head.array_size) std::memcpy(out + pos, head.records, head.array_size);
    pos += head.array_size;
    if (head.name_pool_size) std::memcpy(out + pos, head.name_pool, head.name_pool_size);
    pos += head.name_pool_size;
    if (head.text_pool_size) std::memcpy(out + pos, head.text_pool, head.text_pool_size);
    put32(out + check_sum_offset, cache_image_check_sum(out, cache_image_size(head)));
}

std::uint32_t cache_image_check_sum(const std::uint8_t* image, std::size_t size)
{
    if (size < info_header_bytes) return 0;
    std::uint32_t sum = add_to_sum(sum_start, image, checked_header_bytes);
    return add_to_sum(sum, image + info_header_bytes, size - info_header_bytes);
}

bool read_cache_image(const std::uint8_t* data, std::size_t size, info_header* head)
{
    if (size < info_header_bytes) return false;
    stored_header h = decode_header(data);
    if (!header_matches(h, *head)) return false;
    std::uint64_t total = std::uint64_t{info_header_bytes} + h.array_size + h.name_pool_size +
                          h.text_pool_size;
    if (total != size) return false;
    std::size_t pos = info_header_bytes;
    return take_blocks(h, data, head, [&](void* dest, std::size_t length) {
        std::memcpy(dest, data + pos, length);
        pos += length;
        return true;
    });
}

int compile_info_text(const char* data, std::size_t size, info_header* head, char* line_out,
                      std::size_t line_size)
{
    free_info_header(head);
    if (head->array_size) head->records = mem_alloc_zero(head->array_size, 1);
    if (limits) {
        head->name_pool_capacity = limits->name_pool_size;
        head->text_pool_capacity = limits->text_pool_size;
        if (head->name_pool_capacity)
            head->name_pool = static_cast<char*>(mem_alloc_zero(head->name_pool_capacity, 1));
        if (head->text_pool_capacity)
            head->text_pool = static_cast<char*>(mem_alloc_zero(head->text_pool_capacity, 1));
    }
    edit_source text{data, size, 0};
    char buf[edit_line_size];
    int err = parse_edit_text(&text, buf, sizeof buf, head);
    if (line_out && line_size) copy_bounded(line_out, buf, line_size);
    return err;
}

int try_load_info_file(const char* stem, info_header* head, cache_mode mode, char* quit_text,
                       std::size_t quit_size)
{
    if (quit_text && quit_size) quit_text[0] = '\0';
    char file_name[256];
    char text_path[path_max];
    char cache_path[path_max];
    format_into(file_name, sizeof file_name, "%s.txt", stem);
    join_path(text_path, sizeof text_path, dir_path(DIR_EDIT), file_name);
    format_into(file_name, sizeof file_name, "%s.raw", stem);
    // An installed tree ships its caches read-only in the data directory; a
    // cache the game makes itself goes to the cache directory (the same one
    // inside a tree), which is read second.
    char shipped_path[path_max];
    join_path(shipped_path, sizeof shipped_path, dir_path(DIR_DATA), file_name);
    join_path(cache_path, sizeof cache_path, dir_path(DIR_CACHE), file_name);
    auto usable = [&](const char* path) {
        return file_exists(path) && cache_is_current(path, text_path) && read_cache_file(path, head) == CACHE_READ_OK;
    };
    if (mode == CACHE_USE &&
        (usable(shipped_path) || (std::strcmp(cache_path, shipped_path) != 0 && usable(cache_path))))
        return 0;

    std::size_t size = 0;
    char* data = read_whole_file(text_path, &size);
    if (!data) {
        free_info_header(head);
        set_quit(quit_text, quit_size, "'%s.txt'ファイルをオープンできません。", stem);
        return -1;
    }
    char line[edit_line_size];
    int err = compile_info_text(data, size, head, line, sizeof line);
    mem_free(data);
    if (err) {
        report_parse_error(stem, err, line);
        free_info_header(head);
        set_quit(quit_text, quit_size, "'%s.txt'ファイルにエラー。", stem);
        return err;
    }
    shrink_pool(&head->name_pool, head->name_pool_size);
    shrink_pool(&head->text_pool, head->text_pool_size);
    head->name_pool_capacity = head->name_pool_size;
    head->text_pool_capacity = head->text_pool_size;
    if (mode != CACHE_USE) return 0;

    if (!write_cache_file(cache_path, *head)) {
        // The game goes on with what it compiled; the next start tries again.
        warn_log_fmt("'%s'ファイルを作成できません！", cache_path);
        return 0;
    }
    // The arrays in use come from the cache just written, as on every later start.
    info_header reread = *head;
    reread.records = nullptr;
    reread.name_pool = nullptr;
    reread.text_pool = nullptr;
    cache_read got = read_cache_file(cache_path, &reread);
    if (got != CACHE_READ_OK) {
        free_info_header(head);
        set_quit(quit_text, quit_size,
                 got == CACHE_READ_NO_FILE ? "'%s.raw'ファイルをロードできません。"
                                           : "'%s.raw'ファイルを解析できません。",
                 stem);
        return -1;
    }
    free_info_header(head);
    *head = reread;
    return 0;
}

int load_info_file(const char* stem, info_header* head)
{
    char quit_text[512];
    if (try_load_info_file(stem, head, CACHE_USE, quit_text, sizeof quit_text) != 0)
        fatal_exit(quit_text);
    return 0;
}
