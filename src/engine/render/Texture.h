// A picture on the GPU. Textures are made by the Renderer and held by std::shared_ptr: the GPU memory is given
// back when the last holder lets go. Pixels are stored premultiplied, and sampled with linear filtering.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"

struct SDL_Texture;

namespace engine::render {

class Renderer;
struct RenderDevice;

class Texture {
    // Only the Renderer makes textures; the key keeps the constructor usable by std::make_shared.
    class Key {
        friend class Renderer;
        Key() = default;
    };

public:
    Texture(Key, SDL_Texture* handle, PixelSize size, bool target, std::weak_ptr<RenderDevice> device);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    PixelSize Size() const { return size; }
    // True for a texture the renderer can draw into.
    bool IsTarget() const { return target; }

    // Replaces the pixels of region with premultiplied RGBA8 rows, region.width * 4 bytes each, no padding.
    // False when the region leaves the texture, the pixels are too few, or the renderer is gone.
    bool Update(const PixelRect& region, std::span<const std::uint8_t> premultipliedRgba);
    // The same for a region that nothing drawn from the texture samples yet (a glyph placed in the free space of
    // its page, apart from the others): what was drawn from it stays as it was, so the version does not move.
    bool UpdateUnused(const PixelRect& region, std::span<const std::uint8_t> premultipliedRgba);
    // Grows whenever the pixels may have changed (an update, or drawing into a target), so that a frame can tell
    // a picture drawn again unchanged from one whose texture was painted over.
    std::uint64_t Version() const { return version; }

private:
    friend class Renderer;

    bool Write(const PixelRect& region, std::span<const std::uint8_t> premultipliedRgba);

    SDL_Texture* handle;
    PixelSize size;
    bool target;
    std::uint64_t version = 0;
    // Destroying the renderer frees every texture it made; a texture that outlives it must not free again.
    std::weak_ptr<RenderDevice> device;
};

}  // namespace engine::render
