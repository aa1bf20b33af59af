// Time of panelix --export over a folder of 1,000 stored screens, each a
// real-style data-entry screen (a double frame, a title, labels with field
// markers and templates, a colour-marked row), drawn as PNG, HTML and ANSI
// in one run of the program per format. Prints the best of five runs per
// format and the time per screen; the target is under 2 s for the folder.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int screen_count = 1000;

// Screen number n: its frame, title and fields move with n so that no two
// screens are the same.
std::string stored_screen(int n) {
    std::vector<std::string> rows(23, std::string(80, ' '));
    const int width = 40 + n % 38;
    rows[0].replace(0, width, "\xC9" + std::string(width - 2, '\xCD') + "\xBB");
    for (int row = 1; row < 21; ++row) {
        rows[row][0] = '\xBA';
        rows[row][width - 1] = '\xBA';
    }
    rows[21].replace(0, width, "\xC8" + std::string(width - 2, '\xCD') + "\xBC");
    rows[1].replace(3, 20, "SCREEN " + std::to_string(n) + " ENTRY");
    for (int field = 0; field < 12; ++field) {
        const std::string label = "Field " + std::to_string(field + 1) + ": \x02";
        rows[3 + field].replace(3, label.size(), label);
        rows[3 + field].replace(3 + label.size(), 5 + (n + field) % 20,
                                std::string(5 + (n + field) % 20, field % 2 ? '9' : 'X'));
    }
    rows[17][0] = '~';
    std::string text;
    for (const std::string& row : rows)
        text += row + "\r\n";
    text += '\x1a';
    text.resize((text.size() + 127) / 128 * 128, '\x1a');
    return text;
}

// Seconds one run of the command line takes, in the folder.
double timed_run(const fs::path& folder, const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const std::string line = "cd '" + folder.string() + "' && " + command;
    const int status = std::system(line.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0)
        std::fprintf(stderr, "export_bench: '%s' failed\n", command.c_str());
    return seconds;
}

} // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("panelix-export-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (int n = 0; n < screen_count; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "S%04d.TXT", n);
        std::ofstream(folder / name, std::ios::binary) << stored_screen(n);
    }
    std::printf("panelix --export of a folder of %d stored screens (best of 5)\n", screen_count);
    for (const char* format : {"png", "html", "ansi"}) {
        const std::string command = std::string(PANELIX_PATH) + " --export --format=" + format +
                                    " *.TXT" + (std::string(format) == "ansi" ? " >/dev/null" : "");
        double best = 1e9;
        for (int run = 0; run < 5; ++run)
            best = std::min(best, timed_run(folder, command));
        std::printf("  %-4s  %6.3f s  (%.2f ms a screen)%s\n", format, best,
                    best * 1000 / screen_count, best < 2.0 ? "" : "  OVER THE 2 s TARGET");
    }
    fs::remove_all(folder);
    return 0;
}
