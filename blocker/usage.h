// bw's usage: every form of its command line, the classic one and the
// Unix-style modes, with their options and the dialects.
#pragma once

#include <string_view>

// The usage, as -h, --help and bw alone print it.
extern const std::string_view bw_usage;
