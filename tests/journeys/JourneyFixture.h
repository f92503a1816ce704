// A journey: the whole game driven as a player would, on one or more devices (each its own data folder), all talking
// to one local backend on the loopback address that the test owns, with its fault switch and its tally of requests.
// With JOURNEY_TRACE set, every log line is printed with the game time of the run it came from.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/Log.h"
#include "server/Backend.h"
#include "tests/support/PhoneShapes.h"
#include "tools/drive/Session.h"

namespace core {
class Game;
class MobilePanel;
}  // namespace core

namespace journeys::testing {

// The running game's profile.
core::Game& Profile();
// The home's phone, or null away from home.
core::MobilePanel* HomePhone();
// The build's folder of the journeys' pictures of that name.
std::filesystem::path JourneyPictures(std::string_view name);

// The value at that path of keys, or null when a key is missing on the way.
const base::Json& At(const base::Json& json, std::initializer_list<std::string_view> path);

class Journey : public ::testing::Test {
protected:
    Journey();
    // A journey whose backend serves its own copy of the built packages, from contentFolder, where the journey
    // may publish a newer package set while the game runs.
    struct OwnContent {};
    explicit Journey(OwnContent);
    ~Journey() override;

    // Starts the game at its launch scene on that device; server names another backend than the journey's.
    void Launch(std::string_view device = "phone", std::optional<std::string> server = std::nullopt);
    // Closes the game as the player would, and ends the run.
    void Quit();
    // The game ends without a word: no quit, no save of its own. The engine's end would write the preferences that
    // changed since they were last saved; a killed game loses them, so the file is put back as it stood.
    void Kill();
    // Steps until the launch arrives at that scene, and lifts the launch's curtain where that scene has no runner
    // to do it.
    void Arrive(std::string_view scene);
    // A new player's first launch: the first episode opens, the player names their heroine and the game saves, so
    // that the next launch leads home; then that next launch, at home.
    void LaunchHomeAfterTheFirstEpisode(std::string_view device = "phone");

    // An episode the book's package carries no script for, or one to play in its place, from the journey's own
    // story source; read from the next launch on.
    void WriteEpisode(std::string_view book, std::string_view season, int episode, std::string_view source);

    base::Json Run(const std::string& command);
    // Steps until the condition holds, a tenth of a second at a time; false when it never does.
    template <class Condition>
    bool Until(Condition condition, int steps = 200) {
        for (int step = 0; step < steps && !condition(); ++step) {
            Run("wait 0.1");
        }
        return condition();
    }
    // A picture of the frame, named after the test, into build/journeys.
    void Shot(std::string_view name);
    std::string Scene();
    std::optional<std::string> Popup();
    bool Shows(std::string_view text);

    std::filesystem::path DataFolder(std::string_view device) const { return root / device; }
    // The profile the device keeps on its disk, deciphered; null when it has none.
    base::Json DiskProfile(std::string_view device);
    // The story variables the device keeps on its disk, deciphered; null when it has none.
    base::Json DiskStoryVars(std::string_view device);
    // Any file the device keeps enciphered in its data folder, deciphered; null when it has none.
    base::Json DiskFile(std::string_view device, std::string_view name);
    // The device's signed-in user, and their node in the backend's database read over HTTP with their token.
    std::string Uid(std::string_view device) const;
    base::Json CloudNode(std::string_view device, std::string_view path = {});
    // Serves that remote value (the parameter of that name) from the next fetch on, in place of the build's.
    void ServeRemoteValue(std::string_view name, std::string_view text);
    // The text of that remote value the next fetch serves; empty when none is served.
    std::string ServedRemoteValue(std::string_view name) const;
    // Taps the reward overlay in the middle of the screen until its items have flown off; false when it stays.
    bool CollectReward();

    // The node of the device's user in the backend's inbox, read over HTTP with their token; null when empty.
    base::Json ServerInbox(std::string_view device);
    // Writes a message into the inbox of the device's user as the operator's inbox command does; its key.
    std::string WriteInboxMessage(std::string_view device, const base::Json& message);

