// A screen's cells as one self-contained HTML page: a <pre> of 25 lines of
// 80 UTF-8 glyphs, each run of one look in a <span> with inline colours.
#pragma once

#include <string>

#include "pictures/screen_cells.h"

// The page; `title` names it (the stored screen's name).
std::string html_picture(const CellGrid& cells, PictureDisplay display, const std::string& title);
