// A scene picture of the story: the stage's background, made from the book's content, with an animator whose
// animation events talk back to the story player (the end of the entrance lets the scene command go on; another
// event shows the dialogue panel).
//
//     NarrativeScene::InstancePrefab("sunvara_6", "pool_day", "In", sceneRoot);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Template;
class Object;
}  // namespace engine
namespace engine::motion {
class Animator;
}

namespace core {

class NarrativeCanvas;

class NarrativeScene : public engine::Component {
public:
    static constexpr double END_CUTSCENE_DELAY_SECONDS = 0.25;

    // The scene picture "Scene_" + name, else name, of the book's "Scenes" folder, made under the parent and
    // playing the animation; null, with a warning, when there is none.
    static NarrativeScene* InstancePrefab(std::string_view bookKey, std::string_view sceneName,
                                          std::string_view animation, engine::Object& parent);
    // As InstancePrefab, falling back to the shared placeholder picture when the book has none of that scene, so
    // that the stage is never left bare.
    static NarrativeScene* InstanceOrPlaceholder(std::string_view bookKey, std::string_view sceneName,
                                                 std::string_view animation, engine::Object& parent);
    // Starts reading that scene picture's pictures ahead, for an InstancePrefab a moment later (behind a fade); the
    // picture's template, to ask the sprites whether they are still on their way, or null.
    static std::shared_ptr<const engine::Template> Prefetch(std::string_view bookKey, std::string_view sceneName);

    void PlayAnim(std::string_view animation);
    // Animation events.
    void EndCutscene(std::string_view unused);
    void ShowSeparator();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::motion::Animator> anm;
    engine::Ref<NarrativeCanvas> narrativeRef;

private:
    engine::Routine CR_EndCutscene();
};

}  // namespace core
