/*
 * Picks one profile from a remote JSON document and uses it to decide whether a scene change may
 * show an interstitial. LoadRemote copies the chosen profile into the current world's state, and
 * ShowAd tests it against the episode, the scene count, two times stored in the preferences and
 * the ad's readiness. ShowAd only answers: it neither starts an ad nor updates those times.
 */
#include "economy/ads/SceneChangeAd.h"

#include <algorithm>
#include <optional>

#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/WholeNumber.h"
#include "core/app/Device.h"
#include "core/config/BusinessRules.h"
#include "core/config/Constants.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/AdsManager.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"

namespace core {

namespace {

constexpr std::string_view DISABLED = "--- Scene Change Ads don't seem correct or it's disabled";
constexpr std::string_view NO_PROFILES = "--- Scene Change Ads don't seem correct";
constexpr std::string_view SELECTED = "--- Scene Change Ads seem correct, profile selected: ";
constexpr std::string_view NONE_SELECTED = "--- Scene Change Ads aren't correct or no one meets the conditions";

using Profile = SceneChangeAd::SceneChangeAdProfile;

// The remote document. A profile written as null, or as anything but an object, is read as none.
struct Document {
    bool enabled = true;
    std::optional<std::vector<std::optional<Profile>>> profiles;
    void Map(base::JsonFields& fields) { fields("enabled", enabled)("profiles", profiles); }
};

struct SceneChangeAdState {
    std::optional<Profile> profile;
};

std::optional<Profile>& Selected() {
    return engine::World::Current().State<SceneChangeAdState>().profile;
}

// An empty condition fits every player, and the rules are not consulted for it.
bool Applies(const Profile& profile) {
    return profile.condition.empty() || BusinessRules::CheckCondition(profile.condition);
}

// The epoch second stored under the key: 0 when absent; a text that is no whole number is reported and counts as
// now, so that it holds the ad back rather than letting it through.
std::int64_t StoredTime(std::string_view key, std::int64_t now) {
    const engine::Preferences* preferences = Device::Preferences();
    // A missing preference store counts as an absent key. The 0 makes the time elapsed equal to
    // the whole epoch time, so an ordinary minimum is met.
    if (preferences == nullptr || !preferences->HasKey(key)) {
        return 0;
    }
    const std::string text = preferences->GetString(key);
    if (const auto seconds = base::ParseWholeNumber<std::int64_t>(text)) {
        return *seconds;
    }
    base::Log::Error("Cannot read " + std::string(key) + ": \"" + text + "\" is not a whole number of seconds");
    return now;
}

// At least that many seconds have passed since the time stored under the key; no minimum when it is 0 or less.
bool LongEnoughSince(std::string_view key, std::int32_t minimum) {
    if (minimum <= 0) {
        return true;
    }
    // The same reading of the clock is passed to StoredTime, so an unreadable entry gives exactly
    // 0 seconds elapsed and fails a positive minimum. With a minimum of 300 and now at 1000, a
    // stored 700 passes (300 >= 300) and 701 does not.
    const std::int64_t now = NetworkTime::NowTS();
    return now - StoredTime(key, now) >= minimum;
}

}  // namespace

void SceneChangeAd::SceneChangeAdProfile::Map(base::JsonFields& fields) {
    fields("id", id)("condition", condition)("startScene", startScene)("timeSinceLastAd", timeSinceLastAd)(
        "timeSinceGemSpent", timeSinceGemSpent)("excludeEpisode", excludeEpisode);
}

void SceneChangeAd::LoadRemote(std::string_view json) {
    const std::optional<Document> document = base::ParseJsonAs<Document>(json, "the scene-change ads");
    if (!document || !document->enabled) {
        base::Log::Info(DISABLED);
    } else if (!document->profiles || document->profiles->empty()) {
        base::Log::Info(NO_PROFILES);
    } else {
        // The document's order is the priority, since the search stops at the first match. Entries
        // read as none are skipped before Applies could dereference them.
        const auto chosen = std::ranges::find_if(
            *document->profiles, [](const std::optional<Profile>& profile) { return profile && Applies(*profile); });
        if (chosen == document->profiles->end()) {
            base::Log::Info(NONE_SELECTED);
            return;
        }
        // One star reaches the list entry and the second the profile inside it. It is copied
        // because the document ends with this function.
        Selected() = **chosen;
        base::Log::Info(std::string(SELECTED) + Selected()->id);
    }
}

bool SceneChangeAd::ShowAd(int episode, int sceneCounter) {
    const std::optional<Profile>& profile = Selected();
    // The empty test comes first, as the rest of the method dereferences the profile.
    if (!profile || std::ranges::find(profile->excludeEpisode, episode) != profile->excludeEpisode.end()) {
        return false;
    }
    // The first scene is inclusive: with startScene 3, counts up to 2 are refused and 3 goes on to
    // the next test.
    if (sceneCounter < profile->startScene) {
        return false;
    }
    // Both waits must be over; a minimum of 0 or less switches off its own test only.
    if (!LongEnoughSince(Constants::PREFS_LAST_AD_TIME, profile->timeSinceLastAd) ||
        !LongEnoughSince(Constants::PREFS_LAST_GEM_SPENT, profile->timeSinceGemSpent)) {
        return false;
    }
    const AdsManager* ads = AdsManager::Instance();
    return ads != nullptr && ads->IsInterstitialReady();
}

// The pointer leads into the world's state, so it must not be kept across CleanInstance, and a
// later LoadRemote may change what it points to.
const SceneChangeAd::SceneChangeAdProfile* SceneChangeAd::SelectedProfile() {
    const std::optional<Profile>& profile = Selected();
    return profile ? &*profile : nullptr;
}

// ShowAd answers false after this until LoadRemote selects a profile again.
void SceneChangeAd::CleanInstance() {
    Selected().reset();
}

}  // namespace core
