
/*
 * Plays the account conflict through against a real local backend instead of the fake cloud
 * services. A second client first plays the other device: it signs in with a social account and
 * stores a profile. This device then launches, uploads its own profile under an anonymous account
 * and links with the same login, which switches it to the other player's account and raises the
 * conflict question. The two tests answer that question in opposite ways and check which profile
 * ends up on the device and in the cloud. Answers arrive over HTTP, so waits are written as
 * conditions that are polled while the world steps.
 */
#include "core/launch/RunnerLaunch.h"
#include "core/popups/PopupQuestion.h"
#include "home/popups/PopupCloud.h"
#include "sdk/desktop/BackendClient.h"
#include "sdk/desktop/DesktopAccounts.h"
#include "sdk/desktop/DesktopDatabase.h"
#include "sdk/desktop/DesktopRemoteValues.h"
#include "server/Backend.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

// The cloud front over the desktop services and a real local backend on the loopback address.
class RealBackendTest : public CloudTest {
protected:
    // The order matters: the remote value files are written before the backend starts, and its
    // address is read after the start, when the clients are built from it. The accounts, database
    // and remote values put into the services replace those used by the other cloud tests, while
    // the social login stays the fixture's and is set by hand in the link step.
    RealBackendTest() {
        base::WriteFileAtomic(host.Root() / "remote/KEY_CONFIG.json", GAME_CONFIG);
        base::WriteFileAtomic(host.Root() / "remote/KEY_INITIAL_VALUES.json", INITIAL_VALUES);
        backend = std::make_unique<server::Backend>(
            server::BackendOptions{host.Root() / "backend", host.Root() / "packages", host.Root() / "remote", 0});
        std::string error;
        started = backend->Start(error);
        EXPECT_TRUE(started) << error;
        sdk::desktop::BackendClientOptions options{
            &http, backend->Address(), host.DataFolder(), nullptr, nullptr, [this] { return host.NowMilliseconds(); }};
        options.session = sdk::desktop::BackendSession::Open(host.DataFolder());
        sdk::Services& services = sdk::GetServices();
        services.accounts = sdk::desktop::MakeDesktopAccounts(options);
        services.database = sdk::desktop::MakeDesktopDatabase(options);
        services.remoteValues = sdk::desktop::MakeDesktopRemoteValues(options);
        services.backendAddress = backend->Address();
    }
    // Stops the backend in the destructor's body, before the members of this class and then the
    // base fixture are destroyed.
    ~RealBackendTest() override { backend->Stop(); }

    // A minute of game time.
    static constexpr int STEP_LIMIT = 60 * 60;

