// Option sets shown as pins on the villa map, on the story stage: the story player with its eight choice buttons
// plays a script whose "openVilla" command sends the next set to the book's map, built from the game's content.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/Services.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "story/villa/OpenVillaManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/player/StoryStage.h"
#include "tests/services/fronts/FakeServices.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

// This key names the staged package folder the fixture mounts, is handed to App::SetBook and is
// part of every purchase lookup below. The last test spells it out again inside its prefab path,
// so a change here has to be made there too.
constexpr std::string_view BOOK = "sunvara_6";
constexpr int BOOK_ID = 6;
// The scripts below repeat this episode as the node name S06_E023, and the progress registration
// as Scripts/E23; the three have to change together.
constexpr int EPISODE = 23;
// The pins come in 0.15 s apart under the fade; the map is laid out after the last.
constexpr double MAP_UP_SECONDS = 1;
// The chosen branch goes on 1.25 s after the choice; the map is gone 1.45 s after it.
constexpr double CHOSEN_SECONDS = 1.3;
// Counted from the choice, not from CHOSEN_SECONDS, so a test that has already waited 1.3 s waits
// only the 0.3 s difference.
constexpr double CLOSED_SECONDS = 1.6;

// The story player on a stage the test sets up itself; it starts its episode only when asked to.
class StageCanvas : public NarrativeCanvas {
public:
    // The qualified name runs the base class's start; a plain Start() would land in the empty
    // override below.
    void StartEpisode() { NarrativeCanvas::Start(); }

protected:
    // The constructor already runs a frame, before PlayEpisode has supplied a script or a variable
    // storage, so starting with the stage must do nothing.
    void Start() override {}
};

// The constructor builds game, runner and canvas without a script; a test then calls PlayEpisode
// once, lets time pass with Seconds, and picks pins by index. The script's "reached" commands
// report back which branch ran.
class VillaChoicesTest : public CoreTest {
protected:
    VillaChoicesTest() {
        host.SetDevelopmentBuild(false);
        assets.Mount(std::make_shared<engine::FolderSource>("built", BuildFolder() / "content"));
        assets.Mount(std::make_shared<engine::FolderSource>(
            "book", BuildFolder() / "packages.staging" / "game" / std::string(BOOK)));
        std::vector<std::string> errors;
        // The theme is read through the mounted assets and dereferenced unchecked, so the mounts
        // above have to come first.
        engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
        sdk::Services& services = sdk::GetServices();
        services.analytics = std::make_unique<RecordingAnalytics>();
        // The services own the recorder; this is a borrowed pointer, good only while that service
        // is not replaced.
        analytics = static_cast<RecordingAnalytics*>(services.analytics.get());
        services.attribution = std::make_unique<ScriptedAttribution>();

        App::SetBook(std::string(BOOK));
        game = &engine::Object::Create("CoreInstance").AddComponent<Game>();
        game->SetGems(100);
        // These parameters are static, shared by all canvases. Volume 2 and volume episode 3 are
        // also the numbers that purchases are looked up under, in Purchased and in the first test.
        NarrativeCanvas::sharedParams = {.bookID = BOOK_ID,
                                         .bookKey = std::string(BOOK),
                                         .episodeID = EPISODE,
                                         .volumeID = 2,
                                         .volumeIDSV2 = 2,
                                         .volumeEID = 3,
                                         .episodeInVol = 3};
        engine::Object& stage = engine::Object::Create("NarrativeCanvas");
        engine::Object& runnerObject = engine::Object::Create("Runner", &stage);
        runner = &runnerObject.AddComponent<dialogue::DialogueRunner>();
        // The canvas has to start the dialogue, since the script and its command handler are only
        // added in PlayEpisode.
        runner->startAutomatically = false;
        canvas = &stage.AddComponent<StageCanvas>();
        runner->dialogueUI = canvas;
        AddChoiceButtons(assets, *canvas, stage);
        engine::Object& slot = engine::Object::Create("Player", &stage);
        auto& player = slot.AddComponent<NarrativeDialogGroup>();
        player.continueItem = &engine::Object::Create("Continue", &slot);
        player.textRoot = &engine::Object::Create("Speech", &slot);
        canvas->groupPlayer = &player;
        canvas->currentGroup = &player;
        canvas->clickScreen = &engine::Object::Create("ClickScreen", &stage);
        // Registered under the same book and episode the script is later added for; the autosave
        // check reads its step from this progress object.
        canvas->runtimeProgress.RegisterCommands_RuntimeProgress({std::string(BOOK), BOOK_ID, EPISODE}, "Scripts/E23",
                                                                 "MD5");
        Frames(1);
    }
    ~VillaChoicesTest() override {
        ScreenLoader::CloseNow();
        // The outlet is static and may still hold a lambda that refers to a test's local variable,
        // so it is cleared before the next test can call it.
        Game::GetOutlets().showStore = nullptr;
    }

