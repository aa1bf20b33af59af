// Indentation by level, in blanks or tabs.
#include "blocker/indentation.h"

#include <algorithm>

// Blanks and tabs count alike, as bw reads them.
std::string_view leading_blanks(std::string_view line) {
    std::size_t end = line.find_first_not_of(" \t");
    return line.substr(0, end == std::string_view::npos ? line.size() : end);
}

// Counts columns, tabs to their stops.
std::size_t indentation_width(std::string_view blanks, IndentOptions options) {
    std::size_t width = std::max<std::size_t>(options.width, 1);
    std::size_t columns = 0;
    for (char c : blanks)
        columns = c == '\t' ? (columns / width + 1) * width : columns + 1;
    return columns;
}

// Whole levels as tabs when tabs are asked for.
std::string indentation_of_width(std::size_t columns, IndentOptions options) {
    if (options.spaces || options.width == 0)
        return std::string(columns, ' ');
    return std::string(columns / options.width, '\t') + std::string(columns % options.width, ' ');
}

std::string statement_indentation(std::size_t level, IndentOptions options) {
    return indentation_of_width(level * options.width, options);
}

// Keeps the line's offset from its first line, never less than a level.
std::string continuation_indentation(std::string_view first_old, std::string_view first_new,
                                     std::string_view line_old, IndentOptions options) {
    std::size_t old_first = indentation_width(first_old, options);
    std::size_t new_first = indentation_width(first_new, options);
    std::size_t line = indentation_width(line_old, options);
    std::size_t offset = line > old_first ? line - old_first : 0;
    return indentation_of_width(new_first + std::max(offset, options.width), options);
}
