// Pictures in main memory: decoded from PNG or JPG files, read back from the GPU, written out as PNG or JPG.
// Pixels are always premultiplied RGBA8, the form the renderer blends in; the files hold straight colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct Image {
    PixelSize size;
    // Premultiplied RGBA8, rows from the top, size.width * 4 bytes each.
    std::vector<std::uint8_t> pixels;

    // The premultiplied RGBA of one pixel; x and y must lie inside the picture.
    std::array<std::uint8_t, 4> At(int x, int y) const;
};

// Decodes a PNG or JPG file. Nothing, with the reason in error, when it cannot be read or decoded.
std::optional<Image> LoadImage(const std::filesystem::path& path, std::string& error);
std::optional<Image> DecodeImage(std::span<const std::byte> bytes, std::string& error);
// Decodes straight into the size FitToScreen would leave (see there), so that a picture made for a larger screen is
// never held whole twice; fileSize gets the size the file has.
std::optional<Image> DecodeImageToScreen(std::span<const std::byte> bytes, float texelsPerUnit,
                                         float screenPixelsPerUnit, PixelSize& fileSize, std::string& error);

// Writes the picture with straight alpha (PNG) or flattened on black without alpha (JPG), through a temporary
// file so a kill never leaves half a picture. False, with the reason logged, on failure.
bool SavePng(const Image& image, const std::filesystem::path& path);
bool SaveJpg(const Image& image, const std::filesystem::path& path, int quality = 90);

// Straight RGBA8 to premultiplied and back, in place. Premultiplying what was un-premultiplied gives back the
// same bytes, so pictures survive a round trip through a file.
void Premultiply(std::span<std::uint8_t> rgba);
void Unpremultiply(std::span<std::uint8_t> rgba);

// The picture at half its width and height (an odd one rounded up), each pixel the mean of the up to four it
// covers; premultiplied colour averages without dark fringes.
Image Halved(const Image& image);
// Halves a picture drawn at texelsPerUnit texels per unit for as long as it keeps at least one texel to each pixel
// of a screen that shows screenPixelsPerUnit pixels per unit: a picture made for a larger screen costs no more
// memory than the screen can show. A screen of 0 pixels per unit keeps every picture whole. True when it halved.
bool FitToScreen(Image& image, float texelsPerUnit, float screenPixelsPerUnit);

}  // namespace engine::render
