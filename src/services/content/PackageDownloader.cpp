/*
 * Turns package commands into routines that each carry one package from request to callback.
 * Handle wraps a command with a zero retry count and Submit either starts Download on the shared
 * host or queues it; Download ends in Deliver and then Release, which starts the next in the
 * queue. The shared State carries the slot count, the queue and the cache switch between routines,
 * so every way out of Download has to give its slot back.
 */
#include "services/content/PackageDownloader.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "core/profile/Game.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageRequest.h"
#include "engine/host/Host.h"
#include "engine/net/Http.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PackageDownloaderHost>("PackageDownloaderHost");

constexpr std::string_view HOST_OBJECT = "PackageDownloaderHost";

bool Retried(int status) {
    return std::ranges::find(PackageDownloader::RETRY_ON_ERRORS, status) !=
           std::end(PackageDownloader::RETRY_ON_ERRORS);
}

}  // namespace

// Only looks up or creates; the claim to be the sole host is made in Wake.
PackageDownloaderHost& PackageDownloaderHost::Get() {
    if (PackageDownloaderHost* host = engine::SoleInstance<PackageDownloaderHost>::Get()) {
        return *host;
    }
    engine::Object& object = engine::Object::Create(std::string(HOST_OBJECT));
    return object.AddComponent<PackageDownloaderHost>();
}

void PackageDownloaderHost::Bind(engine::Fields& fields) {
    Component::Bind(fields);
}

void PackageDownloaderHost::Wake() {
    if (!engine::SoleInstance<PackageDownloaderHost>::ClaimIfNone(*this)) {
        // A second host removes its whole object, so the routines already running on the first are
        // left alone.
        engine::Destroy(GetObject());
        return;
    }
    GetWorld().KeepAcrossScenes(GetObject());
}

void PackageDownloaderHost::OnDestroy() {
    engine::SoleInstance<PackageDownloaderHost>::Release(*this);
}

PackageDownloader::PackageDownloader(std::string baseUri) {
    // Download joins the base and the package name with nothing between them: "x/y" becomes
    // "x/y/", giving "x/y/name".
    if (!baseUri.ends_with('/')) {
        baseUri += '/';
    }
    state->baseUri = std::move(baseUri);
}

void PackageDownloader::Handle(PackageDownloadCommand command) {
    Submit(state, Pending{std::move(command), 0});
}

void PackageDownloader::Submit(std::shared_ptr<State> state, Pending pending) {
    if (state->activeDownloads >= MAX_SIMULTANEOUS_DOWNLOADS) {
        state->downloadQueue.push_back(std::move(pending));
        return;
    }
    // The slot is taken before the routine starts, so a Submit made while it runs queues its
    // command.
    ++state->activeDownloads;
    PackageDownloaderHost::Get().StartRoutine(Download(std::move(state), std::move(pending)));
}

void PackageDownloader::Release(const std::shared_ptr<State>& state) {
    // The slot must be freed before Submit is called, or Submit would put the command straight
    // back in the queue and nothing would start it.
    --state->activeDownloads;
    if (!state->downloadQueue.empty()) {
        Pending next = std::move(state->downloadQueue.front());
        state->downloadQueue.pop_front();
        Submit(state, std::move(next));
    }
}

void PackageDownloader::Deliver(const PackageDownloadCommand& command, std::shared_ptr<engine::Package> package) {
    // An exception from the client's callback is logged and stopped here, so the caller still
    // reaches Release and the queue moves on. A null package tells the client of failure.
    try {
        if (command.onComplete) {
            command.onComplete(command.bundleName, std::move(package));
        }
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("E:") + exception.what());
    }
}

