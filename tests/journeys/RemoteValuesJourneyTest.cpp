// The remote values reach their owners in the running game. Those that tune the wardrobe's prices, the daily
// prizes, the story's A/B variants and the test that opens the whole wardrobe of "sunvara_5" agree with the built-in
// data as the build serves them, and a value the operator changes arrives at the next launch; every other value that
// is handed out or pulled, changed by the operator, is the one its owner holds.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/closet/Closet.h"
#include "avatars/closet/ClosetConfig.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/profile/ABTests.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "economy/ads/EndEpisodeAd.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/SceneChangeAd.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/seasonal/SeasonalGift.h"
#include "economy/spinwheel/SpinWheel.h"
#include "economy/store/ShopConfig.h"
#include "home/banners/Banners.h"
#include "services/cloud/FirebaseManager.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view HOME = "2_MyLibrary";
// The book's evening dress that costs gems, and what the book's own information asks for it.
constexpr std::string_view DRESS = "eveningwear.2";
constexpr int BOOK_PRICE = 25;

int FirstDayGems() {
    const auto days = core::DailyPrizes::Instance()->Prizes();
    return days.empty() || days.front().empty() ? -1 : days.front().front().quantity;
}

class RemoteValuesJourney : public Journey {};

// A value the operator changes: the build's text with one piece of it replaced, and what its owner then holds.
struct Change {
    std::string_view name;
    std::string_view from;
    std::string_view to;
    std::function<bool()> arrived;
};

bool BannerLinksTo(std::string_view url) {
    const core::Banners::BannersConfig* config = core::Banners::Config();
    if (config == nullptr || !config->banners) {
        return false;
    }
    for (const auto& banner : *config->banners) {
        if (banner && banner->url == url) {
            return true;
        }
    }
    return false;
}

int FirstQuantity(const std::vector<core::GameItem>& items) {
    return items.empty() ? -1 : items.front().quantity;
}

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"game_config", R"("maxLives": 2)", R"("maxLives": 4)", [] { return core::Config::TicketsMaxAmount() == 4; }},
        {"shop_config", R"("tag": "remote")", R"("tag": "operator")",
         [] {
             const core::ShopConfig* shop = core::ShopConfig::Instance();
             return shop != nullptr && shop->Data() != nullptr && shop->Data()->tag == "operator";
         }},
        {"special_offers", R"("quantity": 600)", R"("quantity": 650)",
         [] {
             const core::SpecialOffer::Item offer = core::SpecialOffer::Find("special_weekend");
             return offer != nullptr && FirstQuantity(offer->content) == 650;
         }},
        // A gift of a new name: the journey counts the build's own gifts as claimed.
        {"seasonal_gifts", R"("Key": "villa_year_one")", R"("Key": "operator_gift")",
         [] {
             const auto gifts = core::SeasonalGift::Gifts("operator_gift");
             return gifts && FirstQuantity(*gifts) == 500;
         }},
        {"initial_values", R"("gems": 50)", R"("gems": 60)", [] { return core::InitialValues::Gems() == 60; }},
        {"home_rewarded_ad", R"("cooldown": 900)", R"("cooldown": 960)",
         [] { return core::HomeRewardedAd::GetCooldown() == 960; }},
        {"scene_change_ad", R"("startScene": 3)", R"("startScene": 4)",
         [] {
             const auto* profile = core::SceneChangeAd::SelectedProfile();
             return profile != nullptr && profile->startScene == 4;
         }},
        {"banners", "https://sunvara.app/community", "https://sunvara.app/operator",
         [] { return BannerLinksTo("https://sunvara.app/operator"); }},
        {"end_episode_ad", R"("adNumber": 1)", R"("adNumber": 2)", [] { return core::EndEpisodeAd::ShowAnotherAd(1); }},
        // The values their owners pull when they need them.
        {"spin_wheel", R"("spinswithads": 2)", R"("spinswithads": 5)",
         [] { return core::SpinWheel::GetSpinsWithAds() == 5; }},
        {"prompt_next_season", "true", "false", [] { return !core::FirebaseManager::GetPromptNextSeason(); }},
        {"test_ab", "A", "B", [] { return core::App::GetGame()->test_ab() == "B"; }},
    };
    return changes;
}

TEST_F(RemoteValuesJourney, TheServedValuesAgreeWithTheBuiltInDataAndAChangedOneArrivesAtTheNextLaunch) {
    LaunchHomeAfterTheFirstEpisode();
    // The wardrobe's prices are those of the book being played.
    core::App::SetBook(std::string(BOOK));
    EXPECT_EQ(core::ClosetConfig::GetPrice(DRESS), BOOK_PRICE) << "the wardrobe's prices arrived, as the book has them";
    ASSERT_NE(core::DailyPrizes::Instance(), nullptr);
    EXPECT_EQ(FirstDayGems(), 10) << "the daily prizes arrived, as the built-in week has them";
    EXPECT_TRUE(core::App::GetGame()->ABNarrative().Contains("6")) << "the story tests arrived and were kept";
    EXPECT_EQ(core::ABTests::AB_Narrative(6, 2), "") << "no episode plays a variant";
    EXPECT_FALSE(core::ABTests::AB_S5UnlockAllCloset()) << "the served test leaves the wardrobe as it is";
    // The one value whose absence reads as false: served on, it is on (the other test sees it switched off).
    EXPECT_TRUE(core::FirebaseManager::GetPromptNextSeason()) << "the next-season prompt arrived";
    Quit();

    ServeRemoteValue("closet_config", R"({"sunvara_6": {"closetPrices": {"eveningwear.2": 30}}})");
    ServeRemoteValue("daily_prizes", R"({"enabled": true, "days": [[{"key": "gems", "quantity": 40}]]})");
    ServeRemoteValue("ab_narrative", R"({"6": {"3": "B "}})");
    ServeRemoteValue("ab_s5_unlock_all_closet", R"({"enabled": true})");
    Launch();
    Arrive(HOME);
    core::App::SetBook(std::string(BOOK));
    EXPECT_EQ(core::Closet::GetPrice(DRESS, BOOK), 30);
    EXPECT_EQ(FirstDayGems(), 40);
    EXPECT_EQ(core::ABTests::AB_Narrative(6, 3), "b");
    EXPECT_EQ(At(core::App::GetGame()->ABNarrative(), {"6", "3"}).Dump(), R"("B ")") << "the profile keeps it";
    EXPECT_TRUE(core::ABTests::AB_S5UnlockAllCloset());
    EXPECT_TRUE(core::App::GetGame()->ABS5UnlockAllCloset()) << "the profile keeps it";
}

TEST_F(RemoteValuesJourney, EveryOtherValueTheOperatorChangesIsTheOneItsOwnerHolds) {
    for (const Change& change : Changes()) {
        const std::string served = ServedRemoteValue(change.name);
        ASSERT_NE(served.find(change.from), std::string::npos) << change.name << " serves " << served;
        ServeRemoteValue(change.name, base::ReplaceAll(served, change.from, change.to));
    }
    LaunchHomeAfterTheFirstEpisode();
    for (const Change& change : Changes()) {
        EXPECT_TRUE(change.arrived()) << change.name << " with " << change.to;
    }
}

}  // namespace
}  // namespace journeys::testing
