// The backend's cloud messaging: the device's push registration token and the messages pushed to it. Showing a
// notification is the operating system's business; the game only hears of it.
//
// Both are events of the service, raised on the main thread on a later frame.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Event.h"

namespace sdk {

// The part of a push message that the system shows.
struct PushNotification {
    std::string title;
    std::string body;
    // Android only.
    std::optional<std::string> androidChannelId;
};

struct PushMessage {
    // The sender; empty when unknown.
    std::string from;
    std::optional<std::string> link;
    // None for a data-only message.
    std::optional<PushNotification> notification;
    // Key and value, in the order the sender gave them.
    std::vector<std::pair<std::string, std::string>> data;
};

class Messaging {
public:
    virtual ~Messaging() = default;

    // A new registration token for this device; a subscriber that comes late still hears the current one.
    engine::Event<const std::string&> TokenReceived;
    engine::Event<const PushMessage&> MessageReceived;
};

}  // namespace sdk
