/*
 * Keeps one optional configuration in the world's state and answers from it whether, and how
 * often, an ad follows an episode. Reading through Current fills an empty place with the default,
 * while ConfigInPlace only looks.
 */
#include "economy/ads/EndEpisodeAd.h"

#include <optional>

#include "base/JsonFields.h"
#include "base/Log.h"
#include "engine/scene/World.h"

namespace core {

namespace {

constexpr std::string_view NOT_CORRECT = "--- End episode ad config doesn't seem correct";

struct EndEpisodeAdState {
    std::optional<EndEpisodeAd::Config> config;
};

std::optional<EndEpisodeAd::Config>& Held() {
    return engine::World::Current().State<EndEpisodeAdState>().config;
}

}  // namespace

void EndEpisodeAd::Config::Map(base::JsonFields& fields) {
    fields("enabled", enabled)("adNumber", adNumber);
}

void EndEpisodeAd::LoadRemote(std::string_view json) {
    // Parsed into a local first, so a failed read leaves the held configuration untouched.
    if (std::optional<Config> config = base::ParseJsonAs<Config>(json, "the end-of-episode ads")) {
        Held() = *config;
        return;
    }
    base::Log::Info(NOT_CORRECT);
}

EndEpisodeAd::Config& EndEpisodeAd::Current() {
    std::optional<Config>& held = Held();
    if (!held) {
        held = Config{};
    }
    return *held;
}

// A count of 0 or less switches the ads off even when enabled is true.
bool EndEpisodeAd::IsEnabled() {
    const Config& config = Current();
    return config.enabled && config.adNumber > 0;
}

// With adNumber 2, shown values 0 and 1 answer true and 2 answers false. The enabled flag is not
// looked at here.
bool EndEpisodeAd::ShowAnotherAd(int shown) {
    return shown < Current().adNumber;
}

void EndEpisodeAd::SetConfig(Config config) {
    Held() = config;
}

const EndEpisodeAd::Config* EndEpisodeAd::ConfigInPlace() {
    const std::optional<Config>& held = Held();
    return held ? &*held : nullptr;
}

void EndEpisodeAd::CleanInstance() {
    Held().reset();
}

}  // namespace core
