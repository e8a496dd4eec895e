// File routines: path joining, text files read and written by line, and raw
// byte files through descriptors (POSIX calls, or their MinGW twins).
#include "core/file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/locking.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "core/japanese.h"
#include "core/paths.h"
#include "core/text.h"

#ifndef O_BINARY
// POSIX has no text mode for descriptors, so a zero here leaves the flags in os_open unchanged,
// while on Windows the real flag keeps newlines from being translated.
#define O_BINARY 0
#endif

namespace {

// Raw transfers go in pieces of this size.
constexpr std::size_t transfer_piece = 16384;
// Lines longer than this (without the newline) fail.
constexpr std::size_t line_max = 1024;

// Turns the RAW_ flags into the platform's open flags. The mode matters only when the call creates
// the file.
int os_open(const char* path, int flags, int mode)
{
    int os = O_BINARY;
    // The access bits are masked out and compared as one value, so write alone and read with write
    // are told apart; whatever is left opens read-only.
    switch (flags & RAW_READ_WRITE) {
    case RAW_WRITE: os |= O_WRONLY; break;
    case RAW_READ_WRITE: os |= O_RDWR; break;
    default: os |= O_RDONLY; break;
    }
    if (flags & RAW_CREATE) os |= O_CREAT;
    if (flags & RAW_EXCLUSIVE) os |= O_EXCL;
    if (flags & RAW_TRUNCATE) os |= O_TRUNC;
    if (flags & RAW_APPEND) os |= O_APPEND;
#ifdef _WIN32
    return _open(path, os, mode);
#else
    return ::open(path, os, static_cast<mode_t>(mode));
#endif
}

// May return fewer bytes than asked for, and 0 at the end of the file; file_read_all loops for
// that reason.
std::int64_t os_read(int fd, void* buf, std::size_t length)
{
#ifdef _WIN32
    return _read(fd, buf, static_cast<unsigned>(length));
#else
    return ::read(fd, buf, length);
#endif
}

std::int64_t os_write(int fd, const void* buf, std::size_t length)
{
#ifdef _WIN32
    return _write(fd, buf, static_cast<unsigned>(length));
#else
    return ::write(fd, buf, length);
#endif
}

// Returns the offset reached, which file_seek_abs compares with the one it asked for.
std::int64_t os_seek(int fd, std::int64_t position)
{
#ifdef _WIN32
    return _lseeki64(fd, position, SEEK_SET);
#else
    return ::lseek(fd, static_cast<off_t>(position), SEEK_SET);
#endif
}

int os_close(int fd)
{
#ifdef _WIN32
    return _close(fd);
#else
    return ::close(fd);
#endif
}

int os_remove(const char* path) { return std::remove(path); }

int os_rename(const char* from, const char* to)
{
#ifdef _WIN32
    // Windows refuses to rename over an existing file.
    _unlink(to);
#endif
    // On POSIX this replaces an existing target in one step.
    return std::rename(from, to);
}

int os_sync(int fd)
{
#ifdef _WIN32
    return _commit(fd);
#else
    return ::fsync(fd);
#endif
}

int os_link(const char* from, const char* to)
{
#ifdef _WIN32
    (void)from;
    (void)to;
    // There is no link call on this branch, so file_link gives -1 with this errno.
    errno = ENOSYS;
    return -1;
#else
    return ::link(from, to);
#endif
}

// The entries are matched to the members of file_system_calls by position, so their order must
// follow that struct.
constexpr file_system_calls platform_calls = {os_open,  os_read,   os_write, os_seek, os_close,
                                              os_remove, os_rename, os_sync,  os_link};

// The table in use. Raw opens, reads, writes, seeks, closes, syncs, removes, renames and links go
// through it; the stdio text routines, the stat checks, make_dir and the lock calls do not, so a
// replacement table does not affect those.
const file_system_calls* calls = &platform_calls;

// Opens a resolved path through the call table.
int open_resolved(const char* path, int flags, int mode)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return -1;
    return calls->open(resolved, flags, mode);
}

}  // namespace

// Returns 0, or -1 with an empty buf when the result does not fit. Joining "lib" and "save" needs
// 3 + 1 + 4 = 8 characters, so size must be at least 9 to hold the NUL too.
int join_path(char* buf, std::size_t size, const char* directory, const char* file)
{
    if (size == 0) return -1;
    buf[0] = '\0';
    // An absolute file name, one starting with "~", or a missing or empty directory leaves the
    // file name as it is; the "~" is expanded later by resolve_path.
    const bool unchanged = file[0] == path_separator || file[0] == '~' || !directory || !directory[0];
    const std::size_t needed = unchanged ? std::strlen(file) : std::strlen(directory) + 1 + std::strlen(file);
    if (needed >= size) return -1;
    if (unchanged) {
        copy_bounded(buf, file, size);
    } else {
        const std::size_t dlen = std::strlen(directory);
        std::memcpy(buf, directory, dlen);
        buf[dlen] = path_separator;
        std::memcpy(buf + dlen + 1, file, std::strlen(file) + 1);
    }
    return 0;
}

