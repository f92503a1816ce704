#include "economy/itemshop/ItemTemplate.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ItemTemplate>("ItemTemplate");
}  // namespace

void ItemTemplate::Setup(GameItemType, int) {}

void ItemTemplate::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("quantityTx", quantityTx);
}

}  // namespace core
