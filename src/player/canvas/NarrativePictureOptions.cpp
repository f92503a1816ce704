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
#include "player/canvas/NarrativeStage.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

constexpr std::string_view IMPORTANT_MARK = "&";
constexpr std::string_view TAP_SOUND = "Ui_Tap_Narrative";
// The chosen picture's screen starts to close before the story goes on.
constexpr double CONTINUE_SECONDS = 0.5;

// Takes the important mark off the front of an option's text (read after the premium mark); whether it was there.
bool TakeImportantMark(std::string& text) {
    if (!text.starts_with(IMPORTANT_MARK)) {
        return false;
    }
    text.erase(0, IMPORTANT_MARK.size());
    return true;
}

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
    const std::size_t count = optionSet.Options.size();
    const std::size_t buttons = optionsButtons.size();
    if (buttons < count) {
        base::Log::Warning(
            "There are more options to present than there are buttons to present them in. This will cause "
            "problems.");
    }
    TransitionFX::Start(TransitionFX::PLAIN);
    if (currentGroup) {
        SetActive(currentGroup->continueItem, false);
    }
    SetActive(clickScreen, false);
    DeactivateOptionButtons();

    waitingForOptionSelection = true;
    // The copies are made beside the choice buttons and move to their pictures when the screen opens.
    engine::Object* column =
        optionsButtons.empty() || !optionsButtons.front() ? nullptr : optionsButtons.front()->GetObject().Parent();
    graphicButtonsOptionsList.clear();
    graphicButtonsPremiumList.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const dialogue::OptionSet::Option& option = optionSet.Options[i];
        OptionMarks marks = ReadOptionMarks(texts[i], option.ID);
        // Past the buttons there is nothing to copy: the option is left out, as on choice buttons, and the
        // important flags stay paired with the copies.
        NarrativeOption* button = ChoiceButton(static_cast<int>(i));
        if (button == nullptr) {
            base::Log::Error("Overflow in Option Numbers {0}", i);
            continue;
        }
        graphicButtonsPremiumList.push_back(TakeImportantMark(marks.text));
        button->Setup(marks.price, marks.tier, marks.buysTriedOutfit);
        auto& copy = engine::Instantiate(*button, column);
        graphicButtonsOptionsList.emplace_back(&copy);
        copy.Setup(marks.price, marks.tier, marks.buysTriedOutfit);
        const int index = static_cast<int>(i);
        copy.SetClickable(
            [this, index, purchaseKey = PurchaseKey(option.ID)] { OnGraphicButtonSelectionClick(index, purchaseKey); });
        copy.SetupCallback(onOptionSelected, option);
        // The label is never shown (the picture is the label), but the autosave records the choice by its words.
        copy.SetText(GetTextByGenre(ReplaceVars(marks.text, false)));
        copy.RawText = std::string(base::Trim(marks.text));
    }
    graphicButtonsManager = GraphicButtonsManager::Show(graphicButtonsTemplate, graphicButtonsOptionsList,
                                                        graphicButtonsPremiumList, [] { TransitionFX::Stop(); });
    if (!graphicButtonsManager) {
        ShowPicturesAsButtons(optionSet);
        co_return;
    }
    // Options beyond the pictures are left out: their copies would never show.
    for (const engine::Ref<NarrativeOption>& copy : graphicButtonsOptionsList) {
        if (copy && copy->GetObject().Parent() == column) {
            engine::Destroy(copy->GetObject());
        }
    }
}

void NarrativeCanvas::ShowPicturesAsButtons(const dialogue::OptionSet& optionSet) {
    base::Log::Warning("The picture choice " + graphicButtonsTemplate + " is missing: its options show as buttons");
    TransitionFX::Stop();
    graphicButtons = false;
    // The choice buttons were set up with each option's price and tier already: the tiers are taken only once.
    for (std::size_t i = 0; i < graphicButtonsOptionsList.size(); ++i) {
        NarrativeOption* button = ChoiceButton(static_cast<int>(i));
        NarrativeOption* copy = graphicButtonsOptionsList[i].Get();
        if (button == nullptr || copy == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        button->SetupCallback(copy->cb_selectOption, copy->cb_optionString);
        button->SetText(GetTextByGenre(ReplaceVars(copy->RawText, false)));
        button->SetClickable([this, index, purchaseKey = PurchaseKey(optionSet.Options[i].ID)] {
            OnSelectionClick(index, purchaseKey);
        });
        button->GetObject().SetActive(true);
        engine::Destroy(copy->GetObject());
    }
    graphicButtonsOptionsList.clear();
    graphicButtonsPremiumList.clear();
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
        StartRoutine(CR_ClickContinueGraphicButton(index));
        return;
    }
    base::Log::Info("OnGraphicButtonSelection EXEC Priced, ClickRun:" + std::to_string(index));
    const std::string tag = ChoiceIdentifier(index);
    if (Constants::VERBOSE()) {
        base::Log::Info("--- analyticsTag(GraphicButton): " + tag);
    }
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
    StartRoutine(CR_ClickContinueGraphicButton(index));
    if (Game* game = App::GetGame()) {
        game->SetOptionPurchased(sharedParams.bookKey, sharedParams.volumeID, sharedParams.volumeEID, purchaseKey);
        game->Save(false, true);
    }
    AnalyticsChoiceSelection(index, price);
}

engine::Routine NarrativeCanvas::CR_ClickContinueGraphicButton(int index) {
    NarrativeOption* option = PictureCopy(index);
    if (option == nullptr) {
        base::Log::Error("No picture {0} to confirm", index);
        co_return;
    }
    base::Log::Info("Selected option {0}: {1}", index, option->RawText);
    OnSelectedOption(index, *option);
    // Taken now: the copy goes with its screen.
    std::function<void(int)> selectOption = option->cb_selectOption;
    const int optionID = option->cb_optionString.ID;
    Close();
    co_await engine::Seconds(CONTINUE_SECONDS);
    DeactivateOptionButtons();
    waitingForOptionSelection = false;
    if (selectOption) {
        ContinueGuarded([&selectOption, optionID] { selectOption(optionID); });
    }
}

void NarrativeCanvas::Close() {
    if (graphicButtonsManager) {
        graphicButtonsManager->Close();
    }
    graphicButtons = false;
}

}  // namespace core
