/*
 * Keeps the player's place in a repeating calendar of prizes and pays out the next day when it is
 * claimed. Load or Create fills data, which the claim path needs first; LoadRemote separately
 * fills remote, which is laid over data when days are shown or paid but is not written to the
 * file. Claim checks CanBeClaimed, picks the prizes and hands them to the overlay, whose callback
 * runs Grant: items into the profile, then the day counter, the claim date and the save.
 * lastClaimTS has to stay a UTC midnight, because CanBeClaimed adds one whole day to it.
 */
#include "economy/daily/DailyPrizes.h"

#include <exception>
#include <string>
#include <utility>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/Game.h"
#include "core/time/ServerTime.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<DailyPrizes>("DailyPrizes");

constexpr std::int64_t MILLISECONDS = 1000;

// Drops, from the last to the first, every prize that names no item or gives less than one.
void RemoveInvalidPrizes(std::vector<GameItem>& prizes) {
    // Walking backwards keeps the iterator usable: erase returns the position after the removed
    // prize, and the next step moves back from there to one not yet checked.
    for (auto prize = prizes.end(); prize != prizes.begin();) {
        --prize;
        if (!prize->IsValid() || prize->quantity < 1) {
            prize = prizes.erase(prize);
        }
    }
}

// The player's calendar from its stored text; nothing, logged, for a text that does not decipher or read.
std::optional<DailyPrizes::Data> ReadCalendar(std::string_view stored) {
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        base::Log::Error("Daily prizes unreadable: there is no valid pass phrase to decipher them with");
        return std::nullopt;
    }
    try {
        // Failure can come as an empty result or as an exception; both end as nothing, on which
        // Load builds a new calendar that starts again at day 0.
        const auto plain = Encrypter::DecryptRijndael(stored, *phrase);
        const auto json = plain ? base::Json::TryParse(*plain) : std::nullopt;
        if (!json || !json->IsObject()) {
            base::Log::Error("Daily prizes unreadable: the file is not a calendar");
            return std::nullopt;
        }
        return base::FromJson<DailyPrizes::Data>(*json);
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("Daily prizes unreadable: ") + failure.what());
        return std::nullopt;
    }
}

// The days of the built-in calendar; none, logged, when it is missing or does not read.
std::vector<std::vector<GameItem>> BuiltInDays() {
    const auto text = App::LoadTextBundled(DailyPrizes::BUILT_IN, {std::string(DailyPrizes::FOLDER)}, true);
    if (!text) {
        return {};
    }
    const auto json = base::ParseJsonOrLog(*text, "the built-in daily prizes");
    if (!json || !json->IsObject()) {
        return {};
    }
    return base::FromJson<DailyPrizes::Data>(*json).days;
}

}  // namespace

void DailyPrizes::Data::Map(base::JsonFields& fields) {
    fields("creationTS", creationTS)("lastClaimTS", lastClaimTS)("daysClaimed", daysClaimed)("days", days);
}

void DailyPrizes::DataExtended::Map(base::JsonFields& fields) {
    // This Map hides the base's rather than overriding it, so the shared fields are mapped only
    // because of this call.
    Data::Map(fields);
    fields("enabled", enabled);
}

DailyPrizes* DailyPrizes::Instance() {
    return engine::SoleInstance<DailyPrizes>::Get();
}

void DailyPrizes::Wake() {
    engine::SoleInstance<DailyPrizes>::Claim(*this);
}

std::int64_t DailyPrizes::DayStart(std::int64_t epochSeconds) {
    // Integer division rounds towards zero, which is the wrong way before 1970, hence the step
    // back on a negative remainder. 172,801 gives day 2 and returns 172,800; -1 gives quotient 0,
    // is moved to day -1 and returns -86,400.
    std::int64_t day = epochSeconds / DAY_SECONDS;
    if (epochSeconds % DAY_SECONDS < 0) {
        --day;
    }
    return day * DAY_SECONDS;
}

std::int64_t DailyPrizes::Today() {
    std::int64_t milliseconds = ServerTime::NowMS();
    std::int64_t seconds = milliseconds / MILLISECONDS;
    if (milliseconds % MILLISECONDS < 0) {
        --seconds;
    }
    return DayStart(seconds);
}

int DailyPrizes::DaysClaimed() const {
    return data ? data->daysClaimed : 0;
}

std::vector<std::vector<GameItem>> DailyPrizes::Prizes() const {
    if (!data) {
        return {};
    }
    std::vector<std::vector<GameItem>> days = data->days;
    if (remote) {
        // Override days past the end of the player's calendar are not shown: with seven days and
        // an override of three, days 0 to 2 come from the override and 3 to 6 stay the player's.
        for (std::size_t i = 0; i < remote->days.size() && i < days.size(); ++i) {
            days[i] = remote->days[i];
        }
    }
    return days;
}

void DailyPrizes::Load() {
    const auto stored = App::LoadText(FILE_NAME, {std::string(FOLDER)});
    if (stored && !stored->empty()) {
        data = ReadCalendar(*stored);
        if (!data) {
            Create();
        }
    } else if (!data) {
        Create();
    }
    if (Constants::VERBOSE()) {
        base::Log::Info("Daily Prizes loaded ok: {0}, last claim: {1}", data.has_value(), data ? data->lastClaimTS : 0);
    }
}

// A new player's first prize comes on the next UTC day.
void DailyPrizes::Create() {
    Data fresh;
    fresh.days = BuiltInDays();
    fresh.creationTS = Today();
    // CanBeClaimed counts from this date, so today's midnight holds back the first claim although
    // nothing has been paid yet.
    fresh.lastClaimTS = fresh.creationTS;
    fresh.daysClaimed = 0;
    data = std::move(fresh);
    Save();
}

