// The cloud front's server inbox and push messages. The operators write rewards into "inbox/UID"; the home scene's
// loads read it through the request queue, at most once in the configured minutes, hand it to the local inbox,
// and only once that is saved remove from the server what was read, so that each message arrives once. Push
// tokens and messages are only logged.
#include <string>

#include "base/Json.h"
#include "base/Log.h"
#include "core/app/CoreEvent.h"
#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/time/NetworkTime.h"
#include "core/util/Extensions.h"
#include "economy/inbox/Inbox.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "sdk/Database.h"
#include "sdk/Messaging.h"
#include "sdk/Services.h"
#include "services/cloud/CloudQueue.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

constexpr std::string_view INBOX_ROOT = "inbox/";
constexpr std::int64_t SECONDS_A_MINUTE = 60;
// The engine loads one scene in place of the last; there is no other mode.
constexpr std::string_view LOAD_MODE = "Single";

}  // namespace

std::string FirebaseManager::InboxNode(std::string_view uid) {
    return std::string(INBOX_ROOT) + std::string(uid);
}

void FirebaseManager::OnSceneLoaded(engine::Scene& scene) {
    const std::int64_t now = NetworkTime::NowTS();
    const std::int64_t elapsedMinutes = (now - lastInboxFetch) / SECONDS_A_MINUTE;
    const int minutesBetween = Config::MinutesBetweenInboxFetch();
    if (Constants::VERBOSE()) {
        base::Log::Info("--- OnSceneLoaded: " + scene.Name());
        base::Log::Info(LOAD_MODE);
        base::Log::Info("--- lastInboxFetch: " + std::to_string(lastInboxFetch));
        base::Log::Info("--- ((NetworkTime.NowTS() - lastInboxFetch) * 60): " + std::to_string(elapsedMinutes));
        base::Log::Info("--- Config.MinutesBetweenInboxFetch(): " + std::to_string(minutesBetween));
    }
    if (!U::SceneIs(Constants::SCENE_LIBRARY) || !IsRunningandConnected()) {
        return;
    }
    if (elapsedMinutes < minutesBetween) {
        return;
    }
    lastInboxFetch = now;
    const std::string uid = PlayerId();
    Constants::LogVerbose("--- Check Inbox for UID " + uid);
    const engine::Ref<FirebaseManager> self(*this);
    std::string node = InboxNode(uid);
    queue->QueryOp({node, [self, node](const sdk::Snapshot* snapshot, bool ok) {
                        if (self) {
                            self->OnInboxCheck(snapshot, ok, node);
                        }
                    }});
}

void FirebaseManager::OnInboxCheck(const sdk::Snapshot* snapshot, bool /*ok*/, const std::string& node) {
    base::Log::Info("--- Inbox Query Complete.");
    std::optional<std::string> text;
    if (snapshot != nullptr && snapshot->Exists()) {
        base::Json wrapped = base::Json::Object();
        wrapped.Set("inbox", snapshot->value);
        text = wrapped.Dump();
    }
    Inbox* inbox = Inbox::Instance();
    if (inbox == nullptr || !inbox->AddItems(text)) {
        return;
    }
    if (!inbox->Save()) {
        base::Log::Warning("--- Unable to save Local Inbox");
        return;
    }
    // The home's badges counted the inbox before the messages came; they count again.
    SendEvent({"updateBadges", "none", {}});
    base::Log::Info("--- OnInboxCheck Remove Cloud Inbox");
    // Only the messages that were read go: one the operators write meanwhile stays for the next read. The node
    // goes with its last message.
    for (const auto& [key, message] : snapshot->value.Members()) {
        queue->DeleteOp({node + "/" + key, nullptr});
    }
}

// --- Push messages.

void FirebaseManager::InitializeCloudMessaging() {
    sdk::Messaging* messaging = sdk::GetServices().messaging.get();
    if (messaging == nullptr) {
        return;
    }
    OnDestroyCloudMessaging();
    tokenSubscription =
        messaging->TokenReceived.Subscribe(*this, [this](const std::string& token) { OnTokenReceived(token); });
    messageSubscription = messaging->MessageReceived.Subscribe(
        *this, [this](const sdk::PushMessage& message) { OnMessageReceived(message); });
}

void FirebaseManager::OnDestroyCloudMessaging() {
    sdk::Messaging* messaging = sdk::GetServices().messaging.get();
    if (messaging != nullptr) {
        messaging->TokenReceived.Unsubscribe(tokenSubscription);
        messaging->MessageReceived.Unsubscribe(messageSubscription);
    }
    tokenSubscription = {};
    messageSubscription = {};
}

// The token is sent nowhere and kept nowhere, nor written to the log.
void FirebaseManager::OnTokenReceived(const std::string& /*token*/) {
    base::Log::Info("--- Received Registration Token.");
}

void FirebaseManager::OnMessageReceived(const sdk::PushMessage& message) {
    base::Log::Info("--- Received a new message.");
    if (message.notification) {
        base::Log::Info("--- title: " + message.notification->title);
        base::Log::Info("--- body: " + message.notification->body);
        if (message.notification->androidChannelId) {
            base::Log::Info("--- android channel_id: " + *message.notification->androidChannelId);
        }
    }
    if (!message.from.empty()) {
        base::Log::Info("--- from: " + message.from);
    }
    if (message.link) {
        base::Log::Info("--- link: " + *message.link);
    }
    if (!message.data.empty()) {
        base::Log::Info("--- data:");
        for (const auto& [key, value] : message.data) {
            base::Log::Info("---  " + key + ": " + value);
        }
    }
}

}  // namespace core
