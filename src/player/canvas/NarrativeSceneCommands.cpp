// The story player's scene and view commands: the scene picture behind the stage with its entrance and the fade
// between scenes, the narrator's night background, book cut-scenes and character introductions, the camera mode,
// the panel, speech and lights, sounds and music, and the words that prepare the next option set.

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Enum.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/Device.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "economy/ads/AdsManager.h"
#include "economy/ads/SceneChangeAd.h"
#include "economy/quests/Quest.h"
#include "engine/host/Preferences.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "home/library/BookCharacterCard.h"
#include "home/tips/FTUE.h"
#include "home/tips/PopupFTUE.h"
#include "player/canvas/CommandWords.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/popups/PopupObjectName.h"
#include "story/stage/MarovanCTS.h"
#include "story/stage/NarrativeCutScene.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/NarrativeScene.h"
#include "story/stage/SwitchViewController.h"
#include "story/stage/SwitchViewTransition.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

constexpr std::string_view STORY_MUSIC = "Play_Music_Story";
constexpr std::string_view DEFAULT_ANIM = "In";
constexpr std::string_view NARRATOR_PREFIX = "narrator_";
constexpr std::string_view NARRATOR_NIGHT = "narrator_night";

constexpr float LATER_SCENE_SPEED = 4;
constexpr double FADE_SETTLE_SECONDS = 0.15;
constexpr double FLASH_SECONDS = 0.25;
constexpr double OLD_PICTURE_SECONDS = 0.1;
constexpr double NARRATOR_NIGHT_DESTROY_SECONDS = 0.01;
constexpr double SCENE_ANIM_LONGEST_SECONDS = 8;
constexpr double SCENE_ANIM_POLL_SECONDS = 0.05;
// The longest the fade waits for the new scene's pictures to be decoded on other threads.
constexpr double SCENE_PICTURES_LONGEST_SECONDS = 2;
constexpr double AFTER_SCENE_SECONDS = 0.1;
constexpr float Z_STEP = 0.1f;
constexpr float FINISHING_ANIM_SPEED = 100;

constexpr engine::Vec2 NARRATOR_UP{0, 0};
constexpr engine::Vec2 NARRATOR_LOW{0, -250};
constexpr float LIGHTS_TWEEN_SECONDS = 0.75f;

const std::string& BookKey() {
    return NarrativeCanvas::sharedParams.bookKey;
}

const NarrativeCanvas::Words& WordsOf(const NarrativeCanvas::OptionalWords& words) {
    static const NarrativeCanvas::Words none;
    return words ? *words : none;
}

// The pictures that stand under the scene root now, not those already on their way out.
std::vector<engine::Object*> PicturesUnder(const engine::Ref<engine::Object>& sceneRoot) {
    std::vector<engine::Object*> pictures;
    if (sceneRoot) {
        for (const auto& child : sceneRoot->Children()) {
            if (child && !child->IsDestroying()) {
                pictures.push_back(child.Get());
            }
        }
    }
    return pictures;
}

// The picture on show: the newest one standing (older ones may still be on their way out, or put aside).
engine::Object* CurrentPicture(const engine::Ref<engine::Object>& sceneRoot) {
    const std::vector<engine::Object*> pictures = PicturesUnder(sceneRoot);
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
        if ((*picture)->ActiveSelf()) {
            return *picture;
        }
    }
    return nullptr;
}

// A newer picture always lies in front of the older ones.
void PutInFront(NarrativeScene& picture, float& zscene) {
    engine::Transform& transform = picture.GetTransform();
    transform.SetZ(transform.Z() + zscene);
    zscene -= Z_STEP;
}

// Commands that read more words than a script gave change nothing and let the dialogue go on.
bool HasWords(const NarrativeCanvas::Words& words, std::size_t needed, std::string_view command) {
    if (words.size() >= needed) {
        return true;
    }
    base::Log::Warning(std::string(command) + ": Invalid Parameters " + WordsAsJson(words));
    return false;
}

