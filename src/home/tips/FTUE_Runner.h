// A stage of the guided tour of the settings hub: it dims the screen, lifts the buttons it points at above the
// dimming and shows its tip panels, reacts to the hub's tip events, and hands over to the stage that follows.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace core {

class FTUE_Runner : public engine::Component {
public:
    static constexpr float FADE_SECONDS = 0.5F;
    static constexpr float FADE_IN_FROM = 0.75F;

    // Starts the stage when another hands over; false when it has nothing to start.
    virtual bool OnStart();
    virtual void OnCompleted();
    // A tip event ("HUB" with "open" or "close"); true when this stage took it.
    virtual bool OnEvent(const std::string& key, const std::string& value);
    // Lifts the button above the dimming, where it draws and takes taps.
    virtual void FocusButton(engine::Object* button);
    virtual void UnfocusButton(engine::Object* button);
    virtual bool AdvanceStep();

    bool isCompleted() const { return completed; }

    void DisableBackground();
    void FadeInBackground();
    void FadeOutBackground();
    static void CloseTutorialTip(engine::Object* tip);
    // Shows or hides a tip part the stage's content may leave out.
    static void SetShown(const engine::Ref<engine::Object>& object, bool shown);

    void Bind(engine::Fields& fields) override;

    engine::Ref<FTUE_Runner> nextStep;
    engine::Ref<engine::ui::Image> background;
    bool completed = false;
};

}  // namespace core
