/*
 * Builds a yes/no popup, fills it and hands it to PopupManager, then turns button tags into the
 * stored callbacks. Show and ShowDebug share Create, which answers "no" itself when no popup can
 * be made. The cost set by SetCost later decides whether "yes" closes the question directly or
 * goes through Pay, which closes it only after the gems are spent.
 */
#include "core/popups/PopupQuestion.h"

#include "core/app/App.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupQuestion>("PopupQuestion");

std::string_view Or(std::string_view text, std::string_view fallback) {
    return text.empty() ? fallback : text;
}

}  // namespace

PopupQuestion* PopupQuestion::Create(const std::function<void()>& onNoCall) {
    auto* popup = dynamic_cast<PopupQuestion*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr && onNoCall) {
        // A question that cannot show is answered "no", so that nothing waits for it.
        onNoCall();
    }
    return popup;
}

PopupQuestion* PopupQuestion::Show(std::string_view titleText, std::string_view bodyText,
                                   std::function<void()> onYesCall, std::function<void()> onNoCall,
                                   std::string_view yesKey, std::string_view noKey, int gemCost, std::string_view tag,
                                   bool translateTitleBody) {
    // Create gets onNoCall by reference and runs it on failure; it is moved into the popup only
    // once there is one.
    PopupQuestion* popup = Create(onNoCall);
    if (popup == nullptr) {
        return nullptr;
    }
    popup->RememberYesWidth();
    DialogText::Set(popup->title, translateTitleBody ? App::T(titleText) : std::string(titleText));
    DialogText::Set(popup->body, translateTitleBody ? App::T(bodyText) : std::string(bodyText));
    DialogText::Set(popup->yes, App::T(Or(yesKey, "yes")));
    DialogText::Set(popup->no, App::T(Or(noKey, "no")));
    popup->onYes = std::move(onYesCall);
    popup->onNo = std::move(onNoCall);
    popup->analyticsTag = std::string(tag);
    // Must follow the label: a price of 20 overwrites the "yes" text set above, while a cost of 0
    // leaves that text alone.
    popup->SetCost(gemCost);
    PopupManager::Show(popup);
    return popup;
}

PopupQuestion* PopupQuestion::ShowDebug(std::string_view titleText, std::string_view bodyText,
                                        std::function<void()> onYesCall, std::function<void()> onNoCall,
                                        std::string_view yesLabel, std::string_view noLabel) {
    PopupQuestion* popup = Create(onNoCall);
    if (popup == nullptr) {
        return nullptr;
    }
    popup->RememberYesWidth();
    DialogText::Set(popup->title, std::string(titleText));
    DialogText::Set(popup->body, std::string(bodyText));
    DialogText::Set(popup->yes, yesLabel.empty() ? App::T("yes") : std::string(yesLabel));
    DialogText::Set(popup->no, noLabel.empty() ? App::T("no") : std::string(noLabel));
    popup->onYes = std::move(onYesCall);
    popup->onNo = std::move(onNoCall);
    popup->analyticsTag.clear();
    popup->SetCost(0);
    // A negative width means that none was remembered, as when the popup has no bgYes. Only the
    // width is restored; the height stays as it is.
    if (popup->bgYes && popup->sizeDeltaXOrig >= 0) {
        engine::Transform& button = popup->bgYes->GetTransform();
        button.SetSizeDelta({popup->sizeDeltaXOrig, button.SizeDelta().y});
    }
    PopupManager::Show(popup);
    return popup;
}

// The initial -1 marks the width as unread. The first call stores it and later calls keep that
// value, even if the button has been resized since.
void PopupQuestion::RememberYesWidth() {
    if (sizeDeltaXOrig < 0 && bgYes) {
        sizeDeltaXOrig = bgYes->GetTransform().SizeDelta().x;
    }
}

void PopupQuestion::SetCost(int gems) {
    cost = gems;
    if (gemIcon) {
        gemIcon->SetActive(gems > 0);
    }
    if (gems > 0) {
        DialogText::Set(yes, Util::NumberToString(gems, false));
    }
}

// The callbacks are passed as copies, so the popup keeps its own. A tag other than "yes" and "no",
// such as the "close" that CloseFront sends, matches no branch and the question stays open.
void PopupQuestion::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "yes" && cost == 0) {
        PopupManager::Done(this, onYes);
    } else if (tag == "yes") {
        Pay();
    } else if (tag == "no") {
        PopupManager::Done(this, onNo);
    }
}

// Without a game nothing is spent and the question stays open.
void PopupQuestion::Pay() {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    // Short of gems, the spend opens the store; the question stays open behind it.
    game->TryConsumeGems(
        cost, analyticsTag,
        [self = engine::Ref<PopupQuestion>(this)] {
            // The popup may be gone by the time the spend succeeds, so the callback holds a
            // reference that it checks instead of a bare pointer.
            if (self) {
                PopupManager::Done(self.Get(), self->onYes);
            }
        },
        nullptr);
}

void PopupQuestion::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("title", title)
        .Add("body", body)
        .Add("yes", yes)
        .Add("no", no)
        .Add("bgYes", bgYes)
        .Add("gemIcon", gemIcon)
        .Add("cost", cost)
        .Add("analyticsTag", analyticsTag);
}

}  // namespace core
