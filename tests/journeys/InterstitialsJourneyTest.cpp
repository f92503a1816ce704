// The interstitials of the story by their rules, with the remote profile the backend serves (from the third scene on,
// at least 300 s after the last scene-change ad and 120 s after gems were spent, never in a book's first episode):
// episode 3 of the default book, played by taps, shows none at its first scenes nor right after the player pays for
// a place on the villa's map, one once the clock has moved past the gem spend, none at the next scene, and one again
// once the clock has moved past the ad's interval; the story goes on under each. Its end shows the two interstitials
// the end-of-episode rule asks for, then the home page. A new player's first episode shows no scene-change ad at all
// and ends with one interstitial; the narrator's night never brings one, and a scene flash after it does. When the
// second of two interstitials at an episode's end never loads, the end waits for it a while, then opens the home.
// Pictures of the ad over the story and of the story after it go to build/pictures/interstitials.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/AdsManager.h"
#include "economy/ads/EndEpisodeAd.h"
#include "economy/ads/SceneChangeAd.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/desktop/DesktopAds.h"
#include "sdk/desktop/SimulationSheet.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view HOME = core::Constants::SCENE_LIBRARY;
// The remote rules, as content/remote serves them.
constexpr int START_SCENE = 3;
constexpr std::int64_t SINCE_LAST_AD = 300;
constexpr std::int64_t SINCE_GEM_SPENT = 120;
constexpr int END_EPISODE_ADS = 1;
// How long the end of an episode waits for the next interstitial of a chain to load.
constexpr double NEXT_AD_WAIT_SECONDS = 3;

std::string StoredText(std::string_view key) {
    const engine::Preferences* preferences = core::Device::Preferences();
    return preferences != nullptr ? preferences->GetString(key) : std::string();
}

// The preview of a book stands open on the home scene.
bool PreviewOpen() {
    const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
    const core::BookPreviewCanvasUI* preview = runner != nullptr ? runner->bookPreviewCanvas.Get() : nullptr;
    return preview != nullptr && preview->seasonRoot && preview->seasonRoot->ActiveInHierarchy();
}

// One interstitial on the screen: what asked for it, at which count of the episode's scenes and over which scene
// picture, and when on the device's clock.
struct AdSeen {
    std::string placement;
    int scene = 0;
    std::string picture;
    std::int64_t at = 0;
};

// Which of the options on show the player takes.
using Pick = std::function<core::NarrativeOption&(const std::vector<core::NarrativeOption*>& options)>;

core::NarrativeOption& FirstFree(const std::vector<core::NarrativeOption*>& options) {
    const auto free =
        std::ranges::find_if(options, [](const core::NarrativeOption* option) { return option->Price == 0; });
    return free != options.end() ? **free : *options.front();
}

class InterstitialsJourney : public PhoneJourney {
protected:
    InterstitialsJourney() : PhoneJourney("interstitials") {}

    // Taps on through the story until it asks for the home scene. Each ad is recorded, handed to onAd and closed;
    // each scene is handed to onScene once its first line rests.
    void PlayToTheEnd(const Pick& pick, const std::function<void(const AdSeen&)>& onAd = {},
                      const std::function<void(int scene)>& onScene = {}) {
        int scene = 0;
        for (int step = 0; step < 9000 && !HomeAskedFor(); ++step) {
            if (InterstitialShows()) {
                const core::AdsManager* ads = core::AdsManager::Instance();
                const core::NarrativeCanvas* canvas = StoryCanvas();
                const auto& recorded = canvas != nullptr ? canvas->runtimeProgress.nextScene : std::nullopt;
                ads_.push_back({ads != nullptr ? ads->Placement() : "", canvas != nullptr ? canvas->sceneCounter : -1,
                                recorded ? recorded->name : "", core::NetworkTime::NowTS()});
                if (onAd) {
                    onAd(ads_.back());
                }
                ASSERT_TRUE(Run("tap " + std::string(AD_CLOSE)).GetBool("ok"));
                Run("wait 0.5");
                continue;
            }
            if (AnswerStoryPopup(*session, windowSize)) {
                continue;
            }
            if (StageSettled() && StoryCanvas()->sceneCounter != scene && LineResting()) {
                scene = StoryCanvas()->sceneCounter;
                if (onScene) {
                    onScene(scene);
                }
            }
            AdvanceStory(*session, [&] {
                EXPECT_TRUE(TapOption(*session, windowSize, pick(ShownOptions())));
                Run("wait 1.5");
            });
        }
        ASSERT_TRUE(HomeAskedFor()) << "the story stands still: " << Run("screen")["texts"].Dump();
    }

