/*
 * Makes the full-screen overlays from a template and finds them again by object name among the
 * scenes' roots, so no list of them is kept. Start renames each new object to the name the search
 * looks for. Stop marks one standing overlay as fading and lets its routine destroy it. Starts and
 * stops match by number, not by handle, so a Start without its Stop leaves an overlay on the
 * screen.
 */
#include "story/stage/TransitionFX.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<TransitionFX>("TransitionFX");

// An overlay of the scene; with standingOnly, one that is not fading out already.
TransitionFX* OverlayIn(const engine::Scene& scene, bool standingOnly) {
    for (const auto& root : scene.Roots()) {
        if (!root || root->IsDestroying() || root->Name() != TransitionFX::runtimeName) {
            continue;
        }
        auto* overlay = root->GetComponent<TransitionFX>();
        if (overlay != nullptr && !(standingOnly && overlay->IsFadingOut())) {
            return overlay;
        }
    }
    return nullptr;
}

TransitionFX* FindOverlay(bool standingOnly) {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    TransitionFX* found = OverlayIn(world->ActiveScene(), standingOnly);
    // The kept scene is searched only when the active one has no match.
    return found != nullptr ? found : OverlayIn(world->KeptScene(), standingOnly);
}

}  // namespace

TransitionFX* TransitionFX::Find() {
    return FindOverlay(true);
}

void TransitionFX::Start(int fadeId) {
    if (FindOverlay(false) != nullptr) {
        // Two changes may overlap: each gets its own overlay, and each Stop removes one of them.
        base::Log::Warning("Unable to instantiate TransitionFX\nREASON: Found instance");
    }
    const auto overlay = App::LoadPrefab(TEMPLATE);
    if (!overlay) {
        base::Log::Warning("Unable to instantiate TransitionFX\nREASON: Not loaded");
        return;
    }
    engine::Object& object = overlay->Instantiate();
    object.SetName(std::string(runtimeName));
    if (fadeId == BLACK) {
        if (auto* image = object.GetComponentInChildren<engine::ui::Image>(true)) {
            // Only the colour changes; the image keeps the template's alpha.
            image->SetColor(engine::BLACK.WithAlpha(image->GetColor().a));
        }
    }
}

void TransitionFX::Stop() {
    if (TransitionFX* overlay = Find()) {
        // Set before the routine starts, so that a second Stop right after this one passes over
        // this overlay and takes another.
        overlay->fadingOut = true;
        overlay->StartRoutine(overlay->CR_FadeOut());
    }
}

void TransitionFX::Wake() {
    // An animator already set through the fields is kept.
    if (!anim) {
        anim = engine::Ref<engine::motion::Animator>(GetComponent<engine::motion::Animator>());
    }
}

engine::Routine TransitionFX::CR_FadeOut() {
    if (anim) {
        anim->Play(STATE_OUT);
    }
    // The wait runs even without an animator, so the overlay is removed either way.
    co_await engine::Seconds(OUT_SECONDS);
    engine::Destroy(GetObject());
}

void TransitionFX::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("anim", anim);
}

}  // namespace core
