// Buying in the store as a player does, answering the desktop store's purchase sheet: a premium choice the gems do
// not cover opens the store, a pack is bought there and the choice goes through once the store closes; a purchase
// cancelled on the sheet grants nothing, and one left to pay later grants nothing until it is paid; a game killed
// after the payment and before the grant gets the pack at its next launch, once; and the special offer stays on
// the home screen across a restart and sells once. Pictures of each screen go to build/journeys/purchases.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/wardrobe/ClosetManager.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/offers/SpecialOfferButton.h"
#include "economy/store/ShopItemUI.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/desktop/SimulationSheet.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = core::Constants::SCENE_LIBRARY;
constexpr std::string_view STORY = "6_Narrative";

// The choices of the first episode up to its premium one, by a piece of their buttons' text.
constexpr std::string_view CHOICES_BEFORE[] = {"Ms ", "Maybe your list", "Help Tobin"};
constexpr std::string_view PREMIUM_CHOICE = "Bet Ines";
constexpr int PREMIUM_PRICE = 10;
// The first line of the premium branch.
constexpr std::string_view PREMIUM_LINE = "Three hands later";
// Too few for the premium choice.
constexpr int SHORT_GEMS = 4;

// The default book's second evening dress, 25 gems, in a set that opens from the fourth episode.
constexpr std::string_view WARDROBE_BOOK = "sunvara_6";
constexpr int WARDROBE_EPISODE = 4;
constexpr std::string_view PRICED_DRESS = "2";
constexpr int DRESS_PRICE = 25;

// The pack the journeys buy and what it grants.
constexpr std::string_view PACK = "gems_100";
constexpr int PACK_GEMS = 100;

// The desktop store's purchase sheet: its outcomes, top to bottom, and the file where it keeps the purchases the
// game has not completed.
enum class Sheet { Buy = 0, PayLater = 1, Cancel = 2 };
constexpr std::string_view STORE_FILE = "store/unfinished_purchases.json";

// The special offer the remote values select first, what it grants, and the store's starter offer.
constexpr std::string_view SPECIAL_OFFER = "weekend";
constexpr int OFFER_GEMS = 600;
constexpr int OFFER_TICKETS = 5;
constexpr std::string_view STARTER_OFFER = "offer_starter";
// The stored lists of the offers' names.
constexpr std::string_view SPECIAL_OFFER_CURRENT = "QORM2_SpecialOffers_Current";
constexpr std::string_view SPECIAL_OFFERS_PURCHASED = "QORM2_SpecialOffers_Purchased";
constexpr std::string_view OFFERS_PURCHASED = "QORM2_Offers_Purchased";

int StoredInt(std::string_view key) {
    const engine::Preferences* preferences = core::Device::Preferences();
    return preferences != nullptr ? preferences->GetInt(key) : 0;
}

std::string StoredText(std::string_view key) {
    const engine::Preferences* preferences = core::Device::Preferences();
    return preferences != nullptr ? preferences->GetString(key) : std::string();
}

class PurchaseJourney : public Journey {
protected:
    PurchaseJourney() {
        windowSize = {540, 960};
        std::filesystem::create_directories(Pictures());
    }

    static std::filesystem::path Pictures() { return std::filesystem::path(JOURNEY_SHOTS) / "purchases"; }
    // A picture of the frame once it has settled, named after the moment and the screen's shape.
    void Picture(std::string_view name) {
        Run("wait 0.6");
        const std::string file = base::Format("{0}-{1}x{2}.png", name, windowSize.width, windowSize.height);
        ASSERT_TRUE(Run("shot " + (Pictures() / file).string()).GetBool("ok"));
    }

    bool PopupShows(std::string_view name) {
        return Until([this, name] { return Popup() == name; }, 60);
    }

