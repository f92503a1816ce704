/*
 * Stands in for a push service: a test or tool hands in messages, and listeners hear them through
 * the queue that Tick delivers in the input phase. The device token is made at random with each
 * service and announced once, after somebody has begun to listen.
 */
#include "sdk/desktop/DesktopMessaging.h"

#include <string>

#include "base/Crypto.h"
#include "engine/scene/World.h"
#include "sdk/Services.h"
#include "sdk/desktop/LaterReports.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view TOKEN_PREFIX = "desktop-push-";
constexpr std::size_t TOKEN_BYTES = 16;

std::string MakeToken() {
    return std::string(TOKEN_PREFIX) + base::HexDigits(base::RandomBytes(TOKEN_BYTES));
}

class DesktopPushService final : public DesktopMessaging, public engine::System {
public:
    // The token exists before the world learns of this system, so a tick cannot find it empty. The
    // world is borrowed and must outlive the service.
    explicit DesktopPushService(engine::World& world) : world(world), token(MakeToken()) { world.AddSystem(*this); }
    ~DesktopPushService() override { world.RemoveSystem(*this); }
    DesktopPushService(const DesktopPushService&) = delete;
    DesktopPushService& operator=(const DesktopPushService&) = delete;

    void Push(PushMessage message) override {
        reports.Later(0, [this, message = std::move(message)] { MessageReceived.Raise(message); });
    }
    const std::string& Token() const override { return token; }

    void Tick(engine::FramePhase phase) override {
        if (phase != engine::FramePhase::Input) {
            return;
        }
        // Delivery comes before the check below, so a token queued in this tick waits for a later
        // one.
        reports.Deliver();
        // The token goes out once somebody listens, a frame after they began to.
        if (!tokenQueued && !TokenReceived.Empty()) {
            // Set once and not cleared, so the token is announced a single time; whoever listens
            // later can ask Token() instead.
            tokenQueued = true;
            reports.Later(0, [this] { TokenReceived.Raise(token); });
        }
    }

private:
    engine::World& world;
    LaterReports reports{world, "the messaging service's report"};
    std::string token;
    bool tokenQueued = false;
};

}  // namespace

// Null when no messaging service is installed or when it is of another type.
DesktopMessaging* DesktopMessagingService() {
    return dynamic_cast<DesktopMessaging*>(GetServices().messaging.get());
}

std::unique_ptr<DesktopMessaging> MakeDesktopMessaging(engine::World& world) {
    return std::make_unique<DesktopPushService>(world);
}

}  // namespace sdk::desktop
