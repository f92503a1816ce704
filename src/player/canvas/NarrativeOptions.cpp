// Option sets and choices: the column of choice buttons that appears one button after the other, the premium
// marks and the gem price of a choice, its purchase, the record of the choice in the autosave and its reports,
// and the pause before the dialogue goes on along the chosen branch.
#include <algorithm>
#include <exception>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"

namespace core {

namespace {

constexpr std::string_view TRY_OUTFIT_MARK = "*TRYOUTFIT*";
constexpr std::string_view PREMIUM_MARK = "*";
constexpr std::string_view TAP_SOUND = "Ui_Tap_Narrative";
constexpr std::string_view OUTFIT_TAG_PREFIX = "NARRATIVE_";
constexpr std::string_view IDLE_EXPRESSION = "idle";

// Buttons of a short set come in at a slower pace than those of a long one.
constexpr std::size_t FEW_OPTIONS = 3;
// With three options the column is complete after 2 × 0.15 = 0.30 s, with four after 3 × 0.075 =
// 0.225 s; the first button never waits.
constexpr double FEW_OPTIONS_STAGGER_SECONDS = 0.15;
constexpr double MANY_OPTIONS_STAGGER_SECONDS = 0.075;
// Past this many options the column covers the player's speech.
constexpr std::size_t OPTIONS_BESIDE_PLAYER_TEXT = 4;
// The chosen button's exit plays out before the story goes on.
constexpr double CONFIRM_SECONDS = 1.25;

// The first time a player chooses, each of the first three choices of the introduction is a step of its own.
struct FirstTimeChoice {
    // Compared for equality with the profile's landmark, so a choice made at a landmark that is
    // not in the table sends no step.
    int landmark;
    FTUE_Steps step;
};
constexpr FirstTimeChoice FIRST_TIME_CHOICES[] = {
    {19, FTUE_Steps::STEP_020_CHOOSE_ANSWER3},
    {17, FTUE_Steps::STEP_018_CHOOSE_ANSWER2},
    {14, FTUE_Steps::STEP_015_CHOOSE_ANSWER},
};

}  // namespace

// Collects the texts up front, since the provider is not handed on to the routines, and then
// starts the one routine that fits the kind of set. The routine pairs texts[i] with Options[i] by
// position alone.
void NarrativeCanvas::RunOptions(const dialogue::OptionSet& optionSet,
                                 dialogue::ILineLocalisationProvider& localisationProvider,
                                 std::function<void(int)> onOptionSelected) {
    std::vector<std::string> texts;
    texts.reserve(optionSet.Options.size());
    for (const dialogue::OptionSet::Option& option : optionSet.Options) {
        std::optional<std::string> text = localisationProvider.GetLocalisedTextForLine(option.Line);
        if (!text) {
            base::Log::Warning("The option " + option.Line.ID + " has no text in any string table");
        }
        // An option without text still takes its place with an empty string; skipping it would
        // give each later option the text of its neighbour.
        texts.push_back(text.value_or(""));
    }
    // The villa wins when both flags are set. GetOption tests them in the same order, so a click
    // is resolved in the kind of set that was started here; change the two together.
    if (openVilla) {
        StartRoutine(CR_DoRunVillaOptions(optionSet, std::move(texts), std::move(onOptionSelected)));
    } else if (graphicButtons) {
        StartRoutine(CR_GraphicButtons(optionSet, std::move(texts), std::move(onOptionSelected)));
    } else {
        StartRoutine(CR_DoRunOptions(optionSet, std::move(texts), std::move(onOptionSelected)));
    }
}

// The set, the texts and the callback are taken by value because the routine is suspended between
// buttons and goes on after RunOptions has returned; a reference to the caller's set could dangle
// by then.
engine::Routine NarrativeCanvas::CR_DoRunOptions(dialogue::OptionSet optionSet, std::vector<std::string> texts,
                                                 std::function<void(int)> onOptionSelected) {
    const std::size_t count = optionSet.Options.size();
    const std::size_t buttons = optionsButtons.size();
    // Map and picture sets take no ordinal, also when a replay answers them as choice buttons.
    if (!std::exchange(replayedSetUncounted, false)) {
        // The exchange clears the flag as it reads it, so just one set goes uncounted. Counting
        // comes before the replay check below, so a replayed set moves the ordinal on as well.
        CountOptionSet();
    }
    if (buttons < count) {
        base::Log::Warning(
            "There are more options to present than there are buttons to present them in. This will cause "
            "problems.");
    }
    if (currentGroup) {
        SetActive(currentGroup->continueItem, false);
    }
    SetActive(clickScreen, false);
    DeactivateOptionButtons();
    // Tested after the buttons and the click screen are switched off, so a replayed set leaves no
    // button of an earlier set in view.
    if (RuntimeProgress_IsPlayingOptions(optionSet, onOptionSelected)) {
        // A replayed set still takes its tiers, so that the premium options after it keep their prices.
        for (std::size_t i = 0; i < count; ++i) {
            // The result is dropped on purpose: the call is made for the tier it removes from
            // currentOptionPrices.
            ReadOptionMarks(texts[i], optionSet.Options[i].ID);
        }
        waitingForOptionSelection = false;
        co_return;
    }

    waitingForOptionSelection = true;
    HidePlayerSpeechUnderOptions(count);
    const double stagger = count <= FEW_OPTIONS ? FEW_OPTIONS_STAGGER_SECONDS : MANY_OPTIONS_STAGGER_SECONDS;
    for (std::size_t i = 0; i < count; ++i) {
        const dialogue::OptionSet::Option& option = optionSet.Options[i];
        // Read before the overflow check, so an option without a button still takes its tier. With
        // four buttons and six options, options 4 and 5 are read, logged and skipped, with no wait
        // for them.
        const OptionMarks marks = ReadOptionMarks(texts[i], option.ID);
        if (i >= buttons) {
            base::Log::Error("Overflow in Option Numbers {0}", i);
            continue;
        }
        if (NarrativeOption* button = optionsButtons[i].Get()) {
            button->Setup(marks.price, marks.tier, marks.buysTriedOutfit);
            button->SetupCallback(onOptionSelected, option);
            // Shown but not yet answering: a tap while the column comes in does nothing.
            button->SetClickable([] {});
            button->SetText(GetTextByGenre(ReplaceVars(marks.text, false)));
        }
        if (i > 0) {
            co_await engine::Seconds(stagger);
        }
        // Looked up afresh because the button may have been destroyed during the wait; a pointer
        // kept from before it could dangle.
        if (NarrativeOption* button = optionsButtons[i].Get()) {
            button->GetObject().SetActive(true);
        }
    }
    // Clicks are opened only once the whole column is up. Each handler keeps its own index and a
    // purchase key built now, so a later change of currentOptionGroup does not alter the key of a
    // set already on screen.
    for (std::size_t j = 0; j < std::min(count, buttons); ++j) {
        if (NarrativeOption* button = optionsButtons[j].Get()) {
            const int index = static_cast<int>(j);
            button->SetClickable([this, index, purchaseKey = PurchaseKey(optionSet.Options[j].ID)] {
                OnSelectionClick(index, purchaseKey);
            });
        }
    }
}

// Strips the mark from the text, works out the price and takes a tier for a premium option.
// Because it consumes currentOptionPrices, it must run once per option and in the order of the
// set: for "Go", "*Buy", "*Stay" with tiers A and B, "Go" takes none, "*Buy" takes A and "*Stay"
// takes B. With purchaseCheck false, an option already bought is priced again.
NarrativeCanvas::OptionMarks NarrativeCanvas::ReadOptionMarks(std::string_view text, int optionID, bool purchaseCheck) {
    OptionMarks marks;
    // This mark begins with the premium mark, so it has to be tested first; otherwise the option
    // would be read as a premium one labelled "TRYOUTFIT*...".
    if (text.starts_with(TRY_OUTFIT_MARK)) {
        // Priced as the outfit being tried on, nothing when it is owned; it takes no tier.
        marks.text = std::string(base::Trim(text.substr(TRY_OUTFIT_MARK.size())));
        marks.buysTriedOutfit = true;
        marks.price = GetTryOutfitPrice();
        return marks;
    }
    if (!text.starts_with(PREMIUM_MARK)) {
        marks.text = std::string(text);
        return marks;
    }
    // "*Run" becomes "Run", while a lone "*" is kept as the label instead of leaving it empty, and
    // still counts as premium. Only one star is removed and, unlike an outfit's text, the rest is
    // not trimmed.
    marks.text = std::string(text.size() > 1 ? text.substr(PREMIUM_MARK.size()) : text);
    Game* game = App::GetGame();
    // Without a profile the option counts as not bought and gets its price.
    const bool bought = purchaseCheck && game != nullptr &&
                        game->HasPurchasedOption(sharedParams.bookKey, sharedParams.volumeID, sharedParams.volumeEID,
                                                 PurchaseKey(optionID));
    const bool tiered = currentOptionPrices && !currentOptionPrices->empty();
    if (!bought) {
        // The front tier is copied here, because it is moved out of the queue further down. With
        // no tiers left, the price is asked for with an empty list.
        const std::vector<std::string> head =
            tiered ? std::vector{currentOptionPrices->front()} : std::vector<std::string>{};
        marks.price = Config::PremiumOptionPrice(head);
    }
    // A bought choice still takes its tier, so that the choices after it keep theirs.
    if (tiered) {
        marks.tier = std::move(currentOptionPrices->front());
        currentOptionPrices->pop_front();
    }
    return marks;
}

// Group "g7" and option 3 give "g7_3". The same key is used to store a purchase and to look it up,
// so another format would no longer match purchases already stored and would charge for them
// again.
std::string NarrativeCanvas::PurchaseKey(int optionID) const {
    return currentOptionGroup + "_" + std::to_string(optionID);
}

// Numbers the sets within a run of the same node, starting at 1: sets in nodes A, A, B, A get 1,
// 2, 1, 1. Returning to a node starts over, since only the last node is remembered.
// ChoiceIdentifier and the choice report use the number.
void NarrativeCanvas::CountOptionSet() {
    const std::string node = vrellRunner ? vrellRunner->CurrentNodeName().value_or("") : std::string();
    if (lastNode == node) {
        ++group;
    } else {
        lastNode = node;
        group = 1;
    }
}

// Goes through the whole column, not just the buttons of the last set, so nothing stays visible
// from a longer set before it.
void NarrativeCanvas::DeactivateOptionButtons() {
    for (const engine::Ref<NarrativeOption>& button : optionsButtons) {
        if (button) {
            button->GetObject().SetActive(false);
        }
    }
}

// Four options leave the speech in place, five hide it.
void NarrativeCanvas::HidePlayerSpeechUnderOptions(std::size_t count) {
    if (count > OPTIONS_BESIDE_PLAYER_TEXT && groupPlayer) {
        groupPlayer->ShowText(false);
        groupPlayer->ShowThinkingBubble(false);
    }
}

void NarrativeCanvas::OnSelectionClick(int index, std::string purchaseKey) {
    ChooseOption(index, std::move(purchaseKey), nullptr);
}

// A free choice is confirmed at once, a priced one only after the gems have been taken. onChosen
// may be empty; it is called only when the choice goes through, not when the button or the profile
// is missing or the payment fails.
void NarrativeCanvas::ChooseOption(int index, std::string purchaseKey, Completion onChosen) {
    SendChoiceFirstTimeStep();
    AudioManager::Play(TAP_SOUND);
    // The choice button is asked even when the set is shown as copies: CopyChoiceButton gives the
    // button the same price and outfit flag as its copy.
    NarrativeOption* option = ChoiceButton(index);
    if (option == nullptr) {
        base::Log::Error("No choice button {0} to choose", index);
        return;
    }
    const int price = option->Price;
    // Covers free options, premium ones already bought and an outfit already owned. The outfit is
    // still put on, though nothing is paid.
    if (price <= 0) {
        AnalyticsChoiceSelection(index, 0);
        if (option->IsPurchasingTryOutfit()) {
            ApplyTryOutfit(price);
        }
        StartRoutine(CR_ClickSelectionOK(index));
        if (onChosen) {
            onChosen();
        }
        return;
    }
    const std::string tag = SpendTag(*option, index);
    Constants::LogVerbose("--- analyticsTag: " + tag);
    Game* game = App::GetGame();
    if (game == nullptr) {
        base::Log::Error("No profile to pay choice {0} with", index);
        return;
    }
    // The store may be opened first and close long after: by then the story may be gone.
    engine::Ref<NarrativeCanvas> self(this);
    // Price and key are captured by value, so the purchase is recorded and reported with what was
    // charged, whatever the button holds by the time the payment ends.
    game->TryConsumeGems(
        price, tag,
        [self, index, price, purchaseKey = std::move(purchaseKey), onChosen = std::move(onChosen)] {
            if (self) {
                self->OnOptionPaid(index, price, purchaseKey);
                if (onChosen) {
                    onChosen();
                }
            }
        },
        // Not enough gems even after the store: the options stay up and the player may choose again.
        [] {});
}

void NarrativeCanvas::OnOptionPaid(int index, int price, const std::string& purchaseKey) {
    StartRoutine(CR_ClickSelectionOK(index));
    KeepPaidOption(ChoiceButton(index), price, purchaseKey);
    AnalyticsChoiceSelection(index, price);
}

// An outfit named "red" is tagged "NARRATIVE_red". Any other option, or an outfit without a name,
// gets the choice identifier, which can be empty.
std::string NarrativeCanvas::SpendTag(const NarrativeOption& option, int index) {
    return option.IsPurchasingTryOutfit() && !tryOutFitDress.empty() ? std::string(OUTFIT_TAG_PREFIX) + tryOutFitDress
                                                                     : ChoiceIdentifier(index);
}

// An outfit is applied instead of being recorded as a bought option. Anything else, also when the
// button is gone, is stored under the key that ReadOptionMarks looks up, so the option costs
// nothing the next time it is read.
void NarrativeCanvas::KeepPaidOption(const NarrativeOption* option, int price, const std::string& purchaseKey) {
    if (option != nullptr && option->IsPurchasingTryOutfit()) {
        ApplyTryOutfit(price);
        return;
    }
    if (Game* game = App::GetGame()) {
        game->SetOptionPurchased(sharedParams.bookKey, sharedParams.volumeID, sharedParams.volumeEID, purchaseKey);
        game->Save(false, true);
    }
}

void NarrativeCanvas::SendChoiceFirstTimeStep() {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    const int landmark = game->FTUE_Landmark();
    for (const FirstTimeChoice& choice : FIRST_TIME_CHOICES) {
        if (landmark == choice.landmark) {
            Analytics::Send_FTUE(choice.step);
            return;
        }
    }
}

// Uses GetOption, not ChoiceButton, so on the villa or picture screen it is the hosted copy that
// gets confirmed.
engine::Routine NarrativeCanvas::CR_ClickSelectionOK(int index) {
    NarrativeOption* option = GetOption(index);
    if (option == nullptr) {
        base::Log::Error("No option {0} to confirm", index);
        co_return;
    }
    // Taken now: the button only has to show its exit meanwhile.
    const ChosenOption chosen = ConfirmChoice(index, *option);
    co_await engine::Seconds(CONFIRM_SECONDS);
    ContinueWithChoice(chosen);
}

// Returns the callback and the ID by value, so nothing after the pause needs the button, which may
// be set up again or destroyed meanwhile.
NarrativeCanvas::ChosenOption NarrativeCanvas::ConfirmChoice(int index, NarrativeOption& option) {
    base::Log::Info("Selected option {0}: {1}", index, option.RawText);
    OnSelectedOption(index, option);
    return {option.cb_selectOption, option.cb_optionString.ID};
}

// The buttons are hidden and the flag cleared before the callback, because going on with the story
// may bring up the next set; done afterwards, these steps would hide that set and end its wait.
void NarrativeCanvas::ContinueWithChoice(const ChosenOption& chosen) {
    DeactivateOptionButtons();
    waitingForOptionSelection = false;
    if (chosen.selectOption) {
        ContinueGuarded([&chosen] { chosen.selectOption(chosen.optionID); });
    }
}

// Records and autosaves the choice, then plays the exits and sets the player's expression. Saving
// and expression have a try block each, so a failure in either is logged and the story still goes
// on.
void NarrativeCanvas::OnSelectedOption(int index, NarrativeOption& option) {
    try {
        const std::string label = option.Text ? option.Text->GetText() : std::string();
        // Progress is registered under the line's ID and the label as displayed, not under the
        // option ID that the callback receives.
        runtimeProgress.OnRegisterRuntimeProgress(option.cb_optionString.Line.ID, label, index, CurrentStageCast());
        runtimeProgress.RuntimeProgress_Save(RuntimeProgress::GetAutoSaveName());
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("The choice was not autosaved: ") + exception.what());
    }
    // Stays false when the option is a villa or picture copy: no button matches it, so all of them
    // play the exit of an option not chosen, and the player's speech and expression are left
    // alone.
    bool isChoiceButton = false;
    for (const engine::Ref<NarrativeOption>& button : optionsButtons) {
        if (button) {
            const bool chosen = button.Get() == &option;
            isChoiceButton = isChoiceButton || chosen;
            button->PlayExitAnim(chosen);
            button->DisableClickable();
        }
    }
    if (!isChoiceButton || !groupPlayer) {
        return;
    }
    try {
        const TalkHeader header = ParseMarovanTalkHeader(option.PlayerTag);
        groupPlayer->ShowTalk(false);
        // A tag that names no expression puts the player back to "idle".
        groupPlayer->SetMarovanExpression(header.expression.value_or(std::string(IDLE_EXPRESSION)), header.thinking);
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("The player's expression for the choice was not set: ") + exception.what());
    }
}