    // The script as the episode's own, started by the story player with the story's vocabulary.
    void PlayEpisode(std::string_view script) {
        // The script, the variable storage and the "reached" handler are all in place before the
        // canvas starts, because the script may use them from its first line.
        AddStoryEpisode(game->GetObject(), content, BOOK_ID, EPISODE, script);
        canvas->varsRAM = &runner->GetObject().AddComponent<NarrativeVarsRAM>();
        runner->variableStorage = canvas->varsRAM.Get();
        // The handler is a blocking one: the script goes on only once done is called, which
        // happens here at once. It keeps the first word only, or an empty string when there is
        // none.
        runner->AddCommandHandler("reached", dialogue::DialogueRunner::BlockingCommandHandler(
                                                 [this](const std::vector<std::string>& words, auto done) {
                                                     reached.push_back(words.empty() ? "" : words.front());
                                                     done();
                                                 }));
        // The cast holds because the constructor adds a StageCanvas; the field has the base type.
        static_cast<StageCanvas*>(canvas)->StartEpisode();
    }
    // An index without a pin throws from at() instead of reading past the list. The list belongs
    // to the map on show, so fetch the pin anew after another map opens.
    NarrativeOption& Pin(int i) { return *canvas->villaOptionsButtonsList.at(static_cast<std::size_t>(i)); }
    void Choose(int i) { Pin(i).Button()->Click(); }
    // An object already being destroyed can still be among the roots, so it is skipped and a fade
    // on its way out counts as gone.
    int Fades() const {
        int count = 0;
        for (const auto& root : world.ActiveScene().Roots()) {
            count += root && !root->IsDestroying() && root->Name() == TransitionFX::runtimeName ? 1 : 0;
        }
        return count;
    }
    std::size_t ChoiceEvents() const {
        std::size_t count = 0;
        for (const auto& event : analytics->events) count += event.name == "selectChoice" ? 1 : 0;
        return count;
    }
    bool Purchased(std::string_view key) const {
        return game->HasPurchasedOption(BOOK, NarrativeCanvas::sharedParams.volumeID,
                                        NarrativeCanvas::sharedParams.volumeEID, key);
    }

    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    engine::ui::SpriteLibrary sprites{assets};
    RecordingAnalytics* analytics = nullptr;
    Game* game = nullptr;
    dialogue::DialogueRunner* runner = nullptr;
    NarrativeCanvas* canvas = nullptr;
    std::vector<std::string> reached;
};

// A walk on the villa map: two premium places (the first important), a free one and one the map lacks.
constexpr std::string_view WALK =
    "=== S06_E023\n@ optionGroup walk\n@ optionPrices A E\n@ openVilla late_night\nchoose\n"
    "  - *&Pool: dario, ines\n      @ reached pool\n"
    "  - Beach: tobin\n      @ reached beach\n"
    "  - *Kitchen: mireille\n      @ reached kitchen\n"
    "  - Stay in & read\n      @ reached stay\nend\n";

