// The base of every popup: a component on the root of the popup's template, shown and hidden by the popup layer
// (PopupManager) with a show clip played forwards and, for the way out, either the hide clip or the show clip
// played backwards. Concrete popups answer their buttons in OnPopupPanelButtonClick, by trimmed, lower-cased tag.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine::motion {
class Animation;
class AnimationClip;
}  // namespace engine::motion

namespace core {

class PopupButton;

class Popup : public engine::Component {
public:
    enum class State { Hidden = 0, AnimatingIn = 1, Idle = 2, AnimatingOut = 3 };

    static constexpr std::string_view SHOW_ANIM_NAME = "Show";
    static constexpr std::string_view HIDE_ANIM_NAME = "Hide";
    // The show clip of popups whose template names none.
    static constexpr std::string_view DEFAULT_SHOW_CLIP = "Popups/PopupIn";

    engine::Event<Popup&> OnAnimateIn;
    engine::Event<Popup&> OnAnimateOut;

    State GetState() const { return state; }

    // A button of the popup was released (or, with "close" and no button, the background was tapped or the back
    // key pressed).
    virtual void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button);
    // Shows the popup from Hidden, or turns a hide under way back into a show.
    virtual void ShowPopup();
    virtual void OnShowed();
    virtual void AnimateIn(std::function<void()> onShown);
    virtual void AnimateOut(std::function<void()> onHidden);

    // Hides the popup; at the end its object is destroyed (destroyAfterAnim) or deactivated, then onHidden runs.
    void Hide(std::function<void()> onHidden);
    // The entry counts as over: nothing plays, or the show clip has passed frameCompleted.
    bool EntryOver() const;
    // Seconds the hide would take from now.
    float ExitTime() const;

    void Bind(engine::Fields& fields) override;

    bool destroyAfterAnim = false;
    bool closeOnBackgroundClicked = true;
    bool showOverPrevious = false;
    bool enqueue = false;
    // Logical paths of the clips; the show clip falls back on DEFAULT_SHOW_CLIP.
    std::string showAnimation;
    std::string hideAnimation;
    int frameCompleted = -1;

protected:
    // The tag as the popups compare it.
    static std::string Tag(std::string_view buttonTag);

private:
    void PrepareAnimation();
    void EndHide(const std::function<void()>& onHidden);

    State state = State::Hidden;
    engine::Ref<engine::motion::Animation> animation;
    std::shared_ptr<const engine::motion::AnimationClip> showClip;
    std::shared_ptr<const engine::motion::AnimationClip> hideClip;
};

}  // namespace core
