/*
 * Runs a popup's life from Hidden through AnimatingIn and Idle to AnimatingOut and back to Hidden.
 * ShowPopup and Hide set the state and start an animation, whose completion callback sets the next
 * one. The animation player is made on the first entry and reused, and the way out depends on how
 * far that entry has come. Callbacks hold a Ref and do nothing once the popup is gone.
 */
#include "core/popups/Popup.h"

#include "base/Text.h"
#include "core/audio/AudioManager.h"
#include "core/util/ComponentExtensions.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<Popup>("Popup");

constexpr std::string_view SOUND_IN = "Ui_Panel_In";
constexpr std::string_view SOUND_OUT = "Ui_Panel_Out";

}  // namespace

void Popup::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {}

// A popup already entering or idle ignores the call, so its entry does not start over.
void Popup::ShowPopup() {
    if (state != State::Hidden && state != State::AnimatingOut) {
        return;
    }
    GetObject().SetActive(true);
    state = State::AnimatingIn;
    AnimateIn([self = engine::Ref<Popup>(this)] {
        if (self) {
            self->OnShowed();
        }
    });
}

void Popup::OnShowed() {
    state = State::Idle;
}

// A clip is loaded only while its pointer is empty, and the default stands in when the named show
// clip is missing or fails to load. The hide clip has no default: without one the exit plays the
// show clip backwards.
void Popup::PrepareAnimation() {
    if (!showClip && !showAnimation.empty()) {
        showClip = engine::motion::AnimationClip::Load(showAnimation);
    }
    if (!showClip) {
        showClip = engine::motion::AnimationClip::Load(DEFAULT_SHOW_CLIP);
    }
    if (!hideClip && !hideAnimation.empty()) {
        hideClip = engine::motion::AnimationClip::Load(hideAnimation);
    }
    if (animation) {
        return;
    }
    auto& player = GetObject().GetOrAddComponent<engine::motion::Animation>();
    player.playAutomatically = false;
    player.AddClip(std::string(SHOW_ANIM_NAME), showClip);
    if (hideClip) {
        player.AddClip(std::string(HIDE_ANIM_NAME), hideClip);
    }
    animation = engine::Ref<engine::motion::Animation>(player);
}

void Popup::AnimateIn(std::function<void()> onShown) {
    PrepareAnimation();
    OnAnimateIn.Raise(*this);
    ComponentExtensions::DoAfterAnimation(*this, animation.Get(), SHOW_ANIM_NAME, 1, std::move(onShown));
    AudioManager::Play(SOUND_IN);
}

void Popup::AnimateOut(std::function<void()> onHidden) {
    OnAnimateOut.Raise(*this);
    // No player exists before the first AnimateIn, so there is nothing to play and the callback
    // runs at once.
    if (!animation) {
        if (onHidden) {
            onHidden();
        }
        return;
    }
    // An entry cut short is run backwards, so the popup leaves from where it stands instead of
    // jumping to the start of the hide clip.
    if (!EntryOver() || !hideClip) {
        ComponentExtensions::DoAfterAnimation(*this, animation.Get(), SHOW_ANIM_NAME, -1, std::move(onHidden));
        AudioManager::Play(SOUND_IN);
    } else {
        ComponentExtensions::DoAfterAnimation(*this, animation.Get(), HIDE_ANIM_NAME, 1, std::move(onHidden));
        AudioManager::Play(SOUND_OUT);
    }
}

// Hiding an already hidden popup skips the animation but still destroys or deactivates the object
// and runs the callback, so a waiting caller gets its answer.
void Popup::Hide(std::function<void()> onHidden) {
    if (state == State::Hidden) {
        EndHide(onHidden);
        return;
    }
    state = State::AnimatingOut;
    AnimateOut([self = engine::Ref<Popup>(this), onHidden = std::move(onHidden)] {
        if (self) {
            self->state = State::Hidden;
            self->EndHide(onHidden);
        }
    });
}

void Popup::EndHide(const std::function<void()>& onHidden) {
    if (destroyAfterAnim) {
        engine::Destroy(GetObject());
    } else {
        GetObject().SetActive(false);
    }
    if (onHidden) {
        onHidden();
    }
}

bool Popup::EntryOver() const {
    if (!animation || !animation->IsPlaying()) {
        return true;
    }
    // At -1 the entry lasts as long as anything plays. Otherwise time becomes frames: with
    // frameCompleted 12 at 30 frames a second, 0.3 s is frame 9 and not over, 0.5 s is frame 15
    // and over.
    if (frameCompleted == -1) {
        return false;
    }
    const engine::motion::AnimationState* show = animation->GetState(SHOW_ANIM_NAME);
    return show != nullptr && show->time * show->FrameRate() >= frameCompleted;
}

// Mirrors the choice in AnimateOut: the hide clip's length, or the show clip's full length without
// one. An entry stopped 0.2 s in needs 0.2 s to run back.
float Popup::ExitTime() const {
    if (!animation) {
        return 0;
    }
    const engine::motion::AnimationState* show = animation->GetState(SHOW_ANIM_NAME);
    if (EntryOver()) {
        if (hideClip) {
            return hideClip->length;
        }
        return show != nullptr ? show->Length() : 0;
    }
    return show != nullptr ? static_cast<float>(show->time) : 0;
}

std::string Popup::Tag(std::string_view buttonTag) {
    return base::ToLower(base::Trim(buttonTag));
}

void Popup::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("destroyAfterAnim", destroyAfterAnim)
        .Add("closeOnBackgroundClicked", closeOnBackgroundClicked)
        .Add("showOverPrevious", showOverPrevious)
        .Add("enqueue", enqueue)
        .Add("showAnimation", showAnimation)
        .Add("hideAnimation", hideAnimation)
        .Add("frameCompleted", frameCompleted);
}

}  // namespace core