// What the sound and the music commands say and do.
struct Playback {
    std::string_view invalid, played, failed;
    void (*play)(std::string_view name);
};
constexpr Playback SOUND{"Invalid call to PLAY SOUND command: ", "<color=lightblue>PLAY SOUND </color>",
                         "Issue found in 'Play Sound' command:", &AudioManager::Play};
constexpr Playback MUSIC{"Invalid call to PLAY MUSIC command: ", "<color=lightblue>PLAY Music </color>",
                         "Issue found in 'Play Music' command:", &AudioManager::PlayMusic};

void Play(const Playback& playback, const NarrativeCanvas::Words& words) {
    if (words.empty()) {
        base::Log::Error(std::string(playback.invalid) + WordsAsJson(words));
        return;
    }
    base::Log::Info(std::string(playback.played) + words[0]);
    try {
        playback.play(words[0]);
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string(playback.failed) + failure.what());
    }
}

// The stage gives way to a cut-scene and comes back; a cut-scene may outlive the story player.
NarrativeCanvas::Completion ShowStage(const engine::Ref<NarrativeCanvas>& self, bool shown) {
    return [self, shown] {
        if (self) {
            self->GetObject().SetActive(shown);
        }
    };
}

// Waits while the scene picture's entrance runs, in stage time and for a bounded time, so that a picture that
// never signals its end holds the story for a while only.
engine::Routine WaitForSceneAnim(const NarrativeCanvas& canvas) {
    const double start = engine::GetTime().time;
    while (canvas.waitingSceneAnim && engine::GetTime().time - start < SCENE_ANIM_LONGEST_SECONDS) {
        co_await engine::Seconds(SCENE_ANIM_POLL_SECONDS);
    }
}

}  // namespace

// ---- "scene" and the scene change

void NarrativeCanvas::Command_Scene(const Words& words, Completion onComplete) {
    ++sceneCounter;
    AudioManager::PlayMusic(STORY_MUSIC);
    if (words.size() < 2) {
        base::Log::Warning("SCENE: Invalid Parameters");
        onComplete();
        return;
    }
    const std::string& scene = words[1];
    const std::string anim = words.size() > 2 ? words[2] : std::string(DEFAULT_ANIM);
    waitingSceneAnim = true;
    sceneDress = Util::StringToAvatarDress(words[0]);
    ++numSceneChanges;
    S6_ClearScreenLockedActors();
    RecordScene(scene, anim);
    if (InReplay()) {
        // The story still needs the player in the scene's outfit; the picture is the replay's to restore.
        DressPlayer(groupPlayer, sceneDress);
        onComplete();
        return;
    }
    const bool fade = numSceneChanges > 1;
    StartOrComplete(*this, CR_SceneChange(scene, anim, fade, fade ? LATER_SCENE_SPEED : 1, onComplete), onComplete);
}

