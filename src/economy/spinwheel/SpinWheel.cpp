/*
 * Decides whether the spin wheel can be used now, from a JSON configuration, the player's saved
 * spin times and count, and the supply of rewarded ads. IsAvailable is the way in: it loads the
 * configuration when none is held, settles on one profile whose condition holds, then asks for a
 * free or an ad spin. The queries for spins and chances read that held profile and load nothing
 * themselves, so before one is chosen they answer false, 0 or nothing. Configuration and profile
 * live in the current world's state, spin times and count in the game's profile. PrizeFor and
 * LandingSlot turn a draw into a prize and a prize into a slot.
 */
#include "economy/spinwheel/SpinWheel.h"

#include <charconv>
#include <exception>
#include <numeric>
#include <stdexcept>
#include <system_error>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/BusinessRules.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "economy/ads/AdsManager.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

// Once _config is set, it holds at least one profile, and every entry has passed ProfileFault.
// _profile is a copy of one of them, not a reference into the list.
struct SpinWheelRules {
    std::optional<SpinWheel::SpinWheelConfig> _config;
    std::optional<SpinWheel::SpinWheelProfile> _profile;
};

SpinWheelRules& Rules() {
    return engine::World::Current().State<SpinWheelRules>();
}

// A stored time as epoch seconds: nothing when it is empty or 0, and, with the reason logged, when it is no number.
std::optional<std::int64_t> StoredTime(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer is compared as well, because from_chars stops at the first character it
    // cannot use: "1700x" would otherwise pass as 1700.
    if (error != std::errc() || end != text.data() + text.size()) {
        base::Log::Error("--- Spinning wheel: the stored time '" + std::string(text) + "' is not a number");
        return std::nullopt;
    }
    if (value == 0) {
        return std::nullopt;
    }
    return value;
}

// Seconds until a stored time by the trusted server time.
std::int64_t ServerSecondsTo(std::int64_t time) {
    return NetworkTime::SecondsTo(time, nullptr, false, false, true);
}

// The day's spins end at the first local midnight after the trusted time, whatever the device's clock says.
std::string NextServerMidnight() {
    // NowMS counts in milliseconds, hence the division before Tomorrow. The result is kept as
    // text, which StoredTime reads back.
    return std::to_string(NetworkTime::Tomorrow(ServerTime::NowMS() / 1000));
}

// Without an ads manager no ad counts as ready, so no ad spin is offered.
bool RewardedReady() {
    const AdsManager* ads = AdsManager::Instance();
    return ads != nullptr && ads->IsRewardedReady();
}

// An empty condition always holds, so a profile without one can stand last in the list as the
// fallback.
bool ConditionHolds(const SpinWheel::SpinWheelProfile& profile) {
    return profile.condition.empty() || BusinessRules::CheckCondition(profile.condition);
}

// Why a profile cannot be used, or nothing when it can.
std::optional<std::string_view> ProfileFault(const std::optional<SpinWheel::SpinWheelProfile>& profile) {
    if (!profile) {
        return "--- Removed null profile";
    }
    // A profile has to give at least one kind of spin: freespin false with spinswithads 0 is
    // refused, freespin true with 0 passes.
    if (!profile->freespin && profile->spinswithads < 1) {
        return "--- Removed profile with invalid freespins and spinswithads";
    }
    // PrizeFor pairs chances with PRIZES by index, so there must be exactly one chance for each
    // prize.
    if (!profile->probabilities || profile->probabilities->size() != SpinWheel::PRIZE_COUNT) {
        return "--- Removed profile with invalid probabilities";
    }
    // Draws run from 1 to 100, so the chances must fill that range exactly: 40, 25, 10, 15, 8 and
    // 2 pass, while a last chance of 1 makes 99 and is refused.
    if (std::accumulate(profile->probabilities->begin(), profile->probabilities->end(), 0) !=
        SpinWheel::PROBABILITY_TOTAL) {
        return "--- Removed profile with invalid probabilities sum";
    }
    return std::nullopt;
}

