// Pictures of painted rows in the three formats, and their files.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "pictures/pc_font.h"
#include "pictures/screen_cells.h"

enum class PictureFormat { png, html, ansi };

// The bytes of the picture of painted rows; `title` names an HTML page, the
// font draws a PNG.
std::string picture_of(const std::array<std::string, work_rows>& rows, PictureFormat format,
                       PictureDisplay display, const std::string& title, const PcFont& font);

// The extension a picture file of the format gets: ".PNG", ".HTML", ".ANS".
std::string picture_extension(PictureFormat format);
