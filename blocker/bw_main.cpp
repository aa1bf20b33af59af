// bw, the source blocking utility: checks the block structure of a dBASE
// command file and lists it with the blocks drawn in the margin.
#include "blocker/check_mode.h"
#include "blocker/command_line.h"
#include "blocker/file_names.h"
#include "blocker/format_mode.h"
#include "blocker/lsp_server.h"
#include "blocker/run_driver.h"
#include "blocker/usage.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Whether the user's locale writes text in UTF-8.
bool locale_is_utf8() {
    std::setlocale(LC_CTYPE, "");
    std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8";
}

// Writes text to standard output; the exit status.
int print(std::string_view text, int status) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? status : 1;
}

} // namespace

// Reads the command line and runs the mode it names; a line that cannot be
// run is refused with its reason on standard error and status 2.
int main(int argc, char** argv) {
    hold_closed_standard_input();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const BwCommand command = read_command_line(arguments);
    if (!command.error.empty()) {
        std::fprintf(stderr, "bw: %s\n", command.error.c_str());
        return 2;
    }
    switch (command.mode) {
    case BwMode::help:
        return print(bw_usage, command.status);
    case BwMode::version:
        return print("bw A1.0 (dBASE kit " KIT_VERSION ")\n", 0);
    case BwMode::check:
        return run_check(command.arguments);
    case BwMode::lsp:
        // An editor that goes away is seen as a failed write, not a signal.
        std::signal(SIGPIPE, SIG_IGN);
        return run_language_server(0, 1);
    case BwMode::format:
        return run_format(command.arguments);
    case BwMode::classic:
        break;
    }
    // A write past the file size limit fails like a full disk and is
    // reported; SIGPIPE keeps its default, so `bw demo | head` ends quietly.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            tail += ' ';
        tail += arguments[i];
    }
    return run_blocker(tail, locale_is_utf8());
}
