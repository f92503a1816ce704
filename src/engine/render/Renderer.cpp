/*
 * Draws lists of triangles through an SDL renderer in premultiplied colour, into the window or a
 * target texture. A frame is BeginFrame, then Draw calls, then Present. Given an area to redraw,
 * BeginFrame directs drawing into the kept texture, ApplyClip holds it inside the area, and
 * Present copies the kept frame to the window; otherwise drawing goes straight to the window. The
 * members target, redrawing, kept and keptShown carry this between the calls, so changes of target
 * have to go through SetTarget.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "base/Log.h"
#include "engine/host/Window.h"
#include "engine/render/RenderDevice.h"

namespace engine::render {

namespace {

constexpr int BYTES_PER_PIXEL = 4;

// Gives source + destination * (1 - source alpha), for colour and alpha alike. The source factor
// is one because the colour already holds its alpha; straight colour drawn this way would come out
// too bright.
SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool IsIdentity(const Affine& m) {
    return m == Affine{};
}

// The clip's bounding box in target pixels, with edges on the nearest pixel boundaries.
SDL_Rect PixelClip(const Rect& clip, const Affine& toPixels) {
    // All four corners are transformed, since under a rotation any of them may be the outermost.
    const std::array<Vec2, 4> corners{toPixels.Apply(clip.Min()), toPixels.Apply({clip.XMax(), clip.y}),
                                      toPixels.Apply(clip.Max()), toPixels.Apply({clip.x, clip.YMax()})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vec2 corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    // The size is the difference of the rounded edges, so clips sharing an edge meet without gap
    // or overlap: edges at 0.4, 10.4 and 20.6 become 0, 10 and 21, with widths of 10 and 11.
    return {x, y, static_cast<int>(std::lround(right)) - x, static_cast<int>(std::lround(bottom)) - y};
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string& error, const RendererOptions& options) {
    // Naming a driver turns SDL's command batching off unless it is asked for again.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* handle = SDL_CreateRenderer(window.handle, -1, flags);
    if (handle == nullptr) {
        error = fmt::format("cannot draw with OpenGL: {}", SDL_GetError());
        return nullptr;
    }
    // Another driver may stand in for the one asked for; without premultiplied blending every edge would be wrong.
    if (SDL_SetRenderDrawBlendMode(handle, PremultipliedBlend()) != 0) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(handle, &info);
        error = fmt::format("the {} renderer cannot blend premultiplied colour", info.name ? info.name : "chosen");
        // No Renderer owns the handle yet, so it is destroyed by hand. Once it is assigned below,
        // the destructor does this, also when the white texture fails.
        SDL_DestroyRenderer(handle);
        return nullptr;
    }
    auto renderer = std::make_unique<Renderer>(Key{});
    // The handle and the device must be set before the first CreateTexture, because MakeTexture
    // uses both.
    renderer->handle = handle;
    renderer->device = std::make_shared<RenderDevice>(RenderDevice{handle, 0});
    constexpr std::array<std::uint8_t, 4> WHITE_TEXEL{255, 255, 255, 255};
    renderer->white = renderer->CreateTexture({1, 1}, WHITE_TEXEL, true);
    if (!renderer->white) {
        error = fmt::format("cannot make textures: {}", SDL_GetError());
        return nullptr;
    }
    return renderer;
}

Renderer::~Renderer() {
    // The renderer's own textures go first, while the device and the SDL renderer still exist.
    // SDL_DestroyRenderer also destroys the SDL textures that are left, so it has to come last.
    white.reset();
    target.reset();
    kept.reset();
    // Textures still held elsewhere go with the renderer; they see the device gone and free nothing.
    device.reset();
    SDL_DestroyRenderer(handle);
}

// An empty or negative size never reaches SDL; it is logged with its own reason, because
// SDL_GetError would hold nothing about it.
std::shared_ptr<Texture> Renderer::MakeTexture(PixelSize size, bool isTarget) {
    const int access = isTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture = size.width > 0 && size.height > 0
                               ? SDL_CreateTexture(handle, SDL_PIXELFORMAT_RGBA32, access, size.width, size.height)
                               : nullptr;
    if (texture == nullptr) {
        base::Log::Error(fmt::format("cannot make a {}x{} texture: {}", size.width, size.height,
                                     size.width > 0 && size.height > 0 ? SDL_GetError() : "empty size"));
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, PremultipliedBlend());
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(Texture::Key{}, texture, size, isTarget, device);
}

std::shared_ptr<Texture> Renderer::CreateTexture(PixelSize size, std::span<const std::uint8_t> rgba,
                                                 bool premultiplied) {
    // Negative sides count as 0 here, as they would otherwise turn into huge unsigned numbers.
    // Such a size passes the length check with 0 bytes needed and is refused by MakeTexture.
    const auto needed = static_cast<std::size_t>(std::max(size.width, 0)) *
                        static_cast<std::size_t>(std::max(size.height, 0)) * BYTES_PER_PIXEL;
    if (rgba.size() < needed) {
        base::Log::Error(fmt::format("too few pixels for a {}x{} texture", size.width, size.height));
        return nullptr;
    }
    std::shared_ptr<Texture> texture = MakeTexture(size, false);
    if (!texture) return nullptr;
    if (premultiplied) {
        texture->Update({0, 0, size.width, size.height}, rgba);
    } else {
        // Converts a copy, since the caller's pixels are read-only, and leaves out bytes beyond
        // those needed.
        std::vector<std::uint8_t> converted(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(needed));
        Premultiply(converted);
        texture->Update({0, 0, size.width, size.height}, converted);
    }
    return texture;
}

std::shared_ptr<Texture> Renderer::CreateTexture(const Image& image) {
    return CreateTexture(image.size, image.pixels, true);
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::filesystem::path& path, std::string& error) {
    const std::optional<Image> image = LoadImage(path, error);
    if (!image) return nullptr;
    std::shared_ptr<Texture> texture = CreateTexture(*image);
    if (!texture) error = fmt::format("cannot make a texture of {}: {}", path.string(), SDL_GetError());
    return texture;
}

std::shared_ptr<Texture> Renderer::CreateTarget(PixelSize size) {
    std::shared_ptr<Texture> texture = MakeTexture(size, true);
    if (!texture) return nullptr;
    // A new target's contents are undefined until it is cleared, which means drawing into it. The
    // current target is remembered and set again, so a target can be made in the middle of
    // drawing.
    const std::shared_ptr<Texture> previous = target;
    SetTarget(texture);
    Clear(CLEAR);
    SetTarget(previous);
    return texture;
}

// Looks the function up at run time, so nothing here links against OpenGL. When the lookup or the
// call gives null, the name is "unknown".
std::string Renderer::GpuName() const {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    auto* get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get != nullptr ? get(GL_RENDERER_NAME) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "unknown";
}

int Renderer::LiveTextures() const {
    return device->liveTextures;
}

// Null means the window. A texture not made as a target is refused, and drawing continues into the
// target set before.
void Renderer::SetTarget(const std::shared_ptr<Texture>& texture) {
    if (texture && !texture->IsTarget()) {
        base::Log::Error("cannot draw into a texture that was not made as a target");
        return;
    }
    target = texture;
    // Whatever is drawn next may paint over it.
    if (texture) ++texture->version;
    SDL_SetRenderTarget(handle, texture ? texture->handle : nullptr);
}

PixelSize Renderer::OutputSize() const {
    if (target) return target->Size();
    PixelSize size;
    SDL_GetRendererOutputSize(handle, &size.width, &size.height);
    return size;
}

void Renderer::Clear(Color color) {
    const PackedColor packed = Pack(color);
    SDL_SetRenderDrawColor(handle, packed.r, packed.g, packed.b, packed.a);
    // Without this, a clip from earlier drawing would still hold for what comes after the clear.
    SDL_RenderSetClipRect(handle, nullptr);
    SDL_RenderClear(handle);
}

// Returns nothing when the whole window has to be drawn, and otherwise the area to draw anew. That
// area is the whole frame when the kept one is out of date, and empty when redraw lies outside the
// window.
std::optional<PixelRect> Renderer::BeginFrame(Color clear, const std::optional<PixelRect>& redraw) {
    SetTarget(nullptr);
    const PixelSize size = OutputSize();
    // Pixels kept at another size are of no use, so the texture is made anew; clearing keptShown
    // then has the whole frame drawn once.
    if (redraw && (!kept || kept->Size() != size)) {
        kept = MakeTexture(size, true);
        keptShown = false;
        // Copied over the window as it is, pixel for pixel, in place of blending onto what the window held.
        if (kept) {
            SDL_SetTextureBlendMode(kept->handle, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(kept->handle, SDL_ScaleModeNearest);
        }
    }
    if (!redraw || !kept) {
        // A frame drawn whole goes straight to the window: keeping it would cost a copy of every pixel.
        keptShown = false;
        Clear(clear);
        return std::nullopt;
    }
    SetTarget(kept);
    const SDL_Rect whole{0, 0, size.width, size.height};
    SDL_Rect area = whole;
    // The kept frame is the one on the screen only when the frame before was drawn into it too.
    if (keptShown) {
        const SDL_Rect asked{redraw->x, redraw->y, redraw->width, redraw->height};
        // In a frame of 800x600, asking for 200x200 at 700,500 leaves 100x100 at 700,500.
        if (SDL_IntersectRect(&asked, &whole, &area) == SDL_FALSE) area = {0, 0, 0, 0};
    }
    keptShown = true;
    redrawing = PixelRect{area.x, area.y, area.w, area.h};
    if (area.w > 0 && area.h > 0) {
        const PackedColor packed = Pack(clear);
        SDL_SetRenderDrawColor(handle, packed.r, packed.g, packed.b, packed.a);
        // Blending is off for the fill, so that a translucent clear colour replaces the old pixels
        // instead of mixing with them. It is put back afterwards because batches without a texture
        // blend with the renderer's own mode.
        SDL_SetRenderDrawBlendMode(handle, SDL_BLENDMODE_NONE);
        SDL_RenderSetClipRect(handle, nullptr);
        SDL_RenderFillRect(handle, &area);
        SDL_SetRenderDrawBlendMode(handle, PremultipliedBlend());
    }
    return redrawing;
}

// Returns false when the clip and the area being redrawn have nothing in common, so that Draw can
// skip the batch. The area counts only while drawing into kept; other targets drawn during the
// frame are not cut by it.
bool Renderer::ApplyClip(const std::optional<Rect>& clip, const Affine& toPixels) {
    const bool framing = redrawing && target == kept;
    if (!clip && !framing) {
        SDL_RenderSetClipRect(handle, nullptr);
        return true;
    }
    SDL_Rect rect = clip ? PixelClip(*clip, toPixels) : SDL_Rect{0, 0, kept->Size().width, kept->Size().height};
    if (framing) {
        const SDL_Rect area{redrawing->x, redrawing->y, redrawing->width, redrawing->height};
        SDL_Rect within{};
        if (SDL_IntersectRect(&rect, &area, &within) == SDL_FALSE) return false;
        rect = within;
    }
    SDL_RenderSetClipRect(handle, &rect);
    return true;
}

void Renderer::Draw(const DrawList& list, const Affine& toPixels) {
    const std::span<const Vertex> vertices = list.Vertices();
    if (list.Empty()) return;
    const float* positions = &vertices[0].position.x;
    int positionStride = sizeof(Vertex);
    // The identity reads positions straight from the vertices, one Vertex apart. Any other
    // transform writes them to transformed, packed one Vec2 apart; as a member it keeps its
    // storage between calls.
    if (!IsIdentity(toPixels)) {
        transformed.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) transformed[i] = toPixels.Apply(vertices[i].position);
        positions = &transformed[0].x;
        positionStride = sizeof(Vec2);
    }
    // Colours are read in place as SDL_Color. The assertion checks only the size; the order of the
    // channels must match too.
    static_assert(sizeof(PackedColor) == sizeof(SDL_Color));
    const auto* colors = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const std::span<const std::uint32_t> indices = list.Indices();
    for (const DrawBatch& batch : list.Batches()) {
        if (batch.clip && (batch.clip->width <= 0 || batch.clip->height <= 0)) continue;
        if (!ApplyClip(batch.clip, toPixels)) continue;
        // Each batch passes the whole vertex array and picks its triangles by firstIndex and
        // indexCount, so the indices count from the start of the list, not of the batch.
        SDL_RenderGeometryRaw(handle, batch.texture ? batch.texture->handle : nullptr, positions, positionStride,
                              colors, sizeof(Vertex), &vertices[0].uv.x, sizeof(Vertex),
                              static_cast<int>(vertices.size()), indices.data() + batch.firstIndex,
                              static_cast<int>(batch.indexCount), sizeof(std::uint32_t));
    }
    SDL_RenderSetClipRect(handle, nullptr);
}

std::optional<Image> Renderer::ReadPixels() {
    const PixelSize size = OutputSize();
    return ReadPixels({0, 0, size.width, size.height});
}

// Reads from the current target, or from the window when none is set. The window must be read
// before Present, after which its back buffer is undefined. The region has to lie wholly inside;
// it is refused, not cut to fit.
std::optional<Image> Renderer::ReadPixels(const PixelRect& region) {
    const PixelSize size = OutputSize();
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 ||
        region.x + region.width > size.width || region.y + region.height > size.height) {
        base::Log::Error(fmt::format("cannot read {}x{} pixels at {},{} of a {}x{} target", region.width, region.height,
                                     region.x, region.y, size.width, size.height));
        return std::nullopt;
    }
    Image image{{region.width, region.height}, {}};
    image.pixels.resize(static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height) *
                        BYTES_PER_PIXEL);
    const SDL_Rect rect{region.x, region.y, region.width, region.height};
    if (SDL_RenderReadPixels(handle, &rect, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             region.width * BYTES_PER_PIXEL) != 0) {
        base::Log::Error(fmt::format("cannot read the frame back: {}", SDL_GetError()));
        return std::nullopt;
    }
    return image;
}

void Renderer::Present() {
    if (redrawing && target == kept) {
        // SDL_RenderCopy draws into the current target, so the window has to be set before kept
        // can be copied onto it.
        SetTarget(nullptr);
        SDL_RenderSetClipRect(handle, nullptr);
        // The whole frame is copied, not just the redrawn area, because the window's back buffer
        // need not hold the last frame after a present.
        SDL_RenderCopy(handle, kept->handle, nullptr, nullptr);
    }
    redrawing.reset();
    SDL_RenderPresent(handle);
}

}  // namespace engine::render
