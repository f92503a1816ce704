/*
 * Exercises application start-up and the services that hang off it: the kept root object, the
 * active runner, event routing, the loading overlay and local notifications. Start-up is reached
 * either by adding a runner and letting a frame pass or by calling App::Startup directly. The
 * tests then drive time with Frames and Seconds, because starting, destroying and closing take
 * effect over frames and not within the call.
 */
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/app/LocalNotifications.h"
#include "core/app/Runner.h"
#include "core/profile/Game.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Scene.h"
#include "tests/core/popups/PopupFixture.h"

namespace core::testing {
namespace {

using AppStartupTest = PopupTest;

// Two empty types are enough for the typed lookups to tell which runner is active.
class HomeRunner : public Runner {};
class StoryRunner : public Runner {};

int RootsNamed(engine::World& world, std::string_view name) {
    int count = 0;
    // An entry of the root list can be null, so it is tested before its name is read.
    for (const auto& root : world.KeptScene().Roots()) {
        count += root && root->Name() == name ? 1 : 0;
    }
    return count;
}

TEST_F(AppStartupTest, TheRootObjectIsMadeOnceAndEachRunnerBecomesTheActiveOne) {
    engine::Object& home = engine::Object::Create("Home");
    auto& homeRunner = home.AddComponent<HomeRunner>();
    Frames(1);
    EXPECT_EQ(App::GetRunner(), &homeRunner);
    ASSERT_NE(App::main(), nullptr);
    CoreMain* main = App::main();
    EXPECT_EQ(RootsNamed(world, "CoreInstance"), 1) << "kept across scenes";
    EXPECT_NE(App::language(), nullptr);
    EXPECT_EQ(App::T("yes"), "Yes") << "the localisation table loaded";
    EXPECT_NE(PopupManager::Instance(), nullptr) << "the runner's start made the popup layer";

    engine::Object& story = engine::Object::Create("Story");
    auto& storyRunner = story.AddComponent<StoryRunner>();
    Frames(1);
    EXPECT_EQ(App::main(), main) << "a second start-up makes nothing new";
    EXPECT_EQ(RootsNamed(world, "CoreInstance"), 1);
    EXPECT_EQ(App::Runner<StoryRunner>(), &storyRunner);
    EXPECT_EQ(App::Runner<HomeRunner>(), nullptr);
    // TryGetRunner writes through its argument: asHome goes in pointing at a live HomeRunner and
    // comes out null, because the active runner is a StoryRunner.
    HomeRunner* asHome = &homeRunner;
    EXPECT_FALSE(App::TryGetRunner(asHome));
    EXPECT_EQ(asHome, nullptr);

    engine::Destroy(App::main()->GetObject());
    // Lets the destruction finish before the next runner starts and has to build the root again.
    Frames(1);
    engine::Object::Create("Again").AddComponent<HomeRunner>();
    Frames(1);
    EXPECT_NE(App::main(), nullptr) << "a lost root object is built again";
    EXPECT_EQ(RootsNamed(world, "CoreInstance"), 1);
}

TEST_F(AppStartupTest, RunnersLogClicksAndLeaveEventsToTheScenesThatKnowThem) {
    engine::Object& home = engine::Object::Create("Home");
    home.AddComponent<HomeRunner>();
    const CoreEvent click{"play", "book", engine::Ref<engine::Object>(home)};
    EXPECT_FALSE(SendClick(click));
    // The click is written to the log as JSON with the sender given by its object's name, although
    // SendClick returned false.
    EXPECT_TRUE(Logged(R"(CLICK:
{"eventName":"play","eventCode":"book","sender":"Home"})"));
    EXPECT_FALSE(SendEvent(CoreEvent{"somethingElse", "", {}}));
    EXPECT_TRUE(Game::GetOutlets().showStore) << "the application brings the store up";
    // Start-up filled this outlet. It is emptied to see the event go unanswered, then replaced by
    // a counter.
    Game::GetOutlets().showStore = nullptr;
    EXPECT_FALSE(SendEvent(CoreEvent{"showStore", "gemsClick", {}})) << "without a store nobody answers";
    int opened = 0;
    Game::GetOutlets().showStore = [&](std::function<void()> onClose) {
        ++opened;
        // A store opened through the event gets an empty onClose, so a showStore outlet must test
        // the function before calling it.
        EXPECT_FALSE(onClose);
    };
    EXPECT_TRUE(SendEvent(CoreEvent{"showStore", "gemsClick", {}}));
    EXPECT_FALSE(SendEvent(CoreEvent{"ShowStore", "gemsClick", {}})) << "the name is compared exactly";
    // Still 1: "ShowStore" differs from "showStore" by one capital and did not reach the outlet.
    EXPECT_EQ(opened, 1);
}

TEST_F(AppStartupTest, TheLoadingOverlayClosesAfterItsWaitUnlessShownAgain) {
    App::Startup();
    EXPECT_FALSE(App::IsLoading());
    App::ShowLoading(false);
    Seconds(0.2);
    EXPECT_FALSE(App::IsLoading()) << "closing an overlay that is not up leaves it down";

    App::ShowLoading(true);
    EXPECT_TRUE(App::IsLoading());
    Seconds(0.5);
    App::ShowLoading(false);
    auto* animator = App::net()->canvasLoader->GetComponent<engine::motion::Animator>();
    ASSERT_NE(animator, nullptr);
    // The close flag is set within the ShowLoading(false) call, but IsLoading stays true until the
    // closing has played: still up after three frames, down 0.1 seconds later.
    EXPECT_TRUE(animator->GetBool("close"));
    Frames(3);
    EXPECT_TRUE(App::IsLoading()) << "it plays its closing first";
    Seconds(0.1);
    EXPECT_FALSE(App::IsLoading());

    // Shown again while its closing runs, it stays up for the new operation.
    App::ShowLoading(true);
    Seconds(0.3);
    App::HideLoadingFast();
    // The fast variant closes through the same animator, run at double speed.
    EXPECT_FLOAT_EQ(animator->speed, 2);
    Frames(1);
    App::ShowLoading(true);
    EXPECT_FALSE(animator->GetBool("close"));
    // Longer than the closing took above, so a closing that had not been called off would have
    // brought the overlay down by now.
    Seconds(0.5);
    EXPECT_TRUE(App::IsLoading());
    App::HideLoadingFast();
    Seconds(0.1);
    EXPECT_FALSE(App::IsLoading());
}

// Remembers what the application scheduled and cancelled.
struct Notices : LocalNotifications {
    bool Init() override { return true; }
    void Send(std::int64_t delay, std::string_view title, std::string_view) override {
        // Joins title and delay into one string, such as "We miss you!@86400", so that one
        // comparison covers both. The body is not kept.
        sent.push_back(std::string(title) + "@" + std::to_string(delay));
    }
    void CancelAllNotifications() override { ++cancelled; }
    std::vector<std::string> sent;
    int cancelled = 0;
};

TEST_F(AppStartupTest, PausingSchedulesTheTicketsNoticeAndTheReminderAndResumingCancelsThem) {
    host.SetEnvironment("SUNVARA_PASS_PHRASE", "Gq7Lm2Xr9Tv4Bn8Kc3Wz6Hp1Ys5Df0Ja");
    Notices notices;
    App::SetLocalNotifications(&notices);
    App::Startup();
    Game* game = App::GetGame();
    ASSERT_NE(game, nullptr);
    // True stands for pausing, which schedules notices; false stands for resuming, which cancels
    // them.
    App::UpdateLocalNotifications(true);
    EXPECT_EQ(notices.sent, std::vector<std::string>{"We miss you!@86400"}) << "full tickets: the reminder only";
    App::UpdateLocalNotifications(false);
    EXPECT_EQ(notices.cancelled, 1);

    // Only the list is cleared. The cancelled count runs on through the test, which is why it is
    // expected to be 2 at the end.
    notices.sent.clear();
    // One ticket below full starts recovery, so the next pause sends a tickets notice ahead of the
    // reminder.
    game->TicketsAdd(-1, "");
    App::UpdateLocalNotifications(true);
    ASSERT_EQ(notices.sent.size(), 2u);
    EXPECT_EQ(notices.sent[0].substr(0, notices.sent[0].find('@')), "Your tickets are full!");
    // The text after the '@' is the delay. It depends on the recovery time, so it is held to a
    // lower bound and not to an exact number.
    EXPECT_GT(std::stoll(notices.sent[0].substr(notices.sent[0].find('@') + 1)), 10);

    notices.sent.clear();
    Game::SetNotifications(false);
    App::UpdateLocalNotifications(true);
    EXPECT_TRUE(notices.sent.empty());
    EXPECT_EQ(notices.cancelled, 2) << "notifications off: everything cancelled";
    // The application holds a plain pointer to a local object, so it must let go of it before the
    // test returns.
    App::SetLocalNotifications(nullptr);
}

}  // namespace
}  // namespace core::testing
