// Option sets shown as pins on the villa map: each choice button is set up and copied, the copies go onto the map
// under the fade, and a chosen pin is paid for like a choice button before the map closes and the villa mode ends.
#include <string>

#include "base/Log.h"
#include "engine/scene/Routine.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/villa/OpenVillaManager.h"

namespace core {

namespace {

// The copies come onto the map one by one under the fade, at the same pace for any number of pins.
constexpr double VILLA_STAGGER_SECONDS = 0.15;

}  // namespace

engine::Routine NarrativeCanvas::CR_DoRunVillaOptions(dialogue::OptionSet optionSet, std::vector<std::string> texts,
                                                      std::function<void(int)> onOptionSelected) {
    BeginCopiedOptionSet(optionSet.Options.size());
    villaOptionsButtonsList.clear();
    villaOptionsImportantList.clear();
    for (std::size_t i = 0; i < optionSet.Options.size(); ++i) {
        const dialogue::OptionSet::Option& option = optionSet.Options[i];
        const OptionMarks marks = ReadCopiedOptionMarks(texts[i], option.ID, false);
        if (i >= optionsButtons.size()) {
            base::Log::Error("Overflow in Option Numbers {0}", i);
            continue;
        }
        NarrativeOption* copy = CopyChoiceButton(i, marks, false, onOptionSelected, option);
        villaOptionsButtonsList.emplace_back(copy);
        villaOptionsImportantList.push_back(marks.important);
        if (copy != nullptr) {
            const int index = static_cast<int>(i);
            copy->SetClickable([this, index] { OnSelectionVillaClick(index); });
        }
        if (i > 0) {
            co_await engine::Seconds(VILLA_STAGGER_SECONDS);
        }
    }
    const OpenVillaManager* map = OpenVillaManager::Show(
        villaOptionsButtonsList, villaOptionsImportantList, villaTime, villaTutorial, [] { TransitionFX::Stop(); },
        openCasa);
    if (map == nullptr) {
        // No map at all: the set is no longer a villa set, and pins are never remembered as bought.
        openVilla = false;
        ShowCopiesAsButtons(villaOptionsButtonsList, false);
    }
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
