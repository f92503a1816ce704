/*
 * Runs the popup stack: the back of activePopups is the top, and frontPopup is the popup being
 * presented. Opening adds an entry and closing removes one, after which ShowFront brings
 * frontPopup in line with the back of the stack. When the old front has to leave first, ShowFront
 * calls Hide, which clears frontPopup and calls ShowFront again. Once Hide finds the stack empty
 * it fades the background out, and the end of that fade tells listeners that nothing shows, unless
 * something outside the stack is still up. The static entry points work on the sole instance,
 * which Wake claims.
 */
#include "core/popups/PopupManager.h"

#include <algorithm>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupBackground.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/ComponentExtensions.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupManager>("PopupManager");

constexpr std::string_view CLOSE_SOUND = "Ui_Tap_Close";
constexpr std::string_view CLOSE_TAG = "close";

// The layer's root: two levels above the manager, or the topmost object when the tree is flatter.
engine::Object& LayerRoot(engine::Object& manager) {
    engine::Object* root = &manager;
    for (int level = 0; level < 2 && root->Parent() != nullptr; ++level) {
        root = root->Parent();
    }
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return *root;
}

engine::motion::Animation* BackgroundAnimation(PopupBackground& background) {
    return background.GetObject().GetComponent<engine::motion::Animation>();
}

// The fade-out is the same clip as the fade-in, played with negative speed, so a playing clip
// alone does not tell the direction. Without an animation there is no fade and the answer is
// false.
bool FadingOut(PopupBackground& background) {
    engine::motion::Animation* animation = BackgroundAnimation(background);
    if (animation == nullptr || !animation->IsPlaying(PopupManager::BACKGROUND_CLIP)) {
        return false;
    }
    const engine::motion::AnimationState* state = animation->GetState(PopupManager::BACKGROUND_CLIP);
    return state != nullptr && state->speed < 0;
}

}  // namespace

void PopupManager::Initialize() {
    const auto layer = App::LoadPrefab(LAYER_TEMPLATE, {std::string(LAYER_FOLDER)});
    if (!layer) {
        base::Log::Error("Popup not found: " + std::string(LAYER_TEMPLATE));
        return;
    }
    layer->Instantiate().SetName(std::string(LAYER_TEMPLATE));
}

PopupManager* PopupManager::Instance() {
    return engine::SoleInstance<PopupManager>::Get();
}

Popup* PopupManager::CreatePopupFromName(std::string_view popupName, bool fromBuild) {
    if (Instance() == nullptr) {
        Initialize();
    }
    // Read again after Initialize, since a new manager becomes the instance in its Wake. It is
    // still null when the layer could not be made, which the check below covers.
    PopupManager* manager = Instance();
    const auto found = fromBuild ? App::LoadPrefab(popupName, {"Popups"})
                                 : ResourcesEx::LoadTemplate("popups/" + std::string(popupName));
    if (!found || manager == nullptr) {
        base::Log::Error("Popup not found: " + std::string(popupName));
        return nullptr;
    }
    engine::Object& made = found->Instantiate(&manager->GetObject());
    made.GetTransform().SetLocalPosition({0, 0, 0});
    made.GetTransform().SetLocalScale(1);
    auto* popup = made.GetComponent<Popup>();
    if (popup == nullptr) {
        base::Log::Error("Popup not found: " + std::string(popupName));
        // A template without a Popup component has already been instantiated under the layer, so
        // it is removed again before null is returned.
        engine::Destroy(made);
    }
    return popup;
}

void PopupManager::Show(Popup* popup) {
    if (PopupManager* manager = Instance(); manager != nullptr && popup != nullptr) {
        manager->Open(*popup);
    }
}

void PopupManager::Done(Popup* popup, std::function<void()> onHide) {
    if (PopupManager* manager = Instance(); manager != nullptr && popup != nullptr) {
        manager->Close(*popup, std::move(onHide));
    }
}

// Requiring Idle keeps a second tap or back press from reaching a popup that is still animating.
// The popup's own handler decides what "close" means, so true says that the tag was sent, not that
// the popup went away.
bool PopupManager::CloseFront() {
    PopupManager* manager = Instance();
    Popup* front = manager != nullptr ? manager->FrontPopup() : nullptr;
    if (front == nullptr || front->GetState() != Popup::State::Idle || !front->closeOnBackgroundClicked) {
        return false;
    }
    front->OnPopupPanelButtonClick(std::string(CLOSE_TAG), nullptr);
    return true;
}

