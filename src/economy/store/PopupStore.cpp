/*
 * Turns the catalogue's sorted items into tiles under three sections and decides when that
 * happens. Show creates the popup and fills it at once, while the embedded page raises a flag in
 * OnEnable and fills in its next Update. Both go through CreateStore to Fill, which clears the old
 * tiles, makes new ones, hides the sections left empty and lays the column out, in that order. The
 * more-offers button ends in the same Fill with fullMode set, so a fill starts from nothing each
 * time.
 */
#include "economy/store/PopupStore.h"

#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/popups/PopupManager.h"
#include "core/resources/ResourcesEx.h"
#include "core/time/NetworkTime.h"
#include "economy/ads/HomeRewardedAd.h"
#include "economy/ads/HomeWatchAdButton.h"
#include "economy/store/ShopConfig.h"
#include "economy/store/ShopItemAd.h"
#include "economy/store/ShopItemUI.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "home/runner/RunnerLibrary.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupStore>("PopupStore");

// The container two levels above a section's tiles: the store's scrolled column.
engine::Object* Column(const engine::Ref<engine::Object>& section) {
    engine::Object* parent = section ? section->Parent() : nullptr;
    return parent != nullptr ? parent->Parent() : nullptr;
}

// A tile going away leaves the layout at once, though its object lasts to the end of the frame.
void ClearChildren(const engine::Ref<engine::Object>& section) {
    if (!section) {
        return;
    }
    for (const engine::Ref<engine::Object>& child : section->Children()) {
        child->SetActive(false);
        engine::Destroy(*child);
    }
}

// Whether the item may have a tile in this fill; the tile may still fail to be made.
bool Listed(const ShopConfig::ShopConfigItem& item, bool fullMode, std::int64_t now) {
    if (item.hidden || (!fullMode && !item.baseStore) || !item.CheckAvailableAfterPurchases()) {
        return false;
    }
    // The window includes its start and excludes its end: an offer with start 100 and end 200 is
    // listed from 100 to 199. An offer without a name is never listed, and an item that is no
    // offer skips the window here.
    return !item.offer || (!item.name.empty() && now >= item.start && (item.end == 0 || now < item.end));
}

// A section shows its heading only over tiles of its own.
void ShowSection(const engine::Ref<engine::Object>& section) {
    engine::Object* wrapper = section ? section->Parent() : nullptr;
    if (wrapper == nullptr) {
        return;
    }
    bool anyTile = false;
    for (const engine::Ref<engine::Object>& child : section->Children()) {
        // Tiles cleared earlier in the same fill are still children until the frame ends, so
        // inactive or dying ones must not keep the heading up.
        anyTile = anyTile || (child->ActiveSelf() && !child->IsDestroying());
    }
    wrapper->SetActive(anyTile);
}

}  // namespace

bool PopupStore::IsOpen() {
    const PopupManager* popups = PopupManager::Instance();
    const Popup* front = popups != nullptr && popups->IsShowingPopups() ? popups->FrontPopup() : nullptr;
    // A store popup lying under another popup does not count, as only the front one is compared.
    if (front != nullptr && front->GetObject().Name() == TEMPLATE) {
        return true;
    }
    const RunnerLibrary* home = RunnerLibrary::GetInstance();
    return home != nullptr && home->IsStorePageOpen();
}

void PopupStore::Show(std::function<void()> onClose) {
    if (IsOpen()) {
        return;
    }
    auto* popup = dynamic_cast<PopupStore*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // Whoever waits for the store to close goes on as if the player had closed it.
        if (onClose) {
            onClose();
        }
        return;
    }
    popup->onClose = std::move(onClose);
    PopupManager::Show(popup);
    // OnEnable raises the fill flag only when isPopup is false, so a popup has to be filled from
    // here.
    popup->CreateStore();
    Analytics::Send_OpenStore();
}

void PopupStore::OnEnable() {
    Popup::OnEnable();
    // The page's own objects below this one are switched on after it.
    fillOnUpdate = !isPopup;
}

void PopupStore::Update() {
    Popup::Update();
    if (fillOnUpdate) {
        // Lowered before the fill, so that one showing of the page gives one fill.
        fillOnUpdate = false;
        CreateStore();
    }
}

void PopupStore::CreateStore() {
    engine::SetActive(noProductsFound, false);
    Fill(false);
}

void PopupStore::OpenFullStore() {
    StopAllRoutines();
    AudioManager::Play("Ui_Tap_Basic");
    Fill(true);
}

void PopupStore::RefreshUI() {
    if (engine::Object* column = Column(gemsRoot)) {
        engine::ui::RunLayout(*column);
    }
}

