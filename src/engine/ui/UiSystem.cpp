/*
 * Carries the interface through a frame: queued input, layout, then drawing. The world's change
 * count ties the steps together: layout, gathering and drawing each remember the count they last
 * ran at and are skipped while it stands still. Gathered graphics serve the hit test, the driver's
 * queries and the draw list alike, so what is tapped matches what is drawn. Queries that depend on
 * positions lay out first. Drawing compares the new list with the one on the screen and redraws
 * only the part that differs.
 */
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "base/Log.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/WidgetText.h"

namespace engine::ui {

namespace {

// The first system made holds this until it is destroyed; systems made meanwhile do not replace
// it.
UiSystem* current = nullptr;

bool HiddenBy(const Rect& clip, const Graphic& graphic) {
    const std::optional<Rect> bounds = graphic.DrawnBounds();
    // A graphic that cannot tell its bounds counts as visible.
    return bounds && !clip.Overlaps(*bounds);
}

// Every live component of kind T in the world's scenes.
template <class T>
std::vector<T*> AllLive(const World& world) {
    std::vector<T*> found;
    for (const Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            for (T* component : scene->Root(i).GetComponentsInChildren<T>()) {
                if (component->IsActiveAndEnabled()) {
                    found.push_back(component);
                }
            }
        }
    }
    return found;
}

}  // namespace

UiSystem::UiSystem(World& world, SpriteLibrary& sprites) : world(world), sprites(sprites), events(*this) {
    world.AddSystem(*this);
    if (current == nullptr) {
        current = this;
    }
}

UiSystem::~UiSystem() {
    world.RemoveSystem(*this);
    if (current == this) {
        current = nullptr;
    }
}

UiSystem* UiSystem::CurrentOrNull() {
    return current;
}

void UiSystem::SetScreen(const Screen& value) {
    if (!(screen == value)) {
        screen = value;
        // Forces a layout pass even if the change count has not moved since the last one.
        screenChanged = true;
        world.NoteTransformChange();
    }
}

void UiSystem::SetRenderer(render::Renderer* value, const render::FontLibrary* fontLibrary) {
    renderer = value;
    fonts = fontLibrary;
    // The cache is tied to its renderer, so a new renderer gets a new one.
    glyphs = renderer != nullptr ? std::make_unique<render::GlyphCache>(*renderer) : nullptr;
    if (fonts == nullptr && !noFonts) {
        std::string error;
        // Fill needs a library to refer to even when none was given; this empty one is loaded once
        // and kept.
        noFonts = render::FontLibrary::Load({}, error);
    }
    world.NoteChange();
}

void UiSystem::HandleInput(const InputEvent& event) {
    if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
        // A resize replaces the whole screen, safe area included, so a caller with a safe area
        // sets it again afterwards, as the loop in the header does.
        SetScreen({resize->drawableSize, {}});
        return;
    }
    queued.push_back(event);
}

void UiSystem::Tick(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: {
            events.BeginFrame();
            if (!queued.empty()) {
                // Taps must meet the interface where it is now, even in the first frame after a change.
                LayOutIfChanged();
                std::vector<InputEvent> processing;
                // Events queued by a handler land in the emptied queue and wait for the next
                // frame, so they cannot disturb this loop.
                processing.swap(queued);
                for (const InputEvent& event : processing) {
                    events.Process(event);
                }
            }
            break;
        }
        case FramePhase::Animate: break;
        case FramePhase::Layout: LayOutIfChanged(); break;
        case FramePhase::Draw:
            // Draw records the count in drawnAt, so an unchanged world is not drawn twice.
            if (autoDraw && renderer != nullptr && world.ChangeCount() != drawnAt) {
                Draw(false);
            }
            sprites.EndFrame();
            break;
    }
}

void UiSystem::LayOutIfChanged() {
    if (screenChanged || world.ChangeCount() != laidOutAt) {
        LayOut();
    }
}

void UiSystem::LayOut() {
    screenChanged = false;
    std::vector<Canvas*> roots;
    for (Canvas* canvas : AllLive<Canvas>(world)) {
        if (!canvas->IsNested()) {
            const Camera* camera = canvas->GetCamera();
            // A canvas with a camera is fitted to the screen that camera gives it, the others to
            // the window's. Fitting comes before the layout groups run, because they divide up the
            // sizes it sets.
            canvas->Fit(camera != nullptr ? camera->ScreenFor(screen) : screen);
            roots.push_back(canvas);
        }
    }
    for (SafeArea* area : AllLive<SafeArea>(world)) {
        area->Fit(screen);
    }
    for (Canvas* canvas : roots) {
        // Layout asks graphics for their sizes: one that throws must not stop the frame.
        World::Guard([canvas] { RunLayout(canvas->GetObject()); }, "the layout of " + canvas->GetObject().Name());
    }
    ++layoutPasses;
    // Read after the pass, so changes the layout itself makes do not call for another pass.
    laidOutAt = world.ChangeCount();
}

