// The terminal end of the console: takes over the terminal (raw mode, the
// alternate screen, autowrap off), draws the cells that changed since the
// last drawing, reads and decodes keys with a short wait, rings the bell
// for tones, and gives the terminal back on every way out, signals too.
#include "console/terminal.h"

#include "code_page/code_page.h"
#include "console/console.h"
#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int key_wait_ms = 20;
constexpr double ticks_per_second = 18.2;

// What the terminal needs to be given back from inside a signal handler:
// prepared when the terminal is taken over, since a handler may not build it.
struct PreparedRestore {
    char text[96];
    std::size_t length;
    int fd;
    termios mode;
    volatile std::sig_atomic_t armed;
};

// Signal state, the only globals of the console: the handlers set them, the
// key wait reads them.
volatile std::sig_atomic_t end_signal = 0;
volatile std::sig_atomic_t window_changed = 0;
volatile std::sig_atomic_t continued = 0;
PreparedRestore prepared_restore{};

constexpr std::string_view take_over_sequence = "\x1b[?1049h" // alternate screen
                                                "\x1b[?7l"    // autowrap off
                                                "\x1b[0m"     // default colours
                                                "\x1b[2J";    // clear
constexpr std::string_view paste_on_sequence = "\x1b[?2004h"; // bracketed paste on
constexpr std::string_view mouse_on_sequence = "\x1b[?1000h"  // report button presses
                                               "\x1b[?1006h"; // in the SGR form
// Clears the screen as rows 2 to 25 and then row 1, leaving the cursor at
// home: never as a whole screen, which tmux (scroll-on-clear) and others
// would keep in the history of a terminal without an alternate screen.
constexpr std::string_view clear_keeping_no_history = "\x1b[2;1H" // row 2
                                                      "\x1b[J"    // clear to the end
                                                      "\x1b[H"    // cursor home
                                                      "\x1b[2K";  // clear row 1
// The screen is cleared in the default colours before the main screen comes
// back, so that a terminal without an alternate screen keeps none of the
// program's colours and shows its last screen only as printed afterwards.
constexpr std::string_view give_back_start = "\x1b[?1006l" // mouse reports off: SGR form
                                             "\x1b[?1000l" // and button presses
                                             "\x1b[?2004l" // bracketed paste off
                                             "\x1b[?2026l" // end any synchronized update
                                             "\x1b[0m";    // default colours
constexpr std::string_view give_back_end = "\x1b[?7h"      // autowrap on
                                           "\x1b[?25h"     // cursor shown
                                           "\x1b[?1049l";  // main screen back
constexpr auto give_back_bytes = [] {
    std::array<char,
               give_back_start.size() + clear_keeping_no_history.size() + give_back_end.size()>
        bytes{};
    auto at = std::copy(give_back_start.begin(), give_back_start.end(), bytes.begin());
    at = std::copy(clear_keeping_no_history.begin(), clear_keeping_no_history.end(), at);
    std::copy(give_back_end.begin(), give_back_end.end(), at);
    return bytes;
}();
constexpr std::string_view give_back_sequence(give_back_bytes.data(), give_back_bytes.size());
static_assert(give_back_sequence.size() <= sizeof PreparedRestore::text);

