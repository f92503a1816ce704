// A Host for tests and the driver: the clock stands still until moved, the random source is seeded, the folders
// are a fresh temporary folder removed with the host, and the environment, reachability, platform and language
// are whatever the test sets. What the game asks of the outside world (addresses opened, the screen kept on) is
// recorded instead of done.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace engine {

class FakeHost final : public Host {
public:
    explicit FakeHost(std::uint64_t seed = 1, std::int64_t nowMilliseconds = 1'700'000'000'000);
    // Removes the temporary folder and all that the game wrote there.
    ~FakeHost() override;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void SetNow(std::int64_t milliseconds) { now = milliseconds; }
    void Advance(std::int64_t milliseconds) { now += milliseconds; }
    void SetUtcOffset(int seconds) { utcOffset = seconds; }
    void SetEnvironment(std::string name, std::string value) {
        environment.insert_or_assign(std::move(name), std::move(value));
    }
    void SetNetworkReachable(bool reachable) { networkReachable = reachable; }
    void SetPlatform(Platform value) { platform = value; }
    void SetDevelopmentBuild(bool value) { developmentBuild = value; }
    void SetApplicationVersion(std::string value) { version = std::move(value); }
    void SetSystemLanguage(std::string value) { language = std::move(value); }

    const std::filesystem::path& Root() const { return root; }
    const std::vector<std::string>& OpenedAddresses() const { return opened; }
    bool ScreenKeptOn() const { return screenKeptOn; }

    std::int64_t NowMilliseconds() const override { return now; }
    int UtcOffsetSeconds() const override { return utcOffset; }
    std::uint64_t Random() override { return random(); }
    std::filesystem::path DataFolder() const override;
    std::filesystem::path CacheFolder() const override;
    std::optional<std::string> Environment(std::string_view name) const override;
    bool NetworkReachable() const override { return networkReachable; }
    Platform GetPlatform() const override { return platform; }
    bool IsDevelopmentBuild() const override { return developmentBuild; }
    std::string ApplicationVersion() const override { return version; }
    std::string SystemLanguage() const override { return language; }
    void SetClipboard(std::string_view text) override { clipboard = text; }
    std::string Clipboard() const override { return clipboard; }
    void OpenAddress(std::string_view address) override { opened.emplace_back(address); }
    void KeepScreenOn(bool on) override { screenKeptOn = on; }

private:
    std::filesystem::path root;
    std::int64_t now;
    int utcOffset = 0;
    std::mt19937_64 random;
    std::map<std::string, std::string, std::less<>> environment;
    bool networkReachable = true;
    Platform platform = Platform::Android;
    bool developmentBuild = true;
    std::string version = "1.0.0";
    std::string language = "English";
    std::string clipboard;
    std::vector<std::string> opened;
    bool screenKeptOn = false;
};

}  // namespace engine
