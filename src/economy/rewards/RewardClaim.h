// The full-screen overlay that every reward source shows: it reveals the items one after another, waits for a tap
// (or claims by itself after a time-out), flies them away and then calls its caller's close callback, where the
// caller grants them. It draws, and takes taps, above the popups and the loading overlay.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Image;
}

namespace core {

class RewardClaim : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "Popups/RewardClaim";
    static constexpr std::string_view runtimeName = "Runtime - RewardClaim";

    // Shows the overlay over the current scene; onClose runs once the items have flown away. Without its template
    // the error is logged and onClose and OnClose run at once, so that nothing waits for ever.
    static void Show(std::vector<GameItem> items, std::function<void()> onClose, float timeout = 0,
                     bool backgroundEnabled = true, float yOffset = 0);
    static RewardClaim* Find();
    // Raised once when an overlay closes, then cleared.
    static engine::Event<>& OnClose();
    static bool Showed();

    void OnClick();
    void Close();

    void Bind(engine::Fields& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace core
