// The story's wardrobe and outfit commands: a visit to the wardrobe in the middle of a scene, a change of the
// player's outfit, the try-on of a premium outfit under a close-up and sparkles that the next option set sells,
// and the functions that read what the player wears. The item shop lives in NarrativeItemShop.cpp.
#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "avatars/closet/Closet.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "base/Enum.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/host/Host.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "player/canvas/CommandWords.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/SwitchViewController.h"
#include "story/stage/SwitchViewTransition.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

using Status = SwitchViewController::SwitchViewStatus;

constexpr std::string_view PLAYER_SKIN_KEY = "player";
// Compared with the command's second word as it stands, without trimming or a change of case, so
// "Exit" would not count.
constexpr std::string_view EXIT_WORD = "exit";
// Must stay in capitals: the word it is compared with is trimmed and upper-cased first.
constexpr std::string_view BUY_WORD = "BUY";
// Must stay in small letters, as the argument it is compared with is lower-cased first.
constexpr std::string_view USED_WORD = "used";
constexpr std::string_view SPARKLE_SOUND = "Affinity_Two_Female";
constexpr std::string_view STARS_EFFECT = "stars";

constexpr double CLOSET_FADE_SECONDS = 0.3;
// The longest the fade waits for the wardrobe's own pictures to be decoded on other threads.
constexpr double CLOSET_PICTURES_LONGEST_SECONDS = 2;
constexpr double CLOSET_END_SECONDS = 0.1;
constexpr double PLAYER_DRESS_FADE_SECONDS = 1;
constexpr double TRY_ON_FADE_SECONDS = 0.5;
// The one wait granted to a stage controller that is not ready yet. It follows the controller's
// own start-up time, so the two change together.
constexpr double STAGE_SETTLE_SECONDS = SwitchViewController::START_UP_SECONDS;
constexpr double SPEECH_HIDE_SECONDS = 0.2;
// How long the outfit is shown with the fade lifted. A whole live try-on takes about 0.5 + 0.2 + 4
// + 0.5 + 0.1 = 5.3 seconds, plus the settle time if the stage was not ready.
constexpr double TRY_ON_SHOW_SECONDS = 4;
constexpr double TRY_ON_BACK_SECONDS = 0.1;
constexpr double TRY_ON_END_SECONDS = 0.25;
// Length of the sparkle routine, not of the burst, which lives on for SPARKLE_LIFE_SECONDS.
constexpr double SPARKLE_SECONDS = 0.15;
// The burst's own cycle and its particles' longest life: the copy goes once they are over.
constexpr double SPARKLE_LIFE_SECONDS = 2.5;

// Nominal length of a tween that is completed as soon as it is made, so it is not seen to play.
constexpr float SNAP_SECONDS = 0.01f;

SwitchViewTransition* ElementOf(const engine::Ref<NarrativeDialogGroup>& slot) {
    return slot ? slot->GetComponent<SwitchViewTransition>() : nullptr;
}

std::string DressName(AvatarDress dress) {
    return base::EnumName(dress);
}

// The player's avatar, as the player's own kind when it is one.
AvatarPlayer* PlayerAvatar(const engine::Ref<NarrativeDialogGroup>& slot) {
    // A slot without an avatar also ends as null, because dynamic_cast passes a null pointer
    // through.
    return slot ? dynamic_cast<AvatarPlayer*>(slot->Avatar()) : nullptr;
}

// Null when the library does not exist. Function_PremiumOutfit and GetClosetProperty both turn a
// null into their own "not found" answer.
std::shared_ptr<BookInfo> CurrentBookInfo() {
    LibraryData* library = LibraryData::Instance();
    return library != nullptr ? library->GetBookInfo(App::Book()) : nullptr;
}

// A missing argument reads as empty text, so callers need no range check of their own.
std::string ArgumentText(dialogue::Arguments arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index].AsString() : std::string();
}

}  // namespace

// ---- Shared pieces

AvatarDress NarrativeCanvas::PlayerDressKind() const {
    // The group's dress wins because a command may have changed it since the scene began; the
    // scene's dress stands in only while there is no player group.
    return groupPlayer ? groupPlayer->GetDress() : sceneDress;
}

