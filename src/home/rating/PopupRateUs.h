// The prompt that asks the player, at the end of an episode, to rate the game: "yes" leads to the store's review,
// "feedback" to the support conversation, and "no" first offers a second chance; only a second "no" stops the
// asking. Closing it unanswered moves the next showing a few episodes further.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"
#include "sdk/ApplicationIdentifier.h"

namespace engine::ui {
class CanvasGroup;
}

namespace sdk {
class Review;
struct TaskResult;
}  // namespace sdk

namespace core {

class PopupRateUs : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupRateUs";
    static constexpr std::string_view STORE_PAGE = "market://details?id=";
    static constexpr std::string_view APPLICATION_IDENTIFIER = sdk::APPLICATION_IDENTIFIER;
    static constexpr float PANEL_FADE_SECONDS = 0.3f;

    // Online, not yet answered for good, and enough episodes finished since the last unanswered close.
    static bool ShouldBeShown();
    // Opens the prompt; onHide runs once it has gone (at once when the template is missing).
    static PopupRateUs* Show(std::function<void()> onHide);

    void Initialize();
    void Yes();
    void No();
    void Feedback();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::function<void()> onHide;
    bool rating = false;
    bool firstNo = true;
    engine::Ref<engine::ui::CanvasGroup> subpanel1;
    engine::Ref<engine::ui::CanvasGroup> subpanel2;
    // A review flow has been prepared and not yet used.
    bool playReviewInfo = false;

protected:
    void OnDestroy() override;

private:
    static sdk::Review* reviewManager();
    void LoadReview();
    void InAppRateCo();
    void CloseUnanswered();
    void Close();
    static void LogReviewError(const sdk::TaskResult& result);

    bool closing = false;
};

}  // namespace core