// Milliseconds on the steady clock.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes all bytes to the terminal, ignoring a terminal that went away.
void send(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Gives the terminal back with async-signal-safe calls only.
void restore_from_handler() {
    if (!prepared_restore.armed) {
        return;
    }
    std::size_t done = 0;
    while (done < prepared_restore.length) {
        const ssize_t written = ::write(prepared_restore.fd, prepared_restore.text + done,
                                        prepared_restore.length - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    ::tcsetattr(prepared_restore.fd, TCSADRAIN, &prepared_restore.mode);
    prepared_restore.armed = 0;
}

// At exit: a program that ends without release_console still gives the
// terminal back.
extern "C" void restore_at_exit() {
    restore_from_handler();
}

// A signal whose default ends the process: the key wait ends the run.
extern "C" void on_end_signal(int signal_number) {
    end_signal = signal_number;
}

// SIGWINCH: the key wait reads the new size and draws afresh.
extern "C" void on_window_change(int) {
    window_changed = 1;
}

// SIGCONT: the key wait takes the terminal over again.
extern "C" void on_continue(int) {
    continued = 1;
}

// SIGSEGV, SIGABRT and the like: give the terminal back and die of the signal.
extern "C" void on_fatal_signal(int signal_number) {
    restore_from_handler();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void install(int signal_number, void (*handler)(int), int flags); // defined below

// SIGTSTP: give the terminal back, stop, and have the key wait take the
// terminal over again after SIGCONT.
extern "C" void on_stop(int signal_number) {
    const int saved_errno = errno;
    restore_from_handler();
    std::signal(signal_number, SIG_DFL);
    sigset_t stop_set;
    sigemptyset(&stop_set);
    sigaddset(&stop_set, signal_number);
    sigprocmask(SIG_UNBLOCK, &stop_set, nullptr);
    std::raise(signal_number);
    install(signal_number, on_stop, SA_RESTART);
    continued = 1;
    errno = saved_errno;
}

constexpr int end_signals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                               SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE};
constexpr int fatal_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Installs a handler with every other signal blocked while it runs.
void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    sigdelset(&action.sa_mask, signal_number);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

// Installs the console's signal handlers.
void install_handlers() {
    for (int signal_number : end_signals) {
        install(signal_number, on_end_signal, 0); // no SA_RESTART: poll returns at once
    }
    for (int signal_number : fatal_signals) {
        install(signal_number, on_fatal_signal, SA_RESETHAND | SA_NODEFER);
    }
    install(SIGTSTP, on_stop, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
    install(SIGWINCH, on_window_change, SA_RESTART);
    // A write past the file size limit fails with EFBIG, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

// Puts the default signal handling back.
void remove_handlers() {
    for (int signal_number : end_signals) {
        std::signal(signal_number, SIG_DFL);
    }
    for (int signal_number : fatal_signals) {
        std::signal(signal_number, SIG_DFL);
    }
    for (int signal_number : {SIGTSTP, SIGCONT, SIGWINCH, SIGXFSZ}) {
        std::signal(signal_number, SIG_DFL);
    }
}

// The terminal's mode for the programs: bytes one at a time, no echo, no
// signals from keys (Ctrl-C is key 3), no output processing.
termios raw_mode(termios mode) {
    mode.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    mode.c_cflag |= CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// Forgets what the terminal shows, so that the next drawing sends every cell
// and the cursor's place and the colours again.
void invalidate(TerminalEnd& terminal) {
    terminal.shown_cells.clear();
    terminal.shown_row = 0;
    terminal.shown_col = 0;
    terminal.shown_attr = -1;
}

// Puts the terminal in raw mode on the alternate screen; everything is
// drawn afresh at the next drawing.
void take_over(TerminalEnd& terminal) {
    const termios raw = raw_mode(terminal.saved_mode);
    ::tcsetattr(terminal.input_fd, TCSADRAIN, &raw);
    send(terminal.output_fd, take_over_sequence);
    if (terminal.mouse_claimed) {
        send(terminal.output_fd, paste_on_sequence);
    }
    if (terminal.mouse_on) {
        send(terminal.output_fd, mouse_on_sequence);
    }
    prepared_restore.armed = 1;
    invalidate(terminal);
    terminal.shown_cursor_visible = true; // as the shell leaves it
}

// Reads the terminal's size.
void read_size(TerminalEnd& terminal) {
    winsize size{};
    if (::ioctl(terminal.output_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        terminal.width = size.ws_col;
        terminal.height = size.ws_row;
    } else {
        terminal.width = screen_cols;
        terminal.height = screen_rows;
    }
}

// PC colour numbers 0-7 as ANSI colour numbers.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The grey level (0-255) a composite monochrome monitor shows for each of
// the 16 colours.
constexpr int grey_of_pc[16] = {0,  19,  100, 119, 51,  70,  101, 170,
                                85, 114, 185, 199, 135, 155, 236, 255};

// The 256-colour palette's nearest grey to a level.
int grey_index(int level) {
    if (level < 4) {
        return 16; // black
    }
    if (level > 246) {
        return 231; // white
    }
    return 232 + std::min(23, std::max(0, (level - 8 + 5) / 10));
}

// A drawing style: the adapter and colour burst that decide how attributes look.
int style_of(const Console& console) {
    return console.adapter == Adapter::monochrome ? 0 : console.colour_burst ? 1 : 2;
}

// Whether a monochrome adapter shows an attribute's characters at all.
bool mono_visible(std::uint8_t attr) {
    return (attr & 0x77) != 0; // black on black shows nothing
}

// An attribute's look in a drawing style, as the SGR parameters that make it.
struct Look {
    std::string colours; // foreground and background parameters, "" on monochrome
    bool reverse = false;
    bool underline = false;
    bool bold = false;
    bool blink = false;
};

// The look of an attribute in a drawing style.
Look look_of(std::uint8_t attr, int style) {
    const int fg = attr & 15;
    const int bg = (attr >> 4) & 7;
    Look look;
    look.blink = (attr & 128) != 0;
    if (style == 0) {
        look.reverse = bg == 7 && (fg & 7) == 0;
        look.underline = !look.reverse && (fg & 7) == 1;
        look.bold = (fg & 8) != 0;
    } else if (style == 1) {
        look.colours = std::to_string(fg < 8 ? 30 + ansi_of_pc[fg] : 90 + ansi_of_pc[fg - 8]) +
                       ";" + std::to_string(40 + ansi_of_pc[bg]);
    } else {
        look.colours = "38;5;" + std::to_string(grey_index(grey_of_pc[fg])) + ";48;5;" +
                       std::to_string(grey_index(grey_of_pc[bg]));
    }
    return look;
}

// The SGR parameters, each after a ';', that turn one look's attributes
// into another's; from a look without any, those that set them.
std::string flag_changes(const Look& from, const Look& to) {
    std::string parameters;
    for (const auto& [was, is, on, off] : {std::tuple{from.reverse, to.reverse, ";7", ";27"},
                                           std::tuple{from.underline, to.underline, ";4", ";24"},
                                           std::tuple{from.bold, to.bold, ";1", ";22"},
                                           std::tuple{from.blink, to.blink, ";5", ";25"}}) {
        if (was != is) {
            parameters += is ? on : off;
        }
    }
    return parameters;
}

// The shortest SGR sequence from the attribute in effect (-1 when unknown)
// to another: a reset and the whole look, or only what differs.
std::string sgr_change(int from_attr, std::uint8_t attr, int style) {
    const Look to = look_of(attr, style);
    const std::string reset =
        "\x1b[0" + (to.colours.empty() ? "" : ";" + to.colours) + flag_changes(Look{}, to) + "m";
    if (from_attr < 0) {
        return reset;
    }
    const Look from = look_of(static_cast<std::uint8_t>(from_attr), style);
    std::string parameters;
    if (from.colours != to.colours) {
        parameters += ";" + to.colours;
    }
    parameters += flag_changes(from, to);
    if (parameters.empty()) {
        return ""; // the two look the same
    }
    const std::string change = "\x1b[" + parameters.substr(1) + "m";
    return change.size() < reset.size() ? change : reset;
}

// A move of the cursor by a distance along one axis: CSI n final, the count
// left out when it is 1.
std::string relative_move(int distance, char final_byte) {
    const int steps = std::abs(distance);
    return "\x1b[" + (steps == 1 ? std::string() : std::to_string(steps)) + final_byte;
}

// The shortest move of the terminal's cursor from where it stands (row or
// column 0 when unknown) to a 1-based row and column, in the moves every
// VT100 descendant knows; "" when it is there.
std::string cursor_move(int from_row, int from_col, int row, int col) {
    if (from_row == row && from_col == col) {
        return "";
    }
    if (col == 1 && from_row == row) {
        return "\r"; // carriage return
    }
    if (col == 1 && from_row != 0 && row == from_row + 1) {
        return "\r\n"; // carriage return, line feed
    }
    std::string move = "\x1b[" +
                       (row == 1 && col == 1 ? std::string()
                        : col == 1           ? std::to_string(row)
                                             : std::to_string(row) + ";" + std::to_string(col)) +
                       "H"; // CUP
    if (from_row != row) {
        if (from_row != 0 && from_col == col) {
            const std::string along =
                relative_move(row - from_row, row > from_row ? 'B' : 'A'); // down or up
            if (along.size() < move.size()) {
                move = along;
            }
        }
        return move;
    }
    if (from_col != 0) {
        const std::string along =
            relative_move(col - from_col, col > from_col ? 'C' : 'D'); // forward or back
        if (along.size() < move.size()) {
            move = along;
        }
    }
    return move;
}

// Shows the request to enlarge a terminal that is too small for the grid.
void draw_enlarge_request(TerminalEnd& terminal) {
    std::string request = "Please enlarge the terminal to 80 x 25 (it is " +
                          std::to_string(terminal.width) + " x " + std::to_string(terminal.height) +
                          ")";
    request.resize(std::min<std::size_t>(request.size(), static_cast<std::size_t>(terminal.width)));
    // Default colours, a clear that ends at home, the request.
    send(terminal.output_fd, "\x1b[0m" + std::string(clear_keeping_no_history) + request);
    invalidate(terminal);
}

} // namespace

// The SGR change between two attributes, for drawings kept outside the
// terminal (pictures of a screen as text).
std::string sgr_attribute_change(int from_attr, std::uint8_t attr, int style) {
    return sgr_change(from_attr, attr, style);
}

// Throws EndRequested when a signal has asked the program to end, so that
// long file reads end too.
void throw_if_end_requested() {
    if (end_signal != 0) {
        throw EndRequested(end_signal);
    }
}

namespace {

// Acts on what the signal handlers saw: an end request, a size change, a
// continue after a stop.
void handle_signals(Console& console) {
    TerminalEnd& terminal = console.terminal;
    throw_if_end_requested();
    if (continued != 0) {
        continued = 0;
        take_over(terminal);
        read_size(terminal);
        terminal.too_small = false;
    }
    if (window_changed != 0) {
        window_changed = 0;
        read_size(terminal);
        invalidate(terminal);
        terminal.too_small = false;
    }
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
        end_signal = SIGHUP; // the terminal is gone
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
    for (std::int64_t now = now_ms(); now < wait_ends && end_signal == 0; now = now_ms()) {
        read_bytes(terminal, static_cast<int>(wait_ends - now));
    }
}

// Whether a terminal of this TERM can place the cursor. Known without a
// terminal database: an unset or empty TERM, dumb, and the printing
// terminals' names cannot; every other name is taken to speak ECMA-48.
bool terminal_places_cursor(const char* term) {
    if (term == nullptr) {
        return false;
    }
    const std::string_view name = term;
    for (const std::string_view cannot :
         {"", "dumb", "unknown", "lpr", "printer", "glasstty", "tty33", "tty37", "tty43"}) {
        if (name == cannot) {
            return false;
        }
    }
    return true;
}

} // namespace

// Whether a terminal can show colours, from its TERM and COLORTERM.
bool terminal_has_colour(const char* term, const char* colorterm) {
    const std::string name = term ? term : "";
    if (name.empty() || name == "dumb" || name.find("mono") != std::string::npos ||
        name.ends_with("-m")) {
        return false;
    }
    if (colorterm && *colorterm) {
        return true;
    }
    for (const char* family :
         {"color",     "xterm", "screen",  "tmux",    "linux",   "kitty",  "rxvt",
          "alacritty", "foot",  "wezterm", "konsole", "gnome",   "putty",  "vte",
          "st-",       "ansi",  "cygwin",  "iterm",   "contour", "ghostty"}) {
        if (name.find(family) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether a terminal reports the mouse, from its TERM: the xterm family
// and the terminals that follow it (tmux, GNU screen, rxvt, kitty, foot,
// alacritty, wezterm, VTE, konsole, PuTTY); not the Linux console, not
// vt100 or vt220.
bool terminal_reports_mouse(const char* term) {
    const std::string_view name = term ? term : "";
    for (const std::string_view family :
         {"xterm", "tmux", "screen", "rxvt", "kitty", "foot", "alacritty", "wezterm", "vte",
          "gnome", "konsole", "putty", "mintty", "contour", "ghostty", "st-"}) {
        if (name.starts_with(family)) {
            return true;
        }
    }
    return false;
}

// Asks for clicks, once, where the terminal claims to report them.
void use_mouse(Console& console) {
    TerminalEnd& terminal = console.terminal;
    if (console.scripted || !terminal.mouse_claimed || terminal.mouse_on) {
        return;
    }
    terminal.mouse_on = true;
    send(terminal.output_fd, mouse_on_sequence);
}

// Takes over the terminal on standard input and output.
Console terminal_console() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw TerminalUnfit("needs a terminal (" + error_message(68) + ")");
    }
    const char* term = std::getenv("TERM");
    if (!terminal_places_cursor(term)) {
        throw TerminalUnfit("needs a terminal that can place the cursor (" +
                            (term ? "TERM is '" + std::string(term) + "'" : "TERM is not set") +
                            ")");
    }
    Console console;
    console.scripted = false;
    set_up_machine(console, terminal_has_colour(term, std::getenv("COLORTERM")));
    TerminalEnd& terminal = console.terminal;
    terminal.input_fd = STDIN_FILENO;
    terminal.output_fd = STDOUT_FILENO;
    terminal.mouse_claimed = terminal_reports_mouse(term);
    if (::tcgetattr(terminal.input_fd, &terminal.saved_mode) != 0) {
        throw TerminalUnfit("needs a terminal (" + error_message(68) + ")");
    }
    end_signal = 0;
    window_changed = 0;
    continued = 0;
    std::memcpy(prepared_restore.text, give_back_sequence.data(), give_back_sequence.size());
    prepared_restore.length = give_back_sequence.size();
    prepared_restore.fd = terminal.output_fd;
    prepared_restore.mode = terminal.saved_mode;
    [[maybe_unused]] static const bool restore_registered = std::atexit(restore_at_exit) == 0;
    install_handlers();
    take_over(terminal);
    read_size(terminal);
    return console;
}

// Closes every file and gives the terminal back as it was found, with the
// last screen printed on it in the terminal's own colours.
void release_console(Console& console) {
    TerminalEnd& terminal = console.terminal;
    const bool had_terminal = !console.scripted && terminal.output_fd >= 0;
    struct GiveBack {
        TerminalEnd& terminal;
        bool active;
        const Console& console;
        ~GiveBack() {
            if (!active) {
                return;
            }
            send(terminal.output_fd, give_back_sequence);
            ::tcsetattr(terminal.input_fd, TCSADRAIN, &terminal.saved_mode);
            send(terminal.output_fd, screen_text(console));
            prepared_restore.armed = 0;
            remove_handlers();
            terminal.output_fd = -1;
            terminal.input_fd = -1;
        }
    } give_back{terminal, had_terminal, console};
    close_all_files(console);
}

// Gives the terminal back if main has not; a file that fails to close on
// this way out has nobody left to report it to.
ConsoleGuard::~ConsoleGuard() {
    try {
        release_console(console);
    } catch (const RunError&) {
    }
}

// Sends the cells that changed since the last drawing, then the cursor, with
// nothing the terminal already has: no colours that are in effect, no move
// to where its cursor stands. A change of more than two cells is one
// synchronized update with the cursor hidden.
void draw_changes(Console& console) {
    TerminalEnd& terminal = console.terminal;
    if (terminal.width < screen_cols || terminal.height < screen_rows) {
        if (!terminal.too_small) {
            draw_enlarge_request(terminal);
            terminal.too_small = true;
        }
        return;
    }
    std::string cells;
    const int style = style_of(console);
    if (terminal.too_small || terminal.shown_cells.empty() || style != terminal.shown_style) {
        invalidate(terminal);
        cells += "\x1b[0m"; // default colours
        cells += clear_keeping_no_history;
        terminal.shown_cells.assign(screen_rows * screen_cols, 0xFFFF);
        terminal.shown_style = style;
        terminal.too_small = false;
    }
    int changed = 0;
    int at_row = terminal.shown_row;
    int at_col = terminal.shown_col;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            const Cell cell = console.grid[row - 1][col - 1];
            const auto packed = static_cast<std::uint16_t>(cell.ch | cell.attr << 8);
            std::uint16_t& shown = terminal.shown_cells[(row - 1) * screen_cols + col - 1];
            if (shown == packed) {
                continue;
            }
            shown = packed;
            ++changed;
            cells += cursor_move(at_row, at_col, row, col);
            if (cell.attr != terminal.shown_attr) {
                cells += sgr_change(terminal.shown_attr, cell.attr, style);
                terminal.shown_attr = cell.attr;
            }
            const bool visible = style != 0 || mono_visible(cell.attr);
            cells += glyph_utf8(visible ? cell.ch : ' ');
            at_row = row;
            at_col = col < screen_cols ? col + 1 : 0; // without autowrap it stays: taken as unknown
        }
    }
    const bool many = changed > 2;
    std::string frame;
    if (many && terminal.shown_cursor_visible) {
        frame += "\x1b[?25l"; // cursor hidden while drawing
        terminal.shown_cursor_visible = false;
    }
    frame += cells;
    frame += cursor_move(at_row, at_col, console.row, console.col);
    if (terminal.shown_cursor_visible != console.cursor_visible) {
        frame += console.cursor_visible ? "\x1b[?25h" : "\x1b[?25l"; // cursor shown or hidden
    }
    terminal.shown_row = console.row;
    terminal.shown_col = console.col;
    terminal.shown_cursor_visible = console.cursor_visible;
    if (frame.empty()) {
        return;
    }
    send(terminal.output_fd, many ? "\x1b[?2026h" + frame + "\x1b[?2026l" // one synchronized update
                                  : frame);
}

// Draws what changed and returns the next key, waiting about 20 ms for
// one when none is waiting, longer only while a sequence's rest may come;
// "" when none came.
std::string terminal_read_key(Console& console) {
    TerminalEnd& terminal = console.terminal;
    handle_signals(console);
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
        if (end_signal != 0 || now >= deadline) {
            break;
        }
        read_bytes(terminal, static_cast<int>(deadline - now));
    }
    handle_signals(console);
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
