// The edit-file compiler: info headers, the line driver, name and text pools,
// flag lists, raw caches and the error report shared by all nineteen files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Results of the parsers and the line driver (0 = success). The report shows
// each with the text of info_error_text.
enum parse_error : int {
    PARSE_OK = 0,
    PARSE_SYNTAX = 1,             // a line that does not scan, a missing field
    PARSE_OLD_FILE = 2,           // a missing or wrong version line
    PARSE_NO_RECORD = 3,          // a record line before the first record start
    PARSE_NOT_SEQUENTIAL = 4,     // a record index not above the previous one
    PARSE_BAD_FLAG = 5,           // an unknown flag name
    PARSE_UNKNOWN_LINE = 6,       // an unknown line letter
    PARSE_NO_MEMORY = 7,          // the name or text pool is full
    PARSE_OUT_OF_RANGE = 8,       // a value out of range
    PARSE_TOO_FEW = 9,            // too few arguments
    PARSE_TOO_MANY = 10,          // too many arguments
    PARSE_QUEST_ORDER = 11,       // quest levels not in sequence
    PARSE_ITEM_COUNT = 12,        // an item count outside 0-99
    PARSE_TOO_MANY_ENTRIES = 13,  // a record index not below the record count
    PARSE_SPELL_FREQUENCY = 14,   // a bad spell frequency
    PARSE_VAULT_TOO_BIG = 15,     // a vault too large for its type
};

// The report's text for an error number ("未知" for numbers without one).
const char* info_error_text(int error);

struct info_header;

// A file's line parser: one line (already cut by the driver's checks, writable
// so the parser may cut it further) and the header; returns 0 or a parse_error.
using parse_line_fn = int (*)(char* line, info_header* head);

// Called by the driver after the last line of a file (and free to check what
// only the end of a record can show); returns 0 or a parse_error.
using parse_end_fn = int (*)(info_header* head);

// Checks one record read from a cache: its pool offsets and index fields.
// True when the record may be used.
using check_record_fn = bool (*)(const void* record, const info_header* head);

// The edit-file format version every file and cache carries.
inline constexpr std::array<std::uint8_t, 4> info_version = {0, 5, 2, 0};

// Bytes of the header as it is stored at the start of a cache file.
inline constexpr std::uint32_t info_header_bytes = 40;

// One per edit file: what its info array holds and, once loaded, the array and
// its pools. The first seven fields are the ones a cache stores.
struct info_header {
    std::array<std::uint8_t, 4> version;
    std::uint16_t record_count;
    std::uint16_t record_size;
    std::uint32_t header_size;     // always info_header_bytes
    std::uint32_t array_size;      // record_count * record_size
    std::uint32_t name_pool_size;  // bytes in use (final NUL counted), 0 = no names
    std::uint32_t text_pool_size;  // bytes in use (final NUL counted), 0 = no texts

    void* records;                 // array_size bytes
    char* name_pool;               // nullptr when name_pool_size is 0
    char* text_pool;               // nullptr when text_pool_size is 0
    parse_line_fn parse_line;

    // Not stored in caches.
    parse_end_fn parse_end;        // may be nullptr
    check_record_fn check_record;  // may be nullptr
    std::uint32_t name_pool_capacity;  // bytes allocated while compiling
    std::uint32_t text_pool_capacity;
    std::array<std::int32_t, 4> parse_state;  // a parser's counters, zeroed for each file
    void* loaded_records;          // a copy of the records as loaded, nullptr when none is kept
};

// Prepares a header for loading: the version, the record count and size,
// header_size and array_size, the parser hooks; pools and pointers empty.
// Any array the header still owns is freed first.
void init_info_header(info_header* head, std::uint16_t record_count, std::uint16_t record_size,
                      parse_line_fn parse_line, parse_end_fn parse_end = nullptr,
                      check_record_fn check_record = nullptr);

// Frees the array and pools a header owns (and its copy of the records as
// loaded) and empties its pointers.
void free_info_header(info_header* head);

// Keeps a copy of the records as they stand now (just after a load), so that
// a fresh game on data loaded once can start from them again.
void keep_loaded_records(info_header* head);

// Copies the kept records back over the array; false (nothing changed) when
// no copy is kept.
bool restore_loaded_records(info_header* head);

// The text at an offset of a pool: "" for offset 0, for a missing pool and for
// an offset outside the pool's bytes in use.
const char* pool_text(const char* pool, std::uint32_t pool_size, std::uint32_t offset);
inline const char* info_name(const info_header& head, std::uint32_t offset)
{
    return pool_text(head.name_pool, head.name_pool_size, offset);
}
inline const char* info_text(const info_header& head, std::uint32_t offset)
{
    return pool_text(head.text_pool, head.text_pool_size, offset);
}

// True when an offset is 0 or points inside the pool's bytes in use (a cache
// check: the pools end with a NUL, so every such offset reads a whole text).
bool pool_offset_ok(std::uint32_t pool_size, std::uint32_t offset);

// --- The line driver ------------------------------------------------------------

// The number of the line being parsed (from 1, blank and comment lines
// counted) and the last record index a record-start line set (-1 before the
// first). Read by the error report.
extern int error_line;
extern int error_record;

// Size of the line buffer the loader uses (a longer line is error 1).
inline constexpr std::size_t edit_line_size = 1024;

// Results of read_edit_line.
enum read_line_result : int {
    READ_LINE = 0,      // a line is in the buffer
    READ_END = 1,       // end of the text; the buffer is empty
    READ_BAD_LINE = 2,  // the line does not fit the buffer or ends inside a two-byte
                        // character; the buffer holds what could be read of it
};

