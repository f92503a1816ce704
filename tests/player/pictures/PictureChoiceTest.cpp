// Picture choices on the story scene as the game ships it: an episode asks for the book's picture screen, the next
// option set comes up as its pictures, a tap selects one and only its confirm or checkout button completes the
// choice, paying gems first for a priced one.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/closet/ClosetConfig.h"
#include "avatars/scene/SceneSkinManager.h"
#include "base/Files.h"
#include "core/app/App.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "player/pictures/GraphicOption.h"
#include "sdk/Services.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/vars/NarrativeVars.h"
#include "tests/core/CoreFixture.h"
#include "tests/player/StoryEpisode.h"
#include "tests/player/StoryStage.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

// The closet price JSON and the expected template path further down spell this name out again, so
// a change here has to be made there too.
constexpr std::string_view BOOK = "sunvara_6";
// Together with EPISODE this has to agree with the S06_E003 header that the scripts start with:
// season 6, episode 3.
constexpr int SEASON = 6;
constexpr int EPISODE = 3;
// The constructor puts this into the environment and DiskProfile decrypts with it, so both have to
// use the same constant for the saved profile to be readable.
constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";
// The price of the tier "C", as the built-in configuration has it.
constexpr int SPECIAL_PRICE = 29;

// The book's own picture screen, dressing for the moon: a free look, a priced one, a priced important one.
constexpr std::string_view OUTFITS =
    "=== S06_E003\n@ optionGroup outfit\n@ optionPrices C\n@ graphicButtons\nchoose\n"
    "  - Sunset dress\n      @ reached sunset\n      @ delayMS 100000\n"
    "  - * Linen suit\n      @ reached linen\n      @ delayMS 100000\n"
    "  - *&Sequin gown\n      @ reached sequin\n      @ delayMS 100000\n"
    "end\n";
// The number of pictures on the book's screen, which is also the number of options in OUTFITS.
// Loops over the pictures use it as their bound, and Slot throws for an index at or above it.
constexpr int SLOTS = 3;

class PictureChoiceTest : public CoreTest {
protected:
    PictureChoiceTest() {
        host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        analytics = &UseStoryKit(assets);
        sdk::Services& services = sdk::GetServices();
        services.attribution = std::make_unique<ScriptedAttribution>();

        App::SetBook(std::string(BOOK));
        engine::Object& root = engine::Object::Create("CoreInstance");
        game = &root.AddComponent<Game>();
        // Enough for the 29 gem tier with 1 left over, so a test that expects 30 afterwards shows
        // that nothing was charged. Tests that need the store or a dearer purchase set their own
        // amount.
        game->SetGems(30);
        root.AddComponent<NarrativeVars>();
        // The store never closes by itself here. The callback is kept, and the purchase stays
        // pending until the test runs closeStore, so a test can change the gems in between.
        Game::GetOutlets().showStore = [this](std::function<void()> onClose) {
            ++storeShown;
            closeStore = std::move(onClose);
        };
    }
    ~PictureChoiceTest() override {
        // A fatal assertion only leaves the test body, so this cleanup in the destructor also runs
        // after a failed test.
        ScreenLoader::CloseNow();
        world.GetTime().timeScale = 1;
    }