    std::vector<AdSeen> Ads(std::string_view placement) const {
        std::vector<AdSeen> found;
        std::ranges::copy_if(ads_, std::back_inserter(found),
                             [&](const AdSeen& ad) { return ad.placement == placement; });
        return found;
    }
    static std::vector<std::string> Pictures(const std::vector<AdSeen>& ads) {
        std::vector<std::string> pictures;
        std::ranges::transform(ads, std::back_inserter(pictures), &AdSeen::picture);
        return pictures;
    }

    // A profile that has played the default book up to that episode, with gems to spend, then that episode opened
    // from the home scene.
    void OpenEpisodeOfAPlayedBook(int episode) {
        Launch();
        Run("until " + std::string(STORY));
        Profile().PlayerNameSet(BOOK, "Alex");
        Profile().PlayingEpisodeSet(BOOK, episode);
        Profile().TicketEpisodesSet(BOOK, episode);
        Profile().SetGems(100);
        Profile().Save(true, true);
        Run("wait 2");
        Quit();
        // Episode 1 was left half-way; its autosave is not this journey's business.
        std::filesystem::remove(DataFolder("phone") / core::Game::SAVE_FOLDER /
                                ("Autosave_" + std::string(BOOK) + ".json"));
        Launch();
        Arrive(HOME);
        OpenEpisode(*session, BOOK, episode);
    }

    // The ads seen, in their order.
    std::vector<AdSeen> ads_;
};

class SceneChangeAdJourney : public InterstitialsJourney {};

