/*
 * Gives the canvas commands their shared stage helpers: hiding speech, placing or sliding a panel,
 * dressing the player, sending the cast off and waiting for pictures. Nothing is stored here; each
 * helper works on the canvas, slot or panel it is handed, and an empty reference to a slot or
 * panel is skipped. The routines suspend their caller through co_await, so a scene change can
 * empty the stage and then wait for its pictures in a fixed order.
 */
#include "player/canvas/NarrativeStage.h"

#include <utility>
#include <variant>

#include "avatars/skeletal/AvatarMarovan.h"
#include "engine/motion/Animator.h"
#include "engine/scene/World.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"

namespace core {

namespace {

void PlacePanel(const engine::Ref<engine::Object>& panel, bool shown) {
    if (!panel) {
        return;
    }
    DisableAnimator(*panel);
    // A slide still under way would keep moving the panel after the position is set below.
    engine::motion::TweenSystem::Of().KillTweensOf(*panel);
    if (shown) {
        panel->SetActive(true);
    }
    engine::Transform& transform = panel->GetTransform();
    transform.SetAnchoredPosition({transform.AnchoredPosition().x, shown ? PANEL_SHOWN_Y : PANEL_HIDDEN_Y});
}

// A slot or a portrait gone by its turn is passed over.
template <class T>
engine::Routine SendOff(engine::Ref<T> leaver, int* departed) {
    if (!leaver) {
        co_return;
    }
    // Read before the exit runs, because the slot may be empty afterwards; an empty slot still
    // goes out but is not counted.
    const bool held = !leaver->IsEmpty();
    co_await leaver->CR_Goout();
    if (held && departed != nullptr) {
        ++*departed;
    }
}

}  // namespace

void ShowText(const engine::Ref<NarrativeDialogGroup>& slot, bool show) {
    if (slot) {
        slot->ShowText(show);
    }
}

void HideCastSpeech(const NarrativeCanvas& canvas) {
    for (const auto* slots : {&canvas.groupMarovans, &canvas.groupOutscreens}) {
        ForEach(*slots, [](NarrativeDialogGroup& slot) { slot.ShowText(false); });
    }
}

void HideSpeechBubbles(const NarrativeCanvas& canvas) {
    for (const auto* slot : {&canvas.groupPlayer, &canvas.groupNarrator, &canvas.groupSVText}) {
        ShowText(*slot, false);
    }
    HideCastSpeech(canvas);
}

void DisableAnimator(engine::Object& object) {
    if (auto* animator = object.GetComponent<engine::motion::Animator>()) {
        animator->SetEnabled(false);
    }
}

void Slide(engine::motion::TweenTarget target, Axis axis, float to, float seconds) {
    auto tween = axis == Axis::Y ? engine::motion::Tween::AnchoredY(target, to, seconds)
                                 : engine::motion::Tween::AnchoredX(target, to, seconds);
    tween.SetEase(engine::motion::Ease::InOutQuart);
}

void ShowPanel(const engine::Ref<engine::Object>& panel) {
    PlacePanel(panel, true);
}

void HidePanel(const engine::Ref<engine::Object>& panel) {
    PlacePanel(panel, false);
}

// Unlike ShowPanel, this leaves the panel's active state as it is and only moves it.
void SlidePanel(const engine::Ref<engine::Object>& panel, float y) {
    if (!panel) {
        return;
    }
    DisableAnimator(*panel);
    Slide(*panel, Axis::Y, y, PANEL_SLIDE_SECONDS);
}

// An avatar already present is dressed again in place. Without one, only NoAvatar::Create builds
// it; otherwise the slot's own dress stays unchanged too.
void DressPlayer(const engine::Ref<NarrativeDialogGroup>& slot, AvatarDress dress, NoAvatar noAvatar) {
    if (!slot) {
        return;
    }
    if (AvatarMarovan* avatar = slot->Avatar()) {
        avatar->InitWithDress(slot->bookKey, "Player", dress);
    } else if (noAvatar == NoAvatar::Create) {
        slot->SetMarovan("player", dress);
    } else {
        return;
    }
    slot->SetDress(dress);
}

engine::Routine SendOffOneByOne(std::vector<Leaver> leavers, int* departed) {
    for (const Leaver& leaver : leavers) {
        // Each exit ends before the next begins. The list belongs to this routine, so its entries
        // stay valid across the waits.
        co_await std::visit([departed](const auto& piece) { return SendOff(piece, departed); }, leaver);
    }
}

// The routine needs its own copy of onComplete: this one runs only when the routine cannot start,
// so the story still goes on.
void StartOrComplete(engine::Component& owner, engine::Routine routine, const NarrativeCanvas::Completion& onComplete) {
    if (!owner.StartRoutine(std::move(routine))) {
        onComplete();
    }
}

void SetTimeScale(const engine::Component& owner, double scale) {
    owner.GetWorld().GetTime().timeScale = scale;
}

engine::Routine WaitForPictures(PicturesPending pending, double longest) {
    // Real time keeps the limit independent of timeScale: 2 seconds stay 2 seconds even at a scale
    // of 4.
    const double start = engine::GetTime().realTime;
    for (engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull();
         sprites != nullptr && pending(*sprites) && engine::GetTime().realTime - start < longest;
         sprites = engine::ui::SpriteLibrary::CurrentOrNull()) {
        co_await engine::NextFrame();
    }
}

engine::Routine WaitForPictures(std::shared_ptr<const engine::Template> screen, double longest) {
    // The captured pointer keeps the template alive while frames pass; a null screen ends the wait
    // at once.
    return WaitForPictures(
        [screen](engine::ui::SpriteLibrary& sprites) { return screen && sprites.ReadingAhead(*screen); }, longest);
}

}  // namespace core
