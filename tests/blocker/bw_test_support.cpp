// Test helpers for the whole runs of bw.
#include "bw_test_support.h"

#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Glyph {
    std::string_view text;
    char byte;
};

constexpr Glyph glyphs[] = {
    {"•", 7},      {"○", 9},      {"♀", 12},     {"←", 27},     {"│", '\xB3'},
    {"└", '\xC0'}, {"├", '\xC3'}, {"─", '\xC4'}, {"┌", '\xDA'},
};

} // namespace

// Decodes the readable form.
std::string dos(std::string_view readable) {
    std::string bytes;
    std::size_t at = 0;
    while (at < readable.size()) {
        if (readable[at] == '\n') {
            bytes += '\r';
            while (at < readable.size() && readable[at] == '\n') {
                bytes += '\n';
                ++at;
            }
            continue;
        }
        bool matched = false;
        for (const Glyph& glyph : glyphs) {
            if (readable.substr(at, glyph.text.size()) == glyph.text) {
                bytes += glyph.byte;
                at += glyph.text.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            bytes += readable[at++];
    }
    return bytes;
}

// Decodes the line ends only.
std::string crlf(std::string_view readable) {
    std::string bytes;
    for (std::size_t at = 0; at < readable.size(); ++at) {
        if (readable[at] == '\n' && (at == 0 || readable[at - 1] != '\n'))
            bytes += '\r';
        bytes += readable[at];
    }
    return bytes;
}

// Fills to a whole record.
std::string filled(std::string bytes) {
    while (bytes.size() % 128 != 0)
        bytes += '\x1A';
    return bytes;
}

// Decodes and fills.
std::string disk_file(std::string_view readable) {
    return filled(dos(readable));
}

const std::string_view listing_start = "     0     \n"
                                       "     0    *********************************************\n"
                                       "     0    *     BW SOURCE BLOCKING UTILITY   A1.0     *\n"
                                       "     0    *  part of a kit of tools for dBASE II and  *\n"
                                       "     0    *           dBASE III programmers           *\n"
                                       "     0    *  report problems to the kit maintainers   *\n"
                                       "     0    *********************************************";

// The report as the console shows it.
std::string console_report(bool printer, bool graphic, bool format, std::string_view output_name,
                           std::string_view input_name) {
    auto on_off = [](bool on) { return on ? std::string("ON") : std::string("OFF"); };
    return "\n\nOPTIONS IN EFFECT:\n"
           "         PRINTER                       " +
           on_off(printer) +
           "\n"
           "         GRAPHIC OUTPUT                " +
           on_off(graphic) +
           "\n"
           "         FORMAT FILE                   " +
           on_off(format) + "\n\nOUTPUT NAME = " + std::string(output_name) +
           "\nINPUT NAME =  " + std::string(input_name) +
           "\n\n\n********************  NOTICE  ********************"
           "\n\nbw, the source blocker of the dBASE kit"
           "\n\nThe dBASE kit is a kit of tools for dBASE II and dBASE III"
           "\nprogrammers: a screen painter, this source blocker and a"
           "\nmender of damaged data file headers."
           "\n\nbw checks that the control structures of every procedure"
           "\nnest properly and lists the program with its blocks drawn."
           "\n\nbw never changes the source it reads: the listing and the"
           "\nformatted copy are written to files of their own."
           "\n\nIf bw lists a sound program wrongly, stops before the end or"
           "\nwrites something you did not expect, please report the"
           "\nproblem to the maintainers of this kit, with the command you"
           "\ntyped and the source file that shows it."
           "\n\nThank you for using the kit."
           "\n\nReading the listing:"
           "\n  ???  marks a statement that breaks the block rules,"
           "\n  ===  an EXIT or LOOP inside a DO WHILE,"
           "\n  <==  a QUIT, CANCEL or RETURN;"
           "\n  each procedure ends with the trace of its variables.";
}

// Makes the working folder and the folder on PATH.
void BwTest::SetUp() {
    std::filesystem::create_directory(work);
    std::filesystem::create_directory(root / "bin");
}

// Writes a file.
void BwTest::write_file(const std::string& name, std::string_view bytes) const {
    ::write_file(work / name, std::string(bytes));
}

// Reads a file.
std::string BwTest::read_file(const std::string& name) const {
    return file_bytes(work / name);
}

// Lists the working folder.
std::vector<std::string> BwTest::file_names() const {
    return ::file_names(work);
}

// A spooler that copies its input to root/printed.
void BwTest::install_fake_lp(const std::string& name) const {
    std::filesystem::path program = root / "bin" / name;
    std::ofstream(program) << "#!/bin/sh\nexec /bin/cat > '" << (root / "printed").string()
                           << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// What the fake spooler received.
std::string BwTest::printed() const {
    return file_bytes(root / "printed");
}

// Forks and runs bw with its output in root/console, its errors in
// root/errors.
BwRun BwTest::run_bw(const std::vector<std::string>& arguments, const std::string& locale) const {
    std::filesystem::path console = root / "console";
    std::filesystem::path errors = root / "errors";
    std::string bin = (root / "bin").string();
    std::vector<std::string> words{"bw"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        close(out);
        close(err);
        if (input_closed)
            close(0);
        if (time_limit > 0)
            alarm(time_limit);
        setenv("PATH", bin.c_str(), 1);
        setenv("LC_ALL", locale.c_str(), 1);
        if (file_size_limit >= 0) {
            rlimit limit{static_cast<rlim_t>(file_size_limit),
                         static_cast<rlim_t>(file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(BW_PATH, argv.data());
        _exit(127);
    }
    BwRun run;
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.console = file_bytes(console);
    run.errors = file_bytes(errors);
    return run;
}
