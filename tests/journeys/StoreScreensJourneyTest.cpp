// The store's screens by taps, on a narrow, a common and a wide phone: the short store from the gems counter, the
// full store behind its more-offers button, a pack bought through the purchase sheet and its confirmation, the
// home store page, the store offline, and the watch-an-ad tile while the home offers its rewarded ad. A picture of
// each goes to build/pictures/store.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/HomeWatchAdButton.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/store/IAP.h"
#include "economy/store/PopupStore.h"
#include "economy/store/ShopItemAd.h"
#include "economy/store/ShopItemUI.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

class StoreScreensJourney : public PhoneJourney {
protected:
    StoreScreensJourney() : PhoneJourney("store") {}

    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 0.8");
    }
    std::string Front() { return Popup().value_or(""); }
    // A finger's swipe up the middle of the screen, over most of its height.
    void SwipeUp() {
        const engine::PixelSize size = GetParam().size;
        const int x = size.width / 2;
        Run("drag " + std::to_string(x) + " " + std::to_string(size.height * 4 / 5) + " " + std::to_string(x) + " " +
            std::to_string(size.height / 5));
        Run("wait 0.5");
    }
    // The tiles the front store shows.
    static int Tiles() {
        const auto* store = dynamic_cast<core::PopupStore*>(core::PopupManager::Instance()->FrontPopup());
        return store != nullptr
                   ? static_cast<int>(store->GetObject().GetComponentsInChildren<core::ShopItemUI>().size())
                   : -1;
    }
    // Waits until the store knows its products, as a player would before the gems counter is tapped.
    void UntilProducts() {
        for (int i = 0; i < 120; ++i) {
            const core::IAP* iap = core::IAP::Instance();
            if (iap != nullptr && iap->Initialized()) {
                return;
            }
            Run("wait 0.5");
        }
        FAIL() << "purchasing never started";
    }
    // The watch-an-ad tile of the front store, or null.
    static core::ShopItemAd* AdTile() {
        const core::Popup* store = core::PopupManager::Instance()->FrontPopup();
        return store != nullptr && store->GetObject().Name() == core::PopupStore::TEMPLATE
                   ? store->GetObject().GetComponentInChildren<core::ShopItemAd>()
                   : nullptr;
    }
    static std::string AdTileText() {
        const core::ShopItemAd* tile = AdTile();
        return tile != nullptr && tile->_info ? tile->_info->GetText() : "";
    }
    // The reward overlay claimed with a tap in the middle of the screen, as a player would.
    void ClaimTheReward() {
        for (int tries = 0; tries < 20 && core::RewardClaim::Find() != nullptr; ++tries) {
            const engine::PixelSize size = GetParam().size;
            Run("tap " + std::to_string(size.width / 2) + " " + std::to_string(size.height / 2));
            Run("wait 0.5");
        }
        ASSERT_EQ(core::RewardClaim::Find(), nullptr) << "the reward overlay stays up";
    }
};

