// bw, the source blocking utility: checks the block structure of a dBASE
// command file and lists it with the blocks drawn in the margin.
#include "blocker/run_driver.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <langinfo.h>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view help_text =
    "Usage: bw <source name> [<file name>] [/p] [/g] [/f]\n"
    "       bw --help | --version\n"
    "\n"
    "Checks the nesting of the control structures of a dBASE command file and\n"
    "lists it with its blocks drawn in the margin, on the console or into\n"
    "<file name>.\n"
    "  /p  print the listing, paged, through the print spooler (lp or lpr)\n"
    "  /g  line-drawing characters on the printer\n"
    "  /f  also write a re-indented copy of the source, <source name>.TAB\n"
    "\n"
    "Exit status: 0 when the run was done, 1 when it could not be done.\n";

// Whether the user's locale writes text in UTF-8.
bool locale_is_utf8() {
    std::setlocale(LC_CTYPE, "");
    std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8";
}

} // namespace

// Answers --help and --version; otherwise joins the arguments into the
// command tail and runs.
int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fwrite(help_text.data(), 1, help_text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("bw A1.0 (dBASE kit %s)\n", KIT_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A write past the file size limit fails like a full disk and is
    // reported; SIGPIPE keeps its default, so `bw demo | head` ends quietly.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            tail += ' ';
        tail += argv[i];
    }
    return run_blocker(tail, locale_is_utf8());
}
