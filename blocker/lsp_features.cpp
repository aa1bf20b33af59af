// Diagnostics, folding ranges, symbols, highlights and indentation edits
// from a document's outline.
#include "blocker/lsp_features.h"

#include "blocker/lsp_positions.h"

#include <algorithm>
#include <tuple>

namespace {

// Letters, digits and the underscore make words, as bw reads them.
bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The protocol's range of a keyword place.
json place_range(const Document& document, const KeywordPlace& place) {
    Position start = position_of_column(document, place.line, place.column);
    Position end = position_of_column(document, place.line,
                                      place.column + static_cast<long long>(place.length));
    return range_json(start, end);
}

// The word that starts at a finding's line and column: a run of letters,
// digits and underscores, or the one character there. Without a column,
// the line's first word.
KeywordPlace word_at(const Document& document, long long line, long long column) {
    std::string_view text = line_text(document, line > 0 ? static_cast<std::size_t>(line - 1) : 0);
    std::size_t from =
        column > 0 ? static_cast<std::size_t>(column - 1) : leading_blanks(text).size();
    from = std::min(from, text.size());
    std::size_t to = from;
    while (to < text.size() && is_name_char(text[to]))
        ++to;
    if (to == from && from < text.size())
        to = from + std::max<std::size_t>(1, walk_line(text.substr(from), no_limit, 1).bytes);
    return {line, static_cast<long long>(from + 1), to - from};
}

// The protocol's severities: 1 error, 2 warning, 3 information.
int severity_number(Severity severity) {
    switch (severity) {
    case Severity::error:
        return 1;
    case Severity::warning:
        return 2;
    case Severity::note:
        break;
    }
    return 3;
}

// The opener a finding is about, where it stands; line 0 when the outline
// has no block opened on that line.
KeywordPlace opener_on_line(const Outline& outline, long long line) {
    for (const BlockSpan& block : outline.blocks)
        if (block.opener.line == line)
            return block.opener;
    return {};
}

// Where a finding stands: the keyword of the block opened there (DO WHILE
// whole), or the word there.
KeywordPlace finding_place(const Document& document, const Outline& outline,
                           const Finding& finding) {
    for (const BlockSpan& block : outline.blocks)
        if (block.opener.line == finding.line && block.opener.column == finding.column)
            return block.opener;
    return word_at(document, finding.line, finding.column);
}

// One diagnostic; the opener it is about as related information.
json diagnostic_json(const std::string& uri, const Document& document, const Outline& outline,
                     const Finding& finding) {
    json diagnostic = {
        {"range", place_range(document, finding_place(document, outline, finding))},
        {"severity", severity_number(finding.severity)},
        {"source", "bw"},
        {"message", protocol_text(finding_text(finding))},
    };
    if (!finding.code.empty())
        diagnostic["code"] = finding.code;
    if (finding.about_line > 0 && finding.about_line != finding.line) {
        KeywordPlace opener = opener_on_line(outline, finding.about_line);
        if (opener.line == 0)
            opener = word_at(document, finding.about_line, 0);
        std::string what = finding.about.empty() ? "the block" : "the " + finding.about;
        diagnostic["relatedInformation"] =
            json::array({{{"location", {{"uri", uri}, {"range", place_range(document, opener)}}},
                          {"message", protocol_text(what + " opened here")}}});
    }
    return diagnostic;
}

// The symbol kinds: 5 class, 6 method, 12 function.
int symbol_kind(RoutineKind kind) {
    switch (kind) {
    case RoutineKind::class_:
        return 5;
    case RoutineKind::method:
        return 6;
    case RoutineKind::procedure:
    case RoutineKind::function:
        break;
    }
    return 12;
}

// The keyword that starts a routine of each kind, shown beside its name.
std::string_view routine_keyword(RoutineKind kind) {
    switch (kind) {
    case RoutineKind::procedure:
        return "PROCEDURE";
    case RoutineKind::function:
        return "FUNCTION";
    case RoutineKind::method:
        return "METHOD";
    case RoutineKind::class_:
        break;
    }
    return "CLASS";
}

// One routine and, for a class, its methods.
json symbol_json(const Document& document, const Outline& outline, std::size_t index) {
    const Routine& routine = outline.routines[index];
    std::size_t last = static_cast<std::size_t>(std::max(routine.last_line, routine.first_line));
    Position end{last - 1, walk_line(line_text(document, last - 1), no_limit, no_limit).units};
    json symbol = {
        {"name", protocol_text(routine.name)},
        {"detail", routine_keyword(routine.kind)},
        {"kind", symbol_kind(routine.kind)},
        {"range", range_json({static_cast<std::size_t>(routine.first_line - 1), 0}, end)},
        {"selectionRange", place_range(document, routine.name_at)},
        {"children", json::array()},
    };
    for (std::size_t child = 0; child < outline.routines.size(); ++child)
        if (outline.routines[child].parent == static_cast<int>(index))
            symbol["children"].push_back(symbol_json(document, outline, child));
    return symbol;
}

// Whether a 1-based byte column of a line lies on a keyword or right after it.
bool on_keyword(const KeywordPlace& place, long long line, long long column) {
    return place.line == line && column >= place.column &&
           column <= place.column + static_cast<long long>(place.length);
}

} // namespace

