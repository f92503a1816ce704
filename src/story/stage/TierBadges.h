// The five tier badges of a premium option, worn alike by the choice button and by a picture of a picture choice:
// the tier letter (any case) picks one, "E" cheap, "C" expensive, "B" expensive plus and "A" the most expensive;
// an empty or unknown tier shows the default badge, and a free option shows none.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

struct TierBadges {
    // Cheap, default, expensive, expensive plus and most expensive, in that order.
    std::array<const engine::Ref<engine::Object>*, 5> badges;

    // Shows exactly the badge of that tier; no tier hides them all.
    void Show(std::optional<std::string_view> tier) const;
};

}  // namespace core