    // The story scene plays the script as episode 3 of the book, up to its option set.
    void OpenStory(std::string_view script, const std::function<void(NarrativeCanvas&)>& prepare = {}) {
        // The episode's content is added before the scene is created, so the script is there when
        // the canvas starts to play.
        AddStoryEpisode(game->GetObject(), content, SEASON, EPISODE, script);
        // These parameters are static and outlive a canvas. They are blanked first so that a
        // second OpenStory in the same test takes over nothing from the one before.
        NarrativeCanvas::sharedParams = {};
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
        const auto scene = assets.LoadTemplate("scenes/6_Narrative");
        // The ASSERT macros need a function that returns void, which is why the canvas is handed
        // to the test through a member and not as a result.
        ASSERT_TRUE(scene);
        canvas = scene->Instantiate().GetComponent<NarrativeCanvas>();
        ASSERT_NE(canvas, nullptr);
        // Each option's branch in the scripts starts with this command, so the words collected
        // here tell which branch ran and how often. It is registered before the first frame is
        // run. A command without words is recorded as an empty string.
        canvas->vrellRunner->AddCommandHandler(
            "reached", dialogue::DialogueRunner::CommandHandler(
                           [this](const auto& words) { reached.push_back(words ? words->front() : ""); }));
        // The hook runs when the canvas exists and sharedParams are filled in, but before the
        // first frame. State that the option set has to find on arrival belongs here.
        if (prepare) {
            prepare(*canvas);
        }
        Frames(1);
        // At most 1800 more frames are run. Without the bound, an episode that never reaches its
        // options would hang the test instead of failing at the assertion below.
        for (int frame = 0; frame < 60 * 30 && !canvas->waitingForOptionSelection; ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(canvas->waitingForOptionSelection) << "the option set came up";
    }

    // Null when the canvas has no picture screen, as after a missing template. The helpers below
    // dereference the result, so they need a screen that is up.
    GraphicButtonsManager* Screen() const { return canvas->graphicButtonsManager.Get(); }
    GraphicOption& Slot(int i) const { return *Screen()->graphicButtons.at(static_cast<std::size_t>(i)); }
    // Taps picture i, as its invisible button over the card takes the tap.
    void TapPicture(int i) const { Slot(i).Option()->Button()->Click(); }
    ConfirmButton& Confirm() const { return *Screen()->_selectButton; }
    ConfirmButton& Checkout() const { return *Screen()->_checkoutButton; }
    // Checkout is taken whenever Confirm is disabled, without checking that Checkout itself is
    // enabled. Call it only after a picture has been selected.
    void TapShownConfirmation() const {
        ConfirmButton& shown = Confirm().IsEnabled() ? Confirm() : Checkout();
        shown._button->Click();
    }
    std::vector<bool> Selected() const {
        std::vector<bool> selected;
        for (const auto& slot : Screen()->graphicButtons) selected.push_back(slot->IsSelected());
        return selected;
    }
    // Looks through the scene's roots by name and not through the canvas, so a screen left behind
    // in the scene is noticed even if the canvas no longer refers to it. A root already being
    // destroyed counts as gone.
    bool ScreenExists() const {
        for (const auto& root : world.ActiveScene().Roots()) {
            if (root && !root->IsDestroying() && root->Name() == GraphicButtonsManager::runtimeName) {
                return true;
            }
        }
        return false;
    }
    // Counts active buttons only, because the canvas keeps entries in optionsButtons for options
    // whose buttons are hidden.
    int ShownChoiceButtons() const {
        int shown = 0;
        for (const auto& button : canvas->optionsButtons) shown += button->GetObject().ActiveSelf() ? 1 : 0;
        return shown;
    }
    // Gives one entry for each selectChoice event, in the order sent, so the length of the result
    // also shows whether a choice was reported twice. An event without the parameter gives an
    // empty string, and numbers become text so that both kinds compare alike.
    std::vector<std::string> ChoiceEvents(std::string_view parameter) const {
        std::vector<std::string> values;
        for (const auto& event : analytics->events) {
            if (event.name == "selectChoice") {
                const auto* found = event.Find(parameter);
                values.push_back(
                    found == nullptr
                        ? ""
                        : std::visit(
                              [](const auto& value) {
                                  // The branch has to be chosen at compile time: std::to_string
                                  // does not accept a string, so a plain if would not compile for
                                  // that alternative.
                                  if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                                      return value;
                                  } else {
                                      return std::to_string(value);
                                  }
                              },
                              found->value));
            }
        }
        return values;
    }
    // The keys join the option group's name and the option's index from zero. The linen suit is
    // second in the group "outfit", so its key is outfit_1, while its analytics choice is "2".
    bool Bought(std::string_view key) const {
        const auto& params = NarrativeCanvas::sharedParams;
        return game->HasPurchasedOption(BOOK, params.volumeID, params.volumeEID, key);
    }
    // The profile as its file on the disk holds it.
    std::string DiskProfile() const {
        // A missing file or a failed decryption both end as an empty string, so a search in the
        // result fails in an ordinary expectation.
        const auto text = base::ReadFile(host.DataFolder() / "Data" / Game::SAVE_FILE);
        const auto plain = text ? Encrypter::DecryptRijndael(*text, PHRASE) : std::nullopt;
        return plain.value_or("");
    }