// Goes from the kind of dress to its closet section, and from there to the item the profile has on
// in that section. Throws without a profile, so callers keep it inside a try block that also lets
// the story go on.
std::string NarrativeCanvas::WornDotKey(AvatarDress dress) const {
    Game* game = App::GetGame();
    if (game == nullptr) {
        throw std::runtime_error("no profile");
    }
    const ClosetSection section = Util::AvatarDressToClosetSection(dress);
    return Game::ClosetItem_GetDotKey(section, game->GetCloset(section));
}

// The shared last step of the wardrobe, playerDress and try-on commands, live and in replay.
// Settings that should show on the avatar, such as the skin or the preview, are changed before
// this call.
void NarrativeCanvas::RedressPlayer(AvatarDress dress) {
    if (!groupPlayer) {
        return;
    }
    // A bare refresh would keep the dress part of the outfit worn before: the avatar is dressed anew.
    if (AvatarMarovan* avatar = groupPlayer->Avatar()) {
        avatar->InitWithDress(sharedParams.bookKey, AvatarPlayer::KEY, dress);
    }
    // Done even when the group has no avatar, since PlayerDressKind reads the dress from the group
    // and later wardrobe functions depend on it.
    groupPlayer->SetDress(dress);
}

void NarrativeCanvas::HideSpeechForCloseUp() {
    ShowText(groupPlayer, false);
    HideCastSpeech(*this);
}

// Records the view before it looks at the controller, so the progress holds the wanted view even
// when the stage cannot switch and the result is false.
bool NarrativeCanvas::SwitchStage(bool closeUp) {
    runtimeProgress.OnRegisterRuntimeView(closeUp ? "CLOSE" : "BODY");
    if (!closeUp) {
        // The lift belongs to the close-up: left running, it would hold the player up in the full view.
        playerLift.Kill();
    }
    if (!switchViewController || !switchViewController->IsInitialized()) {
        return false;
    }
    switchViewController->SwitchView(closeUp ? Status::CLOSE : Status::BODY);
    switchViewController->SetCurrentFocus(ElementOf(groupPlayer));
    return true;
}

// Turns a distance in this canvas's units into the units of the piece's parent, in which its
// anchored position is set. With no rotation, a canvas scale of 2 and a parent scale of 4, a
// height of 100 becomes 200 in the world and 50 for the piece. A piece without a parent keeps the
// world distance.
engine::Vec2 NarrativeCanvas::CanvasDistanceFor(const engine::Object& piece, engine::Vec2 distance) const {
    const engine::Vec2 onScreen = GetObject().GetTransform().LocalToWorld().ApplyVector(distance);
    const engine::Object* parent = piece.Parent();
    return parent != nullptr ? parent->GetTransform().WorldToLocal().ApplyVector(onScreen) : onScreen;
}

// Both heights are measured from the same focusY, not from where the element stands, so repeated
// lifts do not add up. With focusY at -200 and heights of 20 and 60 after conversion, the element
// jumps to -180 and glides to -140.
void NarrativeCanvas::LiftPlayer(engine::Object& element, float focusY, const Lift& lift) {
    const auto above = [&](float height) { return focusY + CanvasDistanceFor(element, {0, height}).y; };
    // Completed on the spot to put the element at its starting height; otherwise the glide below
    // would begin wherever an earlier movement had left it.
    engine::motion::Tween::AnchoredY(element, above(lift.from), SNAP_SECONDS).Complete();
    // The handle is kept so that SwitchStage can kill the glide and FinishPlayerTweens can bring
    // it to its end.
    playerLift = engine::motion::Tween::AnchoredY(element, above(lift.to), lift.seconds);
    playerLift.SetEase(engine::motion::Ease::OutQuad);
}

// Brings movements to their end positions instead of stopping them halfway. The try-on calls it
// under the fade, where the jump is not seen.
void NarrativeCanvas::FinishPlayerTweens() {
    playerLift.Complete();
    if (SwitchViewTransition* element = ElementOf(groupPlayer)) {
        element->FinishNow();
    }
}

// ---- closet

void NarrativeCanvas::Command_Closet(const Words& words, Completion onComplete) {
    const AvatarDress dress = Util::StringToAvatarDress(words.empty() ? std::string_view() : words[0]);
    const bool exit = words.size() > 1 && words[1] == EXIT_WORD;
    if (InReplay()) {
        // Dressed before the story goes on: the lines that follow may already read the outfit.
        base::Log::Info(base::Format("AutoPlay - Set Dress <b><color=yellow>{0}</color></b>", DressName(dress)));
        SceneSkinManager::ResetTryPremiumOutfit();
        SceneSkinManager::SetSkin(PLAYER_SKIN_KEY, DressName(dress));
        RedressPlayer(dress);
        onComplete();
        return;
    }
    StartOrComplete(*this, CR_Closet(dress, exit, onComplete), onComplete);
}

