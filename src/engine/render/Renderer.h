// Draws draw lists into the window, or into textures, with the GPU, blending premultiplied colour (one, one minus
// source alpha). It also makes the textures, and reads pixels back for pictures of the screen and for tests.
//
// A program opens a Window, then a Renderer for it (either may fail: show the error and exit non-zero). Each frame
// it polls the window's events, refills its DrawList, then calls Clear, Draw (one or more lists), ReadPixels if
// the frame is wanted as a picture, and Present. Drawing into a texture is the same between SetTarget(texture)
// and SetTarget(nullptr), without Present.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;

namespace engine {
class Window;
}

namespace engine::render {

struct RendererOptions {
    // Waits for the display's refresh in Present; the driver and the tests draw as fast as they can.
    bool vsync = true;
};

class Renderer {
    // Renderers come from Create only.
    struct Key {
        explicit Key() = default;
    };

public:
    // A renderer for window, which must outlive it. Null, with the reason in error, when the GPU driver cannot
    // be had.
    static std::unique_ptr<Renderer> Create(Window& window, std::string& error, const RendererOptions& options = {});
    explicit Renderer(Key) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Textures from RGBA8 rows (width * 4 bytes each, no padding), straight unless said to be premultiplied.
    // Null, with the reason logged, when the size is empty or too large or the pixels are too few.
    std::shared_ptr<Texture> CreateTexture(PixelSize size, std::span<const std::uint8_t> rgba,
                                           bool premultiplied = false);
    std::shared_ptr<Texture> CreateTexture(const Image& image);
    // A texture of a PNG or JPG file; null, with the reason in error, when it cannot be read.
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path, std::string& error);
    // A texture to draw into, cleared to transparent.
    std::shared_ptr<Texture> CreateTarget(PixelSize size);
    // One white texel, for shapes without a picture.
    const std::shared_ptr<Texture>& White() const { return white; }
    // How many textures of this renderer are alive.
    int LiveTextures() const;
    // The GPU device the frames are drawn on, as its driver names it ("llvmpipe ..." for the CPU's), or
    // "unknown" when the driver does not say.
    std::string GpuName() const;

    // Where drawing goes: a target texture, or the window when null.
    void SetTarget(const std::shared_ptr<Texture>& target);
    // The target texture drawing goes to; null for the window.
    const std::shared_ptr<Texture>& Target() const { return target; }
    // The pixel size of the current target: the window's drawable size, or the target texture's.
    PixelSize OutputSize() const;

    // Fills the whole current target with a straight colour.
    void Clear(Color color);
    // Begins the window's frame in place of SetTarget(nullptr) and Clear. Without redraw the whole frame is drawn,
    // straight into the window. With it (target pixels, rows from the top) the frame is kept between frames, and
    // only that part of the one before is cleared to the colour and drawn again by the Draw calls up to Present,
    // which shows the whole frame; the whole of it is when the frame on the screen is not the kept one (the one
    // before was drawn whole, or the window's size changed). Answers the pixels drawn again: none for the whole.
    std::optional<PixelRect> BeginFrame(Color clear, const std::optional<PixelRect>& redraw = std::nullopt);
    // Draws the list's batches in order, taking its coordinates through toPixels into the target's pixels
    // (y down). A batch whose clip is empty draws nothing.
    void Draw(const DrawList& list, const Affine& toPixels = {});
    // The current target's pixels as drawn so far, premultiplied; nothing, with the reason logged, when the GPU
    // cannot give them. For the window, read before Present: what is shown after it is not kept.
    std::optional<Image> ReadPixels();
    // The same for a region of it, rows from the top; nothing, with the reason logged, when it leaves the target.
    std::optional<Image> ReadPixels(const PixelRect& region);
    // Shows the window's frame (the kept one, after BeginFrame).
    void Present();

private:
    std::shared_ptr<Texture> MakeTexture(PixelSize size, bool target);
    // Sets the clip of a batch, within the part of the kept frame being redrawn; false when nothing of it is left.
    bool ApplyClip(const std::optional<Rect>& clip, const Affine& toPixels);

    std::shared_ptr<RenderDevice> device;
    SDL_Renderer* handle = nullptr;
    std::shared_ptr<Texture> white;
    std::shared_ptr<Texture> target;
    // The window's frame as last drawn, and the part of it being drawn again while a frame is under way.
    std::shared_ptr<Texture> kept;
    bool keptShown = false;
    std::optional<PixelRect> redrawing;
    // Positions taken through the transform, kept between frames so that drawing allocates nothing.
    std::vector<Vec2> transformed;
};

}  // namespace engine::render
