/*
 * Moves pictures between encoded files and the premultiplied bytes of Image. Decoding goes through
 * an SDL surface whose rows are premultiplied in place, then either copied out without row padding
 * or halved directly. Encoding works on a copy of the pixels and collects the file in a
 * MemoryStream, which is written to disk once the encoder has succeeded. Halves is the one test
 * that decides on halving, both while decoding and in FitToScreen.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include "base/Files.h"
#include "base/Log.h"

namespace engine::render {

namespace {

constexpr int BYTES_PER_PIXEL = 4;
constexpr unsigned MAX_BYTE = 255;

// An SDL stream that writes into memory, so that encoded pictures can be saved atomically.
struct MemoryStream {
    std::string bytes;
    std::size_t position = 0;

    // Open stores the address of the MemoryStream in data1, so the object must stay where it is
    // until the stream is closed.
    static MemoryStream& Of(SDL_RWops* stream) { return *static_cast<MemoryStream*>(stream->hidden.unknown.data1); }

    static Sint64 Size(SDL_RWops* stream) { return static_cast<Sint64>(Of(stream).bytes.size()); }
    // Seeking past the end is allowed, and a later Write fills the gap with zeros. A position
    // before the start gives -1 and changes nothing.
    static Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence) {
        MemoryStream& memory = Of(stream);
        const Sint64 origin = whence == RW_SEEK_SET   ? 0
                              : whence == RW_SEEK_CUR ? static_cast<Sint64>(memory.position)
                                                      : static_cast<Sint64>(memory.bytes.size());
        if (origin + offset < 0) return -1;
        memory.position = static_cast<std::size_t>(origin + offset);
        return origin + offset;
    }
    static std::size_t Read(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
    // Overwrites what lies at the position and grows only past the end: with 100 bytes and the
    // position at 90, writing 4 bytes keeps the length at 100, writing 20 makes it 110. The result
    // counts items, as SDL expects, not bytes.
    static std::size_t Write(SDL_RWops* stream, const void* data, std::size_t size, std::size_t count) {
        MemoryStream& memory = Of(stream);
        const std::size_t length = size * count;
        if (memory.bytes.size() < memory.position + length) memory.bytes.resize(memory.position + length);
        std::memcpy(memory.bytes.data() + memory.position, data, length);
        memory.position += length;
        return count;
    }
    // Frees only the SDL side; the bytes stay in the MemoryStream, where Encode reads them after
    // the encoder has closed the stream.
    static int Close(SDL_RWops* stream) {
        SDL_FreeRW(stream);
        return 0;
    }

    // A stream over this memory; the encoder closes it.
    SDL_RWops* Open() {
        SDL_RWops* stream = SDL_AllocRW();
        if (stream == nullptr) return nullptr;
        stream->size = Size;
        stream->seek = Seek;
        stream->read = Read;
        stream->write = Write;
        stream->close = Close;
        stream->type = SDL_RWOPS_UNKNOWN;
        stream->hidden.unknown.data1 = this;
        return stream;
    }
};

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The surface borrows the vector's memory, so rgba must outlive it and must not be resized
// meanwhile.
SurfacePointer SurfaceOver(std::vector<std::uint8_t>& rgba, PixelSize size) {
    return {SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size.width, size.height, 32, size.width * BYTES_PER_PIXEL,
                                               SDL_PIXELFORMAT_RGBA32),
            SDL_FreeSurface};
}

bool Encode(const Image& image, const std::filesystem::path& path, bool png, int quality) {
    std::vector<std::uint8_t> pixels = image.pixels;
    // PNG keeps straight alpha; JPG has none, and premultiplied colour is the picture flattened on black.
    if (png) Unpremultiply(pixels);
    const SurfacePointer surface = SurfaceOver(pixels, image.size);
    MemoryStream memory;
    SDL_RWops* stream = surface ? memory.Open() : nullptr;
    const int result = stream == nullptr ? -1
                       : png             ? IMG_SavePNG_RW(surface.get(), stream, 1)
                                         : IMG_SaveJPG_RW(surface.get(), stream, 1, quality);
    if (result != 0) {
        base::Log::Error(fmt::format("cannot encode the picture {}: {}", path.string(), SDL_GetError()));
        return false;
    }
    return base::WriteFileAtomic(path, memory.bytes);
}

// Whether a picture of that size drawn at texelsPerUnit keeps a texel to each pixel of the screen when halved.
bool Halves(PixelSize size, float texelsPerUnit, float screenPixelsPerUnit) {
    // With 4 texels per unit, a screen of 2 pixels per unit allows a halving (4 / 2 >= 2), one of
    // 2.5 does not. A picture one pixel wide or high is left alone, and so is one with a scale of
    // 0.
    return screenPixelsPerUnit > 0 && texelsPerUnit > 0 && texelsPerUnit / 2 >= screenPixelsPerUnit && size.width > 1 &&
           size.height > 1;
}

// The picture whose premultiplied rows lie pitch bytes apart, at half its width and height (see Halved).
Image HalvedRows(const std::uint8_t* pixels, PixelSize size, std::size_t pitch) {
    const int width = size.width;
    const int height = size.height;
    Image half{{(width + 1) / 2, (height + 1) / 2}, {}};
    half.pixels.resize(static_cast<std::size_t>(half.size.width) * static_cast<std::size_t>(half.size.height) *
                       BYTES_PER_PIXEL);
    const auto at = [&](int x, int y) {
        return static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * BYTES_PER_PIXEL;
    };
    std::uint8_t* out = half.pixels.data();
    for (int y = 0; y < half.size.height; ++y) {
        const int top = 2 * y;
        const int bottom = std::min(top + 1, height - 1);
        for (int x = 0; x < half.size.width; ++x) {
            const int left = 2 * x;
            // On an odd width the last column has no right neighbour and is counted twice: at
            // width 5, output column 2 reads column 4 as both left and right. Rows do the same.
            const int right = std::min(left + 1, width - 1);
            const std::size_t corners[4] = {at(left, top), at(right, top), at(left, bottom), at(right, bottom)};
            for (std::size_t c = 0; c < static_cast<std::size_t>(BYTES_PER_PIXEL); ++c) {
                // Starting at 2 makes the division by 4 round to the nearest: 10, 10, 11 and 11
                // sum to 44 and give 11, where 42 / 4 would give 10.
                unsigned sum = 2;
                for (const std::size_t corner : corners) sum += pixels[corner + c];
                *out++ = static_cast<std::uint8_t>(sum / 4);
            }
        }
    }
    return half;
}

}  // namespace

std::array<std::uint8_t, 4> Image::At(int x, int y) const {
    const auto offset =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x)) *
        BYTES_PER_PIXEL;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

std::optional<Image> DecodeImage(std::span<const std::byte> bytes, std::string& error) {
    PixelSize fileSize;
    // Scales of 0 make Halves false, so the picture keeps its full size.
    return DecodeImageToScreen(bytes, 0, 0, fileSize, error);
}

std::optional<Image> DecodeImageToScreen(std::span<const std::byte> bytes, float texelsPerUnit,
                                         float screenPixelsPerUnit, PixelSize& fileSize, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it. Without a stream, converted is null
    // and takes the same error path as undecodable bytes.
    SurfacePointer converted{stream == nullptr ? nullptr : IMG_Load_RW(stream, 1), SDL_FreeSurface};
    // A large picture is held once as decoded and once as ours: converted only when it comes in another form, and
    // the decoded form let go of before ours is made.
    if (converted && converted->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The new surface is made before reset frees the old one. A failed conversion leaves null,
        // which the next check catches.
        converted.reset(SDL_ConvertSurfaceFormat(converted.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    if (!converted) {
        error = fmt::format("not a PNG or JPG picture ({})", SDL_GetError());
        return std::nullopt;
    }
    fileSize = {converted->w, converted->h};
    const auto rowBytes = static_cast<std::size_t>(converted->w) * BYTES_PER_PIXEL;
    auto* source = static_cast<std::uint8_t*>(converted->pixels);
    // SDL may pad its rows, so they are pitch bytes apart and only the first rowBytes of each are
    // picture.
    const auto row = [&](int y) { return source + static_cast<std::ptrdiff_t>(y) * converted->pitch; };
    for (int y = 0; y < converted->h; ++y) {
        Premultiply({row(y), rowBytes});
    }
    // A picture to be halved is halved from the decoded rows: ours is made at a quarter of the size at most.
    if (Halves(fileSize, texelsPerUnit, screenPixelsPerUnit)) {
        Image image = HalvedRows(source, fileSize, static_cast<std::size_t>(converted->pitch));
        converted.reset();
        // One halving is already done, hence texelsPerUnit / 2. At 8 texels per unit on a screen
        // of 2 pixels, HalvedRows brings the picture to 4 and this call brings it to 2.
        FitToScreen(image, texelsPerUnit / 2, screenPixelsPerUnit);
        return image;
    }
    Image image{fileSize, {}};
    image.pixels.resize(rowBytes * static_cast<std::size_t>(converted->h));
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y), row(y), rowBytes);
    }
    return image;
}

std::optional<Image> LoadImage(const std::filesystem::path& path, std::string& error) {
    const std::optional<std::string> bytes = base::ReadFile(path);
    if (!bytes) {
        error = fmt::format("cannot read the picture {}", path.string());
        return std::nullopt;
    }
    std::optional<Image> image = DecodeImage(std::as_bytes(std::span{*bytes}), error);
    if (!image) error = fmt::format("{}: {}", path.string(), error);
    return image;
}

bool SavePng(const Image& image, const std::filesystem::path& path) {
    return Encode(image, path, true, 0);
}

bool SaveJpg(const Image& image, const std::filesystem::path& path, int quality) {
    return Encode(image, path, false, quality);
}

// Adding 127 before dividing by 255 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 =
// 100. Alpha 255 leaves the colour unchanged and alpha 0 turns it to 0. Calling this twice would
// darken the picture.
void Premultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += BYTES_PER_PIXEL) {
        const unsigned alpha = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + MAX_BYTE / 2) / MAX_BYTE);
        }
    }
}

void Unpremultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += BYTES_PER_PIXEL) {
        const unsigned alpha = rgba[i + 3];
        // Alpha 0 would divide by zero, and at 255 straight and premultiplied colour are the same.
        if (alpha == 0 || alpha == MAX_BYTE) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // Undoes the example in Premultiply to within rounding: 100 at alpha 128 gives 25564 /
            // 128 = 199, and premultiplying 199 gives 100 again.
            const unsigned straight = (rgba[i + c] * MAX_BYTE + alpha / 2) / alpha;
            // Colour above its alpha would pass the range of a byte: 130 at alpha 128 comes to 259
            // and is held at 255.
            rgba[i + c] = static_cast<std::uint8_t>(std::min(straight, MAX_BYTE));
        }
    }
}

Image Halved(const Image& image) {
    return HalvedRows(image.pixels.data(), image.size, static_cast<std::size_t>(image.size.width) * BYTES_PER_PIXEL);
}

// The scale falls with the picture: at 8 texels per unit on a screen of 3 pixels, the first
// halving leaves 4, and 4 / 2 < 3 ends the loop. The caller's texelsPerUnit is passed by value and
// does not change, so callers have to take the new scale from the new size.
bool FitToScreen(Image& image, float texelsPerUnit, float screenPixelsPerUnit) {
    bool halved = false;
    while (Halves(image.size, texelsPerUnit, screenPixelsPerUnit)) {
        image = Halved(image);
        texelsPerUnit /= 2;
        halved = true;
    }
    return halved;
}

}  // namespace engine::render