engine::Routine NarrativeCanvas::CR_Closet(AvatarDress dress, bool exit, Completion onComplete) {
    // The wardrobe's pictures are read while the fade covers the story, not in the frame it opens in.
    const auto wardrobe = ClosetManager::Prefetch(sharedParams.bookKey);
    TransitionFX::Start(TransitionFX::PLAIN);
    co_await engine::Seconds(CLOSET_FADE_SECONDS);
    co_await WaitForPictures(wardrobe, CLOSET_PICTURES_LONGEST_SECONDS);
    // The preview is dropped before the refresh, so the avatar is not refreshed with a try-on
    // still set.
    SceneSkinManager::ResetTryPremiumOutfit();
    if (groupPlayer && groupPlayer->Avatar() != nullptr) {
        groupPlayer->Avatar()->RefreshSkin(false);
    }
    SwitchStage(false);
    SceneSkinManager::SetSkin(PLAYER_SKIN_KEY, DressName(dress));

    // Both answers of the wardrobe share one state: the fade goes once, and the story goes on once.
    struct Visit {
        // Set by whichever comes first, the wardrobe's loaded signal or a failed opening; that one
        // lifts the fade, and the other finds it already done.
        bool loaded = false;
        // Set by the first answer. Later ones are ignored, or onComplete could run twice and move
        // the story on two steps.
        bool returned = false;
    };
    // On the heap and held by both callbacks, because this routine ends right after asking for the
    // wardrobe while the player may stay in it for long.
    auto visit = std::make_shared<Visit>();
    // Lets the return callback notice that the canvas was destroyed while the wardrobe was open.
    engine::Ref<NarrativeCanvas> self(this);
    const auto onLoaded = [visit] {
        if (!std::exchange(visit->loaded, true)) {
            TransitionFX::Stop();
        }
    };
    const auto onReturn = [self, visit, dress, exit, onComplete](engine::Object* screen) {
        if (std::exchange(visit->returned, true)) {
            return;
        }
        // A null screen is the sign of a failed opening. No redress follows, but the fade must
        // still be lifted if the loaded signal has not done so.
        if (screen == nullptr) {
            base::Log::Error("The wardrobe could not be shown: the story goes on in the outfit worn");
            if (!std::exchange(visit->loaded, true)) {
                TransitionFX::Stop();
            }
            onComplete();
            return;
        }
        // With the canvas gone there is no story to continue, so the screen is removed here and
        // onComplete is not called.
        if (!self) {
            engine::Destroy(*screen);
            return;
        }
        StartOrComplete(*self, self->CR_ClosetEnd(engine::Ref<engine::Object>(screen), dress, exit, onComplete),
                        onComplete);
    };
    // When set, the opener takes the place of the usual wardrobe and gets the same two callbacks.
    // It has to answer through onReturn, or the story stays where it is.
    if (closetOpener) {
        closetOpener(sharedParams.bookKey, dress, onLoaded, onReturn);
    } else {
        ClosetManager::Show(sharedParams.bookKey, dress, onLoaded, onReturn);
    }
}

// Takes over the wardrobe's screen. On exit it leaves both the screen and the black fade in place;
// otherwise it removes the screen, dresses the player and lifts the fade, in that order, so the
// change happens out of sight.
engine::Routine NarrativeCanvas::CR_ClosetEnd(engine::Ref<engine::Object> screen, AvatarDress dress, bool exit,
                                              Completion onComplete) {
    TransitionFX::Start(TransitionFX::BLACK);
    if (exit) {
        // The episode ends under the black fade, the wardrobe still behind it.
        onComplete();
        co_return;
    }
    co_await engine::Seconds(CLOSET_END_SECONDS);
    ShowText(groupPlayer, false);
    // Tested again after the wait, during which the screen may have been destroyed by something
    // else.
    if (screen) {
        engine::Destroy(*screen);
    }
    RedressPlayer(dress);
    TransitionFX::Stop();
    onComplete();
}

// ---- playerDress

