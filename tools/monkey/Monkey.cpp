#include "tools/monkey/Monkey.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/Text.h"

namespace monkey {

namespace {

// How often each kind of action is drawn, out of their sum.
enum class Kind { TapOffer, TapAnywhere, Drag, Type, Back, Pause, DeviceClock, TrustedClock, Network, Wait };
struct Weight {
    Kind kind;
    int weight;
};
using Weights = std::array<Weight, 10>;
constexpr Weights WEIGHTS{
    Weight{Kind::TapOffer, 46},   Weight{Kind::TapAnywhere, 8},  Weight{Kind::Drag, 8},
    Weight{Kind::Type, 4},        Weight{Kind::Back, 10},        Weight{Kind::Pause, 3},
    Weight{Kind::DeviceClock, 4}, Weight{Kind::TrustedClock, 3}, Weight{Kind::Network, 4},
    Weight{Kind::Wait, 10},
};
// A reader on the story's stage: the lines tapped on (a tap anywhere moves the story on), the choices and the
// wardrobe's offers taken, and seldom the back key, the clocks or the network.
constexpr Weights READING{
    Weight{Kind::TapOffer, 30},   Weight{Kind::TapAnywhere, 40}, Weight{Kind::Drag, 3},
    Weight{Kind::Type, 1},        Weight{Kind::Back, 2},         Weight{Kind::Pause, 2},
    Weight{Kind::DeviceClock, 1}, Weight{Kind::TrustedClock, 1}, Weight{Kind::Network, 3},
    Weight{Kind::Wait, 17},
};

// The scenes a reader keeps to.
constexpr std::string_view HOME_SCENE = "2_MyLibrary";
constexpr std::string_view STORY_SCENE = "6_Narrative";

// Names of the buttons at home that open a book or play its next episode, each a part of the name.
constexpr std::array BOOK_OPENERS{std::string_view("play"), std::string_view("book"), std::string_view("episode")};

// What a player might type into a field: ordinary names, blanks, letters of other scripts, a very long line and
// text that looks like markup.
constexpr std::array TYPED{
    "Rosa",
    "Ana Lu",
    "  x  ",
    "Zoë",
    "Ñandú",
    "日本",
    "😀",
    "<b>bold</b>",
    "{key}",
    "%s%n",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
};

// The keys a player presses while typing, erasing most often.
constexpr std::array KEYS{"backspace", "backspace", "backspace", "delete", "enter", "left", "right", "home", "end"};

// Error lines the game logs by design, each handled on screen (the retry popup, a later retry, nothing lost): those
// of requests that failed while the network was down, the addresses (a web page, a mail) that a headless run has
// nothing to open with, and a sign-in whose credential the account cannot take (another account owns it, or the
// account has one of that provider already), which switches to the account that owns it.
struct Expected {
    std::string_view text;
    bool onlyOffline;
};
constexpr std::array EXPECTED_ERRORS{
    Expected{"Fetch failed for unknown reason", true},
    Expected{"Error saving in Firebase", true},
    Expected{"Data Canceled retrieving data from Firebase", true},
    Expected{"Unable to get server time", true},
    Expected{"Missing library `books/library`", true},
    Expected{"The manifest package StandaloneLinux was not found", true},
    Expected{"the network is off", true},
    Expected{"Cannot open the address ", false},
    Expected{"encountered an error: credential-already-in-use", false},
    Expected{"encountered an error: provider-already-linked", false},
};

// Names of the buttons that close a popup or leave a screen, as the templates call them, each a part of the name
// or the whole of it; "yes" confirms the choice a question asks about, where "no" would only go back to the popup
// that asked it.
struct Closer {
    std::string_view name;
    bool whole;
};
constexpr std::array CLOSERS{
    Closer{"close", false},    Closer{"back", false},    Closer{"accept", false}, Closer{"ok", false},
    Closer{"continue", false}, Closer{"collect", false}, Closer{"claim", false},  Closer{"later", false},
    Closer{"cancel", false},   Closer{"skip", false},    Closer{"done", false},   Closer{"home", false},
    Closer{"yes", true},
};

// The switches a popup's Continue waits for (the terms and the privacy policy, accepted). The screen does not tell
// a switch's state, so the leaving player walks them through every combination, one flip a try.
constexpr std::array REQUIRED_SWITCHES{std::string_view("termsswitch"), std::string_view("privacyswitch")};

// Enough backspaces to empty any field the game has.
constexpr int ERASED_LETTERS = 40;

std::string Number(double value) {
    return fmt::format("{:.3f}", value);
}

std::string TapAt(engine::Vec2 pixel) {
    return fmt::format("tap {} {}", std::lround(pixel.x), std::lround(pixel.y));
}

engine::Vec2 Centre(const base::Json& button) {
    return {static_cast<float>(button.GetInt("x")), static_cast<float>(button.GetInt("y"))};
}

}  // namespace

Taste TasteOf(std::uint64_t seed) {
    return seed % 2 == 0 ? Taste::Reader : Taste::Wanderer;
}

Player::Player(std::uint64_t seed, engine::Vec2 screenSize, Taste taste)
    : random(seed), screen(screenSize), taste(taste) {}

int Player::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

double Player::Seconds(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

engine::Vec2 Player::Anywhere() {
    return {static_cast<float>(Between(0, static_cast<int>(screen.x) - 1)),
            static_cast<float>(Between(0, static_cast<int>(screen.y) - 1))};
}

std::string Player::TapOnOffer(const base::Json& buttons) {
    if (buttons.Items().empty()) {
        return TapAt(Anywhere());
    }
    const base::Json& button =
        buttons[static_cast<std::size_t>(Between(0, static_cast<int>(buttons.Items().size()) - 1))];
    return TapAt(Centre(button));
}

std::string Player::TapOnABook(const base::Json& buttons) {
    std::vector<const base::Json*> openers;
    for (const base::Json& button : buttons.Items()) {
        const std::string name = base::ToLower(button.GetString("name"));
        if (std::ranges::any_of(BOOK_OPENERS, [&name](std::string_view part) { return base::Contains(name, part); })) {
            openers.push_back(&button);
        }
    }
    if (openers.empty() || Between(0, 1) == 0) {
        return TapOnOffer(buttons);
    }
    return TapAt(Centre(*openers[static_cast<std::size_t>(Between(0, static_cast<int>(openers.size()) - 1))]));
}

std::string Player::Drag(const base::Json& buttons) {
    // Mostly a swipe that starts on something (a list, a slider, a page), up, down or sideways.
    engine::Vec2 from = Anywhere();
    if (!buttons.Items().empty() && Between(0, 2) > 0) {
        const base::Json& button =
            buttons[static_cast<std::size_t>(Between(0, static_cast<int>(buttons.Items().size()) - 1))];
        from = Centre(button);
    }
    const bool vertical = Between(0, 1) == 0;
    const auto reach = static_cast<float>(Between(-400, 400));
    engine::Vec2 to = vertical ? engine::Vec2{from.x, from.y + reach} : engine::Vec2{from.x + reach, from.y};
    if (Between(0, 4) == 0) {
        to = Anywhere();
    }
    return fmt::format("drag {} {} {} {}", std::lround(from.x), std::lround(from.y), std::lround(to.x),
                       std::lround(to.y));
}

std::string Player::Type() {
    if (Between(0, 2) == 0) {
        return std::string("key ") + KEYS[static_cast<std::size_t>(Between(0, static_cast<int>(KEYS.size()) - 1))];
    }
    return std::string("type ") + TYPED[static_cast<std::size_t>(Between(0, static_cast<int>(TYPED.size()) - 1))];
}

std::vector<std::string> Player::PauseAndResume() {
    // Minimised for a moment or for hours; the device's clock moves on meanwhile.
    std::vector<std::string> lines{"pause", "wait " + Number(Seconds(0, 2))};
    if (Between(0, 1) == 0) {
        lines.push_back("clock " + std::to_string(Between(60, 6 * 3600)));
    }
    lines.emplace_back("resume");
    return lines;
}

std::string Player::DeviceClock() {
    // Forward mostly, from a minute to two days; sometimes back by up to a day, as a player cheating the timers.
    const int seconds = Between(0, 4) == 0 ? -Between(60, 24 * 3600) : Between(60, 48 * 3600);
    return "clock " + std::to_string(seconds);
}

std::string Player::TrustedClock() {
    const int seconds = Between(0, 5) == 0 ? -Between(60, 3600) : Between(60, 24 * 3600);
    return "serverclock " + std::to_string(seconds);
}

std::string Player::Wait() {
    // Short pauses mostly, a read of the screen now and then.
    return "wait " + Number(Between(0, 5) == 0 ? Seconds(2, 8) : Seconds(0.05, 1.5));
}

std::vector<std::string> Player::Next(const base::Json& screenAnswer) {
    const bool reader = taste == Taste::Reader && screenAnswer["popup"].IsNull();
    const std::string scene = screenAnswer.GetString("scene");
    const Weights& weights = reader && scene == STORY_SCENE ? READING : WEIGHTS;
    int total = 0;
    for (const Weight& weight : weights) {
        total += weight.weight;
    }
    int drawn = Between(0, total - 1);
    Kind kind = Kind::Wait;
    for (const Weight& weight : weights) {
        if (drawn < weight.weight) {
            kind = weight.kind;
            break;
        }
        drawn -= weight.weight;
    }
    const base::Json& buttons = screenAnswer["buttons"];
    switch (kind) {
        case Kind::TapOffer: return {reader && scene == HOME_SCENE ? TapOnABook(buttons) : TapOnOffer(buttons)};
        case Kind::TapAnywhere: return {TapAt(Anywhere())};
        case Kind::Drag: return {Drag(buttons)};
        case Kind::Type: return {Type()};
        case Kind::Back: return {"back"};
        case Kind::Pause: return PauseAndResume();
        case Kind::DeviceClock: return {DeviceClock()};
        case Kind::TrustedClock: return {TrustedClock()};
        case Kind::Network:
            networkOn = !networkOn;
            looksSinceOffline = 0;
            return {networkOn ? "network on" : "network off"};
        case Kind::Wait: return {Wait()};
    }
    return {Wait()};
}

void Player::Looked() {
    if (networkOn) {
        ++looksSinceOffline;
    } else {
        looksSinceOffline = 0;
    }
}

std::vector<std::string> Player::Restore() {
    if (networkOn) {
        return {};
    }
    networkOn = true;
    // What was refused just before the network came back may report its failure a moment after.
    looksSinceOffline = 0;
    return {"network on"};
}

bool ReportedLate(std::string_view line) {
    return base::Contains(line, "Missing library `books/library`");
}

bool ExpectedError(std::string_view line, bool networkWasDown) {
    return std::any_of(EXPECTED_ERRORS.begin(), EXPECTED_ERRORS.end(), [&](const Expected& expected) {
        return (networkWasDown || !expected.onlyOffline) && base::Contains(line, expected.text);
    });
}

std::optional<std::string> NegativeBalance(const base::Json& profile, std::string_view where) {
    for (const std::string_view key : {"gems", "tickets"}) {
        const base::Json* value = profile["status"].Find(key);
        if (value == nullptr || !value->IsString()) {
            continue;
        }
        const std::string& text = value->AsString();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && number < 0) {
            return std::string(where) + " holds " + std::string(key) + " = " + value->AsString();
        }
    }
    return std::nullopt;
}

std::optional<std::string> CloudAheadOfDevice(const base::Json& cloud, const base::Json& device) {
    // Launches only count up, on the device first. (Time stamps cannot order two saves: they follow the device's
    // clock, which the player may set back.) A launch counts itself in memory at once and saves a moment later; an
    // upload of the last save still waiting then carries the new count along with that save's time stamp, so a kill
    // in that moment leaves the copy one launch ahead of the very save the device holds.
    const auto launches = [](const base::Json& profile) { return StoredWhole(profile["status"]["gamesplayed"]); };
    const auto stamp = [](const base::Json& profile) { return StoredWhole(profile["progress"]["timestamp"]); };
    const std::int64_t unsaved = stamp(cloud) == stamp(device) ? 1 : 0;
    if (launches(cloud) > launches(device) + unsaved) {
        return fmt::format("the backend counts {} launches, the device only {}", launches(cloud), launches(device));
    }
    return std::nullopt;
}

bool Actionable(const base::Json& screen) {
    const std::string scene = screen.GetString("scene");
    return (scene == HOME_SCENE || scene == STORY_SCENE) && screen["popup"].IsNull() &&
           !screen["buttons"].Items().empty();
}

std::vector<std::string> Player::Leave(const base::Json& screen, int attempt) {
    // The back key first; then what closes or answers the front popup (one that ignores the back key, as the
    // terms do, is left through its own buttons); every few tries the game is given time of its own (a launch
    // still downloading, an overlay flying off).
    if (attempt % 4 == 3) {
        return {"wait 3"};
    }
    const auto& buttons = screen["buttons"].Items();
    if (attempt % 2 == 0 || buttons.empty()) {
        return {"back", "wait 1"};
    }
    // A field that wants a valid entry (a name) is emptied and given one first.
    if (attempt % 8 == 1) {
        for (const base::Json& button : buttons) {
            if (base::Contains(base::ToLower(button.GetString("name")), "field")) {
                std::vector<std::string> lines{TapAt(Centre(button)), "key end"};
                lines.insert(lines.end(), ERASED_LETTERS, "key backspace");
                lines.emplace_back("type Rosa");
                return lines;
            }
        }
    }
    std::vector<std::string> lines;
    if (const base::Json* toFlip = NextRequiredSwitch(buttons)) {
        lines = {TapAt(Centre(*toFlip)), "wait 0.5"};
    }
    for (const base::Json& button : buttons) {
        const std::string name = base::ToLower(button.GetString("name"));
        for (const Closer& closer : CLOSERS) {
            if (closer.whole ? name == closer.name : base::Contains(name, closer.name)) {
                lines.insert(lines.end(), {TapAt(Centre(button)), "wait 1"});
                return lines;
            }
        }
    }
    if (screen["popup"].IsNull()) {
        return {"back", "wait 1"};
    }
    // A popup with none of those (a question): any of its answers.
    return {TapAt(Centre(buttons[static_cast<std::size_t>(Between(0, static_cast<int>(buttons.size()) - 1))])),
            "wait 1"};
}

const base::Json* Player::NextRequiredSwitch(const std::vector<base::Json>& buttons) {
    std::vector<const base::Json*> found;
    for (const std::string_view wanted : REQUIRED_SWITCHES) {
        for (const base::Json& button : buttons) {
            if (base::ToLower(button.GetString("name")) == wanted) {
                found.push_back(&button);
            }
        }
    }
    if (found.empty()) {
        return nullptr;
    }
    // A Gray code: the switch to flip is the lowest bit the count of flips sets, counting 1 to 2^n - 1 over again,
    // so that the first 2^n - 1 flips pass through every combination.
    const unsigned combinations = (1U << found.size()) - 1;
    const unsigned count = switchFlips++ % combinations + 1;
    return found[static_cast<std::size_t>(std::countr_zero(count))];
}

std::int64_t StoredWhole(const base::Json& value) {
    if (value.IsString()) {
        return std::strtoll(value.AsString().c_str(), nullptr, 10);
    }
    return value.AsInt64();
}

namespace {

// Whatever before holds under an object, after holds too (values may have moved on).
std::optional<std::string> MissingKeys(const base::Json& before, const base::Json& after, const std::string& path) {
    if (!before.IsObject()) {
        return std::nullopt;
    }
    for (const auto& [key, value] : before.Members()) {
        const base::Json* kept = after.Find(key);
        if (kept == nullptr) {
            return path + "/" + key + " is gone";
        }
        if (auto missing = MissingKeys(value, *kept, path + "/" + key)) {
            return missing;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LostFromProfile(const base::Json& before, const base::Json& after) {
    const auto number = [](const base::Json& profile, std::string_view node, std::string_view key) {
        return StoredWhole(profile[node][key]);
    };
    if (number(after, "progress", "timestamp") < number(before, "progress", "timestamp")) {
        return "the profile went back to an older save";
    }
    if (before["prefs"].GetString("initialgems") == "1") {
        for (const std::string_view key : {"gems", "gamesplayed"}) {
            if (number(after, "status", key) < number(before, "status", key)) {
                return fmt::format("status/{} fell from {} to {}", key, number(before, "status", key),
                                   number(after, "status", key));
            }
        }
    }
    if (before["status"].GetString("payer") == "1" && after["status"].GetString("payer") != "1") {
        return std::string("the payer mark is gone");
    }
    for (const auto& [book, node] : before["library"].Members()) {
        const base::Json& kept = after["library"][book];
        if (StoredWhole(kept["episode"]) < StoredWhole(node["episode"])) {
            return book + "'s episode went back";
        }
        for (const std::string_view key : {"closet_unlocks", "purchased_options", "closet"}) {
            if (auto missing = MissingKeys(node[key], kept[key], "library/" + book + "/" + std::string(key))) {
                return missing;
            }
        }
    }
    return std::nullopt;
}

}  // namespace monkey
