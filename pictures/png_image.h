// An image of palette numbers as the bytes of a PNG file: 4 bits a pixel
// with the PC's 16 colours as its palette, written by libpng.
#pragma once

#include <string>

#include "pictures/raster.h"

// The PNG file's bytes; throws std::runtime_error when libpng fails.
std::string png_bytes(const IndexedImage& image);