// The reference stays current only until the world changes and the graphics are gathered again;
// callers that run other code while walking it take a copy.
const std::vector<DrawnGraphic>& UiSystem::Graphics() {
    if (gatheredAt != world.ChangeCount()) {
        GatherGraphics(world, graphics);
        gatheredAt = world.ChangeCount();
    }
    return graphics;
}

Graphic* UiSystem::Raycast(Vec2 worldPoint) {
    const auto& drawn = Graphics();
    // Walked backwards, because what is drawn last lies on top. Graphics that are no raycast
    // target, or whose clip leaves the point out, let the tap through to those beneath.
    for (auto entry = drawn.rbegin(); entry != drawn.rend(); ++entry) {
        if (!entry->blocksRaycasts || !entry->graphic->RaycastTarget()) {
            continue;
        }
        if (entry->clip && !entry->clip->Contains(worldPoint)) {
            continue;
        }
        if (entry->graphic->Contains(worldPoint)) {
            return entry->graphic;
        }
    }
    return nullptr;
}

std::vector<Reachable> UiSystem::Reachables() {
    LayOutIfChanged();
    // Copied, since asking about one handler must not invalidate the walk.
    const std::vector<DrawnGraphic> drawn = Graphics();
    std::vector<Reachable> found;
    std::vector<const Component*> seen;
    for (const DrawnGraphic& entry : drawn) {
        Object& object = entry.graphic->GetObject();
        Component* handler = FindHandler<ClickHandler>(&object);
        // A button may have several graphics, but is listed once. It counts as seen only after a
        // successful hit, so if one graphic's centre is covered, the next may still qualify.
        if (handler == nullptr || std::find(seen.begin(), seen.end(), handler) != seen.end()) {
            continue;
        }
        if (const auto* selectable = dynamic_cast<const Selectable*>(handler);
            selectable != nullptr && !selectable->IsInteractable()) {
            continue;
        }
        Rect bounds = entry.graphic->GetTransform().WorldBounds();
        if (entry.clip) {
            // The tap goes to the middle of the part that shows: a graphic from x 0 to 100,
            // clipped to 60 to 100, is tapped at 80, not 50.
            bounds = bounds.Intersect(*entry.clip);
        }
        const Vec2 centre = bounds.Center();
        Graphic* hit = Raycast(centre);
        // Something else lies on top at that point, and a tap would reach its handler instead.
        if (hit == nullptr || FindHandler<ClickHandler>(&hit->GetObject()) != handler) {
            continue;
        }
        seen.push_back(handler);
        std::string text;
        if (const Graphic* label = FindTextGraphic(handler->GetObject())) {
            text = ReadableTextOf(*label);
        }
        found.push_back({handler->GetObject().Name(), std::move(text), WorldToScreen(screen, centre)});
    }
    return found;
}

