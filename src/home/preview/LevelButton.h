// A button for one level, labelled with its localised number, that hands its level to whoever configured it.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

class LevelButton : public engine::Component {
public:
    // The button then calls onClick with the level and nothing else; its label reads the "level_x" text with the
    // level, and its story shortcut is hidden.
    void Configure(int level, std::function<void(int)> onClick, bool interactable,
                   std::function<void(int)> onNarrativeClick = nullptr);

    int Level() const { return level; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::Object> ButtonPlayNarrative;

private:
    int level = 0;
};

}  // namespace core
