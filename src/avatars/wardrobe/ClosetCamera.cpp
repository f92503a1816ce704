#include "avatars/wardrobe/ClosetCamera.h"

#include "engine/motion/Animation.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetCamera>("ClosetCamera");
}  // namespace

void ClosetCamera::SectionSelected(ClosetSection) {}
bool ClosetCamera::isCloseViewSection(ClosetSection) {
    return false;
}
void ClosetCamera::Wake() {}
void ClosetCamera::Start() {}

void ClosetCamera::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("zoom", zoom)
        .Add("isCloset", isCloset)
        .Add("easeTime", easeTime)
        .Add("zoomInValue", zoomInValue)
        .Add("zoomInPos", zoomInPos)
        .Add("zoomOutValue", zoomOutValue)
        .Add("zoomOutPos", zoomOutPos);
}

}  // namespace core
