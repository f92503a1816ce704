/*
 * Tests how the lives counter refills tickets with time, shows its countdown or infinite mark, and
 * passes a tap on to the store. The refill tests set a ticket count and the origin the running
 * interval is measured from, build a counter with MakeMark(), move the fake clock, then read both
 * the profile and the texts. Where a case loads no config of its own, they count on a maximum of 2
 * tickets and an interval of 120 minutes.
 */
#include <string>
#include <vector>

#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "economy/lives/LivesMark.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {
namespace {

constexpr std::int64_t MINUTE = 60;

// A profile and a lives counter with its count, countdown, infinite mark and button, on the fake host's clock.
class LivesMarkTest : public ProfileTest {
protected:
    LivesMarkTest() { AddDefaultProfile(); }

    std::int64_t Now() const { return host.NowSeconds(); }
    // A negative age stores 0, an origin never set, which the refill treats as long enough ago to
    // fill the count.
    void SetTickets(int count, std::int64_t originAgo) {
        game.SetTickets(count);
        game.SetTicketsOriginTS(originAgo < 0 ? 0 : Now() - originAgo);
    }
    // The root stays inactive while the component is added and wired, so the mark first goes
    // active with all four references in place. Each call points the fixture's fields at the new
    // counter; a test that needs an earlier one must keep its own pointer.
    LivesMark& MakeMark() {
        engine::Object& root = engine::Object::Create("LivesMark");
        lives = &engine::Object::Create("Lives", &root).AddComponent<engine::ui::Text>();
        timer = &engine::Object::Create("Timer", &root).AddComponent<engine::ui::Text>();
        infinite = &engine::Object::Create("Infinite", &root);
        button = &engine::Object::Create("Button", &root).AddComponent<engine::ui::Button>();
        root.SetActive(false);
        auto& mark = root.AddComponent<LivesMark>();
        mark.m_lives = engine::Ref<engine::ui::Text>(*lives);
        mark.m_timer = engine::Ref<engine::ui::Text>(*timer);
        mark.m_infinite = engine::Ref<engine::Object>(*infinite);
        mark.m_button = engine::Ref<engine::ui::Button>(*button);
        root.SetActive(true);
        Frames(1);
        return mark;
    }
    // Moves the clock and lets the countdowns tick.
    void Later(std::int64_t seconds) {
        host.Advance(seconds * 1000);
        Frames(31);
    }