engine::Routine NarrativeCanvas::CR_SceneChange(std::string scene, std::string anim, bool fade, float speed,
                                                Completion onComplete) {
    const bool narrator = base::StartsWith(scene, NARRATOR_PREFIX);
    if (fade) {
        // Its pictures are read while the fade covers the stage and the cast walks off, not in the frame it comes in.
        const auto coming = NarrativeScene::Prefetch(BookKey(), scene);
        TransitionFX::Start(TransitionFX::PLAIN);
        co_await engine::Seconds(FADE_SETTLE_SECONDS);
        // One after the other, each to its end: the stage is empty when the new picture comes in.
        std::vector<Leaver> everyone(groupMarovans.begin(), groupMarovans.end());
        everyone.insert(everyone.end(), groupOutscreens.begin(), groupOutscreens.end());
        everyone.insert(everyone.end(), groupSnapshot.begin(), groupSnapshot.end());
        co_await SendOffOneByOne(std::move(everyone));
        co_await WaitForPictures(coming, SCENE_PICTURES_LONGEST_SECONDS);
    }
    DressPlayer(groupPlayer, sceneDress);
    HideStageSpeech();
    SetTimeScale(*this, speed);

    const std::vector<engine::Object*> previous = PicturesUnder(sceneRoot);
    NarrativeScene* picture =
        sceneRoot ? NarrativeScene::InstanceOrPlaceholder(BookKey(), scene, anim, *sceneRoot) : nullptr;
    if (picture == nullptr) {
        ShowPanel(separatorUI);
        SetActive(dialogCanvas, true);
        if (fade) {
            TransitionFX::Stop();
        }
        SetTimeScale(*this, 1);
        waitingSceneAnim = false;
        onComplete();
        co_return;
    }

    SetNarratorStage(narrator);
    RecordScene(scene, anim);
    PutInFront(*picture, zscene);
    for (engine::Object* old : previous) {
        engine::Destroy(*old, OLD_PICTURE_SECONDS);
    }

    co_await WaitForSceneAnim(*this);
    SetTimeScale(*this, 1);
    if (!narrator) {
        ShowPanel(separatorUI);
    }
    SetActive(dialogCanvas, true);
    co_await engine::Seconds(AFTER_SCENE_SECONDS);

    // The clean-up comes before the story goes on: an option set shown right after the scene must keep its buttons.
    if (fade) {
        if (narrator) {
            // A narrator scene keeps its layout, but must not leave the fade over the story.
            TransitionFX::Stop();
        } else {
            ClearStageAfterFade();
        }
    }
    // The count is this scene's own, whatever the story runs once it goes on.
    const int scenes = sceneCounter;
    onComplete();
    // The ad covers the story, which has already gone on; a narrator's scene never brings one.
    if (!narrator) {
        ConsiderSceneChangeAd(scenes);
    }
}

void NarrativeCanvas::Command_SceneFlash(const Words& words, Completion onComplete) {
    if (!HasWords(words, 3, "SCENE FLASH")) {
        onComplete();
        return;
    }
    if (InReplay()) {
        // The outfit and the scene outlast the flash: the cast placed later wears it, and later steps record it.
        sceneDress = Util::StringToAvatarDress(words[0]);
        DressPlayer(groupPlayer, sceneDress);
        RecordScene(words[1], words[2]);
        onComplete();
        return;
    }
    StartOrComplete(*this, CR_SceneFlash(words[0], words[1], words[2], onComplete), onComplete);
}

engine::Routine NarrativeCanvas::CR_SceneFlash(std::string outfit, std::string scene, std::string anim,
                                               Completion onComplete) {
    waitingSceneAnim = true;
    sceneDress = Util::StringToAvatarDress(outfit);
    DressPlayer(groupPlayer, sceneDress);
    TransitionFX::Start(TransitionFX::PLAIN);
    SetActive(dialogCanvas, false);
    co_await engine::Seconds(FLASH_SECONDS);
    if (sceneRoot) {
        Util::DeleteChilds(sceneRoot.Get());
    }
    TransitionFX::Stop();
    co_await CR_SceneChange(std::move(scene), std::move(anim), false, 1, std::move(onComplete));
}

void NarrativeCanvas::Command_SceneDress(const Words& words, Completion onComplete) {
    if (HasWords(words, 1, "SCENE DRESS")) {
        sceneDress = Util::StringToAvatarDress(words[0]);
    }
    onComplete();
}

void NarrativeCanvas::RecordScene(std::string_view scene, std::string_view anim) {
    runtimeProgress.OnRegisterRuntimeScene(scene, anim, base::EnumName(sceneDress), numSceneChanges);
    if (scene != NARRATOR_NIGHT) {
        sceneUnderNarrator = runtimeProgress.nextScene;
    }
}

void NarrativeCanvas::HideStageSpeech() {
    SetActive(dialogCanvas, false);
    SetActive(topMarovansBar, false);
    HideSpeechBubbles(*this);
}

void NarrativeCanvas::SetNarratorStage(bool narrator) {
    SetActive(groupPlayer, !narrator);
    if (narrator) {
        HidePanel(separatorUI);
    }
    if (groupNarrator) {
        groupNarrator->GetTransform().SetAnchoredPosition(narrator ? NARRATOR_LOW : NARRATOR_UP);
    }
}

void NarrativeCanvas::ClearStageAfterFade() {
    HideCastSpeech(*this);
    DeactivateOptionButtons();
    TransitionFX::Stop();
    RemoveAffinityGFX();
}

