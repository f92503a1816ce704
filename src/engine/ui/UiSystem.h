// The interface's system: it knows the screen and runs the interface in the frame's phases. In the input phase it
// hands the queued input events to the event system (taps go through the real hit test); in the layout phase it
// fits the canvases and safe areas to the screen and runs the layout groups and size fitters; in the draw phase it
// gathers every showing canvas's graphics into one draw list in world coordinates and draws it. Layout and drawing
// happen only in frames in which something changed (the world's change count moved), and drawing only when there
// is a renderer. A camera with a target of its own draws its canvases into it when asked (Camera::Render).
//
//     ui::SpriteLibrary sprites(assets, renderer.get());
//     ui::UiSystem ui(world, sprites);
//     ui.SetRenderer(renderer.get(), &fonts);
//     for (const InputEvent& event : window.Poll()) ui.HandleInput(event);
//     ui.SetScreen({window.DrawableSize(), safeArea});
//     world.Step(seconds);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine::render {
class GlyphCache;
class Renderer;
}  // namespace engine::render

namespace engine::ui {

class Camera;
class Graphic;
class SpriteLibrary;

// Something a tap would reach now, for the driver: the object that would hear the click, the text it shows (a
// button's label) and the centre of what to tap, in drawable pixels with y down.
struct Reachable {
    std::string name;
    std::string text;
    Vec2 position;
};

class UiSystem : public System {
public:
    // Adds itself to the world's systems, and removes itself when it goes.
    UiSystem(World& world, SpriteLibrary& sprites);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of the running world, for widgets that need the text focus or the screen.
    static UiSystem* CurrentOrNull();

    void SetScreen(const Screen& value);
    const Screen& GetScreen() const { return screen; }

    // Drawing: without a renderer nothing is drawn. The fonts may be null when no text is drawn.
    void SetRenderer(render::Renderer* value, const render::FontLibrary* fontLibrary = nullptr);
    // The renderer frames are drawn with; pictures loaded outside a draw are made for it. Null without one.
    render::Renderer* GetRenderer() const { return renderer; }
    void SetClearColor(Color value) { clearColor = value; }
    // Whether the draw phase draws changed frames by itself (a window on the screen), or only DrawNow draws (the
    // driver, which draws when it is asked for a picture).
    void SetAutoDraw(bool value) { autoDraw = value; }
    // Draws at once, changed or not, and answers the frame's pixels when asked (the driver's picture).
    std::optional<render::Image> DrawNow(bool readPixels = false);
    // Gathers the frame's graphics into the draw list without drawing it (what a frame costs before the GPU).
    const render::DrawList& BuildDrawList();
    // Lays out and draws the canvases of a camera into its target (see Camera::Render).
    bool Render(Camera& camera);
    // The draw list of the last frame drawn (or gathered by DrawNow), in world coordinates.
    const render::DrawList& LastFrame() const { return list; }
    // How many frames were drawn and how many layout passes ran, to show that unchanged frames cost nothing.
    int DrawnFrames() const { return drawnFrames; }
    int LayoutPasses() const { return layoutPasses; }
    // The window pixels the last drawn frame drew again (rows from the top); none when it drew the whole frame.
    const std::optional<PixelRect>& LastRedrawn() const { return lastRedrawn; }
    SpriteLibrary& Sprites() const { return sprites; }

    // Input, queued until the next frame's input phase. The window loop and the driver both call this.
    void HandleInput(const InputEvent& event);
    EventSystem& Events() { return events; }

    // The graphic a tap at a point of the world would hit, or null.
    Graphic* Raycast(Vec2 worldPoint);
    // Everything a tap would reach now.
    std::vector<Reachable> Reachables();
    // The texts shown now by graphics that show text, in drawing order, empty ones and faded-out ones left out.
    std::vector<std::string> VisibleTexts();
    // The graphics in drawing order, gathered again when the world changed.
    const std::vector<DrawnGraphic>& Graphics();

    // Runs the layout now if anything changed since the last pass.
    void LayOutIfChanged();

    void Tick(FramePhase phase) override;

private:
    void LayOut();
    void Draw(bool readPixels);
    // The pixels in which the frame just gathered differs from the one on the screen: none when all of it must be
    // drawn, an empty rectangle when nothing differs.
    std::optional<PixelRect> ChangedPixels(const Affine& toPixels, PixelSize size) const;
    void Fill(const std::vector<DrawnGraphic>& drawn, render::DrawList& into);

    World& world;
    SpriteLibrary& sprites;
    EventSystem events;
    Screen screen;
    bool screenChanged = true;

    render::Renderer* renderer = nullptr;
    const render::FontLibrary* fonts = nullptr;
    std::optional<render::FontLibrary> noFonts;
    std::unique_ptr<render::GlyphCache> glyphs;
    Color clearColor = BLACK;
    bool autoDraw = true;

    std::vector<InputEvent> queued;
    std::vector<DrawnGraphic> graphics;
    std::uint64_t gatheredAt = 0;
    std::uint64_t laidOutAt = 0;
    std::uint64_t drawnAt = 0;
    render::DrawList list{render::YAxis::Up};
    render::DrawList scratch{render::YAxis::Up};
    // What the frame on the screen was drawn from, to tell what of the next one changed.
    render::DrawList shown{render::YAxis::Up};
    PixelSize shownSize;
    Color shownClear;
    std::optional<PixelRect> lastRedrawn;
    std::optional<render::Image> lastImage;
    int drawnFrames = 0;
    int layoutPasses = 0;
};

}  // namespace engine::ui
