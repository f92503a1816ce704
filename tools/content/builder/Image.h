// A picture in memory, as premultiplied 32-bit ARGB pixels in the layout that the vector renderer draws into.
// PNG files hold straight alpha; EncodePng and DecodePng convert.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class Image {
public:
    Image() = default;
    Image(int width, int height);  // transparent

    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return width * 4; }
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(pixels.data()); }

    std::uint32_t At(int x, int y) const { return pixels[Index(x, y)]; }
    void Set(int x, int y, std::uint32_t pixel) { pixels[Index(x, y)] = pixel; }
    // Red, green, blue and alpha of a pixel, without the premultiplication.
    std::array<std::uint8_t, 4> Straight(int x, int y) const;

    // Copies the whole of the source with its top-left corner at (x, y), replacing what was there.
    void Place(const Image& source, int x, int y);
    // Repeats the outermost pixels of the rectangle outwards by the given width, so that linear filtering at the
    // rectangle's edge samples the picture's own colours, never a neighbour's or the empty page.
    void Bleed(int x, int y, int w, int h, int width);

    std::string EncodePng() const;
    // Throws std::runtime_error when the bytes are not a PNG.
    static Image DecodePng(std::string_view bytes);

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace content
