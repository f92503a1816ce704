// The outside world as the game sees it: clock, time zone, randomness, folders, environment, reachability,
// platform and build flags. One Host is handed to the engine at start; the desktop, the driver and the tests each
// supply their own, so nothing in the game reads the machine directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Android, Ios };

class Host {
public:
    virtual ~Host() = default;

    // Wall-clock time in milliseconds since the epoch; the driver and tests move it at will.
    virtual std::int64_t NowMilliseconds() const = 0;
    // Offset of local time from UTC, in seconds, at the current wall-clock time.
    virtual int UtcOffsetSeconds() const = 0;
    // A uniformly distributed 64-bit number; seeded where runs must repeat.
    virtual std::uint64_t Random() = 0;

    // The persistent data folder and the temporary cache folder; both exist once asked for.
    virtual std::filesystem::path DataFolder() const = 0;
    virtual std::filesystem::path CacheFolder() const = 0;

    virtual std::optional<std::string> Environment(std::string_view name) const = 0;
    virtual bool NetworkReachable() const = 0;

    virtual Platform GetPlatform() const = 0;
    virtual bool IsDevelopmentBuild() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    // The system language as an English name ("English", "Turkish").
    virtual std::string SystemLanguage() const = 0;
    // The link the application was opened with ("sunvara://open?deployment=dev"); empty when there was none.
    virtual std::string LaunchLink() const { return {}; }

    virtual void SetClipboard(std::string_view text) = 0;
    virtual std::string Clipboard() const = 0;
    // Opens an address in the system's browser or mail program; never through a shell.
    virtual void OpenAddress(std::string_view address) = 0;

    // Keeps the screen on, or gives the system back its sleep setting.
    virtual void KeepScreenOn(bool on) = 0;

    std::int64_t NowSeconds() const { return NowMilliseconds() / 1000; }
    // A number in [0, 1).
    double RandomUnit();
    // A whole number in [low, high); low when the range is empty.
    int RandomRange(int low, int high);
};

}  // namespace engine
