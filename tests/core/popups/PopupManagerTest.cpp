/*
 * Checks the popup layer's stack: which popup is in front, which wait or are hidden, and when
 * listeners hear that popups are showing. Popups come from small templates through Plain or are
 * built by hand under the manager's object, then pass through Show and Done. A popup animates in,
 * idles and animates out, and close requests and button tags reach it only while it is the idle
 * front one. Showing collects what the layer raises, so a test can compare the whole sequence.
 */
#include "core/popups/PopupBackground.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Scene.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

using State = Popup::State;

// Records what the layer tells its listeners.
struct Showing {
    std::vector<bool> raised;
    void Listen(PopupManager& manager) {
        // Values are kept in the order raised and repeats are not merged, so a surplus or missing
        // notification changes the list.
        manager.OnShowingPopups.Subscribe([this](bool showing) { raised.push_back(showing); });
    }
};

// Remembers the tags its buttons send.
class TagPopup : public Popup {
public:
    // Recording a tag does not close the popup, so one instance can take several tags and still be
    // in front.
    void OnPopupPanelButtonClick(const std::string& tag, PopupButton*) override { tags.push_back(tag); }
    std::vector<std::string> tags;
};

TEST_F(PopupTest, APopupOnTopHidesTheOneBelowUntilItIsDone) {
    Showing showing;
    showing.Listen(Manager());
    Popup& first = Plain("First");
    PopupManager::Show(&first);
    EXPECT_EQ(first.GetState(), State::AnimatingIn);
    Seconds(0.5);
    EXPECT_EQ(first.GetState(), State::Idle);
    EXPECT_TRUE(Manager().IsShowingPopups());

    Popup& second = Plain("Second");
    PopupManager::Show(&second);
    // The change of front happens within the Show call, and both animations then run side by side.
    EXPECT_EQ(first.GetState(), State::AnimatingOut);
    EXPECT_EQ(Manager().FrontPopup(), &second) << "the second comes in while the first goes";
    EXPECT_EQ(second.GetState(), State::AnimatingIn);
    Seconds(0.5);
    // Hidden is not done: the first popup is inactive but still in the stack, and that is how Done
    // on the second can bring it back without another Show.
    EXPECT_FALSE(Shown(first)) << "kept in the stack, deactivated";
    EXPECT_EQ(Manager().FrontPopup(), &second);
    EXPECT_EQ(second.GetState(), State::Idle);

    bool called = false;
    PopupManager::Done(&second, [&] { called = true; });
    EXPECT_TRUE(called) << "the callback runs as the closing starts";
    EXPECT_EQ(Manager().FrontPopup(), &first);
    Seconds(0.5);
    EXPECT_EQ(first.GetState(), State::Idle);
    EXPECT_TRUE(Manager().IsShowingPopups());
    // A single true covers two popups shown and one closed, because the layer was never empty in
    // between.
    EXPECT_EQ(showing.raised, std::vector<bool>{true}) << "the background stayed up throughout";
}

