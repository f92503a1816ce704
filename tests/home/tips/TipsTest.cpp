/*
 * Drives the numbered tips and the two-stage hub tour through simulated time, checking what is
 * shown and what is stored. A tip is asked for by its step, shows when it comes right after the
 * stored count, and raises that count once it has been closed. The tour runs on a small scene
 * built by hand: a hub event finishes the first stage and switches on the second, which takes
 * another event and then panel clicks before it marks the profile and fades the dimming. The tips'
 * count is static state, so the fixture clears it before each test.
 */
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/tips/FTUE.h"
#include "home/tips/FTUE_HUBRestart.h"
#include "home/tips/FTUE_HUBSelect.h"
#include "home/tips/PopupFTUE.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

class TipsTest : public PopupTest {
protected:
    TipsTest() {
        FTUE::ClearSteps();
        Manager();
    }

    // Opens the tip when it is due, as every caller does; null when it is not.
    PopupFTUE* Ask(int step, std::function<void()> onClose = nullptr) {
        // The check has to come first: besides deciding whether the tip is due, it brings the
        // stored count back into memory after a reset. When the tip is not due, onClose is dropped
        // without being called.
        return FTUE::CheckFTUE(step) ? PopupFTUE::Show(step, std::move(onClose)) : nullptr;
    }
    // The first wait lets the tip open before the press, the second lets it go, so the closing
    // callback and the stored count can be checked right after this returns.
    void Close(PopupFTUE& tip, const char* button = "ok") {
        Seconds(0.5);
        tip.OnPopupPanelButtonClick(button, nullptr);
        Seconds(1);
    }
    // The default of -1 keeps "nothing stored yet" apart from a stored 0.
    int Stored() const { return preferences.GetInt(FTUE::FTUEPPrefs, -1); }
};

TEST_F(TipsTest, OnlyTheNextDueTipShowsAndClosingItCountsItOnThisDevice) {
    // Steps 2 and 4 are ahead of their turn, 5 lies past the last tip and -1 is no step. Zero is
    // left out because it has a meaning of its own, tested below.
    for (const int step : {2, 4, 5, -1}) {
        EXPECT_EQ(Ask(step), nullptr) << "step " << step << " before any tip";
    }
    int closed = 0;
    PopupFTUE* tip = Ask(1, [&] { ++closed; });
    ASSERT_NE(tip, nullptr);
    const engine::Transform& placed = tip->panel->GetTransform();
    // Placements are counted from 0 and steps from 1, so step 1 takes positions[0] and step 4
    // takes positions[3].
    const engine::Transform& first = tip->positions[0]->GetTransform();
    EXPECT_EQ(placed.AnchorMin().y, first.AnchorMin().y);
    EXPECT_EQ(placed.AnchoredPosition().y, first.AnchoredPosition().y) << "the panel takes the step's placement";
    EXPECT_NE(tip->body->GetText().find("FTUE_Step_01"), std::string::npos);
    EXPECT_EQ(Stored(), -1) << "a shown tip is not yet seen";
    // Leaving by "close" counts the tip just as "ok" does.
    Close(*tip, "close");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Ask(1), nullptr) << "a seen tip never shows again";

    // Closing each tip makes the next one due: the count goes from 1 to 2, 3 and 4, so this order
    // cannot be changed.
    for (const int step : {2, 3, 4}) {
        tip = Ask(step);
        ASSERT_NE(tip, nullptr) << step;
        EXPECT_NE(tip->body->GetText().find("FTUE_Step_0" + std::to_string(step)), std::string::npos);
        Close(*tip);
    }
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(Ask(5), nullptr) << "there are four tips";
}

TEST_F(TipsTest, TheCountOutlivesALaunchAndStepZeroForgetsItInMemoryOnly) {
    preferences.SetInt(FTUE::FTUEPPrefs, 3);
    ASSERT_TRUE(preferences.Save());
    // A second Preferences object reads the same file from disk, standing for a new launch, so the
    // 3 it finds must have been saved and not just held in memory.
    engine::Preferences relaunched{host.DataFolder() / "preferences.txt"};
    EXPECT_EQ(relaunched.GetInt(FTUE::FTUEPPrefs), 3);

    EXPECT_EQ(Ask(3), nullptr);
    // Only the count in memory drops to 0. The stored 3 stays, which is why step 4, and not step
    // 1, is due below.
    EXPECT_EQ(PopupFTUE::Show(0), nullptr) << "step zero shows nothing";
    EXPECT_EQ(FTUE::CurrentStep(), 0);
    PopupFTUE* tip = Ask(4);
    ASSERT_NE(tip, nullptr) << "the stored count comes back with the next check";
    EXPECT_EQ(tip->panel->GetTransform().AnchoredPosition().y, tip->positions[3]->GetTransform().AnchoredPosition().y);

    // Two taps before it has gone count it once.
    Seconds(0.5);
    tip->OnPopupPanelButtonClick("ok", nullptr);
    tip->OnPopupPanelButtonClick("close", nullptr);
    Seconds(1);
    EXPECT_EQ(Stored(), 4);
}

