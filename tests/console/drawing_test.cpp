// The terminal end's drawing, as the bytes the renderer gives: the first
// drawing sends every cell, later ones only the cells that changed, every
// code as its glyph and the colours mapped from PC to ANSI numbers, and the
// request to enlarge a small terminal; and its key reading from a pipe.
#include "console/console.h"
#include "console/terminal_renderer.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A console of an 80 x 25 terminal whose drawing is read as bytes, with a
// pipe for its output while it reads keys.
struct PipeConsole {
    PipeConsole() {
        EXPECT_EQ(::pipe(fds), 0);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        console = scripted_console({});
        console.scripted = false;
        console.terminal.output_fd = fds[1];
        console.terminal.width = 80;
        console.terminal.height = 25;
    }
    ~PipeConsole() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // What the drawing sends.
    std::string drawn() { return drawing_bytes(console, console.terminal); }
    // What the terminal end wrote to its output, a drawing of what changed last.
    std::string sent() {
        draw_changes(console);
        std::string bytes;
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }
    int fds[2] = {-1, -1};
    Console console;
};

TEST(Drawing, SendsOnlyWhatChanged) {
    PipeConsole pipe;
    set_color(pipe.console, 1, 7);
    clear_screen(pipe.console);
    const std::string first = pipe.drawn();
    EXPECT_NE(first.find("\x1b[0;34;47m"), std::string::npos); // blue on light grey
    EXPECT_NE(first.find("\x1b[?2026h"), std::string::npos);
    EXPECT_EQ(pipe.drawn(), "");

    write_cell(pipe.console, 25, 80, 27, 0x9E); // blinking yellow on blue
    locate(pipe.console, 3, 4, 0);
    // One cell: no synchronized update, only the colours that differ.
    EXPECT_EQ(pipe.drawn(), "\x1b[25;80H\x1b[93;44;5m\u2190\x1b[3;4H\x1b[?25l");
    write_cell(pipe.console, 3, 4, 'a', 0x9E);
    write_cell(pipe.console, 3, 5, 'b', 0x9E);
    locate(pipe.console, 3, 6, 1);
    EXPECT_EQ(pipe.drawn(), "ab\x1b[?25h"); // the cursor already stands there, colours in effect
    write_cell(pipe.console, 4, 1, 'c', 0x1E);
    write_cell(pipe.console, 4, 2, 'd', 0x1E);
    write_cell(pipe.console, 5, 1, 'e', 0x1E);
    EXPECT_EQ(pipe.drawn(), "\x1b[?2026h\x1b[?25l\r\n\x1b[25mcd\r\ne\x1b[3;6H\x1b[?25h\x1b[?2026l");
}

TEST(Drawing, MonochromeAndGreyShades) {
    PipeConsole pipe;
    pipe.drawn();
    set_adapter(pipe.console, Adapter::monochrome);
    write_cell(pipe.console, 1, 1, 'u', 0x09);
    write_cell(pipe.console, 1, 2, 'r', 0x70);
    write_cell(pipe.console, 1, 3, 'h', 0x00);
    const std::string mono = pipe.drawn();
    EXPECT_NE(mono.find("\x1b[0;4;1mu"), std::string::npos);
    EXPECT_NE(mono.find("\x1b[0;7mr"), std::string::npos);
    EXPECT_NE(mono.find("\x1b[0m "), std::string::npos); // black on black shows nothing
    set_adapter(pipe.console, Adapter::colour);
    set_text_mode(pipe.console, false);
    const std::string grey = pipe.drawn();
    EXPECT_NE(grey.find("38;5;248;48;5;16m"), std::string::npos); // light grey on black
}

// A terminal smaller than 80 x 25 gets the request once, in the default
// colours on a screen cleared row by row; grown large enough, it gets every
// cell again.
TEST(Drawing, SmallTerminalGetsTheEnlargeRequestOnce) {
    PipeConsole pipe;
    pipe.drawn();
    pipe.console.terminal.width = 40;
    pipe.console.terminal.height = 10;
    EXPECT_EQ(pipe.drawn(),
              "\x1b[0m\x1b[2;1H\x1b[J\x1b[H\x1b[2KPlease enlarge the terminal to 80 x 25 (");
    write_cell(pipe.console, 1, 1, 'x', 7);
    EXPECT_EQ(pipe.drawn(), "");
    pipe.console.terminal.width = 80;
    pipe.console.terminal.height = 25;
    const std::string again = pipe.drawn();
    const std::string start = "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[2;1H\x1b[J\x1b[H\x1b[2K\x1b[H\x1b[0;37;40mx";
    EXPECT_EQ(again.substr(0, start.size()), start);
    EXPECT_EQ(std::count(again.begin(), again.end(), ' '), 80 * 25 - 1);
}

// A key held down while the program is busy: every key waits and comes
// out, the sequence that a full read cuts in two too, without a beep.
TEST(TerminalKeys, HeldDownKeyWaitsWhole) {
    PipeConsole pipe;
    int keys[2] = {-1, -1};
    ASSERT_EQ(::pipe(keys), 0);
    ::fcntl(keys[1], F_SETPIPE_SZ, 1 << 16);
    std::string held_down;
    for (int n = 0; n < 1366; ++n) {
        held_down += "\x1b[B"; // Down, 4098 bytes: more than one read takes
    }
    ASSERT_EQ(::write(keys[1], held_down.data(), held_down.size()),
              static_cast<ssize_t>(held_down.size()));
    pipe.console.terminal.input_fd = keys[0];
    for (int n = 0; n < 1366; ++n) {
        ASSERT_EQ(read_key(pipe.console), extended_key(80)) << n;
    }
    EXPECT_EQ(read_key(pipe.console), "");
    const std::string sent = pipe.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 0);
    ::close(keys[0]);
    ::close(keys[1]);
}

// Ten beeps in a row ring the terminal's bell once, and a beep after a
// pause rings it again.
TEST(TerminalTones, BeepsInARowRingOnce) {
    PipeConsole pipe;
    pipe.sent();
    for (int n = 0; n < 10; ++n) {
        beep(pipe.console);
    }
    EXPECT_EQ(pipe.sent(), "\a");
    sleep_seconds(pipe.console, 0.3);
    beep(pipe.console);
    EXPECT_EQ(pipe.sent(), "\a");
}

} // namespace

namespace {

// Mouse reports are asked for only from a terminal that claims them, once;
// a click read from the terminal is the click key with its cell.
TEST(TerminalMouse, AskedForOnlyWhereClaimedAndReadAsClicks) {
    PipeConsole pipe;
    pipe.sent();
    use_mouse(pipe.console);
    EXPECT_EQ(pipe.sent(), "");
    pipe.console.terminal.mouse_claimed = true;
    use_mouse(pipe.console);
    use_mouse(pipe.console);
    EXPECT_EQ(pipe.sent(), "\x1b[?1000h\x1b[?1006h");

    int keys[2] = {-1, -1};
    ASSERT_EQ(::pipe(keys), 0);
    const std::string clicks = "\x1b[<0;10;5M\x1b[<0;10;5mx";
    ASSERT_EQ(::write(keys[1], clicks.data(), clicks.size()), static_cast<ssize_t>(clicks.size()));
    pipe.console.terminal.input_fd = keys[0];
    EXPECT_EQ(read_key(pipe.console), extended_key(240));
    EXPECT_EQ(pipe.console.mouse_row, 5);
    EXPECT_EQ(pipe.console.mouse_col, 10);
    EXPECT_EQ(read_key(pipe.console), "x");
    ::close(keys[0]);
    ::close(keys[1]);
}

} // namespace
