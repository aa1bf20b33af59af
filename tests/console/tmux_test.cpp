// The terminal end in a real terminal: console_probe runs in a tmux
// session, gets keys through send-keys, and must show them as the right key
// strings and give the terminal back when it ends, normally or on SIGTERM.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The output of a shell command.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    ::pclose(pipe);
    return output;
}

// A tmux server of its own with one 80 x 25 window running a command.
class TmuxSession {
  public:
    explicit TmuxSession(const std::string& name) {
        folder = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        socket = name + "_" + std::to_string(::getpid());
        std::ofstream(folder / "tmux.conf") << "set -g status off\nset -sg escape-time 10\n";
    }
    ~TmuxSession() {
        tmux("kill-server");
        fs::remove_all(folder);
    }
    // Runs a tmux command on this server.
    std::string tmux(const std::string& arguments) const {
        return run("tmux -u -L " + socket + " -f " + (folder / "tmux.conf").string() + " " +
                   arguments + " 2>&1");
    }
    // Starts a shell script in the window.
    void start(const std::string& script) const {
        std::ofstream(folder / "run.sh") << script;
        tmux("new-session -d -x 80 -y 25 'sh " + (folder / "run.sh").string() + "'");
    }
    // The pane as text.
    std::string screen() const { return tmux("capture-pane -p"); }
    // Waits until the screen shows a text; false after five seconds.
    bool wait_for(const std::string& text) const {
        for (int tries = 0; tries < 250; ++tries) {
            if (screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    fs::path folder;
    std::string socket;
};

// Whether tmux can be run here.
bool have_tmux() {
    return run("command -v tmux").find("tmux") != std::string::npos;
}

struct SentKey {
    const char* tmux_key; // send-keys name, or literal text after "-l "
    const char* shown;    // what the probe shows after "Last key: "
};

TEST(Tmux, ProbeShowsDecodedKeysAndGivesTheTerminalBack) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TmuxSession session("console_probe_keys");
    session.start(CONSOLE_PROBE_PATH "\necho probe-ended-$?\nsleep 60\n");
    ASSERT_TRUE(session.wait_for("Esc twice ends")) << session.screen();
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
        {"BSpace", "{Backspace}"},
        {"-l 'é'", "é   codes: 130"},
        {"-l x", "x   codes: 120"},
        {"Escape", "{Esc}   codes: 27"},
    };
    for (const SentKey& key : keys) {
        session.tmux(std::string("send-keys ") + key.tmux_key);
        EXPECT_TRUE(session.wait_for(std::string("Last key: ") + key.shown)) << key.tmux_key << "\n"
                                                                             << session.screen();
    }
    EXPECT_NE(session.screen().find("{Ins} {Del} {Backspace} é x {Esc}"), std::string::npos);
    session.tmux("send-keys Escape");
    ASSERT_TRUE(session.wait_for("probe-ended-0")) << session.screen();
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{cursor_flag}'"), "0 1\n");
}

TEST(Tmux, ProbeGivesTheTerminalBackOnSigterm) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TmuxSession session("console_probe_term");
    const std::string pid_file = (session.folder / "pid").string();
    session.start("sh -c 'echo $$ > " + pid_file +
                  "; exec " CONSOLE_PROBE_PATH "'\necho probe-ended-$?\nsleep 60\n");
    ASSERT_TRUE(session.wait_for("Esc twice ends")) << session.screen();
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{cursor_flag}'"), "1 1\n");
    std::string pid;
    std::ifstream(pid_file) >> pid;
    ASSERT_FALSE(pid.empty());
    run("kill -TERM " + pid);
    ASSERT_TRUE(session.wait_for("probe-ended-143")) << session.screen();
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{cursor_flag}'"), "0 1\n");
}

TEST(Tmux, ProbeRedrawsAfterResizeAndAfterStopAndContinue) {
    if (!have_tmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TmuxSession session("console_probe_stop");
    // An interactive shell, so that the probe is a job that can stop.
    session.start("PS1='$ ' exec bash --norc --noprofile -i\n");
    session.tmux(std::string("send-keys '") + CONSOLE_PROBE_PATH + "' Enter");
    ASSERT_TRUE(session.wait_for("Esc twice ends")) << session.screen();

    session.tmux("resize-window -x 70 -y 20");
    EXPECT_TRUE(session.wait_for("Please enlarge the terminal to 80 x 25 (it is 70 x 20)"))
        << session.screen();
    session.tmux("resize-window -x 80 -y 25");
    EXPECT_TRUE(session.wait_for("Esc twice ends")) << session.screen();

    const std::string shell_pid = session.tmux("display -p '#{pane_pid}'");
    const std::string probe_pid = run("pgrep -P " + shell_pid);
    ASSERT_FALSE(probe_pid.empty());
    run("kill -TSTP " + probe_pid);
    EXPECT_TRUE(session.wait_for("Stopped")) << session.screen();
    EXPECT_EQ(session.tmux("display -p '#{alternate_on} #{cursor_flag}'"), "0 1\n");
    session.tmux("send-keys fg Enter");
    EXPECT_TRUE(session.wait_for("Esc twice ends")) << session.screen();
    EXPECT_EQ(session.tmux("display -p '#{alternate_on}'"), "1\n");
    session.tmux("send-keys F2");
    EXPECT_TRUE(session.wait_for("Last key: {F2}")) << session.screen();
}

} // namespace
