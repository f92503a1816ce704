// Seasonal gifts: which gifts of a remote list are kept and offered when, the claim that pays once and is
// remembered for good, and the downloaded popup design that shows a gift and claims it through the reward overlay.
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "economy/rewards/RewardClaim.h"
#include "economy/seasonal/PopupSeasonalGift.h"
#include "economy/seasonal/SeasonalGift.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

// The design that Gift() names unless a test writes its own entry.
constexpr std::string_view DESIGN = "SeasonalGift_VillaYear";

class SeasonalGiftTest : public CloudTest {
protected:
    SeasonalGiftTest() {
        // The popup designs arrive with the downloaded popups.
        assets.Mount(std::make_shared<engine::FolderSource>(
            "popups",
            std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "packages" / "game" / "popups" / "builtin"));
        StartUp();
    }
    // The gifts are held in static state, which would otherwise reach the next test.
    ~SeasonalGiftTest() override { SeasonalGift::CleanInstance(); }

    std::int64_t Now() const { return host.NowSeconds(); }
    // One gift of the list, as the remote value writes it.
    static std::string Gift(std::string_view key, std::string_view fields = {},
                            std::string_view gifts = R"([{"key": "gems", "quantity": 1500}])") {
        // Doubled braces stand for single ones in the format. The separator is written only when
        // there are extra fields, as a comma before the closing brace would make the JSON invalid.
        // Gift("a", "\"EndTS\": \"5\"") ends in the gifts list followed by , "EndTS": "5"}.
        return fmt::format(R"({{"Key": "{}", "Prefab": "{}", "Gifts": {}{}{}}})", key, DESIGN, gifts,
                           fields.empty() ? "" : ", ", fields);
    }
    static std::string List(const std::vector<std::string>& gifts) {
        // The entries are joined as they are, without quoting, so the text "null" becomes a real
        // null entry.
        return fmt::format(R"({{"popups": [{}]}})", fmt::join(gifts, ", "));
    }
    // Folds "no gifts held" and "none open now" into an empty list. Tests that need to tell them
    // apart call AnyAvailable themselves.
    std::vector<std::string> Available() { return SeasonalGift::AnyAvailable().value_or(std::vector<std::string>{}); }
    // Null both when no popup is in front and when the one in front is of another type.
    PopupSeasonalGift* Front() { return dynamic_cast<PopupSeasonalGift*>(PopupManager::Instance()->FrontPopup()); }
};

TEST_F(SeasonalGiftTest, OnlyValidUnclaimedGiftsAreKeptAndOnlyThoseOpenNowAreOffered) {
    // Set before the list is loaded, because claimed gifts are dropped while loading and not when
    // they are asked for.
    Profile().SetSeasonalGifts("xmas2024");
    const std::string now = std::to_string(Now());
    const std::string later = std::to_string(Now() + 60);
    SeasonalGift::LoadJson(List({
        Gift("always"),
        Gift("started", R"("StartTS": ")" + now + R"(", "EndTS": ")" + later + R"(")"),
        Gift("future", R"("StartTS": ")" + later + R"(")"),
        Gift("ending", R"("EndTS": ")" + now + R"(")"),
        Gift("badtime", R"("StartTS": "soon")"),
        Gift("xmas"),  // part of a claimed key, so claimed
        Gift("", ""),
        R"({"Key": "noprefab", "Prefab": ""})",
        Gift("unknownitem", "", R"([{"key": "pearls", "quantity": 3}])"),
        Gift("emptyitem", "", R"([{"key": "", "quantity": 3}])"),
        "null",
        Gift("nogifts", "", "null"),
    }));
    // The start belongs to the window and the end does not: "started" begins at this very second
    // and is offered, "ending" ends at it and is not. A gift without times is open at any moment,
    // and one whose gifts are null is still offered.
    EXPECT_EQ(Available(), (std::vector<std::string>{"always", "started", "nogifts"}));
    EXPECT_EQ(SeasonalGift::Prefab("future"), std::string(DESIGN)) << "held, for later";
    EXPECT_EQ(SeasonalGift::Prefab("ending"), std::string(DESIGN));
    for (const char* dropped : {"badtime", "xmas", "noprefab", "unknownitem", "emptyitem"}) {
        EXPECT_EQ(SeasonalGift::Prefab(dropped), std::nullopt) << dropped;
    }
    // Unlike the check against claimed keys, where part of a key is enough.
    EXPECT_EQ(SeasonalGift::Prefab("alway"), std::nullopt) << "a key is looked up exactly";
    EXPECT_TRUE(Logged("soon"));

    // The host advances in milliseconds, so this is the 60 seconds that "later" lies ahead. At
    // exactly that moment "started" ends and "future" begins.
    host.Advance(60 * 1000);
    EXPECT_EQ(Available(), (std::vector<std::string>{"always", "future", "nogifts"})) << "one window closes, one opens";
}

