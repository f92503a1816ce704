// The profile's side of the initial values and the A/B assignments: the first end of a launch applies the remote
// starting balances to a new profile once, and the A/B switches are kept in the node abtests.
#include "base/Json.h"
#include "base/Text.h"
#include "core/config/Config.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "core/time/NetworkTime.h"

namespace core {

namespace {

// STEP_007_INTRO: a player past the introduction is no new player.
constexpr int FTUE_INTRO = 7;

}  // namespace

void Game::CheckForInitialValues() {
    if (GamesPlayed() <= 1 && FTUE_Landmark() < FTUE_INTRO) {
        SetInitialGems();
        SetInitialTickets();
        // Not stamped, for the same reason as the A/B saves: the cloud check has not run yet.
        Save(false, false);
    }
}

void Game::SetInitialGems() {
    if (GetInt("initialgems", &prefs(), 0) != 0) {
        return;
    }
    const int value = InitialValues::Gems();
    if (Gems() == DEFAULT_GEMS && value >= 0 && value != DEFAULT_GEMS) {
        SetGems(value);
    }
    SetInt("initialgems", 1, &prefs(), "/prefs/initialgems");
}

void Game::SetInitialTickets() {
    if (GetInt("initialtickets", &prefs(), 0) != 0) {
        return;
    }
    const int value = InitialValues::Tickets();
    const int balance = Tickets();
    if (value > 0 && value != balance && balance == Config::TicketsMaxAmount()) {
        SetInt("tickets", value, &status(), "/status/tickets");
        if (value < balance) {
            SetTicketsOriginTS(NetworkTime::NowTS());
        }
    }
    SetInt("initialtickets", 1, &prefs(), "/prefs/initialtickets");
}

bool Game::ABS5UnlockAllCloset() {
    return GetInt("s5unlockallcloset", &abtests(), 0) != 0;
}

void Game::SetABS5UnlockAllCloset(bool /*value*/) {
    SetInt("s5unlockallcloset", 1, &abtests(), "/abtests/s5unlockallcloset");
}

base::Json& Game::ABNarrative() {
    return Node(abtests(), "narrative");
}

void Game::ABNarrativeSave(const base::Json& narrative) {
    if (!narrative.IsObject() || narrative.Size() == 0) {
        return;
    }
    for (const auto& [season, episodes] : narrative.Members()) {
        base::Json& stored = Node(ABNarrative(), season);
        for (const auto& [episode, variant] : episodes.Members()) {
            if (!stored.Contains(base::ToLower(episode))) {
                SetString(episode, base::JsonToString(variant).value_or(""), &stored,
                          "/abtests/narrative/" + season + "/" + episode);
            }
        }
    }
    // Not stamped, as the A/B loader's other save.
    Save(false, false);
}

}  // namespace core
