// The test book's episode 0, a rehearsal that calls every story command and function, played on the story scene
// as the game ships it: the line after each cue is waited for, the stage is checked there (who stands where, the
// top bar, the panel, the picture's light, the camera, the story's variables), and the episode is tapped on through
// the wardrobe, the try-on, the name, the prop table, the pictures and the map, to the choice that costs gems and
// the exit that stores the episode.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/config/DeploymentAccessor.h"
#include "core/crypto/Encrypter.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "player/pictures/GraphicOption.h"
#include "sdk/Services.h"
#include "story/popups/PopupObjectName.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/SwitchViewController.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/avatars/skeletal/AvatarFixture.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/player/StoryStage.h"
#include "tests/player/popups/FilterServer.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

constexpr std::string_view TEST_BOOK = "sunvara_5";
constexpr int SEASON = 5;
// What the book's wardrobe asks for the costume tried on in the rehearsal.
constexpr int COSTUME_PRICE = 15;
// BOOK_SOURCE is built from this path, so the two must keep this order: constants in one source
// file are initialised from top to bottom.
const std::filesystem::path SOURCE = std::filesystem::path(SUNVARA_SOURCE_DIR) / "content";
const std::filesystem::path BOOK_SOURCE = SOURCE / "packages/game/sunvara_5/builtin/Books/BooksData/sunvara_5";

// Lower-cases the name so that checks do not depend on how the script or the slot spells it. A
// null slot and an empty one both give "-", which keeps a failed comparison readable.
std::string Who(const NarrativeDialogGroup* slot) {
    const auto held = slot != nullptr ? slot->GetMarovan() : std::nullopt;
    return held ? base::ToLower(*held) : "-";
}

class TestEpisodeTest : public CoreTest {
protected:
    // How many frames in a row a line must rest before PlayTo taps it away.
    static constexpr int READING_FRAMES = 20;
    // Used twice: the constructor puts it in the host's environment, and the end of the test
    // deciphers both saved files with it. The two uses must agree or the files cannot be read
    // back.
    static constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";

    TestEpisodeTest() {
        host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        UseStoryKit(assets, SOURCE / "builtin");
        const StoryProfile profile = AddStoryProfile(TEST_BOOK);
        game = &profile.game;
        // The later gem checks all count down from this 100, first by the encore's price and then
        // by COSTUME_PRICE as well.
        game->SetGems(100);
        game->PlayerNameSet(std::string(TEST_BOOK), "Robin");
        store = &profile.vars;
        profile.root.AddComponent<Marovans>();
        AddStoryEpisode(profile.root, content, SEASON, 0,
                        ReadSource(BOOK_SOURCE / "Narrative/Narrative_S05_E000.story"));
        AddContent("Books/BooksData/sunvara_5/sunvara_5.json", ReadSource(BOOK_SOURCE / "sunvara_5.json"));
        AddContent("Books/BooksData/sunvara_5/Prefabs/GraphicButtons/GraphicButtonsTemplate.xml",
                   ReadSource(BOOK_SOURCE / "Prefabs/GraphicButtons/GraphicButtonsTemplate.xml"));
        // The player's eyes and clothes, which the wardrobe functions name; the name filter echoes names back.
        game->SetCloset(ClosetSection::iris, "3");
        // Item 1 is what the player wears at the start, and Cue thirty-one looks for it as
        // "partywear.1". The costume bought later is item 3 of the same section, so the two cannot
        // be confused.
        game->SetCloset(ClosetSection::partywear, "1");
        // Sends the name request to the fixture's own FilterServer, whose list of received
        // requests is counted at Cue thirty-five.
        DeploymentAccessor::Current().environment.Variables.items.push_back({"FUNCTIONS_URL", names.Address()});
        // The wardrobe is visited and left at once; the prop table hands over the hat.
        NarrativeCanvas::closetOpener = [this](std::string_view, AvatarDress dress, NarrativeCanvas::Completion loaded,
                                               const NarrativeCanvas::ClosetReturn& back) {
            // Kept for Cue thirty-two, which compares it with daywear. Both callbacks then run
            // inside the opener itself, loaded before back, so the story gets its answer without a
            // wardrobe scene being opened.
            closetDress = dress;
            loaded();
            back(&engine::Object::Create("Closet"));
        };
        NarrativeCanvas::itemShopOpener = [this](std::string_view, std::string_view shop,
                                                 const NarrativeCanvas::ItemShopReturn& picked,
                                                 NarrativeCanvas::Completion) {
            shopOpened = std::string(shop);
            // The first two arguments are the variable and its value: the exit check expects
            // $s05000_shop to be stored as "hat".
            picked("$s05000_shop", "hat", nullptr, {});
        };
        // Small figures for the cast and the player, each outfit a skin and each face an animation.
        for (const std::string_view key : {"corentin", "yael", "maren", "player"}) {
            // The same path is written into the avatar's SkeletonAnimation and, with .json added,
            // used as the key of the skeleton below. If the two differed, the avatar would name a
            // skeleton that was never added.
            const std::string skeleton = "Books/BooksData/sunvara_5/Avatars/Skeletons/" + std::string(key);
            AddContent("Books/BooksData/sunvara_5/Avatars/Avatar_" + std::string(key) + ".xml",
                       "<object name=\"" + std::string(key) +
                           "\"><AvatarMarovan/><object name=\"Skeleton\"><SkeletonAnimation skeleton=\"" + skeleton +
                           "\"/></object></object>");
            // Each figure gets the common animations plus the faces listed here, so "sad" becomes
            // Expresiones/sad_EX. A face that a new cue uses and CommonAnimations lacks has to be
            // added to this list.
            std::vector<std::string> animations = CommonAnimations();
            for (const char* face : {"serious", "sad", "angry", "flirty", "embarrassed", "suspicious"}) {
                animations.push_back("Expresiones/" + std::string(face) + "_EX");
            }
            AddContent(skeleton + ".json",
                       SkeletonJson({"body", "swimwear", "daywear", "partywear", "sleep", "eveningwear"}, animations));
        }
        // The parameters are static and outlive a test, so they are cleared before this book and
        // episode are set. The canvas made by OpenStory comes after this.
        NarrativeCanvas::sharedParams = {};
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(TEST_BOOK, 0);
    }
    ~TestEpisodeTest() override {
        // Both openers are static and hold lambdas that captured this fixture, so they must be
        // emptied before it is destroyed; a later call would otherwise reach a dead object.
        NarrativeCanvas::closetOpener = nullptr;
        NarrativeCanvas::itemShopOpener = nullptr;
        ScreenLoader::CloseNow();
        // The rehearsal changes the speed of time, and a test that stops halfway could leave it
        // changed.
        world.GetTime().timeScale = 1;
    }

