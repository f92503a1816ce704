// Schedules and cancels the device's local notifications on the game's one channel, and remembers the ids it
// scheduled in a stored preference, so that a later start can cancel what an earlier run left. The application
// decides what to schedule and when, through the LocalNotifications interface that Front() implements.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/LocalNotifications.h"

namespace core {

class LocalNotification {
public:
    struct PendingNotifications {
        std::vector<int> items;
    };

    static constexpr std::string_view CHANNEL_ID = "Sunvara";
    static constexpr std::string_view CHANNEL_NAME = "Sunvara";
    static constexpr std::string_view CHANNEL_DESCRIPTION = "Sunvara Notifications";
    static constexpr int IMPORTANCE_HIGH = 4;
    static constexpr std::string_view SMALL_ICON = "notify_icon_small";
    static constexpr std::string_view LARGE_ICON = "notify_icon_big";

    // Once per process: restores the stored ids, registers the channel and cancels everything scheduled.
    static bool Init();
    static void Send(std::int64_t delay, std::string_view title, std::string_view message);
    static void CancelAllNotifications();
    static bool Save();
    static const PendingNotifications& storedNotifications();

    // What App schedules through.
    static LocalNotifications& Front();
};

}  // namespace core