TEST_F(SeasonalGiftTest, AListWithNothingLeftLeavesNoGiftsAndSaysWhy) {
    SeasonalGift::LoadJson(List({Gift("summer")}));
    SeasonalGift::LoadJson("");
    SeasonalGift::LoadJson("{}");
    EXPECT_EQ(Available(), std::vector<std::string>{"summer"}) << "an empty value keeps the gifts held";

    // One entry has an empty key and the other no prefab, so both are dropped and the list counts
    // as invalid. Unlike an empty value, it replaces the gifts held before.
    SeasonalGift::LoadJson(List({Gift(""), R"({"Key": "x"})"}));
    EXPECT_EQ(SeasonalGift::AnyAvailable(), std::nullopt);
    EXPECT_TRUE(Logged("SeasonalGifts config is not valid: {\"popups\""));

    // Claimed keys are kept as one comma-separated text. A list emptied by them is well formed, so
    // it gets a message of its own.
    Profile().SetSeasonalGifts("summer,winter");
    SeasonalGift::LoadJson(List({Gift("summer"), Gift("winter")}));
    EXPECT_EQ(SeasonalGift::AnyAvailable(), std::nullopt);
    EXPECT_TRUE(Logged("Seasonal gifts are already claimed"));

    SeasonalGift::LoadJson(List({Gift("spring")}));
    // Text that breaks off drops "spring" too, whereas "" and "{}" above left the held gift in
    // place.
    SeasonalGift::LoadJson("{\"popups\": [");
    EXPECT_EQ(SeasonalGift::AnyAvailable(), std::nullopt) << "a list that cannot be read leaves none";
}

TEST_F(SeasonalGiftTest, AClaimPaysOnceAndTheKeyStaysInTheProfile) {
    // With a key already stored, the claim below also has to put in the comma.
    Profile().SetSeasonalGifts("spring");
    SeasonalGift::LoadJson(List({Gift("summer", "", R"([{"key": "gems", "quantity": 300}, {"key": "lives",
                                                         "quantity": 2}])"),
                                 Gift("autumn")}));
    const int gems = Profile().Gems();
    const int tickets = Profile().Tickets();
    SeasonalGift::Claim("summer");
    // The first claim removes the gift, so this one finds nothing to pay. The empty key is ignored
    // as well: neither adds to the profile's text or to the amounts.
    SeasonalGift::Claim("summer");
    SeasonalGift::Claim("");
    EXPECT_EQ(Profile().Gems(), gems + 300);
    // An entry with the key "lives" is paid into the profile's tickets.
    EXPECT_EQ(Profile().Tickets(), tickets + 2);
    EXPECT_EQ(Profile().SeasonalGifts(), "spring,summer");
    EXPECT_EQ(Available(), std::vector<std::string>{"autumn"});
    EXPECT_EQ(SeasonalGift::Gifts("summer"), std::nullopt) << "forgotten once claimed";
}

TEST_F(SeasonalGiftTest, TheDesignShowsOneOrTwoGiftsAndAPackCellOnlyForAnItemThatIsNoGems) {
    // "500" is the text the design itself carries, so it marks a label that was not filled. One
    // gift fills only the first label. With two, the second label takes the gems wherever they
    // stand in the list: 2000 comes second and shows as "2,000". When both are gems, it takes the
    // first, 100, and the pack cell stays hidden.
    const struct Case {
        std::string gifts;
        bool one;
        bool two;
        std::string gems;
        std::string gems2;
        std::optional<std::string> cell;  // the two-gift layout's pack cell's item; nothing when it is hidden
    } cases[] = {
        {R"([{"key": "gems", "quantity": 1500}])", true, false, "1,500", "500", std::nullopt},
        {R"([{"key": "lives", "quantity": 3}, {"key": "gems", "quantity": 2000}])", false, true, "500", "2,000",
         "lives"},
        {R"([{"key": "gems", "quantity": 100}, {"key": "gems", "quantity": 200}])", false, true, "500", "100",
         std::nullopt},
    };
    for (const Case& test : cases) {
        SeasonalGift::LoadJson(List({Gift("gift", "", test.gifts)}));
        ASSERT_TRUE(PopupSeasonalGift::Show("gift", nullptr)) << test.gifts;
        PopupSeasonalGift* popup = Front();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->oneGift->ActiveSelf(), test.one) << test.gifts;
        EXPECT_EQ(popup->twoGift->ActiveSelf(), test.two) << test.gifts;
        EXPECT_EQ(popup->gemsQuantity->GetText(), test.gems) << test.gifts;
        EXPECT_EQ(popup->gemsQuantity2->GetText(), test.gems2) << test.gifts;
        // The pack cell belongs to the two-gift layout, so its state is left unchecked when that
        // layout is hidden.
        if (test.two) {
            EXPECT_EQ(popup->customGift->GetObject().ActiveSelf(), test.cell.has_value()) << test.gifts;
        }
        if (test.cell) {
            EXPECT_EQ(popup->customGift->refData.key, *test.cell);
        }
        // Destroyed instead of closed: a claim would record the key "gift", and the next case,
        // which uses the same key, would then be dropped on loading.
        engine::Destroy(popup->GetObject());
        Seconds(0.1);
    }
}