TEST_P(SceneChangeAdJourney, ShowsTheAdOnlyAsItsRulesAllowAndEndsTheEpisodeWithTwoInterstitials) {
    OpenEpisodeOfAPlayedBook(3);
    ASSERT_NE(core::SceneChangeAd::SelectedProfile(), nullptr) << "the backend's profile was selected";
    EXPECT_EQ(core::SceneChangeAd::SelectedProfile()->startScene, START_SCENE);
    // No episode has ended in this run, so the end-of-episode rule holds only what the backend served.
    const core::EndEpisodeAd::Config* served = core::EndEpisodeAd::ConfigInPlace();
    ASSERT_NE(served, nullptr) << "the backend's end-of-episode configuration was received";
    EXPECT_TRUE(served->enabled);
    EXPECT_EQ(served->adNumber, END_EPISODE_ADS);
    // The operators ask for two interstitials in a row at an episode's end.
    core::EndEpisodeAd::SetConfig({true, 2});

    const int gems = Profile().Gems();
    bool paid = false;
    const Pick pick = [&](const std::vector<core::NarrativeOption*>& options) -> core::NarrativeOption& {
        // The first set is the villa's map: the player pays for the beach.
        const auto priced =
            std::ranges::find_if(options, [](const core::NarrativeOption* option) { return option->Price > 0; });
        if (!paid && priced != options.end()) {
            paid = true;
            return **priced;
        }
        return FirstFree(options);
    };
    std::int64_t gemSpent = 0;
    std::vector<std::string> stored;
    const auto onAd = [&](const AdSeen& ad) {
        if (ad.placement != core::Constants::AD_PLACEMENT_SCENE_CHANGE) {
            Picture(ad.placement == core::Constants::AD_PLACEMENT_END_NARRATIVE ? "end-of-episode-ad" : "other-ad");
            return;
        }
        stored.push_back(StoredText(core::Constants::PREFS_LAST_AD_TIME));
        if (Ads(core::Constants::AD_PLACEMENT_SCENE_CHANGE).size() == 1) {
            Picture("scene-change-ad");
        }
    };
    const auto onScene = [&](int scene) {
        if (scene == START_SCENE) {
            // The beach was paid for just before this scene: the spend holds the ad back. The clock moves on
            // past the spend's wait while the player reads.
            EXPECT_LT(Profile().Gems(), gems) << "the beach was paid for";
            gemSpent = std::stoll(StoredText(core::Constants::PREFS_LAST_GEM_SPENT));
            Run("clock " + std::to_string(SINCE_GEM_SPENT));
        }
        if (scene == START_SCENE + 1) {
            Picture("story-after-scene-change-ad");
        }
        if (scene == START_SCENE + 2) {
            // Past the last ad's interval as well.
            Run("clock " + std::to_string(SINCE_LAST_AD));
        }
    };
    PlayToTheEnd(pick, onAd, onScene);

    const std::vector<AdSeen> sceneAds = Ads(core::Constants::AD_PLACEMENT_SCENE_CHANGE);
    ASSERT_GE(sceneAds.size(), 2U) << "the ad showed twice";
    EXPECT_EQ(sceneAds[0].scene, START_SCENE + 1) << "none before the third scene nor within the gem spend's wait";
    EXPECT_GE(sceneAds[0].at - gemSpent, SINCE_GEM_SPENT);
    EXPECT_EQ(sceneAds[1].scene, START_SCENE + 3) << "none at the next scene, within the ad's interval";
    EXPECT_EQ(Pictures({sceneAds[0], sceneAds[1]}), (std::vector<std::string>{"kitchen_day", "beach_lanterns_night"}));
    for (std::size_t i = 1; i < sceneAds.size(); ++i) {
        EXPECT_GE(sceneAds[i].at - sceneAds[i - 1].at, SINCE_LAST_AD) << "scene " << sceneAds[i].scene;
    }
    EXPECT_EQ(stored.front(), "") << "a player who never saw one had no stored time";
    const std::string lastAdTime = StoredText(core::Constants::PREFS_LAST_AD_TIME);
    EXPECT_GE(std::stoll(lastAdTime), sceneAds.back().at) << "stored when the last one closed";

    const std::vector<AdSeen> endAds = Ads(core::Constants::AD_PLACEMENT_END_NARRATIVE);
    ASSERT_EQ(endAds.size(), 2U) << "two in a row at the episode's end";
    EXPECT_EQ(ads_.back().placement, core::Constants::AD_PLACEMENT_END_NARRATIVE);
    EXPECT_EQ(StoredText(core::Constants::PREFS_LAST_AD_TIME), lastAdTime) << "the end's ads leave the time alone";

    Run("until " + std::string(HOME));
    Run("wait 2");
    EXPECT_FALSE(PreviewOpen()) << "after the interstitials the home opens on its page";
    Picture("home-after-the-interstitials");
}

INSTANTIATE_TEST_SUITE_P(Phones, SceneChangeAdJourney, ::testing::ValuesIn(PHONES), PhoneName);

class FirstEpisodeAdJourney : public InterstitialsJourney {};

TEST_P(FirstEpisodeAdJourney, ShowsNoSceneChangeAdAndEndsWithOneInterstitial) {
    Launch();
    Run("until " + std::string(STORY));
    PlayToTheEnd(FirstFree);
    EXPECT_EQ(Pictures(Ads(core::Constants::AD_PLACEMENT_SCENE_CHANGE)), std::vector<std::string>{})
        << "a book's first episode never shows one";
    EXPECT_EQ(Ads(core::Constants::AD_PLACEMENT_END_NARRATIVE).size(), 1U);
    EXPECT_EQ(StoredText(core::Constants::PREFS_LAST_AD_TIME), "");
    Run("until " + std::string(HOME));
    Run("wait 2");
    EXPECT_FALSE(PreviewOpen());
}

