// What a large content download costs the frames around it: a 200 MB package streamed from a server on the
// loopback address into the package cache, its content hash checked and the package opened, while a frame loop
// polls it. Reports the longest frame and how much the process grew, which shows that the package is streamed to
// disk rather than held in memory.
#include <chrono>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>

#include "base/Files.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageRequest.h"
#include "engine/assets/PackageWriter.h"
#include "engine/host/FakeHost.h"
#include "engine/net/Http.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/ContentServer.h"

namespace {

constexpr std::size_t PACKAGE_BYTES = 200u * 1024 * 1024;
constexpr std::size_t PIECE = 1u << 20;
constexpr double MEGABYTE = 1024.0 * 1024.0;

// Resident memory of this process, in bytes.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// A package of one asset of random bytes, which no compression shrinks.
std::filesystem::path WriteLargePackage(const std::filesystem::path& folder) {
    const std::filesystem::path asset = folder / "asset.bin";
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(asset, std::ios::binary);
        std::mt19937_64 random(7);
        std::vector<std::uint64_t> piece(PIECE / sizeof(std::uint64_t));
        for (std::size_t written = 0; written < PACKAGE_BYTES; written += PIECE) {
            for (auto& word : piece) word = random();
            out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(PIECE));
        }
    }
    const std::filesystem::path package = folder / "served" / "large";
    engine::WritePackage(package, {{"assets/1 sunvara/resources/large.bin", asset}});
    std::filesystem::remove(asset);
    return package;
}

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
    for (auto _ : state) {
        cache.Clear();
        const double before = ResidentBytes();
        auto request = engine::PackageRequest::Start(http, cache, {server.Url("large"), "game/large", 0, hash});
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            http.Poll();
            const auto polled = std::chrono::steady_clock::now();
            done = request->Done();
            pollPart = std::max(pollPart, std::chrono::duration<double, std::milli>(polled - start).count());
            benchmark::DoNotOptimize(request->Progress());
            const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
            worstFrame = std::max(worstFrame, frame.count());
            growth = std::max(growth, ResidentBytes() - before);
            http.Wait(1);
        }
        if (!request->Result().package) state.SkipWithError("the package did not load");
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["worst_poll_ms"] = pollPart;
    state.counters["memory_growth_mb"] = growth / MEGABYTE;
    state.counters["package_mb"] = static_cast<double>(std::filesystem::file_size(package)) / MEGABYTE;
}

BENCHMARK(BM_DownloadLargePackage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