TEST_F(PopupTest, TheLastPopupTakesTheBackgroundWithItUnlessAnotherComesFirst) {
    Showing showing;
    showing.Listen(Manager());
    Popup& only = Plain("Only");
    // Done destroys the popup, after which the plain reference may not be used. The Ref turns
    // empty and can still be tested.
    const engine::Ref<Popup> onlyRef(only);
    PopupManager::Show(&only);
    Seconds(0.5);
    PopupManager::Done(&only);
    Frames(2);
    EXPECT_TRUE(Manager().IsShowingPopups()) << "the background fades with the popup";
    Seconds(0.5);
    EXPECT_FALSE(Manager().IsShowingPopups());
    EXPECT_EQ(showing.raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(onlyRef) << "done popups are destroyed";

    Popup& again = Plain("Again");
    PopupManager::Show(&again);
    Seconds(0.5);
    PopupManager::Done(&again);
    // Three frames into the closing the background is still fading, which is the moment at which
    // the next popup has to turn it round.
    Frames(3);
    Popup& next = Plain("Next");
    PopupManager::Show(&next);
    Seconds(1);
    EXPECT_TRUE(Manager().IsShowingPopups()) << "the fade reversed";
    // The first pair belongs to the popup closed earlier, and the last true covers both later
    // ones.
    EXPECT_EQ(showing.raised, (std::vector<bool>{true, false, true})) << "no false while the next one came";
}

TEST_F(PopupTest, QueuedPopupsWaitAndOverPreviousPopupsLeaveTheOneBelowShowing) {
    Popup& front = Plain("Front");
    PopupManager::Show(&front);
    // The second argument is the enqueue flag: this popup goes behind the front one and does not
    // take its place.
    Popup& queued = Plain("Queued", true);
    PopupManager::Show(&queued);
    Seconds(0.5);
    EXPECT_EQ(Manager().FrontPopup(), &front);
    EXPECT_FALSE(Shown(queued));

    // With showOverPrevious set, the popup becomes the front one but does not send the one below
    // away.
    Popup& over = Plain("Over", false, true);
    PopupManager::Show(&over);
    Seconds(0.5);
    EXPECT_TRUE(Shown(front)) << "the one beneath stays visible";
    EXPECT_EQ(Manager().FrontPopup(), &over);
    const auto* background = Manager().GetObject().GetComponentInChildren<PopupBackground>();
    ASSERT_NE(background, nullptr);
    // Sibling order decides what covers what. With the front popup at index 3 the background has
    // to be at 2, so that it dims what is beneath and not the popup itself.
    EXPECT_EQ(background->GetObject().SiblingIndex() + 1, over.GetObject().SiblingIndex())
        << "the dimming lies just beneath the front popup";

    PopupManager::Done(&over);
    PopupManager::Done(&front);
    Seconds(0.5);
    EXPECT_EQ(Manager().FrontPopup(), &queued) << "the queued one shows once the others are done";

    Popup& waiting = Plain("Waiting", true);
    const engine::Ref<Popup> waitingRef(waiting);
    PopupManager::Show(&waiting);
    // The popup is dropped while it is still queued. It has no closing to play, so one frame is
    // enough for it to be destroyed, and the front popup is not disturbed.
    PopupManager::Done(&waiting);
    Frames(1);
    EXPECT_FALSE(waitingRef) << "a popup that never showed goes at once";
    EXPECT_EQ(Manager().FrontPopup(), &queued);
}

TEST_F(PopupTest, CloseReachesOnlyAnIdleFrontPopupThatAllowsIt) {
    engine::Object& object = engine::Object::Create("TagPopup", &Manager().GetObject());
    auto& popup = object.AddComponent<TagPopup>();
    PopupManager::Show(&popup);
    EXPECT_FALSE(PopupManager::CloseFront()) << "still animating in";
    Seconds(0.5);
    // The result tells that the request was delivered as a "close" tag. What to do with it is left
    // to the popup, and this one merely records it.
    EXPECT_TRUE(PopupManager::CloseFront());
    EXPECT_EQ(popup.tags, std::vector<std::string>{"close"});
    popup.closeOnBackgroundClicked = false;
    // The popup is idle and in front, so the cleared flag alone makes the request fail.
    EXPECT_FALSE(PopupManager::CloseFront());
    EXPECT_TRUE(PopupManager::ShowingPopup());
}

TEST_F(PopupTest, AReleaseReachesThePopupOnceAndNotAfterItClosed) {
    Manager();
    engine::Object& object = engine::Object::Create("TagPopup", &Manager().GetObject());
    auto& popup = object.AddComponent<TagPopup>();
    engine::Object& buttonObject = engine::Object::Create("Yes", &object);
    auto& button = buttonObject.AddComponent<PopupButton>();
    button.ButtonId = "Yes";
    button.scaleTarget = engine::Ref<engine::Object>(buttonObject);
    PopupManager::Show(&popup);
    Seconds(0.5);

    engine::ui::PointerData press;
    // Both press and release pairs fall before any frame passes, and the tags are read after a
    // short wait. Two entries show that the second release does not replace the first.
    button.OnPointerDown(press);
    button.OnPointerUp(press);
    button.OnPointerDown(press);
    button.OnPointerUp(press);
    Seconds(0.2);
    // The tag is the ButtonId as written, capitals included.
    EXPECT_EQ(popup.tags, (std::vector<std::string>{"Yes", "Yes"})) << "the popup stayed open: both count";

    // A popup that closes on the first tag must not hear the second.
    popup.tags.clear();
    class Closing : public TagPopup {
    public:
        void OnPopupPanelButtonClick(const std::string& tag, PopupButton* from) override {
            // Recorded before Done, so that a second tag would show up in the list even though the
            // popup is already closing.
            TagPopup::OnPopupPanelButtonClick(tag, from);
            PopupManager::Done(this);
        }
    };
    engine::Object& closingObject = engine::Object::Create("Closing", &Manager().GetObject());
    auto& closing = closingObject.AddComponent<Closing>();
    engine::Object& closingButtonObject = engine::Object::Create("Yes", &closingObject);
    auto& closingButton = closingButtonObject.AddComponent<PopupButton>();
    closingButton.ButtonId = "yes";
    closingButton.scaleTarget = engine::Ref<engine::Object>(closingButtonObject);
    PopupManager::Show(&closing);
    Seconds(0.5);
    // Showing the second popup put this button's popup behind it, so the release is dropped. A
    // release is enough to send a tag here, without a press before it.
    button.OnPointerUp(press);
    Seconds(0.2);
    EXPECT_TRUE(popup.tags.empty()) << "a button of a popup that is not in front does nothing";
    closingButton.OnPointerUp(press);
    // Both releases come before the first tag is handled. The first tag then starts the closing,
    // so the second finds a popup that is no longer idle.
    closingButton.OnPointerUp(press);
    Seconds(0.2);
    EXPECT_EQ(closing.tags, std::vector<std::string>{"yes"}) << "the second release met a closing popup";
}

TEST_F(PopupTest, TheQuestBannerCountsAsAPopupButNeverHidesAnOpenOne) {
    Showing showing;
    showing.Listen(Manager());
    Popup& open = Plain("Open");
    PopupManager::Show(&open);
    Seconds(0.5);
    // The first true came from Show. ShowCallback raises another although the state is unchanged,
    // while HideCallback stays silent as long as a popup is open.
    PopupManager::ShowCallback(&open);
    PopupManager::HideCallback(nullptr);
    EXPECT_EQ(showing.raised, (std::vector<bool>{true, true})) << "no false while a popup is open";
    PopupManager::Done(&open);
    Seconds(1);
    PopupManager::HideCallback(nullptr);
    // One false comes from the last popup closing and one from HideCallback, which does raise once
    // the stack is empty.
    EXPECT_EQ(showing.raised, (std::vector<bool>{true, true, false, false}));
}

TEST_F(PopupTest, MissingTemplatesAndNullPopupsAreRefusedQuietly) {
    Manager();
    EXPECT_EQ(PopupManager::CreatePopupFromName("PopupNowhere", true), nullptr);
    EXPECT_TRUE(Logged("Popup not found: PopupNowhere"));
    // A name that leads out of the popup folder gets null as well.
    EXPECT_EQ(PopupManager::CreatePopupFromName("../ui/PopupsUI", false), nullptr);
    PopupManager::Show(nullptr);
    bool called = false;
    PopupManager::Done(nullptr, [&] { called = true; });
    // Done on a null popup drops the callback, so a caller must not count on it to go on.
    EXPECT_FALSE(called);
    EXPECT_FALSE(Manager().IsShowingPopups());
}

TEST_F(PopupTest, TheLayerIsMadeOnceAndKeptAcrossScenes) {
    PopupManager& first = Manager();
    PopupManager::Initialize();
    // The surplus layer is gone after this frame, which leaves one root in the kept scene.
    Frames(1);
    EXPECT_EQ(PopupManager::Instance(), &first) << "a second layer removes itself";
    EXPECT_EQ(world.KeptScene().Roots().size(), 1u);
}

}  // namespace
}  // namespace core::testing
