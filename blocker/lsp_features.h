// The editor server's answers made from a document's outline: the findings
// as diagnostics, folding ranges, routines as symbols, a block's keywords
// as highlights, and re-indentation as edits. All positions are converted
// from the outline's 1-based byte columns to the protocol's.
#pragma once

#include "blocker/indentation.h"
#include "blocker/lsp_documents.h"
#include "blocker/lsp_outline.h"
#include "blocker/lsp_protocol.h"

#include <cstddef>
#include <string>

// The params of textDocument/publishDiagnostics.
json diagnostics_json(const std::string& uri, const Document& document, const Outline& outline);

// FoldingRange[]: each closed block from its opener's line to its closer's,
// each routine of several lines, each comment of several lines.
json folding_ranges_json(const Document& document, const Outline& outline);

// DocumentSymbol[]: the routines, a class's methods as its children.
json document_symbols_json(const Document& document, const Outline& outline);

// DocumentHighlight[]: when `position` is on a block keyword, the block's
// opener, middle keywords and closer; else none.
json highlights_json(const Document& document, const Outline& outline, Position position);

// TextEdit[] that re-indent lines `first` to `last` (0-based), each edit
// replacing a line's indentation only; none when the document has nesting
// errors.
json indentation_edits_json(const Document& document, const Outline& outline, IndentOptions options,
                            std::size_t first, std::size_t last);
