// Helpers shared by the unit tests: temporary directories and the runtime data tree.
#pragma once

#include <string>

// The runtime data tree the build produced (text converted to code page 932).
std::string runtime_lib_dir();

// The source tree's root.
std::string source_dir();

// A fresh, empty temporary directory, removed when the test program that
// made it ends: at exit, on a signal that ends it (which then goes on to end
// it as before) and on a sanitizer's report. A forked child removes only its
// own. Directories of test programs that died without any of these (killed
// outright) are removed the next time a directory is made.
std::string make_temp_dir();

// Copies a directory tree (files and folders) into dest, which is created.
// Returns false on any failure.
bool copy_tree(const std::string& src, const std::string& dest);

// A copy of the runtime data tree in a fresh temporary directory, so that a
// test may write caches, saves and dumps without touching the build's tree.
std::string copy_runtime_lib();

// Reads a whole file (empty on failure) and writes one (false on failure).
std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& contents);

// Converts UTF-8 test text to code page 932 and back (for building fixtures
// and reading snapshots); an unconvertible text gives an empty result.
std::string utf8_to_sjis(const std::string& text);
std::string sjis_to_utf8(const std::string& text);
