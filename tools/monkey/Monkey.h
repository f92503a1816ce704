// The seeded monkey: a player who taps, drags, types, goes back, minimises the game, moves both clocks, drops the
// network and lets time pass, each drawn from a generator seeded once, so that a seed plays the same run again. It
// plays through the driver's commands (a session in this process, or the driver as a child process) and watches
// for what must never happen: an error line it does not expect (a caught null handle among them), a balance below
// zero, and a screen that cannot be left once the network is back.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "engine/core/Math.h"

namespace monkey {

// What a player is drawn to. A wanderer goes everywhere the game offers; a reader mostly reads: on the story's
// stage it taps the lines on and seldom presses back or touches the clocks, and at home it goes for what opens a
// book, so that its run spends most of its actions in episodes (their entrances, scene changes and wardrobe).
enum class Taste { Wanderer, Reader };
// Half the seeds read: the even ones.
Taste TasteOf(std::uint64_t seed);

// Draws the monkey's actions. Each action is a few driver commands, chosen for the screen as it stands: mostly taps
// on what the screen offers, sometimes anywhere.
class Player {
public:
    Player(std::uint64_t seed, engine::Vec2 screenSize, Taste taste = Taste::Wanderer);

    // The commands of the next action, given the answer of the driver's `screen`.
    std::vector<std::string> Next(const base::Json& screen);
    bool NetworkOn() const { return networkOn; }
    // Whether the network was down during the last few looks: requests refused while it was down report their
    // failure a few frames later, and a look may come right after the network is back (the first try at leaving a
    // screen). A failure that gives the network as its reason was refused while it was down, and may come later
    // still: the cloud's queue sends one request at a time, each polled in real time.
    bool NetworkWasDown(bool reasonIsTheNetwork = false) const {
        return looksSinceOffline < (reasonIsTheNetwork ? LOOKS_OF_GRACE_FOR_A_REASON : LOOKS_OF_GRACE);
    }
    static constexpr int LOOKS_OF_GRACE = 4;
    static constexpr int LOOKS_OF_GRACE_FOR_A_REASON = 20;
    // Counts a look at the screen.
    void Looked();
    // The commands that put the network back, when the last action left it down.
    std::vector<std::string> Restore();
    // How a player leaves whatever screen the game shows, with the network up: the commands of one try (the back
    // key, a tap on what closes or answers the front popup, or a short wait).
    std::vector<std::string> Leave(const base::Json& screen, int attempt);

private:
    int Between(int low, int high);
    double Seconds(double low, double high);
    engine::Vec2 Anywhere();
    std::string TapOnOffer(const base::Json& buttons);
    // A reader at home: what opens a book, half of the time, when the home offers it.
    std::string TapOnABook(const base::Json& buttons);
    std::string Drag(const base::Json& buttons);
    std::string Type();
    std::vector<std::string> PauseAndResume();
    std::string DeviceClock();
    std::string TrustedClock();
    std::string Wait();
    // The next of the switches a popup waits for to flip, walking all their combinations; none when it has none.
    const base::Json* NextRequiredSwitch(const std::vector<base::Json>& buttons);

    std::mt19937_64 random;
    engine::Vec2 screen;
    Taste taste;
    bool networkOn = true;
    int looksSinceOffline = LOOKS_OF_GRACE;
    unsigned switchFlips = 0;
};

// Whether an error line is one the game may log while played this way (a request refused while the network is
// down); any other error line is a fault, a caught null handle among them.
bool ExpectedError(std::string_view line, bool networkWasDown);
// Whether an error line may come long after the network was back although its request was refused while it was
// down: the launch reads the catalogue only once its poll, in game time, sees the download's end.
bool ReportedLate(std::string_view line);

// The balances of a profile document that must never fall below zero; empty when both are fine.
std::optional<std::string> NegativeBalance(const base::Json& profile, std::string_view where);

// A number as the profile stores it (decimal text), or a JSON number; 0 for anything else.
std::int64_t StoredWhole(const base::Json& value);

// What a launch that nobody touched took from the profile saved before it: an older save, fewer gems or launches
// (once the first launch's gems were given), the payer mark, a book's episode, a wardrobe unlock or a bought
// option; none when it kept them all.
std::optional<std::string> LostFromProfile(const base::Json& before, const base::Json& after);

// What the backend's copy holds that the device never saved, for one account: more launches than the device's
// profile counts, beyond the one launch that counts itself in memory before it saves; none when it holds nothing so.
std::optional<std::string> CloudAheadOfDevice(const base::Json& cloud, const base::Json& device);

// Whether the screen is one the player can act on: home or the story, with no popup in front and something to tap.
bool Actionable(const base::Json& screen);

}  // namespace monkey
