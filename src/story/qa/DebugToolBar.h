// The testers' toolbar: play, stop, slow and fast buttons that set the game's time scale, the one in use shown on a
// green background, and a command that leaves for the home scene.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
}

namespace core {

class DebugToolBar : public engine::Component {
public:
    static constexpr std::string_view OPEN_TRANSITION = "openTransition";

    void OnPlay();
    void OnStop();
    void OnTurtlePlay();
    void OnFastPlay();
    // "openTransition" opens the home scene; any other code is only warned about.
    void OnClick(std::string_view code);

    void Bind(engine::Fields& fields) override;

    float fastPlay = 5;
    float turtlePlay = 0.1f;
    engine::Ref<engine::ui::Image> playBG;
    engine::Ref<engine::ui::Image> stopBG;
    engine::Ref<engine::ui::Image> turtlePlayBG;
    engine::Ref<engine::ui::Image> fastPlayBG;

private:
    // Sets the time scale and marks that button's background as the one in use.
    void Select(double timeScale, const engine::Ref<engine::ui::Image>& chosen);
};

}  // namespace core
