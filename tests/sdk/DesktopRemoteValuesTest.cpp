/*
 * Drives the desktop remote values against a local backend that serves files from the Remote()
 * folder. Fetching and activating are separate steps: a fetch only brings the files in, and the
 * getters show them once Activate has run. The fixture supplies a clock the tests move by hand, so
 * expiry and throttling are checked without waiting. The last test reads defaults alone and needs
 * no backend.
 */
#include "sdk/desktop/DesktopRemoteValues.h"
#include "tests/sdk/ClientFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace sdk::desktop::testing {
namespace {

class DesktopRemoteValuesTest : public ClientTest {
protected:
    DesktopRemoteValuesTest() {
        // A file's name without its extension is the key it is read by, so game_config.json
        // answers GetString("game_config").
        Write(Remote() / "game_config.json", R"({"Lives":{"maxLives":3}})");
        Write(Remote() / "prompt_next_season.txt", "true");
    }

    BackendClientOptions Clocked() {
        BackendClientOptions options = Client();
        // The clock reads the member at each call, so a test that changes now moves time for
        // stores already made.
        options.nowMs = [this] { return now; };
        return options;
    }
    TaskResult Fetch(RemoteValues& values, std::int64_t expirySeconds) {
        Outcome outcome;
        values.Fetch(expirySeconds, outcome.Done());
        // The result must not arrive inside the call itself, only while Await runs.
        EXPECT_FALSE(outcome.Arrived());
        EXPECT_TRUE(Await([&] { return outcome.Arrived(); }));
        return outcome.result.value_or(TaskResult{});
    }
    bool Activate(RemoteValues& values) {
        std::optional<bool> changed;
        values.Activate([&](bool given) { changed = given; });
        EXPECT_TRUE(Await([&] { return changed.has_value(); }));
        return changed.value_or(false);
    }

    // Declared before values, whose initialiser hands out a clock that reads it.
    std::int64_t now = 1'700'000'000'000;
    std::unique_ptr<RemoteValues> values = MakeDesktopRemoteValues(Clocked());
};

TEST_F(DesktopRemoteValuesTest, FetchedValuesCountOnceActivated) {
    Outcome defaulted;
    values->SetDefaults({{"test_ab", "none"}}, defaulted.Done());
    ASSERT_TRUE(Await([&] { return defaulted.Succeeded(); }));
    EXPECT_EQ(values->LastFetch().status, FetchStatus::NoFetchYet);

    ASSERT_TRUE(Fetch(*values, 0).Succeeded());
    EXPECT_EQ(values->LastFetch().status, FetchStatus::Success);
    EXPECT_EQ(values->LastFetch().fetchTimeMs, now);
    EXPECT_EQ(values->GetString("game_config"), "");  // not yet activated
    EXPECT_TRUE(Activate(*values));
    EXPECT_EQ(values->GetString("game_config"), R"({"Lives":{"maxLives":3}})");
    // The backend has no test_ab file, so the default still answers after activation.
    EXPECT_EQ(values->GetString("test_ab"), "none");
    EXPECT_TRUE(values->GetBool("prompt_next_season"));
    // Text that is not a truth word, here a JSON object, reads as false.
    EXPECT_FALSE(values->GetBool("game_config"));

    ASSERT_TRUE(Fetch(*values, 0).Succeeded());
    // The second fetch brought the same files, so activating it reports no change.
    EXPECT_FALSE(Activate(*values));
}

TEST_F(DesktopRemoteValuesTest, ServesAFetchYoungerThanTheExpiryFromTheLastOne) {
    ASSERT_TRUE(Fetch(*values, 3600).Succeeded());
    backend->SetFault("/remote", server::Fault::Unavailable);
    // The fetch is now 3599 s old, within the 3600 s expiry, so it succeeds although the backend
    // is failing. Two more seconds make it 3601 s old, and the backend is asked and fails.
    now += 3599'000;
    EXPECT_TRUE(Fetch(*values, 3600).Succeeded());
    now += 2'000;
    EXPECT_FALSE(Fetch(*values, 3600).Succeeded());
    EXPECT_EQ(values->LastFetch().status, FetchStatus::Failure);
}

TEST_F(DesktopRemoteValuesTest, AThrottledFetchWaitsOutTheThrottle) {
    backend->SetFault("/remote", server::Fault::Throttle);
    EXPECT_FALSE(Fetch(*values, 0).Succeeded());
    const FetchInfo throttled = values->LastFetch();
    EXPECT_EQ(throttled.status, FetchStatus::Throttled);
    EXPECT_GT(throttled.throttleEndMs, now);

    // Until the throttle ends the backend is not asked again.
    backend->ClearFaults();
    EXPECT_FALSE(Fetch(*values, 0).Succeeded());
    EXPECT_EQ(values->LastFetch().status, FetchStatus::Throttled);
    // The end itself is already outside the throttle: a fetch at exactly throttleEndMs goes
    // through.
    now = throttled.throttleEndMs;
    EXPECT_TRUE(Fetch(*values, 0).Succeeded());
}

TEST_F(DesktopRemoteValuesTest, KeepsTheLastActivatedValuesForALaunchWithoutTheBackend) {
    EXPECT_FALSE(values->HasStoredValues());
    ASSERT_TRUE(Fetch(*values, 0).Succeeded());
    Activate(*values);

    faults->Set(ClientFault::Offline);
    auto offline = MakeDesktopRemoteValues(Clocked());
    EXPECT_FALSE(Fetch(*offline, 0).Succeeded());
    EXPECT_EQ(offline->LastFetch().status, FetchStatus::Failure);
    ASSERT_TRUE(offline->HasStoredValues());
    // Stored values stay out of the getters until ActivateStored, even after the fetch has failed.
    EXPECT_EQ(offline->GetString("game_config"), "");
    offline->ActivateStored();
    EXPECT_EQ(offline->GetString("game_config"), R"({"Lives":{"maxLives":3}})");
}

TEST(DesktopRemoteValuesText, ReadsTruthLikeTheBackendSdk) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"true", true},   {"TRUE", true}, {"1", true}, {"yes", true}, {"on", true},
        {"false", false}, {"0", false},   {"", false}, {"{}", false}, {"truthy", false},
    };
    engine::Http http;
    base::testing::TemporaryFolder folder;
    for (const auto& [text, truth] : cases) {
        BackendClientOptions options;
        options.http = &http;
        options.dataFolder = folder.Path();
        auto values = MakeDesktopRemoteValues(options);
        // Read back with no wait in between, so defaults must be in place when SetDefaults
        // returns.
        values->SetDefaults({{"flag", text}}, {});
        EXPECT_EQ(values->GetBool("flag"), truth) << text;
    }
}

}  // namespace
}  // namespace sdk::desktop::testing
