// The device's local notifications on the desktop: nothing pops up, but what is scheduled is kept, with its fire
// time, where a test or a tool can read it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "sdk/Notifications.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

class DesktopNotifications final : public sdk::Notifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotificationRequest& request) override;
    void Cancel(int id) override { scheduled.erase(id); }
    void CancelAll() override { scheduled.clear(); }

    // What is scheduled now, by id.
    const std::map<int, LocalNotificationRequest>& Scheduled() const { return scheduled; }
    const std::vector<NotificationChannel>& Channels() const { return channels; }
    // Fail (and Offline) make the device refuse; a stall changes nothing here.
    FaultSwitch& Faults() { return faults; }

private:
    void Refuse(std::string_view what) const;

    FaultSwitch faults;
    std::vector<NotificationChannel> channels;
    std::map<int, LocalNotificationRequest> scheduled;
    int lastId = 0;
};

std::unique_ptr<DesktopNotifications> MakeDesktopNotifications();

}  // namespace sdk::desktop
