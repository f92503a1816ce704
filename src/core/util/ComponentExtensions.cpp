#include "core/util/ComponentExtensions.h"

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace core::ComponentExtensions {

namespace {

engine::Routine AtEndOfFrame(std::function<void()> action) {
    co_await engine::EndOfFrame();
    if (action) {
        action();
    }
}

engine::Routine AfterSeconds(double seconds, std::function<void()> action) {
    co_await engine::Seconds(seconds);
    if (action) {
        action();
    }
}

}  // namespace

void DoOnEndOfFrame(engine::Component& component, std::function<void()> action) {
    component.StartRoutine(AtEndOfFrame(std::move(action)));
}

void DoAfterSeconds(engine::Component& component, double seconds, std::function<void()> action) {
    if (seconds > 0) {
        component.StartRoutine(AfterSeconds(seconds, std::move(action)));
    } else if (action) {
        action();
    }
}

}  // namespace core::ComponentExtensions
