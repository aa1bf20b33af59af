// Time and peak memory of headmend --check and --repair FILE on a large
// data file (1 GiB unless a size in MiB is given), against cat of the same
// file; the file's record count is wrong, so that the check finds an error
// and the repair mends it. The file is read from the page cache in every
// run (a first cat warms it). Targets: at most 1.5 x cat, under 16 MB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A little-endian integer of `width` bytes.
std::string little_endian(unsigned long value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

// A dBASE III file of about `size` bytes: four fields (C 60, N 10, D 8,
// L 1, C 20: records of 100 bytes), its count one short.
void write_data_file(const fs::path& path, unsigned long size) {
    const int record_length = 100;
    const unsigned long records = size / record_length;
    std::string header(32, '\0');
    header[0] = 3;
    header[1] = 124;
    header[2] = 1;
    header[3] = 2;
    header.replace(4, 4, little_endian(records - 1, 4));
    header.replace(8, 2, little_endian(32 + 5 * 32 + 1, 2));
    header.replace(10, 2, little_endian(record_length, 2));
    const std::vector<std::pair<char, int>> fields = {
        {'C', 60}, {'N', 10}, {'D', 8}, {'L', 1}, {'C', 20}};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        std::string descriptor(32, '\0');
        descriptor[0] = 'F';
        descriptor[1] = static_cast<char>('1' + k);
        descriptor[11] = fields[k].first;
        descriptor[16] = static_cast<char>(fields[k].second);
        header += descriptor;
    }
    header += '\r';
    std::ofstream out(path, std::ios::binary);
    out << header;
    std::string block;
    for (int r = 0; r < 10000; ++r) {
        std::string record = " Customer name number " + std::to_string(r);
        record.resize(61, ' ');
        std::string number = std::to_string(r * 3);
        record += std::string(10 - number.size(), ' ') + number + "19841111" + "T";
        record.resize(100, '.');
        block += record;
    }
    for (unsigned long written = 0; written < records; written += 10000) {
        out.write(block.data(), static_cast<std::streamsize>(
                                    std::min<unsigned long>(10000, records - written) * 100));
    }
    out << '\x1a';
}

struct RunFigures {
    double seconds = 0;
    long peak_kib = 0;
    int status = -1;
};

// Where GNU time writes the peak memory of the program it runs.
const fs::path peak_file =
    fs::temp_directory_path() / ("headmend-bench-peak-" + std::to_string(getpid()));

// Runs a program with its output to /dev/null; its time and peak memory.
// The peak is taken by GNU time where it is installed (Debian's time): the
// peak the kernel reports for a child of this process counts the pages of
// this process that the child started from.
RunFigures run(const std::vector<std::string>& program) {
    const bool gnu_time = fs::exists("/usr/bin/time");
    std::vector<std::string> words = program;
    if (gnu_time) {
        words.insert(words.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak_file.string()});
    }
    std::vector<char*> argv;
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    RunFigures figures;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "headmend_bench: cannot start %s\n", argv[0]);
        return figures;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.peak_kib = usage.ru_maxrss;
    if (gnu_time) {
        // The last line: a program that exits with a status has a line before it.
        std::ifstream peak(peak_file);
        std::string line;
        while (std::getline(peak, line)) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                figures.peak_kib = std::stol(line);
            }
        }
    }
    figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return figures;
}

// The best time of three runs, and the largest peak.
RunFigures best_of_three(const std::vector<std::string>& words, const fs::path& file,
                         const std::string& count_bytes) {
    RunFigures best;
    best.seconds = 1e9;
    for (int i = 0; i < 3; ++i) {
        if (!count_bytes.empty()) {
            // The repair mends the count: it is made wrong again before each run.
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(4);
            out.write(count_bytes.data(), 4);
            out.close();
            // Flushed here, so that the repair's flush writes only its own bytes.
            run({"sync", file.string()});
        }
        const RunFigures figures = run(words);
        best.seconds = std::min(best.seconds, figures.seconds);
        best.peak_kib = std::max(best.peak_kib, figures.peak_kib);
        best.status = figures.status;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned long mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const fs::path folder =
        fs::temp_directory_path() / ("headmend-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "LARGE.DBF";
    write_data_file(file, mib << 20);
    std::string count_bytes(4, '\0');
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg(4);
        in.read(count_bytes.data(), 4);
    }
    const std::string path = file.string();
    // The file on the disk, so that no repair's flush writes it; then in
    // the page cache.
    run({"sync", path});
    run({"cat", path});
    const RunFigures cat = best_of_three({"cat", path}, file, "");
    const RunFigures check = best_of_three({HEADMEND_PATH, "--check", path}, file, "");
    const RunFigures repair = best_of_three({HEADMEND_PATH, "--repair", path}, file, count_bytes);
    std::printf("file: %lu MiB, %s\n", mib, path.c_str());
    std::printf("cat:               %.3f s, peak %ld KiB\n", cat.seconds, cat.peak_kib);
    std::printf("headmend --check:  %.3f s (%.2f x cat), peak %ld KiB, exit %d\n", check.seconds,
                check.seconds / cat.seconds, check.peak_kib, check.status);
    std::printf("headmend --repair: %.3f s (%.2f x cat), peak %ld KiB, exit %d\n", repair.seconds,
                repair.seconds / cat.seconds, repair.peak_kib, repair.status);
    fs::remove_all(folder);
    fs::remove(peak_file);
    const bool met = check.seconds <= 1.5 * cat.seconds && repair.seconds <= 1.5 * cat.seconds &&
                     check.peak_kib < 16 * 1024 && repair.peak_kib < 16 * 1024;
    std::printf("targets (1.5 x cat, under 16 MB): %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
