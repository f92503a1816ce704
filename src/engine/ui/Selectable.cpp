/*
 * Keeps a pressed flag and shows it, together with interactability, as a tint and a scale. The
 * pointer, enable and switch handlers change the state first and then call ApplyLook, which works
 * the whole look out again from that state. LateUpdate covers changes in the canvas groups above
 * by comparing the present answer with the one last shown.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Fields.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetObject());
}

void Selectable::SetInteractable(bool value) {
    if (interactable != value) {
        interactable = value;
        if (!value) {
            // Dropping the press here keeps the pressed look from coming back when the switch is
            // turned on again; the pointer-up that follows then finds nothing to do.
            pressed = false;
        }
        ApplyLook();
    }
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* named = targetGraphic.Get()) {
        return named;
    }
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerData&) {
    if (IsInteractable()) {
        pressed = true;
        ApplyLook();
    }
}

void Selectable::OnPointerUp(PointerData&) {
    // Interactability is not asked here, so a press that began while allowed is let go even if a
    // group has since forbidden it.
    if (pressed) {
        pressed = false;
        ApplyLook();
    }
}

void Selectable::OnEnable() {
    ApplyLook();
}

void Selectable::OnDisable() {
    pressed = false;
    ApplyLook();
}

void Selectable::LateUpdate() {
    // A canvas group above may have changed its mind; it can only have done so in a frame in which something
    // changed.
    const std::uint64_t changes = GetWorld().ChangeCount();
    if (changes != checkedAt) {
        checkedAt = changes;
        if (IsInteractable() != shownInteractable) {
            ApplyLook();
        }
    }
}

void Selectable::ApplyLook() {
    const bool live = IsActiveAndEnabled();
    shownInteractable = IsInteractable();
    const bool showPressed = live && pressed && shownInteractable;
    if (Graphic* graphic = TargetGraphic()) {
        graphic->SetTint(!shownInteractable ? disabledColor : showPressed ? pressedColor : normalColor);
    }
    Transform& transform = GetTransform();
    // The rest scale is taken just once per press: without the scaled flag, a second ApplyLook at
    // 0.96 would shrink 1 to 0.96 and then to 0.9216, and the true rest scale would be lost.
    if (showPressed && !scaled && pressedScale != 1) {
        restScale = transform.LocalScale();
        transform.SetLocalScale({restScale.x * pressedScale, restScale.y * pressedScale, restScale.z});
        scaled = true;
    } else if (!showPressed && scaled) {
        transform.SetLocalScale(restScale);
        scaled = false;
    }
}

void Selectable::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("interactable", interactable)
        .Add("targetGraphic", targetGraphic)
        .Add("normalColor", normalColor)
        .Add("pressedColor", pressedColor)
        .Add("disabledColor", disabledColor)
        .Add("pressedScale", pressedScale);
}

}  // namespace engine::ui
