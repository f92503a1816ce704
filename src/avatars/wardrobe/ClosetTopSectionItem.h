// One top-section tab of the wardrobe: the outfit set it opens (hair stands for the face-and-hair set), the
// sections that set shows, and its lock and unlock marks.
#pragma once

#include <vector>

#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace core {

class ClosetTopSectionItem : public engine::Component {
public:
    void LockSection(bool locked, engine::Color lockColor);
    // The sections holding items freed in this run: the notification shows when one of the set's sections is
    // among them; an empty list leaves it as it is.
    void OnClosetItemUnlock(const std::vector<ClosetSection>& sectionsWithUnlocks);

    engine::ui::Button* GetButton() const;
    engine::ui::Image* GetImage() const;

    void Bind(engine::Fields& fields) override;

    ClosetSection section = ClosetSection::hair;
    std::vector<ClosetSection> visibleSections;
    bool isLocked = false;
    bool isHiddenByDefault = false;
    engine::Ref<engine::ui::Image> LockIcon;
    engine::Ref<engine::Object> notification;
    int emptyActives = 2;
    engine::Ref<engine::Object> background;

protected:
    void Wake() override;

private:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> image;
};

}  // namespace core