void PopupManager::ShowCallback(Popup* popup) {
    if (PopupManager* manager = Instance()) {
        if (popup != nullptr) {
            manager->shownOutside.emplace_back(*popup);
        }
        manager->RaiseShowing(popup != nullptr);
    }
}

// A non-null argument is a popup that is still open, not the one that went. With null, the oldest
// outside entry is dropped, whichever one actually left.
void PopupManager::HideCallback(Popup* popup) {
    PopupManager* manager = Instance();
    if (manager == nullptr) {
        return;
    }
    // While a popup is open its layer must stay on, or the invisible popup would still take every tap.
    if (popup != nullptr) {
        manager->RaiseShowing(true);
        return;
    }
    if (!manager->shownOutside.empty()) {
        manager->shownOutside.erase(manager->shownOutside.begin());
    }
    if (!manager->IsShowingPopups() && !manager->ShowsOutside()) {
        manager->RaiseShowing(false);
    }
}

// Entries whose object is gone are dropped first, so something destroyed without a HideCallback
// does not hold the layer on.
bool PopupManager::ShowsOutside() {
    std::erase_if(shownOutside, [](const engine::Ref<Popup>& shown) { return !shown; });
    return !shownOutside.empty();
}

bool PopupManager::ShowingPopup() {
    const PopupManager* manager = Instance();
    return manager != nullptr && manager->FrontPopup() != nullptr;
}

std::optional<std::string> PopupManager::FrontPopupName() {
    const PopupManager* manager = Instance();
    const Popup* front = manager != nullptr ? manager->FrontPopup() : nullptr;
    return front != nullptr ? std::optional<std::string>(front->GetObject().Name()) : std::nullopt;
}

// Stays true during the fade-out, because the background is switched off only at its end.
// ShowingPopup can already be false by then, as Hide clears frontPopup at once.
bool PopupManager::IsShowingPopups() const {
    return background && background->GetObject().ActiveSelf();
}

void PopupManager::BackgroundClicked() {
    CloseFront();
}

// ShowFront dereferences the back of the stack, so entries that are gone or being destroyed must
// be removed before it looks there.
void PopupManager::Prune() {
    std::erase_if(activePopups, [](const engine::Ref<Popup>& popup) { return !popup || popup->IsDestroying(); });
}

// A popup already in the stack keeps its place. With [A, B] open and B on top, a popup C that
// enqueues gives [C, A, B] and waits for both; otherwise the stack becomes [A, B, C] and C is next
// to show.
void PopupManager::Open(Popup& popup) {
    Prune();
    if (std::ranges::find(activePopups, engine::Ref<Popup>(popup)) == activePopups.end()) {
        popup.GetObject().SetActive(false);
        if (popup.enqueue) {
            activePopups.insert(activePopups.begin(), engine::Ref<Popup>(popup));
        } else {
            activePopups.emplace_back(popup);
        }
    }
    ShowFront();
    SortBackground();
}

void PopupManager::Close(Popup& popup, std::function<void()> onHide) {
    Prune();
    const auto place = std::ranges::find(activePopups, engine::Ref<Popup>(popup));
    // A second close of a popup already on its way out changes nothing, so its callback cannot run twice.
    if (place == activePopups.end() && popup.destroyAfterAnim) {
        return;
    }
    AudioManager::Play(CLOSE_SOUND);
    // Removed before Hide runs, so that Hide can see an empty stack and ShowFront does not pick
    // this popup again. A popup that was never opened has no entry, yet it is still hidden and
    // destroyed.
    if (place != activePopups.end()) {
        activePopups.erase(place);
    }
    popup.destroyAfterAnim = true;
    Hide(popup, std::move(onHide));
}