// Reads and checks the configuration; a configuration that passes stays for the process, one that fails is read
// again at the next check.
bool LoadConfig() {
    SpinWheelRules& rules = Rules();
    // A standard exception raised while parsing ends as a logged false, so the caller sees a wheel
    // that is not available.
    try {
        const base::Json document = base::Json::Parse(FirebaseManager::SpinWheelJson());
        if (!document.IsObject() && !document.IsNull()) {
            throw std::runtime_error("the configuration is not a JSON object");
        }
        // A null document is no configuration at all, like one without profiles.
        std::optional<SpinWheel::SpinWheelConfig> config;
        if (document.IsObject()) {
            config = base::FromJson<SpinWheel::SpinWheelConfig>(document);
        }
        if (!config || !config->profiles || config->profiles->empty()) {
            base::Log::Error("--- Error parsing spinning wheel prizes from config or it's empty");
            return false;
        }
        if (config->disabled) {
            base::Log::Info("<color=yellow>--- Spinning wheel disabled by config</color>");
            return false;
        }
        std::vector<std::optional<SpinWheel::SpinWheelProfile>>& profiles = *config->profiles;
        // Goes from the last entry down, so that erasing one shifts only entries already checked.
        // The test compares index before lowering it, so the body also handles entry 0 and never
        // sees a wrapped unsigned value.
        for (std::size_t index = profiles.size(); index-- > 0;) {
            if (const std::optional<std::string_view> fault = ProfileFault(profiles[index])) {
                base::Log::Error(std::string(*fault));
                profiles.erase(profiles.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        if (profiles.empty()) {
            base::Log::Error("--- Parsing spinning wheel config OK but invalid profiles have been found");
            return false;
        }
        // Stored only after every check has passed. ChooseProfile relies on this when it
        // dereferences the configuration, its list and each entry without testing them.
        rules._config = std::move(config);
        return true;
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("--- Error parsing spinning wheel config. Error: ") + failure.what());
        return false;
    }
}

// The profile held, given up when its condition no longer holds, else the first whose condition holds.
void ChooseProfile() {
    SpinWheelRules& rules = Rules();
    // A held profile stays as long as its own condition holds, even if one earlier in the list has
    // come to match since. The order of the list counts only while nothing is held.
    if (rules._profile && !ConditionHolds(*rules._profile)) {
        base::Log::Info("<color=yellow>--- Spinning wheel profile " + rules._profile->id +
                        " doesn't meet the condition, search for a new profile</color>");
        rules._profile.reset();
    }
    if (rules._profile) {
        return;
    }
    for (const std::optional<SpinWheel::SpinWheelProfile>& profile : *rules._config->profiles) {
        if (ConditionHolds(*profile)) {
            rules._profile = *profile;
            base::Log::Info("<color=yellow>--- Spinning wheel selected profile: " +
                            (profile->id.empty() ? std::string("no id provided") : profile->id) + "</color>");
            return;
        }
    }
}

// Missing preferences, an empty time and an unreadable one all count as due, so the first opening
// needs no stored value.
bool AutoPopupDue() {
    const engine::Preferences* preferences = Device::Preferences();
    const std::string next =
        preferences != nullptr ? preferences->GetString(SpinWheel::AUTO_POPUP_PREFERENCE) : std::string();
    const std::optional<std::int64_t> time = StoredTime(next);
    return !time || NetworkTime::SecondsTo(*time) <= 0;
}

}  // namespace

void SpinWheel::SpinWheelProfile::Map(base::JsonFields& fields) {
    fields("id", id)("condition", condition)("autopopup", autopopup)("freespin", freespin)(
        "spinswithads", spinswithads)("probabilities", probabilities);
}

void SpinWheel::SpinWheelConfig::Map(base::JsonFields& fields) {
    fields("disabled", disabled)("profiles", profiles);
}

// Gives autoPopup a value on every path. It is decided apart from the spins and can be true while
// the result is false, so a caller has to look at both.
bool SpinWheel::IsAvailable(bool& autoPopup) {
    autoPopup = false;
    SpinWheelRules& rules = Rules();
    if (!rules._config && !LoadConfig()) {
        rules._config.reset();
        return false;
    }
    ChooseProfile();
    if (!rules._profile) {
        return false;
    }
    if (rules._profile->autopopup) {
        autoPopup = AutoPopupDue();
    }
    // The free spin is asked first. When there is one, the ad query does not run, nor does the
    // count reset inside it.
    return IsThereFreeSpin() || IsThereAdSpin();
}

bool SpinWheel::IsThereFreeSpin() {
    const std::optional<SpinWheelProfile>& profile = Rules()._profile;
    Game* game = App::GetGame();
    if (!profile || !profile->freespin || game == nullptr) {
        return false;
    }
    const std::optional<std::int64_t> next = StoredTime(game->FreeSpinNext());
    // With 0 seconds left the spin is open, with 1 second left it is still closed. Without a
    // usable stored time it is open at once.
    return !next || ServerSecondsTo(*next) < 1;
}

bool SpinWheel::IsThereAdSpin() {
    const std::optional<SpinWheelProfile>& profile = Rules()._profile;
    // The ad is tested before the count, so without a ready ad AdSpinsLeft is not reached and
    // nothing is reset or saved here.
    if (!profile || profile->spinswithads < 1 || !RewardedReady()) {
        return false;
    }
    return AdSpinsLeft();
}

bool SpinWheel::AdSpinsLeft() {
    const std::optional<SpinWheelProfile>& profile = Rules()._profile;
    Game* game = App::GetGame();
    if (!profile || game == nullptr) {
        return false;
    }
    const std::optional<std::int64_t> reset = StoredTime(game->AdSpinNext());
    // This query can change and save the game. The test for a count above 0 keeps it from saving
    // again on later calls once the count is 0. With 3 spins allowed and 3 used, 3 < 3 is false
    // until the reset time comes; then the count drops to 0, and 0 < 3 is true.
    if ((!reset || ServerSecondsTo(*reset) < 1) && game->AdSpinCurrent() > 0) {
        game->SetAdSpinCurrent(0);
        game->Save(false, true);
    }
    return game->AdSpinCurrent() < profile->spinswithads;
}

// While a profile is held, the result has one chance for each prize and a sum of 100, since
// ProfileFault lets nothing else through.
std::optional<std::vector<int>> SpinWheel::GetProbabilities() {
    const std::optional<SpinWheelProfile>& profile = Rules()._profile;
    return profile ? profile->probabilities : std::nullopt;
}

int SpinWheel::GetSpinsWithAds() {
    const std::optional<SpinWheelProfile>& profile = Rules()._profile;
    return profile ? profile->spinswithads : 0;
}

// Moves the time of one kind of spin only. It neither raises the ad spin count nor calls Save.
void SpinWheel::SetNextSpin(bool freeSpin) {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    if (freeSpin) {
        game->SetFreeSpinNext(NextServerMidnight());
    } else {
        game->SetAdSpinNext(NextServerMidnight());
    }
}

void SpinWheel::SetNextAutoPopup() {
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetString(AUTO_POPUP_PREFERENCE, std::to_string(NetworkTime::Tomorrow()));
    }
}

