#include "home/shelves/LibraryFooterUI.h"

#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<LibraryFooterUI>("LibraryFooterUI");
}

void LibraryFooterItem::SetColorFX(engine::Color) {}
void LibraryFooterUI::Initialize(const std::string&) {}
void LibraryFooterUI::ButtonSectionSelected(const std::string&) {}
LibraryFooterItem* LibraryFooterUI::GetFooterItem(std::string_view) {
    return nullptr;
}
void LibraryFooterUI::DoTransition(const std::string&) {}
void LibraryFooterUI::AnimateSelection(LibraryFooterItem&) {}
void LibraryFooterUI::SelectAfterTransition(const std::string&) {}
void LibraryFooterUI::RefreshBadges(bool) {}
void LibraryFooterUI::DisableCharactersIsEmpty(engine::ui::Button&) {}
double LibraryFooterUI::DurationAnimation(std::string_view) {
    return 0.2;
}
void LibraryFooterUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
}
void LibraryFooterUI::Start() {}

}  // namespace core
