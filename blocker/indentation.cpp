// Indentation by block depth.
#include "blocker/indentation.h"

// Levels of blanks or tabs.
std::string line_indentation(LineIndent line, IndentOptions options) {
    std::size_t levels = line.depth + (line.role == LineRole::continuation ? 1 : 0);
    if (line.role == LineRole::verbatim)
        return {};
    return options.spaces ? std::string(levels * options.width, ' ') : std::string(levels, '\t');
}

// Blanks and tabs count alike, as bw reads them.
std::string_view leading_blanks(std::string_view line) {
    std::size_t end = line.find_first_not_of(" \t");
    return line.substr(0, end == std::string_view::npos ? line.size() : end);
}
