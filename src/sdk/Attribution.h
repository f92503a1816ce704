// The attribution service: install attribution and in-app events reported to the marketing partner, and the
// revenue of the ads shown. Its start takes the player's data-sharing choices and the id it files the player under.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace sdk {

struct AttributionStart {
    // The player limits data collection, and did so on the terms screen.
    bool anonymizeUser = false;
    bool anonymizeFromTermsScreen = false;
    // The backend's analytics instance id; none when it could not be had.
    std::optional<std::string> customerUserId;
};

struct AdRevenue {
    std::string monetizationNetwork;
    // The ad-mediation service that served the ad, as the revenue module names it.
    std::string mediationNetwork;
    double revenue = 0;
    std::string currency;
    std::map<std::string, std::string> additional;
};

class Attribution {
public:
    virtual ~Attribution() = default;

    // May throw when the service cannot start; events sent before are handed over all the same.
    virtual void Start(const AttributionStart& start) = 0;
    virtual void StartAdRevenue(bool debug) = 0;
    virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
    // The mediation service's identifier for the revenue module.
    virtual std::string MediationNetworkId() const = 0;
    virtual void SendEvent(std::string name, std::map<std::string, std::string> values) = 0;
};

}  // namespace sdk
