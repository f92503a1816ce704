/*
 * Settles which of two copies of a profile wins: the local one, or the one held in the cloud.
 * CheckProgress queues a read of the progress node, OnProgressCheck sorts out failed, early and
 * empty answers, and Compare sets the two time stamps against each other. From there the control
 * goes to KeepLocal, to GetCloud, whose second read ends in OverwriteLocal, or to the player's
 * question, whose two answers call the same two methods. Callbacks hold a Ref to the front and do
 * nothing once it is gone. While the question is open, resolvingConflict keeps further answers
 * from being compared and makes SaveCloud refuse.
 */
#include "services/cloud/CloudReconciliation.h"

#include <charconv>
#include <exception>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "home/popups/PopupCloud.h"
#include "sdk/Database.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/CloudAccounts.h"
#include "services/cloud/CloudQueue.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

constexpr std::string_view RETRY_TITLE = "Error";
constexpr std::string_view RETRY_BODY = "Unable to sync server data.";
constexpr std::string_view INCOMPATIBLE = "--- Firebase: cloud savegame has a not compatible format";

// The cloud's progress time stamp: its text as a whole number, 0 when the field is missing or, logged, unreadable.
std::int64_t CloudTimestamp(const base::Json& progress) {
    const base::Json* field = progress.Find("timestamp");
    if (field == nullptr || field->IsNull()) {
        return 0;
    }
    // A value without a text form becomes an empty text here, which the parse below refuses, so it
    // is logged and counts as 0.
    const std::string whole = base::JsonToString(*field).value_or(std::string());
    const std::string_view text = base::Trim(whole);
    std::int64_t value = 0;
    // from_chars takes no leading blanks, hence the trim, and stops at the first character that is
    // not a digit, hence the check of the end: "123abc" parses as 123 but leaves "abc" over and
    // counts as 0. A number too large for 64 bits sets the error and gives 0 as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        base::Log::Error("--- The cloud time stamp \"" + whole + "\" is not a whole number");
        return 0;
    }
    return value;
}

// A cloud profile is loaded only when its progress has a version other than "0".
bool HasUsableVersion(const base::Json& profile) {
    // A missing progress node, one that is not an object and a missing version all leave the text
    // empty and so refuse the profile.
    const base::Json* progress = profile.Find("progress");
    const base::Json* version = progress != nullptr && progress->IsObject() ? progress->Find("version") : nullptr;
    const std::optional<std::string> text = version != nullptr ? base::JsonToString(*version) : std::nullopt;
    return text.has_value() && *text != "0";
}

}  // namespace

// The popup takes the progress node as its last argument, so the arguments are reordered here. The
// two story-variable outlets start empty, and their callers test them before use.
CloudOutlets::CloudOutlets()
    : askConflict([](std::int64_t localStamp, std::int64_t cloudStamp, const base::Json& cloudProgress,
                     std::function<void()> getCloud, std::function<void()> keepLocal) {
          PopupCloud::Show(localStamp, cloudStamp, std::move(getCloud), std::move(keepLocal), cloudProgress);
      }) {}

CloudOutlets& CloudReconciliation::Outlets() {
    return engine::World::Current().State<CloudOutlets>();
}

void CloudReconciliation::CheckProgress() {
    Constants::LogVerbose("--- CheckProgress");
    const engine::Ref<FirebaseManager> self(owner);
    // Taken when the question is asked, because startProgressCheckDone can change before the
    // answer arrives, and OnProgressCheck must tell a repeated start-up failure from a later one.
    const bool askedAfterStartup = startProgressCheckDone;
    owner.Queue().QueryOp(
        {FirebaseManager::PlayerId() + "/progress", [self, askedAfterStartup](const sdk::Snapshot* snapshot, bool ok) {
             if (self) {
                 self->Reconciliation().OnProgressCheck(snapshot, ok, askedAfterStartup);
             }
         }});
}

// The two refusals differ. Without a signed-in player, or with a question already open, the answer
// is simply dropped. When the configuration or the initial values are not there yet, the flag
// makes OnRemoteValuesDistributed ask again.
bool CloudReconciliation::ReadyToReconcile() {
    if (!FirebaseManager::IsRunningandConnected() || resolvingConflict) {
        return false;
    }
    if (!FirebaseManager::IsRunningRemoteConfig() || !Config::HasRemoteConfig() || !InitialValues::Exists()) {
        recheckAfterRemoteValues = true;
        return false;
    }
    return true;
}