// Expands a leading "~" from HOME, except on Windows, where the path is only copied. On failure
// buf is left empty, so a cut-off path is not used by mistake.
int resolve_path(char* buf, std::size_t size, const char* path)
{
    if (size == 0) return -1;
    buf[0] = '\0';
#ifndef _WIN32
    if (path[0] == '~') {
        // Only the player's own home ("~" or "~/..."); "~user" is refused.
        if (path[1] != '\0' && path[1] != path_separator) return -1;
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) return -1;
        const std::size_t hlen = std::strlen(home);
        // The rest keeps its separator: with HOME "/h", "~/a" becomes "/h/a", 2 + 2 characters and
        // a NUL, so size must be at least 5.
        const std::size_t rest = std::strlen(path + 1);
        if (hlen + rest >= size) return -1;
        std::memcpy(buf, home, hlen);
        std::memcpy(buf + hlen, path + 1, rest + 1);
        return 0;
    }
#endif
    // A result of size or more means the path was cut short.
    if (copy_bounded(buf, path, size) >= size) {
        buf[0] = '\0';
        return -1;
    }
    return 0;
}

std::FILE* text_file_open(const char* path, const char* mode)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return nullptr;
    return std::fopen(resolved, mode);
}

// Closing flushes what stdio still holds, so a 1 here can be the first sign that earlier writes
// failed.
int text_file_close(std::FILE* file)
{
    if (!file) return -1;
    return std::fclose(file) == 0 ? 0 : 1;
}

// Gives 0 and the cleaned line in Shift JIS, with tabs expanded and control bytes dropped. The end
// of the file, a last line without its newline, an over-long line and a result too big for buf all
// give the same 1, with buf empty.
int read_text_line(std::FILE* file, char* buf, std::size_t size)
{
    if (size == 0) return 1;
    buf[0] = '\0';
    if (!file) return 1;

    // fgets stores at most 1023 bytes here, newline included, so the longest line accepted has
    // 1022 bytes of text.
    char line[line_max];
    if (!std::fgets(line, sizeof(line), file)) return 1;
    // fgets stops at a NUL byte as well as at the newline; a line must end
    // with its newline to count.
    char* newline = std::strchr(line, '\n');
    if (!newline) {
        // Skip the rest of an over-long line so the next read starts afresh.
        if (std::strlen(line) == sizeof(line) - 1) {
            // An int, because EOF must stay distinct from every byte value.
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {}
        }
        return 1;
    }
    *newline = '\0';
    // Must come before the loop below, whose lead-byte test expects Shift JIS.
    to_sjis_if_euc(line);

    std::size_t n = 0;
    for (std::size_t i = 0; line[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\t') {
            // Room is asked for eight spaces and the NUL, however few spaces the tab turns out to
            // need.
            if (n + 8 >= size) {
                buf[0] = '\0';
                return 1;
            }
            // Fills up to the next multiple of 8: from n = 3 it writes five spaces, and from n = 8
            // a full eight, since the body runs before the test.
            do {
                buf[n++] = ' ';
            } while (n % 8 != 0);
        } else if (is_lead_byte(c)) {
            if (!line[i + 1]) continue;  // a lead byte without its trail is dropped
            // Both bytes and the NUL must fit, so a two-byte character is never split.
            if (n + 2 >= size) {
                buf[0] = '\0';
                return 1;
            }
            buf[n++] = line[i];
            // Steps over the trail byte as well; seen on its own it could pass for an ASCII
            // character or another lead byte.
            buf[n++] = line[++i];
        } else if ((c >= 0xA0 && c <= 0xDF) || (c >= 0x20 && c < 0x7F)) {
            // Single bytes kept as they are: printable ASCII and the range that holds the
            // half-width katakana.
            if (n + 1 >= size) {
                buf[0] = '\0';
                return 1;
            }
            buf[n++] = line[i];
        }
        // Other control bytes are dropped.
    }
    buf[n] = '\0';
    return 0;
}

// A 0 means only that stdio took the line; a failure to write it out may not show until
// text_file_close.
int write_text_line(std::FILE* file, const char* text)
{
    if (!file) return -1;
    if (std::fputs(text, file) < 0 || std::fputc('\n', file) == EOF) return 1;
    return 0;
}

int file_remove(const char* path)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return -1;
    return calls->remove(resolved) == 0 ? 0 : -1;
}

