// Outside services that remember what the game asked of them and answer when a test says so.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/GamesServices.h"
#include "sdk/Notifications.h"
#include "sdk/Share.h"
#include "sdk/SocialLogin.h"
#include "sdk/Support.h"
#include "tests/services/cloud/FakeCloud.h"

namespace core::testing {

// Keeps one logged event whole, so a test can look a parameter up by its key and by the type it
// was stored with. A lookup that finds nothing, or finds another type, gives a placeholder or an
// empty optional rather than throwing.
struct LoggedEvent {
    std::string name;
    std::vector<sdk::AnalyticsParameter> parameters;

    // Returns the first match in logged order, so a repeated key hides the later values. The
    // pointer leads into parameters and lasts only as long as that vector's elements.
    const sdk::AnalyticsParameter* Find(std::string_view key) const {
        for (const auto& parameter : parameters) {
            if (parameter.name == key) return &parameter;
        }
        return nullptr;
    }
    // An integer parameter reads as "<missing>" just as an absent one does, because get_if yields
    // null for any other alternative. A text that is present but empty comes back as "".
    std::string Text(std::string_view key) const {
        const auto* parameter = Find(key);
        const auto* text = parameter != nullptr ? std::get_if<std::string>(&parameter->value) : nullptr;
        return text != nullptr ? *text : "<missing>";
    }
    // Only the std::int64_t alternative counts: a 5 stored as text gives nullopt, while a stored
    // zero gives an optional that holds 0.
    std::optional<std::int64_t> Integer(std::string_view key) const {
        const auto* parameter = Find(key);
        const auto* number = parameter != nullptr ? std::get_if<std::int64_t>(&parameter->value) : nullptr;
        return number != nullptr ? std::optional<std::int64_t>(*number) : std::nullopt;
    }
    // Keeps the logged order and any duplicates, so a test can compare the exact sequence.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& parameter : parameters) names.push_back(parameter.name);
        return names;
    }
};

class RecordingAnalytics : public sdk::Analytics {
public:
    void LogEvent(std::string name, std::vector<sdk::AnalyticsParameter> parameters) override {
        events.push_back({std::move(name), std::move(parameters)});
    }
    void SetUserProperty(std::string, std::string) override {}
    void SetCollectionEnabled(bool) override {}
    // Answers inside the call, with no queue between, so the callback has run before GetInstanceId
    // returns.
    void GetInstanceId(std::function<void(std::string)> done) override { done("instance-1"); }
    std::string DeviceId() const override { return "device-1"; }
    // Accepts the request at once but only keeps the callback. Nothing is answered until a test
    // calls the stored function with an id of its choice.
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
    // Stays empty until the game sets it, which lets a test tell "never asked" from an explicit
    // false. The same holds for engineLimitTracking.
    std::optional<bool> engineStartOnLaunch;
    std::optional<bool> engineLimitTracking;
    int engineResumes = 0;
};

class ScriptedAttribution : public sdk::Attribution {
public:
    void Start(const sdk::AttributionStart& start) override {
        // Recorded before the throw, so a refused start still counts as an attempt in starts.
        starts.push_back(start);
        if (failStart) throw std::runtime_error("the service refused to start");
    }
    void StartAdRevenue(bool debug) override { adRevenueDebug = debug; }
    void LogAdRevenue(const sdk::AdRevenue& revenue) override { revenues.push_back(revenue); }
    std::string MediationNetworkId() const override { return "mediation"; }
    void SendEvent(std::string name, std::map<std::string, std::string> values) override {
        // Checked before recording, the other way round from Start: an event that fails leaves no
        // trace in events.
        if (failEvents) throw std::runtime_error("the service is down");
        events.emplace_back(std::move(name), std::move(values));
    }

    bool failStart = false;
    bool failEvents = false;
    std::vector<sdk::AttributionStart> starts;
    std::optional<bool> adRevenueDebug;
    std::vector<sdk::AdRevenue> revenues;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

// Answers on the next delivery, as a later frame would.
class ScriptedSocialLogin : public sdk::SocialLogin {
public:
    explicit ScriptedSocialLogin(Pending& pending) : pending(pending) {}

    // The covering callback is kept at once for a test to call, while the outcome waits in the
    // queue. Since startSucceeds is read on delivery, a test may still change it after the call.
    // The started callback runs on failure too, and isStarted is set first so that the callback
    // sees the result.
    void Start(std::function<void()> started, std::function<void(bool)> covering) override {
        ++startCalls;
        cover = std::move(covering);
        pending.Add([this, started] {
            isStarted = startSucceeds;
            started();
        });
    }
    bool IsStarted() const override { return isStarted; }
    void ActivateApp() override { ++activations; }
    void SetAdvertiserIdCollection(bool enabled) override { advertiserIdCollection = enabled; }
    // Reads loginAccount on delivery, not when asked. With "alex" the token is made of
    // "token-alex" and "fb-alex"; with no account the result is marked cancelled and a token from
    // an earlier login stays in place.
    void LogIn(std::vector<std::string> permissions, std::function<void(const sdk::LoginResult&)> done) override {
        askedPermissions = std::move(permissions);
        pending.Add([this, done] {
            sdk::LoginResult result;
            if (loginAccount) {
                token = sdk::AccessToken{"token-" + *loginAccount, "fb-" + *loginAccount};
                result.accessToken = token;
            } else {
                result.cancelled = true;
            }
            done(result);
        });
    }
    // Points at the member itself, so a pointer taken earlier has no token behind it after LogOut.
    const sdk::AccessToken* CurrentAccessToken() const override { return token ? &*token : nullptr; }
    void LogOut() override {
        token.reset();
        ++logOuts;
    }

