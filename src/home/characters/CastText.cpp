#include "home/characters/CastText.h"

#include "avatars/cast/Marovans.h"
#include "engine/scene/Object.h"

namespace core::CastText {

std::string InGameName(std::string_view key) {
    const Marovans* cast = Marovans::Instance();
    return cast != nullptr ? cast->GetInGameName(key) : std::string(key);
}

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace core::CastText
