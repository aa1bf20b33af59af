// bw, the source blocking utility: checks the block structure of a dBASE
// command file and lists it with the blocks drawn in the margin.
#include "blocker/run_driver.h"

#include <csignal>
#include <string>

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
    return run_blocker(tail);
}
