/*
 * Turns the remote document into one chosen profile and answers from it what each ad in a chain
 * pays, how long the cooldown is and whether today's cap leaves room. The choice and a copy of the
 * stored day and counter live in the world's state; the counter is also written to the game's
 * saved preferences. LoadRemote has to choose a profile before AdEnabled can be true, and
 * ClaimReward pays through the reward overlay.
 */
#include "economy/ads/HomeRewardedAd.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/BusinessRules.h"
#include "core/profile/Game.h"
#include "core/profile/GameItem.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "economy/ads/AdsManager.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

// The remote document as it is written.
struct Document {
    bool enabled = true;
    std::vector<HomeRewardedAd::HomeRewardedAdProfile> profiles;
    bool itemInShop = false;
    void Map(base::JsonFields& fields) { fields("enabled", enabled)("profiles", profiles)("itemInShop", itemInShop); }
};

// Lies outside the days 1 to 366, so it cannot be taken for a real day.
constexpr int NOT_READ = -1;
constexpr int GEMS_WITHOUT_PROFILE = 1;

struct Rules {
    std::optional<HomeRewardedAd::HomeRewardedAdProfile> profile;
    // The stored day and counter, read from the profile at the first test of the cap.
    int dayOfYear = NOT_READ;
    int adsCounter = NOT_READ;
    bool itemInShop = false;
};

Rules& State() {
    return engine::World::Current().State<Rules>();
}

// Broken JSON is logged here with the parser's message; a valid value that is not an object gives
// nothing without a message, and LoadRemote then logs for both.
std::optional<Document> ParseDocument(std::string_view json) {
    base::JsonError error;
    const std::optional<base::Json> parsed = base::Json::TryParse(json, &error);
    if (!parsed) {
        base::Log::Error(error.message);
        return std::nullopt;
    }
    if (!parsed->IsObject()) {
        return std::nullopt;
    }
    return base::FromJson<Document>(*parsed);
}

// Keeps only the ads that pay something; false when none is left.
bool KeepPayingAds(HomeRewardedAd::HomeRewardedAdProfile& profile) {
    // Later ads move up: gems of 5, 0, 10 become 5, 10, so the chain has two ads and the second
    // pays 10.
    std::erase_if(profile.gems, [](std::int32_t gems) { return gems < 1; });
    return !profile.gems.empty();
}

// An empty condition fits every player and is not passed to the rule checker.
bool MeetsCondition(const HomeRewardedAd::HomeRewardedAdProfile& profile) {
    return profile.condition.empty() || BusinessRules::CheckCondition(profile.condition);
}

// The day of the year (1 to 366) of the device's local date now.
int LocalDayOfYear() {
    using namespace std::chrono;
    // Adding the offset makes the UTC calendar functions below give the local date. At 23:30 UTC
    // on 31 January with an offset of 3600 s it is 1 February: 31 days after 1 January, plus 1,
    // gives 32.
    const sys_seconds local{seconds(NetworkTime::NowTS() + Device::Host().UtcOffsetSeconds())};
    const sys_days today = floor<days>(local);
    const year_month_day date{today};
    return static_cast<int>((today - sys_days{date.year() / January / 1}).count()) + 1;
}

// Reads the stored day and counter once, and starts the count again on a new local day.
void RollDay(Rules& rules) {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    // Both are read when either is missing, because AdsCounter and SetAdsCounter can fill in the
    // counter while the day is still unread.
    if (rules.dayOfYear == NOT_READ || rules.adsCounter == NOT_READ) {
        rules.dayOfYear = game->Pref_AdDayOfYear();
        rules.adsCounter = game->Pref_AdCounter();
    }
    const int today = LocalDayOfYear();
    // Any difference starts a new count, also when the device's date has moved back. Day and
    // counter are saved together, so a restart does not bring back the old count.
    if (today != rules.dayOfYear) {
        rules.dayOfYear = today;
        rules.adsCounter = 0;
        game->SetPref_AdDayOfYear(today);
        game->SetPref_AdCounter(0);
        game->Save();
    }
}

bool AdReady() {
    const AdsManager* ads = AdsManager::Instance();
    return ads != nullptr && ads->IsRewardedReady();
}

}  // namespace

void HomeRewardedAd::HomeRewardedAdProfile::Map(base::JsonFields& fields) {
    fields("id", id)("condition", condition)("cooldown", cooldown)("gems", gems)("maxPerDay", maxPerDay);
}

