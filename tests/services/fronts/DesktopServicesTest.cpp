// The desktop implementations of the fronts' services against a real local backend on the loopback address.
#include <functional>
#include <sstream>

#include "sdk/desktop/DesktopAccounts.h"
#include "sdk/desktop/DesktopAnalytics.h"
#include "sdk/desktop/DesktopAttribution.h"
#include "sdk/desktop/DesktopNotifications.h"
#include "sdk/desktop/DesktopShare.h"
#include "sdk/desktop/DesktopSocialLogin.h"
#include "sdk/desktop/DesktopSupport.h"
#include "sdk/desktop/SimulationSheet.h"
#include "server/Backend.h"
#include "server/Operator.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using namespace sdk::desktop;

// Each test has its own backend, with its folders under the host's root, and reaches it by real
// requests. Answers come in on later frames, so tests wait with Until rather than check right
// after a call.
class DesktopServicesTest : public CoreTest {
protected:
    DesktopServicesTest() {
        std::string error;
        // Started in a statement of its own so that error is filled before the message below reads
        // it. A constructor cannot use the fatal ASSERT checks, hence EXPECT.
        const bool started = backend.Start(error);
        EXPECT_TRUE(started) << error;
    }
    // Runs before the members are destroyed, so the backend stops while the fixture is still
    // whole.
    ~DesktopServicesTest() override { backend.Stop(); }

    // Reads the address of the running backend, so call it only after the start. The clients made
    // from it point at the fixture's http and must not outlive it.
    BackendClientOptions Options() { return {&http, backend.Address(), host.DataFolder(), nullptr, nullptr, {}}; }

    // Steps until the condition holds, letting the backend answer; false after five seconds.
    bool Until(const std::function<bool()>& condition) {
        for (int i = 0; i < 500; ++i) {
            if (condition()) return true;
            // Up to 10 milliseconds for the network, then one frame in which the clients can hand
            // answers to their callbacks. 500 rounds make the five seconds.
            http.Wait(10);
            Frames(1);
        }
        // One last look, as the final frame may have brought the answer.
        return condition();
    }

    // Reads what the backend stored, through the operator's printing, not what a client believes
    // it sent. The output holds one event per line; a line that does not parse is skipped.
    std::vector<base::Json> Events(const std::string& kind) {
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(server::PrintEvents(host.Root() / "backend", kind, out, error)) << error;
        std::vector<base::Json> events;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (auto json = base::Json::TryParse(line)) events.push_back(std::move(*json));
        }
        return events;
    }

    server::Backend backend{{host.Root() / "backend", host.Root() / "packages", host.Root() / "remote", 0}};
};

TEST_F(DesktopServicesTest, AnalyticsEventsAreStoredWithTheirTypedParametersAndThisDevice) {
    auto analytics = MakeDesktopAnalytics(Options());
    const std::string device = analytics->DeviceId();
    EXPECT_EQ(device.size(), 32u);
    // A second client over the same data folder stands for the next launch and must find the same
    // id.
    EXPECT_EQ(MakeDesktopAnalytics(Options())->DeviceId(), device) << "the same across launches";
    analytics->LogEvent("selectChoice", {{"title", std::string("Pool")}, {"gems", std::int64_t{15}}, {"v", 0.5}});
    ASSERT_TRUE(Until([&] { return !Events("analytics").empty(); }));
    // A copy, since the vector that Events returns is gone at the end of the statement.
    const base::Json event = Events("analytics")[0];
    EXPECT_EQ(event.GetString("name"), "selectChoice");
    EXPECT_EQ(event.GetString("device"), device);
    // The parameters may be stored as a text or as an object, so both are brought to text. Finding
    // 15 without quotes then shows that the integer kept its type.
    const std::string params = event["params"].IsString() ? event.GetString("params") : event["params"].Dump();
    EXPECT_NE(params.find("\"gems\":15"), std::string::npos) << params;

    std::string instance;
    analytics->GetInstanceId([&](std::string id) { instance = std::move(id); });
    EXPECT_TRUE(instance.empty()) << "answered on a later frame";
    ASSERT_TRUE(Until([&] { return !instance.empty(); }));
}

