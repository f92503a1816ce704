// One tile of a bio page's strip of characters: the character's picture, the button that shows its bio, and the
// rectangle that the glow behind the chosen tile takes.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace core {

class MarovanBioInfo : public engine::Component {
public:
    // Remembers the character and shows its portrait on the tile's picture.
    void LoadCharacter(std::string_view bookKey, std::string_view key);
    // The tile's button: the one named, else the button on the tile itself (null when there is none).
    engine::ui::Button* GetButton() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Object> shadowRC;
    std::string character;
    engine::Ref<engine::ui::Image> characterImage;
};

}  // namespace core
