// The villa map on a running stage: the built content and books mounted, an interface that takes real pointer
// events at window pixels, and the story's eight choice buttons to lay out as pins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/villa/OpenVillaManager.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {

inline constexpr std::string_view VILLA_BOOK = "sunvara_6";

class VillaTest : public StageTest {
protected:
    VillaTest() { App::SetBook(std::string(VILLA_BOOK)); }

    // Choice buttons with these texts on the book's map of that name.
    OpenVillaManager* ShowMap(const std::vector<std::string>& texts, std::vector<bool> important = {},
                              std::string_view time = "day", std::string_view tutorial = "false",
                              std::string_view name = "Villa") {
        // The map takes its buttons with it when it goes: each map gets new ones.
        const auto choice = assets.LoadTemplate("ui/OptionTemplate");
        EXPECT_TRUE(choice);
        buttons.clear();
        for (const std::string& text : texts) {
            engine::Object& button = choice->Instantiate(&column);
            button.SetActive(false);
            buttons.emplace_back(button.GetComponent<NarrativeOption>());
            buttons.back()->SetText(text);
        }
        important.resize(texts.size());
        return OpenVillaManager::Show(
            buttons, important, time, tutorial, [this] { ++loaded; }, name);
    }

    // Where an object shows on the window, in pixels from the top left.
    engine::Vec2 PixelOf(const engine::Object& object) const {
        return engine::ui::WorldToScreen(ui.GetScreen(), object.GetTransform().WorldBounds().Center());
    }
    void Pointer(engine::PointerPhase phase, engine::Vec2 pixel) {
        ui.HandleInput(engine::PointerEvent{phase, engine::MOUSE_POINTER, pixel});
        Frames(1);
    }
    void Tap(engine::Vec2 pixel) {
        Pointer(engine::PointerPhase::Down, pixel);
        Pointer(engine::PointerPhase::Up, pixel);
    }
    // A drag across the window in steps, one frame each.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool release = true) {
        Pointer(engine::PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Pointer(engine::PointerPhase::Move, engine::Lerp(from, to, t));
        }
        if (release) {
            Pointer(engine::PointerPhase::Up, to);
        }
    }
    int Fades() const { return Roots(TransitionFX::runtimeName); }

    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    engine::Object& column = engine::Object::Create("Options");
    std::vector<engine::Ref<NarrativeOption>> buttons;
    int loaded = 0;
};

}  // namespace core::testing