// A text being read line by line (the whole file in memory).
struct edit_source {
    const char* data;
    std::size_t size;
    std::size_t pos;
};

// Reads the next line of the text into buf: an EUC-JP line is converted to
// Shift-JIS; tabs become spaces to the next multiple of 8; two-byte
// characters are copied whole, half-width katakana and printable ASCII
// copied, other control bytes dropped. A last line without a newline is a
// line. A line that does not fit in size - 1 bytes, or whose last two-byte
// character has lost its second byte, gives READ_BAD_LINE.
int read_edit_line(edit_source* text, char* buf, std::size_t size);

// The line driver: counts lines in error_line, skips blank and comment
// lines, requires the version line V:0.5.2 before any other, hands every
// other line to the header's parse_line and, at the end, its parse_end.
// Pool sizes start at 0 and each one in use counts its final NUL at the end.
// Returns 0 or a parse_error; buf then holds the line as parsed.
int parse_edit_text(edit_source* text, char* buf, std::size_t size, info_header* head);

// --- Pools and flag lists -----------------------------------------------------

// Appends a name to the name pool; its offset, or 0 when the pool is full
// (8 bytes are always kept in reserve).
std::uint32_t add_name(info_header* head, const char* name);

// Appends a piece of text to the text of the record whose offset field is
// *offset (a new text when it is still 0): the pieces of one record's text
// are joined with nothing between them. False when the pool is full.
bool add_text(info_header* head, std::uint32_t* offset, const char* text);

// Looks a name up in a table of 32 (or 8) names and sets its bit in the word.
// Returns 0, or -1 when the name is not in the table.
int find_flag(std::uint32_t* word, const std::array<const char*, 32>& names, const char* name);
int find_flag8(std::uint8_t* word, const std::array<const char*, 8>& names, const char* name);

// Cuts the first name off a list separated by runs of spaces and '|', in
// place; returns where the next name begins (at the terminator when none).
char* next_flag_token(char* list);

// --- Messages: the error report and the parsers' notes -----------------------

// The message line the report and the parsers write to, and its flush.
// Start-up installs the real message line; the default writes each message
// through warn_log and does nothing on flush. nullptr restores the default.
using info_message_hook = void (*)(const char* text);
using info_flush_hook = void (*)();
void set_info_message_hooks(info_message_hook message, info_flush_hook flush);

// Writes one message through the installed hook.
void info_message(const char* text);

// Shows the three messages of a parse error in edit file `stem` (file and
// line, record and error text, the line as parsed) and flushes them.
void report_parse_error(const char* stem, int error, const char* line);

// --- Loading ------------------------------------------------------------------

// How load_info_file treats the raw cache.
enum cache_mode : int {
    CACHE_USE = 0,     // use a current cache, else compile and rewrite it
    CACHE_IGNORE = 1,  // compile the text and leave the cache alone (checks, tests)
};

// Loads edit file `stem` ("%s.txt" in the edit directory, its cache "%s.raw"
// in the data directory) into the array the header describes. Returns 0;
// on failure writes the quit message into quit_text (which may be nullptr)
// and returns the parse error, or -1 for a file or cache failure. A parse
// error has already been reported through the message hooks.
int try_load_info_file(const char* stem, info_header* head, cache_mode mode, char* quit_text,
                       std::size_t quit_size);

// As try_load_info_file with CACHE_USE, but every failure ends the program
// with its quit message through fatal_exit. Returns 0.
int load_info_file(const char* stem, info_header* head);

// Compiles edit text held in memory (no files, no caches): allocates the array
// and, when the limits are loaded, the pools; runs the line driver. Returns 0 or
// the parse error, leaving the line as parsed in line_out when it is given.
// The header keeps what was compiled either way (free it with free_info_header).
int compile_info_text(const char* data, std::size_t size, info_header* head, char* line_out,
                      std::size_t line_size);

// The bytes of a compiled header's cache image, and the image itself written
// into out (cache_image_size bytes): the 40-byte header, records and pools.
std::size_t cache_image_size(const info_header& head);
void write_cache_image(const info_header& head, std::uint8_t* out);

// Reads a cache image held in memory into the header: checks the stored header
// against this one, the block sizes against the image, and every record. True
// on success; on failure the header owns nothing.
bool read_cache_image(const std::uint8_t* data, std::size_t size, info_header* head);

// The check sum a cache image carries in its header bytes 24-27: taken over
// header bytes 0-23 and everything after the 40-byte header.
std::uint32_t cache_image_check_sum(const std::uint8_t* image, std::size_t size);

// --- Scanning helpers for the parsers --------------------------------------------

// Reads an int as atoi does (leading blanks, a sign, digits; values beyond
// the int range saturate instead of overflowing). 0 when no digits follow.
int info_atoi(const char* text);

// Reads up to `count` integers separated by `separator` from text (each after
// optional blanks and an optional sign, saturating at the 32-bit range). Stops
// at the first field that is not a number. Returns how many were read, as
// sscanf would with "%d:%d:...".
int scan_numbers(const char* text, std::int32_t* out, int count, char separator = ':');

// Colour letter (d w s o r g b u D W v y R G B U) to colour index 0-15, or -1.
int colour_from_letter(char letter);

// The record index a common "N:index:name" line starts, with the name stored;
// returns 0 and sets *index, or a parse_error. too_many is the error for an
// index at or beyond the record count (13, or 2 for some files).
int parse_record_start(char* line, info_header* head, int too_many, int* index,
                       std::uint32_t* name_offset);

// The current record of a parser: records[index] as T, nullptr before the first.
template <typename T>
inline T* info_record(info_header* head, int index)
{
    if (index < 0 || index >= head->record_count) return nullptr;
    return static_cast<T*>(head->records) + index;
}