engine::Routine PackageDownloader::Download(std::shared_ptr<State> state, Pending pending) {
    // Refers to the routine's own copy of the command, so it stays valid across the waits.
    const PackageDownloadCommand& command = pending.command;
    const std::string address = state->baseUri + command.bundleName;
    const engine::PackageCache cache = engine::PackageCache::OfHost(Device::Host());
    // The hash is checked whether or not the cache serves: a broken cache folder must not let other bytes in.
    engine::PackageAddress what{address, command.bundleName, 0, command.hash};
    // With neither a version nor a hash there is nothing to tell one cached copy from another, so
    // such a command bypasses the cache too.
    if (state->cachingDisabled || !command.useCache || (command.version == 0 && command.hash == DEFAULT_HASH)) {
        what.cache = false;
        base::Log::Info(address);
    } else if (command.hash == DEFAULT_HASH) {
        // The version counts only when no hash is given; a command with both goes by its hash,
        // already set above.
        what.version = command.version;
        if (Constants::VERBOSE() &&
            !cache.IsCached(command.bundleName, engine::ContentHash::FromVersion(command.version))) {
            base::Log::Info(fmt::format("Download v[{0}]\n[{1}].", command.version, address));
        }
    } else {
        if (Constants::VERBOSE() && !cache.IsCached(command.bundleName, command.hash)) {
            base::Log::Info(fmt::format("Download [{0}]\n[{1}].", command.hash.Hex(), address));
        }
    }

    engine::Http* http = Device::Http();
    if (http == nullptr) {
        base::Log::Error(fmt::format("Error downloading [{0}]: [{1}]", address, "no network"));
        // Failing still has to deliver and release, or the commands queued behind would never
        // start.
        Deliver(command, nullptr);
        Release(state);
        co_return;
    }
    auto request = engine::PackageRequest::Start(*http, cache, what);
    while (!request->Done()) {
        if (command.onProgress) {
            command.onProgress(command.bundleName, request->Progress(), static_cast<float>(request->ReceivedBytes()));
        }
        co_await engine::RealSeconds(PROGRESS_PERIOD);
    }
    const engine::PackageResult& result = request->Result();
    std::shared_ptr<engine::Package> package;
    if (result.outcome == engine::HttpOutcome::ProtocolError) {
        base::Log::Error(fmt::format("Error downloading [{0}]: [{1}] [{2}]", address, result.status, result.error));
        // The first attempt has count 0 and the retries 1, 2 and 3; a 503 on the attempt with
        // count 3 falls through and delivers null.
        if (pending.retryCount < MAX_RETRY_COUNT && Retried(result.status)) {
            base::Log::Warning(fmt::format("Retrying [{0}] in [{1}] seconds...", address, RETRY_WAIT_PERIOD));
            request.reset();
            // Gives the slot back without starting the queue, as Submit below needs it free. If a
            // Handle call takes it during the wait, the retry joins the back of the queue.
            --state->activeDownloads;
            co_await engine::RealSeconds(RETRY_WAIT_PERIOD);
            Submit(state, Pending{command, pending.retryCount + 1});
            co_return;
        }
    } else if (result.outcome != engine::HttpOutcome::Success) {
        base::Log::Error(fmt::format("Error downloading [{0}]: [{1}]", address, result.error));
    } else if (result.package) {
        package = result.package;
    } else if (state->cachingDisabled) {
        base::Log::Warning(fmt::format(
            "There was no error downloading [{0}] but the bundle is null.  Caching has already been disabled, not "
            "sure there's anything else that can be done.  Returning...",
            address));
    } else {
        base::Log::Warning(
            fmt::format("There was no error downloading [{0}] but the bundle is null.  Assuming there's something "
                        "wrong with the cache folder, retrying with cache disabled now and for future requests...",
                        address));
        // Set in the shared State, so every later request of this downloader skips the cache. A
        // second empty result then takes the branch above and ends with null instead of looping.
        state->cachingDisabled = true;
        request.reset();
        --state->activeDownloads;
        co_await engine::RealSeconds(RETRY_WAIT_PERIOD);
        Submit(state, Pending{command, pending.retryCount + 1});
        co_return;
    }
    request.reset();
    // Delivered before the slot is released, so a command handled from inside the callback waits
    // its turn behind those already queued.
    Deliver(command, std::move(package));
    Release(state);
}

}  // namespace core
