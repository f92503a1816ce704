/*
 * Anchors its object inside its parent so that it covers the screen's safe area. Fit takes the
 * safe rectangle in world coordinates, moves the ignored edges out to the screen's, and turns the
 * corners into fractions of the parent's rectangle. It works from the parent's rectangle as it is
 * at the call, so the parent must have its size first.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<SafeArea>("SafeArea");
}  // namespace

void SafeArea::Fit(const Screen& screen) {
    const Object* parent = GetObject().Parent();
    if (parent == nullptr) {
        return;
    }
    const Transform& parentTransform = parent->GetTransform();
    const Rect parentRect = parentTransform.LocalRect();
    // The fractions below divide by these sizes.
    if (parentRect.width <= 0 || parentRect.height <= 0) {
        return;
    }
    const Rect screenRect{0, 0, static_cast<float>(screen.size.width), static_cast<float>(screen.size.height)};
    Rect safe = screen.SafeArea();
    if (ignoreBottom) {
        // Lowers the bottom edge and keeps the top: y 40 with height 1200 becomes y 0 with height
        // 1240.
        safe = {safe.x, screenRect.y, safe.width, safe.YMax() - screenRect.y};
    }
    if (ignoreTop) {
        safe.height = screenRect.YMax() - safe.y;
    }
    const Affine toLocal = parentTransform.WorldToLocal();
    const Vec2 low = toLocal.Apply(safe.Min());
    const Vec2 high = toLocal.Apply(safe.Max());
    const auto fraction = [&](Vec2 point) {
        return Vec2{std::clamp((point.x - parentRect.x) / parentRect.width, 0.0f, 1.0f),
                    std::clamp((point.y - parentRect.y) / parentRect.height, 0.0f, 1.0f)};
    };
    Transform& transform = GetTransform();
    transform.SetAnchors(fraction(low), fraction(high));
    // With no size or offset of its own, the rectangle is exactly what the anchors span.
    transform.SetSizeDelta({0, 0});
    transform.SetAnchoredPosition({0, 0});
}

void SafeArea::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("ignoreTop", ignoreTop).Add("ignoreBottom", ignoreBottom);
}

}  // namespace engine::ui
