// Helpers for the edit-file compiler tests: the fixture data tree, compiling
// a piece of edit text against the fixture limits, and capturing messages.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <initializer_list>

#include "core/paths.h"
#include "data/info.h"
#include "data/init.h"
#include "data/limits.h"
#include "tests/support/files.h"

namespace edit_fixture {

// The UTF-8 fixture edit files kept with the tests.
inline std::string fixture_dir() { return source_dir() + "/tests/fixtures/edit"; }

// A fresh data tree holding the fixture files converted to code page 932 in
// edit/jp and an empty data/jp; returns the tree's root.
inline std::string make_fixture_lib()
{
    namespace fs = std::filesystem;
    std::string root = make_temp_dir() + "/lib";
    fs::create_directories(root + "/edit/jp");
    fs::create_directories(root + "/data/jp");
    for (const auto& entry : fs::directory_iterator(fixture_dir())) {
        std::string text = utf8_to_sjis(read_file(entry.path().string()));
        if (text.empty() || !write_file(root + "/edit/jp/" + entry.path().filename().string(), text))
            ADD_FAILURE() << "cannot convert fixture " << entry.path();
    }
    return root;
}

// Messages written through the info message hook while a capture is alive
// (as Shift-JIS bytes: string literals in the tests are Shift-JIS too).
struct message_capture {
    static inline std::vector<std::string>* sink = nullptr;
    static inline int flushes = 0;
    std::vector<std::string> messages;

    message_capture()
    {
        sink = &messages;
        flushes = 0;
        set_info_message_hooks([](const char* text) { sink->push_back(text); },
                               [] { flushes++; });
    }
    ~message_capture()
    {
        set_info_message_hooks(nullptr, nullptr);
        sink = nullptr;
    }
    message_capture(const message_capture&) = delete;
    message_capture& operator=(const message_capture&) = delete;
};

// Loads the fixture limits from text (no files), replacing any loaded limits.
inline void use_fixture_limits()
{
    prepare_edit_file(edit_file(EDIT_LIMITS));
    std::string text = utf8_to_sjis(read_file(fixture_dir() + "/limits.txt"));
    char line[edit_line_size];
    int err = compile_info_text(text.data(), text.size(), &limits_head, line, sizeof line);
    ASSERT_EQ(err, 0) << "fixture limits: " << line;
    limits = static_cast<const limits_entry*>(limits_head.records);
}

// The outcome of compiling a piece of text.
struct compiled {
    int error;
    int line;         // error_line after the run
    int record;       // error_record after the run
    std::string text; // the line as parsed
};

// Compiles "V:0.5.2\n" + body into the file's header after sizing it from the
// limits. The body is Shift-JIS already (the tests' literals are compiled to
// code page 932).
inline compiled compile_body(edit_file_id id, const std::string& body, bool with_version = true)
{
    const edit_file_step& file = edit_file(id);
    prepare_edit_file(file);
    std::string text = (with_version ? "V:0.5.2\n" : "") + body;
    char line[edit_line_size];
    int err = compile_info_text(text.data(), text.size(), file.head, line, sizeof line);
    return {err, error_line, error_record, line};
}

// The record of type T at index i of a compiled header.
template <typename T>
const T& record(const info_header& head, int i)
{
    return static_cast<const T*>(head.records)[i];
}

// A compiled name or text.
inline std::string name_at(const info_header& head, std::uint32_t offset)
{
    return info_name(head, offset);
}
inline std::string text_at(const info_header& head, std::uint32_t offset)
{
    return info_text(head, offset);
}

// A bad-line case: the body and the error it must give.
struct bad_case {
    const char* body;
    int error;
};

// Compiles each bad body alone and checks the error it gives; frees the
// header afterwards.
inline void expect_errors(edit_file_id id, std::initializer_list<bad_case> cases)
{
    for (const auto& c : cases) {
        compiled r = compile_body(id, c.body);
        EXPECT_EQ(r.error, c.error) << c.body;
    }
    free_info_header(edit_file(id).head);
}

} // namespace edit_fixture
