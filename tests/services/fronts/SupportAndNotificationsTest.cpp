/*
 * Checks the support screens and the local notifications through scripted services that record
 * what they are asked to do. Most tests use the fronts fixture, where both have already been set
 * up when the test body begins, so they first look at what that set-up left behind. The restart
 * tests build on the plain core fixture instead: they put the scripted service and the stored
 * record in place themselves, then call Init. The stored record is compared as raw JSON text,
 * because that text is what passes from one launch to the next.
 */
#include "base/Files.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/host/Preferences.h"
#include "services/notifications/LocalNotification.h"
#include "services/support/HelpshiftManager.h"
#include "tests/services/fronts/FrontsFixture.h"

namespace core::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SupportTest = FrontsTest;

// The order of calls matters: the conversation is opened before the backend starts, when there is
// no user id, and the questions page after it, when "anon-1" is known.
TEST_F(SupportTest, TheSupportScreensCarryThePlayersIdOnceThereIsOne) {
    ASSERT_EQ(support->installs.size(), 1u);
    EXPECT_EQ(support->installs[0].config.at("enableLogging"), "false");
    EXPECT_EQ(support->installs[0].config.at("enableInAppNotification"), "false");
    HelpshiftManager::ShowConversation();
    StartBackend();
    HelpshiftManager::ShowFAQs();
    ASSERT_EQ(support->shown.size(), 2u);
    EXPECT_EQ(support->shown[0].first, "conversation");
    EXPECT_FALSE(support->shown[0].second.has_value()) << "no user id yet: no configuration";
    EXPECT_EQ(support->shown[1].first, "faq");
    // Must stop the test on failure, since the next line reads through the optional.
    ASSERT_TRUE(support->shown[1].second.has_value());
    EXPECT_EQ(support->shown[1].second->at("userId"), "anon-1");
}

// The component added second must neither replace the instance nor install again, so the install
// count stays at 1.
TEST_F(SupportTest, ASecondSupportFrontLeavesTheFirstInCharge) {
    HelpshiftManager* first = HelpshiftManager::instance();
    engine::Object::Create("Another").AddComponent<HelpshiftManager>();
    EXPECT_EQ(HelpshiftManager::instance(), first);
    EXPECT_EQ(support->installs.size(), 1u);
}

