// One tile of the store: the quantities of a pack, its price (a discounted price with the regular one crossed out),
// its badge, a countdown to the end of a discount or an offer, and the tap that buys it. A tile slides in from the
// right after its delay, so that a freshly filled store deals its tiles one after another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/store/ShopConfig.h"
#include "engine/motion/Ease.h"
#include "engine/motion/EaseField.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

// What a tile shows of its price at one moment.
struct ShopPriceState {
    // The discounted price is on sale.
    bool forSale = false;
    // The product the tile sells: the discount's while it is on sale, the item's own otherwise.
    std::string uid;
    // The regular price, crossed out beside the discounted one.
    bool showRegularPrice = false;
    bool showCountdown = false;
};

class ShopItemUI : public engine::Component {
public:
    // Where a tile's moving part starts, and how long it takes to reach its place.
    static constexpr float SLIDE_FROM_X = 700;
    static constexpr float SLIDE_SECONDS = 0.25f;

    // The price state of an item at now, given the names of the offers already bought (joined by ",").
    static ShopPriceState PriceState(const ShopConfig::ShopConfigItem& item, std::int64_t now,
                                     std::string_view offersPurchased);
    // Puts the object at SLIDE_FROM_X and moves it to 0 after the delay.
    static void SlideIn(engine::Object& moving, float delay, engine::motion::Ease ease);

    void Setup(ShopConfig::Item item, float delay, std::int64_t now);
    void UpdateQuantities();
    void CustomItem(std::int64_t now);
    void OnPurchase();
    void OnPurchaseEvent();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> _root;
    engine::motion::Ease _ease = engine::motion::Ease::OutCubic;
    engine::Ref<engine::ui::Text> _gemsQuantity;
    engine::Ref<engine::ui::Text> _ticketsQuantity;
    engine::Ref<engine::ui::Text> _quantityOrig;
    engine::Ref<engine::ui::Text> _info;
    engine::Ref<engine::ui::Text> _price;
    engine::Ref<engine::ui::Text> _priceOrig;
    engine::Ref<engine::ui::Text> _timer;
    engine::Ref<engine::Object> _mostPopular;
    engine::Ref<engine::Object> _bestOffer;
    engine::Ref<engine::ui::Button> _button;

    ShopConfig::Item _item;
    bool _forSale = false;
    std::string _uid;

protected:
    // A tile hidden under another popup stops its countdown; shown again, it counts on.
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine CR_Countdown();
    void StartCountdown();
    void StopListening();

    engine::Subscription purchaseListener;
    engine::RoutineHandle countdown;
    bool countingDown = false;
};

}  // namespace core
