// Helpers shared by the tests of every tool.
#include "test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace {

// How long a tmux wait lasts, and how often it looks at the pane.
constexpr auto tmux_deadline = std::chrono::milliseconds(30000);
constexpr auto tmux_poll = std::chrono::milliseconds(50);

// A path quoted for the shell (paths here hold no single quote).
std::string shell_quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    quoted += path.string() + "'";
    return quoted;
}

} // namespace

// Reads the command's output through a pipe until it ends.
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
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The output alone.
std::string command_output(const std::string& command) {
    return run_command(command).output;
}

// Reads the file in binary.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file in binary.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Looks at every place where eight characters could form a time.
std::string with_times_of_day_hidden(std::string text) {
    const auto digit = [&](std::size_t at) {
        return std::isdigit(static_cast<unsigned char>(text[at])) != 0;
    };
    for (std::size_t at = 0; at + 8 <= text.size(); ++at) {
        if (digit(at) && digit(at + 1) && text[at + 2] == ':' && digit(at + 3) && digit(at + 4) &&
            text[at + 5] == ':' && digit(at + 6) && digit(at + 7))
            text.replace(at, 8, "hh:mm:ss");
    }
    return text;
}

// Cuts after the last character that is not a space.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Polls the condition with a sleep between the tries.
bool poll_until(const std::function<bool()>& condition, std::chrono::milliseconds time_limit,
                std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// Lists and sorts.
std::vector<std::string> file_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lines, the end byte and the filling.
std::string console_text_file(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    bytes += '\x1a';
    bytes.resize((bytes.size() + 127) / 128 * 128, '\x1a');
    return bytes;
}

// Runs the script with standard error joined to its output.
std::string python_reader_output(const std::string& script,
                                 const std::vector<std::filesystem::path>& files) {
    std::string command = "/usr/bin/python3 " + shell_quoted(script);
    for (const std::filesystem::path& file : files) {
        command += ' ';
        command += shell_quoted(file);
    }
    const CommandResult result = run_command(command + " 2>&1");
    EXPECT_EQ(result.status, 0) << command << "\n" << result.output;
    return result.output;
}

// Makes the folder with mkdtemp.
TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    path = pattern;
}

// Removes the folder and its contents.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Makes the folder and goes into it.
WorkingFolder::WorkingFolder(const std::string& prefix)
    : folder(prefix), previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.path);
}

// Goes back before the folder is removed.
WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

// Starts the server with the session; Esc is passed on after 10 ms.
TmuxSession::TmuxSession(const std::string& name, const std::string& command,
                         const std::filesystem::path& folder, int rows, bool alternate_screen)
    : socket(name + "-" + std::to_string(getpid())) {
    const std::string in_folder = folder.empty() ? "" : "-c " + shell_quoted(folder) + " ";
    tmux("new-session -d -x 80 -y " + std::to_string(rows) + " " + in_folder + "'" + command +
         "' \\; set -sg escape-time 10 \\; set -g alternate-screen " +
         (alternate_screen ? "on" : "off"));
}

// Kills the server and everything running in it.
TmuxSession::~TmuxSession() {
    tmux("kill-server");
}

// A tmux client on this server, without any configuration file.
std::string TmuxSession::tmux(const std::string& arguments) const {
    return command_output("tmux -u -L " + socket + " -f /dev/null " + arguments + " 2>&1");
}

// Captures the pane.
std::string TmuxSession::screen() const {
    return tmux("capture-pane -p");
}

// Captures the pane with its attributes.
std::string TmuxSession::coloured_screen() const {
    return tmux("capture-pane -p -e");
}

// Captures the pane's history from its first line and the pane.
std::string TmuxSession::history_and_screen() const {
    return tmux("capture-pane -p -S -");
}

// Polls the pane until the text shows or the deadline passes.
testing::AssertionResult TmuxSession::wait_for(const std::string& text) const {
    std::string shown;
    if (poll_until(
            [&] {
                shown = screen();
                return shown.find(text) != std::string::npos;
            },
            tmux_deadline, tmux_poll))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "never showed \"" << text << "\" on:\n" << shown;
}

// send-keys with the given arguments.
void TmuxSession::send_keys(const std::string& keys) const {
    tmux("send-keys " + keys);
}

// Asks tmux for the pane's modes.
bool TmuxSession::terminal_restored() const {
    return tmux("display -p '#{alternate_on} #{cursor_flag}'") == "0 1\n";
}
