// The popup that plays a chain of rewarded ads and pays each one through the reward overlay: it offers the next
// ad's gems, plays the ad, pays it when it was watched to its end and then offers the next one of the chain, until
// the chain, the day's cap or the supply of ads runs out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
}

namespace core {

class PopupWatchAd : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupWatchAd";
    static constexpr std::string_view ERROR_TITLE = "Error";
    static constexpr std::string_view ERROR_BODY = "Sorry, an error has occurred. Please try again later.";
    // How long a paid ad waits for the next one to load before the chain ends.
    static constexpr double NEXT_AD_PATIENCE = 3;
    static constexpr double NEXT_AD_POLL = 0.2;

    // Opens the popup at the first ad of the chain. The callback is not used.
    static void Show(std::function<void()> callback = {});
    // Raised whenever the popup closes (also when it cannot open, so that nothing waits for it).
    static engine::Event<>& OnHide();

    // Sets the popup up at the first ad of the chain.
    void Initialize();
    bool CallingAd() const { return _callingAd; }

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    // The next ad's gems, "x5".
    engine::Ref<engine::ui::Text> _reward;
    // The dialog itself, which steps aside while the reward overlay shows a watched ad's gems.
    engine::Ref<engine::Object> panel;

private:
    void ShowReward();
    void ShowPanel(bool shown);
    void Watch();
    void Close();
    void Unsubscribe();
    void OnFailedToDisplay();
    void OnDismissed();
    void OnViewed();
    engine::Routine CR_RewardClosed();

    int _adNumber = 1;
    bool _callingAd = false;
    bool closing = false;
    engine::Subscription failedToDisplay;
    engine::Subscription dismissed;
    engine::Subscription viewed;
};

}  // namespace core
