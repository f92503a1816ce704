/*
 * Plays a book's cut-scene from its template and reports back to the story. Instance makes the
 * object, stores the callbacks and runs on-show; the animation's end event then reaches OnFinish,
 * directly or through CTS_AnimRedirect. A plain cut-scene is destroyed shortly after, while an
 * opening one for a book not yet played goes through avatar creation first and is destroyed on the
 * return from it. OnDestroy hands over the closing callbacks, except after a failure, where Fail
 * has already done so, and on a scene unload.
 */
#include "story/stage/NarrativeCutScene.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "avatars/creation/CharacterCreationManager.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/host/Host.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "services/analytics/Analytics.h"
#include "story/stage/StageCallbacks.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeCutScene>("NarrativeCutScene");
const bool registeredRedirect = engine::RegisterComponent<CTS_AnimRedirect>("CTS_AnimRedirect");

constexpr std::string_view RUNTIME_NAME = "Runtime - Cutscene";
constexpr std::string_view INTRO_MUSIC = "Play_Music_Home";
constexpr double CREATION_DELAY_SECONDS = 0.25;
constexpr double DESTROY_DELAY_SECONDS = 0.1;

// The exact name is tried first, so both "arrival" and "CTS_arrival" find a template called
// CTS_arrival. Null when neither lookup succeeds.
std::shared_ptr<const engine::Template> FindCutScene(std::string_view bookKey, std::string_view name) {
    const std::string folder = "Books/BooksData/" + std::string(bookKey) + "/Prefabs/";
    if (auto found = ResourcesEx::LoadTemplate(folder + std::string(name))) {
        return found;
    }
    return ResourcesEx::LoadTemplate(folder + "CTS_" + std::string(name));
}

// Does nothing without a current world, so callers such as OnDestroy need no check of their own.
void KeepScreenOn(bool on) {
    if (engine::World* world = engine::World::CurrentOrNull()) {
        world->GetHost().KeepScreenOn(on);
    }
}

}  // namespace

void NarrativeCutScene::Instance(std::string_view bookKey, std::string_view name, Callback onShow, Callback onHide,
                                 Callback onComplete) {
    // Declared outside the try so that Fail can see how far the making got: nothing, an object
    // without its component, or both.
    engine::Ref<engine::Object> made;
    engine::Ref<NarrativeCutScene> cutScene;
    try {
        const auto found = FindCutScene(bookKey, name);
        if (!found) {
            throw std::runtime_error("no cut-scene of that name in the book");
        }
        made = engine::Ref<engine::Object>(&found->Instantiate());
        made->SetName(std::string(RUNTIME_NAME));
        cutScene = engine::Ref<NarrativeCutScene>(made->GetComponentInChildren<NarrativeCutScene>(true));
        if (!cutScene) {
            throw std::runtime_error("the template has no NarrativeCutScene");
        }
        cutScene->instanceRoot = made;
        // The flag comes with the template. These steps and the music go out before on-show, so
        // they stand even if on-show then throws.
        if (cutScene->isCreationIntro) {
            Analytics::Send_FTUE(FTUE_Steps::STEP_003_TERMS_SHOWN);
            Analytics::Send_FTUE(FTUE_Steps::STEP_004_TERMS_ACCEPTED);
            Analytics::Send_FTUE(FTUE_Steps::STEP_007_INTRO);
            AudioManager::PlayMusic(INTRO_MUSIC);
        }
        // Copies: should on-show fail, the originals still run once, and the stored ones never.
        cutScene->onShow = onShow;
        cutScene->onHide = onHide;
        cutScene->onComplete = onComplete;
        KeepScreenOn(true);
        if (cutScene->onShow) {
            cutScene->onShow();
        }
    } catch (const std::exception& error) {
        Fail(name, error.what(), made, cutScene, std::move(onHide), std::move(onComplete));
    } catch (...) {
        // On-show is the owner's code and may throw something other than a std::exception; that
        // must end in the same clean-up.
        Fail(name, "unknown error", made, cutScene, std::move(onHide), std::move(onComplete));
    }
}

void NarrativeCutScene::Fail(std::string_view name, std::string_view reason, const engine::Ref<engine::Object>& made,
                             const engine::Ref<NarrativeCutScene>& cutScene, Callback onHide, Callback onComplete) {
    base::Log::Warning(
        fmt::format("EXCEPTION opening CutScene: <b><color=lightred>{0}</color></b>\n{1}", name, reason));
    // The marks are set before the object is destroyed. Empty callbacks and calledBack keep
    // OnDestroy from calling back a second time, and isFinishing makes a late end event stop early
    // in OnFinish.
    if (cutScene) {
        cutScene->onShow = cutScene->onHide = cutScene->onComplete = nullptr;
        cutScene->isFinishing = true;
        cutScene->calledBack = true;
    }
    if (made) {
        engine::Destroy(*made);
    }
    KeepScreenOn(false);
    StageCallbacks::Finish(std::move(onHide), std::move(onComplete));
}

