// One reward of a quest or inbox tile: the item's picture and "x" + quantity, or no number for a wardrobe piece.
#pragma once

#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class QuestRewardItem : public engine::Component {
public:
    void Setup(const GameItem& item);
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> closetIcon;
    engine::Ref<engine::ui::Text> quantityTx;
};

}  // namespace core