    // Borrowed, not owned: the queue must outlive this fake, and the fake must still exist when
    // its queued answers are delivered, because they capture this.
    Pending& pending;
    bool startSucceeds = true;
    bool isStarted = false;
    int startCalls = 0;
    int activations = 0;
    int logOuts = 0;
    std::optional<bool> advertiserIdCollection;
    // The account the player picks; nothing cancels.
    std::optional<std::string> loginAccount = "alex";
    std::optional<sdk::AccessToken> token;
    std::vector<std::string> askedPermissions;
    std::function<void(bool)> cover;
};

class ScriptedGamesServices : public sdk::GamesServices {
public:
    explicit ScriptedGamesServices(Pending& pending) : pending(pending) {}

    // Stores the flag, not the fact of the call: empty means never activated, false means
    // activated without the debug log.
    void Activate(bool debugLog) override { activated = debugLog; }
    void Authenticate(std::function<void(sdk::SignInStatus)> done) override {
        // The status is read on delivery, so a test can set it after the game has asked.
        pending.Add([this, done] { done(status); });
    }
    void RequestServerSideAccess(bool, std::function<void(std::string)> done) override {
        pending.Add([done] { done("server-code"); });
    }
    // The attempt and its environment are recorded before a throw, but the completion is kept only
    // when the start goes through. That completion does not pass through pending: the start stays
    // open until a test calls engineDone.
    void StartEngineServices(std::string environment, sdk::TaskDone done) override {
        ++engineStarts;
        startedEnvironment = environment;
        if (throwOnStart) throw std::runtime_error("unexpected failure");
        engineDone = std::move(done);
    }

    Pending& pending;
    std::optional<bool> activated;
    sdk::SignInStatus status = sdk::SignInStatus::Success;
    int engineStarts = 0;
    bool throwOnStart = false;
    std::string startedEnvironment;
    sdk::TaskDone engineDone;
};

class ScriptedSupport : public sdk::Support {
public:
    void Install(std::string appId, std::string domain, sdk::SupportConfig config) override {
        installs.push_back({std::move(appId), std::move(domain), std::move(config)});
    }
    void ShowConversation(std::optional<sdk::SupportConfig> config) override {
        shown.emplace_back("conversation", std::move(config));
    }
    void ShowFAQs(std::optional<sdk::SupportConfig> config) override { shown.emplace_back("faq", std::move(config)); }

    struct Installed {
        std::string appId;
        std::string domain;
        sdk::SupportConfig config;
    };
    std::vector<Installed> installs;
    // Conversations and FAQs share one list, so their relative order is kept; the text says which
    // was opened. An empty config means the caller passed none.
    std::vector<std::pair<std::string, std::optional<sdk::SupportConfig>>> shown;
};

class RecordingShare : public sdk::Share {
public:
    void ShareText(std::string text) override { shared.push_back(std::move(text)); }
    void ShareFile(std::filesystem::path file) override { files.push_back(std::move(file)); }
    std::vector<std::string> shared;
    std::vector<std::filesystem::path> files;
};

class ScriptedNotifications : public sdk::Notifications {
public:
    void RegisterChannel(const sdk::NotificationChannel& channel) override {
        // Throws before recording, so channels holds only the accepted ones.
        if (refuseChannel) throw std::runtime_error("no channel");
        channels.push_back(channel);
    }
    // The id is raised before use, so the first request gets 101 and the next 102. A refused
    // request throws earlier and uses up no id.
    int Schedule(const sdk::LocalNotificationRequest& request) override {
        if (refuseSchedule) throw std::runtime_error("refused");
        scheduled[++lastId] = request;
        return lastId;
    }
    // The id is noted even when nothing is scheduled under it, as erasing an unknown key does
    // nothing.
    void Cancel(int id) override {
        scheduled.erase(id);
        cancelled.push_back(id);
    }
    // Adds no ids to cancelled, only to its own count. lastId runs on, so ids from before are not
    // given out again.
    void CancelAll() override {
        scheduled.clear();
        ++cancelAlls;
    }

    bool refuseChannel = false;
    bool refuseSchedule = false;
    int lastId = 100;
    int cancelAlls = 0;
    std::vector<sdk::NotificationChannel> channels;
    std::map<int, sdk::LocalNotificationRequest> scheduled;
    std::vector<int> cancelled;
};

}  // namespace core::testing