std::vector<std::string> UiSystem::VisibleTexts() {
    LayOutIfChanged();
    std::vector<std::string> texts;
    for (const DrawnGraphic& entry : Graphics()) {
        // Either the alpha gathered for the entry or the graphic's own can hide the text.
        if (!ShowsText(*entry.graphic) || entry.alpha <= 0 || entry.graphic->Alpha() <= 0) {
            continue;
        }
        if (entry.clip && !entry.clip->Overlaps(entry.graphic->GetTransform().WorldBounds())) {
            continue;
        }
        if (std::string text = ReadableTextOf(*entry.graphic); !text.empty()) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

std::optional<render::Image> UiSystem::DrawNow(bool readPixels) {
    LayOutIfChanged();
    if (renderer == nullptr) {
        BuildDrawList();
        return std::nullopt;
    }
    std::optional<render::Image> image;
    Draw(readPixels);
    if (readPixels) {
        image = std::move(lastImage);
        // Moving the image out leaves the optional engaged, so it is emptied explicitly.
        lastImage.reset();
    }
    return image;
}

// Does not lay out: positions are those of the last pass unless the caller runs LayOutIfChanged
// first.
const render::DrawList& UiSystem::BuildDrawList() {
    list.Clear();
    Fill(Graphics(), list);
    return list;
}

void UiSystem::Fill(const std::vector<DrawnGraphic>& drawn, render::DrawList& into) {
    if (renderer == nullptr || glyphs == nullptr) {
        return;
    }
    for (const DrawnGraphic& entry : drawn) {
        DrawContext context{*renderer, *glyphs,     fonts != nullptr ? *fonts : *noFonts,
                            sprites,   entry.alpha, entry.canvas->ScaleFactor()};
        if (entry.clip) {
            into.PushClip(*entry.clip);
        }
        into.BeginPiece(entry.graphic);
        try {
            const Shadow* shadow = entry.graphic->GetComponent<Shadow>();
            if (shadow != nullptr && shadow->IsActiveAndEnabled()) {
                // No hidden test here: it measures the graphic alone, not its shadow.
                shadow->FillBeneath(into, *entry.graphic, context, scratch);
                entry.graphic->Fill(into, context);
            } else if (!entry.clip || !HiddenBy(*entry.clip, *entry.graphic)) {
                // Unless its mask hides it whole (a card scrolled out of its list): nothing of it would be drawn.
                entry.graphic->Fill(into, context);
            }
        } catch (const std::exception& exception) {
            base::Log::Error("Exception while drawing " + entry.graphic->GetObject().Name() + ": " + exception.what());
        }
        // Reached after an exception too, so each piece and clip that was opened is closed and the
        // next graphic starts from a balanced list.
        into.EndPiece();
        if (entry.clip) {
            into.PopClip();
        }
    }
}

bool UiSystem::Render(Camera& camera) {
    const std::shared_ptr<render::Texture>& target = camera.Target();
    if (renderer == nullptr || !target) {
        base::Log::Error("The camera " + camera.GetObject().Name() + " has " +
                         (target ? "no renderer to draw with" : "no target to draw into"));
        return false;
    }
    const Screen targetScreen{target->Size(), {}};
    const std::vector<Canvas*> canvases = SortedCanvases(world, &camera);
    for (Canvas* canvas : canvases) {
        if (!canvas->IsNested()) {
            // Fitted to the texture here, whatever size the window's layout pass gave the canvas.
            canvas->Fit(targetScreen);
            World::Guard([canvas] { RunLayout(canvas->GetObject()); }, "the layout of " + canvas->GetObject().Name());
        }
    }
    std::vector<DrawnGraphic> drawn;
    // Gathered into locals, so the cached graphics and the list of the screen's frame stay as they
    // are.
    GatherGraphics(world, drawn, &camera);
    render::DrawList pictured{render::YAxis::Up};
    Fill(drawn, pictured);

    const std::shared_ptr<render::Texture> previous = renderer->Target();
    renderer->SetTarget(target);
    if (camera.ClearMode() == CameraClear::SolidColor) {
        renderer->Clear(camera.Background());
    }
    // Turns y over: in a texture 200 high, y 180 lands on row 20.
    renderer->Draw(pictured, Affine{1, 0, 0, -1, 0, static_cast<float>(target->Size().height)});
    // Puts back whatever target was set before, so the caller's drawing goes on where it was.
    renderer->SetTarget(previous);
    return true;
}

std::optional<PixelRect> UiSystem::ChangedPixels(const Affine& toPixels, PixelSize size) const {
    // The last frame's pixels can be kept only if the size and the clear colour are the same.
    if (size != shownSize || !(clearColor == shownClear)) {
        return std::nullopt;
    }
    const std::optional<Rect> area = render::ChangedArea(shown, list);
    if (!area) {
        return std::nullopt;
    }
    if (area->width <= 0 || area->height <= 0) {
        return PixelRect{};
    }
    // Most of a frame changed (a scene moving): it is drawn whole, which spares keeping it.
    if (area->width * area->height * 2 > static_cast<float>(size.width) * static_cast<float>(size.height)) {
        // On 1000 by 800 pixels, a changed area of 800 by 500 is exactly half and is still redrawn
        // alone; 800 by 501 is not.
        return std::nullopt;
    }
    // Widened by a pixel on each side, for edges that fall between pixels.
    const Vec2 one = toPixels.Apply(area->Min());
    const Vec2 other = toPixels.Apply(area->Max());
    // Turning y over swaps top and bottom, hence min and max. At height 720, an area of x 10.5 to
    // 20.2 and y 100 to 130.5 becomes columns 9 to 22 and rows 588 to 621.
    const int left = static_cast<int>(std::floor(std::min(one.x, other.x))) - 1;
    const int top = static_cast<int>(std::floor(std::min(one.y, other.y))) - 1;
    const int right = static_cast<int>(std::ceil(std::max(one.x, other.x))) + 1;
    const int bottom = static_cast<int>(std::ceil(std::max(one.y, other.y))) + 1;
    return PixelRect{left, top, right - left, bottom - top};
}

void UiSystem::Draw(bool readPixels) {
    // Must come before ChangedPixels, which compares this list with the shown one.
    BuildDrawList();
    renderer->SetTarget(nullptr);
    const PixelSize size = renderer->OutputSize();
    // The world is y up from the bottom-left; the target's pixels are y down from the top-left.
    const Affine toPixels{1, 0, 0, -1, 0, static_cast<float>(size.height)};
    // Only what draws differently from the frame on the screen is drawn again: a countdown's label, not the
    // screen around it.
    const std::optional<PixelRect> redraw = ChangedPixels(toPixels, size);
    // No rectangle means everything is redrawn; an empty one means nothing differs.
    const bool unchanged = redraw && (redraw->width <= 0 || redraw->height <= 0);
    if (!unchanged || readPixels) {
        lastRedrawn = renderer->BeginFrame(clearColor, redraw);
        renderer->Draw(list, toPixels);
        if (readPixels) {
            // Read before Present, after which the back buffer's content can no longer be relied
            // on.
            lastImage = renderer->ReadPixels();
        }
        renderer->Present();
        ++drawnFrames;
        // Updated only with a presented frame, so the next comparison is with what the screen
        // really holds.
        shown = list;
        shownSize = size;
        shownClear = clearColor;
    }
    // Noted even when nothing was drawn, so the comparison is not repeated until the world changes
    // again.
    drawnAt = world.ChangeCount();
}

}  // namespace engine::ui
