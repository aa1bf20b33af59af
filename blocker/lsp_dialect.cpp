// Whether a change can alter the dialect chosen for a document.
#include "blocker/lsp_dialect.h"

#include "blocker/dialect_choice.h"

// Each line's clues taken as if no comment were open before it.
bool lines_may_change_dialect(const Document& document, std::size_t first, std::size_t last) {
    for (std::size_t line = first; line <= last && line < document.line_starts.size(); ++line) {
        std::string_view text = line_text(document, line);
        if (text.find("*/") != std::string_view::npos)
            return true;
        DialectClues clues;
        note_line(clues, text, 1);
        for (const DialectClue* clue : {&clues.vfp, &clues.foxpro, &clues.endfor, &clues.harbour})
            if (!clue->construct.empty())
                return true;
        if (clues.in_comment)
            return true;
    }
    return false;
}
