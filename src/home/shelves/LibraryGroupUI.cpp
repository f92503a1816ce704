#include "home/shelves/LibraryGroupUI.h"

#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<LibraryGroupUI>("LibraryGroupUI");
}

bool LibraryGroupUI::Setup(const std::string&) {
    return false;
}
void LibraryGroupUI::SetGridSize(int) {}
bool LibraryGroupUI::SetupFeaturedList(const std::vector<std::string>&) {
    return false;
}
engine::Vec2 LibraryGroupUI::GetGridSize() const {
    return {};
}
void LibraryGroupUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
}
void LibraryGroupUI::OnEnable() {}

}  // namespace core
