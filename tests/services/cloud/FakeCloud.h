// Small fakes of the backend's accounts, database and remote values. Every answer waits in one list until the
// test's next frame delivers it, as the real services answer on a later frame; a held database keeps its answers
// until released, and each fake can be switched offline.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "base/Text.h"
#include "engine/scene/World.h"
#include "sdk/Accounts.h"
#include "sdk/Analytics.h"
#include "sdk/Database.h"
#include "sdk/GamesServices.h"
#include "sdk/RemoteValues.h"
#include "sdk/SocialLogin.h"

namespace core::testing {

// The answers not delivered yet.
struct Pending {
    std::vector<std::function<void()>> answers;

    void Add(std::function<void()> answer) { answers.push_back(std::move(answer)); }
    // Takes the list out before running it. An answer that makes a new request adds to the fresh
    // list, so that request is answered on the next delivery, and the loop never walks a vector
    // that is growing. A sign-in whose callback reads the database therefore takes two deliveries.
    void Deliver() {
        auto now = std::exchange(answers, {});
        for (auto& answer : now) answer();
    }
};

inline sdk::TaskResult Outcome(bool ok, std::string_view why = "the network is unreachable") {
    return ok ? sdk::TaskResult::Done() : sdk::TaskResult::Failed(std::string(why));
}

// Accounts kept in memory. A call is logged when it is made, but its effect on the current user
// waits for delivery. Whether it succeeds is settled at the call, so switching offline afterwards
// does not change an answer already waiting.
class FakeAccounts : public sdk::Accounts {
public:
    explicit FakeAccounts(Pending& pending) : pending(pending) {}

    bool available = true;
    bool offline = false;
    std::optional<sdk::User> current;
    // Who owns each credential ("facebook:TOKEN" to the user id).
    std::map<std::string, std::string> owners;
    // One counter numbers both kinds of new user, so an anonymous sign-in followed by a new
    // credential gives anon-1 and owner-2.
    int made = 0;
    int signOuts = 0;
    std::vector<std::string> calls;

    void CheckDependencies(std::function<void(sdk::DependencyStatus)> done) override {
        const auto status = available ? sdk::DependencyStatus::Available : sdk::DependencyStatus::UnavailableOther;
        pending.Add([done, status] { done(status); });
    }
    sdk::BackendApp App() const override { return {"test", "app", "project", "http://127.0.0.1/db"}; }
    // Points into current, so it must not be kept past a sign-out or deletion.
    const sdk::User* CurrentUser() const override { return current ? &*current : nullptr; }

    void SignInAnonymously(sdk::TaskDone done) override {
        calls.emplace_back("anonymous");
        Answer(done, [this] { current = sdk::User{"anon-" + std::to_string(++made), "", {}}; });
    }
    void SignInWithCredential(sdk::Credential credential, sdk::TaskDone done) override {
        calls.push_back("signin " + Key(credential));
        // The key is worked out now, because the answer runs after this call has returned. An
        // unknown credential gets a new owner and keeps it: signing in twice with one token gives
        // the same user id.
        Answer(done, [this, key = Key(credential)] {
            auto& uid = owners[key];
            if (uid.empty()) uid = "owner-" + std::to_string(++made);
            current = sdk::User{uid, "Owner", {ProviderId(key)}};
        });
    }
    void LinkWithCredential(sdk::Credential credential, sdk::TaskDone done) override {
        const std::string key = Key(credential);
        calls.push_back("link " + key);
        const auto owner = owners.find(key);
        // Refused only if the credential belongs to someone other than the current user; linking
        // one's own again succeeds. Offline skips this test, so the caller gets the network
        // failure instead.
        if (!offline && owner != owners.end() && current && owner->second != current->uid) {
            pending.Add([done] { done(sdk::TaskResult::Failed("credential-already-in-use")); });
            return;
        }
        Answer(done, [this, key] {
            // Needs a user still signed in at delivery, since current is dereferenced here.
            owners[key] = current->uid;
            current->providerIds.push_back(ProviderId(key));
        });
    }
    void Unlink(std::string providerId, sdk::TaskDone done) override {
        calls.push_back("unlink " + providerId);
        // Only the outcome is simulated: owners and the user's provider ids stay as they were.
        Answer(done, [] {});
    }
    void Reauthenticate(sdk::Credential credential, sdk::TaskDone done) override {
        calls.push_back("reauthenticate " + Key(credential));
        Answer(done, [] {});
    }
    void DeleteUser(sdk::TaskDone done) override {
        calls.emplace_back("delete");
        // The owners map is left alone, so a later sign-in with the same credential finds the
        // deleted user's id again.
        Answer(done, [this] { current.reset(); });
    }
    // Takes effect at once, even offline. It is counted in signOuts and does not appear in calls.
    void SignOut() override {
        ++signOuts;
        current.reset();
    }

private:
    static std::string Key(const sdk::Credential& credential) {
        // Indexed by the provider's enum value, so the order here has to follow that enum.
        static const char* const NAMES[] = {"facebook", "google", "apple"};
        return std::string(NAMES[static_cast<int>(credential.provider)]) + ":" + credential.token;
    }
    // Cuts the key at its colon: "facebook:TOKEN" becomes "facebook.com".
    static std::string ProviderId(const std::string& key) { return key.substr(0, key.find(':')) + ".com"; }

