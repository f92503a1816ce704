/*
 * Runs the real game inside the test process against a backend the test owns, and reads back what
 * both leave on disk. The constructor prepares one temporary folder per test and starts the
 * backend; Launch then opens a session on a device's subfolder, and Run passes commands to it.
 * Quit or Kill ends the session but keeps the folder, so the next Launch on that device finds its
 * saves. Two clocks carry over between launches: the backend's offset and nextLaunchSeconds. The
 * disk, cloud, inbox and event readers look at stored state rather than the game's memory, so they
 * see only what has been saved or sent.
 */
#include "tests/journeys/JourneyFixture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <httplib.h>
#include <unistd.h>

#include "app/Options.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/phone/MobilePanel.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/spinwheel/SpinWheel.h"
#include "engine/Engine.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"
#include "home/runner/RunnerLibrary.h"
#include "sdk/desktop/BackendClient.h"
#include "server/Folders.h"
#include "server/Operator.h"
#include "story/vars/NarrativeVars.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/GpuDriver.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {

// The result points into the json passed in, or at one shared null value, so that json must
// outlive it. An empty path gives back json itself, and the walk stops at the first missing key,
// which lets callers ask for a deep path without checking each level.
const base::Json& At(const base::Json& json, std::initializer_list<std::string_view> path) {
    static const base::Json none;
    const base::Json* node = &json;
    for (const std::string_view key : path) {
        node = node->Find(key);
        if (node == nullptr) {
            return none;
        }
    }
    return *node;
}

core::Game& Profile() {
    return *core::App::GetGame();
}

// Swaps the last folder of STORY_PICTURES for name, so the pictures of all journeys lie side by
// side. They are outside the test's root and survive its removal.
std::filesystem::path JourneyPictures(std::string_view name) {
    return std::filesystem::path(STORY_PICTURES).parent_path() / name;
}

core::MobilePanel* HomePhone() {
    core::RunnerLibrary* home = core::RunnerLibrary::GetInstance();
    return home != nullptr ? home->mobilePanel.Get() : nullptr;
}

namespace {

// The wall clock of a launch starts this long after the last one ended, as the player's next launch would.
constexpr std::int64_t BETWEEN_LAUNCHES_SECONDS = 3600;
// A killed game is launched again soon: before the home's next check for new content.
constexpr std::int64_t AFTER_A_KILL_SECONDS = 600;

// The process id keeps test processes running at the same time apart, and the test name separates
// the tests within one process. A parameterised test's name contains a slash, so the root can be
// two folders deep, which is why it is made with create_directories.
std::filesystem::path JourneyRoot() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           ("sunvara-journey-" + std::to_string(::getpid()) + "-" + test->name());
}

// The backend's storage goes to root/backend. StoredEvents and WriteInboxMessage open that same
// folder directly, so the name must stay the same in all three places.
server::BackendOptions BackendServing(const std::filesystem::path& root, const std::filesystem::path& content) {
    server::BackendOptions options = server::DefaultBackendOptions(root / "backend");
    options.contentFolder = content;
    options.remoteFolder = root / "remote";
    return options;
}

}  // namespace

Journey::Journey() : Journey(false) {}

Journey::Journey(OwnContent) : Journey(true) {}

