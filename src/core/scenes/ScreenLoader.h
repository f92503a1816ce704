// Scene changes behind a full-screen transition overlay: the overlay plays "in" over the old scene, loads the
// new one, and plays "out" over it, at once or when the new scene says it is ready (FadeOut). The overlay is
// kept across the load and is the only object named "ScreenLoader".
//
//     ScreenLoader::Open("2_MyLibrary", false);
//     ScreenLoader::Open(bookScene, true);  // ... and the story player calls ScreenLoader::FadeOut() when set up
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::motion {
class Animator;
}

namespace core {

class ScreenLoader : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "Core/ScreenLoader";
    static constexpr std::string_view OBJECT_NAME = "ScreenLoader";

    static void Open(std::string_view sceneName, bool manualFadeOut);
    // Starts the "out" of the open overlay; nothing without one.
    static void FadeOut();
    static ScreenLoader* IsOpen();
    // Removes the open overlay at once.
    static void CloseNow();

    void PlayAnim(std::string_view name);
    void OnFinishIn();
    void OnFinishExit();

    void Bind(engine::Fields& fields) override;

    float timeIn = 2;
    float timeOut = 2;
    // Time scales of a skeletal overlay's "in" and "out"; an animator's states carry their own speeds.
    float speedIn = 2;
    float speedOut = 0.5f;
    engine::Ref<engine::motion::Animator> anim;
    std::string sceneName;
    bool manualFadeOut = false;

protected:
    void Wake() override;

private:
    engine::Routine CR_FadeOut();
};

}  // namespace core
