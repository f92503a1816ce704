/*
 * Picks one offer from a parsed catalogue and remembers the choice across runs. LoadJson replaces
 * the catalogue and then restores the stored choice through LoadSelected; IsActive later confirms
 * that choice, or drops it and has SelectOffer look for the next. The catalogue, the selection,
 * the purchasing hooks and the buttons share one state object held by the current World, while the
 * offer's name, its end and the lists of selected and bought names live in preferences.
 */
#include "economy/offers/SpecialOffer.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/BusinessRules.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/offers/SpecialOfferButton.h"
#include "economy/offers/StoredNames.h"
#include "economy/store/IAP.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace core {

namespace {

struct OfferState {
    // Null until a catalogue has been read, which is why each walk over the items first asks
    // HasItems.
    std::unique_ptr<ShopConfig::ShopConfigData> m_data;
    SpecialOffer::Item m_selected;
    SpecialOffer::Products products;
    std::vector<engine::Ref<SpecialOfferButton>> buttons;
};

OfferState& State() {
    return engine::World::Current().State<OfferState>();
}

bool HasItems() {
    const OfferState& state = State();
    return state.m_data != nullptr && !state.m_data->shopItems.empty();
}

bool PurchasingStarted() {
    const SpecialOffer::Products& products = State().products;
    // A hook given through UseProducts decides alone: when it answers false, IAP is not asked.
    if (products.started) {
        return products.started();
    }
    const IAP* iap = IAP::Instance();
    return iap != nullptr && iap->Initialized();
}

bool Sold(std::string_view productId) {
    const SpecialOffer::Products& products = State().products;
    if (products.sells) {
        return products.sells(productId);
    }
    IAP* iap = IAP::Instance();
    return iap != nullptr && iap->GetProduct(productId) != nullptr;
}

std::int64_t StoredEnd() {
    const engine::Preferences* preferences = Device::Preferences();
    // 0 stands for missing preferences as well; Expired takes it as no stored end.
    return preferences != nullptr ? preferences->GetInt(Constants::PREFS_SPECIAL_OFFER_END) : 0;
}

// An offer with a duration lives until its stored end, whatever its window says; any other until its window
// closes.
bool Expired(const ShopConfig::ShopConfigItem& item, std::int64_t now) {
    // With a duration of 3600 chosen at 1000 the stored end is 4600: the offer lives at 4599 and
    // is over at 4600, even if its window closed at 2000. Without a stored end the window decides
    // here too.
    if (item.duration != 0) {
        if (const std::int64_t end = StoredEnd(); end != 0) {
            return now >= end;
        }
    }
    return now < item.start || (item.end != 0 && now >= item.end);
}

bool InWindow(const ShopConfig::ShopConfigItem& item, std::int64_t now) {
    // The start is inside the window and the end is not: with 100 and 200, 199 passes and 200
    // fails. An end of 0 leaves it open.
    return now >= item.start && (item.end == 0 || now < item.end);
}

bool ConditionMet(const std::string& condition) {
    if (condition.empty()) {
        return true;
    }
    Game* game = App::GetGame();
    if (game == nullptr) {
        return BusinessRules::CheckCondition(condition, nullptr, nullptr);
    }
    const PlayerFacts player{game->Payer(), game->Gems(), game->CreationTS(), game->TimeLastPurchase()};
    return BusinessRules::CheckCondition(condition, &player, nullptr);
}

SpecialOffer::Item FirstNamed(std::string_view name) {
    // Callers check HasItems first, since the catalogue is dereferenced here. Of several items
    // with one name, the first in catalogue order is returned.
    for (const auto& [key, item] : State().m_data->shopItems) {
        if (item != nullptr && item->name == name) {
            return item;
        }
    }
    return nullptr;
}

// The catalogue in the store's format: {"uid", "version", "tag", "shopItems": {key: item}, "inapps": [ids]}.
ShopConfig::ShopConfigData ReadCatalogue(const base::Json& json) {
    // LoadJson catches this and logs it as L1. A missing "inapps" or "shopItems" is no failure:
    // that part just keeps its default.
    if (!json.IsObject()) {
        throw std::runtime_error("the catalogue is not a JSON object");
    }
    ShopConfig::ShopConfigData data;
    data.uid = json.GetString("uid");
    data.version = json.GetString("version");
    data.tag = json.GetString("tag");
    if (const base::Json* inapps = json.Find("inapps")) {
        base::JsonRead(*inapps, data.inapps);
    }
    if (const base::Json* items = json.Find("shopItems")) {
        data.shopItems = ShopConfig::ReadItems(*items);
    }
    return data;
}

}  // namespace

