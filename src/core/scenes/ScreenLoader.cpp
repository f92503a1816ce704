/*
 * Runs a scene change as a chain of timed steps on an overlay object. Open creates the overlay and
 * starts "in"; when its time is up OnFinishIn loads the scene, CR_FadeOut starts "out", and
 * OnFinishExit destroys the overlay. With manualFadeOut the chain stops after the load until
 * FadeOut is called. The open overlay is found by its object name, not through a stored pointer,
 * so naming and renaming decide which one counts.
 */
#include "core/scenes/ScreenLoader.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/util/ComponentExtensions.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ScreenLoader>("ScreenLoader");

constexpr std::string_view IN = "in";
constexpr std::string_view OUT = "out";
constexpr std::string_view STILL = "still";
constexpr std::string_view CLOSED_NAME = "ScreenLoader (closed)";

engine::Object* FindRoot(const engine::Scene& scene, std::string_view name) {
    for (const auto& root : scene.Roots()) {
        // An object already being destroyed may still be among the roots, so it is passed over.
        if (root && !root->IsDestroying() && root->Name() == name) {
            return root.Get();
        }
    }
    return nullptr;
}

}  // namespace

ScreenLoader* ScreenLoader::IsOpen() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    // The kept scene is searched first because Open moves the overlay there; one placed in the
    // active scene itself is found second.
    engine::Object* found = FindRoot(world->KeptScene(), OBJECT_NAME);
    if (found == nullptr) {
        found = FindRoot(world->ActiveScene(), OBJECT_NAME);
    }
    return found != nullptr ? found->GetComponent<ScreenLoader>() : nullptr;
}

void ScreenLoader::Open(std::string_view scene, bool manual) {
    // Must be read before CloseNow, which renames the old overlay and so makes IsOpen miss it.
    const bool wasOpen = IsOpen() != nullptr;
    CloseNow();
    const auto overlay = App::LoadPrefab(TEMPLATE);
    if (!overlay) {
        base::Log::Error("The transition overlay {0} is missing; loading {1} without it", TEMPLATE, scene);
        // Without an overlay the scene change still happens, only with no transition.
        engine::World::Current().LoadScene(std::string(scene));
        return;
    }
    engine::Object& object = overlay->Instantiate();
    auto* loader = object.GetComponent<ScreenLoader>();
    if (loader == nullptr) {
        engine::Destroy(object);
        engine::World::Current().LoadScene(std::string(scene));
        return;
    }
    loader->StopAllRoutines();
    object.SetName(std::string(OBJECT_NAME));
    // Set before any animation starts, since OnFinishIn reads both the scene name and the fade
    // mode.
    loader->sceneName = std::string(scene);
    loader->manualFadeOut = manual;
    object.GetWorld().KeepAcrossScenes(object);
    // A change asked for while another runs loads at once, under an overlay that stays still.
    if (wasOpen) {
        loader->PlayAnim(STILL);
        // Called directly, because PlayAnim sets a timer for "in" and "out" but none for "still".
        loader->OnFinishIn();
    } else {
        loader->PlayAnim(IN);
    }
}

void ScreenLoader::Wake() {
    // An animator already bound through the fields is kept; otherwise the one on the same object
    // is used.
    if (!anim) {
        anim = engine::Ref<engine::motion::Animator>(GetComponent<engine::motion::Animator>());
    }
}

void ScreenLoader::FadeOut() {
    try {
        if (ScreenLoader* loader = IsOpen()) {
            loader->StartRoutine(loader->CR_FadeOut());
        }
    } catch (const std::exception&) {
        base::Log::Warning("Exception ScreenLoader.FadeOut");
    }
}

void ScreenLoader::CloseNow() {
    if (ScreenLoader* loader = IsOpen()) {
        // Renamed, so that the overlay on its way out is never taken for the open one.
        loader->GetObject().SetName(std::string(CLOSED_NAME));
        engine::Destroy(loader->GetObject());
    }
}

engine::Routine ScreenLoader::CR_FadeOut() {
    // Puts the start of "out" off to the end of the frame, so it does not begin in the middle of
    // the call that loads the scene.
    co_await engine::EndOfFrame();
    PlayAnim(OUT);
}

void ScreenLoader::PlayAnim(std::string_view name) {
    if (anim) {
        anim->Play(name);
    }
    // The steps follow timeIn and timeOut, not the animation's real end. An overlay without an
    // animator therefore still loads its scene and goes away, while an animation longer than its
    // time is cut short.
    if (name == IN) {
        ComponentExtensions::DoAfterSeconds(*this, timeIn, [this] { OnFinishIn(); });
    } else if (name == OUT) {
        ComponentExtensions::DoAfterSeconds(*this, timeOut, [this] { OnFinishExit(); });
    }
}

void ScreenLoader::OnFinishIn() {
    GetWorld().LoadScene(sceneName);
    if (!manualFadeOut) {
        StartRoutine(CR_FadeOut());
    }
}

void ScreenLoader::OnFinishExit() {
    engine::Destroy(GetObject());
}

void ScreenLoader::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("timeIn", timeIn)
        .Add("timeOut", timeOut)
        .Add("speedIn", speedIn)
        .Add("speedOut", speedOut)
        .Add("anim", anim)
        .Add("sceneName", sceneName)
        .Add("manualFadeOut", manualFadeOut);
}

}  // namespace core
