/*
 * Fills one day tile from the values its caller passes in, and can be run again on the same tile.
 * Bind names the references that Setup works on; Setup writes the title, rebuilds the prize tiles
 * from the template in items, scales their root and switches the two marks. A missing title,
 * template or root is skipped, and the rest is still set.
 */
#include "economy/daily/DailyPrizeItem.h"

#include <string>

#include "economy/itemshop/ItemTemplate.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<DailyPrizeItem>("DailyPrizeItem");
}  // namespace

void DailyPrizeItem::Setup(std::string_view title, const std::vector<GameItem>& prizes, bool isSelected,
                           bool isClaimed) {
    if (dayTx) {
        dayTx->SetText(std::string(title));
    }
    if (!items.empty() && items.front()) {
        const engine::Ref<ItemTemplate> prizeTemplate = items.front();
        prizeTemplate->GetObject().SetActive(false);
        // A tile set up again starts from its template alone.
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (items[i]) {
                engine::Destroy(items[i]->GetObject());
            }
        }
        // Dropping the destroyed tiles' entries before the loop leaves items with the template
        // plus one tile per prize: three prizes make four entries.
        items.resize(1);
        engine::Object* parent = prizeTemplate->GetObject().Parent();
        for (const GameItem& prize : prizes) {
            ItemTemplate& tile = engine::Instantiate(*prizeTemplate, parent);
            tile.GetObject().SetActive(true);
            tile.Setup(prize.type(), prize.quantity);
            items.emplace_back(tile);
        }
    }
    if (itemListRoot) {
        itemListRoot->GetTransform().SetLocalScale(prizes.size() < 2 ? SINGLE_PRIZE_SCALE : SEVERAL_PRIZES_SCALE);
    }
    engine::SetActive(selected, isSelected);
    engine::SetActive(claimed, isClaimed);
}

void DailyPrizeItem::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("selected", selected)
        .Add("claimed", claimed)
        .Add("dayTx", dayTx)
        .Add("itemListRoot", itemListRoot)
        .Add("items", items);
}

}  // namespace core