TEST_F(DesktopServicesTest, EventsSentInOneFrameAreStoredInTheOrderTheyWereSentAndAStallHoldsNoneBack) {
    auto analytics = MakeDesktopAnalytics(Options());
    // The fault switch is reached through the desktop class, so the pointer is cast to it.
    auto* desktop = static_cast<DesktopAnalytics*>(analytics.get());
    std::vector<std::string> sent;
    // No frame runs between these twelve calls, so nothing but the client's own ordering keeps
    // them in sequence.
    for (int step = 1; step <= 12; ++step) {
        sent.push_back("landmark_" + std::to_string(step));
        analytics->LogEvent(sent.back(), {});
    }
    // All twelve must be stored before the fault is set, so that the stall can touch only the
    // event meant for it.
    ASSERT_TRUE(Until([&] { return Events("analytics").size() == sent.size(); }));
    // Sent while the backend stalls: lost, and the events after it still go.
    desktop->Faults().Set(ClientFault::Stall);
    analytics->LogEvent("stalled", {});
    // Lifted without a frame in between: the fault belongs to the event sent while it was set, not
    // to the next one.
    desktop->Faults().Set(ClientFault::None);
    sent.emplace_back("after_the_stall");
    analytics->LogEvent(sent.back(), {});
    ASSERT_TRUE(Until([&] { return Events("analytics").size() >= sent.size(); }));
    // A few more frames give the stalled event the chance to turn up late. It would then be a
    // fourteenth entry, and the comparison with the thirteen names in sent would fail.
    Frames(5);
    std::vector<std::string> stored;
    for (const base::Json& event : Events("analytics")) {
        stored.push_back(event.GetString("name"));
    }
    EXPECT_EQ(stored, sent);
}

TEST_F(DesktopServicesTest, TheSocialLoginPicksAnAccountWhoseTokenTheBackendAccepts) {
    auto social = MakeDesktopSocialLogin(Options());
    bool started = false;
    social->Start([&] { started = true; }, {});
    ASSERT_TRUE(Until([&] { return started; }));
    ASSERT_TRUE(social->IsStarted());

    std::optional<sdk::LoginResult> result;
    social->LogIn({"public_profile", "email"}, [&](const sdk::LoginResult& answer) { result = answer; });
    const SheetRequest* sheet = ShownSimulationSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title, "Simulated sign-in");
    EXPECT_EQ(sheet->outcomes.back(), "Cancel");
    // Outcomes are answered by index: the accounts come first, from 0, and Cancel is the last.
    ASSERT_TRUE(AnswerSimulationSheet(0));
    ASSERT_TRUE(Until([&] { return result.has_value(); }));
    ASSERT_TRUE(result->accessToken) << result->error;
    EXPECT_FALSE(result->accessToken->userId.empty());
    ASSERT_NE(social->CurrentAccessToken(), nullptr);
    const auto file = host.DataFolder() / "social-session.json";
    // The file holds the login, so the permission bits must be exactly read and write for the
    // owner; one bit for group or others fails the comparison.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Built over the same data folder, so it can know the token only from the session file.
    const auto relaunched = MakeDesktopSocialLogin(Options());
    ASSERT_NE(relaunched->CurrentAccessToken(), nullptr) << "the login outlives the launch";
    EXPECT_EQ(relaunched->CurrentAccessToken()->token, result->accessToken->token);

    auto accounts = MakeDesktopAccounts(Options());
    std::optional<sdk::TaskResult> signedIn;
    // The real proof of the token: the backend must accept it as a credential, not just the
    // client.
    accounts->SignInWithCredential({sdk::CredentialProvider::Facebook, result->accessToken->token, {}, {}},
                                   [&](const sdk::TaskResult& outcome) { signedIn = outcome; });
    ASSERT_TRUE(Until([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(signedIn->Succeeded()) << signedIn->error;

    // Without the reset the old answer would satisfy the next wait at once.
    result.reset();
    social->LogOut();
    social->LogIn({}, [&](const sdk::LoginResult& answer) { result = answer; });
    // With the accounts at 0 to size - 1, the index equal to the size is Cancel.
    ASSERT_TRUE(AnswerSimulationSheet(static_cast<int>(SIMULATED_ACCOUNTS.size())));
    ASSERT_TRUE(Until([&] { return result.has_value(); }));
    EXPECT_TRUE(result->cancelled);
    EXPECT_EQ(social->CurrentAccessToken(), nullptr);
    // A fresh client finds no token either, so the logout also took effect in what is kept between
    // launches.
    EXPECT_EQ(MakeDesktopSocialLogin(Options())->CurrentAccessToken(), nullptr) << "logged out for good";
}

TEST_F(DesktopServicesTest, TheGamesServicesHandTheBackendAServerCodeForThePickedAccount) {
    auto games = MakeDesktopGamesServices(Options());
    std::optional<sdk::SignInStatus> status;
    games->Authenticate([&](sdk::SignInStatus answer) { status = answer; });
    ASSERT_TRUE(AnswerSimulationSheet(1));
    ASSERT_TRUE(Until([&] { return status.has_value(); }));
    EXPECT_EQ(*status, sdk::SignInStatus::Success);
    std::optional<std::string> code;
    // Asked for only after the sign-in has succeeded, and answered through a callback like the
    // rest.
    games->RequestServerSideAccess(false, [&](std::string answer) { code = std::move(answer); });
    ASSERT_TRUE(Until([&] { return code.has_value(); }));
    EXPECT_FALSE(code->empty());

    status.reset();
    games->Authenticate([&](sdk::SignInStatus answer) { status = answer; });
    // Outcome 2 is the cancel entry here, where 1 picked an account.
    ASSERT_TRUE(AnswerSimulationSheet(2));
    ASSERT_TRUE(Until([&] { return status.has_value(); }));
    EXPECT_EQ(*status, sdk::SignInStatus::Canceled);
}

TEST_F(DesktopServicesTest, AttributionEventsAreStoredUnderThePlayerUnlessTheyLimitTheirData) {
    auto attribution = MakeDesktopAttribution(Options());
    attribution->Start({false, false, std::string("instance-7")});
    attribution->SendEvent("spend_tickets", {{"af_price", "1"}});
    // The start and the event are sent back to back, and the stored event already carries the id
    // given to the start.
    ASSERT_TRUE(Until([&] { return Events("attribution").size() == 1; }));
    EXPECT_EQ(Events("attribution")[0].GetString("uid"), "instance-7");
    EXPECT_FALSE(Events("attribution")[0].GetString("device").empty());

    struct Case {
        bool anonymizeUser;
        bool anonymizeFromTermsScreen;
    };
    // Each flag is set alone, so either one by itself must strip both ids. The same instance id is
    // passed as before, which shows that it is held back rather than missing.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        // Earlier events stay stored, so the wait is for one more than now: 2 in the first round,
        // 3 in the second. The newest is then the last one.
        const std::size_t sent = Events("attribution").size() + 1;
        attribution->Start({c.anonymizeUser, c.anonymizeFromTermsScreen, std::string("instance-7")});
        attribution->SendEvent("app_opened", {});
        ASSERT_TRUE(Until([&] { return Events("attribution").size() == sent; }));
        const base::Json event = Events("attribution").back();
        EXPECT_EQ(event.GetString("uid"), "") << c.anonymizeUser;
        EXPECT_EQ(event.GetString("device"), "") << c.anonymizeUser << ": the device id would name the player too";
    }
}

TEST_F(DesktopServicesTest, NotificationsAreKeptReadableAndTheFaultSwitchMakesTheDeviceRefuse) {
    auto notifications = MakeDesktopNotifications();
    notifications->RegisterChannel({"Sunvara", "Sunvara", "Sunvara Notifications", 4});
    const int id = notifications->Schedule({"Sunvara", "Tickets", "Full", "small", "big", 1000});
    // at() throws for an unknown id, so this also checks that Schedule returned the key under
    // which the notification is kept.
    EXPECT_EQ(notifications->Scheduled().at(id).title, "Tickets");
    notifications->CancelAll();
    EXPECT_TRUE(notifications->Scheduled().empty());
    notifications->Faults().Set(ClientFault::Fail);
    // The refusal reaches the caller as an exception, so code that schedules has to be ready for
    // one.
    EXPECT_THROW(notifications->Schedule({}), std::runtime_error);
}

TEST_F(DesktopServicesTest, TheSupportSheetSaysWhichPlayerSupportWouldSee) {
    auto support = MakeDesktopSupport();
    support->ShowConversation(sdk::SupportConfig{{"userId", "anon-3"}});
    const SheetRequest* sheet = ShownSimulationSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title, "Simulated customer support");
    // Searches for the id alone, which leaves the wording around it free to change.
    EXPECT_NE(sheet->body.find("anon-3"), std::string::npos);
    EXPECT_TRUE(AnswerSimulationSheet(0));
}

