// A book's cut-scene: an animated sequence that covers the stage and calls its owner back when it shows, when the
// stage may come back and when it is gone. One kind opens a book before the player's avatar exists and leads
// into avatar creation. CTS_AnimRedirect relays the end event of an animation on a child object.
//
//     NarrativeCutScene::Instance("sunvara_6", "arrival", onShow, onHide, onComplete);
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}

namespace core {

class NarrativeCutScene : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Makes the cut-scene name (else "CTS_" + name) of the book's "Prefabs"; on any failure the callbacks on-hide
    // and on-complete run at once, each exactly once.
    static void Instance(std::string_view bookKey, std::string_view name, Callback onShow, Callback onHide,
                         Callback onComplete);

    // Animation events and the creation step.
    void OnFinish();
    void OnRestoreNarrative();
    void OpenCreation();

    void Bind(engine::Fields& fields) override;

    bool isCreationIntro = false;
    Callback onComplete;
    Callback onShow;
    Callback onHide;
    bool isFinishing = false;

protected:
    void OnDestroy() override;

private:
    // A cut-scene that could not be shown goes at once; on-hide and on-complete run once, here.
    static void Fail(std::string_view name, std::string_view reason, const engine::Ref<engine::Object>& made,
                     const engine::Ref<NarrativeCutScene>& cutScene, Callback onHide, Callback onComplete);
    engine::Routine CR_OpenCreation();
    // What avatar creation calls back: once it has loaded, and when the player comes back from it (no screen when
    // it could not open).
    void OnCreationLoaded();
    void OnCreationReturn(engine::Object* screen);
    // The whole instance, which the component may sit inside.
    engine::Object& Root() const;

    engine::Ref<engine::Object> instanceRoot;
    // The failure has called back already: the destruction that follows must not stop another fade.
    bool calledBack = false;
};

class CTS_AnimRedirect : public engine::Component {
public:
    void OnFinish();

    void Bind(engine::Fields& fields) override;

    engine::Ref<NarrativeCutScene> narrativeCutscene;
};

}  // namespace core
