// Option sets shown as pins on the villa map: each choice button is set up and copied, the copies go onto the map
// under the fade, and a chosen pin is paid for like a choice button before the map closes and the villa mode ends.
#include <string>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/villa/OpenVillaManager.h"

namespace core {

namespace {

constexpr std::string_view IMPORTANT_MARK = "&";
// The copies come onto the map one by one under the fade, at the same pace for any number of pins.
constexpr double VILLA_STAGGER_SECONDS = 0.15;

// Takes the important mark off the start of a text (after the premium mark, which is already gone).
bool TakeImportantMark(std::string& text) {
    if (!text.starts_with(IMPORTANT_MARK)) {
        return false;
    }
    text.erase(0, IMPORTANT_MARK.size());
    return true;
}

}  // namespace

engine::Routine NarrativeCanvas::CR_DoRunVillaOptions(dialogue::OptionSet optionSet, std::vector<std::string> texts,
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
    villaOptionsButtonsList.clear();
    villaOptionsImportantList.clear();
    engine::Object* column = buttons > 0 && optionsButtons[0] ? optionsButtons[0]->GetObject().Parent() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const dialogue::OptionSet::Option& option = optionSet.Options[i];
        OptionMarks marks = ReadOptionMarks(texts[i], option.ID, false);
        const bool important = TakeImportantMark(marks.text);
        if (i >= buttons) {
            base::Log::Error("Overflow in Option Numbers {0}", i);
            continue;
        }
        villaOptionsImportantList.push_back(important);
        NarrativeOption* button = optionsButtons[i].Get();
        if (button == nullptr) {
            villaOptionsButtonsList.emplace_back(nullptr);
            continue;
        }
        button->Setup(marks.price, marks.tier, false);
        NarrativeOption& copy = engine::Instantiate(*button, column);
        villaOptionsButtonsList.emplace_back(&copy);
        copy.Setup(marks.price, marks.tier, false);
        const int index = static_cast<int>(i);
        copy.SetClickable([this, index] { OnSelectionVillaClick(index); });
        copy.SetText(GetTextByGenre(ReplaceVars(marks.text, false)));
        copy.SetupCallback(onOptionSelected, option);
        if (i > 0) {
            co_await engine::Seconds(VILLA_STAGGER_SECONDS);
        }
    }
    const OpenVillaManager* map = OpenVillaManager::Show(
        villaOptionsButtonsList, villaOptionsImportantList, villaTime, villaTutorial, [] { TransitionFX::Stop(); },
        openCasa);
    if (map == nullptr) {
        ShowVillaAsButtons(optionSet);
    }
}

void NarrativeCanvas::ShowVillaAsButtons(const dialogue::OptionSet& optionSet) {
    // Without any map the fade would stay up over a set nobody can choose from: the set shows as choice buttons,
    // at the prices already worked out, and is no longer a villa set.
    TransitionFX::Stop();
    openVilla = false;
    for (std::size_t i = 0; i < villaOptionsButtonsList.size() && i < optionsButtons.size(); ++i) {
        NarrativeOption* copy = villaOptionsButtonsList[i].Get();
        NarrativeOption* button = optionsButtons[i].Get();
        if (copy == nullptr || button == nullptr) {
            continue;
        }
        button->SetupCallback(copy->cb_selectOption, optionSet.Options[i]);
        button->SetText(copy->RawText);
        const int index = static_cast<int>(i);
        button->SetClickable([this, index] { OnSelectionClick(index, ""); });
        button->GetObject().SetActive(true);
        engine::Destroy(copy->GetObject());
    }
    villaOptionsButtonsList.clear();
}

void NarrativeCanvas::OnSelectionVillaClick(int index) {
    const OpenVillaManager* map = OpenVillaManager::Find();
    if (map == nullptr || map->isClosed) {
        return;
    }
    // The map stays up until the pin is paid for: a player who leaves the store without gems chooses again, and
    // the choice resolves against the pin's own copy.
    ChooseOption(index, "", [this, index] {
        if (OpenVillaManager* shown = OpenVillaManager::Find()) {
            shown->Close(index);
        }
        openVilla = false;
    });
}

NarrativeOption* NarrativeCanvas::VillaCopy(int index) const {
    if (index < 0 || index >= static_cast<int>(villaOptionsButtonsList.size())) {
        return nullptr;
    }
    return villaOptionsButtonsList[static_cast<std::size_t>(index)].Get();
}

}  // namespace core
