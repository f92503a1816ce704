/*
 * Shows the active special offer and sees its purchase through. Show stores the offer in the popup
 * and calls Fill, which builds the texts and one cell per item other than gems. Once the popup is
 * in, OnShowed notes the offer as seen and starts the countdown. The buy button subscribes to the
 * purchase event and leaves the popup open until OnPurchase closes it; another button, or the end
 * of the countdown, closes it without a purchase.
 */
#include "economy/offers/PopupSpecialOffer.h"

#include <exception>

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "economy/offers/SpecialOffer.h"
#include "economy/offers/StoredNames.h"
#include "economy/store/IAP.h"
#include "economy/store/ShopItemUI_PackItem.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupSpecialOffer>("PopupSpecialOffer");

constexpr std::string_view BUY_TAG = "buy";
constexpr std::string_view DISCOUNT_SUFFIX = "\nOFF!";
constexpr double COUNTDOWN_STEP_SECONDS = 1;

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

void PopupSpecialOffer::Show(std::function<void()> onHide) {
    ShopConfig::Item offer = SpecialOffer::GetActiveOffer();
    if (offer == nullptr) {
        SpecialOffer::HideButtons();
        return;
    }
    auto* popup = dynamic_cast<PopupSpecialOffer*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return;
    }
    // Fill reads data without a null check, so the offer has to be set first.
    popup->data = std::move(offer);
    popup->onHide = std::move(onHide);
    popup->Fill();
    PopupManager::Show(popup);
}

void PopupSpecialOffer::Fill() {
    // The pictures are gathered before the cells are made, because each cell is handed this popup
    // and getSprite answers from this map. If two icons share a type, the later one wins.
    iconsDic.clear();
    engine::ui::SpriteLibrary* library = engine::ui::SpriteLibrary::CurrentOrNull();
    for (const StoreIcon& icon : icons) {
        iconsDic[static_cast<GameItemType>(icon.type)] = library != nullptr ? library->Get(icon.sprite) : nullptr;
    }
    IAP* iap = IAP::Instance();
    SetText(m_price, iap != nullptr ? iap->GetLocalizedText(data->uid) : std::string());
    // A discount of "50%" reads "50%" with "OFF!" on the line below. For an empty discount the
    // suffix is still written, but the badge is hidden.
    SetText(m_discount, data->discount + std::string(DISCOUNT_SUFFIX));
    engine::SetActive(discountBadge, !data->discount.empty());
    const GameItem* gems = data->FindItem(GameItemType::gems);
    engine::SetActive(gemsRow, gems != nullptr);
    if (gems != nullptr) {
        SetText(m_gemsQuantity, Util::NumberToString(gems->quantity, false));
    }
    // The template itself stays hidden and serves only as the source of the copies made in
    // AddPackCell.
    engine::SetActive(m_itemTemplate, false);
    for (const GameItem& item : data->content) {
        const GameItemType type = item.type();
        if (type == GameItemType::none || type == GameItemType::gems) {
            continue;
        }
        // The catch sits inside the loop, so an item that throws is logged and the items after it
        // still get their cells.
        try {
            AddPackCell(item);
        } catch (const std::exception& failure) {
            base::Log::Warning(std::string("Error in the shop config:\n") + failure.what());
        }
    }
    engine::SetActive(timer, SpecialOffer::HasCountdown(*data));
    // The time left shows from the first frame; the countdown takes over once the popup is in.
    if (const std::int64_t end = SpecialOffer::EndOf(*data); end != 0) {
        std::string left;
        NetworkTime::SecondsTo(end, &left, true, true, false);
        SetText(m_timer, left);
    }
}

void PopupSpecialOffer::AddPackCell(const GameItem& item) {
    if (!m_itemTemplate) {
        return;
    }
    ShopItemUI_PackItem& cell = engine::Instantiate(*m_itemTemplate, m_itemRoot ? m_itemRoot.Get() : nullptr);
    // The copy is made from a template that Fill has hidden, so it is switched on explicitly.
    cell.GetObject().SetActive(true);
    cell.Setup(item, this);
}

