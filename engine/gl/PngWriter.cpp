/*
 * Checks the pixel buffer against the stated size, then hands it to libpng row by row, turning
 * each failure it detects into a returned message.
 */
#include "engine/gl/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace engine {

std::string PngWriter::write(const std::string& path, int width, int height,
                             const std::vector<uint8_t>& rgba) {
    // The sign tests come first because a negative size cast to size_t would become huge. A 2 x 3
    // image needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "PNG " + path + ": pixel data does not match " + std::to_string(width) + " x " +
               std::to_string(height);
    }
    // Closes the file on every return path below, including the one reached by libpng's jump.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return "PNG " + path + ": cannot open the file for writing";
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also true when png itself is null, since info is then null as well.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "PNG " + path + ": libpng could not start";
    }
    // libpng reports failures by jumping back here; nothing below owns C++ objects.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "PNG " + path + ": libpng failed while writing";
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows run top-down; ours bottom-up.
    for (int row = height - 1; row >= 0; --row) {
        png_write_row(png, rgba.data() + static_cast<std::size_t>(row) * width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace engine