void NarrativeCanvas::Command_PlayerDress(const Words& words, Completion onComplete) {
    // A missing word means the scene's dress. A word that is present but empty gets through here
    // and is caught by the later checks for an empty name.
    const std::string name = words.empty() ? DressName(sceneDress) : words[0];
    if (InReplay()) {
        // What the wardrobe functions read later must be the outfit the live run wore: dressed at once, unseen.
        RedressPlayer(name.empty() ? sceneDress : Util::StringToAvatarDress(name));
        onComplete();
        return;
    }
    try {
        SetActive(separatorUI, true);
        SetActive(dialogCanvas, true);
        StartOrComplete(*this, CR_PlayerDress(name, onComplete), onComplete);
    } catch (const std::exception& failure) {
        base::Log::Error("Invalid call to command: PlayerDress " + WordsAsJson(words) + "\n" + failure.what());
        onComplete();
    }
}

// The name is taken by value: the routine outlives the command that started it, and a reference to
// the command's words could dangle after the first wait. The item and mode of the try-on routines
// follow the same rule.
engine::Routine NarrativeCanvas::CR_PlayerDress(std::string name, Completion onComplete) {
    const AvatarDress dress = name.empty() ? sceneDress : Util::StringToAvatarDress(name);
    base::Log::Info(">> NARRATIVE PLAYER DRESS\nNEW DRESS FOR PLAYER:" + name + "," + DressName(dress));
    // With no avatar to change there is no fade and no wait, and the story goes on at once.
    if (groupPlayer && groupPlayer->Avatar() != nullptr) {
        TransitionFX::Start(TransitionFX::PLAIN);
        co_await engine::Seconds(PLAYER_DRESS_FADE_SECONDS);
        RedressPlayer(dress);
        TransitionFX::Stop();
    }
    onComplete();
}

// ---- The try-on

void NarrativeCanvas::Command_TryOutfit(const Words& words, Completion onComplete) {
    // Any count but two is logged. Words beyond the second are then ignored, while fewer than two
    // end the command below.
    if (words.size() != 2) {
        base::Log::Warning("TRY OUTFIT: Too many parameters, should be 2");
    }
    if (words.size() < 2) {
        base::Log::Error("Invalid call to Command: tryOutfit " + WordsAsJson(words));
        onComplete();
        return;
    }
    const AvatarDress dress = Util::StringToAvatarDress(words[0]);
    const std::string& item = words[1];
    // Only the dress part is lower-cased; the item keeps its spelling. A dress named "Gown" with
    // item "Red1" gives "gown_Red1".
    tryOutFitDress = base::ToLower(DressName(dress)) + "_" + item;
    Constants::LogVerbose("tryOutFitDress: " + tryOutFitDress);
    if (InReplay()) {
        // Replay skips the show but still sets the preview, since GetTryOutfitPrice and
        // ApplyTryOutfit read it when the options come up.
        SceneSkinManager::SetTryPremiumOutfit(dress, item);
        SceneSkinManager::SetSkin(PLAYER_SKIN_KEY, DressName(dress));
        RedressPlayer(dress);
        onComplete();
        return;
    }
    StartOrComplete(*this, CR_TryOutfit(dress, item, onComplete), onComplete);
}

