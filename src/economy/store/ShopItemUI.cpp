/*
 * Fills a store tile from a catalogue item and sells the product whose price it shows. Setup
 * stores the item, then CustomItem asks PriceState which product applies and keeps it in _uid,
 * which both the price text and OnPurchase use. The countdown is a routine that StartCountdown
 * restarts whenever the price state is applied or the tile is enabled. Buying a discounted item
 * leaves a listener behind, which applies the price state again after a purchase event.
 */
#include "economy/store/ShopItemUI.h"

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "economy/store/IAP.h"
#include "engine/host/Preferences.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ShopItemUI>("ShopItemUI");

constexpr std::string_view MOST_POPULAR = "most_popular";
constexpr std::string_view BEST_OFFER = "best_offer";

// Without preferences the list is empty, so no offer counts as bought.
std::string OffersPurchased() {
    const engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr ? preferences->GetString(Constants::PREFS_OFFERS_PURCHASED) : std::string();
}

std::string LocalizedPrice(std::string_view productId) {
    IAP* iap = IAP::Instance();
    return iap != nullptr ? iap->GetLocalizedText(productId) : std::string();
}

// Shows the text with its content, or hides it.
void ShowText(const engine::Ref<engine::ui::Text>& text, bool shown, std::string content = {}) {
    if (!text) {
        return;
    }
    text->GetObject().SetActive(shown);
    if (shown) {
        text->SetText(std::move(content));
    }
}

}  // namespace

ShopPriceState ShopItemUI::PriceState(const ShopConfig::ShopConfigItem& item, std::int64_t now,
                                      std::string_view offersPurchased) {
    ShopPriceState state;
    // The start is included and the end is not: with start 100 and end 200, a discount is on at
    // 100 and 199 but off at 200. An end of 0 means no end. A name found in the purchased list
    // turns the discount off.
    state.forSale = !item.offer && !item.name.empty() && !item.newpriceid.empty() && now >= item.start &&
                    (item.end == 0 || now < item.end) && offersPurchased.find(item.name) == std::string_view::npos;
    state.uid = state.forSale ? item.newpriceid : item.uid;
    state.showRegularPrice = state.forSale;
    // An offer with an end counts down even though it is never forSale; a plain item does so only
    // during its discount.
    state.showCountdown = item.end != 0 && (state.forSale || item.offer);
    return state;
}

void ShopItemUI::SlideIn(engine::Object& moving, float delay, engine::motion::Ease ease) {
    engine::Transform& transform = moving.GetTransform();
    // Only x changes, so the layout's y and z survive. The jump to the start happens at once, and
    // the tile waits there through the delay.
    engine::Vec3 position = transform.LocalPosition();
    position.x = SLIDE_FROM_X;
    transform.SetLocalPosition(position);
    engine::motion::Tween::LocalX(moving, 0, SLIDE_SECONDS).SetDelay(delay).SetEase(ease);
}

void ShopItemUI::Setup(ShopConfig::Item item, float delay, std::int64_t now) {
    if (_button) {
        engine::Ref<ShopItemUI> self(this);
        _button->AnswerWith([self] {
            if (self) {
                self->OnPurchase();
            }
        });
    }
    // CustomItem and UpdateQuantities read the stored item, so it is set before they run; with a
    // null item the tap handler stays in place but OnPurchase returns early.
    _item = std::move(item);
    if (!_item) {
        return;
    }
    UpdateQuantities();
    CustomItem(now);
    engine::SetActive(_mostPopular, _item->badge == MOST_POPULAR);
    engine::SetActive(_bestOffer, _item->badge == BEST_OFFER);
    ShowText(_quantityOrig, _item->quantityOrig > 0, Util::NumberToString(_item->quantityOrig, false));
    ShowText(_info, !_item->info.empty(), _item->info);
    if (_root) {
        SlideIn(*_root, delay, _ease);
    }
}

void ShopItemUI::UpdateQuantities() {
    if (!_item) {
        return;
    }
    for (const GameItem& content : _item->content) {
        const GameItemType type = content.type();
        // Types other than gems and lives get an empty reference and are skipped. The conditional
        // yields a temporary, which the const reference keeps alive for this pass. If two entries
        // share a type, the later quantity is the one left showing.
        const engine::Ref<engine::ui::Text>& text = type == GameItemType::gems    ? _gemsQuantity
                                                    : type == GameItemType::lives ? _ticketsQuantity
                                                                                  : engine::Ref<engine::ui::Text>();
        if (text) {
            text->SetText(Util::NumberToString(content.quantity, false));
        }
    }
}