    // The counts a claim moves, as the profile on the device's disk holds them.
    struct Counters {
        int gems = 0;
        int tickets = 0;
        // The quest node: each category's count and its claimed tiers ("_tier"), the daily set's with "daily_".
        std::map<std::string, int> quests;
        bool operator==(const Counters&) const = default;
    };
    // A device without a profile counts 0 everywhere.
    Counters DiskCounters(std::string_view device);
    int DiskQuest(std::string_view device, std::string_view key);

    // The two clocks. The trusted one is the time the backend's time function tells: the real time moved by the
    // backend's offset, kept across launches. The device's is the session's stepped clock, which "clock" moves
    // during a run and nextLaunchSeconds sets for the next launch.
    std::int64_t TrustedNowSeconds() const;
    std::int64_t DeviceNowSeconds() const;
    // Sets the trusted clock so that it tells that time now; the game reads it at its next fetch of the time.
    void SetTrustedClock(std::int64_t epochSeconds);
    // The clocks of the next launch: the trusted one tells trustedSeconds, the device's starts that many seconds
    // ahead of it (behind for a negative number).
    void SetClocks(std::int64_t trustedSeconds, std::int64_t deviceAheadSeconds = 0);
    // A while passes before the next launch: the trusted clock moves on by that much, and the device's agrees.
    void PassTime(std::int64_t seconds);

    // The requests for content since the last call, by path.
    std::map<std::string, int> NewContentRequests();
    // The analytics and the attribution events the backend has stored, each kind oldest first.
    std::vector<base::Json> AnalyticsEvents() { return StoredEvents("analytics"); }
    std::vector<base::Json> AttributionEvents() { return StoredEvents("attribution"); }
    // How many earnings from that source (the grant's analytics tag) the backend has stored.
    int EarnedFrom(std::string_view source);

    std::filesystem::path root;
    // The packages the backend serves: the content build's own, or the journey's copy of them.
    std::filesystem::path contentFolder;
    server::Backend backend;
    bool started = false;
    // How long a step waits for requests in flight before counting them as stalled.
    int requestPatienceMilliseconds = 10'000;
    std::unique_ptr<drive::Session> session;
    std::int64_t nextLaunchSeconds = drive::SessionOptions{}.nowSeconds;
    // Each launch starts the device's clock at the real time, where the backend's time check finds it trusted.
    bool realClock = false;
    // The screen of the next launch, and content folders laid over the game's own (a journey's own scripts).
    engine::PixelSize windowSize = drive::SessionOptions{}.engine.windowSize;
    engine::Platform platform = drive::SessionOptions{}.platform;
    std::vector<std::filesystem::path> moreContent;
    // The link the next launch is opened with ("?deployment=dev" picks that deployment); none by default.
    std::string launchLink;
    // The home's offers keep out of the way of journeys about other screens: the starter offer counts as seen and
    // every special offer as chosen before, so that no popup or button of theirs covers what a journey taps.
    bool quietOffers = true;
    // Nor does the spin wheel open by itself: its day counts as begun.
    bool quietSpinWheel = true;
    // Likewise the seasonal gifts of the remote values count as claimed, so that none greets the player at home.
    bool quietGifts = true;

private:
    explicit Journey(bool ownContent);
    std::vector<base::Json> StoredEvents(const std::string& kind);
    std::optional<std::filesystem::path> RemoteValueFile(std::string_view name) const;
    void QuietenOffers();
    void QuietenSpinWheel();
    void QuietenGifts();
    std::map<std::string, int> seenRequests;
    std::optional<base::Log::ScopedSink> trace;
    // The game's file cipher phrase, read from its settings while it runs.
    std::optional<std::string> passPhrase;
};

// The narrow, the common and the wide phone that a journey is played on.
using Phone = engine::testing::Shape;
inline constexpr const auto& PHONES = engine::testing::SHAPES;
std::string PhoneName(const ::testing::TestParamInfo<Phone>& info);

// A journey played on each phone, whose pictures go to one folder of build/pictures, named after the screen and the
// phone.
class PhoneJourney : public Journey, public ::testing::WithParamInterface<Phone> {
protected:
    explicit PhoneJourney(std::string_view folder);
    PhoneJourney(std::string_view folder, OwnContent);
    // Lets the screen settle, then takes its picture.
    void Picture(std::string_view name);

private:
    void Prepare(std::string_view folder);
    std::filesystem::path pictures;
};

}  // namespace journeys::testing
