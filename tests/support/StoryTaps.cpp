/*
 * Plays a story by running text commands on the session and reading the game's own objects in the
 * same process to choose the next command. What is on show comes from shared state such as the
 * story canvas, the screen loader and the popup manager, so the plain queries take no session and
 * pass no time, while functions given a session move time on with waits. Targets without a fixed
 * label are tapped by position: PixelOf turns an object's world centre into frame pixels just
 * before the tap. AdvanceStory makes one move per call and does not look at popups, so a caller
 * loops over it and calls AnswerStoryPopup as well.
 */
#include "tests/support/StoryTaps.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/Program.h"
#include "dialogue/ProgramMessages.pb.h"
#include "dialogue/runner/ScriptAssets.h"
#include "economy/itemshop/InGameShopManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "home/library/LibraryData.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "sdk/desktop/SimulationSheet.h"
#include "services/content/DownloadManager.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/villa/OpenVillaManager.h"
#include "tests/support/DrivenCommands.h"
#include "tools/drive/Session.h"

namespace journeys::testing {
namespace {

// What the player types when the story asks to name something, and the map's first explanation's button.
constexpr std::string_view OBJECT_NAME = "Lantern Queen";
// Serves both as the text looked for on the screen and as the target of the tap, so it has to
// match the button's label.
constexpr std::string_view HINT_BUTTON = "Got it";

// Avatar creation: the opening cut-scene that leads into it and its confirmation's yes.
constexpr std::string_view CUT_SCENE = "Runtime - Cutscene";
constexpr std::string_view CONFIRM_LABEL = "That's me!";

base::Json Run(drive::Session& session, const std::string& command) {
    return drive::testing::RunCommand(session, command);
}

// The option's tile shown in the creation screen's list; null when the list has no such tile.
core::ClosetOptionButton* CreationTile(core::CharacterCreationManager& screen, std::string_view id) {
    // The id alone does not decide: a tile that carries it but is inactive in the hierarchy is
    // passed over, and the first active match wins.
    for (core::ClosetOptionButton* tile : screen.GetObject().GetComponentsInChildren<core::ClosetOptionButton>()) {
        if (tile->Id() == id && tile->GetObject().ActiveInHierarchy()) {
            return tile;
        }
    }
    return nullptr;
}

// Drags the option list, as a finger would, until the tile's middle stands well inside it; false when it never does.
bool ScrollIntoView(drive::Session& session, engine::PixelSize window, const engine::Object& tile,
                    const engine::Object& list) {
    // Distance the tile's middle must keep from both ends of the list: in a list from y 100 to 500
    // it has to lie strictly between 124 and 476.
    constexpr float MARGIN = 24;
    // A flick goes on by itself after the finger lifts: each drag covers only part of the way.
    constexpr float DRAG_SHARE = 0.35f;
    // Both bounds are read afresh on each pass, because the drag before has moved the tile and may
    // have gone on moving it during the wait.
    for (int drag = 0; drag < 10; ++drag) {
        const engine::Rect shown = list.GetTransform().WorldBounds();
        const float middle = tile.GetTransform().WorldBounds().Center().y;
        if (middle > shown.Min().y + MARGIN && middle < shown.Max().y - MARGIN) {
            return true;
        }
        // World y grows upwards: a tile below the list comes up as the finger drags upwards.
        const float up = (shown.Center().y - middle) * DRAG_SHARE;
        const engine::Vec2 from = PixelOf(list, window);
        // Pixel y grows downwards, so the upward distance is subtracted. In a window 960 high,
        // with the list's centre at y 500 and the tile at 100, up is 140 and the finger goes from
        // pixel y 460 to 320, with x unchanged.
        Run(session,
            base::Format("drag {0} {1} {0} {2}", std::lround(from.x), std::lround(from.y), std::lround(from.y - up)));
        Run(session, "wait 0.6");
    }
    return false;
}

// Downloads what the QA panel would before it plays a book: the base packages and the book's own.
class BookDownload : public core::DownloadManager::IDownload {
public:
    // Kept in lower case because package names are lowered before they are compared with it: a
    // book "Demo" gives "game/demo", which also matches "Game/Demo_art".
    explicit BookDownload(std::string_view book) : prefix("game/" + base::ToLower(book)) {}
    void OnFinishDownload(core::DownloadManager::Error err) override {
        finished = true;
        failed = err != core::DownloadManager::Error::None;
    }
    // Agrees to the download at once, whatever its size, as no player is there to be asked.
    void OnNeedsDownload(int /*kb*/) override { core::DownloadManager::Instance()->DoDownload(); }
    void OnCompletedLoadPackage(const std::string& /*bundleName*/) override {}
    bool IsPackageNeededNow(const std::string& packageName) override {
        const std::string name = base::ToLower(packageName);
        return core::DownloadManager::IsBasePackage(name) || name.starts_with(prefix);
    }

