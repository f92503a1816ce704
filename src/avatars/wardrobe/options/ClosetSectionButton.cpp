#include "avatars/wardrobe/options/ClosetSectionButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetSectionButton>("ClosetSectionButton");
}  // namespace

void ClosetSectionButton::Select() {}
void ClosetSectionButton::Deselect() {}
void ClosetSectionButton::CheckShowNewMark() {}
void ClosetSectionButton::Start() {}
void ClosetSectionButton::OnDestroy() {}

void ClosetSectionButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("myImage", myImage)
        .Add("icon", icon)
        .Add("contrast", contrast)
        .Add("m_notification", m_notification)
        .Add("m_section", m_section);
}

}  // namespace core
