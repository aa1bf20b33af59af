// bw, the source blocking utility: checks the block structure of a dBASE
// command file and lists it with the blocks drawn in the margin.
#include "blocker/check_mode.h"
#include "blocker/lsp_server.h"
#include "blocker/run_driver.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view help_text =
    "Usage: bw <source name> [<file name>] [/p] [/g] [/f] [/c | /x]\n"
    "       bw --check [--dialect=dbase3|clipper|foxpro] FILE...\n"
    "       bw --lsp\n"
    "       bw --help | --version\n"
    "\n"
    "Checks the nesting of the control structures of a dBASE command file and\n"
    "lists it with its blocks drawn in the margin, on the console or into\n"
    "<file name>.\n"
    "  /p  print the listing, paged, through the print spooler (lp or lpr)\n"
    "  /g  line-drawing characters on the printer\n"
    "  /f  also write a re-indented copy of the source, <source name>.TAB\n"
    "  /c  the program is Clipper 5 (as Harbour accepts it)\n"
    "  /x  the program is FoxPro 2\n"
    "Exit status: 0 every procedure is blocked correctly, 2 a nesting error\n"
    "was found, 1 the run could not be done.\n"
    "\n"
    "--check writes no listing: one line per nesting error, as compilers do,\n"
    "  FILE:LINE: error: message\n"
    "for editors and CI; a FILE without extension is FILE.PRG when there is\n"
    "one. Exit status: 0 no finding, 2 findings, 1 a file could not be read.\n"
    "\n"
    "--lsp serves an editor over standard input and output with the Language\n"
    "  Server Protocol: the findings as diagnostics while typing, folding\n"
    "  ranges, routines as symbols, matching block keywords, re-indentation.\n";

// Whether the user's locale writes text in UTF-8.
bool locale_is_utf8() {
    std::setlocale(LC_CTYPE, "");
    std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8";
}

} // namespace

// Answers --help and --version, runs the check mode for --check; otherwise
// joins the arguments into the command tail and runs.
int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fwrite(help_text.data(), 1, help_text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("bw A1.0 (dBASE kit %s)\n", KIT_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--lsp") {
        // An editor that goes away is seen as a failed write, not a signal.
        std::signal(SIGPIPE, SIG_IGN);
        return run_language_server(0, 1);
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--check")
        return run_check(std::vector<std::string>(argv + 2, argv + argc));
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