    // The sheet the store lays over the game, once it shows.
    bool SheetShows() {
        return Until([] { return sdk::desktop::IsSimulationSheetShowing(); }, 60);
    }
    // The tile that sells the product, on the front popup or else on the home's store page; null when none shows.
    static core::ShopItemUI* Tile(std::string_view product) {
        std::vector<core::ShopItemUI*> tiles;
        const core::PopupManager* popups = core::PopupManager::Instance();
        if (popups != nullptr && popups->FrontPopup() != nullptr) {
            tiles = popups->FrontPopup()->GetObject().GetComponentsInChildren<core::ShopItemUI>();
        } else {
            for (const auto& root : engine::World::Current().ActiveScene().Roots()) {
                if (root) {
                    const auto more = root->GetComponentsInChildren<core::ShopItemUI>();
                    tiles.insert(tiles.end(), more.begin(), more.end());
                }
            }
        }
        const auto found = std::ranges::find_if(tiles, [product](const core::ShopItemUI* tile) {
            return tile->_uid == product && tile->_button && tile->GetObject().ActiveInHierarchy();
        });
        return found != tiles.end() ? *found : nullptr;
    }
    // Taps the tile of the product once it has slid into place.
    void TapTile(std::string_view product) {
        ASSERT_TRUE(Until([product] { return Tile(product) != nullptr; }, 60)) << "a tile sells " << product;
        Run("wait 1");
        const engine::Vec2 at = PixelOf(Tile(product)->_button->GetObject(), windowSize);
        ASSERT_TRUE(Run(base::Format("tap {0} {1}", static_cast<int>(at.x), static_cast<int>(at.y))).GetBool("ok"));
    }

    // The special offer's button on the home screen, once it has popped in; null when none shows.
    static core::SpecialOfferButton* OfferButton() {
        for (const auto& root : engine::World::Current().ActiveScene().Roots()) {
            if (root) {
                for (core::SpecialOfferButton* button : root->GetComponentsInChildren<core::SpecialOfferButton>()) {
                    return button;
                }
            }
        }
        return nullptr;
    }
    void TapOfferButton() {
        const engine::Vec2 at = PixelOf(OfferButton()->GetObject(), windowSize);
        ASSERT_TRUE(Run(base::Format("tap {0} {1}", static_cast<int>(at.x), static_cast<int>(at.y))).GetBool("ok"));
    }

    // Answers the sheet by a tap on that outcome.
    void AnswerSheet(Sheet outcome) {
        ASSERT_TRUE(SheetShows()) << "the purchase sheet shows";
        ASSERT_TRUE(Run(base::Format("tap Outcome{0}", static_cast<int>(outcome))).GetBool("ok"));
        Run("wait 0.5");
    }
    // Buys the product of that tile on the sheet, and puts the confirmation away.
    void BuyOnTheSheet() {
        AnswerSheet(Sheet::Buy);
        ASSERT_TRUE(PopupShows("PopupPurchaseConfirm")) << "the purchase is confirmed";
        EXPECT_TRUE(Until([] { return !core::App::IsLoading(); }, 10)) << "the loading overlay lifts";
    }
    // The confirmation's button, then the store's close button behind it.
    void CloseTheConfirmationAndTheStore() {
        ASSERT_TRUE(Run("tap Ok").GetBool("ok"));
        ASSERT_TRUE(PopupShows("PopupStore")) << "the store is back";
        // The confirmation's own corner button is on screen until it has gone.
        Run("wait 1");
        Picture("store-after-purchase");
        ASSERT_TRUE(Run("tap Close").GetBool("ok"));
        Run("wait 1");
        EXPECT_FALSE(core::PopupManager::ShowingPopup()) << Popup().value_or("");
    }

    // The store has taken a payment that the game has not completed: its file of unfinished purchases lists one.
    bool StoreKeepsAPayment(std::string_view device = "phone") {
        const auto text = base::ReadFile(DataFolder(device) / STORE_FILE);
        const auto json = text ? base::Json::TryParse(*text) : std::nullopt;
        return json && !At(*json, {"purchases"}).Items().empty();
    }

