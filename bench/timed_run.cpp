#include "timed_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A CPU time of wait4's account in seconds.
double in_seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

Timing timed_run(std::vector<std::string> words, std::initializer_list<int> accepted,
                 const std::filesystem::path& folder, const std::string& input) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if ((!folder.empty() && chdir(folder.c_str()) != 0) ||
            freopen("/dev/null", "w", stdout) == nullptr ||
            (!input.empty() && freopen(input.c_str(), "r", stdin) == nullptr))
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) ||
        std::find(accepted.begin(), accepted.end(), WEXITSTATUS(status)) == accepted.end())
        std::fprintf(stderr, "%s failed: status %d\n", words[0].c_str(), status);
    return {elapsed.count(), in_seconds(usage.ru_utime), in_seconds(usage.ru_stime),
            usage.ru_maxrss};
}
