// The backend's analytics stream: events with typed parameters, user properties, the instance id and the device's
// identifiers; and the engine's own analytics service, which stays idle until the player's data choice lets it start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// The platform's advertising identifier as it answers: empty with an error text when it has none.
struct AdvertisingId {
    std::string id;
    bool trackingEnabled = false;
    std::string error;
};

class Analytics {
public:
    virtual ~Analytics() = default;

    // --- The backend's analytics.
    virtual void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) = 0;
    virtual void SetUserProperty(std::string name, std::string value) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    // The id of this installation's analytics; empty when it cannot be had.
    virtual void GetInstanceId(std::function<void(std::string id)> done) = 0;

    // --- The device.
    // The engine's identifier of this device, the same across launches.
    virtual std::string DeviceId() const = 0;
    // False, calling nothing, when the platform cannot be asked at all.
    virtual bool RequestAdvertisingId(std::function<void(const AdvertisingId&)> done) = 0;

    // --- The engine's own analytics service.
    virtual void SetEngineStartOnLaunch(bool start) = 0;
    virtual void SetEngineLimitUserTracking(bool limit) = 0;
    virtual void ResumeEngineStart() = 0;
};

}  // namespace sdk
