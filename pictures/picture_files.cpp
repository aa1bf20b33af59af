// Choosing the renderer of a picture format.
#include "pictures/picture_files.h"

#include "pictures/ansi_picture.h"
#include "pictures/html_picture.h"
#include "pictures/png_image.h"
#include "pictures/raster.h"

// The cells of the rows, drawn by the format's renderer.
std::string picture_of(const std::array<std::string, work_rows>& rows, PictureFormat format,
                       PictureDisplay display, const std::string& title, const PcFont& font) {
    const CellGrid cells = painted_screen_cells(rows, display);
    switch (format) {
    case PictureFormat::html:
        return html_picture(cells, display, title);
    case PictureFormat::ansi:
        return ansi_picture(cells, display);
    case PictureFormat::png:
        break;
    }
    return png_bytes(raster_of(cells, font, display));
}

std::string picture_extension(PictureFormat format) {
    switch (format) {
    case PictureFormat::html:
        return ".HTML";
    case PictureFormat::ansi:
        return ".ANS";
    case PictureFormat::png:
        break;
    }
    return ".PNG";
}
