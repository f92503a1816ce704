/*
 * Puts a character introduction on screen and takes it down again. Instance builds the object
 * under a switched-off holder, fills in keys and callbacks and then releases it, which starts
 * CR_Load: fade, camera and canvas, on-show, avatar and name, first shot, fade off. Animation
 * events can drive the shots, directly or through MarovanCTS_Anim, up to PlayAnimCTS_Finish, which
 * fades and destroys the object after a short delay. The closing callbacks go out from OnDestroy,
 * so a finish and a skip share one exit. fadesHeld counts the fades put up here, so that OnDestroy
 * can balance them.
 */
#include "story/stage/MarovanCTS.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "story/stage/StageCallbacks.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

// Registration is a side effect of initialising these constants; their values are not read.
const bool registered = engine::RegisterComponent<MarovanCTS>("MarovanCTS");
const bool registeredAnim = engine::RegisterComponent<MarovanCTS_Anim>("MarovanCTS_Anim");

constexpr std::string_view RUNTIME_NAME = "Runtime - MarovanCTS";
constexpr double FADE_SECONDS = 0.5;
constexpr double FINISH_DESTROY_SECONDS = 0.2;
constexpr std::string_view SHOT1_ANIMATION = "idle";
constexpr std::string_view SHOT3_ANIMATION = "CTS_LevelIn";

std::string BookFolder(std::string_view bookKey) {
    return "Books/BooksData/" + std::string(bookKey);
}

// Just the character key is put in upper case: "rosa" in "sunvara_6" looks for
// Books/BooksData/sunvara_6/Prefabs/MarovanCTS_ROSA. Without such a template the built-in one is
// asked for, and Instance checks the result for null.
std::shared_ptr<const engine::Template> FindIntroduction(std::string_view bookKey, std::string_view marovanKey) {
    if (auto own =
            ResourcesEx::LoadTemplate(BookFolder(bookKey) + "/Prefabs/MarovanCTS_" + base::ToUpper(marovanKey))) {
        return own;
    }
    base::Log::Info("USING DEFAULT MAROVAN INTRO FOR " + std::string(marovanKey) + "...");
    return App::LoadPrefab(MarovanCTS::BUILTIN_TEMPLATE);
}

void SetCameraAndCanvas(MarovanCTS& intro, bool on) {
    if (intro.rootCamera) {
        intro.rootCamera->SetEnabled(on);
    }
    if (intro.canvasRoot) {
        intro.canvasRoot->SetActive(on);
    }
}

}  // namespace

MarovanCTS* MarovanCTS::Instance(std::string_view bookKey, std::string_view marovanKey, Callback onShow,
                                 Callback onHide, Callback onComplete) {
    engine::Object* holder = nullptr;
    engine::Ref<engine::Object> made;
    try {
        // Runs before the template is looked up, so the character counts as met even when the
        // introduction then fails.
        if (Game* game = App::GetGame()) {
            // The profile and the photo wall know the cast by upper-case key.
            game->CharactersAdd(App::Book(), base::ToUpper(marovanKey), true);
        }
        const auto found = FindIntroduction(bookKey, marovanKey);
        if (!found) {
            throw std::runtime_error("no introduction template");
        }
        // Built switched off, so that its load starts only once it knows whom it introduces.
        holder = &engine::Object::Create(std::string(RUNTIME_NAME));
        holder->SetActive(false);
        made = engine::Ref<engine::Object>(&found->Instantiate(holder));
        made->SetName(std::string(RUNTIME_NAME));
        auto* intro = made->GetComponent<MarovanCTS>();
        if (intro == nullptr) {
            throw std::runtime_error("the template has no MarovanCTS");
        }
        intro->bookKey = std::string(bookKey);
        intro->marovanKey = std::string(marovanKey);
        intro->onShow = std::move(onShow);
        intro->onHide = std::move(onHide);
        // Copied while the other two are moved: should a later step throw, the failure path still
        // needs on-complete for its own call.
        intro->onComplete = onComplete;
        intro->isFinishing = false;
        // The holder is still off, so this sets the object's own switch and no more. Detaching it
        // on the next line makes it active, and by then the keys and callbacks are in place for
        // OnEnable. The holder goes after the object has left it, or it would take the
        // introduction along.
        made->SetActive(true);
        made->SetParent(nullptr);
        engine::Destroy(*holder);
        return intro;
    } catch (const std::exception& error) {
        base::Log::Warning("Unable to instance CutScene Marovan: " + std::string(marovanKey) + "\n" + error.what());
    }
    // A half-made instance loses its callbacks before it is destroyed, so that its OnDestroy
    // cannot report completion in addition to the call below.
    if (made) {
        if (auto* intro = made->GetComponent<MarovanCTS>()) {
            intro->onShow = intro->onHide = intro->onComplete = nullptr;
        }
    }
    if (holder != nullptr) {
        engine::Destroy(*holder);
    }
    // An owner that waits for the end of the introduction must be able to go on, so on-complete
    // runs here too. On-hide does not run on this path.
    if (onComplete) {
        engine::World::Guard(onComplete, "the introduction's on-complete");
    }
    return nullptr;
}

