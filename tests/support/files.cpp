// Helpers shared by the unit tests: temporary directories, the runtime data tree, files and text conversion.
#include "tests/support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& temp_dirs()
{
    static std::vector<std::string> dirs;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] {
            std::error_code ec;
            for (const auto& d : temp_dirs()) fs::remove_all(d, ec);
        });
    }
    return dirs;
}

std::string convert(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(text.size() * 4 + 16, '\0');
    char* in_ptr = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out_ptr = out.data();
    size_t out_left = out.size();
    size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - out_left);
    return out;
}

} // namespace

std::string runtime_lib_dir() { return std::string(DUSKDELVE_BINARY_DIR) + "/lib"; }

std::string source_dir() { return DUSKDELVE_SOURCE_DIR; }

std::string make_temp_dir()
{
    std::string pattern = (fs::temp_directory_path() / "duskdelve-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    std::string dir(buf.data());
    temp_dirs().push_back(dir);
    return dir;
}

bool copy_tree(const std::string& src, const std::string& dest)
{
    std::error_code ec;
    fs::create_directories(dest, ec);
    if (ec) return false;
    fs::copy(src, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::string copy_runtime_lib()
{
    std::string dest = make_temp_dir() + "/lib";
    if (!copy_tree(runtime_lib_dir(), dest)) std::abort();
    return dest;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool write_file(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << contents;
    return static_cast<bool>(out);
}

std::string utf8_to_sjis(const std::string& text) { return convert(text, "CP932", "UTF-8"); }

std::string sjis_to_utf8(const std::string& text) { return convert(text, "UTF-8", "CP932"); }
