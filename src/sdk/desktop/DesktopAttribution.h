// The attribution service on the desktop: its events and the ads' revenue go to the local backend
// (POST /events/attribution), tagged with the id the game filed the player under.
#pragma once

#include <memory>
#include <optional>

#include "sdk/Attribution.h"
#include "sdk/desktop/BackendClient.h"
#include "sdk/desktop/EventPoster.h"

namespace sdk::desktop {

class DesktopAttribution final : public sdk::Attribution {
public:
    static constexpr std::string_view MEDIATION_NETWORK = "desktop_mediation";

    explicit DesktopAttribution(BackendClientOptions options);

    void Start(const AttributionStart& start) override;
    void StartAdRevenue(bool debug) override {
        adRevenueStarted = true;
        adRevenueDebug = debug;
    }
    void LogAdRevenue(const AdRevenue& revenue) override;
    std::string MediationNetworkId() const override { return std::string(MEDIATION_NETWORK); }
    void SendEvent(std::string name, std::map<std::string, std::string> values) override;

    const std::optional<AttributionStart>& Started() const { return started; }
    FaultSwitch& Faults() { return client.Faults(); }

private:
    void Post(const std::string& name, base::Json params);

    BackendClient client;
    EventPoster poster;
    std::string deviceId;
    std::optional<AttributionStart> started;
    bool adRevenueStarted = false;
    bool adRevenueDebug = false;
};

std::unique_ptr<sdk::Attribution> MakeDesktopAttribution(BackendClientOptions options);

}  // namespace sdk::desktop