TEST_F(SeasonalGiftTest, AGiftWithoutADesignShowsNothingAndStaysAvailable) {
    SeasonalGift::LoadJson(
        List({R"({"Key": "lost", "Prefab": "NoSuchDesign"})", R"({"Key": "wrong", "Prefab": "PopupInfo"})"}));
    // Two different failures give the same answer: "lost" is held but its prefab does not exist,
    // while "unknown" is not in the list. Prefab names are not checked on loading, so both listed
    // gifts remain available.
    EXPECT_FALSE(PopupSeasonalGift::Show("lost", nullptr));
    EXPECT_FALSE(PopupSeasonalGift::Show("unknown", nullptr));
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_EQ(Available(), (std::vector<std::string>{"lost", "wrong"}));
}

// Whatever else reaches the popup while the overlay shows (the back key, a tap outside, a second tap on its button),
// the gift is paid and the popup closed once.
TEST_F(SeasonalGiftTest, OnceAClaimHasBegunNoButtonClaimsAgain) {
    SeasonalGift::LoadJson(List({Gift("summer")}));
    int hidden = 0;
    ASSERT_TRUE(PopupSeasonalGift::Show("summer", [&] { ++hidden; }));
    Seconds(0.5);
    PopupSeasonalGift* popup = Front();
    ASSERT_NE(popup, nullptr);
    const int gems = Profile().Gems();
    // Opens the overlay only. The popup stays alive beneath it, and the calls below still go to
    // it.
    popup->OnPopupPanelButtonClick("claim", nullptr);
    RewardClaim* overlay = RewardClaim::Find();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(PopupManager::CloseFront()) << "the back key still reaches the popup under the overlay";
    // Both buttons are tried because "close" claims too, as the test with the empty gift shows.
    popup->OnPopupPanelButtonClick("claim", nullptr);
    popup->OnPopupPanelButtonClick("close", nullptr);
    EXPECT_EQ(RewardClaim::Find(), overlay) << "no second overlay";
    EXPECT_EQ(Profile().Gems(), gems) << "nothing is paid before the overlay closes";
    // Lets the reveal finish first, because the overlay ignores a tap while its items are still
    // arriving.
    Seconds(3);
    overlay->OnClick();
    Seconds(2);
    EXPECT_EQ(RewardClaim::Find(), nullptr);
    EXPECT_EQ(Profile().Gems(), gems + 1500);
    // The callback given to Show runs once for the whole exchange, despite the extra presses
    // above.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Profile().SeasonalGifts(), "summer");
    EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(SeasonalGiftTest, AGiftWithNothingInItIsRecordedAndClosesAtOnce) {
    SeasonalGift::LoadJson(List({Gift("empty", "", "[]")}));
    int hidden = 0;
    ASSERT_TRUE(PopupSeasonalGift::Show("empty", [&] { ++hidden; }));
    Seconds(0.5);
    // With nothing to reveal there is no overlay to wait for, so the callback has run and the key
    // is recorded by the time this call returns. Recording it keeps the empty gift from being
    // offered again.
    Front()->OnPopupPanelButtonClick("close", nullptr);
    EXPECT_EQ(RewardClaim::Find(), nullptr);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Profile().SeasonalGifts(), "empty");
}

TEST_F(SeasonalGiftTest, ADesignShownForDebuggingClaimsNothing) {
    PopupSeasonalGift::ShowDebug("");
    EXPECT_TRUE(Logged("Prefab name not valid: "));
    EXPECT_FALSE(PopupManager::ShowingPopup());

    SeasonalGift::LoadJson(List({Gift("summer")}));
    // Takes the name of a design, not the key of a gift, so the popup is tied to no entry even
    // though "summer" uses the same design.
    PopupSeasonalGift::ShowDebug(DESIGN);
    Seconds(0.5);
    PopupSeasonalGift* popup = Front();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->debug);
    EXPECT_EQ(popup->gemsQuantity->GetText(), "500") << "filled with nothing: the design as it stands";
    // In debug mode the claim button just closes the popup: no overlay opens and "summer" stays
    // unclaimed.
    popup->OnPopupPanelButtonClick("claim", nullptr);
    Seconds(1);
    EXPECT_EQ(RewardClaim::Find(), nullptr);
    EXPECT_FALSE(PopupManager::ShowingPopup());
    EXPECT_EQ(Available(), std::vector<std::string>{"summer"});
}

}  // namespace
}  // namespace core::testing
