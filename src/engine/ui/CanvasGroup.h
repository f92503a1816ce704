// Fades and switches off a whole branch of the interface: the group's alpha multiplies down the tree with that of
// the groups above, a group that is not interactable makes every widget below it ignore the pointer, and one that
// does not block raycasts lets taps through to what lies beneath.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoresParentGroups() const { return ignoreParentGroups; }

    // Whether the widgets at object may take the pointer: no live group at it or above it says otherwise.
    static bool AllowsInteraction(const Object& object);

    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // A group that ignores the groups above it starts the product afresh.
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