// The backend is built from root and contentFolder, so those two must stay declared before it in
// the class: members are initialised in declaration order, whatever the order of this list.
Journey::Journey(bool ownContent)
    : root(JourneyRoot()),
      contentFolder(ownContent ? root / "content" : server::DefaultContentFolder()),
      backend(BackendServing(root, contentFolder)) {
    if (std::getenv("JOURNEY_TRACE") != nullptr) {
        // Before the first launch there is no session, so lines print with time 0. The same holds
        // while a session is being torn down, because reset clears the pointer before it destroys
        // the object. The text is a view without a guaranteed terminator, hence the explicit
        // length.
        trace.emplace([this](base::Log::Level, std::string_view text) {
            const double time = session ? session->GetEngine().GetWorld().GetTime().time : 0;
            std::printf("%8.2f %.*s\n", time, static_cast<int>(text.size()), text.data());
        });
    }
    engine::testing::KeepGpuDriverLoaded();
    // A process id can come round again, so a folder left by an earlier run is cleared before
    // anything is written.
    std::filesystem::remove_all(root);
    // The remote values the build serves, in a folder of the journey's own, where it may change one.
    std::filesystem::create_directories(root / "remote");
    std::filesystem::copy(server::DefaultRemoteFolder(), root / "remote", std::filesystem::copy_options::recursive);
    if (ownContent) {
        std::filesystem::create_directories(contentFolder.parent_path());
        // Linked, not copied: the journey only adds files, and a file it replaces is renamed over its link.
        std::filesystem::copy(
            server::DefaultContentFolder(), contentFolder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
    }
    // A constructor cannot use the fatal ASSERT macros, so the outcome is kept in started and
    // Launch asserts it.
    std::string error;
    started = backend.Start(error);
    EXPECT_TRUE(started) << error;
    std::filesystem::create_directories(JOURNEY_SHOTS);
}

// The game ends first, while its backend still answers, then the backend, and the folder both
// write to goes last. The log level belongs to the whole process, so it is put back for the next
// test after a launch has lowered it.
Journey::~Journey() {
    session.reset();
    backend.Stop();
    base::Log::SetMinimumLevel(base::Log::Level::Info);
    std::filesystem::remove_all(root);
}

void Journey::Launch(std::string_view device, std::optional<std::string> server) {
    ASSERT_TRUE(started);
    // The old run ends before the new one is set up, so a journey may launch again without Quit.
    // In that case nextLaunchSeconds is not moved on, and the new run starts at the value it
    // already had.
    session.reset();
    // A launch is a new process, where the home's class-wide state starts afresh (its last new-content check).
    core::RunnerLibrary::CleanInstance();
    drive::SessionOptions options;
    options.engine.content = app::BuiltContentFolder();
    options.engine.sound = false;
    options.engine.windowSize = windowSize;
    options.platform = platform;
    options.engine.moreContent = moreContent;
    options.launchLink = launchLink;
    options.dataFolder = DataFolder(device);
    options.nowSeconds = realClock ? base::UnixMilliseconds() / 1000 : nextLaunchSeconds;
    options.requestPatienceMilliseconds = requestPatienceMilliseconds;
    // The journey's own backend is in this process, so that the driver's serverclock moves it.
    options.backend = server ? nullptr : &backend;
    options.services = app::ServiceOptions{server ? std::move(server) : backend.Address()};
    std::string error;
    session = drive::Session::Start(
        options, {[](engine::Engine& engine) { engine.LoadScene("1_Launch"); }, core::PopupManager::FrontPopupName},
        error);
    ASSERT_TRUE(session) << error;
    // Kept as a copy, so that DiskFile can still decipher the saves after the session has ended.
    // Before the first launch it is empty and DiskFile returns null.
    passPhrase = core::Constants::PASS_PHRASE();
    // These three write into the preferences and profile of the running game, so they need the
    // session started above. They run at each launch, so the settings return even after Kill has
    // put back an older preferences file.
    if (quietOffers) {
        QuietenOffers();
    }
    if (quietSpinWheel) {
        QuietenSpinWheel();
    }
    if (quietGifts) {
        QuietenGifts();
    }
    if (trace) {
        // The launch lowers the log level to warnings; the trace wants all of it.
        base::Log::SetMinimumLevel(base::Log::Level::Info);
    }
}

void Journey::QuietenOffers() {
    engine::Preferences* preferences = core::Device::Preferences();
    ASSERT_NE(preferences, nullptr);
    preferences->SetString(core::Constants::PREFS_LIMITED_OFFER_POPUP_SEEN, "offer_starter");
    preferences->SetString(core::Constants::PREFS_SPECIAL_OFFERS_SELECTED, "weekend,comeback");
}

void Journey::QuietenSpinWheel() {
    engine::Preferences* preferences = core::Device::Preferences();
    ASSERT_NE(preferences, nullptr);
    // The first day of 2100: long after any journey's clock.
    preferences->SetString(core::SpinWheel::AUTO_POPUP_PREFERENCE, "4102444800");
}

// The keys of the seasonal gifts the backend hands out join the profile's claimed list, as if each had been opened.
void Journey::QuietenGifts() {
    core::Game* game = core::App::GetGame();
    ASSERT_NE(game, nullptr);
    // Reads the build's own gifts, not the journey's copy in root/remote. A gift with a new key
    // that a journey serves through ServeRemoteValue is therefore not marked as claimed here.
    const auto text = base::ReadFile(server::DefaultRemoteFolder() / "seasonal_gifts.json");
    const auto gifts = text ? base::Json::TryParse(*text) : std::nullopt;
    if (!gifts) {
        return;
    }
    const std::string before = game->SeasonalGifts();
    std::string claimed = before;
    for (const base::Json& gift : At(*gifts, {"popups"}).Items()) {
        const std::string key = gift.GetString("Key");
        if (!key.empty() && claimed.find(key) == std::string::npos) {
            claimed += (claimed.empty() ? "" : ",") + key;
        }
    }
    // On later launches the list usually holds every key already, and then the profile is left
    // untouched.
    if (claimed != before) {
        game->SetSeasonalGifts(claimed);
    }
}

void Journey::Quit() {
    Run("quit");
    // Taken from the device's clock while the session still exists, so time moved during the run
    // counts too: a run ending at second 10000 is followed by a launch at 13600. This overwrites
    // nextLaunchSeconds, so SetClocks or PassTime must be called after Quit, not before.
    nextLaunchSeconds = session->Host().NowMilliseconds() / 1000 + BETWEEN_LAUNCHES_SECONDS;
    session.reset();
}

void Journey::Kill() {
    nextLaunchSeconds = session->Host().NowMilliseconds() / 1000 + AFTER_A_KILL_SECONDS;
    const engine::Preferences* preferences = core::Device::Preferences();
    ASSERT_NE(preferences, nullptr);
    // The path and the contents are copied before the reset, since ending the engine may rewrite
    // the file and the preferences object belongs to the running game.
    const std::filesystem::path file = preferences->File();
    const std::optional<std::string> stored = base::ReadFile(file);
    session.reset();
    if (stored) {
        ASSERT_TRUE(base::WriteFileAtomic(file, *stored));
    } else {
        // There was no file before the kill, so one written by the engine's end must not remain.
        std::filesystem::remove(file);
    }
}

void Journey::Arrive(std::string_view scene) {
    Run("until " + std::string(scene));
    EXPECT_EQ(Scene(), scene);
    core::ScreenLoader::FadeOut();
    Run("wait 2");
}

void Journey::LaunchHomeAfterTheFirstEpisode(std::string_view device) {
    Launch(device);
    Arrive("6_Narrative");
    core::Game& game = *core::App::GetGame();
    game.PlayerNameSet("sunvara_6", "Rosa");
    game.Save(true, true);
    Run("wait 2");
    Quit();
    Launch(device);
    Arrive("2_MyLibrary");
}

void Journey::WriteEpisode(std::string_view book, std::string_view season, int episode, std::string_view source) {
    const story::CompiledStory compiled = story::CompileStory(source, "episode.story");
    const std::filesystem::path folder = root / "content" / "Books" / "BooksData" / std::string(book) / "Narrative";
    std::filesystem::create_directories(folder);
    // Season "1" and episode 7 give Narrative_S1_E007.bytes. The stream is a temporary, so the
    // file is closed and complete at the end of this statement.
    std::ofstream(folder / base::Format("Narrative_S{0}_E{1:000}.bytes", season, episode), std::ios::binary)
        << story::MakeScriptAsset(compiled, "en").Serialize();
    // Replaces the whole list, so a journey with further content folders must add them after this
    // call. Launch reads the list, so a running game does not see the change.
    moreContent = {root / "content"};
}

base::Json Journey::Run(const std::string& command) {
    return drive::testing::RunCommand(*session, command);
}

void Journey::Shot(std::string_view name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    drive::testing::ShotInto(*session, JOURNEY_SHOTS, std::string(test->name()) + "-" + std::string(name));
}

std::string Journey::Scene() {
    return Run("screen").GetString("scene");
}

std::optional<std::string> Journey::Popup() {
    return drive::testing::FrontPopup(*session);
}

bool Journey::Shows(std::string_view text) {
    return drive::testing::ShowsText(*session, text);
}

base::Json Journey::DiskProfile(std::string_view device) {
    return DiskFile(device, core::Game::SAVE_FILE);
}

base::Json Journey::DiskStoryVars(std::string_view device) {
    return DiskFile(device, core::NarrativeVars::VARS_ENCRYPTED_FILE);
}

// Reads the file as last saved, so a change the game still holds in memory does not show. A
// missing file, a text that does not decipher and one that is not JSON all give null.
base::Json Journey::DiskFile(std::string_view device, std::string_view name) {
    const auto file = DataFolder(device) / core::Game::SAVE_FOLDER / name;
    const auto enciphered = base::ReadFile(file);
    if (!enciphered || !passPhrase) {
        return base::Json(nullptr);
    }
    const auto text = core::Encrypter::DecryptRijndael(*enciphered, *passPhrase);
    return text ? base::Json::TryParse(*text).value_or(base::Json(nullptr)) : base::Json(nullptr);
}

std::string Journey::Uid(std::string_view device) const {
    return sdk::desktop::BackendSession::Open(DataFolder(device))->Uid();
}

base::Json Journey::CloudNode(std::string_view device, std::string_view path) {
    const auto kept = sdk::desktop::BackendSession::Open(DataFolder(device));
    httplib::Client client(backend.Address());
    const httplib::Headers headers{{"Authorization", "Bearer " + kept->Token()}};
    // An empty path means the user's whole node, while "status/gems" would read a single value
    // under it.
    const std::string node = path.empty() ? kept->Uid() : kept->Uid() + "/" + std::string(path);
    const auto answer = client.Get("/db/" + node + ".json", headers);
    // A failed request marks the test as failed but does not stop it; the caller then gets null
    // when there was no answer or its body is not JSON.
    EXPECT_TRUE(answer && answer->status == 200) << node;
    return answer ? base::Json::TryParse(answer->body).value_or(base::Json(nullptr)) : base::Json(nullptr);
}

// The backend names a value after its file without the extension, whatever that is.
std::optional<std::filesystem::path> Journey::RemoteValueFile(std::string_view name) const {
    // With the error code, a missing folder gives an empty walk instead of an exception. The order
    // of entries is unspecified, so a name must belong to one file only.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root / "remote", error)) {
        if (entry.path().stem() == name) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Counts events and does not add up their amounts: two grants of 10 gems from one source give 2.
int Journey::EarnedFrom(std::string_view source) {
    const std::vector<base::Json> events = AnalyticsEvents();
    return static_cast<int>(std::ranges::count_if(events, [source](const base::Json& event) {
        return event.GetString("name") == "earn_virtual_currency" &&
               At(event, {"params"}).GetString("source_id") == source;
    }));
}

std::string Journey::ServedRemoteValue(std::string_view name) const {
    const auto file = RemoteValueFile(name);
    return file ? base::ReadFile(*file).value_or("") : "";
}

void Journey::ServeRemoteValue(std::string_view name, std::string_view text) {
    // The build's own file of that name goes, or the folder would hold two values of one name.
    if (const auto file = RemoteValueFile(name)) {
        std::error_code error;
        std::filesystem::remove(*file, error);
    }
    ASSERT_TRUE(base::WriteFileAtomic(root / "remote" / (std::string(name) + ".json"), std::string(text)));
}

bool Journey::CollectReward() {
    // At most 20 taps, half a second apart. With no overlay open the loop is skipped and the
    // result is true, so a journey that expects a reward must check that it appeared first.
    for (int tap = 0; tap < 20 && core::RewardClaim::Find() != nullptr; ++tap) {
        Run(base::Format("tap {0} {1}", windowSize.width / 2, windowSize.height / 2));
        Run("wait 0.5");
    }
    Run("wait 0.5");
    return core::RewardClaim::Find() == nullptr;
}

base::Json Journey::ServerInbox(std::string_view device) {
    const auto kept = sdk::desktop::BackendSession::Open(DataFolder(device));
    httplib::Client client(backend.Address());
    const httplib::Headers headers{{"Authorization", "Bearer " + kept->Token()}};
    const auto answer = client.Get("/db/inbox/" + kept->Uid() + ".json", headers);
    EXPECT_TRUE(answer && answer->status == 200) << "inbox/" << kept->Uid();
    return answer ? base::Json::TryParse(answer->body).value_or(base::Json(nullptr)) : base::Json(nullptr);
}

std::string Journey::WriteInboxMessage(std::string_view device, const base::Json& message) {
    std::string error;
    // Goes straight into the backend's storage, without HTTP or the user's token, but the device
    // must have signed in for Uid to find its user.
    const auto key = server::PutInboxMessage(root / "backend", Uid(device), message.Dump(), error);
    EXPECT_TRUE(key) << error;
    return key.value_or("");
}

namespace {

// The profile keeps its numbers as texts.
std::optional<int> StoredNumber(const base::Json& value) {
    if (!value.IsString()) {
        return std::nullopt;
    }
    const std::string& text = value.AsString();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number that fits an int: "12" gives 12, while "12a" stops before
    // the end and gives nothing, as do an empty text and an overflowing one.
    return error == std::errc() && end == text.data() + text.size() ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

Journey::Counters Journey::DiskCounters(std::string_view device) {
    const base::Json profile = DiskProfile(device);
    Counters counters;
    counters.gems = StoredNumber(At(profile, {"status", "gems"})).value_or(0);
    counters.tickets = StoredNumber(At(profile, {"status", "tickets"})).value_or(0);
    const base::Json& quests = At(profile, {"questprogress"});
    if (quests.IsObject()) {
        for (const auto& [key, value] : quests.Members()) {
            // Entries that are not numbers are left out rather than counted as 0. That matters
            // when Counters are compared, since a quest stored as 0 and a quest that is absent are
            // unequal there, though DiskQuest returns 0 for both.
            if (const auto number = StoredNumber(value)) {
                counters.quests[key] = *number;
            }
        }
    }
    return counters;
}

int Journey::DiskQuest(std::string_view device, std::string_view key) {
    const Counters counters = DiskCounters(device);
    const auto found = counters.quests.find(std::string(key));
    return found == counters.quests.end() ? 0 : found->second;
}

std::int64_t Journey::TrustedNowSeconds() const {
    // The offset is in milliseconds, so it is added before the division to seconds.
    return (base::UnixMilliseconds() + backend.ClockOffset()) / 1000;
}

std::int64_t Journey::DeviceNowSeconds() const {
    // Between runs this is the time the next launch would start at, unless realClock is set, in
    // which case Launch takes the real time instead.
    return session ? session->Host().NowMilliseconds() / 1000 : nextLaunchSeconds;
}

void Journey::SetTrustedClock(std::int64_t epochSeconds) {
    // With the real time at 5000000 ms, asking for second 6000 stores an offset of 1000000 ms, and
    // TrustedNowSeconds then gives 6000. From there the clock runs on with real time.
    backend.SetClockOffset(epochSeconds * 1000 - base::UnixMilliseconds());
}

void Journey::SetClocks(std::int64_t trustedSeconds, std::int64_t deviceAheadSeconds) {
    SetTrustedClock(trustedSeconds);
    // Launch ignores nextLaunchSeconds while realClock is on, so it has to be switched off here.
    // SetClocks(5000, -60) starts the next device clock at 4940, while the trusted clock changes
    // at once, even for a running game.
    realClock = false;
    nextLaunchSeconds = trustedSeconds + deviceAheadSeconds;
}

void Journey::PassTime(std::int64_t seconds) {
    // Counts from the trusted clock, so a lead or lag the device had before is dropped.
    SetClocks(TrustedNowSeconds() + seconds);
}

std::map<std::string, int> Journey::NewContentRequests() {
    std::map<std::string, int> fresh;
    for (const auto& [path, count] : backend.Requests()) {
        // The backend's tally only grows, so the news is the difference: a path seen 3 times
        // before and 5 times now gives 2. A path not seen before starts at 0, so the first call
        // reports everything since the backend started.
        if (path.starts_with("/content/") && count > seenRequests[path]) {
            fresh[path] = count - seenRequests[path];
        }
        seenRequests[path] = count;
    }
    return fresh;
}

std::vector<base::Json> Journey::StoredEvents(const std::string& kind) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(server::PrintEvents(root / "backend", kind, out, error)) << error;
    std::vector<base::Json> events;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // The events come as one JSON object per line, and a line that does not parse is skipped.
        if (auto event = base::Json::TryParse(line)) {
            events.push_back(std::move(*event));
        }
    }
    return events;
}

// GoogleTest appends this to the test's name, so each phone needs a unique name of letters, digits
// or underscores.
std::string PhoneName(const ::testing::TestParamInfo<Phone>& info) {
    return std::string(info.param.name);
}

PhoneJourney::PhoneJourney(std::string_view folder) {
    Prepare(folder);
}

PhoneJourney::PhoneJourney(std::string_view folder, OwnContent) : Journey(OwnContent{}) {
    Prepare(folder);
}

// GoogleTest sets the parameter before it builds the fixture, so GetParam already works in a
// constructor. The window size has to be set this early because Launch reads it.
void PhoneJourney::Prepare(std::string_view folder) {
    pictures = JourneyPictures(folder);
    std::filesystem::create_directories(pictures);
    windowSize = GetParam().size;
}

void PhoneJourney::Picture(std::string_view name) {
    Run("wait 0.6");
    // The phone's name is part of the file name, so the runs on different phones do not overwrite
    // each other's pictures.
    Run("shot " + (pictures / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
}

}  // namespace journeys::testing