    Game& game = StartProfile();
    engine::ui::Text* lives = nullptr;
    engine::ui::Text* timer = nullptr;
    engine::Object* infinite = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(LivesMarkTest, ARefreshCreditsTheWholeIntervalsElapsedUpToTheMaximumAndKeepsTheRemainder) {
    // With 0 tickets and 130 minutes gone, one interval of 120 is credited and 10 minutes stay on
    // the origin; the 110 left read "2 H.". With a maximum of 4 and an interval of 30, 70 minutes
    // turn 1 ticket into 3 and leave 20:00. At the maximum the origin moves to now and the
    // countdown is empty. A configured maximum of 0 gives the same result as 2.
    const struct Case {
        const char* config;
        int count;
        std::int64_t originAgo;  // seconds; below zero for an origin never set
        int shown;
        std::int64_t originAfter;  // seconds before now
        const char* countdown;
    } cases[] = {
        {"{}", 0, 250 * MINUTE, 2, 0, ""},
        {"{}", 1, 130 * MINUTE, 2, 0, ""},
        {"{}", 0, 130 * MINUTE, 1, 10 * MINUTE, "2 H."},
        {"{}", 1, 119 * MINUTE, 1, 119 * MINUTE, "01:00"},
        {"{}", 0, -1, 2, 0, ""},
        {"{}", 2, 30 * MINUTE, 2, 0, ""},
        {R"({"Lives": {"maxLives": 0}})", 0, 250 * MINUTE, 2, 0, ""},
        {R"({"Lives": {"maxLives": 4, "minutesToRecover": 30}})", 1, 70 * MINUTE, 3, 10 * MINUTE, "20:00"},
    };
    for (const Case& test : cases) {
        Config::UpdateConfigRemote(test.config);
        SetTickets(test.count, test.originAgo);
        LivesMark& mark = MakeMark();
        const auto where = ::testing::Message() << test.config << " " << test.count << " " << test.originAgo;
        EXPECT_EQ(game.Tickets(), test.shown) << where;
        EXPECT_EQ(lives->GetText(), std::to_string(test.shown)) << where;
        EXPECT_EQ(game.TicketsOriginTS(), Now() - test.originAfter) << where;
        EXPECT_EQ(timer->GetText(), test.countdown) << where;
        // The mark goes before the next case, so that no old counter is on screen while new
        // tickets are set.
        engine::Destroy(mark.GetObject());
        Frames(1);
    }
}

TEST_F(LivesMarkTest, TheCountdownTurnsToMinutesUnderAnHourAndItsEndAddsTheTicket) {
    SetTickets(0, 130 * MINUTE);
    MakeMark();
    ASSERT_EQ(timer->GetText(), "2 H.");
    Later(51 * MINUTE);
    EXPECT_EQ(timer->GetText(), "59:00");
    EXPECT_EQ(lives->GetText(), "1");
    Later(59 * MINUTE - 1);
    EXPECT_EQ(timer->GetText(), "00:01");
    EXPECT_EQ(lives->GetText(), "1") << "not before its moment";
    Later(1);
    EXPECT_EQ(lives->GetText(), "2");
    EXPECT_EQ(timer->GetText(), "");
    EXPECT_EQ(game.TicketsOriginTS(), Now());

    // A spend from full starts the next countdown at once.
    game.TicketsAdd(-1, "episode");
    EXPECT_EQ(lives->GetText(), "1");
    // A whole interval of 120 minutes reads "3 H." where 110 read "2 H.": the text is the whole
    // hours left plus one.
    EXPECT_EQ(timer->GetText(), "3 H.");
}

TEST_F(LivesMarkTest, InfiniteLivesShowTheirMarkAndCountdownUntilTheirEnd) {
    SetTickets(0, 10 * MINUTE);
    MakeMark();
    game.SetInfiniteTicketsTS(Now() + 90);
    EXPECT_TRUE(infinite->ActiveSelf());
    EXPECT_FALSE(lives->GetObject().ActiveSelf());
    EXPECT_EQ(timer->GetText(), "01:30");
    game.TicketsAdd(-1, "episode");
    // The count was set to 0 and 10 minutes earn nothing, so this 2 comes from the infinite
    // period, which brings the count to the maximum.
    EXPECT_EQ(game.Tickets(), 2) << "infinite lives are not spent";

    Later(89);
    EXPECT_EQ(timer->GetText(), "00:01");
    EXPECT_TRUE(infinite->ActiveSelf());
    host.Advance(1000);
    Frames(31);  // within half a second
    EXPECT_FALSE(infinite->ActiveSelf());
    EXPECT_TRUE(lives->GetObject().ActiveSelf());
    EXPECT_EQ(lives->GetText(), "2");
    EXPECT_EQ(timer->GetText(), "");
}

TEST_F(LivesMarkTest, TwoCountersOnScreenCreditAnIntervalOnce) {
    SetTickets(0, 10 * MINUTE);
    MakeMark();
    const engine::ui::Text* first = lives;
    MakeMark();
    // Each counter refreshes on the ticket change the other's refill raises.
    Later(115 * MINUTE);
    // 10 and 115 minutes make 125, one interval and 5 over. Crediting it once per counter would
    // give 2 tickets.
    EXPECT_EQ(game.Tickets(), 1);
    EXPECT_EQ(first->GetText(), "1");
    EXPECT_EQ(lives->GetText(), "1");
    EXPECT_EQ(game.TicketsOriginTS(), Now() - 5 * MINUTE) << "the remainder is kept";
    EXPECT_EQ(timer->GetText(), "2 H.");
}

// The base runner, which opens the store, telling what it was sent.
class HeardRunner : public Runner {
public:
    // The sender part is empty when there is none. The event must still reach the base, or no
    // store would open.
    bool OnEvent(const CoreEvent& event) override {
        heard.push_back(event.eventName + "/" + event.eventCode + "/" + (event.sender ? event.sender->Name() : ""));
        return Runner::OnEvent(event);
    }
    std::vector<std::string> heard;
};

TEST_F(LivesMarkTest, ATapAsksTheActiveRunnerForTheStore) {
    auto& runner = engine::Object::Create("Runner").AddComponent<HeardRunner>();
    int opened = 0;
    Game::GetOutlets().showStore = [&](std::function<void()> onClose) {
        ++opened;
        // The store is asked for with no callback to run at its close.
        EXPECT_FALSE(onClose);
    };
    MakeMark();
    button->Click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(runner.heard, std::vector<std::string>{"showStore/gemsClick/LivesMark"});
}

}  // namespace
}  // namespace core::testing