int file_rename(const char* from, const char* to)
{
    char rfrom[path_max];
    char rto[path_max];
    if (resolve_path(rfrom, sizeof(rfrom), from) != 0 || resolve_path(rto, sizeof(rto), to) != 0) return -1;
    return calls->rename(rfrom, rto) == 0 ? 0 : -1;
}

// Empties a file that already exists; mode applies only to a new one.
int file_create(const char* path, int mode)
{
    return open_resolved(path, RAW_WRITE | RAW_CREATE | RAW_TRUNCATE, mode);
}

int file_open_raw(const char* path, int flags) { return open_resolved(path, flags, 0644); }

int file_seek_abs(int fd, std::int64_t position)
{
    if (fd < 0) return -1;
    if (position < 0) return 1;
    return calls->seek(fd, position) == position ? 0 : 1;
}

// Succeeds only when all length bytes arrive; a file that ends early gives 1 with buf partly
// filled. A length of 40000 is asked for in pieces of 16384, 16384 and 7232 when no read falls
// short.
int file_read_all(int fd, void* buf, std::size_t length)
{
    if (fd < 0) return -1;
    char* p = static_cast<char*>(buf);
    while (length > 0) {
        const std::size_t piece = length < transfer_piece ? length : transfer_piece;
        // Cleared so that an old EINTR cannot make a failure that sets no errno look like an
        // interrupted call and repeat forever.
        errno = 0;
        const std::int64_t got = calls->read(fd, p, piece);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return 1;
        p += got;
        length -= static_cast<std::size_t>(got);
    }
    return 0;
}

int file_write_all(int fd, const void* buf, std::size_t length)
{
    if (fd < 0) return -1;
    const char* p = static_cast<const char*>(buf);
    while (length > 0) {
        const std::size_t piece = length < transfer_piece ? length : transfer_piece;
        errno = 0;
        const std::int64_t put = calls->write(fd, p, piece);
        if (put < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, as the loop would otherwise make no progress.
        if (put <= 0) return 1;
        // A short write is no error: the next round goes on from the first byte not yet written.
        p += put;
        length -= static_cast<std::size_t>(put);
    }
    return 0;
}

// A single successful read, which may be short: returns the byte count, 0 at the end of the file,
// or -1 on error.
std::int64_t file_read_some(int fd, void* buf, std::size_t length)
{
    if (fd < 0) return -1;
    for (;;) {
        errno = 0;
        const std::int64_t got = calls->read(fd, buf, length);
        if (got < 0 && errno == EINTR) continue;
        return got < 0 ? -1 : got;
    }
}

int file_sync(int fd)
{
    if (fd < 0) return -1;
    return calls->sync(fd) == 0 ? 0 : 1;
}

// On POSIX a new or renamed entry is sure to survive a crash only once its directory is synced
// too. Windows skips this and reports success.
int file_sync_dir_of(const char* path)
{
#ifdef _WIN32
    (void)path;
    return 0;
#else
    char dir[path_max];
    if (resolve_path(dir, sizeof(dir), path) != 0) return 1;
    char* slash = std::strrchr(dir, path_separator);
    // The directory is what stands before the last separator: "save/a" gives "save", "a" gives "."
    // and "/a" gives "/".
    if (!slash) copy_bounded(dir, ".", sizeof(dir));
    else if (slash == dir) dir[1] = '\0';
    else *slash = '\0';
    const int fd = calls->open(dir, RAW_READ, 0);
    if (fd < 0) return 1;
    const int synced = calls->sync(fd);
    // The close may overwrite errno, and the caller should see the one from the sync.
    const int saved = errno;
    calls->close(fd);
    errno = saved;
    return synced == 0 ? 0 : 1;
#endif
}

// Unlike file_rename, a POSIX link fails when the target name already exists.
int file_link(const char* from, const char* to)
{
    char rfrom[path_max];
    char rto[path_max];
    if (resolve_path(rfrom, sizeof(rfrom), from) != 0 || resolve_path(rto, sizeof(rto), to) != 0) return -1;
    return calls->link(rfrom, rto) == 0 ? 0 : -1;
}

// Returns a descriptor that holds the lock until it is handed to file_unlock, -1 when the file
// cannot be opened, or -2 when the lock is not granted. The file is created if absent, and its
// contents are left alone.
int file_lock(const char* path)
{
    const int fd = open_resolved(path, RAW_READ_WRITE | RAW_CREATE, 0644);
    if (fd < 0) return -1;
#ifdef _WIN32
    const bool held = _locking(fd, _LK_NBLCK, 1) != 0;
#else
    // Does not wait. The lock belongs to this opening of the file, so a second opening conflicts
    // even within the same process.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
#endif
    if (held) {
        const int saved = errno;
        calls->close(fd);
        errno = saved;
        return -2;
    }
    return fd;
}

// Releases the lock and closes the descriptor, which must not be used afterwards; the lock file
// itself stays on disk.
void file_unlock(int fd)
{
    if (fd < 0) return;
#ifndef _WIN32
    flock(fd, LOCK_UN);
#endif
    calls->close(fd);
}

int file_close_raw(int fd)
{
    if (fd < 0) return -1;
    return calls->close(fd) == 0 ? 0 : 1;
}

// The two paths must name different files, because the target is emptied before the first read.
// After a failure the target keeps whatever was written so far.
int file_copy(const char* from, const char* to)
{
    // The source is opened first, so a missing source leaves an existing target untouched.
    const int in = file_open_raw(from, RAW_READ);
    if (in < 0) return 1;
    const int out = file_create(to, 0644);
    if (out < 0) {
        file_close_raw(in);
        return 1;
    }
    char piece[transfer_piece];
    int result = 0;
    while (true) {
        errno = 0;
        const std::int64_t got = calls->read(in, piece, sizeof(piece));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = 1;
        if (got <= 0) break;
        if (file_write_all(out, piece, static_cast<std::size_t>(got)) != 0) {
            result = 1;
            break;
        }
    }
    file_close_raw(in);
    // Some file systems report a failed write only at the close, so its result counts as well.
    if (file_close_raw(out) != 0) result = 1;
    return result;
}

// Follows symbolic links, so a link whose target is gone counts as missing.
bool file_exists(const char* path)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return false;
    struct stat info;
    return ::stat(resolved, &info) == 0;
}

