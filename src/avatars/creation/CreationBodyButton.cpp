#include "avatars/creation/CreationBodyButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<CreationBodyButton>("CreationBodyButton");
}  // namespace

void CreationBodyButton::DoSelectBodyID(int) {}

void CreationBodyButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("bodyTypeID", bodyTypeID)
        .Add("selectedColor", selectedColor)
        .Add("unselectedColor", unselectedColor)
        .Add("image", image);
}

}  // namespace core
