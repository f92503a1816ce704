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

    // Opens the store popup; nothing, and onClose never runs, when the store is already the front popup or the
    // home store page is open.
    static void Show(std::function<void()> onClose);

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
};

}  // namespace core