void PopupStore::ClearTiles() {
    // The button hangs in the column itself, outside the three sections, so clearing their
    // children would leave it behind and the next fill would add another.
    if (moreOffers) {
        moreOffers->SetActive(false);
        engine::Destroy(*moreOffers);
        moreOffers = nullptr;
    }
    for (const engine::Ref<engine::Object>* section : {&offersRoot, &gemsRoot, &ticketsRoot}) {
        ClearChildren(*section);
    }
}

void PopupStore::Fill(bool fullMode) {
    ClearTiles();
    FillTiles(fullMode);
    for (const engine::Ref<engine::Object>* section : {&offersRoot, &gemsRoot, &ticketsRoot}) {
        ShowSection(*section);
    }
    RefreshUI();
}

void PopupStore::FillTiles(bool fullMode) {
    const ShopConfig* shop = ShopConfig::Instance();
    const std::vector<ShopConfig::Item> items = shop != nullptr ? shop->GetItemList() : std::vector<ShopConfig::Item>();
    // The old tiles are already cleared at this point, so without a connection the sections end up
    // hidden and the notice takes their place.
    if (!App::Internet()) {
        engine::SetActive(noProductsFound, true);
        return;
    }
    AddWatchAdTile();
    const std::int64_t now = NetworkTime::NowTS();
    std::size_t count = 0;
    float delay = 0;
    for (const ShopConfig::Item& item : items) {
        if (!item || !Listed(*item, fullMode, now)) {
            continue;
        }
        if (item->Instance(*this, delay, now)) {
            ++count;
        }
        // The step is spent even when the tile could not be made. Three listed items slide at 0,
        // 0.05 and 0.10, and the more-offers button then gets 0.15.
        delay += TILE_DELAY_STEP;
    }
    base::Log::Info("Store - Total Products Found: " + std::to_string(count));
    // The watch-ad tile is not in the count, so the notice appears even when that tile is the only
    // one made.
    engine::SetActive(noProductsFound, count == 0);
    if (count == 0) {
        return;
    }
    // The comparison is with the whole catalogue, hidden and expired items included: 4 tiles out
    // of 10 items bring the button up.
    if (!fullMode && count < items.size()) {
        AddMoreOffers(delay);
    }
}

void PopupStore::AddWatchAdTile() {
    const engine::Ref<engine::Object>& watchAdButton = HomeWatchAdButton::Button();
    if (!gemsRoot || !HomeRewardedAd::ItemInShop() || !HomeRewardedAd::AdEnabled() || !watchAdButton ||
        !watchAdButton->ActiveInHierarchy()) {
        return;
    }
    const auto tile = App::LoadPrefab(ShopItemAd::TEMPLATE);
    ShopItemAd* ad = tile ? tile->Instantiate(gemsRoot.Get()).GetComponent<ShopItemAd>() : nullptr;
    if (ad == nullptr) {
        base::Log::Error("The watch-ad tile " + std::string(ShopItemAd::TEMPLATE) + " is missing");
        return;
    }
    ad->Initialize(0);
}

void PopupStore::AddMoreOffers(float delay) {
    engine::Object* column = Column(offersRoot);
    const auto button = column != nullptr ? ResourcesEx::LoadTemplate(MORE_OFFERS_TEMPLATE) : nullptr;
    if (!button) {
        base::Log::Error("The more-offers button " + std::string(MORE_OFFERS_TEMPLATE) + " is missing");
        return;
    }
    engine::Object& more = button->Instantiate(column);
    moreOffers = engine::Ref<engine::Object>(more);
    if (auto* tap = more.GetComponentInChildren<engine::ui::Button>()) {
        // The handler keeps a Ref instead of the bare pointer, so that a tap arriving after the
        // popup is gone does nothing. The tap also destroys this very button, through
        // OpenFullStore, Fill and ClearTiles; its object lasts to the end of the frame, long
        // enough for the handler to return.
        engine::Ref<PopupStore> self(this);
        tap->AnswerWith([self] {
            if (self) {
                self->OpenFullStore();
            }
        });
    }
    if (engine::Object* root = more.Find("Root")) {
        ShopItemUI::SlideIn(*root, delay, engine::motion::Ease::OutCubic);
    }
}

void PopupStore::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (Tag(buttonTag) != "close") {
        return;
    }
    // Taken, so that a second close of the same popup calls nobody.
    PopupManager::Done(this, std::exchange(onClose, nullptr));
}

void PopupStore::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("offersRoot", offersRoot)
        .Add("gemsRoot", gemsRoot)
        .Add("ticketsRoot", ticketsRoot)
        .Add("noProductsFound", noProductsFound)
        .Add("isPopup", isPopup);
}

}  // namespace core
