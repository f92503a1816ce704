#include "economy/ads/HomeWatchAdButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<HomeWatchAdButton>("HomeWatchAdButton");

}  // namespace

engine::Event<>& HomeWatchAdButton::OnReadyToClaim() {
    static engine::Event<> event;
    return event;
}

std::string& HomeWatchAdButton::Timer() {
    static std::string timer;
    return timer;
}

engine::Ref<engine::Object>& HomeWatchAdButton::Button() {
    static engine::Ref<engine::Object> button;
    return button;
}

void HomeWatchAdButton::OnClick() {}

void HomeWatchAdButton::Bind(engine::Fields& /*fields*/) {}

}  // namespace core
