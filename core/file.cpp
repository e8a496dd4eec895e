// File routines: path joining, text lines and raw descriptor I/O.
#include "core/file.h"

int join_path(char* buf, std::size_t size, const char*, const char*) { if (size) buf[0] = 0; return -1; }
int resolve_path(char* buf, std::size_t size, const char*) { if (size) buf[0] = 0; return -1; }
std::FILE* text_file_open(const char*, const char*) { return nullptr; }
int text_file_close(std::FILE*) { return -1; }
int read_text_line(std::FILE*, char* buf, std::size_t size) { if (size) buf[0] = 0; return 1; }
int write_text_line(std::FILE*, const char*) { return -1; }
int file_remove(const char*) { return -1; }
int file_rename(const char*, const char*) { return -1; }
int file_create(const char*, int) { return -1; }
int file_open_raw(const char*, int) { return -1; }
int file_seek_abs(int, std::int64_t) { return -1; }
int file_read_all(int, void*, std::size_t) { return -1; }
int file_write_all(int, const void*, std::size_t) { return -1; }
int file_close_raw(int) { return -1; }
int file_copy(const char*, const char*) { return 1; }
bool file_exists(const char*) { return false; }
int file_mod_time(const char*, std::int64_t*) { return -1; }
namespace { file_system_calls none{}; }
const file_system_calls& default_file_calls() { return none; }
const file_system_calls* set_file_calls(const file_system_calls*) { return &none; }