// A ticket is granted as a life: "5gems5tickets" gives two items, 5 gems and 5 lives. An unlisted
// name gives an empty list, so a new entry in PRIZES also needs a line here and one in LANDINGS.
std::vector<GameItem> SpinWheel::GetGameItems(std::string_view prize) {
    using T = GameItemType;
    if (prize == "1gem") return {GameItem(T::gems, 1)};
    if (prize == "2gems") return {GameItem(T::gems, 2)};
    if (prize == "5gems") return {GameItem(T::gems, 5)};
    if (prize == "1ticket") return {GameItem(T::lives, 1)};
    if (prize == "5tickets") return {GameItem(T::lives, 5)};
    if (prize == "5gems5tickets") return {GameItem(T::gems, 5), GameItem(T::lives, 5)};
    return {};
}

// Drops the configuration together with the held profile, so the next IsAvailable loads and
// chooses afresh. The spin times and count in the game's profile are not touched.
void SpinWheel::CleanInstance() {
    Rules() = {};
}

// With chances 40, 25, 10, 15, 8 and 2 and r = 66, the sums run 40, 65, 75; 75 is the first to
// reach 66, so the prize is "5gems". A chance of 0 adds nothing to the sum, so with r from 1 to
// 100 and a total of 100 that prize is not drawn.
std::string_view SpinWheel::PrizeFor(const std::vector<int>& probabilities, int r) {
    int sum = 0;
    // The second bound keeps index inside PRIZES when the list of chances is longer.
    for (std::size_t index = 0; index < probabilities.size() && index < PRIZE_COUNT; ++index) {
        sum += probabilities[index];
        if (sum >= r) {
            return PRIZES[index];
        }
    }
    return PRIZES.front();
}

int SpinWheel::LandingSlot(std::string_view prize, engine::Host& random) {
    struct Landing {
        std::string_view prize;
        int slot;
        int otherSlot;
    };
    // The faces of the wheel: each prize's slot, and its second slot where the wheel shows it twice.
    static constexpr Landing LANDINGS[] = {{"1gem", 2, 6},    {"2gems", 4, 4},    {"5gems", 8, 8},
                                           {"1ticket", 1, 5}, {"5tickets", 3, 3}, {"5gems5tickets", 7, 7}};
    for (const Landing& landing : LANDINGS) {
        if (landing.prize == prize) {
            // A random number is drawn only for a prize with two faces. For "1gem" a draw of 0
            // gives slot 2 and any other slot 6, while "2gems" gives slot 4 without a draw.
            return landing.slot == landing.otherSlot || random.RandomRange(0, 2) == 0 ? landing.slot
                                                                                      : landing.otherSlot;
        }
    }
    return 1;
}

}  // namespace core
