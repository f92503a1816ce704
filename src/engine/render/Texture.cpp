/*
 * Ties each GPU texture to the render device through a weak pointer, so that a texture may be held
 * longer than the renderer that made it. While the device lives, construction and destruction keep
 * its liveTextures count in step, and both kinds of update go through the one bounds-checked
 * Write.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include "engine/render/RenderDevice.h"

namespace engine::render {

Texture::Texture(Key, SDL_Texture* handle, PixelSize size, bool target, std::weak_ptr<RenderDevice> device)
    : handle(handle), size(size), target(target), device(std::move(device)) {
    if (auto alive = this->device.lock()) ++alive->liveTextures;
}

Texture::~Texture() {
    if (auto alive = device.lock()) {
        SDL_DestroyTexture(handle);
        --alive->liveTextures;
    }
}

bool Texture::Update(const PixelRect& region, std::span<const std::uint8_t> premultipliedRgba) {
    // The version moves before the write is tried, so a refused update counts as a change too.
    ++version;
    return Write(region, premultipliedRgba);
}

bool Texture::UpdateUnused(const PixelRect& region, std::span<const std::uint8_t> premultipliedRgba) {
    return Write(region, premultipliedRgba);
}

bool Texture::Write(const PixelRect& region, std::span<const std::uint8_t> premultipliedRgba) {
    constexpr int BYTES_PER_PIXEL = 4;
    // An empty or negative region is refused here, before its sides are cast to unsigned.
    const bool inside = region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
                        region.x + region.width <= size.width && region.y + region.height <= size.height;
    if (!inside || device.expired()) return false;
    const auto needed =
        static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height) * BYTES_PER_PIXEL;
    if (premultipliedRgba.size() < needed) return false;
    const SDL_Rect rect{region.x, region.y, region.width, region.height};
    return SDL_UpdateTexture(handle, &rect, premultipliedRgba.data(), region.width * BYTES_PER_PIXEL) == 0;
}

}  // namespace engine::render
