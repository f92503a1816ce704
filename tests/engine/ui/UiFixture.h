// A world with the interface system and a portrait screen, and the small pieces the interface tests share: a
// canvas, rectangles placed from the canvas's bottom-left corner, taps and drags in screen pixels, a stand-in for
// the text graphic, and a component that records the pointer calls it hears.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetText.h"

namespace engine::ui::testing {

// Shows a text by remembering it; every character is 10 units wide and lines are 20 high.
class FakeText : public Graphic, public WidgetText {
public:
    static constexpr float ADVANCE = 10;
    static constexpr float LINE = 20;

    const std::string& GetText() const override { return text; }
    void SetText(std::string value) override {
        text = std::move(value);
        SetDirty();
    }
    CaretPlace CaretAt(std::size_t index) const override {
        const Rect rect = GetTransform().LocalRect();
        return {{rect.x + ADVANCE * static_cast<float>(index), rect.y}, LINE};
    }
    std::size_t IndexAt(Vec2 local) const override {
        const Rect rect = GetTransform().LocalRect();
        const float column = std::max(0.0f, (local.x - rect.x) / ADVANCE + 0.5f);
        return std::min(text.size(), static_cast<std::size_t>(column));
    }
    void Fill(render::DrawList&, DrawContext&) override {}
    Vec2 PreferredSize(float) const override { return {ADVANCE * static_cast<float>(text.size()), LINE}; }

private:
    std::string text;
};

// Records the pointer calls it hears into a shared journal, as "Name.Call".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public ClickHandler,
                 public DragHandler {
public:
    std::vector<std::string>* journal = nullptr;
    bool hearsDrags = false;

    void OnPointerDown(PointerData&) override { Note("down"); }
    void OnPointerUp(PointerData&) override { Note("up"); }
    void OnPointerClick(PointerData&) override { Note("click"); }
    void OnBeginDrag(PointerData&) override { Note("begin"); }
    void OnDrag(PointerData&) override {}
    void OnEndDrag(PointerData&) override { Note("end"); }

private:
    void Note(const char* call) {
        if (journal != nullptr) {
            journal->push_back(GetObject().Name() + "." + call);
        }
    }
};

class UiTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    UiTest() { ui.SetScreen({{720, 1280}, {}}); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            world.Step(FRAME);
        }
    }

    Object& MakeCanvas(const std::string& name, int order = 0) {
        Object& root = Object::Create(name);
        root.AddComponent<Canvas>().SetSortingOrder(order);
        return root;
    }

    // An object whose rectangle is (x, y, width, height) from its parent's bottom-left corner.
    static Object& Place(Object& parent, const std::string& name, Rect rect) {
        Object& object = Object::Create(name, &parent);
        Transform& transform = object.GetTransform();
        transform.SetAnchors({0, 0}, {0, 0});
        transform.SetPivot({0, 0});
        transform.SetSizeDelta(rect.Size());
        transform.SetAnchoredPosition(rect.Min());
        return object;
    }
    static Image& PlaceImage(Object& parent, const std::string& name, Rect rect) {
        return Place(parent, name, rect).AddComponent<Image>();
    }

    // Screen pixels, y down, as the window reports them.
    void Press(Vec2 at, std::int64_t pointer = MOUSE_POINTER) {
        ui.HandleInput(PointerEvent{PointerPhase::Down, pointer, at});
    }
    void MoveTo(Vec2 at, std::int64_t pointer = MOUSE_POINTER) {
        ui.HandleInput(PointerEvent{PointerPhase::Move, pointer, at});
    }
    void Release(Vec2 at, std::int64_t pointer = MOUSE_POINTER) {
        ui.HandleInput(PointerEvent{PointerPhase::Up, pointer, at});
    }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
        Frames();
    }
    // A drag over frames, one move a frame, without letting go.
    void DragTo(Vec2 from, Vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            MoveTo(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frames();
        }
    }
    // The screen pixel of a canvas point on the 720x1280 reference screen.
    static Vec2 Pixel(float x, float y) { return {x, 1280 - y}; }

    FakeHost host;
    World world{host};
    Assets assets;
    SpriteLibrary sprites{assets};
    UiSystem ui{world, sprites};
    std::vector<std::string> journal;
};

}  // namespace engine::ui::testing