TEST_F(SupportTest, SupportIsInstalledWithTheDeploymentsSettingsAndWarnsWithoutThem) {
    EXPECT_TRUE(Logged("HelpshiftManager: the deployment has no helpshift/appId"));
    EXPECT_TRUE(Logged("HelpshiftManager: the deployment has no helpshift/domainName"));
    // The missing settings only cause warnings; the install still goes ahead, with an empty id.
    EXPECT_EQ(support->installs[0].appId, "");

    DeploymentConfigAsset shipped;
    const auto text =
        base::ReadFile(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content/builtin/build/DeploymentConfig.json");
    ASSERT_TRUE(text && shipped.LoadFromJson(*text));
    for (const char* id : {"production", "dev"}) {
        // Writes the shipped environment straight into the current deployment, where the support
        // front created below finds its settings.
        ASSERT_TRUE(shipped.TryGetEnvironment(id, DeploymentAccessor::Current().environment)) << id;
        // The old front has to go first. While it exists, a new one leaves it in charge and
        // installs nothing, and the checks would read the old install. The step gives the removal
        // time to take effect.
        engine::Destroy(*HelpshiftManager::instance());
        Step(1);
        // The warnings from the fixture's own install are still in the log and would make the last
        // check of this round fail.
        lines->clear();
        engine::Object::Create("Support").AddComponent<HelpshiftManager>();
        ASSERT_FALSE(support->installs.empty());
        EXPECT_FALSE(support->installs.back().appId.empty()) << id;
        EXPECT_FALSE(support->installs.back().domain.empty()) << id;
        // This beginning is shared by both warnings, so one check covers the id and the domain.
        EXPECT_FALSE(Logged("HelpshiftManager: the deployment has no")) << id;
    }
}

class NotificationsTest : public FrontsTest {
protected:
    std::string Stored() const { return preferences.GetString("QORM2_PREFS_NOTIFICATIONS"); }
};

// Setting up cancels everything once even though no ids were stored, and writes the empty list.
TEST_F(NotificationsTest, TheStartRegistersTheChannelAndCancelsWhatAnEarlierRunLeft) {
    ASSERT_EQ(notifications->channels.size(), 1u);
    EXPECT_EQ(notifications->channels[0].id, "Sunvara");
    EXPECT_EQ(notifications->channels[0].description, "Sunvara Notifications");
    EXPECT_EQ(notifications->channels[0].importance, 4);
    EXPECT_EQ(notifications->cancelAlls, 1);
    EXPECT_EQ(Stored(), R"({"items":[]})");
}

TEST_F(NotificationsTest, ScheduledIdsAreRememberedUntilEverythingIsCancelled) {
    LocalNotification::Send(600, "Tickets", "Full again");
    LocalNotification::Send(86400, "Come back", "Your story waits");
    // The scripted service hands out 101 and then 102; the record keeps them in the order of
    // sending.
    EXPECT_EQ(Stored(), R"({"items":[101,102]})");
    const auto& first = notifications->scheduled.at(101);
    // The delay is in seconds from now, so 600 means ten minutes ahead.
    EXPECT_EQ(first.fireTime, host.NowSeconds() + 600);
    EXPECT_EQ(first.smallIcon, "notify_icon_small");
    EXPECT_EQ(first.largeIcon, "notify_icon_big");
    LocalNotification::CancelAllNotifications();
    EXPECT_EQ(Stored(), R"({"items":[]})");
    // The remembered ids are cancelled one by one, in stored order, and the record is emptied as
    // well.
    EXPECT_THAT(notifications->cancelled, ElementsAre(101, 102));
    EXPECT_THAT(notifications->scheduled, IsEmpty());
}

TEST_F(NotificationsTest, ARefusedNotificationLeavesTheRememberedIdsAsTheyWere) {
    LocalNotification::Send(60, "One", "body");
    notifications->refuseSchedule = true;
    LocalNotification::Send(60, "Two", "body");
    // The first id survives and the refused notification adds nothing, not even a placeholder.
    EXPECT_EQ(Stored(), R"({"items":[101]})");
    EXPECT_TRUE(Logged("Unable to send notification:Two"));
}

TEST_F(NotificationsTest, TheApplicationSchedulesOnPauseAndCancelsOnResume) {
    App::UpdateLocalNotifications(true);
    EXPECT_EQ(notifications->scheduled.size(), 1u) << "the reminder; tickets are full";
    // 1440 minutes of 60 seconds are 86400 seconds, so the reminder fires one day after the pause.
    EXPECT_EQ(notifications->scheduled.begin()->second.fireTime, host.NowSeconds() + 1440 * 60);
    App::UpdateLocalNotifications(false);
    EXPECT_THAT(notifications->scheduled, IsEmpty());
}

// A world of its own: what a new launch reads of what the earlier one stored.
class NotificationsRestartTest : public CoreTest {};

TEST_F(NotificationsRestartTest, AnUnreadableStoredRecordStartsEmptyAndAMissingChannelFailsQuietly) {
    auto& services = sdk::GetServices();
    services.notifications = std::make_unique<ScriptedNotifications>();
    // A plain pointer into an object that the services own. It dangles once the service is reset
    // further down, so it is not used after that.
    auto* fake = static_cast<ScriptedNotifications*>(services.notifications.get());
    preferences.SetString("QORM2_PREFS_NOTIFICATIONS", "{not json");
    // Text that cannot be parsed does not make the start fail: it counts as an empty list, and
    // nothing is cancelled.
    EXPECT_TRUE(LocalNotification::Init());
    EXPECT_THAT(LocalNotification::storedNotifications().items, IsEmpty());
    EXPECT_THAT(fake->cancelled, IsEmpty());

    services.notifications.reset();
    LocalNotification::Send(10, "x", "y");
    // The expected text is the empty list that Init wrote over the unreadable one; Send without a
    // service does not touch it.
    EXPECT_EQ(preferences.GetString("QORM2_PREFS_NOTIFICATIONS"), R"({"items":[]})") << "left as it was";
}

TEST_F(NotificationsRestartTest, AStoredRecordIsCancelledAtTheStart) {
    auto& services = sdk::GetServices();
    services.notifications = std::make_unique<ScriptedNotifications>();
    auto* fake = static_cast<ScriptedNotifications*>(services.notifications.get());
    preferences.SetString("QORM2_PREFS_NOTIFICATIONS", R"({"items":[7,9]})");
    // The first start fails at the channel and must leave the stored ids alone. The second start
    // then still finds 7 and 9, and the exact match at the end shows that they were cancelled once
    // over both attempts.
    fake->refuseChannel = true;
    EXPECT_FALSE(LocalNotification::Init());
    EXPECT_TRUE(Logged("[E] Unable to create Channel"));
    fake->refuseChannel = false;
    EXPECT_TRUE(LocalNotification::Init());
    EXPECT_THAT(fake->cancelled, ElementsAre(7, 9));
}

}  // namespace
}  // namespace core::testing
