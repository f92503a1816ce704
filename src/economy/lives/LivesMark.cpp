/*
 * Turns elapsed time into tickets and keeps a countdown on screen. UpdateLabel is the hub: it runs
 * on start, on enable, on a ticket change and when a countdown ends, and picks either Recover or
 * the infinite countdown. Recover credits whole intervals, saves the new origin and starts
 * CR_NextTicket if the count is still below the maximum. Either routine calls UpdateLabel again
 * when its moment comes, which begins the next round.
 */
#include "economy/lives/LivesMark.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<LivesMark>("LivesMark");

constexpr std::int64_t SECONDS_A_MINUTE = 60;
constexpr std::int64_t MS_A_SECOND = 1000;

std::int64_t RecoverySeconds() {
    // The 64-bit constant makes the product 64-bit as well; 30 minutes give 1800 seconds.
    return Config::TicketsMinutesToRecover() * SECONDS_A_MINUTE;
}

// The countdown text to a moment, and whether that moment has come. Counted in milliseconds: the seconds of
// SecondsTo round toward zero, and a moment less than a second away is not yet past.
bool CountdownTo(std::int64_t moment, std::string& text) {
    NetworkTime::SecondsTo(moment, &text, false, true, false);
    return NetworkTime::NowMS() >= moment * MS_A_SECOND;
}

}  // namespace

std::int64_t LivesMark::UpdateLiveSpendOriginTS() {
    return UpdateLiveSpendOriginTS(NetworkTime::NowTS());
}

std::int64_t LivesMark::UpdateLiveSpendOriginTS(std::int64_t origin) {
    if (Game* game = App::GetGame()) {
        game->SetTicketsOriginTS(origin);
    }
    return origin;
}

void LivesMark::Start() {
    if (m_button) {
        m_button->onClick.Subscribe(*this, [this] { OnButtonClick(); });
    }
    UpdateLabel();
}

void LivesMark::OnEnable() {
    // Ticket changes are not heard while the component is disabled, so the label catches up here.
    UpdateLabel();
    ticketsSubscription = Game::OnTicketsChange().Subscribe(*this, [this](int) { UpdateLabel(); });
}

void LivesMark::OnDisable() {
    Game::OnTicketsChange().Unsubscribe(ticketsSubscription);
    ticketsSubscription = {};
}

void LivesMark::UpdateLabel() {
    Game* game = App::GetGame();
    // The refill raises a ticket change of its own, which comes back here while the refresh runs.
    if (isUpdatingLabel || game == nullptr) {
        return;
    }
    isUpdatingLabel = true;
    // Both countdowns write to m_timer, so the old one has to stop before another starts.
    StopAllRoutines();
    const bool infinite = game->InfiniteTickets();
    if (m_infinite) {
        m_infinite->SetActive(infinite);
    }
    if (m_lives) {
        m_lives->GetObject().SetActive(!infinite);
    }
    if (infinite) {
        StartRoutine(CR_Infinite());
    } else {
        Recover(*game, Config::TicketsMaxAmount());
    }
    isUpdatingLabel = false;
}

void LivesMark::Recover(Game& game, int maximum) {
    const int count = game.Tickets();
    if (count >= maximum) {
        if (m_lives) m_lives->SetText(std::to_string(count));
        SetTimer("");
        // At the maximum the origin moves up to now, so the time before this refresh cannot be
        // credited later.
        UpdateLiveSpendOriginTS();
        return;
    }
    const std::int64_t interval = RecoverySeconds();
    const std::int64_t elapsed = NetworkTime::SecondsElapsed(game.TicketsOriginTS());
    // With a maximum of 5, a count of 2, an interval of 1800 and 4000 seconds elapsed, recovered
    // is 2. The origin moves on by 3600, the count becomes 4, and the 400 seconds left over still
    // count, leaving 1400 to wait. Rounding down also matters for a negative elapsed time: -10
    // gives -1, which moves the origin back one interval and credits nothing.
    const auto recovered =
        static_cast<std::int64_t>(std::floor(static_cast<double>(elapsed) / static_cast<double>(interval)));
    const std::int64_t origin = game.TicketsOriginTS() + recovered * interval;
    if (recovered > 0) {
        // The origin moves first: every other counter on screen refreshes on the ticket change, and must find
        // these intervals already credited.
        UpdateLiveSpendOriginTS(origin);
        const std::int64_t added = std::min<std::int64_t>(maximum - count, recovered);
        game.TicketsAdd(added, RECOVER_SOURCE);
        base::Log::Info("Lives Recover\nTime Elapsed TS({0}), Lives Recovered:{1} was {2}", elapsed, added, recovered);
    }
    // The count is read again because TicketsAdd has changed it since the first reading.
    const int now = game.Tickets();
    if (m_lives) m_lives->SetText(std::to_string(now));
    if (now < maximum) {
        base::Log::Info("Time Elapsed {0}. Recover Time:{1} Recovered Lives:{2} NewSavedLiveSpendOriginTS:{3}", elapsed,
                        interval, recovered, origin);
        UpdateLiveSpendOriginTS(origin);
        StartRoutine(CR_NextTicket(origin));
    } else {
        SetTimer("");
        UpdateLiveSpendOriginTS();
    }
}

void LivesMark::SetTimer(std::string text) {
    if (m_timer) {
        m_timer->SetText(std::move(text));
    }
}

engine::Routine LivesMark::CR_NextTicket(std::int64_t origin) {
    const std::int64_t next = origin + RecoverySeconds();
    std::string text;
    while (!CountdownTo(next, text)) {
        SetTimer(text);
        co_await engine::RealSeconds(TICK_SECONDS);
    }
    // A whole interval has now passed, so this refresh credits the ticket and, if still below the
    // maximum, starts a new countdown from the moved origin.
    UpdateLabel();
}

engine::Routine LivesMark::CR_Infinite() {
    std::string text;
    // The game is fetched anew on each pass, so no pointer to it is kept across the wait; without
    // a game the routine just ends.
    while (Game* game = App::GetGame()) {
        if (CountdownTo(game->InfiniteTicketsTS(), text)) {
            UpdateLabel();
            co_return;
        }
        SetTimer(text);
        co_await engine::RealSeconds(TICK_SECONDS);
    }
}

void LivesMark::OnButtonClick() {
    SendEvent(CoreEvent{"showStore", "gemsClick", engine::Ref<engine::Object>(GetObject())});
}

void LivesMark::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("m_button", m_button)
        .Add("m_lives", m_lives)
        .Add("m_timer", m_timer)
        .Add("m_infinite", m_infinite)
        .Method("UpdateLabel", [this] { UpdateLabel(); })
        .Method("OnButtonClick", [this] { OnButtonClick(); });
}

}  // namespace core
