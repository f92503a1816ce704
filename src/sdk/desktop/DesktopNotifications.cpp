#include "sdk/desktop/DesktopNotifications.h"

#include <stdexcept>
#include <string>

namespace sdk::desktop {

void DesktopNotifications::Refuse(std::string_view what) const {
    const ClientFault fault = faults.Get();
    if (fault == ClientFault::Fail || fault == ClientFault::Offline) {
        throw std::runtime_error("the device refused to " + std::string(what));
    }
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    Refuse("register the channel " + channel.id);
    for (NotificationChannel& known : channels) {
        if (known.id == channel.id) {
            known = channel;
            return;
        }
    }
    channels.push_back(channel);
}

int DesktopNotifications::Schedule(const LocalNotificationRequest& request) {
    Refuse("schedule a notification");
    scheduled[++lastId] = request;
    return lastId;
}

std::unique_ptr<DesktopNotifications> MakeDesktopNotifications() {
    return std::make_unique<DesktopNotifications>();
}

}  // namespace sdk::desktop
