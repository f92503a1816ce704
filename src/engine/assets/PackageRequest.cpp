/*
 * Brings one package from the cache or the network to an opened state without blocking the caller.
 * Start either sends a cached copy straight to the worker or begins a download, whose end leads
 * through Downloaded to the same worker. Prepare does the slow work there and fills the result,
 * and the ready flag then publishes it. The owner polls Done, which joins the worker and registers
 * the package, before it reads the result.
 */
#include "engine/assets/PackageRequest.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

// Below 1 until the result is there: checking and opening a downloaded package is part of its request.
constexpr float MOST_BEFORE_DONE = 0.99f;

// The process id separates processes that share the cache folder, and the counter separates
// requests within one. The third request of process 4242 writes "p4242-2.download".
std::filesystem::path IncomingFile(const PackageCache& cache) {
    static std::atomic<std::uint64_t> next{0};
    return cache.Incoming() /
           ("p" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1)) + ".download");
}

// A cached copy must survive a power cut whole, or not be there.
bool Flush(const std::filesystem::path& file) {
    // Read access is enough here, since fsync writes out the file's data whichever descriptor asks
    // for it.
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    const bool flushed = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return flushed;
}

// Data errors leave the status at 0; a failed transfer passes on the status of its answer.
PackageResult Failure(HttpOutcome outcome, std::string error, int status = 0) {
    return PackageResult{outcome, status, std::move(error), nullptr};
}

}  // namespace

PackageRequest::PackageRequest(PackageCache cache, PackageAddress address)
    : cache(std::move(cache)), address(std::move(address)) {}

// The transfer's callbacks hold a reference to this object, so it is aborted before the members
// go. The jthread's own destructor then joins, which can wait for the worker's current step.
PackageRequest::~PackageRequest() {
    call.Abort();
    worker.request_stop();
}

std::unique_ptr<PackageRequest> PackageRequest::Start(Http& http, PackageCache cache, PackageAddress address) {
    std::unique_ptr<PackageRequest> request(new PackageRequest(std::move(cache), std::move(address)));
    // The callbacks capture the object itself and not the unique_ptr, so handing the pointer to
    // the caller leaves their reference valid.
    PackageRequest& self = *request;
    const bool keyed = self.Keyed();
    // The hash wins over the version. Prepare derives its key in the same way, and the two must
    // agree, or a stored copy would not be found again.
    const ContentHash key =
        !self.address.hash.IsZero() ? self.address.hash : ContentHash::FromVersion(self.address.version);
    if (keyed && self.cache.IsCached(self.address.name, key)) {
        self.fromCache = true;
        self.RunWorker(self.cache.PathOf(self.address.name, key), true);
        return request;
    }
    std::filesystem::path file = IncomingFile(self.cache);
    // Flushed by the worker before it is cached, not by the network on the main thread.
    HttpRequest httpRequest{.url = self.address.url, .timeoutSeconds = 0, .downloadTo = file, .flushDownload = false};
    self.call = http.Send(
        std::move(httpRequest), [&self, file](const HttpResult& answer) { self.Downloaded(answer, file); },
        [&self](const HttpProgress& progress) { self.received = progress.received; });
    return request;
}

void PackageRequest::Downloaded(const HttpResult& answer, std::filesystem::path file) {
    if (!answer.Succeeded()) {
        const std::lock_guard lock(finished);
        result = Failure(answer.outcome, answer.error, answer.status);
        // Set after the result is complete, because Done reads the result without the lock once it
        // sees this flag.
        ready = true;
        return;
    }
    RunWorker(std::move(file), false);
}

namespace {
std::atomic<int> working{0};
}  // namespace

int PackageRequest::Working() {
    return working.load();
}

void PackageRequest::RunWorker(std::filesystem::path file, bool cached) {
    // Counted before the thread exists and uncounted after ready is set, so there is no gap in
    // which Working leaves out a request whose result is still to come.
    ++working;
    worker = std::jthread([this, file = std::move(file), cached](std::stop_token stop) {
        PackageResult prepared = Prepare(stop, file, cached);
        {
            const std::lock_guard lock(finished);
            result = std::move(prepared);
            ready = true;
        }
        --working;
    });
}