// The findings in the checker's order.
json diagnostics_json(const std::string& uri, const Document& document, const Outline& outline) {
    json diagnostics = json::array();
    for (const Finding& finding : outline.findings)
        diagnostics.push_back(diagnostic_json(uri, document, outline, finding));
    return {{"uri", uri}, {"version", document.version}, {"diagnostics", diagnostics}};
}

// Ranges ordered by their first line, the outer first.
json folding_ranges_json(const Document&, const Outline& outline) {
    std::vector<std::tuple<long long, long long, bool>> spans; // first, last, comment
    for (const BlockSpan& block : outline.blocks)
        if (block.closer.line > block.opener.line)
            spans.emplace_back(block.opener.line, block.closer.line, false);
    for (const Routine& routine : outline.routines)
        if (routine.last_line > routine.first_line)
            spans.emplace_back(routine.first_line, routine.last_line, false);
    for (const LineSpan& comment : outline.comments)
        if (comment.last_line > comment.first_line)
            spans.emplace_back(comment.first_line, comment.last_line, true);
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
        return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b)
                                                : std::get<1>(a) > std::get<1>(b);
    });
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    json ranges = json::array();
    for (const auto& [first, last, comment] : spans) {
        json range = {{"startLine", first - 1}, {"endLine", last - 1}};
        if (comment)
            range["kind"] = "comment";
        ranges.push_back(range);
    }
    return ranges;
}

// The routines that belong to no class, each with its children.
json document_symbols_json(const Document& document, const Outline& outline) {
    json symbols = json::array();
    for (std::size_t index = 0; index < outline.routines.size(); ++index)
        if (outline.routines[index].parent < 0)
            symbols.push_back(symbol_json(document, outline, index));
    return symbols;
}

// The block one of whose keywords holds the position, all its keywords.
json highlights_json(const Document& document, const Outline& outline, Position position) {
    std::string_view text = line_text(document, position.line);
    long long line = static_cast<long long>(position.line) + 1;
    long long column =
        static_cast<long long>(walk_line(text, no_limit, position.character).bytes) + 1;
    json highlights = json::array();
    for (const BlockSpan& block : outline.blocks) {
        bool hit = on_keyword(block.opener, line, column) || on_keyword(block.closer, line, column);
        for (const KeywordPlace& middle : block.middles)
            hit = hit || on_keyword(middle, line, column);
        if (!hit)
            continue;
        highlights.push_back({{"range", place_range(document, block.opener)}, {"kind", 1}});
        for (const KeywordPlace& middle : block.middles)
            highlights.push_back({{"range", place_range(document, middle)}, {"kind", 1}});
        if (block.closer.line > 0)
            highlights.push_back({{"range", place_range(document, block.closer)}, {"kind", 1}});
        break;
    }
    return highlights;
}

namespace {

// The indentation a line should have: its statement's level, or moved
// with its statement's first line.
std::string wanted_indentation(const Document& document, const Outline& outline, std::size_t line,
                               IndentOptions options) {
    const LineIndent& indent = outline.lines[line];
    if (indent.role == LineRole::statement)
        return statement_indentation(indent.level, options);
    const LineIndent& first = outline.lines[indent.first_line];
    return continuation_indentation(leading_blanks(line_text(document, indent.first_line)),
                                    statement_indentation(first.level, options),
                                    leading_blanks(line_text(document, line)), options);
}

} // namespace

// An edit for each line whose indentation is not the one it should have;
// blank lines and verbatim lines stay as they are.
json indentation_edits_json(const Document& document, const Outline& outline, IndentOptions options,
                            std::size_t first, std::size_t last) {
    json edits = json::array();
    for (const Finding& finding : outline.findings)
        if (finding.severity == Severity::error)
            return edits;
    for (std::size_t line = first; line <= last && line < outline.lines.size(); ++line) {
        std::string_view text = line_text(document, line);
        std::string_view old_indent = leading_blanks(text);
        if (old_indent.size() == text.size() || outline.lines[line].role == LineRole::verbatim)
            continue;
        std::string indent = wanted_indentation(document, outline, line, options);
        if (indent == old_indent)
            continue;
        edits.push_back(
            {{"range", range_json({line, 0}, {line, old_indent.size()})}, {"newText", indent}});
    }
    return edits;
}
