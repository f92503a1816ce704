#include "sdk/desktop/DesktopRemoteValues.h"

#include <algorithm>
#include <array>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view STORED_FILE = "remote-values.json";
constexpr std::int64_t MS_PER_SECOND = 1000;
constexpr std::array<std::string_view, 6> TRUE_TEXTS = {"1", "true", "t", "yes", "y", "on"};

using Values = std::map<std::string, std::string>;

std::optional<Values> ReadValues(const base::Json& json) {
    if (!json.IsObject()) return std::nullopt;
    Values values;
    for (const auto& [name, value] : json.Members()) {
        if (value.IsString()) values[name] = value.AsString();
    }
    return values;
}

class DesktopRemoteValues final : public RemoteValues {
public:
    explicit DesktopRemoteValues(BackendClientOptions options)
        : client(std::move(options)), storedFile(client.Options().dataFolder / STORED_FILE) {}

    void SetDefaults(std::map<std::string, std::string> values, TaskDone done) override {
        defaults = std::move(values);
        client.Later([done = std::move(done)] {
            if (done) done(TaskResult::Done());
        });
    }

    void Fetch(std::int64_t cacheExpirySeconds, TaskDone done) override {
        const std::int64_t now = client.NowMs();
        if (fetched && now - info.fetchTimeMs < cacheExpirySeconds * MS_PER_SECOND) {
            return Finish(FetchStatus::Success, TaskResult::Done(), std::move(done));
        }
        if (now < info.throttleEndMs) {
            return Finish(FetchStatus::Throttled, TaskResult::Failed("throttled"), std::move(done));
        }
        info.status = FetchStatus::Pending;
        client.Send(engine::HttpMethod::Get, "/remote", {}, false,
                    [this, done = std::move(done)](const BackendAnswer& answer) { Fetched(answer, done); });
    }

    FetchInfo LastFetch() const override { return info; }

    void Activate(std::function<void(bool changed)> done) override {
        bool changed = false;
        if (fetched) {
            changed = !active || *active != *fetched;
            active = fetched;
            Keep(*active);
        }
        client.Later([done = std::move(done), changed] {
            if (done) done(changed);
        });
    }

    std::string GetString(const std::string& name) const override {
        if (active) {
            if (const auto found = active->find(name); found != active->end()) return found->second;
        }
        if (const auto found = defaults.find(name); found != defaults.end()) return found->second;
        return {};
    }

    bool GetBool(const std::string& name) const override {
        return std::ranges::find(TRUE_TEXTS, base::LowerAscii(GetString(name))) != TRUE_TEXTS.end();
    }

    bool HasStoredValues() const override { return Stored().has_value(); }

    void ActivateStored() override {
        if (auto stored = Stored()) active = std::move(stored);
    }

private:
    void Finish(FetchStatus status, TaskResult result, TaskDone done) {
        info.status = status;
        client.Later([result = std::move(result), done = std::move(done)] {
            if (done) done(result);
        });
    }

    void Fetched(const BackendAnswer& answer, const TaskDone& done) {
        if (answer.ok) {
            if (auto values = ReadValues(answer.body["values"])) {
                fetched = std::move(values);
                info.status = FetchStatus::Success;
                info.fetchTimeMs = client.NowMs();
                if (done) done(TaskResult::Done());
                return;
            }
        }
        if (answer.status == 429) {
            info.status = FetchStatus::Throttled;
            info.throttleEndMs = client.NowMs() + answer.body.GetInt64("retryAfterMs");
        } else {
            info.status = FetchStatus::Failure;
        }
        if (done) done(TaskResult::Failed(answer.ok ? "the values are not readable" : answer.error));
    }

    void Keep(const Values& values) const {
        base::Json json = base::Json::Object();
        for (const auto& [name, text] : values) json.Set(name, text);
        if (!base::WriteFileAtomic(storedFile, json.Pretty())) {
            base::Log::Warning("Could not keep the remote values in " + storedFile.string());
        }
    }

    std::optional<Values> Stored() const {
        const auto text = base::ReadFile(storedFile);
        if (!text) return std::nullopt;
        const auto json = base::Json::TryParse(*text);
        auto values = json ? ReadValues(*json) : std::nullopt;
        if (values && values->empty()) return std::nullopt;
        return values;
    }

    BackendClient client;
    std::filesystem::path storedFile;
    Values defaults;
    std::optional<Values> fetched;
    std::optional<Values> active;
    FetchInfo info;
};

}  // namespace

std::unique_ptr<sdk::RemoteValues> MakeDesktopRemoteValues(BackendClientOptions options) {
    return std::make_unique<DesktopRemoteValues>(std::move(options));
}

}  // namespace sdk::desktop