// Book 3, volume 1, episode 4 and index 0 give "S03_V01_E04_CHOICE00001_", followed by the option
// group or, without one, by node and ordinal, as in "Market_group_2". With neither group nor node
// the result is empty, which callers take as having no identifier.
std::string NarrativeCanvas::ChoiceIdentifier(int index) {
    const std::optional<std::string> node = vrellRunner ? vrellRunner->CurrentNodeName() : std::nullopt;
    if (currentOptionGroup.empty() && !node) {
        return {};
    }
    std::string identifier = base::Format("S{0:00}_V{1:00}_E{2:00}_CHOICE{3:00000}_", sharedParams.bookID,
                                          sharedParams.volumeIDSV2, sharedParams.episodeInVol, index + 1);
    if (!currentOptionGroup.empty()) {
        return identifier + currentOptionGroup;
    }
    return identifier + base::Format("{0}_group_{1}", *node, group);
}

// Villa choices are not reported. Spent gems are sent only for a price above zero, and the
// AppsFlyer events need an identifier, while the analytics event goes out without one. Choices are
// reported counting from 1.
void NarrativeCanvas::AnalyticsChoiceSelection(int index, int price) {
    if (openVilla) {
        return;
    }
    const std::string identifier = ChoiceIdentifier(index);
    if (price > 0 && !identifier.empty()) {
        AppsFlyerWrapper::Send_ChoiceGemsSpent(identifier, price);
    }
    const std::string node = vrellRunner ? vrellRunner->CurrentNodeName().value_or("") : std::string();
    Analytics::Send_SelectChoice(node, group, currentOptionGroup, index + 1, sharedParams.variant, price);
    if (!identifier.empty()) {
        AppsFlyerWrapper::Send_ChoiceSelected(identifier);
    }
}

NarrativeOption* NarrativeCanvas::GetOption(int index) {
    if (openVilla) {
        return VillaCopy(index);
    }
    if (graphicButtons) {
        return PictureCopy(index);
    }
    return ChoiceButton(index);
}

// Null for an index outside the column and for a button that no longer exists, so callers have to
// check. The negative test comes before the cast, which would turn -1 into a huge index.
NarrativeOption* NarrativeCanvas::ChoiceButton(int index) const {
    if (index < 0 || index >= static_cast<int>(optionsButtons.size())) {
        return nullptr;
    }
    return optionsButtons[static_cast<std::size_t>(index)].Get();
}

}  // namespace core
