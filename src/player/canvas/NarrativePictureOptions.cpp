// Option sets shown as a picture choice: the "graphicButtons" command asks for one, the next option set is set up
// on copies of the choice buttons that the book's picture screen hosts over its pictures, a tap selects a picture
// and its confirm or checkout button completes the choice, paying its gems first when it has a price.
#include <exception>
#include <utility>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

constexpr std::string_view TAP_SOUND = "Ui_Tap_Narrative";
// The chosen picture's screen starts to close before the story goes on.
constexpr double CONTINUE_SECONDS = 0.5;

}  // namespace

void NarrativeCanvas::Command_GraphicButtons(const OptionalWords& words) {
    // A replay answers the option set itself, as choice buttons, and like a live picture set it takes no set
    // ordinal.
    if (InReplay()) {
        replayedSetUncounted = true;
        return;
    }
    graphicButtonsTemplate =
        words && !words->empty() ? words->front() : std::string(GraphicButtonsManager::DEFAULT_TEMPLATE);
    base::Log::Info("<color=orange><b>GRAPHICS BUTTONS</b></color> " + graphicButtonsTemplate);
    graphicButtons = true;
}

engine::Routine NarrativeCanvas::CR_GraphicButtons(dialogue::OptionSet optionSet, std::vector<std::string> texts,
                                                   std::function<void(int)> onOptionSelected) {
    BeginCopiedOptionSet(optionSet.Options.size());
    graphicButtonsOptionsList.clear();
    graphicButtonsPremiumList.clear();
    for (std::size_t i = 0; i < optionSet.Options.size(); ++i) {
        const dialogue::OptionSet::Option& option = optionSet.Options[i];
        const OptionMarks marks = ReadCopiedOptionMarks(texts[i], option.ID, true);
        // Past the buttons there is nothing to copy: the option is left out, as on choice buttons, and the
        // important flags stay paired with the copies.
        if (i >= optionsButtons.size()) {
            base::Log::Error("Overflow in Option Numbers {0}", i);
            continue;
        }
        NarrativeOption* copy = CopyChoiceButton(i, marks, marks.buysTriedOutfit, onOptionSelected, option);
        graphicButtonsOptionsList.emplace_back(copy);
        graphicButtonsPremiumList.push_back(marks.important);
        if (copy == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        copy->SetClickable(
            [this, index, purchaseKey = PurchaseKey(option.ID)] { OnGraphicButtonSelectionClick(index, purchaseKey); });
        // The label is never shown (the picture is the label), but the autosave records the choice by its words.
        copy->RawText = std::string(base::Trim(marks.text));
    }
    graphicButtonsManager = GraphicButtonsManager::Show(graphicButtonsTemplate, graphicButtonsOptionsList,
                                                        graphicButtonsPremiumList, [] { TransitionFX::Stop(); });
    if (!graphicButtonsManager) {
        base::Log::Warning("The picture choice " + graphicButtonsTemplate + " is missing: its options show as buttons");
        graphicButtons = false;
        graphicButtonsPremiumList.clear();
        ShowCopiesAsButtons(graphicButtonsOptionsList, true);
        co_return;
    }
    // Options beyond the pictures are left out: their copies would never show.
    const NarrativeOption* first = ChoiceButton(0);
    const engine::Object* column = first != nullptr ? first->GetObject().Parent() : nullptr;
    for (const engine::Ref<NarrativeOption>& copy : graphicButtonsOptionsList) {
        if (copy && copy->GetObject().Parent() == column) {
            engine::Destroy(copy->GetObject());
        }
    }
}

NarrativeOption* NarrativeCanvas::PictureCopy(int index) const {
    if (index < 0 || index >= static_cast<int>(graphicButtonsOptionsList.size())) {
        return nullptr;
    }
    return graphicButtonsOptionsList[static_cast<std::size_t>(index)].Get();
}

void NarrativeCanvas::OnGraphicButtonSelectionClick(int index, std::string purchaseKey) {
    if (!graphicButtonsManager || graphicButtonsManager->IsClosed()) {
        return;
    }
    base::Log::Info("GraphicButton.Define:{0} {1}", index, purchaseKey);
    graphicButtonsManager->SetSelected(index, [this, index, purchaseKey] { ConfirmPicture(index, purchaseKey); });
}

void NarrativeCanvas::ConfirmPicture(int index, const std::string& purchaseKey) {
    GraphicButtonsManager* screen = graphicButtonsManager.Get();
    if (screen == nullptr || screen->IsProcessing) {
        return;
    }
    screen->IsProcessing = true;
    AudioManager::Play(TAP_SOUND);
    const NarrativeOption* option = PictureCopy(index);
    if (option == nullptr) {
        base::Log::Error("No picture {0} to choose", index);
        screen->IsProcessing = false;
        return;
    }
    const int price = option->Price;
    if (price <= 0) {
        base::Log::Info("OnGraphicButtonSelection EXEC Free, ClickRun:" + std::to_string(index));
        AnalyticsChoiceSelection(index, 0);
        if (option->IsPurchasingTryOutfit()) {
            ApplyTryOutfit(price);
        }
        StartRoutine(CR_ClickContinueGraphicButton(index));
        return;
    }
    base::Log::Info("OnGraphicButtonSelection EXEC Priced, ClickRun:" + std::to_string(index));
    const std::string tag = SpendTag(*option, index);
    Constants::LogVerbose("--- analyticsTag(GraphicButton): " + tag);
    Game* game = App::GetGame();
    if (game == nullptr) {
        base::Log::Error("No profile to pay picture {0} with", index);
        screen->IsProcessing = false;
        return;
    }
    // The store may be opened first and close long after: by then the story or its screen may be gone.
    engine::Ref<NarrativeCanvas> self(this);
    engine::Ref<GraphicButtonsManager> shown(screen);
    game->TryConsumeGems(
        price, tag,
        [self, index, price, purchaseKey] {
            if (self) {
                self->OnPicturePaid(index, price, purchaseKey);
            }
        },
        // Not enough gems even after the store: the pictures stay up and the player may choose again.
        [shown] {
            if (shown) {
                shown->IsProcessing = false;
            }
        });
}

void NarrativeCanvas::OnPicturePaid(int index, int price, const std::string& purchaseKey) {
    // Kept before the confirmation closes the screen with its copies.
    KeepPaidOption(PictureCopy(index), price, purchaseKey);
    StartRoutine(CR_ClickContinueGraphicButton(index));
    AnalyticsChoiceSelection(index, price);
}

engine::Routine NarrativeCanvas::CR_ClickContinueGraphicButton(int index) {
    NarrativeOption* option = PictureCopy(index);
    if (option == nullptr) {
        base::Log::Error("No picture {0} to confirm", index);
        co_return;
    }
    // Taken now: the copy goes with its screen.
    const ChosenOption chosen = ConfirmChoice(index, *option);
    Close();
    co_await engine::Seconds(CONTINUE_SECONDS);
    ContinueWithChoice(chosen);
}

void NarrativeCanvas::Close() {
    if (graphicButtonsManager) {
        graphicButtonsManager->Close();
    }
    graphicButtons = false;
}

}  // namespace core
