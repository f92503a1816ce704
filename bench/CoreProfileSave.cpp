// A profile save of 100 kB: the document printed, enciphered and written through the atomic save, and the upload
// batch restarted. Measured with the data folder in memory (where a flush costs nothing) and on the temporary
// folder's disk, whose difference is the disk's flush.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"
#include "engine/net/Http.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {

constexpr std::string_view PHRASE = "Q2w3E4r5T6y7U8i9O0p1A2s3D4f5G6h7";
constexpr std::size_t PROFILE_BYTES = 100 * 1024;

// A world with a profile of 100 kB whose save gate is open.
struct ProfileWorld {
    explicit ProfileWorld(const std::filesystem::path& folder) : host(MakeHost(folder)) {
        host->SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE));
        core::Device::Lend(&preferences, &http);
        base::Log::SetMinimumLevel(base::Log::Level::Warning);
        game = &engine::Object::Create("CoreInstance").AddComponent<core::Game>();
        core::InitialValues::LoadJson("{}");
        for (int book = 0; game->Savegame.Dump().size() < PROFILE_BYTES; ++book) {
            const std::string key = "sunvara_" + std::to_string(book);
            game->PlayerNameSet(key, "Ilsa");
            game->PlayingEpisodeSet(key, 12);
            for (int item = 0; item < 20; ++item) {
                game->GetBookNode(key)["closet_unlocks"].Set("hair@" + std::to_string(item), "15");
            }
        }
    }
    ~ProfileWorld() { base::Log::SetMinimumLevel(base::Log::Level::Info); }

    static std::unique_ptr<engine::FakeHost> MakeHost(const std::filesystem::path& folder) {
        const char* previous = std::getenv("TMPDIR");
        const std::string kept = previous != nullptr ? previous : "";
        ::setenv("TMPDIR", folder.c_str(), 1);
        auto made = std::make_unique<engine::FakeHost>();
        kept.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", kept.c_str(), 1);
        return made;
    }

    std::unique_ptr<engine::FakeHost> host;
    engine::Preferences preferences{host->DataFolder() / "preferences.txt"};
    engine::Http http{[] { return false; }};
    engine::World world{*host};
    core::Game* game = nullptr;
};

void SaveAProfile(benchmark::State& state, const std::filesystem::path& folder) {
    ProfileWorld profile(folder);
    int gems = 0;
    for ([[maybe_unused]] auto _ : state) {
        profile.game->SetGems(++gems);
        profile.game->Save(false, true);
    }
    state.counters["bytes"] = static_cast<double>(profile.game->Savegame.Dump().size());
}

void SaveA100kBProfileInMemory(benchmark::State& state) {
    const std::filesystem::path memory = "/dev/shm";
    SaveAProfile(state, std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path());
}
BENCHMARK(SaveA100kBProfileInMemory)->Unit(benchmark::kMillisecond);

void SaveA100kBProfileOnDisk(benchmark::State& state) {
    SaveAProfile(state, std::filesystem::temp_directory_path());
}
BENCHMARK(SaveA100kBProfileOnDisk)->Unit(benchmark::kMillisecond);

// The document's printing alone, the other large step of a save beside the cipher.
void PrintA100kBProfile(benchmark::State& state) {
    ProfileWorld profile(std::filesystem::temp_directory_path());
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(profile.game->Savegame.Dump());
    }
}
BENCHMARK(PrintA100kBProfile)->Unit(benchmark::kMillisecond);

}  // namespace