    // The product ids of the purchases started and not yet granted, as the device keeps them.
    std::vector<std::string> PendingOnDisk(std::string_view device = "phone") {
        std::vector<std::string> ids;
        const base::Json pending = DiskFile(device, "pending.dat");
        for (const base::Json& entry : At(pending, {"pendingPurchases"}).Items()) {
            ids.push_back(entry.GetString("uid"));
        }
        return ids;
    }

    // The analytics events of that name sent since the mark.
    std::vector<base::Json> EventsSince(std::size_t mark, std::string_view name) {
        std::vector<base::Json> named;
        const std::vector<base::Json> events = AnalyticsEvents();
        for (std::size_t i = mark; i < events.size(); ++i) {
            if (events[i].GetString("name") == name) {
                named.push_back(events[i]);
            }
        }
        return named;
    }

    // A player back home after the first episode, once the home's start-up popups have come.
    void LaunchHome() {
        LaunchHomeAfterTheFirstEpisode();
        Run("wait 2");
    }

    // From home, by the resume card to the book's preview and its wardrobe button; the wardrobe's first tip is put
    // away.
    void OpenTheWardrobe() {
        Run("until " + std::string(HOME));
        const auto previewShows = [] {
            const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
            const core::BookPreviewCanvasUI* preview = runner != nullptr ? runner->bookPreviewCanvas.Get() : nullptr;
            return preview != nullptr && preview->seasonRoot && preview->seasonRoot->ActiveInHierarchy() &&
                   !preview->Opening && !preview->IsCaching;
        };
        if (!Until(previewShows, 40)) {
            const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
            ASSERT_TRUE(runner != nullptr && runner->resumeButton) << "the resume card leads to the preview";
            const engine::Vec2 at = PixelOf(runner->resumeButton->GetObject(), windowSize);
            Run(base::Format("tap {0} {1}", static_cast<int>(at.x), static_cast<int>(at.y)));
        }
        ASSERT_TRUE(Until(previewShows)) << "the book's preview";
        Run("wait 1.5");
        ASSERT_TRUE(Run("tap Wardrobe").GetBool("ok"));
        ASSERT_TRUE(Until(core::ClosetManager::IsOpen)) << "the wardrobe opens";
        Run("wait 1");
        if (Popup() == "PopupFTUE") {
            ASSERT_TRUE(Run("tap Got it").GetBool("ok"));
            Run("wait 1");
        }
    }

    // A new player's first episode, played by taps up to its premium choice, which then waits on screen.
    void PlayUpToThePremiumChoice() {
        Launch();
        Run("until " + std::string(STORY));
        ASSERT_TRUE(CompleteCreation(*session, windowSize)) << "the avatar is made";
        std::size_t next = 0;
        for (int step = 0; step < 6000; ++step) {
            if (AnswerStoryPopup(*session, windowSize)) {
                continue;
            }
            const core::NarrativeCanvas* canvas = StoryCanvas();
            const bool ready = canvas != nullptr && !canvas->InReplay() && core::ScreenLoader::IsOpen() == nullptr;
            // The options come in one after another: they are read once they stand still.
            const std::vector<core::NarrativeOption*> options =
                ready && OptionsStill() ? ShownOptions() : std::vector<core::NarrativeOption*>{};
            const auto saying = [&options](std::string_view text) {
                return std::ranges::find_if(options, [text](const core::NarrativeOption* option) {
                    return option->Text && base::Contains(option->Text->GetText(), text);
                });
            };
            if (saying(PREMIUM_CHOICE) != options.end()) {
                Run("wait 1");
                return;
            }
            if (!options.empty() && next < std::size(CHOICES_BEFORE)) {
                const auto wanted = saying(CHOICES_BEFORE[next]);
                ASSERT_NE(wanted, options.end()) << CHOICES_BEFORE[next];
                Run("wait 0.5");
                ASSERT_TRUE(TapOption(*session, windowSize, **wanted));
                ++next;
                Run("wait 1.5");
            } else if (ready && options.empty() && LineResting()) {
                Run("tap ClickScreen");
            }
            Run("wait 0.1");
        }
        FAIL() << "the premium choice never came: " << Run("screen")["texts"].Dump();
    }
    bool OptionsStill() {
        if (ShownOptions().empty()) {
            return false;
        }
        const std::string before = Run("screen")["buttons"].Dump();
        Run("wait 0.3");
        return Run("screen")["buttons"].Dump() == before;
    }
};

