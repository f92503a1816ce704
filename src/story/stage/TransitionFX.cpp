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

TransitionFX* StandingIn(const engine::Scene& scene) {
    for (const auto& root : scene.Roots()) {
        if (!root || root->IsDestroying() || root->Name() != TransitionFX::runtimeName) {
            continue;
        }
        auto* overlay = root->GetComponent<TransitionFX>();
        if (overlay != nullptr && !overlay->IsFadingOut()) {
            return overlay;
        }
    }
    return nullptr;
}

}  // namespace

TransitionFX* TransitionFX::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    TransitionFX* found = StandingIn(world->ActiveScene());
    return found != nullptr ? found : StandingIn(world->KeptScene());
}

void TransitionFX::Start(int fadeId) {
    if (Find() != nullptr) {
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
            image->SetColor(engine::BLACK.WithAlpha(image->GetColor().a));
        }
    }
}

void TransitionFX::Stop() {
    if (TransitionFX* overlay = Find()) {
        overlay->fadingOut = true;
        overlay->StartRoutine(overlay->CR_FadeOut());
    }
}

void TransitionFX::Wake() {
    if (!anim) {
        anim = engine::Ref<engine::motion::Animator>(GetComponent<engine::motion::Animator>());
    }
}

engine::Routine TransitionFX::CR_FadeOut() {
    if (anim) {
        anim->Play(STATE_OUT);
    }
    co_await engine::Seconds(OUT_SECONDS);
    engine::Destroy(GetObject());
}

void TransitionFX::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("anim", anim);
}

}  // namespace core
