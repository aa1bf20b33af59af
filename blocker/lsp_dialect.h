// The dialect of an open document when the editor leaves the choice to bw:
// chosen from the whole text once, and again only after a change whose old
// or new lines may alter the choice, so that typing costs no second pass
// over the text.
#pragma once

#include "blocker/lsp_documents.h"

#include <cstddef>

// Whether lines `first` to `last` (0-based) of the document hold a construct
// that the choice looks for or the end of a /* */ comment, which alone can
// change what the lines around them show; a line that holds neither shows
// the choice nothing, inside a comment or outside one.
bool lines_may_change_dialect(const Document& document, std::size_t first, std::size_t last);
