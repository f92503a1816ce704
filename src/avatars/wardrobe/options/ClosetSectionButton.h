// One button of the wardrobe's section bar, with the mark that something new waits in its section.
#pragma once

#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Image;
}

namespace core {

class ClosetSectionButton : public engine::Component {
public:
    void Select();
    void Deselect();
    void CheckShowNewMark();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> myImage;
    engine::Ref<engine::ui::Image> icon;
    engine::Color contrast;
    engine::Ref<engine::Object> m_notification;
    ClosetSection m_section = ClosetSection::hair;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription unlockChange;
    engine::Subscription itemSeen;
};

}  // namespace core
