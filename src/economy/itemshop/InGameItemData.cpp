/*
 * Ties a shop cell's picture to its place in the row; both come from the bound scene fields or
 * from Initialize, which replaces the two together.
 */
#include "economy/itemshop/InGameItemData.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<InGameItemData>("InGameItemData");
}  // namespace

void InGameItemData::Initialize(engine::ui::Image* picture, int cellIndex) {
    image = engine::Ref<engine::ui::Image>(picture);
    index = cellIndex;
}

void InGameItemData::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("image", image).Add("index", index);
}

}  // namespace core
