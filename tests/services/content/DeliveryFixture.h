// A running world with a content server: the test publishes a package set (packages, their manifest and the boot
// file) and runs downloads against it, polling the network and stepping the world as frames would.
#pragma once

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Json.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageWriter.h"
#include "sdk/Services.h"
#include "services/content/ContentPackageManager.h"
#include "services/content/DownloadManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/services/fronts/FakeServices.h"
#include "tests/support/ContentServer.h"

namespace core::testing {

struct PublishedPackage {
    std::string name;
    std::vector<engine::PackageEntry> entries;
    std::int64_t kb = 10;
};

// A client that records what it is told and accepts every offer.
class RecordingClient : public DownloadManager::IDownload {
public:
    void OnFinishDownload(DownloadManager::Error err) override { finished.push_back(err); }
    void OnNeedsDownload(int kb) override {
        offers.push_back(kb);
        if (accept) DownloadManager::Instance()->DoDownload();
    }
    void OnCompletedLoadPackage(const std::string& bundleName) override { loaded.push_back(bundleName); }
    bool IsPackageNeededNow(const std::string& packageName) override {
        return needed.empty() || std::find(needed.begin(), needed.end(), packageName) != needed.end();
    }

    std::vector<std::string> needed;  // empty for all
    bool accept = true;
    std::vector<DownloadManager::Error> finished;
    std::vector<int> offers;
    std::vector<std::string> loaded;
};

class DeliveryTest : public CoreTest {
protected:
    static constexpr std::string_view BUCKET = "bucket";

    DeliveryTest() {
        auto& variables = DeploymentAccessor::Current().environment.Variables.items;
        variables.push_back({"SERVERDATA_URL", server.Url("content")});
        variables.push_back({"BUNDLES_BUCKET", std::string(BUCKET)});
        variables.push_back({"BUNDLES_JSON_FILE", "boot_{PLATFORM}.json"});
        variables.push_back({"BUNDLES_VERSION", "1"});
        std::filesystem::create_directories(served);
        sdk::GetServices().analytics = std::make_unique<RecordingAnalytics>();
        analytics = static_cast<RecordingAnalytics*>(sdk::GetServices().analytics.get());
    }

    std::filesystem::path PackageFolder() const {
        return served / "content" / ContentPackageManager::GetPlatformName();
    }
    static std::string PackagePath(std::string_view name) {
        return "content/" + ContentPackageManager::GetPlatformName() + "/" + std::string(name);
    }

    // Writes the packages, the manifest package and the boot file; the manifest's hashes are the packages' own
    // unless the test gives others.
    void Publish(const std::vector<PublishedPackage>& packages, std::string url = {},
                 const std::map<std::string, engine::ContentHash>& hashes = {}) {
        engine::PackageManifest manifest;
        base::Json assets = base::Json::Array();
        for (const PublishedPackage& package : packages) {
            const auto file = PackageFolder() / package.name;
            if (!package.entries.empty()) {
                ASSERT_EQ(engine::WritePackage(file, package.entries), "");
            }
            const auto hash = hashes.contains(package.name)
                                  ? hashes.at(package.name)
                                  : engine::ContentHash::OfFile(file).value_or(engine::ContentHash::Of(package.name));
            manifest.Add({package.name, hash, {}});
            assets.Push(base::Json::Object().Set("file", package.name).Set("kb", package.kb));
        }
        PublishManifest(manifest.ToJson());
        const base::Json boot = base::Json::Object()
                                    .Set("tag", "test")
                                    .Set("URL", url.empty() ? server.Url("content") : url)
                                    .Set("PRIVACY", base::Json::Array())
                                    .Set("assets", assets);
        PublishBoot(boot.Dump());
    }
    void PublishManifest(const std::string& json) {
        ASSERT_EQ(engine::WritePackage(PackageFolder() / ContentPackageManager::GetPlatformName(),
                                       {{std::string(engine::PackageManifest::ASSET), json}}),
                  "");
    }
    void PublishBoot(const std::string& text) {
        ASSERT_TRUE(base::WriteFileAtomic(served / "content" / BUCKET / "boot_Android.json", text));
    }

    // Steps frames until the condition holds; false after the real-time limit.
    template <typename Condition>
    bool RunUntil(Condition condition, int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.Wait(2);
            Frames(1, 0.05);
        }
        return true;
    }
    // Opens a download for the client and runs it to its end.
    bool Download(RecordingClient& client, bool useLocalCached = false) {
        const std::size_t before = client.finished.size();
        if (!manager().Open(&client, useLocalCached)) return false;
        const bool ended = RunUntil([&] { return client.finished.size() > before; });
        if (!ended) {
            for (const std::string& line : Lines()) std::cerr << "  log: " << line << "\n";
        }
        return ended;
    }
    // Opens a download and steps a poll period a frame (a little more, so that every frame polls) until it ends;
    // the number of frames it took, or -1 when it had not ended after the most.
    int RunPolls(RecordingClient& client, int most) {
        if (!manager().Open(&client, false)) return -1;
        for (int frame = 1; frame <= most; ++frame) {
            http.Wait(1);
            http.Poll();
            world.Step(DownloadManager::POLL_PERIOD * 1.01);
            if (!client.finished.empty()) return frame;
        }
        return -1;
    }
    DownloadManager& manager() { return DownloadManager::Ensure(); }

    RecordingAnalytics* analytics = nullptr;
    std::filesystem::path served = host.Root() / "served";
    testing_support::ContentServer server{served};
};

inline engine::PackageEntry Asset(std::string path, std::string text) {
    return {std::move(path), std::move(text)};
}

// The package set a boot file names: the last segment of its address, the set's folder in the content build.
inline std::string SetOf(const std::filesystem::path& bootFile) {
    const auto boot = base::Json::TryParse(base::ReadFile(bootFile).value_or(""));
    const std::string url = boot ? boot->GetString("URL") : "";
    return url.substr(url.rfind('/') + 1);
}

}  // namespace core::testing
