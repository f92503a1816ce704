// Outside services that remember what the game asked of them and answer when a test says so.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Accounts.h"
#include "sdk/Analytics.h"

namespace core::testing {

struct LoggedEvent {
    std::string name;
    std::vector<sdk::AnalyticsParameter> parameters;

    const sdk::AnalyticsParameter* Find(std::string_view key) const {
        for (const auto& parameter : parameters) {
            if (parameter.name == key) return &parameter;
        }
        return nullptr;
    }
    std::string Text(std::string_view key) const {
        const auto* parameter = Find(key);
        const auto* text = parameter != nullptr ? std::get_if<std::string>(&parameter->value) : nullptr;
        return text != nullptr ? *text : "<missing>";
    }
    std::optional<std::int64_t> Integer(std::string_view key) const {
        const auto* parameter = Find(key);
        const auto* number = parameter != nullptr ? std::get_if<std::int64_t>(&parameter->value) : nullptr;
        return number != nullptr ? std::optional<std::int64_t>(*number) : std::nullopt;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& parameter : parameters) names.push_back(parameter.name);
        return names;
    }
};

class FakeAnalytics : public sdk::Analytics {
public:
    void LogEvent(std::string name, std::vector<sdk::AnalyticsParameter> parameters) override {
        events.push_back({std::move(name), std::move(parameters)});
    }
    void SetUserProperty(std::string, std::string) override {}
    void SetCollectionEnabled(bool) override {}
    void GetInstanceId(std::function<void(std::string)> done) override { done("instance-1"); }
    std::string DeviceId() const override { return "device-1"; }
    bool RequestAdvertisingId(std::function<void(const sdk::AdvertisingId&)> done) override {
        advertisingRequests.push_back(std::move(done));
        return true;
    }
    void SetEngineStartOnLaunch(bool start) override { engineStartOnLaunch = start; }
    void SetEngineLimitUserTracking(bool limit) override { engineLimitTracking = limit; }
    void ResumeEngineStart() override { ++engineResumes; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name);
        return names;
    }

    std::vector<LoggedEvent> events;
    std::vector<std::function<void(const sdk::AdvertisingId&)>> advertisingRequests;
    std::optional<bool> engineStartOnLaunch;
    std::optional<bool> engineLimitTracking;
    int engineResumes = 0;
};

// Only the signed-in user matters to the fronts.
class FakeAccounts : public sdk::Accounts {
public:
    void CheckDependencies(std::function<void(sdk::DependencyStatus)>) override {}
    sdk::BackendApp App() const override { return {}; }
    const sdk::User* CurrentUser() const override { return user ? &*user : nullptr; }
    void SignInAnonymously(sdk::TaskDone) override {}
    void SignInWithCredential(sdk::Credential, sdk::TaskDone) override {}
    void LinkWithCredential(sdk::Credential, sdk::TaskDone) override {}
    void Unlink(std::string, sdk::TaskDone) override {}
    void Reauthenticate(sdk::Credential, sdk::TaskDone) override {}
    void DeleteUser(sdk::TaskDone) override {}
    void SignOut() override { user.reset(); }

    std::optional<sdk::User> user;
};

}  // namespace core::testing
