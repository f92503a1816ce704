// The store: as a popup opened from anywhere (gems falling short, the currency counters, the home runner, story
// restarts) and as the store page of the home scene, which fills itself whenever it is shown. It lays the
// catalogue out in three sections (offers, gems, tickets), adds the watch-an-ad tile when the home rewarded ad is
// sold there, and switches from the short store to the full one through its more-offers button.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

class PopupStore : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupStore";
    static constexpr std::string_view MORE_OFFERS_TEMPLATE = "StoreItems/moreOffers";
    // Each tile, and the more-offers button after them, starts its slide this much after the one before.
    static constexpr float TILE_DELAY_STEP = 0.05f;

    // Opens the store popup; nothing, and onClose never runs, when the store is already the front popup or the
    // home store page is open.
    static void Show(std::function<void()> onClose);

    // The store popup at the front, or the home store page open.
    static bool IsOpen();

    void CreateStore();
    void OpenFullStore();
    void RefreshUI();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::function<void()> onClose;
    engine::Ref<engine::Object> offersRoot;
    engine::Ref<engine::Object> gemsRoot;
    engine::Ref<engine::Object> ticketsRoot;
    engine::Ref<engine::Object> noProductsFound;
    engine::Ref<engine::Object> moreOffers;
    bool isPopup = true;

protected:
    // The home store page fills itself each time it is shown, once the whole page is active.
    void OnEnable() override;
    void Update() override;

private:
    // Lays the catalogue out: the short store lists only the base-store items, the full store everything on sale.
    void Fill(bool fullMode);
    void FillTiles(bool fullMode);
    void ClearTiles();
    void AddWatchAdTile();
    void AddMoreOffers(float delay);

    bool fillOnUpdate = false;
};

}  // namespace core
