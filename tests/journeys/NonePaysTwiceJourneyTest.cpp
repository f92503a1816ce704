// No reward pays twice, and none is lost, whatever the player does while it is being paid: across the seasonal
// gift, the spin wheel, a quest tile, an operator's inbox message and the daily prize, each collect button is tapped
// twice, the back key is pressed under the reward overlay, and the game is killed while the overlay shows and
// launched again; at the end the device's clock is set back. After every launch the gems and tickets in the profile
// on the disk must have risen by exactly what the claims since were worth. On a narrow, a common and a wide phone;
// the pictures go to build/pictures/none-pays-twice.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "economy/inbox/Inbox.h"
#include "economy/inbox/InboxItemPanel.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/Quest.h"
#include "economy/quests/QuestItemPanel.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/spinwheel/SpinWheel.h"
#include "engine/scene/Object.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::int64_t DAY = 86'400;
// 2026-06-01 12:00 UTC, inside the window of the seasonal gift the backend serves.
constexpr std::int64_t NOON = 1'780'315'200;

// What each claim is worth in gems and tickets.
struct Worth {
    int gems;
    int tickets;
};
// The remote values' seasonal gift.
constexpr std::string_view GIFT_POPUP = "SeasonalGift_VillaYear";
constexpr std::string_view GIFT_BUTTON = "Open my gift";
constexpr Worth GIFT = {500, 3};
// The first tier of turning heads.
constexpr Worth QUEST = {15, 0};
// The operators' message.
constexpr Worth MESSAGE = {40, 3};
// The built-in calendar's first day.
constexpr Worth FIRST_DAY = {10, 0};

// The wheel's six prizes.
bool IsAPrizeOfTheWheel(Worth worth) {
    for (const std::string_view name : {"1gem", "2gems", "5gems", "1ticket", "5tickets", "5gems5tickets"}) {
        Worth prize = {0, 0};
        for (const core::GameItem& item : core::SpinWheel::GetGameItems(name)) {
            (item.type() == core::GameItemType::gems ? prize.gems : prize.tickets) += item.quantity;
        }
        if (prize.gems == worth.gems && prize.tickets == worth.tickets) {
            return true;
        }
    }
    return false;
}

class NonePaysTwiceJourney : public PhoneJourney {
protected:
    NonePaysTwiceJourney() : PhoneJourney("none-pays-twice") {
        quietGifts = false;
        quietSpinWheel = false;
    }

    std::string Front() { return Popup().value_or(""); }
    // The home's start-up popups come 1.5 s after it starts, once the server time is known.
    void Home() {
        Arrive(HOME);
        Run("wait 3");
    }
    void Relaunch() {
        Launch();
        Home();
    }
    bool Overlay() { return core::RewardClaim::Find() != nullptr; }

    // The counts on the disk have risen by exactly that since the last check.
    void ExpectPaid(Worth worth, std::string_view what) {
        const Counters now = DiskCounters("phone");
        EXPECT_EQ(now.gems, paid.gems + worth.gems) << what;
        EXPECT_EQ(now.tickets, paid.tickets + worth.tickets) << what;
        paid = now;
    }
    // The two wrong moves under the reward overlay: the back key, and a second tap where the collect button was.
    void PressBackUnderTheOverlay() {
        ASSERT_TRUE(Overlay());
        Run("back");
        Run("wait 0.3");
        Run("back");
        Run("wait 0.5");
    }
    // The game is killed while the overlay shows: nothing of the claim is paid, nothing is lost.
    void KillMidClaim(std::string_view what) {
        ASSERT_TRUE(Overlay()) << what;
        Kill();
        ExpectPaid({0, 0}, std::string(what) + ", killed while its overlay showed");
        Relaunch();
    }
    // Two taps a moment apart where the button of that name is; the second may find it gone or disabled.
    void DoubleTap(std::string_view name) {
        const base::Json screen = Run("screen");
        for (const base::Json& button : screen["buttons"].Items()) {
            if (button.GetString("name") == name) {
                const std::string tap = base::Format("tap {0} {1}", button["x"].AsInt64(), button["y"].AsInt64());
                Run(tap);
                Run("wait 0.1");
                Run(tap);
                return;
            }
        }
        ADD_FAILURE() << "no button " << name << " in " << screen["buttons"].Dump();
    }
    void DoubleTapAt(const engine::Object& object) {
        const engine::Vec2 at = PixelOf(object, windowSize);
        const std::string tap = base::Format("tap {0} {1}", std::lround(at.x), std::lround(at.y));
        Run(tap);
        Run(tap);
        Run("wait 1");
    }