void DailyPrizes::Save() {
    if (!data) {
        return;
    }
    const auto phrase = Constants::PASS_PHRASE();
    if (!phrase) {
        base::Log::Error("Daily prizes not saved: there is no valid pass phrase to encipher them with");
        return;
    }
    try {
        App::SaveText(FILE_NAME, {std::string(FOLDER)},
                      Encrypter::EncryptRijndael(base::ToJson(*data).Dump(), *phrase));
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("Daily prizes not saved: ") + failure.what());
    }
}

void DailyPrizes::LoadRemote(std::string_view json) {
    base::JsonError error;
    const auto parsed = base::Json::TryParse(json, &error);
    if (!parsed || !(parsed->IsObject() || parsed->IsNull())) {
        base::Log::Error(parsed ? std::string("The daily prizes' remote value is not an object") : error.message);
        return;
    }
    // The previous override goes even if nothing replaces it: JSON null, or an enabled override
    // without one valid prize, brings back the player's own calendar.
    remote.reset();
    if (parsed->IsNull()) {
        return;
    }
    auto taken = base::FromJson<DataExtended>(*parsed);
    if (taken.enabled) {
        // A day left with nothing valid goes, and the days after it move up.
        for (std::size_t i = taken.days.size(); i-- > 0;) {
            RemoveInvalidPrizes(taken.days[i]);
            if (taken.days[i].empty()) {
                taken.days.erase(taken.days.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    const std::size_t defined = taken.days.size();
    const bool enabled = taken.enabled;
    // A disabled override is kept even with no days, because CanBeClaimed needs it to refuse
    // claims.
    if (!enabled || defined > 0) {
        remote = std::move(taken);
    }
    base::Log::Info("--- Daily prizes remote config loaded OK, enabled: {0}, prizes defined: {1}", enabled, defined);
}

bool DailyPrizes::CanBeClaimed() {
    if (!data) {
        Load();
    }
    if (!data || data->days.empty()) {
        return false;
    }
    if (remote && !remote->enabled) {
        return false;
    }
    const std::int64_t now = ServerTime::NowMS() / MILLISECONDS;
    // The hour of the last claim does not matter, as only its midnight is stored. With lastClaimTS
    // at 86,400, a now of 100,000 leaves 72,800 and is refused, while 180,000 gives -7,200 and
    // passes.
    return data->lastClaimTS + DAY_SECONDS - now < 0;
}

// The override's day when it has one for the day to claim, else the player's own, cleared of invalid prizes.
std::vector<GameItem> DailyPrizes::PrizesToClaim() {
    // The index is used unchecked on the player's days below, so Claim has to test daysClaimed
    // against the calendar first.
    const auto day = static_cast<std::size_t>(data->daysClaimed);
    if (remote && day < remote->days.size()) {
        return remote->days[day];
    }
    RemoveInvalidPrizes(data->days[day]);
    return data->days[day];
}

RewardClaim* DailyPrizes::Claim(std::function<void()> onClaimed) {
    const auto finish = [&onClaimed] {
        if (onClaimed) {
            onClaimed();
        }
    };
    if (!CanBeClaimed()) {
        finish();
        return nullptr;
    }
    // A day outside the calendar, or one with nothing valid to give, pays nothing; the caller must still hear the
    // end, or a popup that waits for it would never close.
    if (data->daysClaimed < 0 || data->daysClaimed >= static_cast<int>(data->days.size())) {
        base::Log::Error("Daily prizes: the day to claim, {0}, is outside the calendar", data->daysClaimed);
        finish();
        return nullptr;
    }
    std::vector<GameItem> prizes = PrizesToClaim();
    if (prizes.empty()) {
        base::Log::Error("Daily prizes: day {0} has no valid prize", data->daysClaimed);
        finish();
        return nullptr;
    }
    // The callback holds its own copy of the prizes, so what is granted is what was shown, even if
    // LoadRemote changes the override meanwhile.
    return RewardClaim::Show(
        prizes,
        [self = engine::Ref<DailyPrizes>(*this), prizes, onClaimed = std::move(onClaimed)] {
            if (!self) {
                return;
            }
            self->Grant(prizes);
            if (onClaimed) {
                onClaimed();
            }
        },
        OVERLAY_TIMEOUT, true);
}

void DailyPrizes::Grant(const std::vector<GameItem>& prizes) {
    if (Game* game = Game::Instance()) {
        for (const GameItem& prize : prizes) {
            game->ItemAdd(prize, Analytics::ISOURCE_NEWDAY);
        }
        game->Save(false, true);
    }
    Advance();
    // The date is taken when the overlay closes, so a claim opened before midnight and closed
    // after it counts for the new day.
    data->lastClaimTS = Today();
    Save();
}

void DailyPrizes::Advance() {
    ++data->daysClaimed;
    // Whichever end comes first wraps the count: 6 becomes 7 and returns to 0 in a calendar of
    // seven days or more, and 4 becomes 5 and returns to 0 in one of five. This keeps the count a
    // valid index into data->days.
    if (data->daysClaimed >= LONGEST_WEEK || data->daysClaimed >= static_cast<int>(data->days.size())) {
        data->daysClaimed = 0;
    }
}

void DailyPrizes::DebugReset() {
    if (!data) {
        Load();
    }
    if (!data) {
        return;
    }
    // daysClaimed is left alone, so the claim that follows pays the day that was next anyway.
    data->lastClaimTS = 0;
    Save();
    base::Log::Info("Daily Prizes reset");
}

}  // namespace core