    void Answer(const sdk::TaskDone& done, std::function<void()> effect) {
        const bool ok = !offline;
        // The effect runs before the callback, so the callback already sees the new user.
        pending.Add([done, effect = std::move(effect), ok] {
            if (ok) effect();
            done(Outcome(ok));
        });
    }

    Pending& pending;
};

// A database held as one JSON tree, with paths split at slashes. Each request logs itself and then
// goes through the private Answer, which records times and queues the reply, or keeps it back
// while the database is held. Writes and removals settle success when they are requested; reads
// look at the offline switch and the tree only when delivered.
class FakeDatabase : public sdk::Database {
public:
    explicit FakeDatabase(Pending& pending) : pending(pending) {}

    base::Json root = base::Json::Object();
    bool offline = false;
    bool failWrites = false;
    bool failRemovals = false;
    // A held database keeps its answers until Release.
    bool hold = false;
    // Each request as it reached the database: "read PATH", "set PATH", "update PATH a,b", "remove PATH"; and the
    // world's real time of each, and of each answer.
    std::vector<std::string> calls;
    // Runs parallel to calls, since each request adds one entry to both. The answer times lag
    // behind while answers are outstanding.
    std::vector<double> callTimes;
    std::vector<double> answerTimes;

    // Moves the held answers, in order, to the shared list. They run at the next delivery, not
    // inside this call.
    void Release() {
        hold = false;
        for (auto& answer : std::exchange(held, {})) pending.Add(std::move(answer));
    }

    // Returns null as soon as one key is missing; a path without keys gives the whole tree.
    const base::Json* At(const std::string& path) const {
        const base::Json* node = &root;
        for (const std::string& key : Keys(path)) {
            node = node->Find(key);
            if (node == nullptr) return nullptr;
        }
        return node;
    }