// Camera and canvas stay off until CR_Load has given the fade time to cover the stage; otherwise
// the template would show before its avatar and name are in place.
void MarovanCTS::OnEnable() {
    SetCameraAndCanvas(*this, false);
    StartRoutine(CR_Load());
}

void MarovanCTS::Start() {
    AudioManager::Play(SOUND);
    if (skip) {
        skip->onClick.Subscribe(*this, [this] { Skip(); });
    }
}

// The order matters: the introduction is switched on behind the fade, the avatar loads a frame
// after on-show, and the fade is lifted last, with the first shot already started. In an
// undisturbed run fadesHeld goes from 0 to 1 and back to 0.
engine::Routine MarovanCTS::CR_Load() {
    StartFade();
    co_await engine::Seconds(FADE_SECONDS);
    SetCameraAndCanvas(*this, true);
    if (onShow) {
        onShow();
    }
    co_await engine::NextFrame();
    LoadMarovan();
    PlayAnimCTS_Shot1();
    StopFade();
}

// Without a place for the avatar the written name is left as it is too; with a place but no
// avatar, the name is still set.
void MarovanCTS::LoadMarovan() {
    if (!marovanRoot) {
        base::Log::Warning("Skip loading " + marovanKey + ": the introduction has no place for the avatar");
        return;
    }
    for (std::size_t i = 0; i < marovanRoot->ChildCount(); ++i) {
        engine::Destroy(marovanRoot->Child(i));
    }
    marovanInstance =
        engine::Ref<AvatarMarovan>(AvatarMarovan::InstancePrefab(bookKey, marovanKey, &*marovanRoot, true));
    if (marovanInstance) {
        marovanInstance->GetTransform().SetLocalScale({-1, 1, 1});
        marovanInstance->SetDress(marovanDress);
        marovanInstance->RefreshSkin(true);
        // A skeleton draws in a layer of its own, which must come over the introduction's backdrop; the name and
        // the title lie in layers above it.
        if (const auto* canvas = canvasRoot ? canvasRoot->GetComponent<engine::ui::Canvas>() : nullptr) {
            // With the canvas at 10 the avatar draws at 11.
            marovanInstance->SetRenderOrder(canvas->SortingOrder() + 1);
        }
    }
    const std::string namePath = BookFolder(bookKey) + "/Avatars/Names/" + marovanKey;
    if (!nameGraphic) {
        return;
    }
    // A missing picture hides the whole name object, so that the image the template carries does
    // not stand in for the name.
    if (auto name = ResourcesEx::LoadSprite(namePath)) {
        nameGraphic->SetSprite(std::move(name));
    } else {
        base::Log::Warning("Not found Marovan Name: " + namePath);
        nameGraphic->GetObject().SetActive(false);
    }
}

void MarovanCTS::StartFade() {
    TransitionFX::Start(TransitionFX::PLAIN);
    ++fadesHeld;
}

// The count stops at 0, so a surplus call cannot push it below and make a later fade go uncounted.
void MarovanCTS::StopFade() {
    TransitionFX::Stop();
    fadesHeld = fadesHeld > 0 ? fadesHeld - 1 : 0;
}

// Called by CR_Load once LoadMarovan has run, and bound for animation events as well.
void MarovanCTS::PlayAnimCTS_Shot1() {
    if (!marovanInstance) {
        base::Log::Warning("Skip Shot1...");
        return;
    }
    marovanInstance->PlayAnim(SHOT1_ANIMATION, 1, false);
    marovanInstance->SetExpression(AvatarExpresion::IDLE);
}

void MarovanCTS::PlayAnimCTS_Shot2() {
    if (marovanInstance) {
        marovanInstance->SetExpression(AvatarExpresion::CTS_FLIRTY);
    }
}

void MarovanCTS::PlayAnimCTS_Shot3() {
    if (marovanInstance) {
        marovanInstance->PlayAnimNoMix(SHOT3_ANIMATION, 1, false);
    }
}