void SpecialOffer::LoadJson(std::string_view json) {
    if (json.empty()) {
        return;
    }
    base::JsonError error;
    const std::optional<base::Json> document = base::Json::TryParse(json, &error);
    if (!document) {
        base::Log::Error("L1:" + error.ToString());
        return;
    }
    // Built aside, so that text which cannot be read leaves the present catalogue and selection
    // untouched.
    std::unique_ptr<ShopConfig::ShopConfigData> data;
    try {
        data = std::make_unique<ShopConfig::ShopConfigData>(ReadCatalogue(*document));
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("L1:") + failure.what());
        return;
    }
    try {
        // The restore runs last because it looks the stored name up in the new catalogue. A
        // failure here keeps the old catalogue; one in the restore leaves the new one in place.
        // Both are logged as L2.
        ShopConfig::ApplyKeyDefaults(*data);
        State().m_data = std::move(data);
        LoadSelected();
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("L2:") + failure.what());
    }
}

void SpecialOffer::LoadSelected() {
    OfferState& state = State();
    state.m_selected = nullptr;
    const engine::Preferences* preferences = Device::Preferences();
    const std::string current =
        preferences != nullptr ? preferences->GetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT) : "";
    // Leaving here does not touch the stored name, so a later load that brings items can still
    // restore it, unless it was cleared meanwhile.
    if (current.empty() || !HasItems()) {
        return;
    }
    Item item = FirstNamed(current);
    // The store's products are known only once purchasing has started, which a launch does after this restore:
    // until then an offer is not dropped for want of its product.
    if (item == nullptr || Expired(*item, NetworkTime::NowTS()) || AlreadyPurchased(item->name) ||
        (PurchasingStarted() && !Sold(item->uid))) {
        CleanSelected();
        return;
    }
    state.m_selected = std::move(item);
}

bool SpecialOffer::IsValid(const Item& item) {
    if (item == nullptr || item->uid.empty() || item->name.empty() || !HasItems()) {
        return false;
    }
    // An item kept from an earlier catalogue passes only while the present one still has its uid
    // as a key and its name on an item.
    if (State().m_data->shopItems.Find(item->uid) == nullptr || !ContainsName(item->name)) {
        return false;
    }
    // The condition is not asked again: it matters when an offer is chosen, and a player who stops
    // meeting it keeps the offer.
    return !Expired(*item, NetworkTime::NowTS()) && !AlreadyPurchased(item->name) && Sold(item->uid);
}

bool SpecialOffer::IsActive() {
    if (!PurchasingStarted()) {
        return false;
    }
    OfferState& state = State();
    if (state.m_selected != nullptr && IsValid(state.m_selected)) {
        return true;
    }
    // Cleared first, because SelectOffer leaves the selection as it is when it finds nothing, and
    // the old offer would then count as active.
    CleanSelected();
    SelectOffer();
    return State().m_selected != nullptr;
}

