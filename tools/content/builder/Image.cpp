/*
 * Holds pictures as 32-bit pixels in cairo's ARGB32 layout, with alpha in the top byte and colours
 * multiplied by it, so cairo can draw on or encode the memory without conversion. PNG bytes pass
 * through cairo's stream callbacks to and from strings. Straight undoes the multiplication for
 * callers that need plain colour.
 */
#include "tools/content/builder/Image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <cairo.h>

namespace content {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
    std::string_view bytes;
    std::size_t at = 0;
};

// cairo asks for exact lengths, so fewer bytes left than asked for means a truncated picture and
// is an error. The position never passes the end, which keeps the subtraction from wrapping.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (cursor->bytes.size() - cursor->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, cursor->bytes.data() + cursor->at, length);
    cursor->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Image::Image(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

// Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// The cap covers a colour stored larger than its alpha, and alpha 0 gives black rather than a
// division by zero.
std::array<std::uint8_t, 4> Image::Straight(int x, int y) const {
    const std::uint32_t pixel = At(x, y);
    const unsigned alpha = pixel >> 24;
    const auto channel = [&](int shift) {
        const unsigned value = (pixel >> shift) & 0xFF;
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255U, (value * 255 + alpha / 2) / alpha));
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

// Replaces pixels, alpha included, instead of blending. The source must fit wholly at x, y, as
// nothing is clipped.
void Image::Place(const Image& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        std::copy_n(source.pixels.begin() + static_cast<std::ptrdiff_t>(source.Index(0, row)), source.width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(Index(x, y + row)));
    }
}

// Copies the nearest edge pixel outwards, corners included. With x 10 and w 4, column 8 takes from
// 10 and column 15 from 13. Only pixels outside the rectangle are written, so those read are still
// the originals; parts beyond the image are skipped.
void Image::Bleed(int x, int y, int w, int h, int extent) {
    if (w <= 0 || h <= 0) {
        return;
    }
    const auto clampX = [&](int column) { return std::clamp(column, x, x + w - 1); };
    const auto clampY = [&](int row) { return std::clamp(row, y, y + h - 1); };
    for (int row = y - extent; row < y + h + extent; ++row) {
        for (int column = x - extent; column < x + w + extent; ++column) {
            const bool inside = row >= y && row < y + h && column >= x && column < x + w;
            if (!inside && row >= 0 && row < height && column >= 0 && column < width) {
                Set(column, row, At(clampX(column), clampY(row)));
            }
        }
    }
}

std::string Image::EncodePng() const {
    std::string bytes;
    // cairo only reads the pixels here, though its signature does not say so.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data())),
                                            CAIRO_FORMAT_ARGB32, width, height, Stride());
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot encode a PNG: ") + cairo_status_to_string(status));
    }
    return bytes;
}

Image Image::DecodePng(std::string_view bytes) {
    ReadCursor cursor{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadBytes, &cursor);
    // On failure cairo returns a surface in an error state, not null, and it has to be destroyed
    // all the same.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("not a PNG picture");
    }
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // The stride is cairo's own and counted in bytes, so each row is found from it before
        // being read as pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            // Without an alpha channel the top byte is undefined, so it is set to opaque.
            image.Set(x, y, hasAlpha ? row[x] : (row[x] | 0xFF000000U));
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace content
