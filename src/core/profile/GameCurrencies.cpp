// The balances of the profile: gems, tickets with their recovery origin, the end of infinite tickets, the payer
// mark, and the grant of reward items. Balances are summed in 64 bits and kept within 0..2147483647, so that a
// large or hostile quantity from a server can neither overflow nor wipe them.
#include <algorithm>
#include <charconv>

#include "base/Format.h"
#include "base/Log.h"
#include "base/WholeNumber.h"
#include "core/app/Device.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/store/ShopConfig.h"
#include "engine/host/Preferences.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

constexpr std::int64_t SECONDS_A_MINUTE = 60;
constexpr std::string_view CURRENCY_GEM = "GEM";
constexpr std::string_view CURRENCY_TICKET = "TICKET";

// The analytics stream counts in 32 bits.
int ReportedQuantity(std::int64_t quantity) {
    // Quantities beyond the range are capped and not wrapped: 3000000000 is reported as
    // 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(quantity, INT32_MIN, INT32_MAX));
}

// The result fits an int, which is what makes the casts in the callers lossless: -5 becomes 0, and
// 3000000000 becomes 2147483647.
std::int64_t Balance(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, Game::MAX_BALANCE);
}

// A stored time stamp from 1970 to the end of year 9999, so that sums on it cannot overflow.
std::int64_t SaneTime(std::int64_t seconds) {
    return std::clamp<std::int64_t>(seconds, 0, Game::LATEST_TIME);
}

// Gives nothing for text that is no whole number, so callers can tell a damaged or missing value
// from a real 0.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return base::ParseWholeNumber<std::int64_t>(text);
}

// A legacy stored preference, whether it was kept as text or as a number.
std::string LegacyPreference(std::string_view key) {
    const engine::Preferences* preferences = Device::Preferences();
    // Without this test, a missing key would go on to the number branch and come back as text, and
    // Tickets would take it for a stored balance instead of granting the maximum.
    if (preferences == nullptr || !preferences->HasKey(key)) {
        return {};
    }
    // Empty text is taken as the sign that the value was kept as a number.
    std::string text = preferences->GetString(key);
    return text.empty() ? std::to_string(preferences->GetInt(key)) : text;
}

}  // namespace

int Game::Gems() {
    return GetInt("gems", &status(), DEFAULT_GEMS);
}

// Stores first and raises afterwards, so a listener that calls Gems sees the new balance. The
// event carries the clamped value and is raised even when the balance did not change, unlike in
// SetTickets.
void Game::SetGems(std::int64_t value) {
    const int balance = static_cast<int>(Balance(value));
    SetInt("gems", balance, &status(), "/status/gems");
    OnGemsChange().Raise(balance);
}

void Game::GemsAdd(std::int64_t amount, std::string_view tag) {
    if (amount == 0) {
        return;
    }
    // Widened before the sum: 2000000000 plus 500000000 would overflow an int, but here it reaches
    // SetGems intact and is clamped. A spend larger than the balance ends at 0, not in debt.
    SetGems(static_cast<std::int64_t>(Gems()) + amount);
    // An untagged change moves the balance only: no analytics event and no time of last spend.
    if (tag.empty()) {
        return;
    }
    // A spend is reported as a positive quantity, so -30 is sent as 30.
    if (amount < 0) {
        Analytics::Send_VirtualCurrencySpend(CURRENCY_GEM, tag, ReportedQuantity(-amount));
        if (engine::Preferences* preferences = Device::Preferences()) {
            preferences->SetString(Constants::PREFS_LAST_GEM_SPENT, std::to_string(NetworkTime::NowTS()));
        }
    } else {
        Analytics::Send_VirtualCurrencyEarn(CURRENCY_GEM, tag, ReportedQuantity(amount));
    }
}

// Raises the event without a change, for listeners that need the current balance again.
void Game::RefreshGems() {
    OnGemsChange().Raise(Gems());
}

// Does not check the balance; TryConsumeGems does that before calling. The payment is saved before
// onSuccess runs, so whatever the callback hands out comes after the saved spend. A cost of 0
// changes no balance but still saves and calls onSuccess.
void Game::SpendGems(int cost, std::string_view tag, const std::function<void()>& onSuccess) {
    GemsAdd(-static_cast<std::int64_t>(cost), tag);
    Save(false, true);
    if (onSuccess) {
        onSuccess();
    }
}

