#include "economy/itemshop/ItemTemplate.h"

#include "base/Enum.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ItemTemplate>("ItemTemplate");
}  // namespace

void ItemTemplate::Wake() {
    GatherPictures();
}

void ItemTemplate::GatherPictures() {
    if (gathered || !pictures) {
        return;
    }
    gathered = true;
    // Each picture is named after the kind it shows.
    for (std::size_t i = 0; i < pictures->ChildCount(); ++i) {
        engine::Object& picture = pictures->Child(i);
        if (const auto type = base::EnumFromName<GameItemType>(picture.Name())) {
            itemsImages.push_back({*type, engine::Ref<engine::Object>(&picture)});
        }
    }
}

void ItemTemplate::Setup(GameItemType type, int quantity) {
    // Tiles are often copied from a hidden template and set up before they are shown, and so before they wake.
    GatherPictures();
    for (const ItemImage& entry : itemsImages) {
        if (entry.image) {
            entry.image->SetActive(entry.type == type);
        }
    }
    if (quantityTx) {
        quantityTx->SetText(Util::NumberToString(quantity, false));
    }
}

void ItemTemplate::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("quantityTx", quantityTx).Add("pictures", pictures);
}

}  // namespace core
