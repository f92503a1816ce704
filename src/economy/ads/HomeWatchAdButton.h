// The home scene's watch-ad button: a countdown until the next chain of rewarded ads, then "Free!", and a tap that
// opens the watch-ad popup.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

class HomeWatchAdButton : public engine::Component {
public:
    // Raised when the countdown reaches zero.
    static engine::Event<>& OnReadyToClaim();
    // The countdown text now; empty while the button is free. The store's watch-ad tile shows it too.
    static std::string& Timer();
    // The live button's object; null when there is none.
    static engine::Ref<engine::Object>& Button();

    void OnClick();

    void Bind(engine::Fields& fields) override;
};

}  // namespace core