TEST_F(DesktopServicesTest, TheShareSheetShowsTheTextOrFileAndCopiesItOnlyWhenAsked) {
    auto share = MakeDesktopShare();
    // The field shares its name with the local share; the lambdas capture the local one and call
    // the service through it.
    const struct {
        std::function<void()> share;
        std::string shown;
    } cases[] = {
        {[&] { share->ShareText("https://example.test/play"); }, "https://example.test/play"},
        {[&] { share->ShareFile("/cache/Sunvara2-20261229-010509.jpg"); }, "/cache/Sunvara2-20261229-010509.jpg"},
    };
    for (const auto& c : cases) {
        // Both answers are tried for the text and for the file, four rounds in all.
        for (const int outcome : {DesktopShare::CLOSE, DesktopShare::COPY}) {
            // Emptied each round, so a copy from an earlier one cannot pass for this one, and
            // closing the sheet must leave it empty.
            host.SetClipboard("");
            c.share();
            const SheetRequest* sheet = ShownSimulationSheet();
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->title, "Simulated share sheet");
            EXPECT_NE(sheet->body.find(c.shown), std::string::npos);
            EXPECT_TRUE(AnswerSimulationSheet(outcome));
            EXPECT_EQ(host.Clipboard(), outcome == DesktopShare::COPY ? c.shown : "") << c.shown << " " << outcome;
        }
    }
}

}  // namespace
}  // namespace core::testing
