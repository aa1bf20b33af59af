// bw, the source blocking utility: checks the block structure of a dBASE
// command file and lists it with the blocks drawn in the margin.
#include "blocker/run_driver.h"

#include <clocale>
#include <csignal>
#include <langinfo.h>
#include <string>
#include <string_view>

namespace {

// Whether the user's locale writes text in UTF-8.
bool locale_is_utf8() {
    std::setlocale(LC_CTYPE, "");
    std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8";
}

} // namespace

// Joins the arguments into the command tail and runs.
int main(int argc, char** argv) {
    // A print spooler that ends early is reported, not fatal.
    std::signal(SIGPIPE, SIG_IGN);
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            tail += ' ';
        tail += argv[i];
    }
    return run_blocker(tail, locale_is_utf8());
}
