// A main terminal for tests of the input and message layers: keys are queued
// up front; when the game would block with nothing queued the input counts
// as closed (every read then gives escape).
#pragma once

#include "core/term.h"
#include "player/player.h"
#include "ui/input.h"
#include "ui/message.h"
#include "ui/options.h"
#include "world/game.h"

#include <gtest/gtest.h>
#include <deque>
#include <string>

struct GameFixture : ::testing::Test {
    terminal term{};
    static inline int events = 0;

    // Bursts of keys that arrive one at a time when the game blocks.
    static inline std::deque<std::string> bursts;

    static int extra(int code, int value)
    {
        if (code != TERM_XTRA_EVENT) return 0;
        events++;
        if (value && !bursts.empty()) {
            for (char c : bursts.front()) term_key_press(static_cast<unsigned char>(c));
            bursts.pop_front();
            return 0;
        }
        // Nothing more will come: report failure so a waiting read stops.
        return value ? -1 : 0;
    }

    // Keys (in text form) that arrive the next time the game waits.
    void burst(const char* text)
    {
        char bytes[512];
        escape_to_bytes(bytes, sizeof(bytes), text);
        bursts.emplace_back(bytes);
    }

    void SetUp() override
    {
        term_create(&term, 80, 24, 256);
        term.extra_hook = extra;
        term_windows[0] = &term;
        term_screen = &term;
        term_current = nullptr;
        term_activate(&term);
        term_clear();
        options_reset();
        init_messages();
        free_macros();
        free_keymaps();
        replay_reset();
        player = player_record{};
        input_closed = false;
        bursts.clear();
        pending_keys = nullptr;
        flush_requested = read_raw = read_poll = awaiting_command = in_macro = in_special = false;
        character_ready = true;
        screen_depth = 0;
        screen_busy = 0;
    }

    void TearDown() override
    {
        free_macros();
        free_keymaps();
        term_windows[0] = nullptr;
        term_screen = nullptr;
        term_destroy(&term);
        term_current = nullptr;
        character_ready = false;
        input_closed = false;
    }

    // Queues keys (in the text form of preference files, "\e", "^X" ...).
    void keys(const char* text)
    {
        char bytes[512];
        escape_to_bytes(bytes, sizeof(bytes), text);
        for (char* b = bytes; *b; b++) term_key_press(static_cast<unsigned char>(*b));
    }

    // Row y of the screen as Shift-JIS bytes, trailing blanks removed.
    std::string row(int y)
    {
        std::string s;
        for (int x = 0; x < term.width; x++) {
            std::uint8_t a, c;
            term_cell(x, y, &a, &c);
            s.push_back(c ? static_cast<char>(c) : ' ');
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};
