#include "avatars/wardrobe/ClosetTopSectionItem.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetTopSectionItem>("ClosetTopSectionItem");
}  // namespace

void ClosetTopSectionItem::LockSection(bool, engine::Color) {}
void ClosetTopSectionItem::OnClosetItemUnlock(const std::vector<ClosetSection>&) {}
engine::ui::Button* ClosetTopSectionItem::GetButton() const {
    return button.Get();
}
engine::ui::Image* ClosetTopSectionItem::GetImage() const {
    return image.Get();
}
void ClosetTopSectionItem::Wake() {}

void ClosetTopSectionItem::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("section", section)
        .Add("visibleSections", visibleSections)
        .Add("isLocked", isLocked)
        .Add("isHiddenByDefault", isHiddenByDefault)
        .Add("LockIcon", LockIcon)
        .Add("notification", notification)
        .Add("emptyActives", emptyActives)
        .Add("background", background);
}

}  // namespace core