TEST_F(PurchaseJourney, APremiumChoiceShortOfGemsOpensTheStoreAndGoesThroughOnceAPackIsBought) {
    PlayUpToThePremiumChoice();
    Profile().SetGems(SHORT_GEMS);
    Picture("premium-choice");
    const std::size_t mark = AnalyticsEvents().size();

    ASSERT_TRUE(Run("tap " + std::string(PREMIUM_CHOICE)).GetBool("ok"));
    ASSERT_TRUE(PopupShows("PopupStore")) << "the store opens";
    Picture("store");
    EXPECT_TRUE(StoryCanvas()->waitingForOptionSelection) << "the choice waits for the gems";

    TapTile(PACK);
    ASSERT_TRUE(SheetShows());
    Picture("sheet");
    BuyOnTheSheet();
    Picture("confirmed");
    EXPECT_EQ(Profile().Gems(), SHORT_GEMS + PACK_GEMS);
    EXPECT_EQ(StoredInt("purchased_" + std::string(PACK)), 1);
    EXPECT_EQ(PendingOnDisk(), std::vector<std::string>{}) << "nothing is left to grant";
    EXPECT_EQ(EventsSince(mark, "transactionIAP").size(), 1u);

    CloseTheConfirmationAndTheStore();
    EXPECT_TRUE(Until([this] { return Shows(PREMIUM_LINE); })) << "the premium branch plays";
    EXPECT_EQ(Profile().Gems(), SHORT_GEMS + PACK_GEMS - PREMIUM_PRICE);
    EXPECT_EQ(At(DiskProfile("phone"), {"status"}).GetString("gems"),
              std::to_string(SHORT_GEMS + PACK_GEMS - PREMIUM_PRICE));
    // The backend hears that the choice was the first spend since the purchase.
    ASSERT_TRUE(Until([&] { return !EventsSince(mark, "first_spend_after_purchase").empty(); }, 50));
    EXPECT_EQ(At(EventsSince(mark, "first_spend_after_purchase").front(), {"params", "virtual_currency_name"}).Dump(),
              R"("GEM")");
}

TEST_F(PurchaseJourney, AWardrobeBillShortOfGemsWaitsBehindTheStoreAndIsPaidOnceAPackIsBought) {
    LaunchHome();
    Profile().SetGems(SHORT_GEMS);
    Profile().PlayingEpisodeSet(WARDROBE_BOOK, WARDROBE_EPISODE);
    Profile().Save(true, true);
    OpenTheWardrobe();
    ASSERT_TRUE(Run("tap Eveningwear").GetBool("ok"));
    Run("wait 1.5");
    ASSERT_TRUE(Run("tap eveningwear_" + std::string(PRICED_DRESS)).GetBool("ok"));
    Run("wait 0.5");
    ASSERT_TRUE(Run("tap Return").GetBool("ok"));
    ASSERT_TRUE(PopupShows("PopupQuestion")) << "the bill";
    EXPECT_TRUE(Shows(std::to_string(DRESS_PRICE))) << "the price on its yes button";
    Picture("bill");

    Run("tap Yes");
    ASSERT_TRUE(PopupShows("PopupStore")) << "short of gems, the store opens over the bill";
    TapTile(PACK);
    BuyOnTheSheet();
    CloseTheConfirmationAndTheStore();
    ASSERT_TRUE(Until([] { return !core::ClosetManager::IsOpen(); })) << "the bill is paid and the wardrobe closes";
    EXPECT_EQ(Profile().Gems(), SHORT_GEMS + PACK_GEMS - DRESS_PRICE);
    EXPECT_TRUE(Profile().ClosetItem_Owned(core::ClosetSection::eveningwear, PRICED_DRESS, WARDROBE_BOOK));
}

