/*
 * Keeps the notification service and a stored list of scheduled ids in step. Send(),
 * CancelAllNotifications() and Save() pass through Init() first, so whichever call comes first
 * restores the stored ids, registers the channel and cancels what is left over. Send() then
 * appends the id it gets from the service to the list in the current World's state and saves the
 * list, while CancelAllNotifications() cancels by that list and empties it. An exception from the
 * service ends as a logged warning, not in the caller.
 */
#include "services/notifications/LocalNotification.h"

#include "base/Json.h"
#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"
#include "sdk/Notifications.h"
#include "sdk/Services.h"

namespace core {

namespace {

// Carries the interface's virtual calls over to the static methods; it holds no state of its own.
class Front final : public LocalNotifications {
public:
    bool Init() override { return LocalNotification::Init(); }
    void Send(std::int64_t delaySeconds, std::string_view title, std::string_view message) override {
        LocalNotification::Send(delaySeconds, title, message);
    }
    void CancelAllNotifications() override { LocalNotification::CancelAllNotifications(); }
};

struct NotificationState {
    bool isInitialized = false;
    LocalNotification::PendingNotifications storedNotifications;
    Front front;
};

NotificationState& State() {
    return engine::World::Current().State<NotificationState>();
}

// Throws instead of returning null, so it is called inside the callers' try blocks, where a device
// without the service ends in the same warning as a failed call.
sdk::Notifications& Service() {
    sdk::Notifications* service = sdk::GetServices().notifications.get();
    if (service == nullptr) {
        throw std::runtime_error("no notification service on this device");
    }
    return *service;
}

// The stored record; an empty one when it is missing or does not read.
LocalNotification::PendingNotifications Restore() {
    LocalNotification::PendingNotifications record;
    const engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr || !preferences->HasKey(Constants::PREFS_LOCAL_NOTIFICATIONS)) {
        return record;
    }
    const auto json = base::Json::TryParse(preferences->GetString(Constants::PREFS_LOCAL_NOTIFICATIONS));
    const base::Json* items = json ? json->Find("items") : nullptr;
    if (items == nullptr || !items->IsArray()) {
        return record;
    }
    for (const base::Json& item : items->Items()) {
        // Entries that are not integers are skipped: [5, "x", 7] restores 5 and 7.
        if (item.IsInteger()) {
            record.items.push_back(static_cast<int>(item.AsInt64()));
        }
    }
    return record;
}

}  // namespace

bool LocalNotification::Init() {
    NotificationState& state = State();
    if (state.isInitialized) {
        return true;
    }
    try {
        // The old ids must be in memory before the cancel below, which works from them. If
        // registering the channel throws, the flag stays false and the next call starts again from
        // here.
        state.storedNotifications = Restore();
        Service().RegisterChannel(
            {std::string(CHANNEL_ID), std::string(CHANNEL_NAME), std::string(CHANNEL_DESCRIPTION), IMPORTANCE_HIGH});
        // Set before the cancel because CancelAllNotifications(), and the Save() inside it, call
        // Init() again; with the flag still false they would recurse without end.
        state.isInitialized = true;
        CancelAllNotifications();
    } catch (const std::exception&) {
        base::Log::Warning("[E] Unable to create Channel");
    }
    return state.isInitialized;
}

void LocalNotification::Send(std::int64_t delay, std::string_view title, std::string_view message) {
    if (!Init()) {
        return;
    }
    try {
        // The fire time is absolute and in whole seconds: at 1,700,000,000,900 ms a delay of 60
        // gives 1,700,000,060, as the division drops the 900 ms.
        const std::int64_t fireTime = Device::Host().NowMilliseconds() / 1000 + delay;
        const int id = Service().Schedule({std::string(CHANNEL_ID), std::string(title), std::string(message),
                                           std::string(SMALL_ICON), std::string(LARGE_ICON), fireTime});
        Constants::LogVerbose(" + <b><color=#00AA00>Notifications</color></b> Added #" + std::to_string(id) + " <" +
                              std::string(title) + "> in <" + std::to_string(delay) + "> secs.");
        // Recorded once Schedule() has returned an id, and saved at once, since a later run can
        // cancel by id only what the record holds.
        State().storedNotifications.items.push_back(id);
        Save();
    } catch (const std::exception& exception) {
        base::Log::Warning("[E] <b><color=#00AA00>Notifications</color></b> Unable to send notification:" +
                           std::string(title) + "\n" + exception.what());
    }
}

void LocalNotification::CancelAllNotifications() {
    if (!Init()) {
        return;
    }
    try {
        sdk::Notifications& service = Service();
        service.CancelAll();
        for (const int id : State().storedNotifications.items) {
            Constants::LogVerbose(" - <b><color=#00AA00>Notifications</color></b> ID: " + std::to_string(id) + "\n");
            service.Cancel(id);
        }
        // Reached only when no cancel threw; after a failure the ids stay listed, so a later call
        // goes through them again.
        State().storedNotifications = {};
        Save();
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Error cancelling all local notification: ") + exception.what());
    }
}

// Writes the whole list anew in the shape Restore() reads: ids 3 and 8 become an object whose
// "items" array is [3, 8]. False means that nothing was written, because Init() failed or there
// are no preferences.
bool LocalNotification::Save() {
    if (!Init()) {
        return false;
    }
    engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr) {
        return false;
    }
    base::Json items = base::Json::Array();
    for (const int id : State().storedNotifications.items) {
        items.Push(id);
    }
    base::Json record = base::Json::Object();
    record.Set("items", std::move(items));
    preferences->SetString(Constants::PREFS_LOCAL_NOTIFICATIONS, record.Dump());
    preferences->Save();
    return true;
}

const LocalNotification::PendingNotifications& LocalNotification::storedNotifications() {
    return State().storedNotifications;
}

LocalNotifications& LocalNotification::Front() {
    return State().front;
}

}  // namespace core