    // Both flags are set by OnFinishDownload and read by DownloadBook between waits; failed says
    // nothing until finished is true.
    bool finished = false;
    bool failed = false;

private:
    std::string prefix;
};

}  // namespace

// Reads the compiled program without running it, so options behind conditions are listed too, and
// an id that occurs in several instructions is listed as often.
std::optional<std::vector<std::string>> ScriptOptions(std::string_view book, int episode) {
    const auto script =
        dialogue::LoadVrellProgram(core::NarrativeCanvas::ScriptPath(book, core::Constants::BookId(book), episode));
    if (script == nullptr) {
        // Keeps a missing script apart from a script that offers no options, which gives an empty
        // list.
        return std::nullopt;
    }
    std::vector<std::string> options;
    const dialogue::Program program = script->GetProgram();
    for (const std::string& name : program.NodeNames()) {
        for (const auto& instruction : program.FindNode(name)->Message().instructions()) {
            // The first operand of an AddOption instruction is taken as the line id; an
            // instruction without operands has none to give and is skipped.
            if (instruction.opcode() == static_cast<int>(dialogue::OpCode::AddOption) &&
                instruction.operands_size() > 0) {
                options.push_back(instruction.operands(0).stringvalue());
            }
        }
    }
    return options;
}

// The reference leads into the option's own data, so a caller that needs the id after the option
// may have gone has to copy it.
const std::string& OptionId(const core::NarrativeOption& option) {
    return option.cb_optionString.Line.ID;
}

bool DownloadBook(drive::Session& session, std::string_view book) {
    BookDownload download(book);
    if (!core::DownloadManager::Ensure().Open(&download, true)) {
        return false;
    }
    // Up to 600 waits of 0.1 s give the download 60 s of the session's time; the waits are also
    // what lets it proceed between two looks at the flag.
    for (int i = 0; i < 600 && !download.finished; ++i) {
        Run(session, "wait 0.1");
    }
    if (!download.finished) {
        // The manager was given the address of a local listener, so a download that has run out of
        // time is unloaded before that listener goes out of scope.
        core::DownloadManager::Instance()->Unload();
    }
    return download.finished && !download.failed;
}

core::NarrativeCanvas* StoryCanvas() {
    return core::NarrativeCanvas::GetInstance();
}

bool HomeAskedFor() {
    // The loader is asked as well as the active scene, so the answer is already true while the
    // curtain is closing over the scene being left.
    const core::ScreenLoader* loader = core::ScreenLoader::IsOpen();
    return (loader != nullptr && loader->sceneName == core::Constants::SCENE_LIBRARY) ||
           engine::World::Current().ActiveScene().Name() == core::Constants::SCENE_LIBRARY;
}

bool LineResting() {
    const core::NarrativeCanvas* canvas = StoryCanvas();
    if (canvas == nullptr || !canvas->waitingForLineContinue || !canvas->currentGroup ||
        !canvas->currentGroup->continueItem || !canvas->currentGroup->text) {
        return false;
    }
    // The canvas's waiting flag is not enough: the continue item has to be active along with all
    // its parents, so a line in a hidden group does not count as resting.
    return canvas->currentGroup->continueItem->ActiveInHierarchy();
}

// The map is looked for first and wins over an open picture screen. Without a map the canvas is
// used directly, so a caller must know that there is one, as ShownOptions checks before it calls.
Shown ShownNow() {
    if (core::OpenVillaManager::Find() != nullptr) {
        return Shown::Map;
    }
    const core::GraphicButtonsManager* screen = StoryCanvas()->graphicButtonsManager.Get();
    return screen != nullptr && !screen->IsClosed() ? Shown::Pictures : Shown::Buttons;
}

std::vector<core::NarrativeOption*> ShownOptions() {
    std::vector<core::NarrativeOption*> shown;
    core::NarrativeCanvas* canvas = StoryCanvas();
    if (canvas == nullptr || !canvas->waitingForOptionSelection) {
        return shown;
    }
    const Shown way = ShownNow();
    const auto& options = way == Shown::Map        ? canvas->villaOptionsButtonsList
                          : way == Shown::Pictures ? canvas->graphicButtonsOptionsList
                                                   : canvas->optionsButtons;
    for (const auto& option : options) {
        // Only choice buttons are filtered by being active; pins and pictures are listed even when
        // inactive. Empty references are dropped in all three cases.
        if (option && (way != Shown::Buttons || option->GetObject().ActiveInHierarchy())) {
            shown.push_back(option.Get());
        }
    }
    return shown;
}

bool OptionsStandStill(drive::Session& session) {
    // Compares the whole list of buttons on the screen, so a change in a button that is no option
    // also counts as movement. Two empty lists would be equal, hence the look for options, made
    // after the wait so that it sees the present state.
    const std::string before = Run(session, "screen")["buttons"].Dump();
    Run(session, "wait 0.3");
    return Run(session, "screen")["buttons"].Dump() == before && !ShownOptions().empty();
}

bool StageSettled() {
    const core::NarrativeCanvas* canvas = StoryCanvas();
    return canvas != nullptr && !canvas->InReplay() && core::ScreenLoader::IsOpen() == nullptr;
}

void AdvanceStory(drive::Session& session, const std::function<void()>& choose) {
    // The checks that cost no time come first, since OptionsStandStill spends 0.3 s. When it says
    // no, the other branch asks StageSettled again, because the stage may have changed meanwhile.
    if (StageSettled() && !ShownOptions().empty() && OptionsStandStill(session)) {
        choose();
    } else if (StageSettled() && LineResting()) {
        // A screen going away over the stage, such as a picture choice fading out, may refuse the tap for a moment;
        // the next move taps again, and a story that stays stuck runs out of moves.
        session.Execute("tap ClickScreen");
    }
    // Runs whichever branch was taken, so a caller's loop moves the story on even when there was
    // nothing to tap.
    Run(session, "wait 0.1");
}

void OpenEpisode(drive::Session& session, std::string_view book, int episode, bool asTester) {
    // The book and the shared parameters are set before the loader opens the scene, so that they
    // are in place when the story scene starts.
    core::App::SetBook(std::string(book));
    core::NarrativeCanvas::sharedParams.SetupFromBookEpisode(book, episode);
    // The parameters are static and outlive an episode, so the flag is cleared first; otherwise a
    // tester's run would carry over into the next ordinary one.
    core::NarrativeCanvas::sharedParams.qaMode = false;
    if (asTester) {
        core::NarrativeCanvas::sharedParams.SetQA_Mode();
    }
    const auto shown = core::App::Library()->GetBook();
    if (shown) {
        shown->currentEpisode = episode;  // as the home scene marks the episode it opens
    }
    // A book that the library does not have opens in the common narrative scene.
    const std::string scene = shown ? shown->GetBookScene() : std::string(core::Constants::SCENE_NARRATIVE);
    core::ScreenLoader::Open(scene, true);
    Run(session, "until " + scene);
    Run(session, "wait 1");
}

engine::Vec2 PixelOf(const engine::Object& object, engine::PixelSize window) {
    // One world unit is one pixel here, so only y is turned over: in a window 960 high a centre at
    // world y 900 becomes pixel y 60. The result is not clamped, and TapOption relies on that to
    // tell how far outside the frame a pin lies.
    const engine::Rect bounds = object.GetTransform().WorldBounds();
    return {bounds.Center().x, static_cast<float>(window.height) - bounds.Center().y};
}

bool TapOption(drive::Session& session, engine::PixelSize window, core::NarrativeOption& option) {
    // Kept from before the first tap, because the picture's confirmation below depends on how the
    // option was shown when it was chosen.
    const Shown way = ShownNow();
    if (way == Shown::Map && drive::testing::ShowsText(session, HINT_BUTTON)) {
        Run(session, "tap " + std::string(HINT_BUTTON));
        Run(session, "wait 2.5");
    }
    // Measured after the hint's wait, so that any movement of the map in that time is already in
    // the position.
    engine::Vec2 pixel = PixelOf(option.GetObject(), window);
    const auto width = static_cast<float>(window.width);
    for (int drag = 0; drag < 6 && (pixel.x < width * 0.1f || pixel.x > width * 0.9f); ++drag) {
        // Clamped so that the finger, starting from the middle, stays within the frame. With width
        // 540 and a pin at x 900, the step is -216 and the drag runs from 270 to 54; a map that
        // follows the finger brings the pin to 684, and a second drag to 468, inside the limits of
        // 54 and 486.
        const float step = std::clamp(width / 2 - pixel.x, -width * 0.4f, width * 0.4f);
        const long y = std::lround(static_cast<float>(window.height) * 0.5f);
        Run(session, base::Format("drag {0} {1} {2} {1}", std::lround(width / 2), y, std::lround(width / 2 + step)));
        Run(session, "wait 0.5");
        pixel = PixelOf(option.GetObject(), window);
    }
    if (!Run(session, base::Format("tap {0} {1}", std::lround(pixel.x), std::lround(pixel.y))).GetBool("ok")) {
        return false;
    }
    if (way == Shown::Pictures) {
        Run(session, "wait 0.5");
        core::GraphicButtonsManager* screen = StoryCanvas()->graphicButtonsManager.Get();
        // At most one button is tapped: select when it is enabled, otherwise checkout.
        for (const auto& confirm : {screen->_selectButton, screen->_checkoutButton}) {
            if (confirm && confirm->IsEnabled()) {
                const engine::Vec2 at = PixelOf(confirm->GetObject(), window);
                Run(session, base::Format("tap {0} {1}", std::lround(at.x), std::lround(at.y)));
                break;
            }
        }
    }
    return true;
}

bool InterstitialShows() {
    const sdk::desktop::SheetRequest* sheet = sdk::desktop::ShownSimulationSheet();
    // Other simulated sheets can be shown the same way, so the title decides whether this one is
    // the ad.
    return sheet != nullptr && sheet->title == AD_TITLE;
}

bool CloseInterstitial(drive::Session& session) {
    // Checked before the tap, so that without an ad it cannot land on some other button called
    // Close.
    if (!InterstitialShows()) {
        return false;
    }
    Run(session, "tap " + std::string(AD_CLOSE));
    return true;
}

bool AnswerStoryPopup(drive::Session& session, engine::PixelSize window) {
    // Comes before the popups because CompleteCreation deals itself with the tip and the name
    // popup that appear over its screen.
    if (core::CharacterCreationManager::IsOpen()) {
        return CompleteCreation(session, window);
    }
    // A wardrobe opened by the story is left with the back key, in the outfit the player came in.
    if (core::ClosetManager::IsOpen() && !core::PopupManager::ShowingPopup()) {
        Run(session, "wait 1");
        Run(session, "back");
        Run(session, "wait 1");
        return true;
    }
    // An empty optional equals none of the names below, so with no popup in front control runs
    // through to the final false.
    const std::optional<std::string> popup = core::PopupManager::FrontPopupName();
    // The item shop is left with the item it shows: taken by the return button when it is free or owned, bought
    // with the checkout button when the gems cover it, and otherwise a swipe shows the item before it.
    if (popup == core::InGameShopManager::TEMPLATE) {
        Run(session, "wait 1");
        const core::PopupManager* popups = core::PopupManager::Instance();
        // Looked up after the wait, in which the front popup may have changed; the cast gives null
        // for a popup of another type, and the shop is then left alone in this call.
        const auto* shop =
            popups != nullptr ? dynamic_cast<const core::InGameShopManager*>(popups->FrontPopup()) : nullptr;
        if (shop != nullptr && shop->returnButton && shop->checkout && !shop->Closing()) {
            const core::InGameItemShop& shown = shop->Data().items[static_cast<std::size_t>(shop->CurrentIndex())];
            core::Game* game = core::Game::Instance();
            const bool owned = core::InGameShopManager::Owned(shown);
            if (owned || (game != nullptr && game->Gems() >= shown.gems)) {
                const engine::Vec2 at = PixelOf((owned ? shop->returnButton : shop->checkout)->GetObject(), window);
                Run(session, base::Format("tap {0} {1}", std::lround(at.x), std::lround(at.y)));
                Run(session, "wait 1.5");
            } else {
                const int y = window.height / 2;
                // In a window 540 wide this drags from x 270 to 405 at half height. There is one
                // swipe per call, and the next call judges the newly shown item by the same rule.
                Run(session, base::Format("drag {0} {1} {2} {1}", window.width / 2, y, window.width * 3 / 4));
                Run(session, "wait 1");
            }
            return true;
        }
    }
    // A first-time tip over a screen of the story is read and put away.
    if (popup == "PopupFTUE") {
        Run(session, "wait 1");
        const base::Json screen = Run(session, "screen");
        // Whichever of the two labels is on the screen is tapped. When neither is, the loop ends
        // without a tap and the function returns false.
        for (const base::Json& text : screen["texts"].Items()) {
            if (text.AsString() == "Got it" || text.AsString() == "Ok") {
                Run(session, "tap " + text.AsString());
                Run(session, "wait 1");
                return true;
            }
        }
    }
    if (popup == "PopupObjectName") {
        Run(session, "wait 1");
        Run(session, "tap Field");
        Run(session, "type " + std::string(OBJECT_NAME));
        Run(session, "tap Done");
        Run(session, "wait 1");
        return true;
    }
    if (popup == "PopupCouple") {
        Run(session, "wait 2");
        const base::Json screen = Run(session, "screen");
        // The button is found by part of its name and tapped by its position, the first match in
        // the screen's order being taken.
        for (const base::Json& button : screen["buttons"].Items()) {
            const std::string name = button.GetString("name");
            if (base::Contains(name, "Background") || base::Contains(name, "Close")) {
                Run(session, base::Format("tap {0} {1}", button["x"].AsInt64(), button["y"].AsInt64()));
                return true;
            }
        }
        // With no such button, the tap goes near the lower left corner: at x 24, y 936 in a window
        // 960 high.
        Run(session, base::Format("tap 24 {0}", window.height - 24));
        return true;
    }
    // The end of an episode may ask for a rating; the player declines twice, and is not asked again.
    if (popup == "PopupRateUs") {
        Run(session, "wait 1");
        Run(session, "tap Not really");
        Run(session, "wait 1");
        Run(session, "tap No, thanks");
        Run(session, "wait 1");
        return true;
    }
    // Also reached with a popup that no branch above handles, so false does not prove that nothing
    // is in front.
    return false;
}

bool TapCreationTile(drive::Session& session, engine::PixelSize window, core::CharacterCreationManager& screen,
                     std::string_view id) {
    core::ClosetOptionButton* tile = CreationTile(screen, id);
    // Scrolling is the last condition because it drags the list; it is not tried without a tile
    // and a list to drag.
    if (tile == nullptr || !screen.optionManager ||
        !ScrollIntoView(session, window, tile->GetObject(), screen.optionManager->GetObject())) {
        return false;
    }
    // Taken after the scrolling, which may have moved the tile away from where it was found.
    const engine::Vec2 at = PixelOf(tile->GetObject(), window);
    return Run(session, base::Format("tap {0} {1}", std::lround(at.x), std::lround(at.y))).GetBool("ok");
}

bool PickCreationHair(drive::Session& session, engine::PixelSize window, core::CharacterCreationManager& screen) {
    return TapCreationTile(session, window, screen, CREATION_HAIR);
}

bool CompleteCreation(drive::Session& session, engine::PixelSize window) {
    using core::CharacterCreationManager;
    // The opening cut-scene plays by itself and leads into the screen.
    for (int i = 0; i < 120 && !CharacterCreationManager::IsOpen(); ++i) {
        // The missing cut-scene ends the wait only from the tenth pass, after nine waits or 2.25
        // s, which leaves it time to appear. With the cut-scene present, the loop lasts at most
        // 120 waits, or 30 s.
        if (engine::World::Current().ActiveScene().Find(CUT_SCENE) == nullptr && i > 8) {
            break;
        }
        Run(session, "wait 0.25");
    }
    CharacterCreationManager* screen = CharacterCreationManager::Current();
    if (screen == nullptr) {
        return false;
    }
    // The screen goes away during this function, so its end is watched through a reference that
    // can be tested for that, not through the plain pointer.
    const engine::Ref<engine::Object> shown(&screen->GetObject());
    Run(session, "wait 1");
    if (core::PopupManager::FrontPopupName() == "PopupFTUE") {
        Run(session, "tap Ok");
        Run(session, "wait 1");
    }
    // Brings up the hair section first, since the tile is searched for only among those active in
    // the list.
    Run(session, "tap hair");
    Run(session, "wait 0.5");
    if (!PickCreationHair(session, window, *screen)) {
        return false;
    }
    Run(session, "wait 0.5");
    Run(session, "tap Done");
    Run(session, "wait 1");
    if (core::PopupManager::FrontPopupName() == "PopupPlayerName") {
        Run(session, "tap Ok");
        Run(session, "wait 1.5");
    }
    Run(session, "tap " + std::string(CONFIRM_LABEL));
    // Ends as soon as the object is gone or marked for destruction, and after 60 waits, or 30 s,
    // at the latest.
    for (int i = 0; i < 60 && shown && !shown->IsDestroying(); ++i) {
        Run(session, "wait 0.5");
    }
    Run(session, "wait 1");
    return true;
}

}  // namespace journeys::testing
