/*
 * Keeps the core object alive across scene loads and runs the loading overlay. Showing cancels a
 * hide that is still waiting; hiding starts the closing animation and a timed routine that
 * deactivates the overlay. pendingHide ties the two together, so one hide at most is waiting. The
 * social event lives in the current world's state, which lets a static method reach it.
 */
#include "core/app/CoreInstance.h"

#include "core/app/App.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool mainRegistered = engine::RegisterComponent<CoreMain>("CoreMain");
const bool netRegistered = engine::RegisterComponent<CoreNetwork>("CoreNetwork");

constexpr std::string_view CLOSE_PARAMETER = "close";

struct SocialEvents {
    engine::Event<> onSocialConnect;
};

engine::motion::Animator* LoaderAnimator(const engine::Ref<engine::Object>& loader) {
    return loader ? loader->GetComponent<engine::motion::Animator>() : nullptr;
}

}  // namespace

void CoreMain::Wake() {
    engine::Object* root = &GetObject();
    // The root is what gets kept, so this component may sit at any depth below it.
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    GetWorld().KeepAcrossScenes(*root);
}

void CoreMain::OnPause(bool paused) {
    App::UpdateLocalNotifications(paused);
}

engine::Event<>& CoreNetwork::OnSocialConnect() {
    return engine::World::Current().State<SocialEvents>().onSocialConnect;
}

void CoreNetwork::ShowLoader() {
    // A close still under way must not remove the overlay from the operation that showed it again.
    if (pendingHide) {
        StopRoutine(pendingHide);
        pendingHide = {};
    }
    if (!canvasLoader) {
        return;
    }
    canvasLoader->SetActive(true);
    if (engine::motion::Animator* animator = LoaderAnimator(canvasLoader)) {
        animator->SetBool(CLOSE_PARAMETER, false);
    }
}

void CoreNetwork::HideLoader(float speed, float seconds) {
    engine::motion::Animator* animator = LoaderAnimator(canvasLoader);
    // An inactive overlay has no closing to play, yet the timed deactivation below starts all the
    // same.
    if (animator != nullptr && animator->IsActiveAndEnabled()) {
        animator->speed = speed;
        animator->SetBool(CLOSE_PARAMETER, true);
    }
    // The newest call sets the wait: 0.11 s followed at once by 0.04 s ends after 0.04 s.
    if (pendingHide) {
        StopRoutine(pendingHide);
    }
    pendingHide = StartRoutine(CR_DeactivateLoader(seconds));
}

engine::Routine CoreNetwork::CR_DeactivateLoader(float seconds) {
    co_await engine::RealSeconds(seconds);
    // This routine is ending, so its handle must not be left for ShowLoader to stop.
    pendingHide = {};
    if (canvasLoader) {
        canvasLoader->SetActive(false);
    }
}

bool CoreNetwork::LoaderShowing() const {
    return canvasLoader && canvasLoader->ActiveInHierarchy();
}

void CoreNetwork::OnDestroy() {
    // OnSocialConnect needs a current world for its state, and at shutdown there may be none.
    if (engine::World::CurrentOrNull() != nullptr) {
        OnSocialConnect().Clear();
    }
}

void CoreNetwork::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("canvasLoader", canvasLoader);
}

}  // namespace core
