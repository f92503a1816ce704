// The store's screens by taps, on a narrow, a common and a wide phone: the short store from the gems counter, the
// full store behind its more-offers button, a pack bought through the purchase sheet and its confirmation, the
// home store page, and the store offline. A picture of each goes to build/pictures/store.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "economy/store/IAP.h"
#include "economy/store/PopupStore.h"
#include "economy/store/ShopItemUI.h"
#include "engine/scene/Object.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";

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
};

TEST_P(StoreScreensJourney, TheShortAndFullStoreAPurchaseTheHomePageAndOffline) {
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

INSTANTIATE_TEST_SUITE_P(Phones, StoreScreensJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