    const ContentWriter content = [this](std::string_view path, std::string_view bytes) { AddContent(path, bytes); };
    RecordingAnalytics* analytics = nullptr;
    // Owned by the root object created in the constructor; this is only a borrowed pointer.
    Game* game = nullptr;
    // Points to the canvas of the latest OpenStory call, so a second call in a test replaces it.
    NarrativeCanvas* canvas = nullptr;
    std::vector<std::string> reached;
    int storeShown = 0;
    std::function<void()> closeStore;
};

TEST_F(PictureChoiceTest, EachPictureShowsItsPriceAndSelectingOneShowsOnlyItsConfirmation) {
    OpenStory(OUTFITS);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(ScreenExists());
    EXPECT_EQ(TransitionFX::Find(), nullptr) << "the screen fade ends once the pictures are up";
    EXPECT_EQ(ShownChoiceButtons(), 0);
    // Only the option marked with & is flagged. The linen suit costs gems too, but being priced
    // does not set the flag.
    EXPECT_EQ(canvas->graphicButtonsPremiumList, (std::vector<bool>{false, false, true}));

    struct Expected {
        const char* text;
        bool priced;
        const char* badge;  // the one shown, by its object's name
    };
    const Expected expected[] = {
        {"Sunset dress", false, nullptr},
        {"Linen suit", true, "Expensive"},  // the queue's only tier
        {"Sequin gown", true, "Default"},   // the queue is spent: the default price and badge
    };
    for (int i = 0; i < SLOTS; ++i) {
        SCOPED_TRACE(expected[i].text);
        GraphicOption& slot = Slot(i);
        ASSERT_NE(slot.Option(), nullptr);
        EXPECT_EQ(slot.Option()->RawText, expected[i].text);
        EXPECT_EQ(slot.Option()->GetObject().Parent(), &slot.GetObject()) << "hosted by its picture";
        EXPECT_EQ(slot._gemGroup->ActiveSelf(), expected[i].priced);
        EXPECT_EQ(slot._premium->ActiveSelf(), expected[i].priced);
        // All five badges are checked for each picture, so a wrong badge shown beside the right
        // one fails as well.
        for (const auto* badge : {&slot._premiumCheap, &slot._premiumDefault, &slot._premiumExpensive,
                                  &slot._premiumExpensivePlus, &slot._premiumExpensivest}) {
            const bool shown = expected[i].badge != nullptr && (*badge)->Name() == expected[i].badge;
            EXPECT_EQ((*badge)->ActiveSelf(), shown) << (*badge)->Name();
        }
        if (expected[i].priced) {
            // The price queue holds the single tier C. The linen suit comes first among the priced
            // options and takes it, for 29; the gown finds the queue empty and gets the default
            // 17.
            EXPECT_EQ(slot._price->GetText(), i == 1 ? std::to_string(SPECIAL_PRICE) : "17");
        }
        // The option is an invisible tap area over the whole card.
        EXPECT_EQ(slot.Option()->Text->Enabled(), false);
        EXPECT_EQ(slot.Option()->GetObject().GetTransform().AnchorMax(), (engine::Vec2{1, 1}));
    }
    EXPECT_FALSE(Confirm().IsEnabled());
    EXPECT_FALSE(Checkout().IsEnabled());

    // The card answers the press on the invisible button over it.
    engine::ui::PointerData press;
    Slot(1).Option()->Button()->OnPointerDown(press);
    Frames(1);
    EXPECT_FLOAT_EQ(Slot(1).GetObject().GetTransform().LocalScale().x, GraphicOption::PRESSED_SCALE);
    Slot(1).Option()->Button()->OnPointerUp(press);
    Frames(1);
    EXPECT_FLOAT_EQ(Slot(1).GetObject().GetTransform().LocalScale().x, 1);

    // Free, then priced, then free again: the highlight moves and the buttons swap.
    struct Tap {
        int picture;
        bool confirm, checkout;
    };
    for (const Tap tap : {Tap{0, true, false}, Tap{1, false, true}, Tap{0, true, false}}) {
        SCOPED_TRACE(tap.picture);
        TapPicture(tap.picture);
        // The whole list is compared with exactly one true entry, which also catches a highlight
        // left on the picture selected before.
        std::vector<bool> only(SLOTS, false);
        only[static_cast<std::size_t>(tap.picture)] = true;
        EXPECT_EQ(Selected(), only);
        EXPECT_EQ(Confirm().IsEnabled(), tap.confirm);
        EXPECT_EQ(Checkout().IsEnabled(), tap.checkout);
        if (tap.checkout) {
            EXPECT_EQ(Checkout()._price->GetText(), std::to_string(SPECIAL_PRICE));
        }
        for (int i = 0; i < SLOTS; ++i) {
            EXPECT_EQ(Slot(i).Option()->Button()->IsInteractable(), i != tap.picture)
                << "only the selected picture stops answering";
        }
    }
    // A second tap on the selected picture changes nothing, and selecting never completes the choice.
    TapPicture(0);
    // A confirmed choice goes on after half a second, so a full second would reveal a choice
    // completed by the taps alone.
    Seconds(1);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(reached.empty());
    EXPECT_TRUE(canvas->waitingForOptionSelection);
    EXPECT_TRUE(ChoiceEvents("choice").empty());
}

