// The introduction of a cast member: the character's avatar and written name in three animated shots, with a
// skip button. It records the character as met, and calls its owner back when it shows, when the stage may come
// back and when it is gone. MarovanCTS_Anim relays the shots' animation events from a child object.
//
//     MarovanCTS::Instance("sunvara_6", "rosa", onShow, onHide, onComplete);
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "avatars/looks/AvatarDress.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Camera;
class Image;
}  // namespace engine::ui

namespace core {

class AvatarMarovan;

class MarovanCTS : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view SOUND = "marovan_presentation";
    static constexpr std::string_view BUILTIN_TEMPLATE = "Cutscenes/MarovanCTS";

    // Null, with on-complete called, when no introduction can be made.
    static MarovanCTS* Instance(std::string_view bookKey, std::string_view marovanKey, Callback onShow, Callback onHide,
                                Callback onComplete);

    void PlayAnimCTS_Shot1();
    void PlayAnimCTS_Shot2();
    void PlayAnimCTS_Shot3();
    void PlayAnimCTS_RestoreNarrative();
    void PlayAnimCTS_Finish();
    void Skip();

    void Bind(engine::Fields& fields) override;

    std::string bookKey;
    std::string marovanKey;
    engine::Ref<engine::Object> canvasRoot;
    engine::Ref<engine::ui::Camera> rootCamera;
    engine::Ref<engine::Object> marovanRoot;
    engine::Ref<engine::ui::Image> nameGraphic;
    engine::Ref<engine::ui::Button> skip;
    engine::Ref<AvatarMarovan> marovanInstance;
    AvatarDress marovanDress = AvatarDress::SWIMWEAR;
    Callback onComplete;
    Callback onShow;
    Callback onHide;
    bool isFinishing = false;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CR_Load();
    // The avatar under marovanRoot, mirrored and dressed, and the written name.
    void LoadMarovan();
    // The fades this introduction put up and has not taken down yet.
    void StartFade();
    void StopFade();

    int fadesHeld = 0;
};

class MarovanCTS_Anim : public engine::Component {
public:
    void PlayAnimCTS_Shot1();
    void PlayAnimCTS_Shot2();
    void PlayAnimCTS_Shot3();
    void PlayAnimCTS_RestoreNarrative();
    void PlayAnimCTS_Finish();

    void Bind(engine::Fields& fields) override;

    engine::Ref<MarovanCTS> marovanCTS;
};

}  // namespace core