// The hub tour on a small stage: a dimming, the hub's button, the tips of both stages.
class HubTourTest : public TipsTest {
protected:
    HubTourTest() {
        engine::Object& root = engine::Object::Create("Tour");
        root.AddComponent<engine::ui::Canvas>();
        dimming = &engine::Object::Create("Dimming", &root).AddComponent<engine::ui::Image>();
        hubButton = &engine::Object::Create("HubButton", &root);
        engine::Object& selectObject = engine::Object::Create("Select", &root);
        engine::Object& restartObject = engine::Object::Create("Restart", &root);
        // Switched off before the component is attached, so the second stage stays unstarted until
        // the first hands over to it.
        restartObject.SetActive(false);
        restart = &restartObject.AddComponent<FTUE_HUBRestart>();
        restart->tutorialTipReset1 = &engine::Object::Create("TipReset1", &restartObject);
        restart->tutorialTipReset2 = &engine::Object::Create("TipReset2", &restartObject);
        restart->background = dimming;
        select = &selectObject.AddComponent<FTUE_HUBSelect>();
        select->dayButton = hubButton;
        select->FTUE_SelectDay = &engine::Object::Create("SelectDay", &selectObject);
        select->tutorialTipDay = &engine::Object::Create("TipDay", &selectObject);
        select->nextStep = restart;
        // Both start hidden, so finding the day tip active later proves that the stage showed it.
        select->FTUE_SelectDay->SetActive(false);
        select->tutorialTipDay->SetActive(false);
        game = &engine::Object::Create("CoreInstance").AddComponent<Game>();
        // The stage starts during this frame, so its fields have to be filled in before it.
        Frames(1);
    }

    engine::ui::Image* dimming = nullptr;
    engine::Object* hubButton = nullptr;
    FTUE_HUBSelect* select = nullptr;
    FTUE_HUBRestart* restart = nullptr;
    Game* game = nullptr;
};

TEST_F(HubTourTest, TheTourFollowsTheHubsEventsToItsEnd) {
    // The constructor gives the button no canvas, so this one was added by the stage. It is gone
    // again once the hub opens, and the pointer must not be used after that.
    const auto* lifted = hubButton->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(lifted, nullptr) << "the hub's button is lifted above the dimming";
    EXPECT_TRUE(lifted->OverrideSorting());
    EXPECT_EQ(lifted->Layer(), engine::ui::SortingLayer::Focus) << "above the dimming and every popup";
    EXPECT_TRUE(select->tutorialTipDay->ActiveSelf());

    // The first two rows each get one half of the awaited "HUB", "open" wrong. The third is the
    // very event the second stage takes later, refused here because that stage has not begun.
    const struct {
        FTUE_Runner* runner;
        const char* key;
        const char* value;
        bool taken;
    } ignored[] = {
        {select, "HUB", "close", false},
        {select, "SHOP", "open", false},
        {restart, "HUB", "close", false},  // not started yet
    };
    for (const auto& event : ignored) {
        EXPECT_EQ(event.runner->OnEvent(event.key, event.value), event.taken) << event.key << " " << event.value;
    }

    EXPECT_TRUE(select->OnEvent("HUB", "open"));
    Frames(1);
    EXPECT_EQ(hubButton->GetComponent<engine::ui::Canvas>(), nullptr);
    EXPECT_TRUE(select->isCompleted());
    EXPECT_FALSE(select->GetObject().ActiveSelf()) << "a finished stage goes";
    EXPECT_TRUE(restart->GetObject().ActiveSelf()) << "and hands over";
    EXPECT_TRUE(restart->tutorialTipReset1->ActiveSelf());
    EXPECT_FALSE(restart->tutorialTipReset2->ActiveSelf());
    EXPECT_FALSE(select->OnEvent("HUB", "open")) << "a finished stage takes nothing";

    // Now that the stage runs, the event it refused earlier moves it from its first tip to its
    // second.
    EXPECT_TRUE(restart->OnEvent("HUB", "close"));
    EXPECT_FALSE(restart->tutorialTipReset1->ActiveSelf());
    EXPECT_TRUE(restart->tutorialTipReset2->ActiveSelf());
    // Both clicks come before any time passes, and the profile's mark still ends at 1.
    restart->OnClickPanel();
    restart->OnClickPanel();
    // Long enough for the fade to end; the alpha is compared within 0.001 because it is a floating
    // point value.
    Seconds(0.7);
    EXPECT_EQ(game->FTUE_Restart(), 1) << "the profile remembers the tour";
    EXPECT_TRUE(restart->isCompleted());
    EXPECT_FALSE(restart->GetObject().ActiveSelf());
    EXPECT_NEAR(dimming->GetColor().a, 0, 1e-3) << "the dimming faded out";
}

}  // namespace
}  // namespace core::testing
