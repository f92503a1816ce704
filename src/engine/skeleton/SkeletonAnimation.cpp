/*
 * Gives the skeleton graphic a canvas on its own object and passes the sorting order on to it. The
 * order is also kept here, so a value bound before Wake reaches the canvas when Wake runs.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine::skeleton {

namespace {

const bool registered = RegisterComponent<SkeletonAnimation>("SkeletonAnimation");

}  // namespace

ui::Canvas* SkeletonAnimation::Layer() {
    auto* canvas = GetObject().GetComponent<ui::Canvas>();
    // Added on first need, so SetSortingOrder also works before Wake.
    if (canvas == nullptr) {
        canvas = &GetObject().AddComponent<ui::Canvas>();
    }
    return canvas;
}

void SkeletonAnimation::Wake() {
    SkeletonGraphic::Wake();
    ui::Canvas* canvas = Layer();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
}

void SkeletonAnimation::SetSortingOrder(int value) {
    sortingOrder = value;
    Layer()->SetSortingOrder(value);
}

void SkeletonAnimation::Bind(Fields& fields) {
    SkeletonGraphic::Bind(fields);
    fields.Add("sortingOrder", sortingOrder);
}

}  // namespace engine::skeleton