// The stage switch and the change of dress happen under a first fade, and the return to the full
// view under a second. The preview is left set at the end, because the option set that follows
// prices and sells it; ApplyTryOutfit or the end command clears it.
engine::Routine NarrativeCanvas::CR_TryOutfit(AvatarDress dress, std::string item, Completion onComplete) {
    SceneSkinManager::SetTryPremiumOutfit(dress, item);
    TransitionFX::Start(TransitionFX::PLAIN);
    co_await engine::Seconds(TRY_ON_FADE_SECONDS);
    SceneSkinManager::SetSkin(PLAYER_SKIN_KEY, DressName(dress));
    runtimeProgress.OnRegisterRuntimeView("CLOSE");
    // Asked anew each time instead of stored, since the controller may become ready during the
    // settle wait.
    const auto ready = [this] { return switchViewController && switchViewController->IsInitialized(); };
    if (!ready()) {
        co_await engine::Seconds(STAGE_SETTLE_SECONDS);
    }
    SwitchViewTransition* element = ElementOf(groupPlayer);
    if (ready() && element != nullptr) {
        switchViewController->SwitchView(Status::CLOSE);
        const SwitchViewTransition::Info focus = element->GetInfo(true);
        switchViewController->SetCurrentFocus(element);
        // Ends whatever the switch set moving on the element before the lift takes over its
        // height.
        FinishPlayerTweens();
        if (engine::Object* lifted = focus.transform) {
            LiftPlayer(*lifted, focus.position.y, TRY_ON_LIFT);
        }
        // Started beside this routine and not awaited, so the sparkles add nothing to the try-on's
        // length.
        StartRoutine(CR_PlayerExplojis(std::string(STARS_EFFECT)));
    }
    RedressPlayer(dress);
    if (ready()) {
        HideSpeechForCloseUp();
        co_await engine::Seconds(SPEECH_HIDE_SECONDS);
        TransitionFX::Stop();
        co_await engine::Seconds(TRY_ON_SHOW_SECONDS);
        TransitionFX::Start(TransitionFX::PLAIN);
        co_await engine::Seconds(TRY_ON_FADE_SECONDS);
        // Finished once before the switch, so that SwitchStage has no half-done lift to kill, and
        // once after it for the movement the switch itself begins. The fade covers both jumps.
        FinishPlayerTweens();
        SwitchStage(false);
        FinishPlayerTweens();
        co_await engine::Seconds(TRY_ON_BACK_SECONDS);
        TransitionFX::Stop();
    } else {
        // The outfit is on, but there is no close-up to show. SwitchStage still matters here: it
        // records the full view over the "CLOSE" registered above.
        base::Log::Warning("Switch View Controller NOT initialized...");
        TransitionFX::Stop();
        FinishPlayerTweens();
        SwitchStage(false);
        FinishPlayerTweens();
    }
    onComplete();
}

// The effect name is not read: the burst is a copy of the group's particlesStars2, whatever name
// is passed.
engine::Routine NarrativeCanvas::CR_PlayerExplojis(std::string /*effect*/) {
    if (!groupPlayer || !groupPlayer->particlesStars2 || !groupPlayer->particlesRoot) {
        co_return;
    }
    engine::Object& burst = engine::Instantiate(*groupPlayer->particlesStars2, groupPlayer->particlesRoot.Get());
    AudioManager::Play(SPARKLE_SOUND);
    burst.SetActive(true);
    // Destruction is scheduled with the engine, so the copy outlives this routine, which ends
    // after 0.15 seconds.
    engine::Destroy(burst, SPARKLE_LIFE_SECONDS);
    co_await engine::Seconds(SPARKLE_SECONDS);
}

void NarrativeCanvas::Command_TryOutfitZoom(const Words& words, Completion onComplete) {
    if (words.empty()) {
        base::Log::Warning("TRY OUTFIT ZOOM: Invalid parameters, should be 1 or more");
        onComplete();
        return;
    }
    // The zoom changes only the view and the speech, nothing a later function reads, so replay
    // passes over it.
    if (InReplay()) {
        onComplete();
        return;
    }
    StartOrComplete(*this, CR_TryOutfitZoom(base::ToUpper(words[0]), onComplete), onComplete);
}

// Expects the mode in capitals, as the command passes it; other words change nothing. There is no
// wait inside, so the story goes on while the lift is still gliding.
engine::Routine NarrativeCanvas::CR_TryOutfitZoom(std::string mode, Completion onComplete) {
    SwitchViewTransition* element = ElementOf(groupPlayer);
    if (switchViewController && switchViewController->IsInitialized()) {
        if (mode == "IN") {
            ShowText(groupNarrator, false);
            HideSpeechForCloseUp();
            SwitchStage(true);
            if (element != nullptr && element->GetInfo(true).transform != nullptr) {
                const SwitchViewTransition::Info focus = element->GetInfo(true);
                LiftPlayer(*focus.transform, focus.position.y, ZOOM_LIFT);
            }
        } else if (mode == "OUT") {
            HideSpeechForCloseUp();
            // Also kills a lift left running by an earlier "IN".
            SwitchStage(false);
        }
    }
    onComplete();
    co_return;
}

