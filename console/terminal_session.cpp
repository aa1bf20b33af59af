// The terminal session: taking the terminal over (raw mode, the alternate
// screen, autowrap off), the signal handlers, and giving the terminal back
// as it was found on every way out. The terminal end that took the
// terminal over is its one owner: release_console gives it back with the
// last screen, the end's destructor on any other way out of main, and a
// fatal signal's handler from a restore string prepared in advance.
#include "console/terminal_session.h"

#include "console/console.h"
#include "console/descriptor_io.h"
#include "console/terminal_names.h"
#include "console/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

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

// Writes all bytes to the terminal, ignoring a terminal that went away.
void send(int fd, std::string_view bytes) {
    write_all(fd, bytes.data(), bytes.size());
}

// Gives the terminal back with async-signal-safe calls only (write_all
// makes nothing but write calls).
void restore_from_handler() {
    if (!prepared_restore.armed) {
        return;
    }
    write_all(prepared_restore.fd, prepared_restore.text, prepared_restore.length);
    ::tcsetattr(prepared_restore.fd, TCSADRAIN, &prepared_restore.mode);
    prepared_restore.armed = 0;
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
    forget_shown(terminal);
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

// Sends the give-back sequence, puts the terminal's mode back and prints
// the last screen; the handlers go, and the end holds no terminal any more.
void give_back(TerminalEnd& terminal, std::string_view last_screen) {
    if (!terminal.hold.held) {
        return;
    }
    send(terminal.output_fd, give_back_sequence);
    ::tcsetattr(terminal.input_fd, TCSADRAIN, &terminal.saved_mode);
    send(terminal.output_fd, last_screen);
    prepared_restore.armed = 0;
    remove_handlers();
    terminal.hold.held = false;
    terminal.output_fd = -1;
    terminal.input_fd = -1;
}

} // namespace

// Throws EndRequested when a signal has asked the program to end, so that
// long file reads end too.
void throw_if_end_requested() {
    if (end_signal != 0) {
        throw EndRequested(end_signal);
    }
}

// Whether a signal has asked the program to end.
bool end_requested() {
    return end_signal != 0;
}

// Asks the program to end as the signal would.
void request_end(int signal_number) {
    end_signal = signal_number;
}

// Acts on what the signal handlers saw.
void act_on_signals(TerminalEnd& terminal) {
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
        forget_shown(terminal);
        terminal.too_small = false;
    }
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
        throw TerminalUnfit("needs a terminal (" +
                            error_message(RunErrorNumber::device_unavailable) + ")");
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
        throw TerminalUnfit("needs a terminal (" +
                            error_message(RunErrorNumber::device_unavailable) + ")");
    }
    end_signal = 0;
    window_changed = 0;
    continued = 0;
    std::memcpy(prepared_restore.text, give_back_sequence.data(), give_back_sequence.size());
    prepared_restore.length = give_back_sequence.size();
    prepared_restore.fd = terminal.output_fd;
    prepared_restore.mode = terminal.saved_mode;
    install_handlers();
    take_over(terminal);
    terminal.hold.held = true;
    read_size(terminal);
    return console;
}

// Closes every file and gives the terminal back as it was found, with the
// last screen printed on it in the terminal's own colours; a file that
// fails to close is reported after the terminal is given back.
void release_console(Console& console) {
    std::exception_ptr failure;
    try {
        close_all_files(console);
    } catch (const RunError&) {
        failure = std::current_exception();
    }
    give_back(console.terminal, screen_text(console));
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The terminal given back without a last screen where release_console was
// not called.
TerminalEnd::~TerminalEnd() {
    give_back(*this, "");
}
