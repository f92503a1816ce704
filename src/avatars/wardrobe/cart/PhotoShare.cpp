#include "avatars/wardrobe/cart/PhotoShare.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Camera.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PhotoShare>("PhotoShare");
}  // namespace

void PhotoShare::TakePhoto() {}
engine::Routine PhotoShare::CR_TakePhoto() {
    co_return;
}
void PhotoShare::Wake() {}

void PhotoShare::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("renderCamera", renderCamera).Add("showOnRender", showOnRender);
}

}  // namespace core
