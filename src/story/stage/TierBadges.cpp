#include "story/stage/TierBadges.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/Text.h"
#include "engine/scene/Object.h"

namespace core {

namespace {

struct TierBadge {
    std::string_view tier;
    std::size_t badge;
};
// The tier letters and the place of their badge; the default badge stands for an empty or unknown tier.
constexpr std::size_t DEFAULT_BADGE = 1;
constexpr TierBadge TIER_BADGES[] = {{"E", 0}, {"C", 2}, {"B", 3}, {"A", 4}};

std::size_t BadgeFor(std::string_view tier) {
    const std::string upper = base::ToUpper(tier);
    const auto known = std::find_if(std::begin(TIER_BADGES), std::end(TIER_BADGES),
                                    [&](const TierBadge& entry) { return entry.tier == upper; });
    return known != std::end(TIER_BADGES) ? known->badge : DEFAULT_BADGE;
}

}  // namespace

void TierBadges::Show(std::optional<std::string_view> tier) const {
    const std::optional<std::size_t> shown = tier ? std::optional(BadgeFor(*tier)) : std::nullopt;
    for (std::size_t i = 0; i < badges.size(); ++i) {
        if (badges[i] != nullptr && *badges[i]) {
            (*badges[i])->SetActive(shown == i);
        }
    }
}

}  // namespace core