void NarrativeCanvas::ConsiderSceneChangeAd(int scenes) {
    AdsManager* ads = AdsManager::Instance();
    if (leaving || ads == nullptr || !SceneChangeAd::ShowAd(sharedParams.episodeID, scenes)) {
        return;
    }
    if (sceneAdDismissed) {
        ads->OnInterstitialDismiss.Unsubscribe(*sceneAdDismissed);
    }
    sceneAdDismissed =
        ads->OnInterstitialDismiss.Subscribe(*this, [this](bool success) { OnInterstitialDismiss(success); });
    ads->ShowInterstitial(Constants::AD_PLACEMENT_SCENE_CHANGE);
}

// Whatever the ad's outcome, the time of the last ad is what the scene-change rule counts from. The end-of-episode
// ads have a subscription of their own and leave the time alone.
void NarrativeCanvas::OnInterstitialDismiss(bool /*success*/) {
    if (AdsManager* ads = AdsManager::Instance(); ads != nullptr && sceneAdDismissed) {
        ads->OnInterstitialDismiss.Unsubscribe(*sceneAdDismissed);
    }
    sceneAdDismissed.reset();
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetString(Constants::PREFS_LAST_AD_TIME, std::to_string(NetworkTime::NowTS()));
    }
}

// ---- The narrator's background

void NarrativeCanvas::Command_NarratorBackground(const Words& words, Completion onComplete) {
    AudioManager::PlayMusic(STORY_MUSIC);
    if (words.empty()) {
        base::Log::Warning("NarratorBackground: Invalid Parameters");
        onComplete();
        return;
    }
    const std::string mode = base::ToLower(words[0]);
    ++numSceneChanges;
    // Once the night ends, the autosave names the scene it covered again, so that a restored episode shows it.
    const std::optional<RuntimeSceneItem> covered = sceneUnderNarrator;
    if (mode == "end" && covered) {
        RecordScene(covered->name, covered->anim);
    } else {
        RecordScene(NARRATOR_NIGHT, DEFAULT_ANIM);
    }
    if (InReplay()) {
        onComplete();
        return;
    }
    StartOrComplete(*this, CR_NarratorBackground(mode, onComplete), onComplete);
}

engine::Routine NarrativeCanvas::CR_NarratorBackground(std::string mode, Completion onComplete) {
    std::vector<NarrativeScene*> collected;
    if (sceneRoot) {
        collected = sceneRoot->GetComponentsInChildren<NarrativeScene>(true);
    }
    if (mode == "start") {
        base::Log::Info("Narrative NarratorBackground Mode START...");
        NarrativeScene* picture =
            sceneRoot ? NarrativeScene::InstancePrefab(BookKey(), NARRATOR_NIGHT, DEFAULT_ANIM, *sceneRoot) : nullptr;
        if (picture == nullptr) {
            onComplete();
            co_return;
        }
        ShowNarratorUI(true);
        for (NarrativeScene* previous : collected) {
            previous->GetObject().SetActive(false);
        }
        SetNarratorStage(true);
        PutInFront(*picture, zscene);
        co_await WaitForSceneAnim(*this);
        co_await engine::Seconds(AFTER_SCENE_SECONDS);
        onComplete();
        co_return;
    }
    if (mode == "end") {
        std::vector<NarrativeScene*> others;
        for (NarrativeScene* picture : collected) {
            if (picture->GetObject().Name() != NARRATOR_NIGHT) {
                base::Log::Info("!FoundPrevious Background:" + picture->GetObject().Name());
                others.push_back(picture);
            }
        }
        if (others.empty()) {
            base::Log::Info("Narrative NarratorBackground Mode END (No Previous)...");
            ShowNarratorUI(false);
            SetNarratorStage(false);
            SetActive(groupNarrator, false);
            onComplete();
            co_return;
        }
        base::Log::Info("Narrative NarratorBackground Mode END (Previous Restore)...");
        for (NarrativeScene* picture : collected) {
            if (picture->GetObject().Name() == NARRATOR_NIGHT) {
                engine::Destroy(picture->GetObject(), NARRATOR_NIGHT_DESTROY_SECONDS);
            } else {
                picture->GetObject().SetActive(true);
            }
        }
        ShowNarratorUI(false);
        SetNarratorStage(false);
        ShowPanel(separatorUI);
        co_await engine::Seconds(AFTER_SCENE_SECONDS);
        onComplete();
        co_return;
    }
    co_await engine::Seconds(AFTER_SCENE_SECONDS);
    onComplete();
}

