// What the two settings popups share: the effects and music switches as shown, with their "off" marks, flipped
// straight into the profile; and a close whose follow-up waits until the popup has gone. Once a popup starts to
// close it takes no more buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

class SettingsPopup : public Popup {
public:
    static constexpr std::string_view SOUND_TAP = "Ui_Tap_Basic";

    void Bind(engine::Fields& fields) override;

    // The settings as shown, true for on.
    bool fx = true;
    bool music = true;
    // Shown while their setting is off.
    engine::Ref<engine::Object> m_crossFx;
    engine::Ref<engine::Object> m_crossMusic;

protected:
    // Reads the switches from the profile.
    virtual void ReadSettings();
    virtual void UpdateIcons();
    // Effects answer with the tap sound when they come on; music is silent.
    void ToggleFx();
    void ToggleMusic();
    static void ShowMark(const engine::Ref<engine::Object>& mark, bool settingOn);
    // Logs a tag that no button of the popup has.
    static void LogUnhandled(const std::string& tag);

    // Closes the popup; next runs once it has gone, but not when it goes with its scene or the game. Asked again
    // while closing, next runs after the first follow-up.
    void CloseThen(std::function<void()> next);
    bool Closing() const { return closing; }

    void OnDestroy() override;

private:
    std::function<void()> afterHidden;
    bool closing = false;
};

}  // namespace core
