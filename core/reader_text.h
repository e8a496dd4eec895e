// Text files written for a person to read on this system (the character dump
// and the screen dumps): their names and contents are in the encoding of the
// system's own text files, not the game's Shift-JIS. The contents of
// savefiles, preference and edit files keep their own encodings and do not
// come here; a savefile's name made from the character's name does.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The character set such files are written in: "UTF-8", "EUC-JP" or
// "Shift_JIS". It follows the locale's character set where that can hold
// Japanese, and is UTF-8 otherwise; on Windows it is always Shift_JIS.
const char* reader_charset();

// Shift-JIS text in the character set named (a name the system's converter
// knows, such as "UTF-8", "EUC-JP" or a locale's own CODESET); a byte that
// cannot be converted, or a lead byte without its trail byte, becomes '?'.
// Shift-JIS itself (under any of its names), a set the system cannot
// convert to and every set on Windows give the text unchanged.
std::string convert_from_sjis(const std::string& sjis, const char* charset);

// The other way: text in the character set named, as Shift-JIS, with '?'
// for what cannot be converted; unchanged under the same conditions.
std::string convert_to_sjis(const std::string& text, const char* charset);

// Shift-JIS text in reader_charset(), as convert_from_sjis converts it. File
// names the player gives or the game makes from the character's name are
// converted this way too, so the file system shows them as they are meant.
std::string to_reader_text(const std::string& sjis);
// A name or text in reader_charset() (a file name read from a directory, a
// path from the command line) as the game's Shift-JIS, to be shown.
std::string from_reader_text(const std::string& text);

// Opens a file to write for a person: the path is given in Shift-JIS (as the
// player typed it) and converted for the file system; what is written is
// converted as the file is closed. nullptr when the file cannot be created.
std::FILE* reader_file_open(const char* path);
// Converts and writes out what was written, and closes: 0 on success, 1 on
// any failure.
int reader_file_close(std::FILE* file);
// Whether the file a Shift-JIS path names exists.
bool reader_file_exists(const char* path);

// Closes reader files when they go out of scope.
struct reader_file_closer {
    void operator()(std::FILE* file) const { reader_file_close(file); }
};
