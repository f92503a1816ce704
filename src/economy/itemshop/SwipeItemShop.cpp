#include "economy/itemshop/SwipeItemShop.h"

#include "economy/itemshop/InGameShopManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<SwipeItemShop>("SwipeItemShop");
}  // namespace

void SwipeItemShop::Inititalize(InGameShopManager*) {}
void SwipeItemShop::SelectNewItem(int, bool) {}
void SwipeItemShop::CloseSelect(int, std::function<void()>) {}
void SwipeItemShop::Update() {}

void SwipeItemShop::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("sensitivity", sensitivity)
        .Add("scrollBar", scrollBar)
        .Add("scrollRect", scrollRect)
        .Add("backColor", backColor);
}

}  // namespace core
