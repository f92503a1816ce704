// The popup layer: one object kept across scenes that holds the open popups in a stack, shows the top one (and,
// where a popup asks, those beneath it), dims the screen behind them with a shared background, sends "close" to
// the front popup on the back key or a tap on the background, and tells listeners when the first popup comes up
// and when the last one has gone.
//
//     Popup* popup = PopupManager::CreatePopupFromName("PopupInfo", true);
//     ... fill it ...
//     PopupManager::Show(popup);
//     PopupManager::Done(popup, [] { ... });  // the callback runs as the closing starts
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace core {

class Popup;
class PopupBackground;

class PopupManager : public engine::Component {
public:
    static constexpr std::string_view LAYER_TEMPLATE = "PopupsUI";
    static constexpr std::string_view LAYER_FOLDER = "ui";
    static constexpr std::string_view BACKGROUND_CLIP = "PopupBGIn";

    // Creates the layer from its template; the first runner of the process does it.
    static void Initialize();
    static PopupManager* Instance();

    // Builds the popup's template under the layer: from the built-in "Popups/" + name, or through the content
    // lookup as "popups/" + name. Null, with "Popup not found: " + name logged, when there is none.
    static Popup* CreatePopupFromName(std::string_view popupName, bool fromBuild);
    // Opens a popup that was created and filled; a null popup is ignored.
    static void Show(Popup* popup);
    // Closes a popup for good; the callback runs at once, while the popup animates out. A null popup is ignored.
    static void Done(Popup* popup, std::function<void()> onHide = nullptr);
    // Sends "close" to the front popup when it is idle and closes on a background tap; true when it did.
    static bool CloseFront();
    // Something outside the stack (the quest banner) came up or went: listeners treat it like a popup. The hide
    // reports that nothing shows only while no popup shows, and the last popup going reports it only once nothing
    // shown outside is still up.
    static void ShowCallback(Popup* popup);
    static void HideCallback(Popup* popup);
    // A manager exists and has a front popup.
    static bool ShowingPopup();
    // The object name of the front popup, for tools that read the screen; nothing without one.
    static std::optional<std::string> FrontPopupName();

    // The dimmed background is up.
    bool IsShowingPopups() const;
    Popup* FrontPopup() const { return frontPopup.Get(); }
    const std::vector<engine::Ref<Popup>>& ActivePopups() const { return activePopups; }
    engine::Object* OverlayTransform() const { return overlayTransform.Get(); }
    // The front popup's answer to a tap on the background (or the back key).
    void BackgroundClicked();

    // True when the background comes up for the first popup, false when it has gone after the last one.
    engine::Event<bool> OnShowingPopups;

    void Bind(engine::Fields& fields) override;

protected:
    void Wake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Open(Popup& popup);
    void Close(Popup& popup, std::function<void()> onHide);
    void ShowFront();
    void Hide(Popup& popup, std::function<void()> onHide);
    void SortBackground();
    void ShowBackground();
    void FadeBackgroundOut(float exitTime);
    void RaiseShowing(bool showing);
    void Prune();
    // Something shown outside the stack is still up: the layer must stay on for it when the last popup goes.
    bool ShowsOutside();

    engine::Ref<PopupBackground> background;
    engine::Ref<Popup> frontPopup;
    engine::Ref<engine::Object> overlayTransform;
    std::vector<engine::Ref<Popup>> activePopups;
    // What came up outside the stack, oldest first.
    std::vector<engine::Ref<Popup>> shownOutside;
    bool isInstance = false;
};

}  // namespace core
