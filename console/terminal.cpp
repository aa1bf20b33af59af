// The terminal end of the console: draws what changed in the grid before
// it waits, reads and decodes keys with a short wait, rings the bell for
// tones. The drawing's bytes come from the renderer; taking the terminal
// over and giving it back is the session's.
#include "console/terminal.h"

#include "console/console.h"
#include "console/descriptor_io.h"
#include "console/key_decoder.h"
#include "console/terminal_renderer.h"
#include "console/terminal_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int key_wait_ms = 20;
constexpr double ticks_per_second = 18.2;

// Milliseconds on the steady clock.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes all bytes to the terminal, ignoring a terminal that went away.
void send(int fd, std::string_view bytes) {
    write_all(fd, bytes.data(), bytes.size());
}

// Feeds the key reader what the terminal has sent, waiting up to a number
// of milliseconds for the first bytes; false when none came.
bool read_bytes(TerminalEnd& terminal, int wait_ms) {
    pollfd input{terminal.input_fd, POLLIN, 0};
    if (::poll(&input, 1, wait_ms) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = ::read(terminal.input_fd, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        request_end(SIGHUP); // the terminal is gone
        return false;
    }
    if (got < 0) {
        return false;
    }
    feed_key_bytes(terminal.keys, std::string_view(buffer, static_cast<std::size_t>(got)),
                   now_ms());
    return true;
}

// Lets a number of milliseconds pass; keys typed meanwhile are read with
// the times they came, so that an Esc and the key after it stay two keys.
void wait_reading_keys(TerminalEnd& terminal, std::int64_t milliseconds) {
    const std::int64_t wait_ends = now_ms() + milliseconds;
    for (std::int64_t now = now_ms(); now < wait_ends && !end_requested(); now = now_ms()) {
        read_bytes(terminal, static_cast<int>(wait_ends - now));
    }
}

} // namespace

// Sends what the renderer says has changed.
void draw_changes(Console& console) {
    send(console.terminal.output_fd, drawing_bytes(console, console.terminal));
}

// Draws what changed and returns the next key, waiting about 20 ms for
// one when none is waiting, longer only while a sequence's rest may come;
// "" when none came.
std::string terminal_read_key(Console& console) {
    TerminalEnd& terminal = console.terminal;
    act_on_signals(terminal);
    draw_changes(console);
    const std::int64_t wait_ends = now_ms() + key_wait_ms;
    for (;;) {
        read_bytes(terminal, 0);
        if (take_beep(terminal.keys)) {
            beep(console);
        }
        std::string key = take_key(terminal.keys, now_ms());
        if (!key.empty() && terminal.too_small) {
            // Keys would change what the user cannot see: they are dropped.
            drop_waiting_keys(terminal.keys);
            beep(console);
            return "";
        }
        if (!key.empty()) {
            return key;
        }
        const std::int64_t deadline = std::max(wait_ends, pending_decided_at(terminal.keys));
        const std::int64_t now = now_ms();
        if (end_requested() || now >= deadline) {
            break;
        }
        read_bytes(terminal, static_cast<int>(deadline - now));
    }
    act_on_signals(terminal);
    return "";
}

// Rings the bell and lets the tone's duration pass, unless the tone merges
// into the last one.
void terminal_tone(Console& console, int ticks) {
    draw_changes(console);
    const auto duration_ms = static_cast<std::int64_t>(ticks * 1000.0 / ticks_per_second);
    if (!tone_sounds(console.terminal.tones, now_ms(), duration_ms)) {
        return;
    }
    send(console.terminal.output_fd, "\a"); // bell
    wait_reading_keys(console.terminal, duration_ms);
}

// Shows what changed and lets the pause pass.
void terminal_pause(Console& console, double seconds) {
    draw_changes(console);
    wait_reading_keys(console.terminal, static_cast<std::int64_t>(seconds * 1000.0));
}
