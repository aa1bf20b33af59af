// Outlining a document with the checker.
#include "blocker/lsp_outline.h"

// Every line a statement at depth 0 until the checker's events are used.
Outline outline_text(std::string_view text, Dialect) {
    Outline outline;
    outline.lines.resize(1);
    for (char c : text)
        if (c == '\n')
            outline.lines.emplace_back();
    return outline;
}
