// Runs the package requests of one package manager, one at a time in the order they came, on the routines of a
// host object kept across scenes. It reports progress every hundredth of a second, retries a package the server
// answered 503 (three times, a second apart) and, once, retries without the cache a package that loaded without
// an error but gave nothing, the mark of a broken cache folder.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/ContentHash.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Package;
}

namespace core {

using OnCompleteFnc = std::function<void(const std::string& name, std::shared_ptr<engine::Package> package)>;
using OnProgressFnc = std::function<void(const std::string& name, float progress, float bytes)>;

struct PackageDownloadCommand {
    std::string bundleName;
    // The zero hash for none.
    engine::ContentHash hash;
    // Zero for none.
    std::uint32_t version = 0;
    OnCompleteFnc onComplete;
    OnProgressFnc onProgress;
    // Without it the package is neither taken from the cache nor kept there; its hash is still checked.
    bool useCache = true;
};

// The object whose routines run the downloads; made on first use and kept across scenes.
class PackageDownloaderHost : public engine::Component {
public:
    static PackageDownloaderHost& Get();
    void Bind(engine::Fields& fields) override;

protected:
    void Wake() override;
    void OnDestroy() override;
};

class PackageDownloader {
public:
    static constexpr int MAX_RETRY_COUNT = 3;
    static constexpr double RETRY_WAIT_PERIOD = 1.0;
    static constexpr int MAX_SIMULTANEOUS_DOWNLOADS = 1;
    static constexpr int RETRY_ON_ERRORS[] = {503};
    static constexpr double PROGRESS_PERIOD = 0.01;
    // The hash of a command that asks for none.
    static inline const engine::ContentHash DEFAULT_HASH{};

    explicit PackageDownloader(std::string baseUri);

    // Queues the download of one package, or starts it when nothing else downloads.
    void Handle(PackageDownloadCommand command);

private:
    struct Pending {
        PackageDownloadCommand command;
        int retryCount = 0;
    };
    // Shared with the routines, which may outlive the downloader until the host stops them.
    struct State {
        std::string baseUri;
        int activeDownloads = 0;
        std::deque<Pending> downloadQueue;
        bool cachingDisabled = false;
    };

    static void Submit(std::shared_ptr<State> state, Pending pending);
    static engine::Routine Download(std::shared_ptr<State> state, Pending pending);
    static void Deliver(const PackageDownloadCommand& command, std::shared_ptr<engine::Package> package);
    static void Release(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace core