    void Read(std::string path, sdk::ReadDone done) override {
        calls.push_back("read " + path);
        Answer([this, path, done] {
            if (offline) return done(Outcome(false), sdk::Snapshot{path, {}});
            // Looked up at delivery, so a read also sees writes that were delivered while it
            // waited. A missing node is a success with a null value, not a failure.
            const base::Json* node = At(path);
            done(sdk::TaskResult::Done(), sdk::Snapshot{path, node != nullptr ? *node : base::Json()});
        });
    }
    void Set(std::string path, base::Json value, sdk::TaskDone done) override {
        calls.push_back("set " + path);
        Write(done, [this, path, value] { Place(path, value); });
    }
    void SetRaw(std::string path, std::string json, sdk::TaskDone done) override {
        calls.push_back("set " + path);
        auto parsed = base::Json::TryParse(json);
        // Malformed text fails whatever the switches say, yet still goes through Answer so that
        // the times stay in step with calls.
        if (!parsed) return Answer([done] { done(sdk::TaskResult::Failed("not JSON")); });
        Write(done, [this, path, value = *parsed] { Place(path, value); });
    }
    void Update(std::string path, std::vector<std::pair<std::string, base::Json>> children,
                sdk::TaskDone done) override {
        std::string keys;
        for (const auto& [key, value] : children) keys += (keys.empty() ? "" : ",") + key;
        calls.push_back("update " + path + " " + keys);
        // Replaces the listed children and leaves their siblings, whereas Set replaces the whole
        // node. Updating "u1" with the key "status" writes "u1/status".
        Write(done, [this, path, children] {
            for (const auto& [key, value] : children) Place(path + "/" + key, value);
        });
    }
    void Remove(std::string path, sdk::TaskDone done) override {
        calls.push_back("remove " + path);
        // Removals have their own switch, so a test can let writes through while removals fail, or
        // the reverse.
        const bool ok = !offline && !failRemovals;
        Answer([this, path, done, ok] {
            if (ok) Erase(path);
            done(Outcome(ok));
        });
    }

private:
    static std::vector<std::string> Keys(const std::string& path) {
        std::vector<std::string> keys;
        for (const auto& piece : base::Split(path, '/')) {
            // Dropping empty pieces makes leading, trailing and doubled slashes harmless:
            // "/u1//status" and "u1/status" name the same node.
            if (!piece.empty()) keys.emplace_back(piece);
        }
        return keys;
    }
    void Place(const std::string& path, const base::Json& value) {
        base::Json* node = &root;
        for (const std::string& key : Keys(path)) node = &(*node)[key];
        *node = value;
    }
    void Erase(const std::string& path) {
        auto keys = Keys(path);
        // The root itself cannot be removed. This case and a missing parent change nothing, and
        // the request still reports success.
        if (keys.empty()) return;
        const std::string last = keys.back();
        keys.pop_back();
        base::Json* node = &root;
        for (const std::string& key : keys) {
            node = node->Find(key);
            if (node == nullptr) return;
        }
        node->Erase(last);
    }
    void Write(const sdk::TaskDone& done, std::function<void()> effect) {
        const bool ok = !offline && !failWrites;
        Answer([done, effect = std::move(effect), ok] {
            if (ok) effect();
            // Offline writes give this reason too, so the text does not tell the two switches
            // apart.
            done(Outcome(ok, "permission denied"));
        });
    }
    void Answer(std::function<void()> answer) {
        callTimes.push_back(engine::World::Current().GetTime().realTime);
        // Wraps the answer so that its time is noted just before it runs. The capture moves the
        // old function into the lambda before the assignment replaces it, so the wrapper does not
        // call itself.
        answer = [this, answer = std::move(answer)] {
            answerTimes.push_back(engine::World::Current().GetTime().realTime);
            answer();
        };
        if (hold) {
            held.push_back(std::move(answer));
        } else {
            pending.Add(std::move(answer));
        }
    }

    Pending& pending;
    std::vector<std::function<void()>> held;
};

// Values pass through stages: Fetch copies server to fetched, and Activate copies fetched to both
// active and stored. ActivateStored brings back stored without a fetch, which is how a test
// imitates a later launch. The getters read active alone.
class FakeRemoteValues : public sdk::RemoteValues {
public:
    explicit FakeRemoteValues(Pending& pending) : pending(pending) {}

    // What the server would answer, what this device activated last (kept across launches) and what is active.
    std::map<std::string, std::string> server;
    std::map<std::string, std::string> stored;
    std::map<std::string, std::string> active;
    bool offline = false;
    bool throttled = false;
    std::vector<std::int64_t> fetches;
    sdk::FetchInfo info;