    // Steps, letting the backend answer between frames, until the condition holds or the limit has passed.
    template <class Condition>
    bool StepUntil(Condition condition) {
        // Bounded in game time, not the wall clock, so that a loaded machine only makes it slower.
        for (int step = 0; step < STEP_LIMIT; ++step) {
            // Checked before stepping, so a condition that already holds costs no frame. The check
            // after the loop covers a condition that becomes true in the very last step.
            if (condition()) return true;
            http.Wait(5);
            http.Poll();
            world.Step(FRAME);
        }
        return condition();
    }
    // Another device's player, who signed in with a social account and saved a profile: their access token.
    std::string OtherDevicesPlayer(const base::Json& profile) {
        sdk::desktop::BackendClientOptions options{&http, backend->Address(), host.Root() / "other", nullptr, nullptr,
                                                   {}};
        // The other device gets its own folder and session, so its sign-in does not replace the
        // session this device opened in its data folder.
        options.session = std::make_shared<sdk::desktop::BackendSession>(host.Root() / "other/session");
        sdk::desktop::BackendClient other(options);
        // The callbacks write to these locals by reference, so the method waits for the answers
        // with StepUntil before it goes on or returns.
        std::string accessToken;
        bool stored = false;
        other.Send(
            engine::HttpMethod::Post, "/auth/social/login",
            base::Json::Object().Set("provider", "facebook").Set("account", "ada"), false,
            [&](const sdk::desktop::BackendAnswer& answer) { accessToken = answer.body.GetString("accessToken"); });
        EXPECT_TRUE(StepUntil([&] { return !accessToken.empty(); }));
        other.Send(engine::HttpMethod::Post, "/auth/signin",
                   base::Json::Object().Set("provider", "facebook").Set("accessToken", accessToken), false,
                   [&](const sdk::desktop::BackendAnswer& answer) {
                       // The uid and the token have to be in place before the profile is sent: the
                       // path is built from the uid, and the session must already hold the new
                       // player's token. That is why the write is started inside the sign-in's
                       // answer.
                       otherUid = answer.body.GetString("uid");
                       other.Session().Replace(otherUid, answer.body.GetString("token"));
                       other.Send(engine::HttpMethod::Put, "/db/" + otherUid + ".json", profile, true,
                                  [&](const sdk::desktop::BackendAnswer& written) { stored = written.ok; });
                   });
        EXPECT_TRUE(StepUntil([&] { return stored; }));
        return accessToken;
    }
    // The popup of that kind on the popup layer.
    template <class T>
    T& FrontPopup() {
        T* popup = PopupManager::Instance()->GetObject().GetComponentInChildren<T>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    std::optional<base::Json> CloudNode(const std::string& path) {
        // Stays empty when the read fails or gives no answer within the step limit, so callers
        // test for a value before they look into it. The read's callback refers to locals, and the
        // wait below keeps them in scope while it runs.
        std::optional<base::Json> found;
        bool done = false;
        sdk::GetServices().database->Read(path, [&](const sdk::TaskResult& result, const sdk::Snapshot& snapshot) {
            if (result.Succeeded()) found = snapshot.value;
            done = true;
        });
        StepUntil([&] { return done; });
        return found;
    }

    // This device's first launch with a profile played here, then a link with the login of the other device's
    // player, up to the conflict question; false when it is not reached.
    bool LinkUpToTheQuestion(const std::string& accessToken) {
        // The local stamp is 1000 after three games, and both tests store a cloud copy stamped
        // 2000. A local profile that has been played and is older than the cloud's leads to the
        // question instead of a silent choice.
        PlayedLocally(1000, 3);
        RunnerLaunch::OnTransparencyChecked().Raise();
        UserConsent::TryAcceptLegalTerms();
        if (!StepUntil([] { return FirebaseManager::IsInitialized(); })) return false;
        const std::string anonymous = FirebaseManager::PlayerId();
        EXPECT_FALSE(anonymous.empty());
        // The link must wait for this upload. Being initialized does not yet prove that the
        // profile has arrived, so the node is read again until it contains "progress".
        EXPECT_TRUE(StepUntil([&] {
            const auto uploaded = CloudNode(anonymous);
            return uploaded && uploaded->Contains("progress");
        })) << "the first launch saves the whole profile";

        world.LoadScene("2_MyLibrary");
        // This is the other player's access token, so the backend finds an account that already
        // owns the login. Linking then ends in a switch to that account, which the player id check
        // below confirms.
        Social().login = sdk::AccessToken{accessToken, "ada"};
        FirebaseManager::LinkFacebook();
        if (!StepUntil([] { return PopupManager::FrontPopupName() == std::optional<std::string>("PopupCloud"); })) {
            return false;
        }
        EXPECT_EQ(FirebaseManager::PlayerId(), otherUid) << "switched to the account that owns the login";
        Seconds(0.5);
        return true;
    }
    // Confirms the conflict question's choice.
    void Choose(const std::string& choice) {
        // The choice alone decides nothing: it brings up a second popup, and its "yes" carries the
        // choice out. The wait is for the front popup's name, because the click must land on the
        // confirmation and not on the question.
        FrontPopup<PopupCloud>().OnPopupPanelButtonClick(choice, nullptr);
        ASSERT_TRUE(
            StepUntil([] { return PopupManager::FrontPopupName() == std::optional<std::string>("PopupQuestion"); }));
        Seconds(0.5);
        FrontPopup<PopupQuestion>().OnPopupPanelButtonClick("yes", nullptr);
    }

    std::unique_ptr<server::Backend> backend;
    bool started = false;
    // Filled in by OtherDevicesPlayer, so the cloud paths built from it are valid only after that
    // call.
    std::string otherUid;
};

TEST_F(RealBackendTest, ASecondDeviceTakesTheAccountOverThroughTheConflictQuestion) {
    ASSERT_TRUE(started);
    ASSERT_TRUE(LinkUpToTheQuestion(OtherDevicesPlayer(CloudProfile("2000", "1", 99))));
    Choose("getCloud");
    // The 99 gems exist only in the other device's profile, so seeing them here proves that the
    // cloud copy was loaded.
    ASSERT_TRUE(StepUntil([&] { return Profile().Gems() == 99; }));
    EXPECT_TRUE(StepUntil([] { return !App::IsLoading(); })) << "the overlay of the confirmation goes with the finish";
    Seconds(0.2);
    // The stored copy was stamped "2000". Any other stamp on the same node means this device has
    // saved the profile again after taking it over, so the test need not know the new time.
    ASSERT_TRUE(StepUntil([&] {
        const auto node = CloudNode(otherUid + "/progress/timestamp");
        return node && node->AsString() != "2000";
    })) << "the taken-over profile saved again under the owner's account";
}

TEST_F(RealBackendTest, KeepingThisDevicesProfileOverwritesTheOwnersCloudCopy) {
    ASSERT_TRUE(started);
    ASSERT_TRUE(LinkUpToTheQuestion(OtherDevicesPlayer(CloudProfile("2000", "1", 99))));
    Choose("keepLocal");
    // Waits for the stamps to agree before the gems are read. Reading them earlier could still
    // find the 99 gems of the old cloud copy.
    ASSERT_TRUE(StepUntil([&] {
        const auto node = CloudNode(otherUid + "/progress/timestamp");
        return node && node->AsString() == Profile().Timestamp();
    })) << "this device's profile is now the owner's";
    EXPECT_NE(Profile().Gems(), 99);
    const auto gems = CloudNode(otherUid + "/status/gems");
    ASSERT_TRUE(gems.has_value());
    EXPECT_NE(gems->AsString(), "99") << "the cloud copy's gems are gone with it";
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    EXPECT_TRUE(StepUntil([] { return !App::IsLoading(); }));
}

}  // namespace
}  // namespace core::testing
