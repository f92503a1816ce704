/*
 * Keeps two switches in step with the profile and holds a close's follow-up back until the popup
 * is destroyed. A toggle writes the profile, then the popup's copy, then redraws the marks from
 * that copy. CloseThen stores the follow-up and asks the manager to take the popup away; OnDestroy
 * runs it.
 */
#include "home/settings/SettingsPopup.h"

#include <utility>

#include "base/Log.h"
#include "core/audio/AudioManager.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "story/stage/StageCallbacks.h"

namespace core {

void SettingsPopup::ReadSettings() {
    fx = Game::Fx();
    music = Game::Music();
}

void SettingsPopup::UpdateIcons() {
    ShowMark(m_crossFx, fx);
    ShowMark(m_crossMusic, music);
}

void SettingsPopup::ToggleFx() {
    Game::SetFx(!fx);
    fx = !fx;
    base::Log::Info("FX ON: {0}", fx);
    if (fx) {
        AudioManager::Play(SOUND_TAP);
    }
    UpdateIcons();
}

void SettingsPopup::ToggleMusic() {
    Game::SetMusic(!music);
    music = !music;
    base::Log::Info("Music ON: {0}", music);
    UpdateIcons();
}

void SettingsPopup::ShowMark(const engine::Ref<engine::Object>& mark, bool settingOn) {
    if (mark) {
        mark->SetActive(!settingOn);
    }
}

void SettingsPopup::LogUnhandled(const std::string& tag) {
    base::Log::Info("<Unhandled> OnPopupPanelButtonClick:\n" + tag);
}

void SettingsPopup::CloseThen(std::function<void()> next) {
    // Marks the popup as closing and tells whether it already was, so Done is asked for once. A
    // second call wraps the stored follow-up: A, then B, ends up as one function that runs A
    // before B.
    if (std::exchange(closing, true)) {
        if (next) {
            afterHidden = [first = std::move(afterHidden), next = std::move(next)] {
                if (first) {
                    first();
                }
                next();
            };
        }
        return;
    }
    afterHidden = std::move(next);
    PopupManager::Done(this);
}

void SettingsPopup::OnDestroy() {
    Popup::OnDestroy();
    if (closing && afterHidden && !StageCallbacks::EndedByUnload(*this)) {
        afterHidden();
    }
}

void SettingsPopup::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("fx", fx).Add("music", music).Add("m_crossFx", m_crossFx).Add("m_crossMusic", m_crossMusic);
}

}  // namespace core
