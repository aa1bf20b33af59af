// The real panelix binary: its command line, and whole runs in a real
// terminal under tmux (painting, storing and leaving; ended by SIGTERM),
// with the stored files and the terminal's mode checked afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct CommandResult {
    std::string output;
    int status = -1;
};

CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stored screen file as the console writes it.
std::string stored_screen(const std::vector<std::string>& rows) {
    std::string bytes;
    for (const std::string& row : rows)
        bytes += row + "\r\n";
    bytes += '\x1a';
    bytes.resize((bytes.size() + 127) / 128 * 128, '\x1a');
    return bytes;
}

struct ArgumentCase {
    std::string arguments;
    int status;
    std::string output_start; // of standard output and standard error
};

TEST(CommandLine, HelpVersionAndOtherArguments) {
    const std::vector<ArgumentCase> cases = {
        {"--help", 0, "Usage: panelix\n"},
        {"--version", 0, std::string("panelix ") + KIT_VERSION + "\n"},
        {"extra", 2, "panelix: unknown argument 'extra'\n"},
        {"--help more", 2, "panelix: unknown argument '--help'\n"},
        {"", 1, "panelix: needs a terminal (Device Unavailable)\n"},
    };
    for (const ArgumentCase& test_case : cases) {
        const CommandResult result =
            run_command(std::string(PANELIX_PATH) + " " + test_case.arguments + " 2>&1 </dev/null");
        EXPECT_EQ(result.status, test_case.status) << test_case.arguments;
        EXPECT_EQ(result.output.substr(0, test_case.output_start.size()), test_case.output_start)
            << test_case.arguments;
    }
}

// A tmux server of its own running panelix in an 80 x 25 window; the shell
// around it notes the terminal mode before and after, and the exit status.
class TmuxRun : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "panelix-core-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        socket = "panelix-core-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string shell = "stty -g >mode.before; " + std::string(PANELIX_PATH) +
                                  "; echo panelix status $?; stty -g >mode.after; sleep 120";
        tmux("-f /dev/null new-session -d -x 80 -y 25 -c '" + folder.string() + "' '" + shell +
             "' \\; set -g escape-time 10");
    }
    void TearDown() override {
        tmux("kill-server");
        fs::remove_all(folder);
    }

    std::string tmux(const std::string& arguments) {
        return run_command("tmux -L " + socket + " " + arguments + " 2>&1").output;
    }
    std::string screen() { return tmux("capture-pane -p"); }

    // Waits until the screen shows the text; false after 30 seconds.
    bool wait_for(const std::string& text) {
        for (int tries = 0; tries < 600; ++tries) {
            if (screen().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Sends keys once the screen shows the text.
    void answer(const std::string& text, const std::string& keys) {
        ASSERT_TRUE(wait_for(text)) << "never showed: " << text << "\n" << screen();
        tmux("send-keys " + keys);
    }

    // The terminal mode after panelix is the mode before it, on the main screen.
    void expect_terminal_restored() {
        ASSERT_TRUE(wait_for("panelix status")) << screen();
        for (int tries = 0; tries < 100 && !fs::exists(folder / "mode.after"); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(read_file(folder / "mode.after"), read_file(folder / "mode.before"));
        EXPECT_EQ(tmux("display -p '#{alternate_on} #{cursor_flag}'"), "0 1\n");
    }

    fs::path folder;
    std::string socket;
};

TEST_F(TmuxRun, PaintStoreAndLeave) {
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "C");
    ASSERT_TRUE(wait_for("Panelix screen painter (Version 3.3)")) << screen();
    answer("previously stored menu?", "N");
    answer("F1-INSTRUCTIONS", "H i S-F1 Escape Space");
    answer("Hi\u250c\u263b", "F10");
    answer("your newly created menu?", "Y");
    answer("Enter the menu name desired.", "TM Enter");
    answer("another new menu?", "N");
    expect_terminal_restored();
    const std::string shown = screen();
    EXPECT_NE(shown.find("Panelix program (Version 3.3) terminated at "), std::string::npos);
    EXPECT_NE(shown.find("Thank you for painting with Panelix.\npanelix status 0"),
              std::string::npos)
        << shown;
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[0].replace(0, 4, "Hi\xDA\x02");
    EXPECT_EQ(read_file(folder / "TM.TXT"), stored_screen(rows));
}

// SIGTERM while painting: the screen is stored under the first free rescue
// name, the terminal is given back and the status is the signal's.
TEST_F(TmuxRun, SigtermRescuesThePaintedScreen) {
    std::ofstream(folder / "rescue01.txt") << "taken";
    answer("WHICH DISPLAY DO YOU WISH TO USE?", "M");
    answer("previously stored menu?", "N");
    answer("F1-INSTRUCTIONS", "-l 'Keep me'");
    ASSERT_TRUE(wait_for("Keep me")) << screen();
    std::string shell_pid = tmux("display -p '#{pane_pid}'");
    shell_pid.pop_back();
    run_command("pkill -TERM -P " + shell_pid + " -x panelix");
    expect_terminal_restored();
    const std::string shown = screen();
    EXPECT_NE(
        shown.find("panelix: the painted screen was stored as RESCUE02.TXT (menu RESCUE02)\n"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("panelix status 143"), std::string::npos);
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[0].replace(0, 7, "Keep me");
    EXPECT_EQ(read_file(folder / "RESCUE02.TXT"), stored_screen(rows));
    EXPECT_EQ(read_file(folder / "rescue01.txt"), "taken");
}

} // namespace
