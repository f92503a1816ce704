// The device's local notifications: a channel, notifications scheduled with a fire time, cancelled by id or all at
// once.
#pragma once

#include <cstdint>
#include <string>

namespace sdk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // 4 is high.
    int importance = 0;
};

struct LocalNotificationRequest {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // Epoch seconds of the device's clock.
    std::int64_t fireTime = 0;
};

class Notifications {
public:
    virtual ~Notifications() = default;

    // May throw when the device refuses.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The id of the scheduled notification.
    virtual int Schedule(const LocalNotificationRequest& request) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace sdk
