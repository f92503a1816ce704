/*
 * Drives one of the wardrobe's section tabs: it tints the tab's picture and shows the lock icon
 * when the section is locked, and switches the notification object on when freed items belong to
 * sections the tab shows. Wake looks up the button and image at run time, while the other
 * references come in through Bind, so until Wake has run the two getters have nothing to hand out.
 */
#include "avatars/wardrobe/ClosetTopSectionItem.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetTopSectionItem>("ClosetTopSectionItem");
}  // namespace

void ClosetTopSectionItem::LockSection(bool locked, engine::Color lockColor) {
    isLocked = locked;
    if (image) {
        // Unlocking returns the picture to white whatever lockColor holds.
        image->SetColor(locked ? lockColor : engine::WHITE);
    }
    engine::SetActive(LockIcon, locked);
}

void ClosetTopSectionItem::OnClosetItemUnlock(const std::vector<ClosetSection>& sectionsWithUnlocks) {
    if (!notification || sectionsWithUnlocks.empty()) {
        return;
    }
    base::Log::Info(fmt::format("OnClosetItemUnlock {0}: {1}", ClosetSectionName(section), sectionsWithUnlocks.size()));
    // One shared section is enough: with A and B visible, a list of B and C shows the mark, while
    // a list of C alone hides a mark shown earlier.
    const bool shows = std::any_of(visibleSections.begin(), visibleSections.end(), [&](ClosetSection shown) {
        return std::find(sectionsWithUnlocks.begin(), sectionsWithUnlocks.end(), shown) != sectionsWithUnlocks.end();
    });
    notification->SetActive(shows);
}

engine::ui::Button* ClosetTopSectionItem::GetButton() const {
    return button.Get();
}

engine::ui::Image* ClosetTopSectionItem::GetImage() const {
    return image.Get();
}

// The tab's own button and picture, or the first ones below it.
void ClosetTopSectionItem::Wake() {
    if (auto* found = GetObject().GetComponentInChildren<engine::ui::Button>(true)) {
        button = *found;
    }
    if (auto* found = GetObject().GetComponentInChildren<engine::ui::Image>(true)) {
        image = *found;
    }
}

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
