// The bio view of the older characters page, for the book being played: a fixed strip of tiles laid out in its
// template, of which those of the characters met show, and the chosen one's name, age, job and interests from the
// localisation table, its avatar and whom it is coupled with, as the story variables stand at the player's episode.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace core {

class AutofocusScroll;
class MarovanBioInfo;
class NarrativeVarsRAM;

class MarovansBio : public engine::Component {
public:
    static constexpr float PANEL_PUNCH = -0.0625f;
    static constexpr float PANEL_PUNCH_SECONDS = 0.25f;

    // Reads the story variables and shows the tiles of the characters met in the book.
    void Initialize();
    // Shows a character; an empty name or the one on show changes nothing.
    void Select(const std::string& name, bool doAutoFocus);
    void SelectAndCenter(const std::string& name) { Select(name, false); }

    const std::string& CurrentAvatar() const { return currentAvatar; }

    void Bind(engine::Fields& fields) override;

    std::vector<engine::Ref<MarovanBioInfo>> marovansBioInfo;
    engine::Ref<engine::ui::Text> marovanName;
    engine::Ref<engine::ui::Text> age;
    engine::Ref<engine::ui::Text> job;
    engine::Ref<engine::ui::Text> interests;
    // Laid out with the others; nothing writes it.
    engine::Ref<engine::ui::Text> status;
    engine::Ref<engine::Object> avatarParent;
    engine::Ref<engine::Object> selection;
    engine::Ref<engine::ui::ScrollRect> scroll;
    engine::Ref<engine::Object> shadow;
    engine::Ref<engine::Object> panelRoot;
    engine::Ref<AutofocusScroll> autofocus;
    engine::Ref<engine::ui::Text> coupleName;
    engine::Ref<engine::Object> coupleRoot;
    engine::Ref<engine::Object> coupleRootMe;
    engine::Ref<engine::ui::Image> coupleImage;
    engine::Ref<engine::ui::Button> coupleBtt;

    engine::Ref<NarrativeVarsRAM> varsRAM;
    // Lower-case name to the character's avatar.
    std::map<std::string, engine::Ref<engine::Object>> avatars;

private:
    void EnableButtonByName(const std::string& name);
    MarovanBioInfo* TileByName(const std::string& name) const;
    void ShowAvatar(const std::string& name);
    void ShowCouple(const std::string& name);
    engine::Routine CR_PlaceSelection(engine::Ref<engine::Object> tile);

    std::string currentAvatar;
};

}  // namespace core