TEST_P(StoreScreensJourney, TheShortAndFullStoreAPurchaseTheHomePageAndOffline) {
    // Two days and a few hours before the store's timed offers end, so that their countdowns read as a player sees
    // them in their last days.
    constexpr std::int64_t OFFERS_END = 1806451200;
    SetClocks(OFFERS_END - 2 * 86400 - 5 * 3600);
    LaunchHomeAfterTheFirstEpisode();
    UntilProducts();

    Tap("Gems");
    ASSERT_EQ(Front(), "PopupStore");
    Picture("store-short");
    const int shortTiles = Tiles();
    EXPECT_GT(shortTiles, 0);

    // A pack bought through the purchase sheet: the confirmation opens over the store, and the gems arrive.
    const int gems = core::App::GetGame()->Gems();
    Tap("gems_1");
    Picture("purchase-sheet");
    Tap("Buy");
    Run("wait 1");
    EXPECT_EQ(Front(), "PopupPurchaseConfirm");
    Picture("purchase-confirm");
    Tap("Ok");
    EXPECT_EQ(Front(), "PopupStore") << "the store stays open under the confirmation";
    EXPECT_EQ(core::App::GetGame()->Gems(), gems + 100);

    SwipeUp();
    Picture("store-short-scrolled");
    Tap("More offers");
    EXPECT_GT(Tiles(), shortTiles) << "the full store lists the packs that are not in the base store";
    Picture("store-full");
    SwipeUp();
    SwipeUp();
    Picture("store-full-scrolled");
    Tap("Close");
    EXPECT_EQ(Front(), "");

    // The home store page fills itself; while it shows, the gems counter opens no second store.
    Tap("Store");
    Picture("home-store-page");
    const auto* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->IsStorePageOpen());
    const engine::Object& page = *runner->bookPreviewCanvas->storePage;
    EXPECT_EQ(static_cast<int>(page.GetComponentsInChildren<core::ShopItemUI>().size()), shortTiles)
        << "the page is the short store";
    Tap("Gems");
    EXPECT_EQ(Front(), "") << "the store page is the store";

    // Offline the store has nothing to sell.
    Tap("Home");
    Run("network off");
    Tap("Gems");
    ASSERT_EQ(Front(), "PopupStore");
    EXPECT_EQ(Tiles(), 0);
    Picture("store-offline");
}

// The tile follows the home's watch-ad button: the ads of the chain while it is free, its popup on a tap, and the
// button's countdown once an ad is watched, until the next chain is free again.
TEST_P(StoreScreensJourney, TheWatchAdTileOpensTheAdPopupAndCountsDownAfterAnAd) {
    realClock = true;
    LaunchHomeAfterTheFirstEpisode();
    UntilProducts();
    Run("until Free!");
    const engine::Ref<engine::Object>& watchAd = core::HomeWatchAdButton::Button();
    ASSERT_TRUE(watchAd && watchAd->ActiveInHierarchy());
    ASSERT_TRUE(core::HomeRewardedAd::ItemInShop() && core::HomeRewardedAd::AdEnabled());

    Tap("Gems");
    ASSERT_EQ(Front(), "PopupStore");
    ASSERT_NE(AdTile(), nullptr);
    EXPECT_EQ(AdTileText(), "3 Ad(s) Left");
    Picture("store-watch-ad");

    Tap("ads");
    ASSERT_EQ(Front(), "PopupWatchAd");
    Picture("store-watch-ad-popup");
    Run("wait 1");
    Run("tap Watch video");
    Run("until Simulated rewarded ad");
    Run("tap Watch");
    Run("wait 0.5");
    ClaimTheReward();
    Run("until x10");
    Run("back");
    Run("wait 1");
    ASSERT_EQ(Front(), "PopupStore") << "the store stays under the watch-ad popup";
    EXPECT_EQ(AdTileText().rfind("00:14:", 0), 0U) << AdTileText();
    Picture("store-watch-ad-countdown");
    Tap("ads");
    EXPECT_EQ(Front(), "PopupStore") << "a tap while the tile counts down does nothing";

    // The home store page sells the same tile, counting down with the button.
    Tap("Close");
    Tap("Store");
    const auto* runner = core::RunnerLibrary::GetInstance();
    ASSERT_NE(runner, nullptr);
    const auto* pageTile = runner->bookPreviewCanvas->storePage->GetComponentInChildren<core::ShopItemAd>();
    ASSERT_NE(pageTile, nullptr);
    EXPECT_EQ(pageTile->_info->GetText().rfind("00:14:", 0), 0U) << pageTile->_info->GetText();
    Picture("home-store-page-watch-ad");

    Tap("Home");
    Tap("Gems");
    Run("clock 900");
    Run("wait 1");
    EXPECT_EQ(AdTileText(), "3 Ad(s) Left") << "the next chain is free";
}

INSTANTIATE_TEST_SUITE_P(Phones, StoreScreensJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
