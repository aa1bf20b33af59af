// Print jobs through lp or lpr.
#include "blocker/printer_spooler.h"

#include "console/unique_fd.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The path of `program` in one of PATH's folders, or "".
std::string search_path(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (true) {
        std::size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/";
        candidate.append(program);
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return "";
        folders.remove_prefix(colon + 1);
    }
}

} // namespace

// Prefers lp, as CUPS and System V spoolers provide it.
Spooler find_spooler() {
    Spooler spooler;
    spooler.path = search_path("lp");
    spooler.is_lp = !spooler.path.empty();
    if (spooler.path.empty())
        spooler.path = search_path("lpr");
    return spooler;
}

// Runs "lp -s -o raw" or "lpr -l" reading from a socket: writes to a
// socket can be kept from raising SIGPIPE when the spooler ends early.
int start_print_job(const Spooler& spooler, pid_t& job) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    UniqueFd reading(ends[0]); // the spooler's standard input
    UniqueFd writing(ends[1]);
    shutdown(reading.get(), SHUT_WR);
    shutdown(writing.get(), SHUT_RD);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reading.get(), 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::string name = spooler.is_lp ? "lp" : "lpr";
    std::string silent = "-s", option = "-o", raw = "raw", literal = "-l";
    char* lp_arguments[] = {name.data(), silent.data(), option.data(), raw.data(), nullptr};
    char* lpr_arguments[] = {name.data(), literal.data(), nullptr};
    int failed = posix_spawn(&job, spooler.path.c_str(), &actions, &attributes,
                             spooler.is_lp ? lp_arguments : lpr_arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    reading.reset();
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    return writing.release();
}

// Reaps the spooler and judges its exit.
std::string finish_print_job(pid_t job) {
    int status = 0;
    while (waitpid(job, &status, 0) < 0)
        if (errno != EINTR)
            return "the spooler could not be waited for";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return "";
    if (WIFEXITED(status))
        return "the spooler ended with status " + std::to_string(WEXITSTATUS(status));
    return "the spooler was ended by signal " + std::to_string(WTERMSIG(status));
}
