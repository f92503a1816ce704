// What a large content download costs the frames around it: a 200 MB package streamed from a server on the
// loopback address into the package cache, its content hash checked and the package opened, while a frame loop
// polls it; once as a bare package request and once as the game's whole download (boot file, manifest, offer,
// progress bar polling and the registration of the assets). Reports the longest frame and how much the process
// grew, which shows that the package is streamed to disk rather than held in memory.
#include <chrono>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>

#include "base/Files.h"
#include "base/Json.h"
#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageRequest.h"
#include "engine/assets/PackageWriter.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"
#include "engine/net/Http.h"
#include "engine/scene/World.h"
#include "services/content/ContentPackageManager.h"
#include "services/content/DownloadManager.h"
#include "tests/support/ContentServer.h"

namespace {

// The size is a whole number of pieces: 200 MB over PIECE makes exactly 200 writes of 1 MB, so the
// asset comes out at this size and no larger.
constexpr std::size_t PACKAGE_BYTES = 200u * 1024 * 1024;
constexpr std::size_t PIECE = 1u << 20;
constexpr double MEGABYTE = 1024.0 * 1024.0;

// Resident memory of this process, in bytes.
double ResidentBytes() {
    // The kernel reports the value in kB, so a VmRSS of 2048 comes back as 2,097,152 bytes. Where
    // the file or the entry is missing the loop ends and the result is 0, which makes every growth
    // computed from it 0 too.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        // Skips the rest of a line whose label was not the one wanted, so that the next read
        // starts on a label again.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// A package of one asset of random bytes, which no compression shrinks.
std::filesystem::path WriteLargePackage(const std::filesystem::path& folder) {
    // The asset is written one piece at a time, so building it needs a buffer of 1 MB and not 200
    // MB, which would swell the process before its memory is measured. The fixed seed gives the
    // same bytes, and so the same content hash, on each run.
    const std::filesystem::path asset = folder / "asset.bin";
    std::filesystem::create_directories(folder);
    {
        // The stream lives in a scope of its own: its closing flushes the last piece before the
        // package is written from the file.
        std::ofstream out(asset, std::ios::binary);
        std::mt19937_64 random(7);
        std::vector<std::uint64_t> piece(PIECE / sizeof(std::uint64_t));
        for (std::size_t written = 0; written < PACKAGE_BYTES; written += PIECE) {
            for (auto& word : piece) word = random();
            out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(PIECE));
        }
    }
    std::filesystem::path package = folder / "served" / "large";
    engine::WritePackage(package, {{"assets/1 sunvara/resources/large.bin", asset}});
    // The package has its own copy by now; only what lies under "served" is offered to the client.
    std::filesystem::remove(asset);
    return package;
}

// Streams the package through a bare request, with building, hashing and starting the server done
// before the timed loop.
void BM_DownloadLargePackage(benchmark::State& state) {
    engine::FakeHost host;
    engine::World world(host);
    const std::filesystem::path package = WriteLargePackage(host.Root());
    const engine::ContentHash hash = *engine::ContentHash::OfFile(package);
    testing_support::ContentServer server(host.Root() / "served");
    engine::Http http;
    const engine::PackageCache cache = engine::PackageCache::OfHost(host);
    double worstFrame = 0;
    double growth = 0;
    double pollPart = 0;
    for ([[maybe_unused]] auto _ : state) {
        // An emptied cache makes the request fetch the package from the server instead of finding
        // it on disk.
        cache.Clear();
        // The baseline is taken after the package was built and hashed, so growth counts only what
        // the download adds.
        const double before = ResidentBytes();
        auto request = engine::PackageRequest::Start(http, cache, {server.Url("large"), "game/large", 0, hash});
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            http.Poll();
            // The poll is timed on its own within the frame, which tells whether a long frame was
            // spent in the network's work or in asking the request for its state and progress.
            const auto polled = std::chrono::steady_clock::now();
            done = request->Done();
            pollPart = std::max(pollPart, std::chrono::duration<double, std::milli>(polled - start).count());
            benchmark::DoNotOptimize(request->Progress());
            const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
            worstFrame = std::max(worstFrame, frame.count());
            // Memory is read after the frame's time was taken, so reading the process status never
            // lengthens a measured frame. Starting from 0, the maximum ignores a process that
            // shrank.
            growth = std::max(growth, ResidentBytes() - before);
            // The wait between frames stands outside the measured time as well; it keeps the loop
            // from spinning while data is on its way.
            http.Wait(1);
        }
        if (!request->Result().package) state.SkipWithError("the package did not load");
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["worst_poll_ms"] = pollPart;
    state.counters["memory_growth_mb"] = growth / MEGABYTE;
    state.counters["package_mb"] = static_cast<double>(std::filesystem::file_size(package)) / MEGABYTE;
}

// A client that takes every offer at once, as the game's clients do.
class Taker : public core::DownloadManager::IDownload {
public:
    void OnFinishDownload(core::DownloadManager::Error err) override { result = err; }
    void OnNeedsDownload(int) override { core::DownloadManager::Instance()->DoDownload(); }
    void OnCompletedLoadPackage(const std::string&) override {}
    bool IsPackageNeededNow(const std::string&) override { return true; }
    // Empty until the downloader reports its end, which is what the frame loop waits for. Success
    // is a value too (Error::None), so a plain Error could not tell a finished download from a
    // running one.
    std::optional<core::DownloadManager::Error> result;
};

// Lays out a small content server on disk, points the deployment's variables at it, then lets the
// downloader find its own way from the boot file to the package.
void BM_DownloadThroughTheDownloader(benchmark::State& state) {
    engine::FakeHost host;
    engine::World world(host);
    engine::Assets assets;
    engine::Preferences preferences(host.DataFolder() / "preferences.txt");
    engine::Http http;
    core::Device::Lend(&preferences, &http);
    // Keeps messages below a warning from adding their writing to the measured frames.
    base::Log::SetMinimumLevel(base::Log::Level::Warning);

    const std::filesystem::path served = host.Root() / "served";
    const std::string platform = core::ContentPackageManager::GetPlatformName();
    const std::filesystem::path package = WriteLargePackage(host.Root());
    std::filesystem::create_directories(served / "content" / platform / "game");
    // The package moves to the place its manifest name implies: "game/large" below the platform's
    // content folder. The hash is taken there, from the very file that is served.
    std::filesystem::rename(package, served / "content" / platform / "game" / "large");
    engine::PackageManifest manifest;
    manifest.Add({"game/large", *engine::ContentHash::OfFile(served / "content" / platform / "game" / "large"), {}});
    // The manifest is itself shipped as a package, named after the platform and lying in the
    // platform's folder.
    engine::WritePackage(served / "content" / platform / platform,
                         {{std::string(engine::PackageManifest::ASSET), manifest.ToJson()}});
    testing_support::ContentServer server(served);
    // The boot file names the package to offer and its size: 204,800 kB is 200 * 1024, the asset's
    // size without the package's own overhead.
    base::WriteFileAtomic(
        served / "content" / "bucket" / "boot_Android.json",
        base::Json::Object()
            .Set("URL", server.Url("content"))
            .Set("assets", base::Json::Array().Push(base::Json::Object().Set("file", "game/large").Set("kb", 204800)))
            .Dump());
    // These values must be in place before the downloader opens. Together they spell the path
    // written above: the content address, then "bucket", then the boot file with its platform
    // filled in.
    auto& variables = core::DeploymentAccessor::Current().environment.Variables.items;
    variables.push_back({"SERVERDATA_URL", server.Url("content")});
    variables.push_back({"BUNDLES_BUCKET", "bucket"});
    variables.push_back({"BUNDLES_JSON_FILE", "boot_{PLATFORM}.json"});

    double worstFrame = 0;
    double growth = 0;
    for ([[maybe_unused]] auto _ : state) {
        engine::PackageCache::OfHost(host).Clear();
        const double before = ResidentBytes();
        // The downloader is handed a pointer to this client, so it has to outlive the download;
        // the loop below leaves only once a result has arrived.
        Taker client;
        core::DownloadManager::Ensure().Open(&client, false);
        while (!client.result) {
            const auto start = std::chrono::steady_clock::now();
            http.Poll();
            // Unlike the bare request, a frame here also steps the world, so whatever the
            // downloader does in its updates counts towards the longest frame.
            world.Step(1.0 / 60);
            const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
            worstFrame = std::max(worstFrame, frame.count());
            growth = std::max(growth, ResidentBytes() - before);
            http.Wait(1);
        }
        if (client.result != core::DownloadManager::Error::None) state.SkipWithError("the download failed");
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["memory_growth_mb"] = growth / MEGABYTE;
}

// One iteration already moves 200 MB and holds many frames to take the maximum from. Wall-clock
// time is reported because the processor time of this thread would leave out its waiting.
BENCHMARK(BM_DownloadLargePackage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_DownloadThroughTheDownloader)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
