// The profile on disk outlives the process that wrote it: a new world on the same data folder reads back what
// the last one saved, and a process killed at any moment of a save leaves the last whole profile behind.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Files.h"
#include "base/Log.h"
#include "core/app/Device.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/assets/Assets.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"
#include "engine/net/Http.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace core::testing {
namespace {

constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";
constexpr std::string_view DEFAULT_PROFILE =
    R"({"progress":{"version":"1"},"status":{"gamesplayed":"0"},"library":{}})";
constexpr std::string_view COUNTER = "savecounter";

// One data folder that outlives the worlds started on it, one after another, as launches of the game would.
class GameSurvivalTest : public ::testing::Test {
protected:
    GameSurvivalTest() {
        host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        EXPECT_TRUE(base::WriteFileAtomic(host.Root() / "content/Data/savegame.json", DEFAULT_PROFILE));
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", host.Root() / "content"));
        base::Log::SetConsole(false);
    }
    ~GameSurvivalTest() override {
        world.reset();
        base::Log::SetConsole(true);
    }

    // Ends the running world, if any, and starts the profile in a new one with its save gate open, as a launch of
    // the game would.
    Game& Launch() {
        world.reset();
        // What every start of the game does before anything writes.
        base::RemoveStrayTemporaries(host.DataFolder());
        world.emplace(host);
        Device::Lend(&preferences, &http);
        InitialValues::LoadJson("{}");
        engine::Object& root = engine::Object::Create("CoreInstance");
        return root.AddComponent<Game>();
    }
    std::filesystem::path DataFolder() const { return host.DataFolder() / "Data"; }
    // The unreadable profiles set aside in the data folder.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(std::string(Game::UNREADABLE_SAVE_FILE))) names.push_back(name);
        }
        return names;
    }

    // The temporary files of saves beside the profile.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(std::string(Game::SAVE_FILE) + ".")) names.push_back(name);
        }
        return names;
    }

    engine::FakeHost host;
    engine::Assets assets;
    engine::Preferences preferences{host.DataFolder() / "preferences.txt"};
    engine::Http http{[this] { return host.NetworkReachable(); }};
    std::optional<engine::World> world;
};

TEST_F(GameSurvivalTest, ANewWorldOnTheSameFolderLoadsExactlyWhatTheLastOneSaved) {
    {
        Game& game = Launch();
        ASSERT_TRUE(game.isDataReady);
        game.SetGems(1234);
        game.PlayerNameSet("sunvara_6", "Alex");
        game.SetInt(COUNTER, 41, &game.status());
        game.Save(false, true);
        ASSERT_FALSE(game.dirty);
    }
    const std::string saved = Game::Instance()->Savegame.Dump();
    host.Advance(3'600'000);
    Game& again = Launch();
    ASSERT_TRUE(again.isDataReady);
    EXPECT_EQ(again.Gems(), 1234);
    EXPECT_EQ(again.PlayerNameGet("sunvara_6"), "Alex");
    EXPECT_EQ(again.GetInt(COUNTER, &again.status(), -1), 41);
    EXPECT_EQ(again.Savegame.Dump(), saved) << "the whole document, not only the values looked at";
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(GameSurvivalTest, ClosingTheGameWritesWhatChangedSinceTheLastSave) {
    {
        Game& game = Launch();
        ASSERT_TRUE(game.isDataReady);
        game.SetGamesPlayed(game.GamesPlayed() + 1);
        world->Quit();
    }
    Game& again = Launch();
    EXPECT_EQ(again.GamesPlayed(), 1) << "the launch's count, never saved before the close";
}

// One launch without the pass phrase must not cost the player the profile that the next launch, with it, reads.
TEST_F(GameSurvivalTest, ALaunchWithoutThePassPhraseLeavesTheProfileOnDiskAsItIs) {
    constexpr std::string_view PROFILE = R"({"status":{"gems":"99"},"library":{}})";
    struct Case {
        std::string_view label;
        std::string_view file;
        bool enciphered;
    };
    const Case cases[] = {
        {"plain, of an earlier version", Game::LEGACY_SAVE_FILE, false},
        {"plain", Game::SAVE_FILE, false},
        {"enciphered", Game::SAVE_FILE, true},
    };
    for (const Case& c : cases) {
        world.reset();
        std::filesystem::remove_all(DataFolder());
        const std::string before = c.enciphered ? Encrypter::EncryptRijndael(PROFILE, PHRASE) : std::string(PROFILE);
        ASSERT_TRUE(base::WriteFileAtomic(DataFolder() / c.file, before));
        std::vector<std::string> lines;
        {
            base::Log::ScopedSink sink([&lines](base::Log::Level, std::string_view text) { lines.emplace_back(text); });
            host.SetEnvironment("SUNVARA_PASS_PHRASE", "");
            Game& game = Launch();
            ASSERT_TRUE(game.isDataReady) << c.label;
            EXPECT_EQ(game.Gems(), c.enciphered ? 20 : 99) << c.label << ": the default plays in memory";
            game.SetGems(5);
            game.Save(true, true);
            host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
            game.Save(true, true);  // a phrase that turns up later does not write the profile over the file either
            world->Quit();
            world.reset();
        }
        EXPECT_EQ(base::ReadFile(DataFolder() / c.file), before) << c.label;
        EXPECT_EQ(std::filesystem::exists(DataFolder() / Game::SAVE_FILE), c.file == Game::SAVE_FILE) << c.label;
        EXPECT_TRUE(SetAside().empty()) << c.label;
        EXPECT_TRUE(Temporaries().empty()) << c.label;
        const auto noted = [](const std::string& line) {
            return line.find("kept in memory only") != std::string::npos;
        };
        EXPECT_EQ(std::ranges::count_if(lines, noted), 1) << c.label;
        EXPECT_EQ(std::ranges::count(lines, "Savegame is empty"), 0) << c.label;

        EXPECT_EQ(Launch().Gems(), 99) << c.label << ": the phrase back, the profile loads";
    }
}

TEST_F(GameSurvivalTest, TheTemporaryFileOfASaveKilledBeforeItsRenameGoesAtTheNextStart) {
    {
        Game& game = Launch();
        game.SetGems(77);
        game.Save(false, true);
    }
    std::filesystem::path stray = DataFolder() / Game::SAVE_FILE;
    stray += ".partial-k1LL3d";
    ASSERT_TRUE(base::WriteFileAtomic(stray, "half a sa"));
    Game& again = Launch();
    EXPECT_EQ(again.Gems(), 77);
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / Game::SAVE_FILE));
}