void SpecialOffer::SelectOffer() {
    if (!HasItems()) {
        return;
    }
    const std::int64_t now = NetworkTime::NowTS();
    Item chosen;
    for (const auto& [key, item] : State().m_data->shopItems) {
        // The first item to pass every test wins, so catalogue order is the priority.
        if (InWindow(*item, now) && !AlreadySelected(item->name) && !AlreadyPurchased(item->name) && Sold(item->uid) &&
            ConditionMet(item->condition)) {
            chosen = item;
            break;
        }
    }
    if (chosen == nullptr || chosen->name.empty()) {
        return;
    }
    State().m_selected = chosen;
    engine::Preferences* preferences = Device::Preferences();
    bool stored = preferences != nullptr;
    if (stored) {
        // The offer's time runs from its selection, not from the start of its window.
        if (chosen->duration != 0) {
            preferences->SetInt(Constants::PREFS_SPECIAL_OFFER_END, static_cast<std::int32_t>(now + chosen->duration));
        }
        preferences->SetString(Constants::PREFS_SPECIAL_OFFERS_CURRENT, chosen->name);
        // Append saves the preferences, so it comes last and takes the end and the current name
        // set above along with it.
        stored = StoredNames::Append(Constants::PREFS_SPECIAL_OFFERS_SELECTED, chosen->name);
    }
    if (!stored) {
        // A choice that could not be saved is withdrawn rather than shown with a name and an end
        // that a restart may lose.
        CleanSelected();
    }
}

void SpecialOffer::CleanSelected() {
    // The lists of selected and bought names stay, so a dropped offer is not chosen again.
    State().m_selected = nullptr;
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->DeleteKey(Constants::PREFS_SPECIAL_OFFERS_CURRENT);
        preferences->DeleteKey(Constants::PREFS_SPECIAL_OFFER_END);
        preferences->Save();
    }
}

bool SpecialOffer::AlreadyPurchased(std::string_view name) {
    return StoredNames::Contains(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, name);
}

void SpecialOffer::MarkPurchased(const ShopConfig::ShopConfigItem& item) {
    const Item offer = Find(item.uid);
    // An item that is not in the catalogue, or has another name there, is not noted; one already
    // noted is not listed twice.
    if (offer == nullptr || offer->name.empty() || offer->name != item.name || AlreadyPurchased(offer->name)) {
        return;
    }
    StoredNames::Append(Constants::PREFS_SPECIAL_OFFERS_PURCHASED, offer->name);
}

bool SpecialOffer::AlreadySelected(std::string_view name) {
    return StoredNames::Contains(Constants::PREFS_SPECIAL_OFFERS_SELECTED, name);
}

bool SpecialOffer::ContainsName(std::string_view name) {
    return HasItems() && FirstNamed(name) != nullptr;
}

SpecialOffer::Item SpecialOffer::Find(std::string_view productId) {
    if (!HasItems()) {
        return nullptr;
    }
    const Item* found = State().m_data->shopItems.Find(productId);
    return found != nullptr ? *found : nullptr;
}

SpecialOffer::Item SpecialOffer::GetActiveOffer() {
    // Handed out as it stands, without a check: it may have run out since IsActive last looked.
    return State().m_selected;
}

bool SpecialOffer::PopupSeen() {
    const Item& selected = State().m_selected;
    const engine::Preferences* preferences = Device::Preferences();
    // Only one name is kept, not a list, so the next offer counts as unseen by itself.
    return selected != nullptr && preferences != nullptr &&
           preferences->GetString(Constants::PREFS_SPECIAL_OFFER_POPUP_SEEN) == selected->name;
}

void SpecialOffer::CleanInstance() {
    OfferState& state = State();
    // Only memory is cleared. The stored choice stays for the next LoadJson to restore, and the
    // hooks and buttons are kept.
    state.m_data.reset();
    state.m_selected = nullptr;
}

std::int64_t SpecialOffer::EndOf(const ShopConfig::ShopConfigItem& item) {
    return item.duration != 0 ? StoredEnd() : item.end;
}

void SpecialOffer::UseProducts(Products products) {
    State().products = std::move(products);
}

void SpecialOffer::AddButton(SpecialOfferButton& button) {
    std::vector<engine::Ref<SpecialOfferButton>>& buttons = State().buttons;
    // References that have gone empty are dropped at each addition, so the list does not grow with
    // every button ever shown.
    std::erase_if(buttons, [](const engine::Ref<SpecialOfferButton>& held) { return !held; });
    buttons.emplace_back(button);
}

void SpecialOffer::HideButtons() {
    for (const engine::Ref<SpecialOfferButton>& button : State().buttons) {
        if (button) {
            button->Hide();
        }
    }
}

}  // namespace core