void CloudReconciliation::OnProgressCheck(const sdk::Snapshot* snapshot, bool ok, bool askedAfterStartup) {
    CloudAccounts& accounts = owner.Accounts();
    // Failure is handled before readiness, so an unreadable cloud lets the start-up go on even
    // when the remote values have not arrived.
    if (!ok) {
        base::Log::Warning("--- ↔ OnProgressCheck: Query Error");
        // A remembered player's progress is asked for twice at start-up; when the first failed answer has already
        // let the game go on offline, the repeat's failure is that same answer and asks the player nothing.
        if (startProgressCheckDone && !askedAfterStartup) {
            return;
        }
        // After start-up the player is told and can retry. The retry runs with
        // startProgressCheckDone set, so if it fails too, the popup comes back. The first failure
        // during start-up takes the other branch, and the game goes on with the local profile.
        if (startProgressCheckDone) {
            App::ShowLoading(false);
            const engine::Ref<FirebaseManager> self(owner);
            PopupInfo::ShowLiteral(RETRY_TITLE, RETRY_BODY, [self] {
                App::ShowLoading(true);
                if (self) {
                    self->Reconciliation().CheckProgress();
                }
            });
        } else {
            startProgressCheckDone = true;
            // False tells the accounts that the cloud was not read, so a pending switch check is
            // not taken as done.
            OnCloudDataInitialised(false);
            accounts.signProvider = FirebaseManager::SignProvider::Firebase;
        }
        return;
    }
    if (!ReadyToReconcile()) {
        return;
    }
    recheckAfterRemoteValues = false;
    Constants::LogVerbose("--- OnProgressCheck");
    // The read worked but the player has no progress in the cloud, so there is nothing to compare
    // and the local profile becomes the first cloud copy.
    if (snapshot == nullptr || !snapshot->Exists()) {
        KeepLocal();
        accounts.signProvider = FirebaseManager::SignProvider::Firebase;
        return;
    }
    Compare(snapshot->value);
}

void CloudReconciliation::Compare(const base::Json& progress) {
    if (Constants::VERBOSE()) {
        base::Log::Info("--- PROGRESS CHECK:\n" + progress.Pretty());
    }
    Game* game = Game::Instance();
    // A missing game counts as stamp 0, like a new one. Past the return below, the game pointer is
    // therefore not null, which the GamesPlayed call relies on.
    const std::int64_t local = game != nullptr ? game->TimestampLong() : 0;
    if (local == 0) {
        Constants::LogVerbose("--- OnProgressCheck local saved game is a new game, downloading cloud saved game");
        GetCloud();
        return;
    }
    const std::int64_t cloud = CloudTimestamp(progress);
    CloudAccounts& accounts = owner.Accounts();
    const std::string localText = std::to_string(local);
    const std::string cloudText = std::to_string(cloud);
    // A switch that a kill interrupted before its check compares as the switch itself would have.
    if (accounts.signProvider != FirebaseManager::SignProvider::Firebase || accounts.SwitchAwaitsCheck()) {
        base::Log::Info("--- CheckProgress Facebook flow");
        if (local == cloud) {
            base::Log::Info("--- ↔ Local and Remote are synchronized");
            startProgressCheckDone = true;
            OnCloudDataInitialised();
        } else {
            AskUserSolveConflict(local, cloud, progress);
        }
    } else {
        Constants::LogVerbose("--- CheckProgress Normal flow (Firebase)");
        if (local == cloud) {
            base::Log::Info("--- ↔ Local and Remote are synchronized. TS:" + cloudText);
            startProgressCheckDone = true;
            OnCloudDataInitialised();
        } else if (local < cloud) {
            base::Log::Info("--- timestamp CLOUD: " + cloudText + " > LOCAL: " + localText);
            AskUserSolveConflict(local, cloud, progress);
        } else if (game->GamesPlayed() <= 1) {
            base::Log::Info("--- SummaryGetGamesPlayed <= 1 timestamp CLOUD: " + cloudText + " != LOCAL: " + localText);
            AskUserSolveConflict(local, cloud, progress);
        } else {
            base::Log::Info("--- timestamp CLOUD: " + cloudText + " < LOCAL: " + localText);
            base::Log::Info("--- ↑ Overwrite Remote");
            KeepLocal();
        }
    }
    accounts.signProvider = FirebaseManager::SignProvider::Firebase;
}

void CloudReconciliation::AskUserSolveConflict(std::int64_t localStamp, std::int64_t cloudStamp,
                                               const base::Json& progress) {
    // Set before the question is shown, so that neither another progress answer nor SaveCloud can
    // act between the question and the choice.
    resolvingConflict = true;
    base::Log::Info("--- AskUserSolveConflict");
    const auto& ask = Outlets().askConflict;
    if (!ask) {
        base::Log::Error("--- AskUserSolveConflict: there is no conflict question to ask");
        return;
    }
    const engine::Ref<FirebaseManager> self(owner);
    // One answer counts: a second call of either choice is ignored.
    auto answered = std::make_shared<bool>(false);
    auto getCloud = [self, answered] {
        if (!self || std::exchange(*answered, true)) {
            return;
        }
        base::Log::Info("--- ↓ Overwrite Local");
        CloudReconciliation& reconciliation = self->Reconciliation();
        reconciliation.GetCloud();
        reconciliation.resolvingConflict = false;
    };
    auto keepLocal = [self, answered] {
        if (!self || std::exchange(*answered, true)) {
            return;
        }
        base::Log::Info("--- ↑ Force Overwrite Remote");
        CloudReconciliation& reconciliation = self->Reconciliation();
        // KeepLocal runs with resolvingConflict still set. Its uploads go to the queue and to
        // SaveFullNarrativeVars directly, not through SaveCloud, which would refuse them.
        reconciliation.KeepLocal();
        reconciliation.resolvingConflict = false;
    };
    ask(localStamp, cloudStamp, progress, std::move(getCloud), std::move(keepLocal));
}

