// The backend's analytics and the engine's own analytics service on the desktop: events go to the local backend
// (POST /events/analytics), tagged with the signed-in user and this installation's device id.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/Analytics.h"
#include "sdk/desktop/BackendClient.h"
#include "sdk/desktop/EventPoster.h"

namespace sdk::desktop {

// Construction order matters here: the poster is built from the client, and both ids are looked up
// in the client's data folder, so client has to stay the first member.
class DesktopAnalytics final : public sdk::Analytics {
public:
    explicit DesktopAnalytics(BackendClientOptions options);

    void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) override;
    void SetUserProperty(std::string name, std::string value) override;
    // While collection is off LogEvent drops events instead of holding them, so turning it on
    // again sends nothing from the time between.
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void GetInstanceId(std::function<void(std::string id)> done) override;
    std::string DeviceId() const override { return deviceId; }
    bool RequestAdvertisingId(std::function<void(const AdvertisingId&)> done) override;
    void SetEngineStartOnLaunch(bool start) override { engineStartOnLaunch = start; }
    void SetEngineLimitUserTracking(bool limit) override { engineLimitsTracking = limit; }
    // No separate engine service runs here; the call is only noted, for EngineStarted to report.
    void ResumeEngineStart() override { engineStarted = true; }

    // Returns the live map by reference, so later changes show through it and it must not outlive
    // this object.
    const std::map<std::string, std::string>& UserProperties() const { return userProperties; }
    bool EngineStarted() const { return engineStarted; }
    bool EngineLimitsTracking() const { return engineLimitsTracking; }
    FaultSwitch& Faults() { return client.Faults(); }

private:
    BackendClient client;
    EventPoster poster;
    // Fixed for the object's lifetime, as is instanceId; neither file is read again after
    // construction.
    std::string deviceId;
    std::string instanceId;
    bool collectionEnabled = true;
    std::map<std::string, std::string> userProperties;
    bool engineStartOnLaunch = true;
    bool engineLimitsTracking = false;
    bool engineStarted = false;
};

std::unique_ptr<sdk::Analytics> MakeDesktopAnalytics(BackendClientOptions options);

}  // namespace sdk::desktop
