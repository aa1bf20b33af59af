// What the editor server knows of a document after checking it: the
// checker's findings, every block with the places of its keywords, the
// routines, the comments of several lines, and each line's indentation
// depth. Lines and columns count from 1, in bytes, as the checker gives them.
#pragma once

#include "blocker/finding.h"
#include "blocker/indentation.h"
#include "blocker/keywords.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A block keyword where it stands: DO WHILE, ELSE, ENDIF...
struct KeywordPlace {
    long long line = 0; // 0 for none
    long long column = 0;
    std::size_t length = 0; // bytes from its first letter to its last
};

// A block: its opener, its middle keywords and its closer (line 0 while it
// is not closed).
struct BlockSpan {
    KeywordPlace opener;
    std::vector<KeywordPlace> middles;
    KeywordPlace closer;
    bool text_body = false; // a TEXT block
};

enum class RoutineKind { procedure, function, method, class_ };

// A routine from the statement that starts it to its last line.
struct Routine {
    RoutineKind kind = RoutineKind::procedure;
    std::string name;     // as written
    KeywordPlace name_at; // where the name stands
    long long first_line = 0;
    long long last_line = 0;
    int parent = -1; // the class a method belongs to, an index of `routines`
};

// A run of lines: a comment of several lines.
struct LineSpan {
    long long first_line = 0;
    long long last_line = 0;
};

struct Outline {
    std::vector<Finding> findings;
    std::vector<BlockSpan> blocks; // in the order of their openers
    std::vector<Routine> routines; // in their order in the text
    std::vector<LineSpan> comments;
    std::vector<LineIndent> lines; // one per physical line, line 1 first
};

// Checks the text in the dialect and outlines it.
Outline outline_text(std::string_view text, Dialect dialect);
