#include "economy/ads/EndEpisodeAd.h"

#include <optional>

namespace core {

namespace {

std::optional<EndEpisodeAd::Config>& Held() {
    static std::optional<EndEpisodeAd::Config> config;
    return config;
}

}  // namespace

EndEpisodeAd::Config& EndEpisodeAd::Current() {
    if (!Held()) {
        Held() = Config{};
    }
    return *Held();
}

bool EndEpisodeAd::IsEnabled() {
    const Config& config = Current();
    return config.enabled && config.adNumber > 0;
}

bool EndEpisodeAd::ShowAnotherAd(int shown) {
    return shown < Current().adNumber;
}

void EndEpisodeAd::SetConfig(Config config) {
    Held() = config;
}

void EndEpisodeAd::CleanInstance() {
    Held().reset();
}

}  // namespace core