    // The defaults are dropped, so a name with no active value reads as an empty string.
    void SetDefaults(std::map<std::string, std::string>, sdk::TaskDone done) override {
        pending.Add([done] { done(sdk::TaskResult::Done()); });
    }
    void Fetch(std::int64_t cacheExpirySeconds, sdk::TaskDone done) override {
        fetches.push_back(cacheExpirySeconds);
        pending.Add([this, done] {
            // Read at delivery, unlike in the accounts, so a switch flipped after the call still
            // counts. The expiry is only recorded: each successful fetch copies the server's
            // values anew.
            const bool ok = !offline && !throttled;
            info.status =
                ok ? sdk::FetchStatus::Success : (throttled ? sdk::FetchStatus::Throttled : sdk::FetchStatus::Failure);
            if (ok) fetched = server;
            done(Outcome(ok));
        });
    }
    sdk::FetchInfo LastFetch() const override { return info; }
    void Activate(std::function<void(bool)> done) override {
        pending.Add([this, done] {
            // Expects a successful fetch first. Until then fetched is empty, and this would clear
            // both the active and the stored values.
            active = fetched;
            stored = fetched;
            done(true);
        });
    }
    std::string GetString(const std::string& name) const override {
        const auto found = active.find(name);
        return found != active.end() ? found->second : std::string();
    }
    // Only the exact text "true" counts; "True", "1" and a missing value are all false.
    bool GetBool(const std::string& name) const override { return GetString(name) == "true"; }
    bool HasStoredValues() const override { return !stored.empty(); }
    void ActivateStored() override { active = stored; }

private:
    Pending& pending;
    std::map<std::string, std::string> fetched;
};

// The social network's login, started at once; its current login is whatever the test sets.
class CloudSocialLogin : public sdk::SocialLogin {
public:
    explicit CloudSocialLogin(Pending& pending) : pending(pending) {}

    std::optional<sdk::AccessToken> login;

    // Only the first callback is ever used; the second is ignored.
    void Start(std::function<void()> started, std::function<void(bool)>) override {
        if (started) pending.Add(std::move(started));
    }
    bool IsStarted() const override { return true; }
    void ActivateApp() override {}
    void SetAdvertiserIdCollection(bool) override {}
    void LogIn(std::vector<std::string>, std::function<void(const sdk::LoginResult&)> done) override {
        // The token is read at delivery, so a test may set or clear login after the call.
        pending.Add([this, done] { done(sdk::LoginResult{false, {}, login}); });
    }
    const sdk::AccessToken* CurrentAccessToken() const override { return login ? &*login : nullptr; }
    void LogOut() override { login.reset(); }

private:
    Pending& pending;
};

// The games services' one-time server codes: each request answers, later, with the code the test set.
class CloudGamesServices : public sdk::GamesServices {
public:
    explicit CloudGamesServices(Pending& pending) : pending(pending) {}

    std::string code;

    void Activate(bool) override {}
    void Authenticate(std::function<void(sdk::SignInStatus)> done) override {
        // Signing in to the games services ends as canceled here, whatever the test has set.
        pending.Add([done] { done(sdk::SignInStatus::Canceled); });
    }
    void RequestServerSideAccess(bool, std::function<void(std::string)> done) override {
        pending.Add([this, done] { done(code); });
    }
    void StartEngineServices(std::string, sdk::TaskDone done) override {
        pending.Add([done] { done(sdk::TaskResult::Done()); });
    }

private:
    Pending& pending;
};

// Only what the cloud front asks of analytics: user properties, the collection switch and the instance id.
class CloudAnalytics : public sdk::Analytics {
public:
    explicit CloudAnalytics(Pending& pending) : pending(pending) {}

    std::map<std::string, std::string> properties;
    std::vector<std::string> events;

    void LogEvent(std::string name, std::vector<sdk::AnalyticsParameter>) override { events.push_back(name); }
    void SetUserProperty(std::string name, std::string value) override { properties[name] = value; }
    // Kept among the properties under a bracketed name, so one map shows both the switch and the
    // user properties.
    void SetCollectionEnabled(bool enabled) override { properties["(collection)"] = enabled ? "on" : "off"; }
    void GetInstanceId(std::function<void(std::string)> done) override {
        pending.Add([done] { done("instance-7"); });
    }
    std::string DeviceId() const override { return "device-1"; }
    // Returns false and never calls back, so a caller must not wait for an id.
    bool RequestAdvertisingId(std::function<void(const sdk::AdvertisingId&)>) override { return false; }
    void SetEngineStartOnLaunch(bool) override {}
    void SetEngineLimitUserTracking(bool) override {}
    void ResumeEngineStart() override {}

private:
    Pending& pending;
};

}  // namespace core::testing
