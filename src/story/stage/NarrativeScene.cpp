/*
 * Loads a scene picture from a book's folder, places it under a parent and starts its animation.
 * InstanceOrPlaceholder goes through InstancePrefab and, when that returns null, runs it again for
 * the shared placeholder. Once on stage, the picture talks back to the NarrativeCanvas through
 * EndCutscene and ShowSeparator, which Bind offers by name. EndCutscene clears the canvas's
 * waitingSceneAnim after a short delay.
 */
#include "story/stage/NarrativeScene.h"

#include <exception>
#include <memory>

#include "base/Log.h"
#include "core/resources/ResourcesEx.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/SpriteLibrary.h"
#include "player/canvas/NarrativeCanvas.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeScene>("NarrativeScene");

// The picture shown for a scene that a book has no picture of.
constexpr std::string_view PLACEHOLDER_BOOK = "common";
constexpr std::string_view PLACEHOLDER_SCENE = "placeholder";

std::string ScenesFolder(std::string_view bookKey) {
    return "Books/BooksData/" + std::string(bookKey) + "/Scenes/";
}

std::shared_ptr<const engine::Template> ScenePicture(std::string_view bookKey, std::string_view sceneName) {
    // The prefixed name is tried first: "beach" in "sunvara_6" is looked for as
    // "Books/BooksData/sunvara_6/Scenes/Scene_beach", then as
    // "Books/BooksData/sunvara_6/Scenes/beach". The result is null when neither loads.
    std::shared_ptr<const engine::Template> picture =
        ResourcesEx::LoadTemplate(ScenesFolder(bookKey) + "Scene_" + std::string(sceneName));
    return picture ? picture : ResourcesEx::LoadTemplate(ScenesFolder(bookKey) + std::string(sceneName));
}

}  // namespace

std::shared_ptr<const engine::Template> NarrativeScene::Prefetch(std::string_view bookKey, std::string_view sceneName) {
    // Without a sprite library nothing is loaded, so a null result does not prove that the book
    // lacks the picture. No object is made here, and the placeholder is not tried.
    engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull();
    auto picture = sprites != nullptr ? ScenePicture(bookKey, sceneName) : nullptr;
    if (picture) {
        sprites->Prefetch(*picture);
    }
    return picture;
}

// Null comes back when the picture is not found, when making it throws, or when it has no
// NarrativeScene. Each case logs a warning, and InstanceOrPlaceholder relies on the null to fall
// back.
NarrativeScene* NarrativeScene::InstancePrefab(std::string_view bookKey, std::string_view sceneName,
                                               std::string_view animation, engine::Object& parent) {
    const std::shared_ptr<const engine::Template> picture = ScenePicture(bookKey, sceneName);
    if (!picture) {
        base::Log::Warning("Not found Scene <color=white>" + ScenesFolder(bookKey) + std::string(sceneName) +
                           "</color>");
        return nullptr;
    }
    engine::Object* made = nullptr;
    try {
        made = &picture->Instantiate(&parent);
    } catch (const std::exception& error) {
        base::Log::Warning("Can't instance Narrative Scene to instance: " + std::string(sceneName) + "\n" +
                           error.what());
        return nullptr;
    }
    // EndCutscene prints this name in its warning, so the log shows the scene asked for.
    made->SetName(std::string(sceneName));
    auto* scene = made->GetComponent<NarrativeScene>();
    if (scene == nullptr) {
        // A picture that cannot talk back would hold the scene command for its whole wait: it is not shown.
        base::Log::Warning("Can't instance Narrative Scene to instance: " + std::string(sceneName) +
                           " (no NarrativeScene)");
        engine::Destroy(*made);
        return nullptr;
    }
    // A missing animator or animation is only logged; the scene stays on stage and is still
    // returned.
    scene->PlayAnim(animation);
    return scene;
}

NarrativeScene* NarrativeScene::InstanceOrPlaceholder(std::string_view bookKey, std::string_view sceneName,
                                                      std::string_view animation, engine::Object& parent) {
    NarrativeScene* picture = InstancePrefab(bookKey, sceneName, animation, parent);
    // The placeholder is asked for the same animation. It can fail to load as well, so callers
    // must still expect null.
    return picture != nullptr ? picture : InstancePrefab(PLACEHOLDER_BOOK, PLACEHOLDER_SCENE, animation, parent);
}

void NarrativeScene::PlayAnim(std::string_view animation) {
    // An animator already set through the field is kept; otherwise the one on this object is
    // looked up once and remembered.
    if (!anm) {
        anm = engine::Ref<engine::motion::Animator>(GetComponent<engine::motion::Animator>());
    }
    if (!anm) {
        base::Log::Warning("Error. Animator not found!\nScene:" + std::string(animation));
        return;
    }
    if (!anm->Play(animation)) {
        base::Log::Warning("Error. Animation not found!\nScene:" + std::string(animation));
    }
}

void NarrativeScene::EndCutscene(std::string_view /*unused*/) {
    // The canvas is looked up on first use and then kept. Without one there is nobody to tell, so
    // no routine is started.
    if (!narrativeRef) {
        narrativeRef = engine::Ref<NarrativeCanvas>(NarrativeCanvas::GetInstance());
    }
    if (!narrativeRef) {
        base::Log::Warning("Error. Not found narrative!\nScene:" + GetObject().Name());
        return;
    }
    StartRoutine(CR_EndCutscene());
}

engine::Routine NarrativeScene::CR_EndCutscene() {
    co_await engine::Seconds(END_CUTSCENE_DELAY_SECONDS);
    // Checked again because the canvas may have gone during the wait.
    if (narrativeRef) {
        narrativeRef->waitingSceneAnim = false;
    }
}

void NarrativeScene::ShowSeparator() {
    if (!narrativeRef) {
        narrativeRef = engine::Ref<NarrativeCanvas>(NarrativeCanvas::GetInstance());
    }
    // Without a canvas the call does nothing and, unlike EndCutscene, logs nothing.
    if (narrativeRef) {
        narrativeRef->ShowSeparator();
    }
}

void NarrativeScene::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // The method names are plain text, so renaming the C++ methods does not change them, and
    // callers by name depend on the exact spelling. EndCutscene is registered with a text
    // argument, which it ignores; ShowSeparator takes none.
    fields.Add("anm", anm)
        .Add("narrativeRef", narrativeRef)
        .Method("EndCutscene", [this](std::string_view argument) { EndCutscene(argument); })
        .Method("ShowSeparator", [this] { ShowSeparator(); });
}

}  // namespace core
