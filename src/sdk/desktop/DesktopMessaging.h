// Cloud messaging on the desktop: no push service, but a registration token of its own, handed to the first
// subscriber on a later frame, and messages that a test or a tool pushes, delivered on a later frame as a phone's
// would be.
#pragma once

#include <memory>

#include "sdk/Messaging.h"

namespace engine {
class World;
}

namespace sdk::desktop {

class DesktopMessaging : public sdk::Messaging {
public:
    // Delivers the message on a later frame.
    virtual void Push(PushMessage message) = 0;
    virtual const std::string& Token() const = 0;
};

// The desktop messaging installed in the world's services; null when another is installed.
DesktopMessaging* DesktopMessagingService();

std::unique_ptr<DesktopMessaging> MakeDesktopMessaging(engine::World& world);

}  // namespace sdk::desktop
