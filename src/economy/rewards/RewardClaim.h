// The full-screen overlay that every reward source shows: it reveals the items one after another, waits for a tap
// (or claims by itself after a time-out), flies them away and then calls its caller's close callback, where the
// caller grants them. It draws, and takes taps, above the popups and the loading overlay.
//
//     RewardClaim::Show(rewards, [rewards] { for (const GameItem& item : rewards) game->ItemAdd(item, TAG); });
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::motion {
class Animator;
class Particles;
}  // namespace engine::motion
namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace core {

class ItemTemplate;

class RewardClaim : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "Popups/RewardClaim";
    static constexpr std::string_view runtimeName = "Runtime - RewardClaim";
    static constexpr std::string_view SOUND = "Open_Gift_Reward";
    // The grid the items sit on, and where they fly off to.
    static constexpr float SLOT = 200;
    static constexpr float PAIR_X = 150;
    static constexpr engine::Vec2 EXIT = {0, -900};

    // Shows the overlay over the current scene and returns it; onClose runs once the items have flown away. Without
    // its template the error is logged, onClose and OnClose run at once, so that nothing waits for ever, and there is
    // no overlay to return. An overlay that goes with its scene before it closes never calls onClose.
    static RewardClaim* Show(std::vector<GameItem> items, std::function<void()> onClose, float timeout = 0,
                             bool backgroundEnabled = true, float yOffset = 0);
    static RewardClaim* Find();
    // Raised once when an overlay closes, then cleared.
    static engine::Event<>& OnClose();
    static bool Showed();

    // Where the item at index sits among count items, before the offset: two side by side, up to six in two rows
    // of three, and any further one at the centre.
    static engine::Vec2 SlotPosition(std::size_t index, std::size_t count);

    // The tap on the overlay: claims, unless the items are still arriving or a claim is running.
    void OnClick();
    void Close();

    bool IsCreating() const { return isCreating; }
    bool IsClaiming() const { return isClaiming; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::Object> itemsRoot;
    engine::Ref<engine::Object> itemTemplate;
    // The title and the hint to tap, shown with the background once every item has arrived.
    engine::Ref<engine::ui::CanvasGroup> captions;
    // The call to tap, shown only when the overlay waits for one: an overlay with a time-out claims by itself.
    engine::Ref<engine::Object> tapHint;
    engine::motion::Ease easeIn = engine::motion::Ease::OutBack;
    float easeInTime = 0.5f;
    engine::motion::Ease easeOut = engine::motion::Ease::InBack;
    float easeOutTime = 0.4f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // One revealed item and the parts of it the overlay drives.
    struct ItemInstance {
        engine::Ref<engine::Object> root;
        engine::Ref<engine::motion::Animator> animator;
        engine::Ref<engine::motion::Particles> particles;
        engine::Ref<ItemTemplate> item;
    };

    engine::Routine CR_Reveal();
    engine::Routine CR_Claim();
    void Claim();
    ItemInstance Reveal(const GameItem& item, std::size_t index, std::size_t count);
    void FadeBackground(float alpha, float duration, float delay = 0);
    void FadeCaptions(float alpha);

    std::vector<GameItem> itemsData;
    std::function<void()> onClose;
    float timeout = 0;
    float yOffset = 0;
    std::vector<ItemInstance> itemInstances;
    bool isCreating = false;
    bool isClaiming = false;
    bool closed = false;
};

}  // namespace core
