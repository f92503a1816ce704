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

// The configuration the text holds; none for text that is no JSON, JSON null or another kind than an object.
std::optional<EndEpisodeAd::Config> Read(std::string_view json) {
    const std::optional<base::Json> parsed = base::ParseJsonOrLog(json, "the end-of-episode ads");
    if (!parsed || parsed->IsNull()) {
        return std::nullopt;
    }
    if (!parsed->IsObject()) {
        base::ReportWrongKind("the end-of-episode ads");
        return std::nullopt;
    }
    return base::FromJson<EndEpisodeAd::Config>(*parsed);
}

}  // namespace

void EndEpisodeAd::Config::Map(base::JsonFields& fields) {
    fields("enabled", enabled)("adNumber", adNumber);
}

void EndEpisodeAd::LoadRemote(std::string_view json) {
    if (std::optional<Config> config = Read(json)) {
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