// Pays at once when the balance suffices, otherwise opens the store and checks once more
// afterwards. With 20 gems and a cost of 50, buying 100 leads to 120 and then 70; buying nothing
// leads to onFail. The second check does not open the store again.
void Game::TryConsumeGems(int cost, std::string tag, std::function<void()> onSuccess, std::function<void()> onFail) {
    if (Gems() >= cost) {
        SpendGems(cost, tag, onSuccess);
        return;
    }
    // The retry may run long after this call has returned, so it owns the tag and callbacks and
    // tests the reference to the profile before using it.
    engine::Ref<Game> self(this);
    auto retry = [self, cost, tag = std::move(tag), onSuccess = std::move(onSuccess), onFail = std::move(onFail)] {
        if (self && self->Gems() >= cost) {
            self->SpendGems(cost, tag, onSuccess);
        } else if (onFail) {
            onFail();
        }
    };
    // With no store to show, the retry runs immediately, finds the balance still too low and
    // reports the failure.
    if (const auto& showStore = GetOutlets().showStore) {
        showStore(std::move(retry));
    } else {
        retry();
    }
}

// A getter that may also write. It takes the stored text first, then the legacy preference, then
// the configured maximum: "7" gives 7, "-3" refills to the maximum, and a missing entry falls back
// to the older sources.
int Game::Tickets() {
    const int maximum = Config::TicketsMaxAmount();
    if (const base::Json* stored = status().Find("tickets")) {
        const auto value = stored->IsString() ? ParseInt64(stored->AsString()) : std::nullopt;
        if (value && *value >= 0) {
            return static_cast<int>(Balance(*value));
        }
        if (value) {
            // A negative balance was never earned: the player starts full again.
            SetInt("tickets", maximum, &status(), "/status/tickets");
            return maximum;
        }
        // An entry that is not text, or not a whole number, is logged and then handled like a
        // missing one.
        base::Log::Error("Error Casting Key:tickets");
    }
    const auto legacy = ParseInt64(LegacyPreference(Constants::PREFS_TICKETS));
    const int found = legacy && *legacy >= 0 ? static_cast<int>(Balance(*legacy)) : maximum;
    // Storing the result makes the fallback a one-time step, since the next call finds the entry
    // in status.
    SetInt("tickets", found, &status(), "/status/tickets");
    return found;
}

void Game::SetTickets(std::int64_t value) {
    if (value < 0) {
        Constants::LogVerbose("TICKETS < 0! SET TO 0");
    }
    const int next = static_cast<int>(Balance(value));
    const int previous = Tickets();
    // An unchanged balance causes no write and no event. SetInfiniteTicketsTS has to allow for
    // this.
    if (next == previous) {
        return;
    }
    Constants::LogVerbose("TICKETS CHANGE. FROM " + std::to_string(previous) + " TO " + std::to_string(next));
    SetInt("tickets", next, &status(), "/status/tickets");
    OnTicketsChange().Raise(next);
}

void Game::TicketsAdd(std::int64_t count, std::string_view tag) {
    // While infinite tickets last, a spend costs nothing and is not reported. Grants still go
    // through.
    if (count == 0 || (count < 0 && InfiniteTickets())) {
        return;
    }
    const std::int64_t balance = Tickets();
    const int maximum = Config::TicketsMaxAmount();
    // Recovery starts when the balance falls from full to below the maximum. With a maximum of 5,
    // going from 5 to 4 or from 7 to 4 sets the origin; 7 to 6 does not, and 4 to 3 keeps the
    // running clock. This is judged on the balance from before SetTickets.
    if (balance >= maximum && balance + count < maximum) {
        SetTicketsOriginTS(NetworkTime::NowTS());
    }
    SetTickets(balance + count);
    // Unlike gems, a ticket spend is reported with its negative count, and with or without a tag.
    if (count < 0) {
        Analytics::Send_VirtualCurrencySpend(CURRENCY_TICKET, tag, ReportedQuantity(count));
    } else {
        Analytics::Send_VirtualCurrencyEarn(CURRENCY_TICKET, tag, ReportedQuantity(count));
    }
}

// Only raises: a balance above the maximum, for example from rewards, is left alone.
void Game::TicketsFill() {
    const int maximum = Config::TicketsMaxAmount();
    if (Tickets() < maximum) {
        SetTickets(maximum);
    }
}

// Falls back to the legacy preference when status holds no origin. A missing or unreadable origin
// gives 0.
std::int64_t Game::TicketsOriginTS() {
    std::string text = GetString("ticketsorigin", &status());
    if (text.empty()) {
        text = LegacyPreference(Constants::PREFS_TICKETS_SPEND_ORIGIN);
    }
    if (text.empty()) {
        return 0;
    }
    if (const auto origin = ParseInt64(text)) {
        return SaneTime(*origin);
    }
    base::Log::Error("Input string '" + text + "' was not in a correct format.");
    return 0;
}