// Only starred options take a tier from the queue, in order: Pool takes A, the free Beach takes
// none, so Kitchen, the third option, takes E.
TEST_F(VillaChoicesTest, PinsCarryTheirMarksAndTheTierQueuesPricesWithoutAPurchaseCheck) {
    // Bought before as a choice button: a pin is paid for all the same.
    game->SetOptionPurchased(BOOK, NarrativeCanvas::sharedParams.volumeID, NarrativeCanvas::sharedParams.volumeEID,
                             "walk_0");
    PlayEpisode(WALK);
    EXPECT_EQ(Fades(), 1) << "the pins are made under the fade";
    Seconds(MAP_UP_SECONDS);
    // An assertion rather than an expectation, since the next line dereferences the result.
    ASSERT_NE(OpenVillaManager::Find(), nullptr);
    EXPECT_EQ(OpenVillaManager::Find()->GetObject().Name(), "Villa");
    Seconds(0.3);
    EXPECT_EQ(Fades(), 0) << "the laid-out map lifts the fade";
    EXPECT_TRUE(canvas->waitingForOptionSelection);
    // The "&" right after the star marks Pool; Kitchen has a star alone and so stays unimportant.
    EXPECT_EQ(canvas->villaOptionsImportantList, (std::vector<bool>{true, false, false, false}));
    ASSERT_EQ(canvas->villaOptionsButtonsList.size(), 4u);
    struct Expected {
        std::string names;
        int price;
        std::string tier;
    };
    // Prices are computed from the same tiers the script queues, so a change to the configured
    // amounts does not break the test. Names before the colon are places and do not appear in the
    // text; an option without a colon keeps its text as written.
    const Expected expected[] = {
        {"DARIO, INES", Config::PremiumOptionPrice(std::vector<std::string>{"A"}), "A"},
        {"TOBIN", 0, ""},
        {"MIREILLE", Config::PremiumOptionPrice(std::vector<std::string>{"E"}), "E"},
        {"Stay in & read", 0, ""},  // an "&" later in the text marks nothing
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas->GetOption(i), &Pin(i)) << "the villa copies answer while the map is up";
        EXPECT_EQ(Pin(i).RawText, expected[i].names);
        EXPECT_EQ(Pin(i).Price, expected[i].price);
        EXPECT_EQ(Pin(i).PremiumType, expected[i].tier);
        EXPECT_EQ(canvas->optionsButtons[static_cast<std::size_t>(i)]->Price, expected[i].price)
            << "the choice button is set up alike";
        EXPECT_FALSE(canvas->optionsButtons[static_cast<std::size_t>(i)]->GetObject().ActiveSelf());
    }
    // Two tiers were queued and two options were starred, so nothing may be left over for a later
    // set.
    EXPECT_TRUE(canvas->currentOptionPrices->empty());
    // The pins' own look is hidden: a priced place shows its gems on the pin.
    const engine::Object& shown = OpenVillaManager::Find()->GetObject();
    // A free place hides its badge, yet the amount inside is still written, as "0".
    for (const auto& [place, price] : {std::pair{"Pool", expected[0].price}, std::pair{"Beach", 0}}) {
        const engine::Object* badge = shown.FindDeep(place)->FindDeep("Price");
        EXPECT_EQ(badge->ActiveSelf(), price > 0) << place;
        EXPECT_EQ(badge->FindDeep("Amount")->GetComponent<engine::ui::Text>()->GetText(), std::to_string(price))
            << place;
    }
    const engine::Object* star = OpenVillaManager::Find()->GetObject().FindDeep("portrait0")->FindDeep("Star");
    EXPECT_EQ(star->GetTransform().LocalScale().x, 1) << "the important pin shows its star";
}

TEST_F(VillaChoicesTest, AFreePinClosesTheMapAndGoesOnAlongItsBranch) {
    PlayEpisode(WALK);
    Seconds(MAP_UP_SECONDS);
    // A Ref turns false once its object is destroyed, which the check after closing relies on; a
    // raw pointer could not tell.
    const engine::Ref<OpenVillaManager> map(OpenVillaManager::Find());
    ASSERT_TRUE(map);
    Choose(1);
    EXPECT_FALSE(canvas->openVilla) << "the villa mode ends with the choice";
    EXPECT_TRUE(map->isClosed);
    // The pins still exist while the map is closing, so a second click is possible and must not
    // start the "stay" branch.
    Choose(3);
    Seconds(CHOSEN_SECONDS);
    EXPECT_EQ(reached, (std::vector<std::string>{"beach"})) << "one choice, the first";
    EXPECT_FALSE(canvas->waitingForOptionSelection);
    Seconds(CLOSED_SECONDS - CHOSEN_SECONDS);
    EXPECT_FALSE(map);
    EXPECT_EQ(game->Gems(), 100);
    EXPECT_EQ(ChoiceEvents(), 0u) << "villa choices are not reported";
    ASSERT_TRUE(canvas->runtimeProgress.runtimeSave && canvas->runtimeProgress.runtimeSave->HasStep());
    // Options are numbered from zero, so 1 is Beach.
    EXPECT_EQ(canvas->runtimeProgress.runtimeSave->VM.back().option, 1) << "the choice is autosaved";
}

