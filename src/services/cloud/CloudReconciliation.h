// The reconciliation of the local profile with its cloud copy, right after sign-in and after a switch of account:
// the progress time stamps decide whether the local profile overwrites the cloud (with the story variables), the
// cloud copy replaces the local one, or the player is asked. Every outcome ends the start-up check and hides the
// loading overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Json.h"

namespace sdk {
struct Snapshot;
}

namespace core {

class FirebaseManager;

// What the reconciliation hands to the screens and the story variables. The conflict question is the cloud-conflict
// popup's; the story variables set theirs when they come up.
struct CloudOutlets {
    CloudOutlets();
    // Asks the player which profile to keep, showing the cloud copy's progress node; exactly one of the two
    // choices is called. Without it (or without its popup) the question stays open and nothing is written.
    std::function<void(std::int64_t localStamp, std::int64_t cloudStamp, const base::Json& cloudProgress,
                       std::function<void()> getCloud, std::function<void()> keepLocal)>
        askConflict;
    // Loads the story variables of a cloud profile (compact JSON) and notes, in the map, the episodes being
    // played whose variables changed. It throws when the text is not a variable document.
    std::function<void(const std::string& varsJson, std::map<std::string, std::string>& changed)> loadVarsFromCloud;
    // Every story variable this device holds, in the store's order, for the upload of the whole local profile.
    using FullVars = std::vector<
        std::pair<std::string, std::vector<std::pair<std::string, std::vector<std::pair<std::string, base::Json>>>>>>;
    std::function<FullVars()> fullCloudVars;
};

class CloudReconciliation {
public:
    explicit CloudReconciliation(FirebaseManager& owner) : owner(owner) {}

    static CloudOutlets& Outlets();

    // Queries the player's progress node; its answer reconciles.
    void CheckProgress();
    // The answer to a check, which was asked for after the start-up check had finished or while it still ran.
    void OnProgressCheck(const sdk::Snapshot* snapshot, bool ok, bool askedAfterStartup);
    // The remote configuration has been handed out: a progress answer that came too early is asked for again.
    void OnRemoteValuesDistributed();

    bool startProgressCheckDone = false;
    bool resolvingConflict = false;

private:
    bool ReadyToReconcile();
    void Compare(const base::Json& progress);
    void AskUserSolveConflict(std::int64_t localStamp, std::int64_t cloudStamp, const base::Json& progress);
    void KeepLocal();
    void GetCloud();
    void OverwriteLocal(const sdk::Snapshot* snapshot, bool ok);
    // The cloud could not be read (false): a switch's check is left for the next start-up.
    void OnCloudDataInitialised(bool cloudRead = true);

    FirebaseManager& owner;
    // A progress answer arrived before the game configuration and the initial values: check again once they are.
    bool recheckAfterRemoteValues = false;
};

}  // namespace core
