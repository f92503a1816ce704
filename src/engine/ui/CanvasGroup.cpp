/*
 * Holds the fading and input switches of a branch, and lets animation clips drive the fade. Its
 * setters note a world change only when a value really differs, since what was gathered for
 * drawing carries the old alpha and blocking flags. AllowsInteraction reads the groups from the
 * widget upwards.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/motion/AnimationClip.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {

const bool registered = RegisterComponent<CanvasGroup>("CanvasGroup");

// A clip's alpha curve fades a whole group where the animated object has one.
const bool hooked = (motion::AddAlphaHook([](Object& object) -> std::function<void(float)> {
                         auto* group = object.GetComponent<CanvasGroup>();
                         if (group == nullptr) {
                             return nullptr;
                         }
                         // The setter outlives this call, so it holds a Ref and tests it each time
                         // instead of keeping a bare pointer to the group.
                         return [held = Ref<CanvasGroup>(group)](float alpha) {
                             if (held) {
                                 held->SetAlpha(alpha);
                             }
                         };
                     }),
                     true);

}  // namespace

void CanvasGroup::SetAlpha(float value) {
    // Clamped before the comparison, so setting 1.5 on a group already at 1 notes no change.
    value = std::clamp(value, 0.0f, 1.0f);
    if (alpha != value) {
        alpha = value;
        GetWorld().NoteChange();
    }
}

void CanvasGroup::SetInteractable(bool value) {
    if (interactable != value) {
        interactable = value;
        GetWorld().NoteChange();
    }
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (blocksRaycasts != value) {
        blocksRaycasts = value;
        GetWorld().NoteChange();
    }
}

void CanvasGroup::OnEnable() {
    // Disabled groups are skipped when alphas are gathered, so switching one on or off changes the
    // picture without any field changing.
    GetWorld().NoteChange();
}

void CanvasGroup::OnDisable() {
    GetWorld().NoteChange();
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    for (const Object* at = &object; at != nullptr; at = at->Parent()) {
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) {
                continue;
            }
            // Tested before ignoreParentGroups: a group that is itself not interactable refuses
            // the pointer even when it ignores its parents.
            if (!group->interactable) {
                return false;
            }
            if (group->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

void CanvasGroup::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("alpha", alpha)
        .Add("interactable", interactable)
        .Add("blocksRaycasts", blocksRaycasts)
        .Add("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine::ui
