/*
 * Switches the stage between its two modes and decides which speaker slot stands in focus. Start
 * waits, then has every element record its resting place; until that is done SwitchView refuses,
 * since the elements would have no start to return to. SwitchView moves the interface, and on the
 * way back to BODY the slots too. In CLOSE the slots move only through SetCurrentFocus, so a
 * caller switches first and names the speaker afterwards.
 */
#include "story/stage/SwitchViewController.h"

#include "base/Log.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "story/stage/SwitchViewTransition.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SwitchViewController>("SwitchViewController");

void ShowAll(const std::vector<engine::Ref<engine::Object>>& items, bool shown) {
    for (const auto& item : items) {
        if (item) {
            item->SetActive(shown);
        }
    }
}

}  // namespace

void SwitchViewController::Start() {
    // Taken before the wait, unlike the slots' positions; zooming out puts the dialogue panel back
    // exactly here.
    if (playerDialogTransform) {
        startDialoguePosition = playerDialogTransform->GetTransform().AnchoredPosition();
    }
    StartRoutine(CR_StartUp());
}

engine::Routine SwitchViewController::CR_StartUp() {
    base::Log::Info("SwitchView Started...");
    initializing = true;
    // Init records whatever position an element has at that moment, so running it before they
    // settle would store a wrong place to return to.
    co_await engine::Seconds(START_UP_SECONDS);
    InitializeAll();
    initializing = false;
    base::Log::Info("...SwitchView Initialized");
}

void SwitchViewController::InitializeAll() {
    for (const auto* element : {&player, &marovan1, &marovan2, &narrator}) {
        if (*element) {
            (*element)->Init(transitionDuration);
        }
    }
    for (const auto& element : outscreens) {
        if (element) {
            element->Init(transitionDuration);
        }
    }
}

void SwitchViewController::CheckInitialized() {
    // Leaves a running start-up wait alone. Outside it, a player not yet initialised, such as one
    // assigned after the wait, has all the elements initialised here.
    if (!initializing && player && !player->initialized) {
        InitializeAll();
    }
}

bool SwitchViewController::IsInitialized() const {
    // The player stands for all the elements: with no player assigned, SwitchView is refused for
    // good.
    return player && player->initialized && !initializing;
}

void SwitchViewController::SwitchView(SwitchViewStatus status) {
    CheckInitialized();
    if (!IsInitialized()) {
        base::Log::Warning("Skip SwitchView due is initializing...");
        return;
    }
    currentStatus = status;
    if (status == SwitchViewStatus::CLOSE) {
        InterfaceTransition(true);
        return;
    }
    // Forgets the last speaker, so that a line without a slot in the next close-up falls to the
    // player and not to whoever spoke before.
    currentFocus = {};
    InterfaceTransition(false);
    // The narrator and the outscreens are initialised with the others but are not moved here.
    for (const auto* element : {&marovan1, &marovan2, &player}) {
        if (*element) {
            (*element)->StartTransition(false);
        }
    }
}

void SwitchViewController::InterfaceTransition(bool zoomIn) {
    ShowAll(outOfFocusDialogItems, !zoomIn);
    ShowAll(focusDialogItems, zoomIn);
    // Zooming in needs the focus anchor, zooming out only the recorded start. The panel jumps
    // there at once, without a tween.
    if (playerDialogTransform && (!zoomIn || playerDialogFocusTransform)) {
        playerDialogTransform->GetTransform().SetAnchoredPosition(
            zoomIn ? playerDialogFocusTransform->GetTransform().AnchoredPosition() : startDialoguePosition);
    }
    for (engine::motion::Tween& tween : interfaceTweens) {
        tween.Kill();
    }
    interfaceTweens.clear();
    if (background && background->ChildCount() > 0) {
        // Zooming out goes to scale 1, not to a recorded scale, so the background's first child
        // has to rest at 1.
        interfaceTweens.push_back(
            engine::motion::Tween::Scale(background->Child(0), zoomIn ? ZOOM_IN_SCALE : 1.0f, transitionDuration));
    }
    for (const auto& separator : separatorImages) {
        if (separator) {
            interfaceTweens.push_back(
                engine::motion::Tween::Fade(*separator, zoomIn ? 0.0f : 1.0f, transitionDuration));
        }
    }
    currentStatus = zoomIn ? SwitchViewStatus::CLOSE : SwitchViewStatus::BODY;
}

void SwitchViewController::SetCurrentFocus(SwitchViewTransition* element) {
    CheckInitialized();
    // In BODY the request is dropped and not remembered, so it has to be made again after the
    // switch to CLOSE.
    if (currentStatus != SwitchViewStatus::CLOSE) {
        return;
    }
    // Null keeps the earlier speaker as the candidate below, while the narrator replaces them.
    if (element != nullptr) {
        currentFocus = engine::Ref<SwitchViewTransition>(element);
    }
    if (IsSlot(element)) {
        Focus(*element);
        return;
    }
    // The narrator's line puts the player in focus; a line without a slot leaves the focus with the contestant who
    // has it while they are on stage, else with the player.
    SwitchViewTransition* candidate = currentFocus.Get();
    // If marovan1 spoke last, a null element keeps marovan1 while that slot holds a character.
    // After the narrator the candidate is no slot, so the player is chosen, and Focus stores the
    // player for the next null.
    SwitchViewTransition* target = IsSlot(candidate) && HoldsCharacter(*candidate) ? candidate : player.Get();
    if (target != nullptr) {
        Focus(*target);
    }
}

void SwitchViewController::Focus(SwitchViewTransition& target) {
    currentFocus = engine::Ref<SwitchViewTransition>(&target);
    for (const auto* element : {&player, &marovan1, &marovan2}) {
        if (*element) {
            (*element)->StartFocusTranstition(element->Get() == &target);
        }
    }
}

bool SwitchViewController::IsSlot(const SwitchViewTransition* element) const {
    // Without the null check, a null element would match a slot that is not assigned.
    return element != nullptr && (element == player.Get() || element == marovan1.Get() || element == marovan2.Get());
}

bool SwitchViewController::HoldsCharacter(const SwitchViewTransition& element) const {
    return !holdsCharacter || holdsCharacter(element);
}

void SwitchViewController::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("currentFocus", currentFocus)
        .Add("player", player)
        .Add("marovan1", marovan1)
        .Add("marovan2", marovan2)
        .Add("narrator", narrator)
        .Add("outscreens", outscreens)
        .Add("background", background)
        .Add("separatorImages", separatorImages)
        .Add("transitionDuration", transitionDuration)
        .Add("playerDialogTransform", playerDialogTransform)
        .Add("playerDialogFocusTransform", playerDialogFocusTransform)
        .Add("outOfFocusDialogItems", outOfFocusDialogItems)
        .Add("focusDialogItems", focusDialogItems)
        .Add("startDialoguePosition", startDialoguePosition)
        .Add("initializing", initializing);
}

}  // namespace core
