/*
 * Follows the remote values from a fetch to the parts of the game that use them. A recorder
 * wrapped around the receivers notes what is handed out and in which order, while the original
 * receivers still run, so their effects on the config, the initial values and the profile can be
 * checked too. The fake remote service can be offline, throttled or filled with values activated
 * earlier, which gives the different ways a launch can go. Later fetches are brought about by
 * pausing the world, moving the host's clock and resuming. The last test reads the getters before
 * and after values arrive.
 */
#include "core/config/Config.h"
#include "core/profile/InitialValues.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {
namespace {

class RemoteConfigTest : public CloudTest {
protected:
    // Every receiver notes its name and the text it was given, then does what it did before.
    void RecordDeliveries() {
        // The receivers are changed in place through this reference, so deliveries go through the
        // recorder from the moment this method returns. Earlier ones are not noted.
        RemoteConfig::Receivers& receivers = RemoteConfig::GetReceivers();
        const std::pair<const char*, RemoteConfig::Receivers::Receiver RemoteConfig::Receivers::*> all[] = {
            {"config", &RemoteConfig::Receivers::config},
            {"shop", &RemoteConfig::Receivers::shop},
            {"specialOffer", &RemoteConfig::Receivers::specialOffer},
            {"seasonalGift", &RemoteConfig::Receivers::seasonalGift},
            {"initialValues", &RemoteConfig::Receivers::initialValues},
            {"closet", &RemoteConfig::Receivers::closet},
            {"dailyPrizes", &RemoteConfig::Receivers::dailyPrizes},
            {"homeRewardedAd", &RemoteConfig::Receivers::homeRewardedAd},
            {"sceneChangeAd", &RemoteConfig::Receivers::sceneChangeAd},
            {"banners", &RemoteConfig::Receivers::banners},
            {"abS5UnlockAllCloset", &RemoteConfig::Receivers::abS5UnlockAllCloset},
            {"abNarrative", &RemoteConfig::Receivers::abNarrative},
            {"endEpisodeAd", &RemoteConfig::Receivers::endEpisodeAd},
        };
        for (const auto& [name, member] : all) {
            // The receiver in place is copied into the wrapper before it is replaced, and an empty
            // one is skipped when the values come. A second call wraps the first wrapper, so one
            // delivery would then be noted twice.
            receivers.*member = [this, name = std::string(name), before = receivers.*member](std::string_view json) {
                delivered.push_back(name + " " + std::string(json));
                if (before) before(json);
            };
        }
    }
    // Lets the given time pass while the world is paused, then resumes. The clock takes
    // milliseconds, so 10 becomes 10,000. The half second at the end gives a fetch time to be
    // answered and handed out.
    void Resume(std::int64_t afterSeconds) {
        world.SetPaused(true);
        host.Advance(afterSeconds * 1000);
        world.SetPaused(false);
        Seconds(0.5);
    }

