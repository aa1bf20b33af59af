// A screen's cells as UTF-8 text with SGR colours: 25 lines of 80 glyphs,
// for `cat` in a terminal and for documentation.
#pragma once

#include <string>

#include "pictures/screen_cells.h"

std::string ansi_picture(const CellGrid& cells, PictureDisplay display);
