// Option sets shown somewhere other than the column of choice buttons (the villa map, the picture screen): the
// set comes up under the screen fade, each choice button is set up and copied for the screen to host, and when the
// screen cannot be shown the set falls back to the choice buttons themselves.
#include <string>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

constexpr std::string_view IMPORTANT_MARK = "&";

}  // namespace

void NarrativeCanvas::BeginCopiedOptionSet(std::size_t count) {
    if (optionsButtons.size() < count) {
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
}

NarrativeCanvas::OptionMarks NarrativeCanvas::ReadCopiedOptionMarks(std::string_view text, int optionID,
                                                                    bool purchaseCheck) {
    OptionMarks marks = ReadOptionMarks(text, optionID, purchaseCheck);
    // Read after the premium mark; further on in the text an "&" is only a word.
    if (marks.text.starts_with(IMPORTANT_MARK)) {
        marks.text.erase(0, IMPORTANT_MARK.size());
        marks.important = true;
    }
    return marks;
}

NarrativeOption* NarrativeCanvas::CopyChoiceButton(std::size_t index, const OptionMarks& marks, bool buysTriedOutfit,
                                                   const std::function<void(int)>& onOptionSelected,
                                                   const dialogue::OptionSet::Option& option) {
    NarrativeOption* button = ChoiceButton(static_cast<int>(index));
    if (button == nullptr) {
        return nullptr;
    }
    // The copies are made beside the first button, whichever screen then takes them.
    const NarrativeOption* first = ChoiceButton(0);
    engine::Object* column = (first != nullptr ? first : button)->GetObject().Parent();
    // The button itself is set up alike: it shows the option should the screen not come.
    const std::string label = GetTextByGenre(ReplaceVars(marks.text, false));
    button->Setup(marks.price, marks.tier, buysTriedOutfit);
    button->SetupCallback(onOptionSelected, option);
    button->SetText(label);
    NarrativeOption& copy = engine::Instantiate(*button, column);
    copy.Setup(marks.price, marks.tier, buysTriedOutfit);
    copy.SetupCallback(onOptionSelected, option);
    copy.SetText(label);
    return &copy;
}

void NarrativeCanvas::ShowCopiesAsButtons(std::vector<engine::Ref<NarrativeOption>>& copies, bool rememberPurchases) {
    // The fade would stay up over a set nobody could choose from: the set shows on the choice buttons instead, at
    // the prices already worked out (the tiers are taken only once), and covers the player's speech when long.
    TransitionFX::Stop();
    HidePlayerSpeechUnderOptions(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        NarrativeOption* button = ChoiceButton(static_cast<int>(i));
        NarrativeOption* copy = copies[i].Get();
        if (copy != nullptr) {
            engine::Destroy(copy->GetObject());
        }
        if (button == nullptr || copy == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        std::string purchaseKey = rememberPurchases ? PurchaseKey(button->cb_optionString.ID) : std::string();
        button->SetClickable(
            [this, index, purchaseKey = std::move(purchaseKey)] { OnSelectionClick(index, purchaseKey); });
        button->GetObject().SetActive(true);
    }
    copies.clear();
}

}  // namespace core
