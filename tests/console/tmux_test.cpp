// The terminal end in a real terminal: console_probe runs in a tmux
// session, gets keys through send-keys, and must show them as the right key
// strings and give the terminal back when it ends, normally or on SIGTERM.
#include "test_support.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Whether tmux can be run here.
bool have_tmux() {
    return command_output("command -v tmux").find("tmux") != std::string::npos;
}

// Starts a shell script, kept in the folder, in a tmux session of its own.
TmuxSession start_script(const std::string& name, const TempFolder& folder,
                         const std::string& script) {
    write_file(folder.path / "run.sh", script);
    return TmuxSession(name, "sh " + (folder.path / "run.sh").string());
}

// Runs the probe from a script that notes the terminal's line settings
// before and after it, then says how the probe ended.
std::string probe_script(const TempFolder& folder, const std::string& probe_command) {
    const std::string before = (folder.path / "stty-before").string();
    const std::string after = (folder.path / "stty-after").string();
    return "stty -g > " + before + "\n" + probe_command + "\nstatus=$?\nstty -g > " + after +
           "\necho probe-ended-$status\nsleep 60\n";
}

// Whether the terminal is given back in every way: line settings as they
// were, autowrap on, mouse reports off, the cursor shown, the main screen back.
testing::AssertionResult given_back(const TmuxSession& session, const TempFolder& folder) {
    if (!session.terminal_restored()) {
        return testing::AssertionFailure() << "alternate screen or hidden cursor left";
    }
    if (session.tmux("display -p '#{wrap_flag}'") != "1\n") {
        return testing::AssertionFailure() << "autowrap left off";
    }
    if (session.tmux("display -p '#{mouse_any_flag}'") != "0\n") {
        return testing::AssertionFailure() << "mouse reports left on";
    }
    const std::string before = file_bytes(folder.path / "stty-before");
    const std::string after = file_bytes(folder.path / "stty-after");
    if (before.empty() || before != after) {
        return testing::AssertionFailure() << "line settings " << before << " became " << after;
    }
    return testing::AssertionSuccess();
}

struct SentKey {
    const char* tmux_key; // send-keys name, or literal text after "-l "
    const char* shown;    // what the probe shows after "Last key: "
};

TEST(Tmux, ProbeShowsDecodedKeysAndGivesTheTerminalBack) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const TempFolder folder("console_probe_keys");
    const TmuxSession session =
        start_script("console_probe_keys", folder, probe_script(folder, CONSOLE_PROBE_PATH));
    ASSERT_TRUE(session.wait_for("Esc twice ends"));
    const SentKey keys[] = {
        {"F1", "{F1}   codes: 0 59"},
        {"F10", "{F10}"},
        {"S-F1", "{Shift-F1}"},
        {"C-F9", "{Ctrl-F9}"},
        {"M-F10", "{Alt-F10}"},
        {"M-e", "{Alt-E}"},
        {"M-c", "{Alt-C}"},
        {"M-3", "{Alt-3}"},
        {"C-Right", "{Ctrl-Right}"},
        {"C-NPage", "{Ctrl-PgDn}"},
        {"Up", "{Up}"},
        {"IC", "{Ins}"},
        {"DC", "{Del}"},
        {"M-O Up", "{Up}"}, // the Esc of Up is not taken into Alt-O
        {"BSpace", "{Backspace}"},
        {"-l 'é'", "é   codes: 130"},
        {"-l x", "x   codes: 120"},
        {"Escape", "{Esc}   codes: 27"},
    };
    for (const SentKey& key : keys) {
        session.send_keys(key.tmux_key);
        EXPECT_TRUE(session.wait_for(std::string("Last key: ") + key.shown)) << key.tmux_key;
    }
    EXPECT_NE(session.screen().find("{Ins} {Del} {Alt-O} {Up} {Backspace} é x {Esc}"),
              std::string::npos);
    session.send_keys("Escape");
    ASSERT_TRUE(session.wait_for("probe-ended-0"));
    EXPECT_TRUE(given_back(session, folder));
}

TEST(Tmux, ProbeGivesTheTerminalBackOnSigterm) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const TempFolder folder("console_probe_term");
    const std::string pid_file = (folder.path / "pid").string();
    const TmuxSession session = start_script(
        "console_probe_term", folder,
        probe_script(folder, "sh -c 'echo $$ > " + pid_file + "; exec " CONSOLE_PROBE_PATH "'"));
    ASSERT_TRUE(session.wait_for("Esc twice ends"));
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{cursor_flag} #{mouse_sgr_flag}'"),
              "1 1 1\n");
    std::string pid;
    std::ifstream(pid_file) >> pid;
    ASSERT_FALSE(pid.empty());
    command_output("kill -TERM " + pid);
    ASSERT_TRUE(session.wait_for("probe-ended-143"));
    EXPECT_TRUE(given_back(session, folder));
}