TEST_F(PictureChoiceTest, ConfirmingAFreePictureGoesOnAndTheScreenFadesAwayAfterwards) {
    OpenStory(OUTFITS);
    TapPicture(0);
    Confirm()._button->Click();
    // Clicked again with no frame in between, so the second click has to be refused by state that
    // the first one changed immediately.
    Confirm()._button->Click();
    EXPECT_TRUE(Screen()->IsClosed()) << "at once";
    EXPECT_FALSE(canvas->graphicButtons);
    EXPECT_EQ(ChoiceEvents("choice"), (std::vector<std::string>{"1"})) << "a second confirmation is ignored";
    EXPECT_EQ(ChoiceEvents("gems"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(game->Gems(), 30);

    // Recorded for the autosave under the words of the picture's option.
    const auto saved = RuntimeProgress::RuntimeProgress_GetAutosave(BOOK);
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->VM.empty());
    // The autosave counts options from zero, so the first picture is 0 here and "1" in the
    // analytics above.
    EXPECT_EQ(saved->VM.back().option, 0);
    EXPECT_EQ(saved->VM.back().tag, "Sunset dress");

    // The branch is due 0.5 s after the confirmation. This stops two frames short of that, and the
    // next step of three frames ends one frame past it.
    Seconds(0.5 - 2 * FRAME);
    EXPECT_TRUE(reached.empty());
    Seconds(3 * FRAME);
    EXPECT_EQ(reached, (std::vector<std::string>{"sunset"}));
    EXPECT_FALSE(canvas->waitingForOptionSelection);

    // 0.25 s after the close the fade comes up, and 1.2 s later the screen is gone with it.
    Seconds(1.45 - 0.5 - 4 * FRAME);
    EXPECT_TRUE(ScreenExists());
    EXPECT_NE(TransitionFX::Find(), nullptr);
    Seconds(4 * FRAME);
    EXPECT_FALSE(ScreenExists());
    EXPECT_EQ(TransitionFX::Find(), nullptr);
    // Checked again at the end, because removing the screen must not run the branch a second time.
    EXPECT_EQ(reached, (std::vector<std::string>{"sunset"}));
}

TEST_F(PictureChoiceTest, APricedPictureIsPaidThroughTheStoreRememberedAndSaved) {
    // Fewer than the 29 gems the picture costs, so confirming it has to go through the store.
    game->SetGems(5);
    OpenStory(OUTFITS);
    TapPicture(1);

    // Too few gems: the store opens; a second confirmation meanwhile is ignored.
    TapShownConfirmation();
    TapShownConfirmation();
    EXPECT_EQ(storeShown, 1);
    ASSERT_TRUE(closeStore);
    // Still too few when it closes: the pictures stay up and the player may choose again.
    std::exchange(closeStore, nullptr)();
    Seconds(1);
    EXPECT_FALSE(Screen()->IsClosed());
    // While this flag is set further confirmations are ignored. It has to be cleared after the
    // failed purchase, or the next tap would do nothing.
    EXPECT_FALSE(Screen()->IsProcessing);
    EXPECT_TRUE(reached.empty());
    EXPECT_FALSE(Bought("outfit_1"));

    // Bought in the store this time.
    TapShownConfirmation();
    EXPECT_EQ(storeShown, 2);
    game->SetGems(40);
    // std::exchange empties the member before the callback runs, so a store opened again from
    // inside the callback would keep its own new callback.
    std::exchange(closeStore, nullptr)();
    // No further tap is needed: closing the store with 40 gems completes the pending purchase and
    // leaves 40 - 29 = 11.
    EXPECT_TRUE(Screen()->IsClosed());
    Seconds(0.6);
    EXPECT_EQ(reached, (std::vector<std::string>{"linen"}));
    EXPECT_EQ(game->Gems(), 40 - SPECIAL_PRICE);
    EXPECT_TRUE(Bought("outfit_1"));
    EXPECT_NE(DiskProfile().find("outfit_1"), std::string::npos) << "the purchase is saved with the profile";
    EXPECT_EQ(ChoiceEvents("choice"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(ChoiceEvents("gems"), (std::vector<std::string>{std::to_string(SPECIAL_PRICE)}));
}

// A picture that sells the outfit on trial charges the outfit's price and puts it in the wardrobe, like the button
// that sells it: the gems never go on a purchase that gives nothing.
TEST_F(PictureChoiceTest, APictureThatBuysTheTriedOutfitGivesTheOutfit) {
    constexpr std::string_view TRY_ON =
        "=== S06_E003\n@ tryOutfit_start EVENINGWEAR 2\n@ graphicButtons\nchoose\n"
        "  - *TRYOUTFIT* Keep the red outfit\n      @ reached kept\n      @ delayMS 100000\n"
        "  - Give it back\n      @ reached returned\n      @ delayMS 100000\n"
        "end\n";
    // Has to equal the price given for eveningwear.2 in the JSON on the next line. It differs from
    // the default 17, so a charge at the default price would be noticed.
    constexpr int PRICE = 25;
    ClosetConfig::LoadJson(R"({"sunvara_6": {"closetPrices": {"eveningwear.2": 25}}})");
    game->SetGems(100);
    OpenStory(TRY_ON);
    // By now the option has worked out its price, so loading an empty configuration does not
    // change the 25 it holds, and that is what gets charged.
    ClosetConfig::LoadJson("{}");
    ASSERT_EQ(Slot(0).Option()->Price, PRICE);
    EXPECT_EQ(Slot(0).Option()->RawText, "Keep the red outfit");
    TapPicture(0);
    TapShownConfirmation();
    Seconds(0.6);
    EXPECT_EQ(reached, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(game->Gems(), 100 - PRICE);
    // Owning the outfit and wearing it are separate: this checks the wardrobe, the next line
    // checks what is put on.
    EXPECT_TRUE(game->ClosetItem_Owned(ClosetSection::eveningwear, "2", BOOK));
    EXPECT_EQ(game->GetCloset(ClosetSection::eveningwear), "2");
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfit(), nullptr) << "the preview ended with the purchase";
}

TEST_F(PictureChoiceTest, AnOptionBoughtBeforeIsFreeAndStillTakesItsTier) {
    // The purchase is recorded in the hook because OpenStory resets sharedParams. Done before the
    // call, it would not have this episode's volume ids.
    OpenStory(OUTFITS, [this](NarrativeCanvas&) {
        const auto& params = NarrativeCanvas::sharedParams;
        game->SetOptionPurchased(BOOK, params.volumeID, params.volumeEID, "outfit_1");
    });
    EXPECT_EQ(Slot(1).Option()->Price, 0);
    // The bought option costs nothing but still takes C from the queue, so the gown after it finds
    // none left. Tiers therefore stay with the same options whether or not one was bought before.
    EXPECT_EQ(Slot(1).Option()->PremiumType, "C");
    EXPECT_FALSE(Slot(1)._gemGroup->ActiveSelf());
    EXPECT_EQ(Slot(2).Option()->PremiumType, "") << "the later one gets no tier";
    TapPicture(1);
    // The choice between the two buttons follows the price to pay now and not the premium mark, so
    // a bought option gets the free confirmation.
    EXPECT_TRUE(Confirm().IsEnabled());
    Confirm()._button->Click();
    Seconds(0.6);
    EXPECT_EQ(reached, (std::vector<std::string>{"linen"}));
    EXPECT_EQ(game->Gems(), 30);
}

TEST_F(PictureChoiceTest, TheCommandNamesTheTemplateAndDoesNothingInReplay) {
    struct Case {
        // No word list and an empty one are different values here, and both have to lead to the
        // default template name.
        NarrativeCanvas::OptionalWords words;
        bool replaying;
        bool asked;
        const char* templateName;
    };
    const Case cases[] = {
        {std::nullopt, false, true, "GraphicButtonsTemplate"},
        {std::vector<std::string>{}, false, true, "GraphicButtonsTemplate"},
        {std::vector<std::string>{"Outfits"}, false, true, "Outfits"},
        {std::vector<std::string>{"Outfits"}, true, false, ""},
    };
    OpenStory(OUTFITS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        // Cleared for each case, because opening the story has already run the command once. In
        // the replay case, false and an empty name then show that the command left both alone.
        canvas->graphicButtons = false;
        canvas->graphicButtonsTemplate.clear();
        if (c.replaying) {
            // A playback that holds a value, even a blank one, is what makes the canvas count as
            // replaying. It is reset after the command so that it does not affect what follows.
            canvas->runtimeProgress.runtimePlayback = RuntimeSave{};
        }
        canvas->Command_GraphicButtons(c.words);
        EXPECT_EQ(canvas->graphicButtons, c.asked);
        EXPECT_EQ(canvas->graphicButtonsTemplate, c.templateName);
        canvas->runtimeProgress.runtimePlayback.reset();
    }
}

TEST_F(PictureChoiceTest, AMissingTemplateShowsTheSetAsChoiceButtonsAtThePricesWorkedOut) {
    std::string script(OUTFITS);
    // The 16 characters replaced are exactly "@ graphicButtons". The script now sets prices twice,
    // C and then C A, and the expected 29 and 25 with an empty queue fit only if the second
    // command replaces the first.
    script.replace(script.find("@ graphicButtons"), 16, "@ optionPrices C A\n@ graphicButtons Nowhere");
    OpenStory(script);
    EXPECT_TRUE(Logged("Nowhere - No found at <Books/BooksData/sunvara_6/Prefabs/GraphicButtons/Nowhere>"));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(canvas->graphicButtons);
    Seconds(0.3);
    EXPECT_EQ(TransitionFX::Find(), nullptr) << "the fade does not stay up";
    EXPECT_EQ(ShownChoiceButtons(), SLOTS);
    const std::pair<const char*, int> expected[] = {
        {"Sunset dress", 0}, {"Linen suit", SPECIAL_PRICE}, {"Sequin gown", 25}};
    for (int i = 0; i < SLOTS; ++i) {
        const NarrativeOption& button = *canvas->optionsButtons[static_cast<std::size_t>(i)];
        EXPECT_EQ(button.Text->GetText(), expected[i].first);
        EXPECT_EQ(button.Price, expected[i].second) << "each premium option took one tier, once";
    }
    // Working out the prices a second time for the fallback buttons would find this queue empty
    // and give defaults, so the prices above have to come from a single pass.
    EXPECT_TRUE(canvas->currentOptionPrices->empty());
    // A plain choice button completes the choice with one click, without selecting first. The 30
    // gems cover the 25 it costs, so no store is involved.
    canvas->optionsButtons[2]->Button()->Click();
    Seconds(1.3);
    EXPECT_EQ(reached, (std::vector<std::string>{"sequin"}));

    // Five options: as a column of choice buttons, they cover the player's speech.
    std::string longer = "=== S06_E003\n@ graphicButtons Nowhere\nchoose\n";
    for (int i = 0; i < 5; ++i) {
        longer += "  - Look " + std::to_string(i) + "\n      @ reached " + std::to_string(i) + "\n";
    }
    // The player's text is switched on in the hook, so finding it off afterwards shows that the
    // column of buttons hid it.
    OpenStory(longer + "end\n", [](NarrativeCanvas& story) { story.groupPlayer->textRoot->SetActive(true); });
    EXPECT_EQ(ShownChoiceButtons(), 5);
    EXPECT_FALSE(canvas->groupPlayer->textRoot->ActiveSelf());
}

TEST_F(PictureChoiceTest, OptionsAndPicturesThatDoNotMatchAreSkipped) {
    struct Case {
        int options;
        int chosen;
    };
    // Two options leave the third picture empty, and nine exceed both the three pictures and the
    // limit of eight, so only the second case expects the overflow message.
    for (const Case c : {Case{2, 1}, Case{9, 2}}) {
        SCOPED_TRACE(c.options);
        std::string script = "=== S06_E003\n@ graphicButtons\nchoose\n";
        for (int i = 0; i < c.options; ++i) {
            script += "  - Place " + std::to_string(i) + "\n      @ reached " + std::to_string(i) +
                      "\n      @ delayMS 100000\n";
        }
        OpenStory(script + "end\n");
        EXPECT_TRUE(Logged("GraphicButtons: Options and buttons don't match. Check button and options count."));
        EXPECT_EQ(Logged("Overflow in Option Numbers 8"), c.options > 8);
        EXPECT_EQ(canvas->graphicButtonsPremiumList.size(), canvas->graphicButtonsOptionsList.size())
            << "an option left out has no flag either";
        // Options fill the pictures from the first on: two options give two filled pictures, nine
        // give three.
        const int hosted = std::min(c.options, SLOTS);
        for (int i = 0; i < SLOTS; ++i) {
            EXPECT_EQ(Slot(i).Option() != nullptr, i < hosted) << i;
        }
        // Gives objects marked for destruction a frame to go before the children are counted.
        Frames(1);
        EXPECT_EQ(canvas->optionsRoot->ChildCount(), canvas->optionsButtons.size()) << "no copy left behind";
        // Selecting walks over the pictures without an option.
        TapPicture(0);
        TapPicture(c.chosen);
        EXPECT_EQ(Selected()[static_cast<std::size_t>(c.chosen)], true);
        // The first picture was selected and then replaced, so it must answer taps again, even
        // when the walk also passed an empty picture.
        EXPECT_TRUE(Slot(0).Option()->Button()->IsInteractable());
        Confirm()._button->Click();
        // Long enough for both the branch at 0.5 s and the removal of the screen at 1.45 s.
        Seconds(2);
        EXPECT_EQ(reached, (std::vector<std::string>{std::to_string(c.chosen)}));
        EXPECT_FALSE(ScreenExists());
        // The next case opens another story in the same test, so this canvas is removed first and
        // the recorded words are cleared for the next comparison.
        engine::Destroy(canvas->GetObject());
        Frames(1);
        reached.clear();
    }
}

}  // namespace
}  // namespace core::testing
