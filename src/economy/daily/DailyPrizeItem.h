// One day of the daily-prize calendar: its title, a tile for each prize, and the marks of the day to claim and of
// the days already claimed.
#pragma once

#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
}

namespace core {

class ItemTemplate;

class DailyPrizeItem : public engine::Component {
public:
    // The prize tiles shrink to fit a day that gives more than one.
    static constexpr float SINGLE_PRIZE_SCALE = 0.75f;
    static constexpr float SEVERAL_PRIZES_SCALE = 0.65f;

    void Setup(std::string_view title, const std::vector<GameItem>& prizes, bool isSelected, bool isClaimed);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> selected;
    engine::Ref<engine::Object> claimed;
    engine::Ref<engine::ui::Text> dayTx;
    engine::Ref<engine::Object> itemListRoot;
    // The prize tiles; the first is the hidden template of the others.
    std::vector<engine::Ref<ItemTemplate>> items;
};

}  // namespace core