// On the worker: checks the digest of a download, moves it into the cache and opens it.
PackageResult PackageRequest::Prepare(std::stop_token stop, const std::filesystem::path& file, bool cached) const {
    std::string error;
    if (cached) {
        auto package = Package::Open(address.name, file, error);
        if (!package) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);  // a broken copy: the next request downloads it again
        }
        return PackageResult{HttpOutcome::Success, 0, {}, std::move(package)};
    }
    // Ends a failed download: the incoming file is deleted, and an error in deleting it does not
    // hide the real reason.
    auto discard = [&file](HttpOutcome outcome, std::string reason) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return Failure(outcome, std::move(reason));
    };
    if (!address.hash.IsZero()) {
        const auto digest = ContentHash::OfFile(file, stop);
        if (!digest) {
            return discard(HttpOutcome::DataError, "cannot read the download of " + address.name);
        }
        if (*digest != address.hash) {
            return discard(HttpOutcome::DataError, "the download of " + address.name + " has the content hash " +
                                                       digest->Hex() + ", not " + address.hash.Hex());
        }
    }
    // Without a key there is nothing to file the download under, so it is opened from its incoming
    // path, after any hash has been checked.
    if (!Keyed()) {
        auto package = Package::Open(address.name, file, error, true);
        return package ? PackageResult{HttpOutcome::Success, 0, {}, std::move(package)}
                       : Failure(HttpOutcome::DataError, error);
    }
    // Opened before it is cached, so that a download that is no package is never kept.
    if (auto check = Package::Open(address.name, file, error); !check) {
        return discard(HttpOutcome::DataError, error);
    }
    const ContentHash key = !address.hash.IsZero() ? address.hash : ContentHash::FromVersion(address.version);
    // The flush comes before the move, so that the cache's name never refers to bytes that are not
    // yet on disk.
    if (!Flush(file) || !cache.Store(file, address.name, key)) {
        return discard(HttpOutcome::DataError, "cannot keep " + address.name + " in the package cache");
    }
    // Opened anew by its cached path, since storing moved the file away from the incoming one.
    auto package = Package::Open(address.name, cache.PathOf(address.name, key), error);
    return package ? PackageResult{HttpOutcome::Success, 0, {}, std::move(package)}
                   : Failure(HttpOutcome::DataError, error);
}

// A zero hash and version 0 both mean no key: version 3 alone makes a request keyed, version 0
// alone does not, and neither does when the address turns the cache off.
bool PackageRequest::Keyed() const {
    return address.cache && (!address.hash.IsZero() || address.version != 0);
}

bool PackageRequest::Done() {
    if (!ready) {
        return false;
    }
    // Runs once however often Done is called. The package joins the loaded list here, on the
    // caller's thread and not on the worker. After a failed transfer there is no worker to join.
    if (!delivered) {
        delivered = true;
        if (worker.joinable()) {
            worker.join();
        }
        if (result.package) {
            Package::AddLoaded(result.package);
        }
    }
    return true;
}

float PackageRequest::Progress() const {
    if (ready) {
        return 1;
    }
    const HttpProgress progress = call.Progress();
    // With an unknown size the fraction cannot be formed, so a download shows 0, while a cached
    // copy shows 0.99 as it is being opened. With a known size, 500 of 1000 bytes gives 0.5, and
    // all 1000 give 0.99 until the result is ready.
    if (progress.expected <= 0) {
        return fromCache ? MOST_BEFORE_DONE : 0;
    }
    return std::min(MOST_BEFORE_DONE, static_cast<float>(progress.received) / static_cast<float>(progress.expected));
}

std::int64_t PackageRequest::ReceivedBytes() const {
    return std::max(received, call.Progress().received);
}

}  // namespace engine