void NarrativeCanvas::Command_TryOutfitEnd(const Words& words, Completion onComplete) {
    if (words.size() != 1) {
        base::Log::Warning("TRY OUTFIT END: Invalid parameters, should be 1");
        onComplete();
        return;
    }
    try {
        // Forgiving about case and spaces: " buy " counts as buying. Any other word ends the
        // try-on without a purchase.
        const bool buying = base::ToUpper(base::Trim(words[0])) == BUY_WORD;
        base::Log::Info("Finish premium outfit preview -> " +
                        SceneSkinManager::GetTryPremiumOutfitSkinPath().value_or(std::string()));
        if (!InReplay()) {
            StartOrComplete(*this, CR_TryOutfitEnd(buying, onComplete), onComplete);
            return;
        }
        SceneSkinManager::SetSkin("PLAYER", std::nullopt);
        SceneSkinManager::ResetTryPremiumOutfit();
        // After a purchase the player keeps the kind of dress now on the group; otherwise the
        // scene's own dress returns.
        RedressPlayer(buying ? PlayerDressKind() : sceneDress);
        onComplete();
    } catch (const std::exception& failure) {
        base::Log::Error("Invalid call to command: endTryOutfit " + WordsAsJson(words));
        base::Log::Error(std::string("e=") + failure.what());
        onComplete();
    }
}

engine::Routine NarrativeCanvas::CR_TryOutfitEnd(bool buying, Completion onComplete) {
    if (!buying) {
        TransitionFX::Start(TransitionFX::PLAIN);
        co_await engine::Seconds(TRY_ON_FADE_SECONDS);
    }
    SwitchStage(false);
    SceneSkinManager::SetSkin("PLAYER", std::nullopt);
    SceneSkinManager::ResetTryPremiumOutfit();
    if (!buying) {
        // Back into the scene's outfit: the worn item of its section, dressed anew.
        RedressPlayer(sceneDress);
        if (groupPlayer && groupPlayer->Avatar() != nullptr) {
            groupPlayer->Avatar()->SetExpression(AvatarExpresion::IDLE);
        }
    }
    co_await engine::Seconds(TRY_ON_BACK_SECONDS);
    if (!buying) {
        TransitionFX::Stop();
    }
    co_await engine::Seconds(TRY_ON_END_SECONDS);
    onComplete();
}

// Needs a preview that is still set. Zero stands for an outfit already owned and also for a failed
// lookup; only the log tells them apart.
int NarrativeCanvas::GetTryOutfitPrice() {
    try {
        const TryPremiumOutfit* outfit = SceneSkinManager::GetTryPremiumOutfit();
        if (outfit == nullptr) {
            throw std::runtime_error("no outfit is being tried on");
        }
        Game* game = App::GetGame();
        if (game == nullptr) {
            throw std::runtime_error("no profile");
        }
        if (game->ClosetItem_Owned(outfit->section, outfit->value, App::Book())) {
            return 0;
        }
        return Closet::GetPrice(outfit->dataPath, App::Book());
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("TryPremiumOutfit: Unable to get Item Price: ") + failure.what());
        return 0;
    }
}

// Must run before the preview is cleared, as the preview is the sole source of what was bought.
// Returns false and changes nothing when there is no preview or no profile.
bool NarrativeCanvas::ApplyTryOutfit(int price) {
    const TryPremiumOutfit* preview = SceneSkinManager::GetTryPremiumOutfit();
    Game* game = App::GetGame();
    if (preview == nullptr || game == nullptr) {
        base::Log::Error("TryPremiumOutfit: Not found purchased premium outfit!");
        return false;
    }
    const TryPremiumOutfit outfit = *preview;  // the preview ends below
    // An item already owned is not stored a second time, only put on.
    if (!game->ClosetItem_Owned(outfit.section, outfit.value, App::Book())) {
        game->ClosetItem_Save(outfit.section, outfit.value, price);
    }
    game->SetCloset(outfit.section, outfit.value);
    SceneSkinManager::ResetTryPremiumOutfit();
    // The avatar's own dress part follows, or its next refresh would put the earlier item back on.
    if (AvatarPlayer* avatar = PlayerAvatar(groupPlayer)) {
        avatar->SetDress(outfit.section, outfit.value);
    }
    // Saved last, so that one save holds both the new item and the fact that it is worn.
    game->Save(false, true);
    base::Log::Info("SceneSkinManager: Save TryPremiumOutfit Preview: " + outfit.dataPath);
    return true;
}

// ---- dressUsed and the functions

void NarrativeCanvas::Command_DressUsed(const Words&, Completion onComplete) {
    // Marking the outfit is a side matter: a missing profile or a failure is passed over, and the
    // story goes on either way.
    try {
        if (Game* game = App::GetGame()) {
            game->ClosetUsedItem_Save(WornDotKey(PlayerDressKind()));
        }
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("The worn outfit was not marked as used: ") + failure.what());
    }
    onComplete();
}

