// The data-sharing options of the legal terms: a switch for the terms of service, the privacy policy, e-mail,
// personalised ads, data collection and the sale of personal information. Continue needs both legal switches on;
// it stores the options, where the services read them at their next start, and accepts the terms. The player may
// quit the game from here instead.
#pragma once

#include <functional>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Toggle;
}

namespace core {

class PopupTC;

class PopupOptionsTC : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupOptionsTC";

    // Opens the options with the legal switches set from the acceptance and the others from the stored options;
    // onClose is the terms popup's, run after Continue. Null when the template is missing.
    static PopupOptionsTC* Show(std::function<void()> onClose, engine::Ref<PopupTC> popupTC);

    // Continue is blocked unless both legal switches are on; the template runs this on every switch's change.
    void OnUpdateToggles();
    void OnContinue();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::function<void()> onClose;
    engine::Ref<PopupTC> popupTC;
    engine::Ref<engine::ui::Toggle> toggleTS;
    engine::Ref<engine::ui::Toggle> togglePRIVACY;
    engine::Ref<engine::ui::Toggle> toggleEMAIL;
    engine::Ref<engine::ui::Toggle> toggleADS;
    engine::Ref<engine::ui::Toggle> toggleDATA;
    engine::Ref<engine::ui::Toggle> toggleSELLINFO;
    engine::Ref<engine::Object> blockedContinue;

protected:
    void OnDestroy() override;

private:
    void Fill();
    void StoreOptions() const;

    bool closing = false;
};

}  // namespace core
