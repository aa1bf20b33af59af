// PNG writing through libpng into memory: a palette image of bit depth 4,
// no interlace, rows unfiltered (flat text-mode pixels compress well as
// they are) and zlib's fastest level that still packs them.
#include "pictures/png_image.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>

namespace {

// libpng's write callback: append to the string.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// libpng's error callback: leave by an exception instead of longjmp.
[[noreturn]] void fail_png(png_structp, png_const_charp message) {
    throw std::runtime_error(std::string("PNG: ") + message);
}

// Owns libpng's write structures.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail_png, nullptr);
        if (png == nullptr)
            throw std::runtime_error("PNG: out of memory");
        info = png_create_info_struct(png);
        if (info == nullptr) {
            png_destroy_write_struct(&png, nullptr);
            throw std::runtime_error("PNG: out of memory");
        }
    }
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
};

} // namespace

// The packed rows as they are.
std::string png_bytes(const IndexedImage& image) {
    std::string out;
    PngWriter writer;
    png_set_write_fn(writer.png, &out, append_bytes, no_flush);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {pc_palette[i].red, pc_palette[i].green, pc_palette[i].blue};
    png_set_PLTE(writer.png, writer.info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer.png, 1);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(writer.png, &image.packed[static_cast<std::size_t>(y) * picture_row_bytes]);
    png_write_end(writer.png, writer.info);
    return out;
}