void ShopItemUI::CustomItem(std::int64_t now) {
    if (!_item) {
        return;
    }
    const ShopPriceState state = PriceState(*_item, now, OffersPurchased());
    _forSale = state.forSale;
    _uid = state.uid;
    // The crossed-out price comes from the item's own uid, while _price below uses _uid, which is
    // the discount's product during a sale.
    ShowText(_priceOrig, state.showRegularPrice, LocalizedPrice(_item->uid));
    if (_timer) {
        if (engine::Object* parent = _timer->GetObject().Parent()) {
            parent->SetActive(state.showCountdown);
        }
        // StartCountdown reads this flag, so it is set first; a false value also stops a countdown
        // already running.
        countingDown = state.showCountdown;
        StartCountdown();
    }
    if (_price) {
        _price->SetText(LocalizedPrice(_uid));
    }
}

void ShopItemUI::StartCountdown() {
    if (countdown) {
        StopRoutine(countdown);
        countdown = {};
    }
    // An inactive tile starts no routine, but countingDown stays set, so OnEnable can start it
    // later.
    if (countingDown && IsActiveAndEnabled()) {
        countdown = StartRoutine(CR_Countdown());
    }
}

void ShopItemUI::OnEnable() {
    StartCountdown();
}

engine::Routine ShopItemUI::CR_Countdown() {
    while (_item && _timer) {
        std::string text;
        const std::int64_t left = NetworkTime::SecondsTo(_item->end, &text, true, true, false);
        // The remaining time is worked out afresh from the item's end on each pass, so a late step
        // or a spell hidden adds no drift.
        if (left <= 0) {
            // Cleared so that enabling the tile again does not restart a finished countdown.
            countingDown = false;
            if (engine::Object* parent = _timer->GetObject().Parent()) {
                parent->SetActive(false);
            }
            co_return;
        }
        _timer->SetText(text);
        co_await engine::Seconds(1);
    }
}

void ShopItemUI::OnPurchase() {
    if (!_item) {
        return;
    }
    Analytics::Send_StoreTapProduct(_uid);
    // A tap repeated before any purchase event would otherwise leave two listeners.
    StopListening();
    // Only a discounted tile changes its price once bought, so only it listens; subscribing before
    // the purchase starts means an early event is not missed.
    if (_forSale) {
        engine::Ref<ShopItemUI> self(this);
        purchaseListener = IAP::onPurchase().Subscribe(*this, [self] {
            if (self) {
                self->OnPurchaseEvent();
            }
        });
    }
    if (ShopConfig* shop = ShopConfig::Instance()) {
        shop->SetLastItemPurchased(_item);
    }
    if (IAP* iap = IAP::Instance()) {
        iap->DoBuyConsumableAsync(_uid);
    } else {
        base::Log::Warning(IAP::logHeaderError() + "IAP purchases not initialized yet");
    }
}

void ShopItemUI::OnPurchaseEvent() {
    StopListening();
    // The purchased offers are read again here: once they include this item's name, the tile
    // returns to the regular product and price.
    CustomItem(NetworkTime::NowTS());
}

void ShopItemUI::StopListening() {
    if (purchaseListener) {
        IAP::onPurchase().Unsubscribe(purchaseListener);
        purchaseListener = {};
    }
}

void ShopItemUI::OnDestroy() {
    StopListening();
}

void ShopItemUI::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_root", _root)
        .Add("_ease", _ease)
        .Add("_gemsQuantity", _gemsQuantity)
        .Add("_ticketsQuantity", _ticketsQuantity)
        .Add("_quantityOrig", _quantityOrig)
        .Add("_info", _info)
        .Add("_price", _price)
        .Add("_priceOrig", _priceOrig)
        .Add("_timer", _timer)
        .Add("_mostPopular", _mostPopular)
        .Add("_bestOffer", _bestOffer)
        .Add("_button", _button);
}

}  // namespace core
