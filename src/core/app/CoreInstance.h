// The two components of the root object "CoreInstance". CoreMain keeps the root across scene loads and tells
// the application when it pauses and resumes; CoreNetwork holds the loading overlay, runs its closing, and
// raises OnSocialConnect after every sign-in, link, logout and reconciliation.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace core {

class CoreMain : public engine::Component {
protected:
    void Wake() override;
    void OnPause(bool paused) override;
};

class CoreNetwork : public engine::Component {
public:
    static constexpr float CLOSE_SECONDS = 0.11f;
    static constexpr float FAST_CLOSE_SECONDS = 0.04f;

    static engine::Event<>& OnSocialConnect();

    void ShowLoader();
    // Plays the overlay's closing at that speed and removes it after the wait, unless it is shown again first.
    void HideLoader(float speed, float seconds);
    bool LoaderShowing() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> canvasLoader;

protected:
    void OnDestroy() override;

private:
    engine::Routine CR_DeactivateLoader(float seconds);

    engine::RoutineHandle pendingHide;
};

}  // namespace core