    // The story scene, started: its first frame sets the episode up and runs it to its first wait.
    void OpenStory() {
        const auto scene = assets.LoadTemplate("scenes/6_Narrative");
        ASSERT_TRUE(scene);
        canvas = scene->Instantiate().GetComponent<NarrativeCanvas>();
        ASSERT_NE(canvas, nullptr);
        Frames(1);
        // Taken after the first frame, because that frame sets the episode up. It is also the last
        // step, so vars stays null if an assertion above ended this method early.
        vars = canvas->varsRAM.Get();
    }

    // The line now fully shown and waiting for a tap, or empty.
    std::string RestingLine() const {
        const NarrativeDialogGroup* slot = canvas->currentGroup.Get();
        // The waiting flag alone is not enough: the slot's continue mark must be visible too. An
        // empty result therefore means that no line is ready, whether one is still coming in, a
        // choice is up or nobody is speaking.
        if (!canvas->waitingForLineContinue || slot == nullptr || !slot->text || !slot->continueItem ||
            !slot->continueItem->ActiveInHierarchy()) {
            return {};
        }
        return slot->text->PlainText();
    }
    // Reads on through the lines, tapping each once it has rested a moment, until the one holding the fragment
    // rests on screen; for at most a minute.
    bool PlayTo(std::string_view fragment) {
        // Counts the frames in a row with a line at rest and starts at zero on each call. A line
        // that the previous call stopped on thus rests again before it is tapped.
        int resting = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            const std::string line = RestingLine();
            if (!line.empty() && line.find(fragment) != std::string::npos) {
                // Returns without tapping, so the line stays on screen while the caller checks the
                // stage. The next call meets the same line first and moves on from it.
                return true;
            }
            // A choice is never answered here. Giving up at once makes an unexpected option set
            // fail quickly instead of using up the whole minute. The fragment is looked for first,
            // so a question shown just before its options is still found.
            if (canvas->waitingForOptionSelection) {
                return false;
            }
            // The name asked for is typed in once; a first-time tip is tapped away.
            core::PopupManager* popups = core::PopupManager::Instance();
            if (auto* naming = popups != nullptr ? dynamic_cast<PopupObjectName*>(popups->FrontPopup()) : nullptr;
                naming != nullptr && naming->inputField->Text().empty()) {
                naming->inputField->SetText("Yorick");
                naming->ButtonClick();
            }
            if (core::PopupManager::FrontPopupName() == "PopupFTUE") {
                core::PopupManager::CloseFront();
            }
            // Polled on every pass so that the answer to the name request can arrive while the
            // story is being played.
            http.Poll();
            // A new couple's popup holds the story until the player taps it away.
            if (core::PopupManager::FrontPopupName() == "PopupCouple") {
                const core::Popup* front = core::PopupManager::Instance()->FrontPopup();
                // Compared by address, so a popup that stays in front for several frames while it
                // closes is counted once.
                couplesShown += front != lastCouple ? 1 : 0;
                lastCouple = front;
                core::PopupManager::CloseFront();
            }
            resting = line.empty() ? 0 : resting + 1;
            // Remembers each line as it comes to rest, so that a failed PlayTo can report how far
            // the story got.
            if (resting == 1) {
                lastLine = line;
            }
            // Equality gives one tap per rest: the counter passes 20 once and falls back to zero
            // only on a frame with no line ready. A greater-or-equal test would tap again on every
            // later frame.
            if (resting == READING_FRAMES) {
                canvas->OnClickContinue();
            }
            Frames(1);
        }
        return false;
    }

    // Taps on from the line before an option set until the set is up, then makes the choice.
    void Choose(const std::function<void()>& tap) {
        // Needs a line waiting, normally the question that PlayTo has just stopped on.
        canvas->OnClickContinue();
        for (int frame = 0; frame < 600 && !canvas->waitingForOptionSelection; ++frame) {
            Frames(1);
        }
        // Gives the options time to come in before the tap; the 80 frames after it let the choice
        // play out.
        Frames(30);
        // A failure here leaves only this method, and the caller goes on without the choice made.
        ASSERT_TRUE(canvas->waitingForOptionSelection);
        tap();
        Frames(80);
    }
    void ChooseButton(std::size_t option) {
        // The button is looked up inside the lambda, which Choose calls only once the set is up,
        // so it belongs to this set and not to an earlier one.
        Choose([&] { canvas->optionsButtons.at(option)->Button()->Click(); });
    }

    // The face a slot's figure plays now.
    static std::string Face(const NarrativeDialogGroup* slot) {
        const AvatarMarovan* avatar = slot != nullptr ? slot->Avatar() : nullptr;
        // The result is the name of the enum value, in capitals as in "SERIOUS". A slot without a
        // figure gives a text that matches no expression, so a missing avatar fails the comparison
        // instead of crashing it.
        return avatar != nullptr ? std::string(base::EnumName(avatar->getPlayingExpression())) : "no figure";
    }
    static int Markers(const NarrativeDialogGroup* slot) {
        int shown = 0;
        for (const auto& marker : slot->affinityRoot->Children()) {
            // Only children whose name ends in "(Clone)" count, so a fixed child of the root is
            // not taken for a marker.
            shown += marker && marker->Name().ends_with("(Clone)") ? 1 : 0;
        }
        return shown;
    }
    std::string Trait(std::string_view who, std::string_view trait) const {
        // Joins the parts in the order the script stores them: "corentin" and "affinity" give the
        // episode code followed by _corentin_affinity_trait. The existence test comes first, so a
        // trait never set reads as "none".
        const std::string variable =
            vars->GetEpisodeCode() + "_" + std::string(who) + "_" + std::string(trait) + "_trait";
        return vars->ExistValue(variable) ? vars->GetValueNoLog(variable).AsString() : "none";
    }
    std::vector<std::string> TopBar() const {
        std::vector<std::string> names;
        // Keeps the bar's own order and skips empty portraits, so the checks can compare both who
        // is there and who comes first.
        for (const auto& portrait : canvas->groupSnapshot) {
            const auto held = portrait ? portrait->GetMarovan() : std::nullopt;
            if (held) {
                names.push_back(base::ToLower(*held));
            }
        }
        return names;
    }
    NarrativeDialogSnapshot* Portrait(std::string_view name) const { return canvas->FindMarovanAtTop(name); }
    // Place 0 is the left side of the stage, as the cue "Left side" shows, and place 1 is the
    // other. A place outside the list throws.
    NarrativeDialogGroup* Cast(std::size_t place) const { return canvas->groupMarovans.at(place).Get(); }
    float PanelY() const { return canvas->separatorUI->GetTransform().AnchoredPosition().y; }
    // The light on the scene picture now shown: the colour of its first layer.
    engine::Color Light() const {
        // The last child is taken as the picture now shown, as in Picture. Here the scene root
        // must already hold one.
        engine::Object& picture = canvas->sceneRoot->Child(canvas->sceneRoot->ChildCount() - 1);
        const auto layers = picture.GetComponentsInChildren<engine::ui::Image>();
        return layers.empty() ? engine::Color{} : layers.front()->GetColor();
    }
    std::string Picture() const {
        return canvas->sceneRoot->ChildCount() == 0
                   ? "-"
                   : canvas->sceneRoot->Child(canvas->sceneRoot->ChildCount() - 1).Name();
    }

    FilterServer names;
    std::optional<AvatarDress> closetDress;
    std::string shopOpened;
    std::string lastLine;
    int couplesShown = 0;
    const core::Popup* lastCouple = nullptr;
    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    Game* game = nullptr;
    NarrativeVars* store = nullptr;
    NarrativeVarsRAM* vars = nullptr;
    NarrativeCanvas* canvas = nullptr;
};

