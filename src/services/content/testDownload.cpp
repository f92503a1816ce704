/*
 * A manual test client for the content downloader, driven by two bound click methods. One click
 * opens a download, the offer is accepted at once without asking, and the end is logged before the
 * language is loaded. The other click empties the package cache.
 */
#include "services/content/testDownload.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/launch/DeploymentChoice.h"
#include "engine/assets/PackageCache.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<testDownload>("testDownload");

}  // namespace

void testDownload::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("downloadManager", downloadManager).Add("labelTest", labelTest);
    fields.Method("onClick", [this] { onClick(); });
    fields.Method("onClearCacheClick", [this] { onClearCacheClick(); });
}

void testDownload::Wake() {
    EnsureLaunchSettings();
    Runner::Wake();
}

void testDownload::onClick() {
    DownloadManager& manager = downloadManager ? *downloadManager : DownloadManager::Ensure();
    // Passing false makes the downloader ask the server for its boot file. The result is ignored,
    // so a click during a download starts nothing.
    manager.Open(this, false);
}

void testDownload::onClearCacheClick() {
    engine::PackageCache::OfHost(Device::Host()).Clear();
    base::Log::Info("Empty Download cache.");
}

void testDownload::OnNeedsDownload(int kb) {
    base::Log::Info("Needs Download:" + std::to_string(kb) + " KB");
    // Uses Instance, not Ensure: a downloader made here would have no pass to continue.
    DownloadManager* manager = downloadManager ? downloadManager.Get() : DownloadManager::Instance();
    if (manager != nullptr) {
        manager->DoDownload();
    }
}

bool testDownload::IsPackageNeededNow(const std::string& /*packageName*/) {
    return true;
}

void testDownload::OnCompletedLoadPackage(const std::string& /*bundleName*/) {}

void testDownload::OnFinishDownload(DownloadManager::Error err) {
    base::Log::Info(std::string("Download Finish:") +
                    (err == DownloadManager::Error::None ? "None" : "UnableToDownload"));
    // Runs after a failure as well, with whatever content is there.
    App::LoadLanguage();
}

void testDownload::Update() {
    if (labelTest) {
        // Looked up again on each update, so a newly loaded language shows without any notice to
        // the label.
        labelTest->SetText("TEXT RESOURCE VERSION:\n" + App::T("VERSION"));
    }
}

}  // namespace core
