// The Host of the desktop build: the system clock and time zone, a random source, the XDG or --data folders, the
// process environment, and a network switch that the driver turns off and on. The platform the game believes it
// runs on (Android or iOS) and the development-build flag are settings, so that both phones can be played here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/host/Folders.h"
#include "engine/host/Host.h"

namespace engine {

struct DesktopHostOptions {
    // The --data option; without it the XDG folders.
    std::optional<std::filesystem::path> dataFolder;
    // A fixed seed makes every run draw the same numbers; without one the system's entropy seeds them.
    std::optional<std::uint64_t> seed;
    Platform platform = Platform::Android;
    bool developmentBuild = false;
    // Empty means the version this program was built as.
    std::string version;
    // The --link option: the link the game believes it was opened with.
    std::string launchLink;
    // A clock that starts at this time (milliseconds since the epoch) and moves only when advanced, so that a
    // driven run repeats exactly; without it the system clock.
    std::optional<std::int64_t> steppedClock;
    // Starts a program with these arguments, true when it started. The default spawns it directly, without a
    // shell; tests put a recorder in its place.
    std::function<bool(const std::vector<std::string>& arguments)> launch;
};

class DesktopHost final : public Host {
public:
    explicit DesktopHost(DesktopHostOptions options = {});
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void SetNetworkReachable(bool reachable) { networkReachable = reachable; }
    void SetPlatform(Platform value) { platform = value; }
    void SetDevelopmentBuild(bool value) { developmentBuild = value; }
    // Moves a stepped clock; the system clock cannot be moved.
    void AdvanceClock(std::int64_t milliseconds);

    std::int64_t NowMilliseconds() const override;
    int UtcOffsetSeconds() const override;
    std::uint64_t Random() override;
    std::filesystem::path DataFolder() const override { return folders.Data(); }
    std::filesystem::path CacheFolder() const override { return folders.Cache(); }
    std::optional<std::string> Environment(std::string_view name) const override;
    bool NetworkReachable() const override { return networkReachable; }
    Platform GetPlatform() const override { return platform; }
    bool IsDevelopmentBuild() const override { return developmentBuild; }
    std::string ApplicationVersion() const override { return version; }
    std::string SystemLanguage() const override;
    std::string LaunchLink() const override { return launchLink; }
    void SetClipboard(std::string_view text) override;
    std::string Clipboard() const override;
    // Only http, https and mailto addresses are opened, by handing them to xdg-open as a single argument.
    void OpenAddress(std::string_view address) override;
    void KeepScreenOn(bool on) override;

private:
    bool Spawn(const std::vector<std::string>& arguments);
    void ReapChildren();

    Folders folders;
    std::optional<std::int64_t> steppedNow;
    std::mt19937_64 random;
    Platform platform;
    bool developmentBuild;
    std::string version;
    std::string launchLink;
    std::function<bool(const std::vector<std::string>&)> launch;
    bool networkReachable = true;
    std::string clipboard;
    // Programs started and not yet waited for, so that none is left a zombie.
    std::vector<int> children;
};

// The English name of the language of a locale name such as "tr_TR.UTF-8": "English" for "C", "POSIX" and empty
// names, "Unknown" for a language outside the table.
std::string LanguageOfLocale(std::string_view locale);

// Whether an address is one that OpenAddress hands on: http, https or mailto, with no control characters.
bool IsOpenableAddress(std::string_view address);

}  // namespace engine
