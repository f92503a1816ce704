/*
 * Registers the banner tile as a scene component and ties its picture and button references to the
 * names that scene data uses.
 */
#include "home/banners/BannersUI.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<BannersUI>("BannersUI");
}

bool BannersUI::Init(const Banners::Banner&) {
    return false;
}
void BannersUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("banner", banner).Add("button", button);
}

}  // namespace core