void Game::SetTicketsOriginTS(std::int64_t value) {
    SetInt("ticketsorigin", value, &status(), "/status/ticketsOrigin");
}

// A missing or unreadable end reads as the present moment, which InfiniteTickets, with its strict
// comparison, takes as not active.
std::int64_t Game::InfiniteTicketsTS() {
    return SaneTime(ParseInt64(GetString("infinitelives", &status())).value_or(NetworkTime::NowTS()));
}

void Game::SetInfiniteTicketsTS(std::int64_t value) {
    SetInt("infinitelives", value, &status(), "/status/infinitelives");
    // Listeners hear of the change either way. Below the maximum, the refill raises the event
    // through SetTickets; at or above it SetTickets would stay silent, so the event is raised
    // here.
    if (Tickets() < Config::TicketsMaxAmount()) {
        TicketsFill();
    } else {
        OnTicketsChange().Raise(Tickets());
    }
}

bool Game::InfiniteTickets() {
    return InfiniteTicketsTS() > NetworkTime::NowTS();
}

std::int64_t Game::SecondsToFullTickets() {
    const std::int64_t balance = Tickets();
    const std::int64_t maximum = Config::TicketsMaxAmount();
    if (balance >= maximum || InfiniteTickets()) {
        return 0;
    }
    const std::int64_t interval = static_cast<std::int64_t>(Config::TicketsMinutesToRecover()) * SECONDS_A_MINUTE;
    // The origin starts the next ticket's interval, and each further missing ticket adds one more.
    // With maximum 5, balance 3 and 30 minutes a ticket, 600 seconds after the origin this gives
    // 1800 + 1800 - 600 = 3000. The result turns negative once the time has passed.
    return TicketsOriginTS() + interval + (maximum - balance - 1) * interval - NetworkTime::NowTS();
}

void Game::ItemAdd(const GameItem& item, std::string_view tag) {
    switch (item.type()) {
        case GameItemType::gems: GemsAdd(item.quantity, tag); return;
        case GameItemType::lives: TicketsAdd(item.quantity, tag); return;
        case GameItemType::lives_infinite: {
            const std::int64_t now = NetworkTime::NowTS();
            const std::int64_t remaining = InfiniteTickets() ? std::max<std::int64_t>(0, InfiniteTicketsTS() - now) : 0;
            const std::int64_t added = static_cast<std::int64_t>(item.quantity) * SECONDS_A_MINUTE;
            // Time still running is kept and the new time added: 600 seconds left plus an item of
            // 30 minutes ends 2400 seconds from now.
            const std::int64_t end = now + remaining + added;
            SetInfiniteTicketsTS(end);
            base::Log::Info(base::Format("> Infinity Lives {0} secs. TS: {1}", added, end));
            return;
        }
        // Wardrobe pieces go to the outlet whole, since the unlock needs more of the item than its
        // quantity. The tag is not passed on.
        case GameItemType::shoes:
        case GameItemType::bikini:
        case GameItemType::partywear:
        case GameItemType::sleep:
        case GameItemType::earrings:
        case GameItemType::necklace:
        case GameItemType::daywear:
        case GameItemType::eveningwear:
            if (const auto& unlock = GetOutlets().unlockClosetItem) {
                unlock(item);
            }
            return;
        // The jackpot and the sized gem types also end here, so this method grants nothing for
        // them.
        default: base::Log::Warning("ItemAdd: Unknown Item!  < " + base::EnumName(item.type()) + " >");
    }
}

// The first purchase found in the shop's counts is written to status, so later calls answer from
// the mark without searching again.
bool Game::Payer() {
    if (GetInt("payer", &status(), 0) != 0) {
        return true;
    }
    if (FindPreviousPurchases()) {
        SetPayer(true);
        return true;
    }
    return false;
}

// With no shop or no product list yet, the answer is false and nothing is stored, so Payer looks
// again next time.
bool Game::FindPreviousPurchases() {
    const ShopConfig* shop = ShopConfig::Instance();
    const std::vector<std::string>* ids = shop != nullptr ? shop->GetInAppList() : nullptr;
    return ids != nullptr &&
           std::ranges::any_of(*ids, [](const std::string& id) { return ShopConfig::PurchaseCount(id) > 0; });
}

// Writes 1 whatever the argument is, so this setter cannot clear the mark.
void Game::SetPayer(bool /*value*/) {
    SetInt("payer", 1, &status(), "/status/payer");
}

std::string Game::TimeLastPurchase() {
    return GetString("timelastpurchase", &status());
}

void Game::SetTimeLastPurchase(std::string_view value) {
    SetString("timelastpurchase", value, &status(), "/status/timelastpurchase");
}

}  // namespace core
