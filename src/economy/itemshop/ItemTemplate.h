// The tile of one reward item: the picture of its kind and its quantity. The reward overlay and the daily prizes
// show their items with it.
#pragma once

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

class ItemTemplate : public engine::Component {
public:
    struct ItemImage {
        GameItemType type = GameItemType::gems;
        engine::Ref<engine::Object> image;
    };

    // Shows exactly the pictures of that kind, and the quantity with thousands separators.
    void Setup(GameItemType type, int quantity);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> quantityTx;
    // The parent of the pictures, each named after the kind it shows ("gems", "shoes"...); they make itemsImages.
    engine::Ref<engine::Object> pictures;
    std::vector<ItemImage> itemsImages;

protected:
    void Wake() override;

private:
    void GatherPictures();

    bool gathered = false;
};

}  // namespace core
