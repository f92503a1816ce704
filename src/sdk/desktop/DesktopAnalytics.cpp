/*
 * Turns analytics calls into JSON events and hands them to a poster for the local backend. The ids
 * are read or made once at construction, while the user's uid is read from the session for each
 * event, so a sign-in shows from the next event on.
 */
#include "sdk/desktop/DesktopAnalytics.h"

#include "sdk/desktop/DesktopIdentity.h"
#include "sdk/desktop/EventBody.h"

namespace sdk::desktop {

DesktopAnalytics::DesktopAnalytics(BackendClientOptions options)
    : client(std::move(options)),
      poster(client, "Analytics", "/events/analytics"),
      deviceId(InstallationId(client.Options().dataFolder, "device")),
      instanceId(InstallationId(client.Options().dataFolder, "analytics-instance")) {}

void DesktopAnalytics::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
    if (!collectionEnabled) {
        return;
    }
    base::Json params = base::Json::Object();
    for (const auto& [key, value] : parameters) {
        // The generic lambda turns whichever type the parameter holds into JSON, so each type of
        // the variant needs a matching Json constructor.
        params.Set(key, std::visit([](const auto& held) { return base::Json(held); }, value));
    }
    poster.Post(name, EventBody(name, std::move(params), client.Session().Uid(), deviceId));
}

void DesktopAnalytics::SetUserProperty(std::string name, std::string value) {
    // A later value replaces the earlier one. The properties stay in this map and are not added to
    // the events.
    userProperties[std::move(name)] = std::move(value);
}

void DesktopAnalytics::GetInstanceId(std::function<void(std::string id)> done) {
    client.Later([done = std::move(done), id = instanceId] { done(id); });
}

bool DesktopAnalytics::RequestAdvertisingId(std::function<void(const AdvertisingId&)> done) {
    // A desktop has no advertising identifier.
    client.Later([done = std::move(done)] { done({"", false, "not available on this device"}); });
    return true;
}

std::unique_ptr<sdk::Analytics> MakeDesktopAnalytics(BackendClientOptions options) {
    return std::make_unique<DesktopAnalytics>(std::move(options));
}

}  // namespace sdk::desktop