TEST(Tmux, ProbeRedrawsAfterResizeAndAfterStopAndContinue) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const TempFolder folder("console_probe_stop");
    // An interactive shell, so that the probe is a job that can stop.
    const TmuxSession session =
        start_script("console_probe_stop", folder, "PS1='$ ' exec bash --norc --noprofile -i\n");
    session.send_keys(std::string("'") + CONSOLE_PROBE_PATH + "' Enter");
    ASSERT_TRUE(session.wait_for("Esc twice ends"));

    session.tmux("resize-window -x 70 -y 20");
    EXPECT_TRUE(session.wait_for("Please enlarge the terminal to 80 x 25 (it is 70 x 20)"));
    session.tmux("resize-window -x 80 -y 25");
    EXPECT_TRUE(session.wait_for("Esc twice ends"));

    const std::string shell_pid = session.tmux("display -p '#{pane_pid}'");
    const std::string probe_pid = command_output("pgrep -P " + shell_pid);
    ASSERT_FALSE(probe_pid.empty());
    command_output("kill -TSTP " + probe_pid);
    EXPECT_TRUE(session.wait_for("Stopped"));
    EXPECT_TRUE(session.terminal_restored());
    EXPECT_EQ(session.tmux("display -p '#{mouse_any_flag}'"), "0\n");
    session.send_keys("fg Enter");
    EXPECT_TRUE(session.wait_for("Esc twice ends"));
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{mouse_sgr_flag}'"), "1 1\n");
    session.send_keys("F2");
    EXPECT_TRUE(session.wait_for("Last key: {F2}"));
}

// The bytes of a left click on a cell (1-based) as a terminal sends them in
// the SGR form, press and release, for send-keys -H.
std::string sgr_click_hex(int row, int col) {
    std::string hex;
    for (const char* action : {"M", "m"}) {
        const std::string report =
            "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + action;
        for (const char byte : report) {
            char digits[4];
            std::snprintf(digits, sizeof digits, " %02x", static_cast<unsigned char>(byte));
            hex += digits;
        }
    }
    return hex;
}

// A click that goes through tmux as it would from a user's terminal: the
// probe runs in an inner tmux, whose client runs in an outer one; the
// outer pane gets the terminal's bytes of a click, the inner tmux decodes
// them and passes them on only to a program that asked for mouse reports.
TEST(Tmux, ClickReachesTheProbeOnlyWhenItAskedForMouseReports) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    for (const char* term : {"xterm-256color", "vt220"}) {
        const TempFolder folder("console_probe_click");
        const std::string probe = "TERM=" + std::string(term) + " " + CONSOLE_PROBE_PATH;
        const TmuxSession inner = start_script(std::string("console_probe_click_inner_") + term,
                                               folder, probe_script(folder, probe));
        inner.tmux("set -g status off");
        ASSERT_TRUE(inner.wait_for("Esc twice ends"));
        const bool claimed = std::string(term) != "vt220";
        EXPECT_EQ(inner.tmux("display -p '#{mouse_any_flag} #{mouse_sgr_flag}'"),
                  claimed ? "1 1\n" : "0 0\n")
            << term;
        const TmuxSession outer(std::string("console_probe_click_outer_") + term,
                                "env -u TMUX TERM=xterm-256color tmux -u -L " + inner.socket +
                                    " -f /dev/null attach");
        ASSERT_TRUE(outer.wait_for("Esc twice ends"));
        outer.send_keys("-H" + sgr_click_hex(5, 10));
        outer.send_keys("-l x");
        ASSERT_TRUE(inner.wait_for("Last key: x")) << term;
        EXPECT_EQ(inner.screen().find("Keys: {Click} x") != std::string::npos, claimed) << term;
        outer.send_keys("-H" + sgr_click_hex(7, 20));
        if (claimed) {
            EXPECT_TRUE(inner.wait_for("Last key: {Click}   codes: 0 240   cell 7,20"));
        }
        outer.send_keys("Escape");
        outer.send_keys("Escape");
        ASSERT_TRUE(inner.wait_for("probe-ended-0")) << term;
        EXPECT_TRUE(given_back(inner, folder)) << term;
    }
}

} // namespace
