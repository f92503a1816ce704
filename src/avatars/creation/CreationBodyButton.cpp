/*
 * Compares the chosen body's id with the button's own and colours the image to match. One id
 * passed to a whole row of buttons therefore lights the matching one and returns the others to
 * their unselected colour.
 */
#include "avatars/creation/CreationBodyButton.h"

#include <string>

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<CreationBodyButton>("CreationBodyButton");
}  // namespace

void CreationBodyButton::DoSelectBodyID(int bodyID) {
    const bool chosen = bodyID == bodyTypeID;
    if (chosen) {
        base::Log::Info("Selected BodyID:" + std::to_string(bodyID));
    }
    // Without an image the button still logs the choice.
    if (image) {
        image->SetColor(chosen ? selectedColor : unselectedColor);
    }
}

void CreationBodyButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("bodyTypeID", bodyTypeID)
        .Add("selectedColor", selectedColor)
        .Add("unselectedColor", unselectedColor)
        .Add("image", image);
}

}  // namespace core
