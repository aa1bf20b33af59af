// Asks the tmux a program runs in for its escape-time: tmux is run with a
// fixed command line, no shell, its output read for at most a second.
#include "console/tmux.h"

#include "console/console.h"
#include "console/unique_fd.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int tmux_answer_wait_ms = 1000;

// Runs `tmux show-options -sv escape-time` and returns what it printed,
// or none when it cannot be run, fails or does not answer in time.
std::optional<std::string> run_tmux_show_escape_time() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writing.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "tmux";
    char show_options[] = "show-options";
    char flags[] = "-sv";
    char option[] = "escape-time";
    char* arguments[] = {program, show_options, flags, option, nullptr};
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    writing.reset(); // the end of the answer is seen once tmux has closed its copy
    if (spawned != 0) {
        return std::nullopt;
    }
    std::string shown;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(tmux_answer_wait_ms);
    bool ended = false;
    while (!ended && shown.size() < 64) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd readable{reading.get(), POLLIN, 0};
        const int ready = left > 0 ? ::poll(&readable, 1, static_cast<int>(left)) : 0;
        if (ready == 0) {
            break;
        }
        char buffer[64];
        const ssize_t got = ready > 0 ? ::read(reading.get(), buffer, sizeof buffer) : -1;
        if (got < 0 && errno == EINTR) {
            continue;
        }
        ended = got <= 0;
        if (got > 0) {
            shown.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (!ended) {
        ::kill(child, SIGKILL); // a tmux that does not answer
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return shown;
}

} // namespace

// Digits, then an end of line or nothing.
std::optional<int> escape_time_of_output(std::string_view output) {
    if (output.ends_with('\n')) {
        output.remove_suffix(1);
    }
    if (output.empty() || output.size() > 9) {
        return std::nullopt;
    }
    int ms = 0;
    for (char ch : output) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        ms = ms * 10 + (ch - '0');
    }
    return ms;
}

// Above the longest fine wait.
bool escape_time_too_long(std::optional<int> escape_time_ms) {
    return escape_time_ms && *escape_time_ms > longest_fine_escape_time_ms;
}

// Outside tmux nothing is run.
std::optional<int> tmux_escape_time_ms(Console& console) {
    if (console.scripted) {
        return console.script.tmux_escape_time_ms;
    }
    const char* tmux = std::getenv("TMUX");
    if (tmux == nullptr || *tmux == '\0') {
        return std::nullopt;
    }
    const std::optional<std::string> shown = run_tmux_show_escape_time();
    return shown ? escape_time_of_output(*shown) : std::nullopt;
}