TEST_F(PurchaseJourney, ACancelledPurchaseGrantsNothingAndOneLeftToPayLaterIsGrantedOncePaid) {
    // The starter offer greets the player at home, once, and leads to the home's store page.
    quietOffers = false;
    LaunchHome();
    ASSERT_TRUE(PopupShows("PopupLimitedTimeOffer"));
    Picture("starter-offer");
    ASSERT_TRUE(Run("tap See the offer").GetBool("ok"));
    ASSERT_TRUE(Until([] { return Tile(PACK) != nullptr; })) << "the store page";
    EXPECT_EQ(Popup(), std::nullopt);
    Picture("store-page");
    const core::ShopItemUI* starter = Tile(STARTER_OFFER);
    ASSERT_TRUE(starter != nullptr && starter->_timer);
    EXPECT_NE(starter->_timer->GetText(), "") << "the offer's countdown runs on the page";

    const int gems = Profile().Gems();
    const std::size_t mark = AnalyticsEvents().size();
    TapTile(PACK);
    AnswerSheet(Sheet::Cancel);
    EXPECT_EQ(Popup(), std::nullopt) << "no popup for a purchase the player cancelled";
    EXPECT_FALSE(core::App::IsLoading());
    EXPECT_EQ(Profile().Gems(), gems);
    const std::vector<base::Json> failed = EventsSince(mark, "purchase_not_completed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(At(failed.front(), {"params"}).GetString("reason"), "UserCancelled");

    TapTile(PACK);
    AnswerSheet(Sheet::PayLater);
    ASSERT_TRUE(PopupShows("PopupInfo")) << "the deferred notice";
    EXPECT_NE(core::App::T("deferred_title"), "deferred_title") << "the notice has its text";
    EXPECT_TRUE(Shows(core::App::T("deferred_title")));
    EXPECT_TRUE(Shows(core::App::T("deferred_body")));
    EXPECT_FALSE(core::App::IsLoading());
    Picture("deferred");
    EXPECT_EQ(Profile().Gems(), gems) << "nothing granted before the payment";
    Run("tap Ok");
    Quit();

    // Paid meanwhile, the purchase is reported at the next start and granted as the pack tapped; the starter
    // offer is not shown again.
    Launch();
    ASSERT_TRUE(PopupShows("PopupPurchaseConfirm"));
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS) << "one pack for one payment";
    EXPECT_EQ(PendingOnDisk(), std::vector<std::string>{}) << "the cancelled tap's entry goes with the grant";
    ASSERT_TRUE(Run("tap Ok").GetBool("ok"));
    Arrive(HOME);
    Run("wait 2");
    EXPECT_EQ(Popup(), std::nullopt) << "the starter offer shows once";
}

TEST_F(PurchaseJourney, AGameKilledBetweenPaymentAndGrantGetsThePackAtItsNextLaunch) {
    LaunchHome();
    const int gems = Profile().Gems();
    ASSERT_TRUE(Run("tap Gems").GetBool("ok"));
    ASSERT_TRUE(PopupShows("PopupStore"));
    TapTile(PACK);
    ASSERT_TRUE(SheetShows());
    EXPECT_EQ(PendingOnDisk(), std::vector<std::string>{std::string(PACK)}) << "the tap is kept until the grant";

    // Paid on the sheet: the store keeps the payment at once and reports it a moment later; the game dies between.
    ASSERT_TRUE(Run("tap Outcome0").GetBool("ok"));
    for (int frame = 0; frame < 20 && !StoreKeepsAPayment(); ++frame) {
        session->Step();
    }
    ASSERT_TRUE(StoreKeepsAPayment()) << "the store has taken the payment";
    ASSERT_EQ(Profile().Gems(), gems) << "and the game has not granted it yet";
    Kill();

    // The store reports the purchase again as the game starts; it is granted as the pack tapped, and the launch
    // goes on once its confirmation is put away.
    Launch();
    ASSERT_TRUE(PopupShows("PopupPurchaseConfirm")) << "the purchase is granted";
    Picture("granted-at-launch");
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS);
    EXPECT_EQ(StoredInt("purchased_" + std::string(PACK)), 1);
    EXPECT_EQ(PendingOnDisk(), std::vector<std::string>{}) << "nothing is left to grant";
    ASSERT_TRUE(Run("tap Ok").GetBool("ok"));
    Arrive(HOME);
    EXPECT_FALSE(StoreKeepsAPayment()) << "the store was told the purchase is complete";
    Quit();

    Launch();
    Arrive(HOME);
    Run("wait 3");
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS) << "granted once";
    EXPECT_NE(Popup(), "PopupPurchaseConfirm");
}

