// The terminal end of the console: raw mode, the alternate screen, drawing
// what changed in the grid, and decoding the bytes of keys.
#pragma once

#include <string>

struct TerminalEnd {
    int input_fd = -1;
    int output_fd = -1;
    std::string pending_bytes; // key bytes read but not yet decoded
};
