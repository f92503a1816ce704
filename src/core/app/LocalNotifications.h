// What the application asks of the device's local notifications: the notification front registers itself with
// App::SetLocalNotifications, and the application schedules and cancels through it.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Sets the front up (which clears what an earlier run left scheduled); false when it cannot work.
    virtual bool Init() = 0;
    virtual void Send(std::int64_t delaySeconds, std::string_view title, std::string_view message) = 0;
    virtual void CancelAllNotifications() = 0;
};

}  // namespace core
