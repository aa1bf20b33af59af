// The terminal end in a real terminal: console_probe runs in a tmux
// session, gets keys through send-keys, and must show them as the right key
// strings and give the terminal back when it ends, normally or on SIGTERM.
#include "test_support.h"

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
// were, autowrap on, the cursor shown, the main screen back.
testing::AssertionResult given_back(const TmuxSession& session, const TempFolder& folder) {
    if (!session.terminal_restored()) {
        return testing::AssertionFailure() << "alternate screen or hidden cursor left";
    }
    if (session.tmux("display -p '#{wrap_flag}'") != "1\n") {
        return testing::AssertionFailure() << "autowrap left off";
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
    EXPECT_NE(session.screen().find("{Ins} {Del} {Alt-O} {Up} {Backspace} é x {Esc}"), std::string::npos);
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
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{cursor_flag}'"), "1 1\n");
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
    session.send_keys("fg Enter");
    EXPECT_TRUE(session.wait_for("Esc twice ends"));
    EXPECT_EQ(session.tmux("display -p '#{alternate_on}'"), "1\n");
    session.send_keys("F2");
    EXPECT_TRUE(session.wait_for("Last key: {F2}"));
}

} // namespace