// The callback stays stored, and OnDestroy hands it to StageCallbacks::Finish as well, so an
// owner's on-hide has to bear more than one call.
void MarovanCTS::PlayAnimCTS_RestoreNarrative() {
    if (onHide) {
        onHide();
    }
}

// The object lives on for FINISH_DESTROY_SECONDS, in which the animation's own end event can still
// follow a skip. isFinishing turns such a second call away, so one finishing fade goes up and one
// destruction is ordered.
void MarovanCTS::PlayAnimCTS_Finish() {
    if (isFinishing) {
        base::Log::Info("SKIP Finishing...");
        return;
    }
    StartFade();
    engine::Destroy(GetObject(), FINISH_DESTROY_SECONDS);
    isFinishing = true;
}

// Takes the same way out as the last shot, but also cuts the sound that Start began.
void MarovanCTS::Skip() {
    PlayAnimCTS_Finish();
    AudioManager::Stop(SOUND);
}

// The callbacks move into locals and the fields are then emptied explicitly, because a moved-from
// std::function has no guaranteed state and the relay tests onHide before calling it. When the
// scene's unload ends the introduction, neither callback is handed on.
void MarovanCTS::OnDestroy() {
    Callback hide = std::move(onHide);
    Callback complete = std::move(onComplete);
    onShow = onHide = onComplete = nullptr;
    if (StageCallbacks::EndedByUnload(*this)) {
        return;
    }
    // A skip during the load leaves the load's own fade standing besides the finish's: both go.
    for (int extra = 1; extra < fadesHeld; ++extra) {
        // The loop starts at 1 because one fade is left to StageCallbacks::Finish. A finish 0.1 s
        // into the load destroys the object at about 0.3 s, before the load's 0.5 s are up:
        // fadesHeld is 2 and one extra stop runs. After an undisturbed run it is 1 and none does.
        TransitionFX::Stop();
    }
    StageCallbacks::Finish(std::move(hide), std::move(complete));
}

// The callbacks and the fade count are not bound: they are set in code while the introduction
// runs.
void MarovanCTS::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("bookKey", bookKey)
        .Add("marovanKey", marovanKey)
        .Add("canvasRoot", canvasRoot)
        .Add("rootCamera", rootCamera)
        .Add("marovanRoot", marovanRoot)
        .Add("nameGraphic", nameGraphic)
        .Add("skip", skip)
        .Add("marovanInstance", marovanInstance)
        .Add("marovanDress", marovanDress)
        .Add("isFinishing", isFinishing)
        .Method("PlayAnimCTS_Shot1", [this] { PlayAnimCTS_Shot1(); })
        .Method("PlayAnimCTS_Shot2", [this] { PlayAnimCTS_Shot2(); })
        .Method("PlayAnimCTS_Shot3", [this] { PlayAnimCTS_Shot3(); })
        .Method("PlayAnimCTS_RestoreNarrative", [this] { PlayAnimCTS_RestoreNarrative(); })
        .Method("PlayAnimCTS_Finish", [this] { PlayAnimCTS_Finish(); })
        .Method("Skip", [this] { Skip(); });
}

void MarovanCTS_Anim::PlayAnimCTS_Shot1() {
    if (marovanCTS) {
        marovanCTS->PlayAnimCTS_Shot1();
    }
}

void MarovanCTS_Anim::PlayAnimCTS_Shot2() {
    if (marovanCTS) {
        marovanCTS->PlayAnimCTS_Shot2();
    }
}

void MarovanCTS_Anim::PlayAnimCTS_Shot3() {
    if (marovanCTS) {
        marovanCTS->PlayAnimCTS_Shot3();
    }
}

// Calls the owner's callback directly. It is tested along with the reference because OnDestroy
// empties it.
void MarovanCTS_Anim::PlayAnimCTS_RestoreNarrative() {
    if (marovanCTS && marovanCTS->onHide) {
        marovanCTS->onHide();
    }
}

void MarovanCTS_Anim::PlayAnimCTS_Finish() {
    if (marovanCTS) {
        marovanCTS->PlayAnimCTS_Finish();
    }
}

void MarovanCTS_Anim::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("marovanCTS", marovanCTS)
        .Method("PlayAnimCTS_Shot1", [this] { PlayAnimCTS_Shot1(); })
        .Method("PlayAnimCTS_Shot2", [this] { PlayAnimCTS_Shot2(); })
        .Method("PlayAnimCTS_Shot3", [this] { PlayAnimCTS_Shot3(); })
        .Method("PlayAnimCTS_RestoreNarrative", [this] { PlayAnimCTS_RestoreNarrative(); })
        .Method("PlayAnimCTS_Finish", [this] { PlayAnimCTS_Finish(); });
}

}  // namespace core
