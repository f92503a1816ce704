// The tour's second stage: a tip over the open hub; once the hub closes, a second tip, and a tap on the panel
// ends the tour, which the profile remembers.
#pragma once

#include "engine/scene/Routine.h"
#include "home/tips/FTUE_Runner.h"

namespace engine::ui {
class Camera;
}

namespace core {

class FTUE_HUBRestart : public FTUE_Runner {
public:
    static constexpr float FINISH_SECONDS = 0.5F;

    bool OnStart() override;
    bool OnEvent(const std::string& key, const std::string& value) override;
    // The panel's tap.
    void OnClickPanel();
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Camera> uiCamera;
    engine::Ref<engine::Object> tutorialTipReset1;
    engine::Ref<engine::Object> tutorialTipReset2;
    // Names kept with the stage's content; nothing reads them.
    std::string FTUE_ResetAreaName;
    std::string FTUE_MarkResetName;
    std::string FTUE_FullPanel;

protected:
    void Start() override;

private:
    engine::Routine Finish();
    static engine::Routine EndOfProcess();
    bool finishing = false;
};

}  // namespace core
