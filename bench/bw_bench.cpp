// Throughput of bw: a generated dBASE source of a million lines is blocked
// with a listing file and a formatted copy, beside wc -l on the same file;
// then one procedure assigning fifty thousand variables in name order.
// Prints the best of five runs: times, MB/s and bw's peak memory.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Timing {
    double seconds;
    long peak_kilobytes;
};

// Runs a program in `folder` with its output thrown away; times it.
Timing run(const std::filesystem::path& folder, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s failed\n", words[0].c_str());
    return {elapsed.count(), usage.ru_maxrss};
}

// Writes a million lines of a typical program: procedures of a thousand
// lines with loops, cases, conditions, assignments, comments and
// continuation lines.
void write_typical_source(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    const char* body[] = {
        "   * Show the next record of the customer file",
        "   DO WHILE .NOT. EOF()",
        "      STORE RECNO() TO mrecord",
        "      IF mrecord > 100 .AND. mfirst",
        "         @ 10,5 SAY 'Customer ' + TRIM(custname) GET mbalance PICTURE '999.99'",
        "      ELSE",
        "         mtotal = mtotal + balance",
        "      ENDIF",
        "      DO CASE",
        "         CASE mchoice = 'A'",
        "            REPLACE balance WITH balance + ;",
        "                    mpayment",
        "         OTHERWISE",
        "            ACCEPT 'Next customer: ' TO mname",
        "      ENDCASE",
        "      SKIP",
        "   ENDDO",
        "",
    };
    const std::size_t body_lines = sizeof body / sizeof body[0];
    std::size_t written = 0;
    for (int procedure = 0; written < 1000000; ++procedure) {
        out << "PROCEDURE P" << procedure << "\r\n";
        ++written;
        for (std::size_t line = 0; line < 999 && written < 1000000; ++line, ++written)
            out << body[line % body_lines] << "\r\n";
    }
}

// Writes one procedure that assigns 50,000 variables in name order.
void write_many_variables(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 50000; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "V%08d = %d\r\n", i, i);
        out << line;
    }
}

// Removes what an earlier run wrote, so that no run pays for freeing the
// blocks of the files it replaces.
void remove_outputs(const std::filesystem::path& folder) {
    for (const char* name : {"TYPICAL.LST", "TYPICAL.TAB", "MANYVARS.LST"})
        std::filesystem::remove(folder / name);
}

// The best of five runs, each into a folder without the earlier outputs.
Timing best_of_five(const std::filesystem::path& folder, const std::vector<std::string>& words) {
    remove_outputs(folder);
    Timing best = run(folder, words);
    for (int i = 1; i < 5; ++i) {
        remove_outputs(folder);
        Timing next = run(folder, words);
        if (next.seconds < best.seconds)
            best = next;
    }
    return best;
}

} // namespace

// Runs the measurements and prints them.
int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    std::filesystem::path folder = pattern;
    write_typical_source(folder / "TYPICAL.PRG");
    write_many_variables(folder / "MANYVARS.PRG");
    double megabytes =
        static_cast<double>(std::filesystem::file_size(folder / "TYPICAL.PRG")) / 1e6;

    Timing wc = best_of_five(folder, {"wc", "-l", "TYPICAL.PRG"});
    Timing bw = best_of_five(folder, {BW_PATH, "typical", "typical.lst", "/f"});
    Timing many = best_of_five(folder, {BW_PATH, "manyvars", "manyvars.lst"});
    std::printf("source: 1000000 lines, %.1f MB\n", megabytes);
    std::printf("wc -l:            %8.3f s  %9.1f MB/s\n", wc.seconds, megabytes / wc.seconds);
    std::printf("bw /f to a file:  %8.3f s  %9.1f MB/s  (%.1f%% of wc -l)  peak %ld KB\n",
                bw.seconds, megabytes / bw.seconds, 100 * wc.seconds / bw.seconds,
                bw.peak_kilobytes);
    std::printf("bw, 50000 variables in one procedure: %.3f s  peak %ld KB\n", many.seconds,
                many.peak_kilobytes);
    std::filesystem::remove_all(folder);
    return 0;
}