void HomeRewardedAd::LoadRemote(std::string_view json) {
    std::optional<Document> document = ParseDocument(json);
    if (!document || !document->enabled) {
        base::Log::Info("--- Home rewarded ad doesn't seem correct or it's disabled");
        return;
    }
    if (document->profiles.empty()) {
        base::Log::Info("--- Home rewarded ad doesn't seem correct");
        return;
    }
    Rules& rules = State();
    // Taken from every enabled document with profiles, even when none of them is chosen below.
    rules.itemInShop = document->itemInShop;
    for (HomeRewardedAdProfile& candidate : document->profiles) {
        // The condition is tested first, so only a fitting profile has its gems filtered. The log
        // line then counts the ads that are left.
        if (!MeetsCondition(candidate) || !KeepPayingAds(candidate)) {
            continue;
        }
        base::Log::Info("--- Home rewarded ad seems correct, profile selected: {0}, cooldown: {1} gems defined: {2}",
                        candidate.id, candidate.cooldown, candidate.gems.size());
        // Moved only after the log line, which still reads the candidate.
        rules.profile = std::move(candidate);
        return;
    }
    if (!rules.profile) {
        base::Log::Info("--- Home rewarded ads aren't correct or no one meets the conditions");
    }
}

// UnderDailyCap comes last because it may roll the day and save the game; the tests before it keep
// that from happening here while the local time is not valid.
bool HomeRewardedAd::AdEnabled() {
    return AdReady() && State().profile && ServerTime::IsValidLocalTime() && UnderDailyCap();
}

bool HomeRewardedAd::UnderDailyCap() {
    Rules& rules = State();
    const std::int32_t maxPerDay = rules.profile ? rules.profile->maxPerDay : 0;
    // Without a cap the answer comes before RollDay, so nothing is read or saved. With a cap of 3,
    // a count of 2 leaves one more ad and a count of 3 leaves none.
    if (maxPerDay < 1) {
        return true;
    }
    RollDay(rules);
    return rules.adsCounter < maxPerDay;
}

bool HomeRewardedAd::ItemInShop() {
    return State().itemInShop;
}

int HomeRewardedAd::AdsInTheRow() {
    const Rules& rules = State();
    return rules.profile ? static_cast<int>(rules.profile->gems.size()) : 0;
}

std::int64_t HomeRewardedAd::GetCooldown() {
    const Rules& rules = State();
    return rules.profile ? rules.profile->cooldown : DEFAULT_COOLDOWN;
}

// With three ads in the chain, 2 answers true and 3 answers false.
bool HomeRewardedAd::MoreAds(int adNumber) {
    return State().profile && adNumber < AdsInTheRow();
}

int HomeRewardedAd::GetGems(int adNumber) {
    const Rules& rules = State();
    if (!rules.profile || adNumber < 1 || adNumber > AdsInTheRow()) {
        return GEMS_WITHOUT_PROFILE;
    }
    // Ad numbers start at 1 and the list at 0: with gems 5, 10, ad 2 reads index 1 and pays 10,
    // while ad 3 was answered above with 1.
    return rules.profile->gems[static_cast<std::size_t>(adNumber - 1)];
}

int HomeRewardedAd::AdsCounter() {
    Rules& rules = State();
    if (rules.adsCounter == NOT_READ) {
        if (Game* game = App::GetGame()) {
            rules.adsCounter = game->Pref_AdCounter();
        }
    }
    // Keeps the unread mark of -1 from reaching callers when there is no game. The day is not
    // rolled here, so the count may still be yesterday's until UnderDailyCap runs.
    return std::max(rules.adsCounter, 0);
}

// Writes the count through to the save at once and leaves the stored day alone.
void HomeRewardedAd::SetAdsCounter(int value) {
    State().adsCounter = value;
    if (Game* game = App::GetGame()) {
        game->SetPref_AdCounter(value);
        game->Save();
    }
}

void HomeRewardedAd::ClaimReward(int adNumber, std::function<void()> onClose) {
    std::vector<GameItem> rewards{GameItem(GameItemType::gems, GetGems(adNumber))};
    if (onClose) {
        // Subscribed before the overlay is shown, so its closing is not missed; an empty function
        // is not subscribed.
        RewardClaim::OnClose().Subscribe(std::move(onClose));
    }
    // The callback runs after this method may have returned, so it holds its own copy of the
    // rewards. Without a game nothing is granted.
    RewardClaim::Show(rewards, [rewards] {
        Game* game = App::GetGame();
        if (game == nullptr) {
            return;
        }
        for (const GameItem& reward : rewards) {
            game->ItemAdd(reward, Analytics::SOURCE_HOME_REWARDED_AD);
        }
        game->Save();
    });
}

void HomeRewardedAd::CleanInstance() {
    // Only the copy in memory is dropped; the saved day and counter stay and are read again at the
    // next test.
    State() = Rules();
}

}  // namespace core