bool dir_exists(const char* path)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return false;
    struct stat info;
    return ::stat(resolved, &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR;
}

// A directory that already exists counts as success. Missing parents are not created.
bool make_dir(const char* path, int mode)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return false;
#ifdef _WIN32
    (void)mode;
    if (::_mkdir(resolved) == 0) return true;
#else
    if (::mkdir(resolved, static_cast<mode_t>(mode)) == 0) return true;
#endif
    return dir_exists(resolved);
}

bool file_is_regular(const char* path)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return false;
    struct stat info;
#ifdef _WIN32
    if (::stat(resolved, &info) != 0) return false;
#else
    // Looks at the entry itself, so a symbolic link to a regular file is not regular here.
    if (::lstat(resolved, &info) != 0) return false;
#endif
    return (info.st_mode & S_IFMT) == S_IFREG;
}

// Known numbers give constant text; others are written into one static buffer, which the next such
// call overwrites.
const char* file_error_text(int error_number)
{
    struct error_words {
        int number;
        const char* text;
    };
    static const error_words words[] = {
        {ENOSPC, "ディスクに空きがありません"},
        {EACCES, "書き込みが許可されていません"},
        {EPERM, "操作が許可されていません"},
        {EROFS, "読み出し専用のファイル・システムです"},
        {EIO, "入出力エラーが起きました"},
        {ENOENT, "ディレクトリがありません"},
        {ENOTDIR, "ディレクトリがありません"},
        {EISDIR, "ディレクトリです"},
        {ENAMETOOLONG, "パスが長すぎます"},
        {EMFILE, "開いているファイルが多すぎます"},
        {EFBIG, "ファイルが大きすぎます"},
#ifdef EDQUOT
        {EDQUOT, "ディスクの使用量の制限を超えました"},
#endif
    };
    for (const error_words& w : words)
        if (w.number == error_number) return w.text;
    // The system's own text, when it is plain ASCII (it cannot be shown otherwise).
    static char other[128];
    const char* system = std::strerror(error_number);
    bool ascii = system != nullptr;
    for (const char* c = system; ascii && *c; c++) ascii = static_cast<unsigned char>(*c) < 0x80;
    if (ascii) std::snprintf(other, sizeof(other), "エラー %d: %s", error_number, system);
    else std::snprintf(other, sizeof(other), "エラー %d", error_number);
    return other;
}

// On failure the caller's value is left unchanged.
int file_mod_time(const char* path, std::int64_t* seconds)
{
    char resolved[path_max];
    if (resolve_path(resolved, sizeof(resolved), path) != 0) return -1;
    struct stat info;
    if (::stat(resolved, &info) != 0) return -1;
    *seconds = static_cast<std::int64_t>(info.st_mtime);
    return 0;
}

const file_system_calls& default_file_calls() { return platform_calls; }

// Null puts the platform's calls back. Only the pointer is kept, so the replacement must outlive
// its use; the table returned can be passed in again to restore it.
const file_system_calls* set_file_calls(const file_system_calls* replacement)
{
    const file_system_calls* old = calls;
    calls = replacement ? replacement : &platform_calls;
    return old;
}