    // Holds one entry per delivery, the receiver's name and then its text, such as "shop {}". It
    // is not emptied between fetches.
    std::vector<std::string> delivered;
};

TEST_F(RemoteConfigTest, ValuesReachTheirOwnersInOrderAndOnlyWhenPresent) {
    RecordDeliveries();
    // An empty object is treated differently by key: the shop's "{}" is passed on, while those for
    // the seasonal gift, the daily prizes and the closet A/B test are not. The rewarded ad has an
    // empty text and the banners get no value here; both end in a "Not config received" message.
    Remote().server.insert({{"KEY_SHOP", "{}"},
                            {"KEY_SPECIALOFFER", "[1]"},
                            {"KEY_SEASONALGIFT", "{}"},
                            {"KEY_CLOSET", R"({"sunvara_4":{}})"},
                            {"KEY_DAILY_PRIZES", "{}"},
                            {"KEY_HOME_REWARDED_AD", ""},
                            {"KEY_SCENE_CHANGE_AD", R"({"every":3})"},
                            {"KEY_AB_S5_UNLOCK_ALL_CLOSET", "{}"},
                            {"KEY_AB_NARRATIVE", R"({"05":{"001":"b"}})"},
                            {"KEY_END_EPISODE_AD", R"({"on":true})"},
                            {"KEY_TESTAB", "groupB"}});
    StartUp();
    // The exact list checks the order as well as the content: the config comes first, and the
    // initial values come after the shop and the special offer but before the closet.
    EXPECT_EQ(delivered,
              (std::vector<std::string>{"config " + std::string(GAME_CONFIG), "shop {}", "specialOffer [1]",
                                        "initialValues " + std::string(INITIAL_VALUES), R"(closet {"sunvara_4":{}})",
                                        R"(sceneChangeAd {"every":3})", R"(abNarrative {"05":{"001":"b"}})",
                                        R"(endEpisodeAd {"on":true})"}));
    for (const char* missing : {"Not config received for Home Rewarded Ads", "Not config received for Banners",
                                "Not config received for AB S5UnlockAllCloset Test"}) {
        EXPECT_TRUE(Logged(missing)) << missing;
    }
    EXPECT_TRUE(Config::HasRemoteConfig());
    EXPECT_TRUE(InitialValues::Exists());
    EXPECT_EQ(Profile().test_ab(), "groupB") << "the profile takes the remote A/B group";
    EXPECT_EQ(FirebaseManager::TestAB(), std::optional<std::string>("groupB"));
}

TEST_F(RemoteConfigTest, AResumeFetchesAgainOnlyAfterNineSecondsAndADevelopmentBuildSkipsTheCache) {
    host.SetDevelopmentBuild(false);
    StartUp();
    EXPECT_EQ(Remote().fetches, std::vector<std::int64_t>{RemoteConfig::CACHE_EXPIRY_SECONDS});
    // Nine seconds is the limit itself and does not yet fetch; the resume after ten seconds does.
    // The list of fetches holds the cache time passed with each one, so its size counts them.
    Resume(9);
    EXPECT_EQ(Remote().fetches.size(), 1u);
    // Recording starts after the first fetch, so whatever is noted below belongs to the second.
    RecordDeliveries();
    Resume(10);
    ASSERT_EQ(Remote().fetches.size(), 2u);
    EXPECT_FALSE(delivered.empty()) << "each fetch hands the values out again";
    // A development build asks with a cache time of 0, so values that were just fetched do not
    // hold back newer ones.
    host.SetDevelopmentBuild(true);
    Resume(10);
    EXPECT_EQ(Remote().fetches.back(), 0);
}

TEST_F(RemoteConfigTest, AnOfflineLaunchHandsOutTheValuesLastActivatedHere) {
    Remote().offline = true;
    // These stand for values that an earlier run activated. With both the remote values and the
    // accounts offline, they are the only source for the initial values, without which this run's
    // progress would not be saved.
    Remote().stored = {{"KEY_CONFIG", std::string(GAME_CONFIG)}, {"KEY_INITIAL_VALUES", std::string(INITIAL_VALUES)}};
    Accounts().offline = true;
    StartUp();
    EXPECT_TRUE(InitialValues::Exists()) << "the save gate opens";
    EXPECT_TRUE(Config::HasRemoteConfig());
    Profile().SetGems(42);
    Profile().Save(true, true);
    EXPECT_TRUE(std::filesystem::exists(host.DataFolder() / "Data/savegame.dat")) << "progress of this run is kept";

    // Once a fetch succeeds, its values are handed out as usual.
    RecordDeliveries();
    // The service comes back with a shop value that was not among the stored ones, so finding it
    // among the deliveries proves that it came from the new fetch.
    Remote().offline = false;
    Remote().server["KEY_SHOP"] = R"({"items":[]})";
    Resume(10);
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), R"(shop {"items":[]})"), delivered.end());
}

TEST_F(RemoteConfigTest, WithNothingEverActivatedAFailedOrThrottledFetchHandsOutNothing) {
    // Both rounds run in the same world: the first fails during start-up, and the second is
    // throttled on a resume, which needs the start-up of the first. Nothing may be delivered in
    // either, so one list serves both.
    for (const bool throttled : {false, true}) {
        SCOPED_TRACE(throttled ? "throttled" : "failed");
        Remote().offline = !throttled;
        Remote().throttled = throttled;
        RecordDeliveries();
        if (!throttled)
            StartUp();
        else
            Resume(10);
        EXPECT_TRUE(delivered.empty());
        EXPECT_FALSE(InitialValues::Exists());
    }
    EXPECT_TRUE(Logged("--- Fetch throttled until "));
    EXPECT_TRUE(Logged("--- Fetch failed for unknown reason"));
}

TEST_F(RemoteConfigTest, GettersFallBackToTheBuiltInCopiesUntilValuesArrive) {
    AddContent("Data/spinwheel.json", R"({"builtin":true})");
    Remote().server.insert({{"KEY_SPINNER", "{}"}, {"KEY_FEATURED_BOOKS", R"({"featuredList":["sunvara_5"]})"}});
    // No value at all means that the manager is not running yet. After start-up the same getter
    // gives an empty text, which means running without a group, so callers can tell the two apart.
    EXPECT_EQ(FirebaseManager::TestAB(), std::nullopt) << "not running yet";
    EXPECT_EQ(FirebaseManager::SpinWheelJson(), R"({"builtin":true})");
    // Unlike the spin wheel, the remote shop config has no built-in copy to fall back on here and
    // gives no value before start-up.
    EXPECT_EQ(FirebaseManager::ShopConfigJsonRemote(), std::nullopt);
    EXPECT_TRUE(FirebaseManager::GetFeaturedBooks().empty());
    StartUp();
    EXPECT_EQ(FirebaseManager::TestAB(), std::optional<std::string>("")) << "running, without a group";
    // The remote service did send "{}" for the spinner, yet the built-in file is still returned.
    // The featured books, sent with real content, do replace the empty list seen before start-up.
    EXPECT_EQ(FirebaseManager::SpinWheelJson(), R"({"builtin":true})") << "an empty object counts as absent";
    EXPECT_EQ(FirebaseManager::GetFeaturedBooks(), std::vector<std::string>{"sunvara_5"});
    EXPECT_EQ(FirebaseManager::ConfigJson(), GAME_CONFIG);
    EXPECT_FALSE(FirebaseManager::GetPromptNextSeason());
}

}  // namespace
}  // namespace core::testing
