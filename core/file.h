// File routines: path joining, text files read line by line (with code
// conversion and tab expansion), and raw byte files through descriptors.
// Every raw call goes through a replaceable table so tests can inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Longest path the game builds, terminator included.
inline constexpr std::size_t path_max = 1024;

// Joins a directory and a file name with the platform's path_separator.
// A file name that starts with the separator (an absolute path) or with '~'
// is used unchanged; an empty or nullptr directory gives the file alone.
// Returns 0, or -1 (and an empty buffer) when the result does not fit.
int join_path(char* buf, std::size_t size, const char* directory, const char* file);

// Resolves a leading "~" or "~/" to the home directory (outside Windows) for
// the open, create, remove and rename routines; other paths are copied.
// Returns 0, or -1 when the path cannot be built (no home directory, a
// "~user" form, or too long).
int resolve_path(char* buf, std::size_t size, const char* path);

// --- Text files -------------------------------------------------------------
// Opens a text file with a std::fopen mode ("r", "w", "a" ...); nullptr on
// failure.
std::FILE* text_file_open(const char* path, const char* mode);

// Closes a text file: 0 on success, 1 on a close error, -1 for nullptr.
int text_file_close(std::FILE* file);

// Reads one line (at most 1023 bytes) into buf. The line is converted from
// EUC-JP when it looks like EUC-JP; a tab becomes spaces up to the next
// multiple of 8 (failing the line when 8 more bytes would not fit);
// two-byte characters, half-width katakana and printable ASCII are kept;
// other control bytes are dropped. Returns 0 for a line ended by a newline
// (which is not stored); end of file, a line without a newline (too long,
// or the last line of a file with no final newline) or a full buffer give
// an empty buffer and 1.
int read_text_line(std::FILE* file, char* buf, std::size_t size);

// Writes the text and a newline: 0 on success, 1 on a write error, -1 for
// nullptr.
int write_text_line(std::FILE* file, const char* text);

// Closes text files when they go out of scope.
struct text_file_closer {
    void operator()(std::FILE* file) const { text_file_close(file); }
};

// --- Raw files ----------------------------------------------------------------
// Access flags for file_open_raw (combine with |). Raw files are always
// untranslated bytes.
enum raw_flags : int {
    RAW_READ = 1,        // read only
    RAW_WRITE = 2,       // write only
    RAW_READ_WRITE = 3,  // both
    RAW_CREATE = 4,      // create when missing (permission mode 0644)
    RAW_EXCLUSIVE = 8,   // with RAW_CREATE: fail when the file exists
    RAW_TRUNCATE = 16,   // empty an existing file
    RAW_APPEND = 32,     // every write goes to the end
};

// Removes / renames a file: 0 on success, -1 when the path cannot be built
// or the operation fails. A rename replaces an existing target.
int file_remove(const char* path);
int file_rename(const char* from, const char* to);

// Creates or truncates a raw file for writing with the given permission
// mode (e.g. 0644); the descriptor or -1.
int file_create(const char* path, int mode);

// Opens a raw file with raw_flags; the descriptor or -1.
int file_open_raw(const char* path, int flags);

// Seeks to a position counted from the start: 0 when reached, 1 otherwise,
// -1 for a bad descriptor (below 0).
int file_seek_abs(int fd, std::int64_t position);

// Transfers exactly length bytes in pieces of 16384: 0 on success, 1 on a
// short transfer or an error, -1 for a bad descriptor (below 0).
int file_read_all(int fd, void* buf, std::size_t length);
int file_write_all(int fd, const void* buf, std::size_t length);

// Reads what is there, up to length bytes: the count (0 at the end of the
// file), or -1 on an error or a bad descriptor.
std::int64_t file_read_some(int fd, void* buf, std::size_t length);

// Closes a raw file: 0 on success, 1 on a close error, -1 for a bad descriptor.
int file_close_raw(int fd);

// Forces what was written to the file onto the disk: 0 on success, 1 on an
// error, -1 for a bad descriptor.
int file_sync(int fd);

// Forces the entries of the directory that holds path (a rename, a new
// file) onto the disk: 0 on success (and where directories cannot be
// synced), 1 on an error.
int file_sync_dir_of(const char* path);

// Makes a second name for a file (a hard link): 0, or -1 when it cannot.
int file_link(const char* from, const char* to);

// Takes an exclusive lock on the file at path (creating it): the
// descriptor that holds it, or -1 when it cannot be opened, or -2 when
// another program holds it. The lock ends with file_unlock or with the
// program, however it ends.
int file_lock(const char* path);
void file_unlock(int fd);

// Copies a file byte for byte (creating or truncating the target): 0 on
// success, 1 on any failure.
int file_copy(const char* from, const char* to);

// True when the path names an existing file or directory.
bool file_exists(const char* path);

// True when the path names an existing directory.
bool dir_exists(const char* path);

// True when the path names a regular file (not a directory, a device, a
// pipe or a symbolic link).
bool file_is_regular(const char* path);

// The error of the last failing file call in the game's words ("ディスクに
// 空きがありません" ...), or the system's own text.
const char* file_error_text(int error_number);

// Makes one directory with the given permission mode (ignored on Windows);
// true when it was made or already exists as a directory.
bool make_dir(const char* path, int mode);

// The modification time of a file in seconds since the epoch: 0 and the
// time in *seconds, or -1 when the file cannot be examined.
int file_mod_time(const char* path, std::int64_t* seconds);

// The system calls beneath the raw routines (all paths already resolved).
// Each returns what its POSIX namesake returns: a descriptor or byte count,
// or -1 on failure.
struct file_system_calls {
    int (*open)(const char* path, int raw_flags, int mode);
    std::int64_t (*read)(int fd, void* buf, std::size_t length);
    std::int64_t (*write)(int fd, const void* buf, std::size_t length);
    std::int64_t (*seek)(int fd, std::int64_t position);  // from the start
    int (*close)(int fd);
    int (*remove)(const char* path);
    int (*rename)(const char* from, const char* to);
    int (*sync)(int fd);
    int (*link)(const char* from, const char* to);
};

// The platform's own calls.
const file_system_calls& default_file_calls();

// Replaces the calls (tests: short writes, a full disk, a failing rename);
// nullptr restores the platform's. Returns the previous table. The table
// must outlive its use.
const file_system_calls* set_file_calls(const file_system_calls* calls);
