// The small things the character pages share: a cast member's display name, and showing or hiding an object that
// a template may have left out.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core::CastText {

// The cast directory's name for the key ("?" for an unknown one); the key itself while there is no directory.
std::string InGameName(std::string_view key);
void SetActive(const engine::Ref<engine::Object>& object, bool active);

}  // namespace core::CastText
