/*
 * Prepares the portrait scene in stages driven by the downloader. Waking sets the current book and
 * hides the tool, and starting asks for the content. The downloader's callbacks then choose the
 * packages, begin the transfer and report its end. Success places the avatars and reveals the
 * tool; failure leaves it hidden with a message in the status text.
 */
#include "story/snapshot/RunnerSnapshot.h"

#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/launch/DeploymentChoice.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<RunnerSnapshot>("RunnerSnapshot");

}  // namespace

void RunnerSnapshot::Wake() {
    // Comes before the base class wakes, so that the runner's own waking already has the launch
    // settings.
    EnsureLaunchSettings();
    Runner::Wake();
    App::SetBook(bookKey);
    for (const engine::Ref<engine::Object>& shown : showWhenReady) {
        if (shown) {
            shown->SetActive(false);
        }
    }
}

void RunnerSnapshot::Start() {
    Runner::Start();
    SetStatus("Loading " + bookKey + "...");
    if (!DownloadManager::Ensure().Open(this, false)) {
        // A refused opening is treated as a failed download, so the status does not stay on
        // "Loading".
        OnFinishDownload(DownloadManager::Error::UnableToDownload);
    }
}

bool RunnerSnapshot::IsPackageNeededNow(const std::string& packageName) {
    // An exact, case-sensitive match: bookKey must be spelled just as in the package name.
    return DownloadManager::IsBasePackage(packageName) || packageName == std::string(BOOK_PACKAGE_PREFIX) + bookKey;
}

void RunnerSnapshot::OnNeedsDownload(int kb) {
    base::Log::Info("Needs Download:" + std::to_string(kb) + " KB");
    DownloadManager::Ensure().DoDownload();
}

void RunnerSnapshot::OnCompletedLoadPackage(const std::string& /*bundleName*/) {}

void RunnerSnapshot::OnFinishDownload(DownloadManager::Error err) {
    if (err != DownloadManager::Error::None) {
        SetStatus("The content of " + bookKey + " could not be loaded");
        base::Log::Error("RunnerSnapshot - the content of " + bookKey + " could not be loaded");
        return;
    }
    App::LoadLanguage();
    // The avatars are placed before the tool is switched on, so its objects start with the holders
    // already filled.
    PlaceAvatars();
    SetStatus("Choose a contestant");
    for (const engine::Ref<engine::Object>& shown : showWhenReady) {
        if (shown) {
            shown->SetActive(true);
        }
    }
}

void RunnerSnapshot::PlaceAvatars() {
    for (const engine::Ref<engine::Object>& holder : avatarHolders) {
        // A holder that already has a child is left alone, so a second call adds no second avatar.
        if (!holder || holder->ChildCount() > 0) {
            continue;
        }
        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(bookKey, holder->Name(), holder.Get(), true);
        if (avatar == nullptr) {
            continue;
        }
        engine::Transform& transform = avatar->GetObject().GetTransform();
        // Puts the avatar at its holder's origin at normal scale, whatever the prefab had.
        transform.SetAnchoredPosition({0, 0});
        transform.SetLocalScale(1);
    }
}

void RunnerSnapshot::SetStatus(const std::string& text) {
    if (statusText) {
        statusText->SetText(text);
    }
}

void RunnerSnapshot::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("bookKey", bookKey)
        .Add("avatarHolders", avatarHolders)
        .Add("showWhenReady", showWhenReady)
        .Add("statusText", statusText);
}

}  // namespace core
