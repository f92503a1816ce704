/*
 * Sends attribution events and ad revenue to the local backend, both through one private Post that
 * decides which ids go with them. What Start was given settles that choice, so events sent before
 * Start carry the device id but no user. Ad revenue has a gate of its own, StartAdRevenue, and
 * does not wait for Start.
 */
#include "sdk/desktop/DesktopAttribution.h"

#include "sdk/desktop/DesktopIdentity.h"
#include "sdk/desktop/EventBody.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view AD_REVENUE_EVENT = "ad_revenue";

}  // namespace

DesktopAttribution::DesktopAttribution(BackendClientOptions options)
    : client(std::move(options)),
      poster(client, "Attribution", "/events/attribution"),
      deviceId(InstallationId(client.Options().dataFolder, "device")) {}

void DesktopAttribution::Start(const AttributionStart& start) {
    // A second Start replaces the earlier settings whole, and the next event follows the new ones.
    started = start;
}

void DesktopAttribution::LogAdRevenue(const AdRevenue& revenue) {
    // Revenue reported before StartAdRevenue is dropped, not kept for later.
    if (!adRevenueStarted) {
        return;
    }
    base::Json params = base::Json::Object()
                            .Set("network", revenue.monetizationNetwork)
                            .Set("mediation", revenue.mediationNetwork)
                            .Set("revenue", revenue.revenue)
                            .Set("currency", revenue.currency);
    for (const auto& [key, value] : revenue.additional) {
        params.Set(key, value);
    }
    Post(std::string(AD_REVENUE_EVENT), std::move(params));
}

void DesktopAttribution::SendEvent(std::string name, std::map<std::string, std::string> values) {
    base::Json params = base::Json::Object();
    for (const auto& [key, value] : values) {
        params.Set(key, value);
    }
    Post(name, std::move(params));
}

void DesktopAttribution::Post(const std::string& name, base::Json params) {
    // A player who limits data collection is reported without the id the game filed them under, and without this
    // installation's id, which the analytics events carry beside the player's and so would name them again.
    const bool anonymous = started && (started->anonymizeUser || started->anonymizeFromTermsScreen);
    // With customer id "p1" and neither anonymize flag set, the event carries "p1" and the device
    // id. With either flag set, both are empty. With no customer id, the user is empty and the
    // device id still goes out.
    const std::string user = started && !anonymous ? started->customerUserId.value_or("") : std::string();
    const std::string device = anonymous ? std::string() : deviceId;
    poster.Post(name, EventBody(name, std::move(params), user, device));
}

std::unique_ptr<sdk::Attribution> MakeDesktopAttribution(BackendClientOptions options) {
    return std::make_unique<DesktopAttribution>(std::move(options));
}

}  // namespace sdk::desktop