const engine::ui::Sprite* PopupSpecialOffer::getSprite(GameItemType type) const {
    const auto found = iconsDic.find(type);
    // Null can mean two things: no icon for the type, or an icon whose picture was not there when
    // Fill ran.
    return found != iconsDic.end() ? found->second.get() : nullptr;
}

void PopupSpecialOffer::ShowPopup() {
    // A call while the popup is already in or on its way in does nothing, so the opening does not
    // start twice.
    if (GetState() != State::Hidden && GetState() != State::AnimatingOut) {
        return;
    }
    Popup::ShowPopup();
}

void PopupSpecialOffer::OnShowed() {
    Popup::OnShowed();
    if (data == nullptr) {
        return;
    }
    if (engine::Preferences* preferences = Device::Preferences()) {
        // This holds a single name, so a newly seen offer replaces the one before, unlike the
        // growing list of purchased offers.
        preferences->SetString(Constants::PREFS_SPECIAL_OFFER_POPUP_SEEN, data->name);
        preferences->Save();
    }
    if (const std::int64_t end = SpecialOffer::EndOf(*data); end != 0) {
        StartRoutine(CR_Countdown(end));
    }
}

engine::Routine PopupSpecialOffer::CR_Countdown(std::int64_t end) {
    while (true) {
        std::string text;
        const std::int64_t left = NetworkTime::SecondsTo(end, &text, true, true, false);
        // The text is written before the check, so the last value is on screen when the popup
        // closes. An offer already over by the first pass closes at once.
        SetText(m_timer, text);
        if (left <= 0) {
            PopupManager::Done(this);
            co_return;
        }
        co_await engine::Seconds(COUNTDOWN_STEP_SECONDS);
    }
}

void PopupSpecialOffer::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (Tag(buttonTag) != BUY_TAG) {
        Unsubscribe();
        // Of the ways this class closes the popup, only this one passes onHide along.
        PopupManager::Done(this, onHide);
        return;
    }
    if (ShopConfig* shop = ShopConfig::Instance()) {
        shop->SetLastItemPurchased(data);
    }
    // Dropping the earlier subscription keeps a repeated tap on buy from running OnPurchase twice.
    // The new one is made before the purchase starts, so even an immediate event is caught.
    Unsubscribe();
    purchaseSubscription = IAP::onPurchase().Subscribe(*this, [this] { OnPurchase(); });
    if (IAP* iap = IAP::Instance()) {
        iap->DoBuyConsumableAsync(data->uid);
    }
}

void PopupSpecialOffer::OnPurchase() {
    Unsubscribe();
    // The grant has noted the offer already when the purchase was this one.
    if (!SpecialOffer::AlreadyPurchased(data->name)) {
        StoredNames::Append(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, data->name);
    }
    PopupManager::Done(this);
}

void PopupSpecialOffer::Unsubscribe() {
    if (purchaseSubscription) {
        IAP::onPurchase().Unsubscribe(purchaseSubscription);
        purchaseSubscription = {};
    }
}

void PopupSpecialOffer::OnDestroy() {
    // The countdown can close the popup with a purchase subscription still held, so it is released
    // here too.
    Unsubscribe();
    Popup::OnDestroy();
}

void PopupSpecialOffer::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("m_price", m_price)
        .Add("m_discount", m_discount)
        .Add("discountBadge", discountBadge)
        .Add("m_timer", m_timer)
        .Add("m_gemsQuantity", m_gemsQuantity)
        .Add("gemsRow", gemsRow)
        .Add("m_itemTemplate", m_itemTemplate)
        .Add("m_itemRoot", m_itemRoot)
        .Add("timer", timer)
        .Add("icons", icons);
}

}  // namespace core