void CloudReconciliation::KeepLocal() {
    if (Game* game = Game::Instance()) {
        // The sanity check and the save come before the upload, so the queued profile includes
        // whatever they change in it.
        game->CheckSanity(false);
        game->Save(true, true);
        base::Log::Info("--- ↑ Request to save FULL savegame in cloud.");
        owner.Queue().SaveOp({CloudSave::Object{game->Savegame}, nullptr, {}});
    }
    // Queued after the profile: the profile goes to the player's node and the variables to its
    // "vars" child, and the queue keeps that order. Without this outlet just the profile is
    // uploaded.
    if (const auto& fullCloudVars = Outlets().fullCloudVars) {
        FirebaseManager::SaveFullNarrativeVars(fullCloudVars());
    }
    // The check ends once the writes are queued; it does not wait for them to complete.
    startProgressCheckDone = true;
    OnCloudDataInitialised();
}

void CloudReconciliation::GetCloud() {
    startProgressCheckDone = true;
    const engine::Ref<FirebaseManager> self(owner);
    // The empty path stands for the player's whole node, since the progress node alone is not
    // enough to replace a profile.
    owner.Queue().QueryOp({"", [self](const sdk::Snapshot* snapshot, bool ok) {
                               if (self) {
                                   self->Reconciliation().OverwriteLocal(snapshot, ok);
                               }
                           }});
}

void CloudReconciliation::OverwriteLocal(const sdk::Snapshot* snapshot, bool ok) {
    if (!ok || snapshot == nullptr || !snapshot->Exists()) {
        base::Log::Info("--- Firebase: error downloading cloud savegame");
        // Passes on whether the read itself worked: a failed read gives false and leaves a switch
        // check pending, while a successful read of a missing node gives true and ends it.
        OnCloudDataInitialised(ok);
        return;
    }
    const base::Json& cloud = snapshot->value;
    Game* game = Game::Instance();
    if (!HasUsableVersion(cloud) || game == nullptr) {
        base::Log::Info(INCOMPATIBLE);
        OnCloudDataInitialised();
        return;
    }
    base::Log::Info("--- ↓ Firebase: local savegame replaced with cloud savegame");
    std::map<std::string, std::string> changed;
    const base::Json* vars = cloud.Find("vars");
    // A cloud profile without variables, or a device without a loader, skips this step and still
    // has its profile replaced.
    if (const auto& load = Outlets().loadVarsFromCloud; vars != nullptr && load) {
        // Variables this device cannot read leave the whole local profile in place.
        try {
            load(vars->Dump(), changed);
        } catch (const std::exception& exception) {
            base::Log::Error(std::string(INCOMPATIBLE) + ": " + exception.what());
            OnCloudDataInitialised();
            return;
        }
    }
    game->Savegame = cloud;
    // What the replaced profile still had to upload would write the discarded values over the cloud copy.
    game->dictToUpload.clear();
    if (!changed.empty()) {
        Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_INCOMPLETE_VARS_DOWNLOADED, "");
    }
    // These calls come after the replacement, so they work on the downloaded profile and the save
    // stores it locally in place of the old one.
    game->OnLoaded();
    game->Save(true, true);
    game->RefreshGems();
    game->DeleteAutosaves();
    OnCloudDataInitialised();
}

void CloudReconciliation::OnRemoteValuesDistributed() {
    // If one of the two is still missing, the flag stays set for the next call. It is cleared
    // before the new check, whose answer can set it again.
    if (recheckAfterRemoteValues && Config::HasRemoteConfig() && InitialValues::Exists()) {
        recheckAfterRemoteValues = false;
        CheckProgress();
    }
}

// Every outcome ends here, so the loading overlay that the conflict and retry questions showed never stays up.
void CloudReconciliation::OnCloudDataInitialised(bool cloudRead) {
    // The start-up routine of the front waits for this flag before it announces that the services
    // are ready.
    owner.cloudDataInitialised = true;
    owner.Accounts().EndSwitchCheck(cloudRead);
    App::ShowLoading(false);
    CoreNetwork::OnSocialConnect().Raise();
}

}  // namespace core