TEST_F(PurchaseJourney, TheSpecialOfferOutlastsARestartAndSellsOnce) {
    quietOffers = false;
    LaunchHome();
    // The starter offer greets the player first and leads to the store page; the home tab leads back.
    ASSERT_TRUE(PopupShows("PopupLimitedTimeOffer"));
    ASSERT_TRUE(Run("tap See the offer").GetBool("ok"));
    Run("wait 1.2");
    ASSERT_TRUE(Run("tap Home").GetBool("ok"));
    Run("wait 1.2");
    ASSERT_TRUE(Until([] { return OfferButton() != nullptr; })) << "the offer's button";
    EXPECT_EQ(StoredText(SPECIAL_OFFER_CURRENT), SPECIAL_OFFER);
    Picture("offer-button");
    Quit();

    Launch();
    Arrive(HOME);
    ASSERT_TRUE(Until([] { return OfferButton() != nullptr; })) << "the button again after the restart";
    EXPECT_EQ(StoredText(SPECIAL_OFFER_CURRENT), SPECIAL_OFFER) << "the same offer";

    // An ordinary pack first, which the button hears of too.
    const int gems = Profile().Gems();
    const int tickets = Profile().Tickets();
    ASSERT_TRUE(Run("tap Gems").GetBool("ok"));
    ASSERT_TRUE(PopupShows("PopupStore"));
    TapTile(PACK);
    BuyOnTheSheet();
    CloseTheConfirmationAndTheStore();
    ASSERT_NE(OfferButton(), nullptr) << "the offer is still for sale";

    TapOfferButton();
    ASSERT_TRUE(PopupShows("PopupSpecialOffer"));
    Picture("offer-popup");
    ASSERT_TRUE(Run("tap Buy").GetBool("ok"));
    ASSERT_TRUE(SheetShows());
    Picture("offer-sheet");
    BuyOnTheSheet();
    Picture("offer-confirmed");
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS + OFFER_GEMS);
    EXPECT_GE(Profile().Tickets(), tickets + OFFER_TICKETS);
    EXPECT_TRUE(Profile().InfiniteTickets()) << "the offer's infinite lives";
    EXPECT_TRUE(base::Contains(StoredText(SPECIAL_OFFERS_PURCHASED), SPECIAL_OFFER));
    EXPECT_TRUE(base::Contains(StoredText(OFFERS_PURCHASED), SPECIAL_OFFER)) << "the grant records a named offer";
    EXPECT_EQ(StoredInt("purchased_special_weekend"), 0) << "and counts no pack for it";
    Run("tap Ok");
    EXPECT_TRUE(Until([] { return OfferButton() == nullptr; })) << "the button goes once the offer is bought";
    EXPECT_NE(Popup(), "PopupSpecialOffer");
    Quit();

    Launch();
    Arrive(HOME);
    Run("wait 3");
    EXPECT_NE(StoredText(SPECIAL_OFFER_CURRENT), SPECIAL_OFFER) << "sold once";
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS + OFFER_GEMS) << "and granted once";
}

}  // namespace
}  // namespace journeys::testing