// Plays the whole rehearsal in a single test, because later cues depend on what earlier ones left:
// who stands where, the traits, the couples, the gems spent. The tables must therefore follow the
// script's order, since PlayTo can only read forward.
TEST_F(TestEpisodeTest, EveryCueOfTheRehearsalDoesItsWorkOnTheStage) {
    OpenStory();
    // An assertion that fails inside OpenStory ends only OpenStory, so this one is needed to stop
    // the test itself.
    ASSERT_NE(vars, nullptr);
    using Dress = AvatarDress;
    // Shared by two checks: Cue ten notes the time in it and Cue eleven measures from there.
    double clock = 0;
    // Each cue's line, and what the stage shows while it rests there.
    const std::vector<std::pair<std::string, std::function<void()>>> cues = {
        {"Cue one",
         [&] {
             EXPECT_EQ(Picture(), "placeholder") << "the book has no lounge: the placeholder stands in";
             EXPECT_EQ(canvas->numSceneChanges, 1);
             EXPECT_FLOAT_EQ(PanelY(), 0);
             EXPECT_EQ(TransitionFX::Find(), nullptr) << "no fade";
             EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1);
             EXPECT_EQ(canvas->sceneDress, Dress::DAYWEAR);
             EXPECT_EQ(canvas->groupPlayer->GetDress(), Dress::DAYWEAR);
         }},
        {"Cue two", [&] { EXPECT_EQ(canvas->sceneDress, Dress::EVENINGWEAR); }},
        {"Places, everyone",
         [&] {
             // Maren comes on after Cue two changed the scene's dress, so she is expected in
             // evening wear without a dress of her own being checked first.
             EXPECT_EQ(Who(Cast(1)), "maren");
             EXPECT_EQ(Cast(1)->GetDress(), Dress::EVENINGWEAR);
             EXPECT_EQ(Face(Cast(1)), "SERIOUS");
         }},
        {"Left side",
         [&] {
             EXPECT_EQ(Who(Cast(0)), "corentin");
             EXPECT_EQ(Face(Cast(0)), "SURPRISED");
         }},
        {"Cue three", [&] { EXPECT_EQ(TopBar(), std::vector<std::string>{"yael"}); }},
        {"My card is in the book",
         [&] {
             const std::string card = vars->GetEpisodeCode() + "_corentin_card";
             ASSERT_TRUE(vars->ExistValue(card));
             EXPECT_EQ(vars->GetValueNoLog(card).AsString(),
                       "corentin;Lights and sound;Has a cue for everything;Labels his cables by mood");
         }},
        {"Cue four",
         [&] {
             // Maren has given up her place on the stage for the top bar, where she now stands
             // ahead of Yael.
             EXPECT_TRUE(Cast(1)->IsEmpty());
             EXPECT_EQ(TopBar(), (std::vector<std::string>{"maren", "yael"})) << "the second comes first";
         }},
        {"The free place", [&] { EXPECT_EQ(Who(Cast(1)), "yael"); }},
        {"Corentin is locked",
         [&] {
             // With Corentin locked in place 0, Maren can only take place 1, so Yael, who stood
             // there one cue earlier, goes back to the top bar.
             EXPECT_EQ(Who(Cast(0)), "corentin");
             EXPECT_TRUE(Cast(0)->locked);
             EXPECT_EQ(Who(Cast(1)), "maren");
             EXPECT_NE(Portrait("yael"), nullptr);
         }},
        {"Cue five", [&] { EXPECT_FALSE(Cast(0)->locked || Cast(1)->locked); }},
        {"My face changed",
         [&] {
             EXPECT_EQ(Face(Cast(0)), "SAD");
             EXPECT_EQ(Face(canvas->groupPlayer.Get()), "HAPPY");
             // Yael is in the top bar and has no slot, so her face is read from her portrait. It
             // is held there as text and is upper-cased to compare like the enum names.
             ASSERT_NE(Portrait("yael"), nullptr);
             EXPECT_EQ(base::ToUpper(Portrait("yael")->currentExpression), "SURPRISED");
         }},
        {"party clothes", [&] { EXPECT_EQ(Cast(0)->GetDress(), Dress::PARTYWEAR); }},
        {"Cue six",
         [&] {
             // Asked for in capitals here and in small letters below, so the check also relies on
             // names matching whatever their case.
             EXPECT_EQ(SceneSkinManager::GetSkin("CORENTIN").value_or("-"), "sleep");
             for (const char* who : {"corentin", "maren"}) {
                 const auto overlays = SceneSkinManager::GetOverlays(who);
                 ASSERT_TRUE(overlays.has_value()) << who;
                 EXPECT_EQ(overlays->Find("OVERLAY") != nullptr ? *overlays->Find("OVERLAY") : "-", "OVERLAY/WET")
                     << who;
             }
             // Maren is in both lists: an overlay and a skin are held separately, and setting one
             // must not remove the other.
             for (const char* who : {"yael", "maren"}) {
                 EXPECT_EQ(base::ToUpper(SceneSkinManager::GetSkin(who).value_or("-")), "PARTYWEAR") << who;
             }
             EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1);
         }},
        {"Corentin 1, Yael 2, Maren -3.",
         [&] {
             // Yael's 2 has no check of its own here because the cue's text already contains it:
             // PlayTo would not have found the line with another number.
             EXPECT_EQ(Trait("corentin", "affinity"), "1");
             EXPECT_GT(Markers(Cast(0)), 0) << "shown over Corentin";
             EXPECT_GT(Markers(Cast(1)), 0) << "shown over Maren";
             EXPECT_EQ(Trait("maren", "affinity"), "-3");
         }},
        {"Still Corentin 1, Yael 2, Maren -3", [] {}},
        {"Higher of Corentin and Maren: Corentin. Lower: Maren.", [] {}},
        {"First of all but Yael: Corentin. Last of all: Maren.", [] {}},
        {"Yael is female: True. Corentin is jealous: False.", [] {}},
        {"Cue seven reads #cuetocue in The Green Room.",
         [&] {
             // GetText keeps the colour tags, which PlainText, used by PlayTo, leaves out. Finding
             // the cue proves only the words; this proves the hashtag's colour.
             EXPECT_NE(canvas->currentGroup->text->GetText().find("<color=#6767ff>#cuetocue</color>"),
                       std::string::npos);
         }},
        {"Greatest of 1, 5, 2 is number 1; of 4, 3 number 0. Least of 6, 2, 9 is number 1; of 7, 8 number 0.", [] {}},
        {"Cue eight",
         [&] {
             // The player's couple is kept in two places, the episode's trait and the profile's
             // partner for the book, and both must agree.
             EXPECT_EQ(Trait("yael", "couple"), "player");
             EXPECT_EQ(game->Partner(TEST_BOOK), "yael");
             EXPECT_EQ(couplesShown, 1) << "the couple with the popup showed it; the one without did not";
             EXPECT_EQ(Trait("corentin", "couple"), "maren");
         }},
        {"Cue nine",
         [&] {
             // The two broken couples end differently: "NONE" for Corentin and "OUT" for Maren.
             // Both are stored as text, and the exit check expects them again.
             EXPECT_EQ(Trait("corentin", "couple"), "NONE");
             EXPECT_EQ(Trait("maren", "couple"), "OUT");
         }},
        {"A thought, in the thought bubble",
         [&] {
             EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupPlayer.Get());
             EXPECT_TRUE(canvas->groupPlayer->IsShowingThinkingBubble());
         }},
        {"I'm Robin.", [&] { EXPECT_FALSE(canvas->groupPlayer->IsShowingThinkingBubble()); }},
        {"I'm the leading man.", [] {}},
        {"An off-screen voice with no name",
         [&] {
             // The three off-screen slots are told apart by index: 0 is this voice, 1 the middle
             // of the dark and 2 the left wing. The name plate must be hidden here and visible for
             // the next line of the same slot.
             EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupOutscreens[0].Get());
             EXPECT_FALSE(canvas->groupOutscreens[0]->nameGroup->ActiveSelf());
         }},
        {"The same voice, with its name",
         [&] {
             EXPECT_TRUE(canvas->groupOutscreens[0]->nameGroup->ActiveSelf());
             EXPECT_EQ(canvas->groupOutscreens[0]->labelName->PlainText(), "Yael");
         }},
        {"middle of the dark", [&] { EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupOutscreens[1].Get()); }},
        {"left wing", [&] { EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupOutscreens[2].Get()); }},
        {"A text message", [&] { EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupSVText.Get()); }},
        {"The narrator's own line.\nA second line",
         [&] { EXPECT_EQ(canvas->currentGroup.Get(), canvas->groupNarrator.Get()); }},
        {"Four cues left: the lights", [] {}},
        {"Cue ten",
         [&] {
             EXPECT_FALSE(Cast(1)->textRoot->ActiveSelf()) << "Maren's bubble went with hideText";
             clock = world.GetTime().time;
         }},
        {"Cue eleven",
         [&] {
             // At -1000 the panel is away and at 0 it is in place. It must stay away through Cue
             // thirteen and be back at Cue fourteen.
             EXPECT_FLOAT_EQ(PanelY(), -1000);
             // Measured in the world's own time, so the result does not depend on how many frames
             // the wait took.
             EXPECT_GE(world.GetTime().time - clock, 0.5);
         }},
        {"Cue twelve",
         [&] {
             // Lets the light finish changing. Frames does not tap, so the line stays up
             // meanwhile. The red channel then goes from 0.2 at this cue to 0 at the next and back
             // to 1 at Cue fourteen, with 0.01 allowed for rounding.
             Frames(60);
             EXPECT_NEAR(Light().r, 0.2f, 0.01f);
         }},
        {"Cue thirteen",
         [&] {
             Frames(60);
             EXPECT_NEAR(Light().r, 0, 0.01f);
             EXPECT_FLOAT_EQ(PanelY(), -1000);
         }},
        {"Cue fourteen",
         [&] {
             Frames(60);
             EXPECT_NEAR(Light().r, 1, 0.01f);
             EXPECT_FLOAT_EQ(PanelY(), 0);
         }},
        {"Cue fifteen",
         [&] {
             EXPECT_EQ(canvas->switchViewController->currentStatus, SwitchViewController::SwitchViewStatus::CLOSE);
         }},
        {"Cue sixteen",
         [&] { EXPECT_EQ(canvas->switchViewController->currentStatus, SwitchViewController::SwitchViewStatus::BODY); }},
        {"Cue seventeen",
         [&] {
             // Sounds leave nothing on the stage to look at, so their names are looked for in the
             // log.
             EXPECT_TRUE(Logged("S05_Thunder"));
             EXPECT_TRUE(Logged("S05_Overture"));
             EXPECT_TRUE(Logged("Cue seventeen: thunder and the overture"));
         }},
        {"Cue eighteen: an aside", [] {}},
        {"Cue nineteen: back from the aside", [] {}},
        {"Cue twenty:",
         [&] {
             EXPECT_TRUE(Cast(0)->IsEmpty());
             EXPECT_EQ(Who(Cast(1)), "maren");
         }},
        {"Cue twenty-one",
         [&] {
             EXPECT_TRUE(Cast(1)->IsEmpty());
             // A character in the top bar has no slot to be emptied, so the portrait is checked
             // separately.
             EXPECT_EQ(Portrait("yael"), nullptr) << "the girls leave the top bar too";
         }},
        {"Cue twenty-two",
         [&] {
             EXPECT_EQ(Who(Cast(0)), "yael");
             EXPECT_TRUE(Cast(1)->IsEmpty());
             EXPECT_TRUE(TopBar().empty());
         }},
        {"Cue twenty-three",
         [&] {
             EXPECT_TRUE(Cast(0)->IsEmpty() && Cast(1)->IsEmpty());
             EXPECT_TRUE(TopBar().empty());
         }},
        {"The player walks on",
         [&] {
             Frames(60);
             // Positions are measured from the middle of the stage and 360 is its edge. Here
             // either side will do, hence the absolute value; Cue twenty-four asks for more than
             // 360, so the player must have left on the right.
             EXPECT_LT(std::abs(canvas->groupPlayer->GetTransform().AnchoredPosition().x), 360) << "on the stage";
         }},
        {"Cue twenty-four",
         [&] {
             Frames(60);
             EXPECT_GT(canvas->groupPlayer->GetTransform().AnchoredPosition().x, 360) << "beyond the right edge";
         }},
        {"Cue twenty-five",
         [&] {
             EXPECT_EQ(Who(Cast(1)), "yael") << "a flash clears nobody";
             EXPECT_EQ(canvas->sceneDress, Dress::SLEEP);
             EXPECT_EQ(canvas->groupPlayer->GetDress(), Dress::SLEEP);
             EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1);
         }},
        {"Cue twenty-six",
         [&] {
             EXPECT_TRUE(Cast(0)->IsEmpty() && Cast(1)->IsEmpty()) << "a later scene clears the stage";
             EXPECT_EQ(canvas->sceneDress, Dress::PARTYWEAR);
             // The count was 1 at Cue one, so just one change has been added, although the scene's
             // dress has gone through evening wear and sleep since then.
             EXPECT_EQ(canvas->numSceneChanges, 2);
             EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1) << "the faster entrance is over";
             EXPECT_EQ(TransitionFX::Find(), nullptr) << "the fade is taken down";
             EXPECT_FLOAT_EQ(PanelY(), 0);
         }},
        {"Cue twenty-seven",
         [&] {
             EXPECT_EQ(Picture(), "narrator_night");
             // The narrator's scene hides the player's whole object and lowers the narrator to
             // -250. The next cue checks that both are undone.
             EXPECT_FALSE(canvas->groupPlayer->GetObject().ActiveSelf());
             EXPECT_FLOAT_EQ(canvas->groupNarrator->GetTransform().AnchoredPosition().y, -250);
         }},
        {"Cue twenty-eight",
         [&] {
             EXPECT_TRUE(canvas->groupPlayer->GetObject().ActiveSelf());
             EXPECT_FLOAT_EQ(canvas->groupNarrator->GetTransform().AnchoredPosition().y, 0);
         }},
        {"Cue twenty-nine", [] {}},
        {"Do we do the encore?", [] {}},
    };
    // A cue with an empty check is tested by PlayTo alone, since its line contains the values the
    // script worked out. In the line on greatest and least, positions count from 0: 5 is the
    // greatest of 1, 5, 2 and stands at number 1.
    for (const auto& [line, check] : cues) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(PlayTo(line)) << "last line: " << lastLine;
        // An assertion that fails inside a check ends only that check, and the loop goes on to the
        // next cue. A line that is never reached ends the test.
        check();
    }

    // The premium choice carries the group and the tier's price named just before it.
    canvas->OnClickContinue();
    for (int frame = 0; frame < 600 && !canvas->waitingForOptionSelection; ++frame) {
        Frames(1);
    }
    Frames(30);
    ASSERT_TRUE(canvas->waitingForOptionSelection);
    EXPECT_EQ(canvas->currentOptionGroup, "encore");
    NarrativeOption* encore = canvas->optionsButtons.at(0).Get();
    ASSERT_NE(encore, nullptr);
    // The expected price comes from the configuration for tier C, so the test holds when prices
    // are retuned.
    EXPECT_EQ(encore->Price, Config::PremiumOptionPrice(std::vector<std::string>{"C"}));
    EXPECT_TRUE(encore->_premiumExpensive->ActiveSelf()) << "the badge of tier C";
    EXPECT_EQ(canvas->optionsButtons.at(1)->Price, 0);
    // Copied before the click, because the gem checks further down need it long after this option
    // set is gone.
    const int encorePrice = encore->Price;
    encore->Button()->Click();
    Frames(80);
    ASSERT_TRUE(PlayTo("Then it's an encore."));
    EXPECT_EQ(game->Gems(), 100 - encorePrice);
    const NarrativeCanvasParams& episode = NarrativeCanvas::sharedParams;
    // The key is the group's name and the option's position, so the first option of "encore" is
    // "encore_0".
    EXPECT_TRUE(game->HasPurchasedOption(TEST_BOOK, episode.volumeID, episode.volumeEID, "encore_0"))
        << "bought under the option group's name";

    // The wardrobe, the try-on, the name, the prop table, the pictures and the map, each waited for in turn.
    const std::vector<std::pair<std::string, std::function<void()>>> visits = {
        {"Cue thirty:", [] {}},
        {"Cue thirty-one",
         [&] {
             EXPECT_EQ(canvas->groupPlayer->GetDress(), Dress::PARTYWEAR);
             EXPECT_TRUE(game->IsClosetItemUsed("partywear.1"));
         }},
        {"Costume False, worn costume False. Eyes blue, clothes wine.", [] {}},
        {"Cue thirty-two",
         [&] {
             // An optional that was never set is not equal to any dress, so this also proves that
             // the wardrobe was opened.
             EXPECT_EQ(closetDress, Dress::DAYWEAR);
             EXPECT_EQ(canvas->groupPlayer->GetDress(), Dress::DAYWEAR);
         }},
        {"Cue thirty-three",
         [&] {
             EXPECT_EQ(canvas->switchViewController->currentStatus, SwitchViewController::SwitchViewStatus::CLOSE);
         }},
        {"Do we keep the costume?",
         [&] {
             // The choice is made inside the check because PlayTo returns false on an open option
             // set; left unanswered, the next visit would fail.
             ChooseButton(0);
             EXPECT_TRUE(game->ClosetItem_Owned(ClosetSection::partywear, "3", TEST_BOOK));
             EXPECT_EQ(game->Gems(), 100 - encorePrice - COSTUME_PRICE);
         }},
        {"Cue thirty-four: wearing the costume True",
         [&] { EXPECT_EQ(canvas->switchViewController->currentStatus, SwitchViewController::SwitchViewStatus::BODY); }},
        {"Cue thirty-five: the prop is called Yorick.", [&] { EXPECT_EQ(names.Received().size(), 1u); }},
        {"Cue thirty-six: from the prop table, the hat.", [&] { EXPECT_EQ(shopOpened, "Props"); }},
        {"Which backdrop?",
         [&] {
             Choose([&] {
                 GraphicButtonsManager* screen = canvas->graphicButtonsManager.Get();
                 ASSERT_NE(screen, nullptr) << "the book's picture choice";
                 // A tap only selects the picture, and the select button completes the choice ten
                 // frames later. Position 1 is the market, which the next cue names and the exit
                 // stores.
                 screen->graphicButtons.at(1)->Option()->Button()->Click();
                 Frames(10);
                 screen->_selectButton->_button->Click();
             });
         }},
        {"Cue thirty-seven: the backdrop is the market.", [] {}},
        {"Where do we take the bow?",
         [&] {
             Choose([&] {
                 ASSERT_EQ(canvas->villaOptionsButtonsList.size(), 2u) << "the options are the map's pins";
                 // The second pin is the terrace, as the next cue and $s05000_bow confirm.
                 canvas->villaOptionsButtonsList.at(1)->Button()->Click();
             });
         }},
        {"Cue thirty-eight: the bow is on the terrace.", [] {}},
    };
    for (const auto& [line, check] : visits) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(PlayTo(line)) << "last line: " << lastLine;
        check();
    }
    ASSERT_TRUE(PlayTo("That's the rehearsal"));

    // The exit stores the episode's variables and goes home.
    for (int frame = 0; frame < 60 * 30 && ScreenLoader::IsOpen() == nullptr; ++frame) {
        // No text is checked from here on, so a line is tapped on the first frame it waits,
        // without the READING_FRAMES rest.
        if (canvas->waitingForLineContinue) {
            canvas->OnClickContinue();
        }
        Frames(1);
    }
    ASSERT_NE(ScreenLoader::IsOpen(), nullptr);
    const NarrativeVars_Season* season = store->GetSeasonVar(SEASON);
    ASSERT_NE(season, nullptr);
    // Read from the profile's store and not from vars, the episode's working copy, so the values
    // count only if the exit has written them.
    const base::Json& stored = season->GetEpisode(0).var;
    ASSERT_NE(stored.Find("$s05000_encore"), nullptr) << stored.Dump();
    EXPECT_EQ(stored.Find("$s05000_encore")->Dump(), "true");
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"$s05000_corentin_card",
              R"("corentin;Lights and sound;Has a cue for everything;Labels his cables by mood")"},
             {"$s05000_corentin_affinity_trait", "1"},
             {"$s05000_yael_affinity_trait", "2"},
             {"$s05000_maren_affinity_trait", "-3"},
             {"$s05000_yael_couple_trait", R"("player")"},
             {"$s05000_corentin_couple_trait", R"("NONE")"},
             {"$s05000_maren_couple_trait", R"("OUT")"},
             {"$s05000_costume", "true"},
             {"$s05000_prop", R"("Yorick")"},
             {"$s05000_shop", R"("hat")"},
             {"$s05000_backdrop", R"("market")"},
             {"$s05000_bow", R"("terrace")"}}) {
        // Find gives null for a missing variable, so this must come before the dereference; being
        // in the test's own body, it ends the whole test. Values are compared as JSON, which is
        // why the texts above keep their quotes and the numbers have none.
        ASSERT_NE(stored.Find(name), nullptr) << name;
        EXPECT_EQ(stored.Find(name)->Dump(), value) << name;
    }
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1);

    // Both files are on the disk: the profile with the gems paid, the story variables with the episode's choice.
    const auto Deciphered = [this](std::string_view name) {
        // Reads, deciphers and parses in turn, and any step that fails gives an empty result. One
        // assertion per file thus covers a missing file, a wrong phrase and broken JSON.
        const auto text = base::ReadFile(host.DataFolder() / "Data" / name);
        const auto plain = text ? Encrypter::DecryptRijndael(*text, PHRASE) : std::nullopt;
        return plain ? base::Json::TryParse(*plain) : std::nullopt;
    };
    const auto profile = Deciphered(Game::SAVE_FILE);
    ASSERT_TRUE(profile);
    ASSERT_NE(profile->Find("progress"), nullptr) << profile->Dump();
    EXPECT_TRUE(profile->Find("progress")
                    ->GetString("summary")
                    .starts_with(std::to_string(100 - encorePrice - COSTUME_PRICE) + ";"))
        << profile->Dump();
    const auto file = Deciphered(NarrativeVars::VARS_ENCRYPTED_FILE);
    ASSERT_TRUE(file);
    // Searches the whole text, so the check does not depend on how the file nests seasons and
    // episodes.
    EXPECT_NE(file->Dump().find(R"("$s05000_encore":true)"), std::string::npos) << file->Dump();
}

}  // namespace
}  // namespace core::testing
