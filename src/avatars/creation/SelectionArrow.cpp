#include "avatars/creation/SelectionArrow.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<SelectionArrow>("SelectionArrow");
}  // namespace

void SelectionArrow::Show(engine::Object*, AxisMovement, float, float) {}
void SelectionArrow::reParent(engine::Object*, AxisMovement, float, float) {}
void SelectionArrow::Hide() {}
void SelectionArrow::TopFocusCanvas() {}
void SelectionArrow::FixedStep() {}

void SelectionArrow::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("yScale", yScale)
        .Add("xScale", xScale)
        .Add("timeScale", timeScale)
        .Add("newParent", newParent)
        .Add("movement", movement);
}

}  // namespace core