void NarrativeCanvas::ShowNarratorUI(bool on) {
    if (on) {
        HideStageSpeech();
    } else {
        SetActive(dialogCanvas, true);
    }
    for (const auto* slots : {&groupMarovans, &groupOutscreens}) {
        ForEach(*slots, [on](NarrativeDialogGroup& slot) { slot.GetObject().SetActive(!on); });
    }
    ForEach(groupSnapshot, [on](NarrativeDialogSnapshot& portrait) { portrait.GetObject().SetActive(!on); });
}

// ---- Cut-scenes and introductions

void NarrativeCanvas::Command_CutScene(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.empty()) {
        base::Log::Warning("Unknown CutScene!");
        onComplete();
        return;
    }
    // A story player gone before the cut-scene ends is neither shown again nor continued.
    const engine::Ref<NarrativeCanvas> self(this);
    NarrativeCutScene::Instance(
        BookKey(), words[0], ShowStage(self, false),
        [self] {
            if (!self) {
                return;
            }
            if (self->groupNarrator) {
                self->groupNarrator->ShowGroup(false);
            }
            if (self->groupSVText) {
                self->groupSVText->ShowGroup(false);
            }
            self->GetObject().SetActive(true);
            Game* game = Game::Instance();
            if (self->vrellRunner && self->vrellRunner->variableStorage && game != nullptr) {
                self->vrellRunner->variableStorage->SetValue("$playername", game->PlayerNameGet(BookKey()));
            }
        },
        [self, onComplete] {
            if (self) {
                onComplete();
            }
        });
}

void NarrativeCanvas::Command_MarovanIntro(const Words& words, Completion onComplete) {
    if (words.empty() || !varsRAM) {
        base::Log::Warning("MAROVAN INTRO: Invalid Parameters " + WordsAsJson(words));
        onComplete();
        return;
    }
    const std::optional<BookCharacterCard> found = varsRAM->AddCharacterCard(base::Join(words, " "));
    if (!found) {
        base::Log::Warning("MAROVAN INTRO: Invalid character card " + WordsAsJson(words));
        onComplete();
        return;
    }
    const BookCharacterCard& card = *found;
    runtimeProgress.OnRegisterRuntimeNewCard(card);
    if (InReplay()) {
        onComplete();
        return;
    }
    if (debugFastMode) {
        FinishSceneAnim();
        onComplete();
        return;
    }
    const engine::Ref<NarrativeCanvas> self(this);
    MarovanCTS::Instance(BookKey(), card.keyName, ShowStage(self, false), ShowStage(self, true), [self, onComplete] {
        if (self) {
            self->FinishSceneAnim();
            onComplete();
        }
    });
}

void NarrativeCanvas::FinishSceneAnim() {
    engine::Object* picture = CurrentPicture(sceneRoot);
    if (picture == nullptr) {
        return;
    }
    if (auto* animator = picture->GetComponentInChildren<engine::motion::Animator>()) {
        animator->speed = FINISHING_ANIM_SPEED;
    }
}

// ---- The camera, the panel, speech and lights

void NarrativeCanvas::Command_SwitchView(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (words.empty()) {
        base::Log::Error("Command_Switchview has no parameters!");
        onComplete();
        return;
    }
    using Status = SwitchViewController::SwitchViewStatus;
    const std::string word = base::ToLower(words[0]);
    if (word == "body" || word == "close") {
        const Status status = word == "body" ? Status::BODY : Status::CLOSE;
        runtimeProgress.OnRegisterRuntimeView(base::ToUpper(word));
        if (switchViewController) {
            switchViewController->SwitchView(status);
        }
    }
    onComplete();
}

