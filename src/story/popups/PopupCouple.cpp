/*
 * Builds and runs an announcement for two cast members. Show creates the popup, fills it and hands
 * it to the popup manager; OnShowed then starts the entrance and a timer as long as the entrance
 * clip. When the timer ends, locked falls and a close tap can set closing and dismiss the popup.
 * OnDestroy reads closing to decide whether the caller's onClose runs.
 */
#include "story/popups/PopupCouple.h"

#include "avatars/cast/Marovans.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "core/util/ComponentExtensions.h"
#include "core/util/StoredPrefsEx.h"
#include "core/util/Util.h"
#include "engine/motion/Animation.h"
#include "engine/motion/AnimationClip.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "story/stage/StageCallbacks.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupCouple>("PopupCouple");

std::string InGameName(std::string_view name) {
    const Marovans* cast = Marovans::Instance();
    // With no cast instance the given name is shown as it is.
    return cast != nullptr ? cast->GetInGameName(name) : std::string(name);
}

void ShowPicture(const engine::Ref<engine::Object>& slot, const engine::ui::SpritePtr& picture, bool visible) {
    if (!slot) {
        return;
    }
    // A visible slot without a picture stays active and only its "Picture" descendant is hidden;
    // for a slot to be hidden the descendant is left untouched.
    if (engine::Object* holder = slot->FindDeep("Picture"); visible && holder != nullptr) {
        if (auto* image = holder->GetComponent<engine::ui::Image>()) {
            image->SetSprite(picture);
        }
        holder->SetActive(picture != nullptr);
    }
    slot->SetActive(visible);
}

}  // namespace

PopupCouple* PopupCouple::Show(std::string_view bookKey, std::string_view contestantA, std::string_view contestantB,
                               std::function<void()> onClose) {
    auto* popup = dynamic_cast<PopupCouple*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        if (onClose) {
            onClose();
        }
        return nullptr;
    }
    popup->Fill(bookKey, contestantA, contestantB);
    popup->onClose = std::move(onClose);
    PopupManager::Show(popup);
    return popup;
}

void PopupCouple::Fill(std::string_view bookKey, std::string_view contestantA, std::string_view contestantB) {
    const engine::ui::SpritePtr pictureA = Util::LoadMarovanPIC(bookKey, contestantA);
    const engine::ui::SpritePtr pictureB = Util::LoadMarovanPIC(bookKey, contestantB);
    // The picture of contestantA alone decides the layout: with it, slots 1 and 2 are used;
    // without it, only slot 3, holding the picture of contestantB.
    const bool pair = pictureA != nullptr;
    ShowPicture(avatar1, pictureA, pair);
    ShowPicture(avatar2, pictureB, pair);
    ShowPicture(avatar3, pictureB, !pair);
    DialogText::Set(labelCouple, InGameName(contestantA) + " & " + InGameName(contestantB));
    if (panel) {
        // The panel stays off until StartEntrance turns it on, so it is not seen at rest before
        // its clip plays.
        panel->SetActive(false);
    }
}

// Each time the popup comes up while still locked (it may have been hidden behind another popup meanwhile, which
// stopped its timer) the panel enters again; until its clip has played, taps are ignored.
void PopupCouple::OnShowed() {
    Popup::OnShowed();
    if (locked) {
        StartEntrance();
    }
}

void PopupCouple::StartEntrance() {
    if (panel) {
        panel->SetActive(true);
        if (auto* clips = panel->GetComponent<engine::motion::Animation>()) {
            clips->Play(ENTRANCE_ANIM);
        }
    }
    AudioManager::Play(SOUND);
    // The timer holds a reference that is tested when it fires, since the popup may be gone by
    // then.
    ComponentExtensions::DoAfterSeconds(*this, LockSeconds(), [self = engine::Ref<PopupCouple>(this)] {
        if (self) {
            self->locked = false;
        }
    });
}

void PopupCouple::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (locked || closing || Tag(buttonTag) != "close") {
        return;
    }
    // Set before Done, since OnDestroy takes it as the sign of a real close; it also makes further
    // taps return early.
    closing = true;
    StoredPrefsEx::Set(Constants::PREFS_STARS_TUTORIAL_SHOWN, true);
    PopupManager::Done(this);
}

// Only the popup's own close ends it: a hide behind another popup keeps it, and an unload or the game's end takes
// the story with it.
void PopupCouple::OnDestroy() {
    if (closing && !StageCallbacks::EndedByUnload(*this) && onClose) {
        onClose();
    }
}

float PopupCouple::LockSeconds() const {
    // No clip path, or one that does not load, gives 0: the lock then lasts no longer than a
    // zero-second wait.
    const auto clip = customAnim.empty() ? nullptr : engine::motion::AnimationClip::Load(customAnim);
    return clip ? clip->length : 0;
}

void PopupCouple::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("panel", panel)
        .Add("customAnim", customAnim)
        .Add("avatar1", avatar1)
        .Add("avatar2", avatar2)
        .Add("avatar3", avatar3)
        .Add("labelCouple", labelCouple);
}

}  // namespace core