    template <class Tile, class Match>
    Tile* FindTile(Match match) {
        core::MobilePanel* panel = HomePhone();
        if (panel == nullptr) {
            return nullptr;
        }
        for (Tile* tile : panel->GetObject().template GetComponentsInChildren<Tile>()) {
            if (tile->GetObject().ActiveInHierarchy() && match(*tile)) {
                return tile;
            }
        }
        return nullptr;
    }
    core::QuestItemPanel* QuestTile() {
        return FindTile<core::QuestItemPanel>(
            [](const core::QuestItemPanel& tile) { return tile.Status().strCategory == "turnhead"; });
    }
    core::InboxItemPanel* MessageTile() {
        return FindTile<core::InboxItemPanel>([](const core::InboxItemPanel&) { return true; });
    }
    void OpenPhoneOn(std::string_view tab) {
        Run("tap InboxTab");
        Run("wait 1");
        Run("tap " + std::string(tab));
        Run("wait 1");
    }

    Counters paid;
};

TEST_P(NonePaysTwiceJourney, DoubleTapsTheBackKeyAKillAndAClockSetBackPayEachClaimOnce) {
    Launch();
    Arrive("6_Narrative");
    core::App::GetGame()->PlayerNameSet("sunvara_6", "Rosa");
    core::App::GetGame()->Save(true, true);
    Run("wait 2");
    Quit();
    SetClocks(NOON);
    paid = DiskCounters("phone");

    // The seasonal gift greets the first visit home; its button is tapped twice, the back key pressed twice under
    // its overlay, and the game killed there. It greets again and pays once.
    Relaunch();
    ASSERT_EQ(Front(), GIFT_POPUP);
    Run("tap " + std::string(GIFT_BUTTON));
    Run("tap " + std::string(GIFT_BUTTON));
    Run("wait 0.5");
    PressBackUnderTheOverlay();
    Picture("gift-overlay");
    KillMidClaim("the gift");
    ASSERT_EQ(Front(), GIFT_POPUP) << "the gift killed mid-claim is offered again";
    Run("tap " + std::string(GIFT_BUTTON));
    Run("wait 0.5");
    ASSERT_TRUE(CollectReward());
    EXPECT_EQ(Front(), "");
    Quit();
    ExpectPaid(GIFT, "the gift");

    // The next visit the wheel opens by itself. The spin button is tapped twice and the back key pressed while it
    // turns and under its overlay; the game is killed there.
    Relaunch();
    ASSERT_EQ(Front(), "PopupSpinWheel");
    Run("wait 3");
    DoubleTap("SpinButton");
    Run("wait 0.5");
    Run("back");
    for (int wait = 0; wait < 60 && !Overlay(); ++wait) {
        Run("wait 0.25");
    }
    PressBackUnderTheOverlay();
    Picture("spin-overlay");
    // The spin is recorded as it starts, so that a kill cannot draw again: the prize not yet shown is forfeit.
    KillMidClaim("the free spin");
    EXPECT_FALSE(core::SpinWheel::IsThereFreeSpin()) << "a kill gives no second free draw";
    Quit();
    ExpectPaid({0, 0}, "the free spin after the kill");

    // The day's ad spin, watched to its end, pays once.
    Relaunch();
    Run("tap SpinWheelButton");
    Run("until PopupSpinWheel");
    Run("wait 3");
    Run("tap SpinButton");
    Run("until Simulated rewarded ad");
    Run("tap Watch");
    for (int wait = 0; wait < 60 && !Overlay(); ++wait) {
        Run("wait 0.25");
    }
    PressBackUnderTheOverlay();
    ASSERT_TRUE(CollectReward());
    Quit();
    const Counters spun = DiskCounters("phone");
    const Worth prize = {spun.gems - paid.gems, spun.tickets - paid.tickets};
    EXPECT_TRUE(IsAPrizeOfTheWheel(prize)) << prize.gems << " gems and " << prize.tickets << " tickets";
    ExpectPaid(prize, "the ad spin");

    // A quest step, as the story's command adds it, and an operator's message: each collect button tapped twice,
    // the back key under the overlay, a kill, then collected.
    WriteInboxMessage("phone", base::Json::Parse(R"({"uid": "sorry-for-the-rain", "creationTS": 1780300000,
        "text": {"en": "Sorry about the rain. Here's something for the wait."},
        "rewards": [{"key": "gems", "quantity": 40}, {"key": "lives", "quantity": 3}]})"));
    Relaunch();
    ASSERT_TRUE(core::Quest::Instance()->OnEventAdd(core::Quest::Category::turnhead, 1));
    Run("wait 4");
    Quit();
    ExpectPaid({0, 0}, "the quest step");
    Relaunch();
    OpenPhoneOn("PhoneQuestTab");
    ASSERT_NE(QuestTile(), nullptr);
    ASSERT_TRUE(QuestTile()->bttCollect->ActiveInHierarchy());
    DoubleTapAt(*QuestTile()->bttCollect);
    PressBackUnderTheOverlay();
    Picture("quest-overlay");
    KillMidClaim("the quest");
    OpenPhoneOn("PhoneQuestTab");
    ASSERT_NE(QuestTile(), nullptr);
    ASSERT_TRUE(QuestTile()->bttCollect->ActiveInHierarchy()) << "the tier killed mid-claim is still to collect";
    DoubleTapAt(*QuestTile()->bttCollect);
    ASSERT_TRUE(CollectReward());
    Quit();
    ExpectPaid(QUEST, "the quest");
    EXPECT_EQ(DiskQuest("phone", "turnhead_tier"), 1);

    Relaunch();
    OpenPhoneOn("PhoneInboxTab");
    ASSERT_NE(MessageTile(), nullptr);
    DoubleTapAt(*MessageTile()->bttCollect);
    PressBackUnderTheOverlay();
    Picture("message-overlay");
    KillMidClaim("the message");
    OpenPhoneOn("PhoneInboxTab");
    ASSERT_NE(MessageTile(), nullptr) << "the message killed mid-claim is still in the inbox";
    DoubleTapAt(*MessageTile()->bttCollect);
    ASSERT_TRUE(CollectReward());
    Quit();
    ExpectPaid(MESSAGE, "the message");

    // The server's next day brings the daily prize, while the device's clock stands three days behind.
    SetClocks(NOON + DAY, -3 * DAY);
    Relaunch();
    ASSERT_EQ(Front(), "PopupDailyPrize");
    // Its overlay collects by itself after a moment: the back key and the kill come at once.
    Run("tap " + core::App::T("dailyPrizesClaim"));
    Run("tap " + core::App::T("dailyPrizesClaim"));
    Run("back");
    Picture("daily-overlay");
    KillMidClaim("the daily prize");
    ASSERT_EQ(Front(), "PopupDailyPrize") << "the prize killed mid-claim is offered again";
    Run("tap " + core::App::T("dailyPrizesClaim"));
    Run("wait 0.3");
    ASSERT_TRUE(CollectReward());
    Quit();
    ExpectPaid(FIRST_DAY, "the daily prize");

    // The device's clock set back further, or on by a day and back: nothing of it comes again.
    for (const std::int64_t shift : {-5 * DAY, DAY, -2 * DAY}) {
        SetClocks(TrustedNowSeconds(), shift);
        Relaunch();
        EXPECT_NE(Front(), "PopupDailyPrize") << shift;
        EXPECT_NE(Front(), GIFT_POPUP) << shift;
        Quit();
        ExpectPaid({0, 0}, base::Format("the device's clock moved by {0} s", shift));
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, NonePaysTwiceJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