void NarrativeCanvas::CheckSwitchViewFocus() {
    if (currentGroup && switchViewController) {
        switchViewController->SetCurrentFocus(currentGroup->GetComponent<SwitchViewTransition>());
    }
}

void NarrativeCanvas::Command_Lights(const Words& words, Completion onComplete) {
    if (InReplay()) {
        onComplete();
        return;
    }
    if (separatorUI) {
        DisableAnimator(*separatorUI);
    }
    engine::Object* picture = CurrentPicture(sceneRoot);
    auto* animator = picture != nullptr ? picture->GetComponentInChildren<engine::motion::Animator>() : nullptr;
    // A picture may be drawn in layers: the light falls on all of them.
    const std::vector<engine::ui::Image*> layers =
        picture != nullptr ? picture->GetComponentsInChildren<engine::ui::Image>() : std::vector<engine::ui::Image*>{};
    if (animator != nullptr && !layers.empty()) {
        // The scene's own animation no longer drives the picture.
        animator->SetEnabled(false);
        static const struct {
            std::string_view word;
            float panelY;
            engine::Color colour;
        } looks[] = {
            {"on", PANEL_SHOWN_Y, {1, 1, 1, 1}},
            {"off", PANEL_HIDDEN_Y, {0.2f, 0.2f, 0.2f, 1}},
            {"black", PANEL_HIDDEN_Y, {0, 0, 0, 1}},
        };
        const std::string word = words.empty() ? std::string() : base::ToLower(words[0]);
        const auto* look =
            std::find_if(std::begin(looks), std::end(looks), [&](const auto& l) { return l.word == word; });
        if (look == std::end(looks)) {
            base::Log::Warning("Command Lights. Unknown parameter " + word);
        } else {
            SlidePanel(separatorUI, look->panelY);
            for (engine::ui::Image* layer : layers) {
                engine::motion::Tween::Tint(*layer, look->colour, LIGHTS_TWEEN_SECONDS);
            }
        }
    }
    onComplete();
}

void NarrativeCanvas::Command_HidePanel(const Words& /*words*/, Completion onComplete) {
    if (!InReplay()) {
        SlidePanel(separatorUI, PANEL_HIDDEN_Y);
    }
    onComplete();
}

void NarrativeCanvas::Command_HideText(const Words& /*words*/, Completion onComplete) {
    if (!InReplay()) {
        HideSpeechBubbles(*this);
    }
    onComplete();
}

// ---- Sounds and music

void NarrativeCanvas::Command_PlaySound(const Words& words, Completion onComplete) {
    if (!InReplay()) {
        Play(SOUND, words);
    }
    onComplete();
}

void NarrativeCanvas::Command_PlayMusic(const Words& words, Completion onComplete) {
    if (!InReplay()) {
        Play(MUSIC, words);
    }
    onComplete();
}

// ---- Naming an object

namespace {

constexpr float OBJECT_NAME_DELAY_SECONDS = 0.25f;
constexpr float OBJECT_NAME_SETTLE_SECONDS = 0.5f;

// Asks the player for the name, stores it in the story variable and the preferences, and completes once; a popup
// that cannot open lets the story go on.
engine::Routine AskObjectName(NarrativeCanvas& canvas, std::string variable, NarrativeCanvas::Completion onComplete) {
    co_await engine::Seconds(OBJECT_NAME_DELAY_SECONDS);
    SetActive(canvas.clickScreen, false);
    canvas.waitingForLineContinue = true;
    auto answer = std::make_shared<std::optional<std::string>>();
    PopupObjectName* popup = PopupObjectName::Show([answer](const std::string& name, PopupObjectName& shown) {
        *answer = name;
        if (shown.GetState() != Popup::State::Hidden) {
            PopupManager::Done(&shown, [] {});
        }
    });
    if (popup != nullptr) {
        co_await engine::Until([held = answer.get()] { return held->has_value(); });
        if (canvas.vrellRunner && canvas.vrellRunner->variableStorage) {
            canvas.vrellRunner->variableStorage->SetValue(variable, **answer);
        }
        if (engine::Preferences* preferences = Device::Preferences()) {
            preferences->SetString(variable, **answer);
            // Written at once: the next choice writes the autosave, and a resume after a crash must find the name
            // the record has already passed.
            preferences->Save();
        }
        co_await engine::Seconds(OBJECT_NAME_SETTLE_SECONDS);
    }
    SetActive(canvas.clickScreen, true);
    canvas.waitingForLineContinue = false;
    onComplete();
}

}  // namespace