// The child saves the profile over and over, each save with a counter one higher, and reports each save that
// returned; it never returns itself. A bound on its time keeps a parent that died from leaving it running.
[[noreturn]] void SaveForever(Game& game, int first, int report) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int counter = first; std::chrono::steady_clock::now() < end; ++counter) {
        game.SetInt(COUNTER, counter, &game.status());
        game.Save(false, true);
        if (game.dirty || ::write(report, &counter, sizeof counter) != sizeof counter) ::_exit(2);
    }
    ::_exit(3);
}

// Every counter the child reported as saved, read once it is dead and the pipe is closed.
std::vector<int> Reported(int from) {
    std::vector<int> counters;
    int counter = 0;
    while (::read(from, &counter, sizeof counter) == sizeof counter) counters.push_back(counter);
    return counters;
}

TEST_F(GameSurvivalTest, AProcessKilledInTheMiddleOfSavesLeavesTheLastWholeProfile) {
    constexpr int ROUNDS = 20;
    Game* game = &Launch();
    game->PlayerNameSet("sunvara_6", "Alex");
    game->SetInt(COUNTER, 0, &game->status());
    game->Save(false, true);
    ASSERT_FALSE(game->dirty);

    const auto seed = static_cast<unsigned>(::getpid());
    SCOPED_TRACE("delays drawn from seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(1, 25);
    int last = 0;
    int wholeSaves = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            SaveForever(*game, last + 1, ends[1]);
        }
        ::close(ends[1]);
        ::usleep(static_cast<useconds_t>(delay(random) * 1000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself, " << status;
        const std::vector<int> reported = Reported(ends[0]);
        ::close(ends[0]);
        wholeSaves += static_cast<int>(reported.size());

        // The last reported save is on disk, or the one after it whose rename came before the kill.
        const int lastReported = reported.empty() ? last : reported.back();
        game = &Launch();
        ASSERT_TRUE(game->isDataReady) << "round " << round;
        const int loaded = game->GetInt(COUNTER, &game->status(), -1);
        EXPECT_TRUE(loaded == lastReported || loaded == lastReported + 1)
            << "round " << round << ": loaded " << loaded << ", last saved " << lastReported;
        EXPECT_GE(loaded, last) << "round " << round << ": went backwards";
        EXPECT_EQ(game->PlayerNameGet("sunvara_6"), "Alex") << "round " << round << ": not the default";
        ASSERT_TRUE(SetAside().empty()) << "round " << round << ": a whole profile was taken for unreadable";
        ASSERT_TRUE(Temporaries().empty()) << "round " << round << ": an unfinished save was left behind";
        last = loaded;
    }
    EXPECT_GT(wholeSaves, 0) << "the children saved nothing: the kills proved nothing";
}

}  // namespace
}  // namespace core::testing