// With [A] showing and B opened, the first pass hides A and returns; Hide has by then cleared
// frontPopup and called back in here, which shows B. A stays in the stack, so closing B brings it
// up again. A top with showOverPrevious skips the hiding and leaves A visible beneath it.
void PopupManager::ShowFront() {
    Prune();
    if (activePopups.empty() || frontPopup.Get() == activePopups.back().Get()) {
        return;
    }
    Popup& top = *activePopups.back();
    if (frontPopup && !top.showOverPrevious) {
        Hide(*frontPopup, nullptr);
        return;
    }
    frontPopup = engine::Ref<Popup>(top);
    const Popup::State state = top.GetState();
    // A popup that is already up needs no second show. One animating out only to make way may come
    // back, but one that will be destroyed after its animation may not.
    if (state != Popup::State::Hidden && !(state == Popup::State::AnimatingOut && !top.destroyAfterAnim)) {
        return;
    }
    top.ShowPopup();
    // Walks down while each entry asks to lie over the one below. In [A, B, C] with only C asking,
    // B is shown too and the walk stops there; if B asks as well, A is also shown.
    for (std::size_t index = activePopups.size() - 1; index > 0 && activePopups[index]->showOverPrevious; --index) {
        activePopups[index - 1]->ShowPopup();
    }
    ShowBackground();
}

// The order matters: frontPopup is cleared before onHide, and onHide runs before ShowFront. A
// popup opened by the callback thus takes the front directly, and the final ShowFront finds it
// there and does nothing, so the next popup in the stack does not come up in between.
void PopupManager::Hide(Popup& popup, std::function<void()> onHide) {
    if (activePopups.empty()) {
        FadeBackgroundOut(popup.ExitTime());
    }
    popup.Hide([self = engine::Ref<PopupManager>(this)] {
        if (self) {
            self->SortBackground();
        }
    });
    if (frontPopup.Get() == &popup) {
        frontPopup = nullptr;
    }
    if (onHide) {
        onHide();
    }
    ShowFront();
}

// Sibling positions compare only under one parent, so nothing moves when the parents differ. The
// lower bound keeps a front popup at index 0 from asking for -1.
void PopupManager::SortBackground() {
    if (!frontPopup || !background || frontPopup->GetObject().Parent() != background->GetObject().Parent()) {
        return;
    }
    background->GetObject().SetSiblingIndex(std::max(0, frontPopup->GetObject().SiblingIndex() - 1));
}

void PopupManager::ShowBackground() {
    if (!background) {
        return;
    }
    const bool wasActive = background->GetObject().ActiveSelf();
    if (wasActive && !FadingOut(*background)) {
        return;
    }
    // A background caught while fading out is still active, and its listeners have not been told
    // false yet, so true is raised only when it was off.
    if (!wasActive) {
        RaiseShowing(true);
    }
    background->GetObject().SetActive(true);
    ComponentExtensions::DoAfterAnimation(*background, BackgroundAnimation(*background), BACKGROUND_CLIP, 1, nullptr);
}

void PopupManager::FadeBackgroundOut(float exitTime) {
    if (!background || !background->GetObject().ActiveSelf()) {
        return;
    }
    engine::motion::Animation* animation = BackgroundAnimation(*background);
    const engine::motion::AnimationState* state = animation != nullptr ? animation->GetState(BACKGROUND_CLIP) : nullptr;
    // Delayed so that the background finishes together with the popup.
    const float delay = std::max(0.0f, exitTime - (state != nullptr ? state->Length() : 0));
    // Speed -1 plays the fade-in clip backwards. With an exit time of 0.5 and a clip of 0.3 the
    // fade waits 0.2; an exit time of 0.2 gives no wait.
    ComponentExtensions::DoAfterAnimation(
        *background, animation, BACKGROUND_CLIP, -1,
        [self = engine::Ref<PopupManager>(this)] {
            if (self && self->background) {
                if (!self->ShowsOutside()) {
                    self->RaiseShowing(false);
                }
                self->background->GetObject().SetActive(false);
            }
        },
        delay);
}

void PopupManager::RaiseShowing(bool showing) {
    OnShowingPopups.Raise(showing);
}

void PopupManager::Wake() {
    // A second layer gives way to the live one.
    if (!engine::SoleInstance<PopupManager>::ClaimIfNone(*this)) {
        engine::Destroy(LayerRoot(GetObject()));
        return;
    }
    // Set only on the manager that holds the claim, so a duplicate on its way out neither answers
    // the back key nor releases the live one's claim.
    isInstance = true;
    GetWorld().KeepAcrossScenes(LayerRoot(GetObject()));
}

void PopupManager::Update() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    if (isInstance && ui != nullptr && ui->Events().BackPressed()) {
        CloseFront();
    }
}

void PopupManager::OnDestroy() {
    if (isInstance) {
        engine::SoleInstance<PopupManager>::Release(*this);
    }
}

void PopupManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("background", background).Add("overlayTransform", overlayTransform);
}

}  // namespace core
