/*
 * Turns the screen's safe area into anchors for the component's own object. Enabling queues a
 * refresh for the end of the frame; after that each fixed step compares the current area with the
 * stored one and refreshes only when they differ.
 */
#include "core/widgets/SafeAreaPadding.h"

#include "core/util/ComponentExtensions.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SafeAreaPadding>("SafeAreaPadding");

engine::ui::Screen CurrentScreen() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    return ui != nullptr ? ui->GetScreen() : engine::ui::Screen{};
}

}  // namespace

void SafeAreaPadding::Wake() {
    Panel = engine::Ref<engine::Object>(GetObject());
}

void SafeAreaPadding::OnEnable() {
    ComponentExtensions::DoOnEndOfFrame(*this, [this] { Refresh(CurrentScreen().SafeArea()); });
}

void SafeAreaPadding::FixedStep() {
    const engine::Rect area = CurrentScreen().SafeArea();
    if (area.x != safeArea.x || area.y != safeArea.y || area.width != safeArea.width ||
        area.height != safeArea.height) {
        Refresh(area);
    }
}

void SafeAreaPadding::Refresh(engine::Rect area) {
    // Stored before the inset is enlarged, because FixedStep compares it with the raw area and
    // would otherwise refresh on every step. An inset of 60 becomes 75; exactly 50 stays.
    safeArea = area;
    if (area.y > TALL_INSET) {
        area.y *= TALL_INSET_FACTOR;
    }
    ApplySafeArea(area);
}

void SafeAreaPadding::ApplySafeArea(engine::Rect area) {
    const engine::ui::Screen screen = CurrentScreen();
    const auto width = static_cast<float>(screen.size.width);
    const auto height = static_cast<float>(screen.size.height);
    if (!Panel || width <= 0 || height <= 0) {
        return;
    }
    // Anchors are fractions of the screen: on 1000 x 2000 pixels, an area at (0, 40) sized 1000 x
    // 1900 gives (0, 0.02) and (1, 0.97). The size check above prevents a division by zero.
    const engine::Vec2 least{area.x / width, area.y / height};
    const engine::Vec2 most{(area.x + area.width) / width, (area.y + area.height) / height};
    if (least.x < 0 || least.y < 0 || most.x < 0 || most.y < 0) {
        return;
    }
    engine::Transform& panel = Panel->GetTransform();
    panel.SetAnchorMin(least);
    panel.SetAnchorMax(most);
}

}  // namespace core
