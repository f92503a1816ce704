/*
 * Lets a tester change the speed of the running game or leave for the library scene. The four
 * speed methods go through Select, which writes the world's time scale and repaints the
 * backgrounds, so the highlight follows the last speed chosen here.
 */
#include "story/qa/DebugToolBar.h"

#include <string>

#include "base/Log.h"
#include "core/config/Constants.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<DebugToolBar>("DebugToolBar");

constexpr engine::Color SELECTED{0, 1, 0, 1};

}  // namespace

void DebugToolBar::Bind(engine::Fields& fields) {
    fields.Add("fastPlay", fastPlay)
        .Add("turtlePlay", turtlePlay)
        .Add("playBG", playBG)
        .Add("stopBG", stopBG)
        .Add("turtlePlayBG", turtlePlayBG)
        .Add("fastPlayBG", fastPlayBG)
        .Method("OnPlay", [this] { OnPlay(); })
        .Method("OnStop", [this] { OnStop(); })
        .Method("OnTurtlePlay", [this] { OnTurtlePlay(); })
        .Method("OnFastPlay", [this] { OnFastPlay(); })
        .Method("OnClick", [this](std::string_view code) { OnClick(code); });
}

void DebugToolBar::OnPlay() {
    Select(1, playBG);
}

void DebugToolBar::OnStop() {
    Select(0, stopBG);
}

void DebugToolBar::OnTurtlePlay() {
    // The speed is a bound field, 0.1 by default, so the scene can set another.
    Select(turtlePlay, turtlePlayBG);
}

void DebugToolBar::OnFastPlay() {
    Select(fastPlay, fastPlayBG);
}

void DebugToolBar::Select(double timeScale, const engine::Ref<engine::ui::Image>& chosen) {
    GetWorld().GetTime().timeScale = timeScale;
    // Backgrounds are compared by address, so chosen must refer to one of these four members; a
    // copy of the Ref would match none and leave them all white. Unset images are skipped.
    for (const engine::Ref<engine::ui::Image>* background : {&playBG, &stopBG, &turtlePlayBG, &fastPlayBG}) {
        if (*background) {
            (*background)->SetColor(background == &chosen ? SELECTED : engine::WHITE);
        }
    }
}

void DebugToolBar::OnClick(std::string_view code) {
    // The match is exact and case-sensitive; "opentransition" ends in the warning.
    if (code == OPEN_TRANSITION) {
        ScreenLoader::Open(Constants::SCENE_LIBRARY, false);
        return;
    }
    base::Log::Warning("Unknown command: <color=white>" + std::string(code) + "</color>");
}

}  // namespace core
