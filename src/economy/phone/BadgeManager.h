// A numeric badge: how many quests can be claimed, how many inbox messages wait, or the sum on the phone's icon.
// Hidden at 0; when the count grows it punches, plays its sound and sparkles.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core {

enum class BadgeType : std::int32_t {
    unknown = 0,
    myMobile = 1,
    quest_daily = 2,
    quest_general = 3,
    news = 4,
    inbox = 5
};

constexpr auto EnumNames(BadgeType) {
    return std::to_array<base::EnumEntry<BadgeType>>({
        {BadgeType::unknown, "unknown"},
        {BadgeType::myMobile, "myMobile"},
        {BadgeType::quest_daily, "quest_daily"},
        {BadgeType::quest_general, "quest_general"},
        {BadgeType::news, "news"},
        {BadgeType::inbox, "inbox"},
    });
}

class badgeManager : public engine::Component {
public:
    static constexpr std::string_view SOUND_GROWN = "quest_done";

    // How many the type counts now; 0 for what counts nothing, and whenever counting fails.
    static int Get(BadgeType type);
    // Shows the badge's count, or hides it at 0.
    void Refresh(bool animated);
    // Shows a count: a count that grew punches, sounds and sparkles when animated.
    void Show(int count, bool animated);

    void Bind(engine::Fields& fields) override;

    BadgeType badge = BadgeType::unknown;
    engine::Ref<engine::Object> root;
    engine::Ref<engine::ui::Text> counterTx;
    int currentValue = 0;
    engine::Ref<engine::Object> particleTemplate;

protected:
    void OnEnable() override;

private:
    void Celebrate();
};

}  // namespace core
