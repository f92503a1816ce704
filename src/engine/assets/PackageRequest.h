// One request for a content package from an address: without the cache, or through the package cache with a
// version number or a content hash. A copy cached under that key loads without the network; otherwise the package
// is streamed to a file in the cache (never held in memory), checked and opened. A content hash is checked even
// when the cache is not used: leaving the cache out never lets other bytes through. Checking a digest and opening
// the zip run on a worker thread, so a large package never holds up a frame; the result arrives on a later
// frame, when Done() first answers true, and a loaded package then joins the world's loaded packages.
//
// Destroying a request abandons it: the transfer is aborted, the worker stops at its next piece, and nothing is
// cached.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/assets/ContentHash.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageCache.h"
#include "engine/net/Http.h"

namespace engine {

struct PackageAddress {
    std::string url;
    std::string name;
    // Zero for none. With a hash the version is not used.
    std::uint32_t version = 0;
    // The zero hash for none; any other is what the download's bytes must have.
    ContentHash hash;
    // Whether a copy cached under the hash or version serves, and the download is kept there.
    bool cache = true;
};

struct PackageResult {
    // Success, a connection error, a protocol error (with the status) or a data error (a broken or mismatching
    // download). A success may still bring no package: a cached copy that would not open, which is removed.
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    int status = 0;
    std::string error;
    std::shared_ptr<Package> package;
};

class PackageRequest {
public:
    static std::unique_ptr<PackageRequest> Start(Http& http, PackageCache cache, PackageAddress address);
    ~PackageRequest();
    PackageRequest(const PackageRequest&) = delete;
    PackageRequest& operator=(const PackageRequest&) = delete;

    // Whether the result is there; the first true also adds a loaded package to the loaded list.
    bool Done();
    // 0 to 1 while the bytes arrive; 1 once done.
    float Progress() const;
    std::int64_t ReceivedBytes() const;
    // Valid once Done().
    const PackageResult& Result() const { return result; }
    // Whether the package came from the cache without the network.
    bool FromCache() const { return fromCache; }

    // How many requests of the process are checking or opening a package on their worker now: what a stepped run
    // (the driver) waits for between frames, beside the network's pending calls, so that it repeats.
    static int Working();

private:
    PackageRequest(PackageCache cache, PackageAddress address);
    // Whether the request goes through the cache, under its hash or version.
    bool Keyed() const;
    void Downloaded(const HttpResult& http, std::filesystem::path file);
    void RunWorker(std::filesystem::path file, bool cached);
    PackageResult Prepare(std::stop_token stop, const std::filesystem::path& file, bool cached) const;

    PackageCache cache;
    PackageAddress address;
    bool fromCache = false;
    bool delivered = false;
    HttpCall call;
    std::int64_t received = 0;

    std::mutex finished;  // guards result until ready is set
    std::atomic<bool> ready{false};
    PackageResult result;
    std::jthread worker;  // last, so that it stops and joins first
};

}  // namespace engine