INSTANTIATE_TEST_SUITE_P(Phones, FirstEpisodeAdJourney, ::testing::Values(PHONES[1]), PhoneName);

// The narrator's night is counted among the scenes but never brings the ad; a scene flash counts no scene of its own
// but may bring it.
constexpr std::string_view NIGHT_AND_FLASH = R"(=== S06_E006
@ scene DAYWEAR terrace_day In
The terrace, first thing.
@ scene DAYWEAR garden_day In
The garden, before lunch.
@ scene SLEEP narrator_night In
The night comes down over the villa.
@ sceneFlash DAYWEAR pool_day In
Morning again, all at once, at the pool.
Me: And on we go.
)";

class NarratorAndFlashAdJourney : public InterstitialsJourney {};

TEST_P(NarratorAndFlashAdJourney, TheNarratorsNightBringsNoAdAndTheSceneFlashAfterItDoes) {
    WriteEpisode(BOOK, "06", 6, NIGHT_AND_FLASH);
    OpenEpisodeOfAPlayedBook(6);
    PlayToTheEnd(FirstFree);
    const std::vector<AdSeen> sceneAds = Ads(core::Constants::AD_PLACEMENT_SCENE_CHANGE);
    EXPECT_EQ(Pictures(sceneAds), std::vector<std::string>{"pool_day"});
    ASSERT_EQ(sceneAds.size(), 1U);
    EXPECT_EQ(sceneAds[0].scene, START_SCENE) << "the flash is no scene of its own";
}

INSTANTIATE_TEST_SUITE_P(Phones, NarratorAndFlashAdJourney, ::testing::Values(PHONES[1]), PhoneName);

class EndOfEpisodeChainJourney : public InterstitialsJourney {};

// Two ads are due at the end, but the next one never loads: the end waits for it, then opens the home on its page.
TEST_P(EndOfEpisodeChainJourney, ANextAdThatNeverLoadsLeavesForHomeAfterTheWait) {
    WriteEpisode(BOOK, "06", 6, NIGHT_AND_FLASH);
    OpenEpisodeOfAPlayedBook(6);
    core::EndEpisodeAd::SetConfig({true, 2});
    double closed = -1;
    const auto onAd = [&](const AdSeen& ad) {
        if (ad.placement == core::Constants::AD_PLACEMENT_END_NARRATIVE) {
            ASSERT_NE(sdk::desktop::DesktopAdsFaults(), nullptr);
            sdk::desktop::DesktopAdsFaults()->failLoads = true;
            closed = session->GetEngine().GetWorld().GetTime().time;
        }
    };
    PlayToTheEnd(FirstFree, onAd);
    const double waited = session->GetEngine().GetWorld().GetTime().time - closed;
    EXPECT_EQ(Ads(core::Constants::AD_PLACEMENT_END_NARRATIVE).size(), 1U);
    ASSERT_GE(closed, 0) << "the end of the episode showed its first ad";
    EXPECT_GE(waited, NEXT_AD_WAIT_SECONDS) << "the end waits for the next ad";
    EXPECT_LT(waited, NEXT_AD_WAIT_SECONDS + 1) << "and no longer than its wait";
    Run("until " + std::string(HOME));
    Run("wait 2");
    EXPECT_FALSE(PreviewOpen()) << "the home opens on its page";
}

INSTANTIATE_TEST_SUITE_P(Phones, EndOfEpisodeChainJourney, ::testing::Values(PHONES[1]), PhoneName);

}  // namespace
}  // namespace journeys::testing