TEST_F(VillaChoicesTest, APricedPinIsPaidBeforeTheMapClosesAndChargedEveryTime) {
    std::function<void()> closeStore;
    // Stands in for the store: it keeps the callback, and the test closes the store by calling it.
    Game::GetOutlets().showStore = [&](std::function<void()> onClose) { closeStore = std::move(onClose); };
    game->SetGems(5);
    std::string twice(WALK);
    // 14 is the length of "@ reached pool"; the replacement puts the same command back and adds a
    // jump to the second node.
    twice.replace(twice.find("@ reached pool"), 14, "@ reached pool\n      -> Again");
    twice += "=== Again\n@ openVilla day\nchoose\n  - *Pool: ines\n      @ reached pool_again\nend\n";
    PlayEpisode(twice);
    Seconds(MAP_UP_SECONDS);
    const engine::Ref<OpenVillaManager> map(OpenVillaManager::Find());
    ASSERT_TRUE(map);
    const int price = Pin(0).Price;
    // The test needs a price above the 5 gems held, or the store would never open.
    ASSERT_GT(price, 5);

    // Too few gems, and still too few when the store closes: the map stays up to choose again.
    Choose(0);
    ASSERT_TRUE(closeStore);
    // Taking the callback out leaves closeStore empty, so the next check on it proves that the
    // second choice opened the store again.
    std::exchange(closeStore, nullptr)();
    // Long enough for a map that had begun to close to be gone.
    Seconds(CLOSED_SECONDS);
    EXPECT_TRUE(map);
    EXPECT_FALSE(map->isClosed);
    EXPECT_TRUE(canvas->openVilla);
    EXPECT_TRUE(canvas->waitingForOptionSelection);
    EXPECT_TRUE(reached.empty());

    // Bought in the store this time: the chosen pin's own branch.
    Choose(0);
    ASSERT_TRUE(closeStore);
    // The gems arrive while the store is open; closing it completes the purchase without another
    // click.
    game->SetGems(100);
    closeStore();
    EXPECT_TRUE(map->isClosed);
    EXPECT_FALSE(canvas->openVilla);
    Seconds(CHOSEN_SECONDS);
    EXPECT_EQ(reached, (std::vector<std::string>{"pool"}));
    EXPECT_EQ(game->Gems(), 100 - price);
    EXPECT_FALSE(Purchased("walk_0")) << "a pin's purchase is not remembered";

    // The same pin again, on the next map: paid again.
    Seconds(CLOSED_SECONDS);
    ASSERT_NE(OpenVillaManager::Find(), nullptr);
    // The second node queues no tiers, so its price is only required to be above zero.
    const int again = Pin(0).Price;
    EXPECT_GT(again, 0);
    Choose(0);
    Seconds(CHOSEN_SECONDS);
    EXPECT_EQ(reached, (std::vector<std::string>{"pool", "pool_again"}));
    // Both charges come off the 100 gems set in the store, none off the earlier 5.
    EXPECT_EQ(game->Gems(), 100 - price - again);
    EXPECT_EQ(ChoiceEvents(), 0u);
}

// Nine options, numbered 0 to 8, meet eight buttons: the last is dropped and the other eight stay
// usable.
TEST_F(VillaChoicesTest, OptionsBeyondTheButtonsAreLeftOut) {
    std::string script = "=== S06_E023\n@ openVilla day\nchoose\n";
    for (int i = 0; i < 9; ++i) {
        script += "  - Beach: tobin " + std::to_string(i) + "\n      @ reached " + std::to_string(i) + "\n";
    }
    PlayEpisode(script + "end\n");
    // Eight pins at 0.15 s apart take about 1.2 s, longer than MAP_UP_SECONDS alone.
    Seconds(MAP_UP_SECONDS + 0.5);
    EXPECT_TRUE(Logged("There are more options to present than there are buttons to present them in."));
    EXPECT_TRUE(Logged("Overflow in Option Numbers 8"));
    ASSERT_EQ(canvas->villaOptionsButtonsList.size(), 8u);
    EXPECT_EQ(canvas->GetOption(8), nullptr);
    Choose(7);
    Seconds(CHOSEN_SECONDS);
    EXPECT_EQ(reached, (std::vector<std::string>{"7"}));
}

TEST_F(VillaChoicesTest, AMapThatCannotBeShownLeavesTheSetAsChoiceButtons) {
    // The script's third argument names this prefab, which loads but holds a bare object without
    // the manager.
    AddContent("Books/BooksData/sunvara_6/Prefabs/openCasa.xml", R"(<object name="Empty"/>)");
    // Five options: as a column of choice buttons, they cover the player's speech.
    std::string script =
        "=== S06_E023\n@ openVilla day false openCasa\nchoose\n  - *Pool: ines\n      @ reached pool\n";
    for (int i = 1; i < 5; ++i) {
        script += "  - Beach: tobin " + std::to_string(i) + "\n      @ reached beach" + std::to_string(i) + "\n";
    }
    PlayEpisode(script + "end\n");
    Seconds(MAP_UP_SECONDS);
    EXPECT_TRUE(Logged("has no OpenVillaManager"));
    EXPECT_EQ(OpenVillaManager::Find(), nullptr);
    EXPECT_FALSE(canvas->openVilla);
    Seconds(0.3);
    EXPECT_EQ(Fades(), 0) << "no fade is left over the set";
    EXPECT_FALSE(canvas->groupPlayer->textRoot->ActiveSelf()) << "the player's speech is covered";
    EXPECT_GT(canvas->optionsButtons[0]->Price, 0) << "at the price worked out for the pin";
    // Index 1 is the first Beach, whose branch reports "beach1". The click goes to the ordinary
    // choice button, as no pins are on show.
    NarrativeOption& beach = *canvas->optionsButtons[1];
    EXPECT_TRUE(beach.GetObject().ActiveSelf());
    beach.Button()->Click();
    Seconds(CHOSEN_SECONDS);
    EXPECT_EQ(reached, (std::vector<std::string>{"beach1"}));
}

}  // namespace
}  // namespace core::testing
