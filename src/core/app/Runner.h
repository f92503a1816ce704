// The base of the one runner each scene has. Waking, a runner starts the application once and becomes the
// active runner; starting, it makes the popup layer when there is none. Interface widgets report their clicks and
// events to the active runner, which answers whether it handled them.
#pragma once

#include <string>
#include <string_view>

#include "core/app/CoreEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
struct Sprite;
}

namespace core {

class IconsResources;

class Runner : public engine::Component {
public:
    // Logs the click; no runner of this kind handles one.
    virtual bool OnClick(const CoreEvent& event);
    // "showStore" opens the store; every other event is left to the runners that know it.
    virtual bool OnEvent(const CoreEvent& event);
    virtual void OnNetworkResponse(const NetworkResponse& response);
    // The tutorial's hook; no runner uses it.
    virtual void FTUE_SendEvent(std::string_view key, std::string_view value);

    // The icon of an item type from the runner's icon table; null without one.
    const engine::ui::Sprite* getSprite(int itemType) const;

    void Bind(engine::Fields& fields) override;

    std::string id;
    engine::Ref<IconsResources> iconResources;

protected:
    void Wake() override;
    void Start() override;
};

// Hands a widget's event to the active runner: its OnClick, or its OnEvent. False when no runner took it.
bool SendClick(const CoreEvent& event);
bool SendEvent(const CoreEvent& event);

}  // namespace core