// With one argument, tells whether the worn item belongs to the named group. With "used" as the
// second, the item must also have been marked by dressUsed. Another second word, or a third
// argument, gives false even for a member. Failures give false too, so a script's condition always
// has an answer.
dialogue::Datum NarrativeCanvas::Function_PremiumOutfit(dialogue::Arguments arguments) {
    try {
        if (arguments.empty()) {
            throw std::runtime_error("no group given");
        }
        const std::string groupName = base::ToLower(ArgumentText(arguments, 0));
        const std::shared_ptr<BookInfo> info = CurrentBookInfo();
        if (info == nullptr) {
            throw std::runtime_error("no book information for " + App::Book());
        }
        // Looked up by the lower-cased name, so a group stored under a name with capitals would
        // not be found.
        const std::vector<std::string>* members = info->closetGroups.Find(groupName);
        if (members == nullptr) {
            base::Log::Info("Outfit Warning. Group Name: <b>" + groupName + "</b> not found");
            return dialogue::Datum(false);
        }
        const std::string key = WornDotKey(PlayerDressKind());
        if (std::find(members->begin(), members->end(), key) == members->end()) {
            base::Log::Info("Outfit Dress <b>" + key + " <color=red>IS NOT</color></b> " + groupName + ".");
            return dialogue::Datum(false);
        }
        base::Log::Info("Outfit <b>" + key + "<color=white> IS</color></b> " + groupName + ".");
        if (arguments.size() == 1) {
            return dialogue::Datum(true);
        }
        Game* game = App::GetGame();
        if (arguments.size() == 2 && base::ToLower(ArgumentText(arguments, 1)) == USED_WORD && game != nullptr &&
            game->IsClosetItemUsed(key)) {
            base::Log::Info("Outfit <b>" + key + "<color=white> IS</color></b> used.");
            return dialogue::Datum(true);
        }
        return dialogue::Datum(false);
    } catch (const std::exception& failure) {
        base::Log::Warning(base::Format("Error getting Premium Status of item. Error: {0}", failure.what()));
        return dialogue::Datum(false);
    }
}

dialogue::Datum NarrativeCanvas::Function_GetPlayerEyeColour(dialogue::Arguments) {
    return dialogue::Datum(GetClosetProperty("iris", "eyeColour"));
}

dialogue::Datum NarrativeCanvas::Function_GetPlayerDressColour(dialogue::Arguments) {
    return dialogue::Datum(GetClosetProperty("dress", "dressColour"));
}

// Here "dress" stands for whichever section the player's present dress belongs to; other names
// must match a closet section. An unknown section gives empty text.
std::string NarrativeCanvas::GetClosetProperty(std::string_view section, std::string_view property) {
    const std::string sectionName = section == "dress"
                                        ? ClosetSectionName(Util::AvatarDressToClosetSection(PlayerDressKind()))
                                        : std::string(section);
    const std::optional<ClosetSection> parsed = base::ParseEnum<ClosetSection>(sectionName);
    if (!parsed) {
        return {};
    }
    // Keeps this mark until the worn item is known, so the development text shows how far the
    // lookup got.
    std::string key = "?";
    try {
        Game* game = App::GetGame();
        if (game == nullptr) {
            throw std::runtime_error("no profile");
        }
        key = Game::ClosetItem_GetDotKey(*parsed, game->GetCloset(*parsed));
        const std::shared_ptr<BookInfo> info = CurrentBookInfo();
        const auto* values = info != nullptr ? info->closetProperties.Find(std::string(property)) : nullptr;
        const std::string* result = values != nullptr ? values->Find(key) : nullptr;
        if (result == nullptr) {
            // Missing book information, an unknown property and an item without a value all end
            // here and share the fallback below.
            throw std::runtime_error("no such property");
        }
        base::Log::Info("GetClosetProperty (Section:" + sectionName + ", Property:" + std::string(property) +
                        ", Using:" + key + " = " + *result);
        return *result;
    } catch (const std::exception&) {
        // Development builds make the gap visible in the story text: eye colour without a profile
        // reads "?(S:iris,P:eyeColour U:?)". Other builds show nothing.
        if (Device::Host().IsDevelopmentBuild()) {
            return "?(S:" + sectionName + ",P:" + std::string(property) + " U:" + key + ")";
        }
        return {};
    }
}

}  // namespace core