void NarrativeCanvas::Command_ObjectName(const Words& words, Completion onComplete) {
    if (!HasWords(words, 1, "OBJECT NAME")) {
        onComplete();
        return;
    }
    const std::string& variable = words[0];
    const engine::Preferences* preferences = Device::Preferences();
    const std::string stored = preferences != nullptr ? preferences->GetString(variable) : std::string();
    if (InReplay() && !stored.empty()) {
        if (vrellRunner && vrellRunner->variableStorage) {
            vrellRunner->variableStorage->SetValue(variable, stored);
        }
        onComplete();
        return;
    }
    if (!IsActiveAndEnabled()) {
        onComplete();  // nothing could run the question
        return;
    }
    if (InReplay()) {
        // The answer was lost (the stored preferences went): the question must be seen, so the overlay that
        // hides the replay goes and the rest of the replay runs in view.
        OnFinishedSceneLoading();
    }
    StartRoutine(AskObjectName(*this, variable, std::move(onComplete)));
}

// ---- Quests, tips and the log

void NarrativeCanvas::Command_CheckQuest(const OptionalWords& words) {
    if (!HasWords(WordsOf(words), 1, "QUEST") || InReplay()) {
        return;
    }
    if (Quest* quests = Quest::Instance()) {
        quests->OnEventAdd(Quest::GetCategoryFromString((*words)[0]), 1);
    }
}

void NarrativeCanvas::Command_CheckFTUE(const OptionalWords& words) {
    if (!HasWords(WordsOf(words), 1, "FTUE") || InReplay()) {
        return;
    }
    const std::optional<int> step = WholeNumber((*words)[0]);
    if (!step) {
        base::Log::Warning("FTUE: the step is no whole number " + WordsAsJson(*words));
        return;
    }
    if (FTUE::CheckFTUE(*step)) {
        PopupFTUE::Show(*step);
    }
}

void NarrativeCanvas::Command_Log(const OptionalWords& words) {
    if (words && !words->empty()) {
        base::Log::Info("<color=orange>+ <b>LOG</b> </color> " + base::Join(*words, " "));
    } else {
        base::Log::Info("<color=orange>NARRATIVE LOG:</color> ???");
    }
}

// ---- The next option set

void NarrativeCanvas::Command_OptionGroup(const OptionalWords& words) {
    if (!HasWords(WordsOf(words), 1, "OPTION GROUP")) {
        return;
    }
    if (words->size() > 1) {
        base::Log::Warning("OPTION GROUP: Too many parameters, should be 1");
    }
    currentOptionGroup = (*words)[0];
    currentOptionPrices.reset();
}

void NarrativeCanvas::Command_OptionPrices(const OptionalWords& words) {
    if (words && !words->empty()) {
        currentOptionPrices.emplace(words->begin(), words->end());
    }
}

void NarrativeCanvas::Command_OpenVilla(const OptionalWords& words) {
    if (!HasWords(WordsOf(words), 1, "OPEN VILLA")) {
        return;
    }
    if (words->size() > 2) {
        if ((*words)[2] == "openCasa") {
            openCasa = "openCasa";
        }
    } else {
        openCasa = "Villa";
    }
    if (InReplay()) {
        // The map's set comes as choice buttons, and like a live map set takes no set ordinal.
        replayedSetUncounted = true;
        return;
    }
    const std::string& time = (*words)[0];
    villaTutorial = words->size() > 1 ? (*words)[1] : "false";
    villaTime = time.find("night") != std::string::npos ? "night" : "day";
    base::Log::Info("<color=orange><b>OPEN VILLA</b></color> " + time);
    openVilla = true;
}

}  // namespace core