// The first call decides how the cut-scene ends; later ones just release the screen again. Without
// that guard a repeated end event could open avatar creation twice.
void NarrativeCutScene::OnFinish() {
    KeepScreenOn(false);
    if (isFinishing) {
        return;
    }
    isFinishing = true;
    // Whatever speed the sequence ran at, the game leaves it at normal speed.
    GetWorld().GetTime().timeScale = 1;
    if (isCreationIntro) {
        Game* game = App::GetGame();
        // Creation is skipped when the profile has already played this book. With no profile at
        // hand it opens, as for a new player.
        if (game != nullptr && game->PlayedBook(App::Book())) {
            base::Log::Info("Skip Intro Character Creation, due already created for book: <color=orange>" +
                            App::Book() + "</color>");
        } else {
            TransitionFX::Start(TransitionFX::BLACK);
            StartRoutine(CR_OpenCreation());
            return;
        }
    }
    base::Log::Info("Destroy Cutscene");
    engine::Destroy(Root(), DESTROY_DELAY_SECONDS);
}

// The short wait gives the black fade time to come up before the creation screen is asked for.
engine::Routine NarrativeCutScene::CR_OpenCreation() {
    co_await engine::Seconds(CREATION_DELAY_SECONDS);
    OpenCreation();
}

void NarrativeCutScene::OpenCreation() {
    // The callbacks hold a checked reference instead of a bare pointer, since the cut-scene may be
    // gone by the time creation answers.
    const engine::Ref<NarrativeCutScene> self(this);
    CharacterCreationManager::Show(
        App::Book(),
        [self] {
            if (self) {
                self->OnCreationLoaded();
            }
        },
        [self](engine::Object* screen) {
            if (self) {
                self->OnCreationReturn(screen);
            }
        },
        false);
}

// Lifts the black fade that OnFinish started. The cut-scene is switched off but not destroyed: it
// must still receive OnCreationReturn, and its destruction is what lets the story go on.
void NarrativeCutScene::OnCreationLoaded() {
    TransitionFX::Stop();
    Root().SetActive(false);  // the whole cut-scene, not only the part that holds this component
}

// Both outcomes end in the destruction of the cut-scene, so the story continues through OnDestroy
// whether or not the screen opened.
void NarrativeCutScene::OnCreationReturn(engine::Object* screen) {
    if (screen == nullptr) {
        // The screen could not open: the story goes on without it, out of the black fade.
        TransitionFX::Stop();
    } else {
        TransitionFX::Start(TransitionFX::PLAIN);
    }
    base::Log::Info("Destroy Cutscene-2");
    engine::Destroy(Root(), DESTROY_DELAY_SECONDS);
}

// The callback is kept and passed on again in OnDestroy, so on-hide has to bear more than one
// call.
void NarrativeCutScene::OnRestoreNarrative() {
    if (onHide) {
        onHide();
    }
}

// instanceRoot is set by Instance; a cut-scene that did not come from there falls back to the
// component's own object.
engine::Object& NarrativeCutScene::Root() const {
    return instanceRoot ? *instanceRoot : GetObject();
}

// Releases the screen here as well, for a cut-scene destroyed without passing through OnFinish.
void NarrativeCutScene::OnDestroy() {
    KeepScreenOn(false);
    if (calledBack) {
        return;
    }
    Callback hide = std::move(onHide);
    Callback complete = std::move(onComplete);
    onShow = onHide = onComplete = nullptr;
    if (StageCallbacks::EndedByUnload(*this)) {
        // The story player may be gone with the scene; the dialogue must not go on.
        return;
    }
    StageCallbacks::Finish(std::move(hide), std::move(complete));
}

// OpenCreation is bound too, so it can be called by name without the fade and delay that OnFinish
// puts before it.
void NarrativeCutScene::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("isCreationIntro", isCreationIntro)
        .Add("isFinishing", isFinishing)
        .Method("OnFinish", [this] { OnFinish(); })
        .Method("OnRestoreNarrative", [this] { OnRestoreNarrative(); })
        .Method("OpenCreation", [this] { OpenCreation(); });
}

// Does nothing while no cut-scene is linked.
void CTS_AnimRedirect::OnFinish() {
    if (narrativeCutscene) {
        narrativeCutscene->OnFinish();
    }
}

void CTS_AnimRedirect::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("narrativeCutscene", narrativeCutscene).Method("OnFinish", [this] { OnFinish(); });
}

}  // namespace core
