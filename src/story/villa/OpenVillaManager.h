// The villa map: an option set shown as pins on a picture of the villa from above, by day or by night. Each option
// names a location of the map and who is met there ("Pool: DARIO, INES"); its pin is the location's group picture,
// a cluster of those characters' faces and, as the hit area, the option's own button with its look hidden. An
// option whose location the map lacks shows as a plain button in a row at the bottom. Choosing lights the location
// up, fades the screen and removes the map.
//
//     OpenVillaManager::Show(copies, important, "night", "false", onLoaded, "Villa");
//     ...
//     if (OpenVillaManager* map = OpenVillaManager::Find(); map && !map->isClosed) map->Close(i);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class CharacterVillaManager;
class DragVillaPlane;
class NarrativeOption;

class OpenVillaManager : public engine::Component {
public:
    static constexpr std::string_view DEFAULT_TEMPLATE = "Prefabs/Villa";
    static constexpr std::string_view DEFAULT_PICTURE =
        "Books/BooksData/sunvara_4/Scenes/Backgrounds/SV1S4_main_openVilla";
    static constexpr std::string_view DEFAULT_PICTURE_SIZE = " 2048x2048";
    static constexpr std::string_view TUTORIAL_IN = "Starts tutorial animation";
    static constexpr std::string_view TUTORIAL_OUT = "Starts tutorial animation OUT";
    static constexpr double TUTORIAL_HIDE_SECONDS = 2;
    // The hint plays only at a pace a person can follow (the testers' fast mode runs time faster).
    static constexpr double TUTORIAL_MOST_TIME_SCALE = 10;
    static constexpr double PARTICLES_SECONDS = 0.25;
    static constexpr double FADE_SECONDS = 1.2;
    static constexpr float TWO_PORTRAITS_SPACING = -120;
    static constexpr float PORTRAITS_SPACING = -50;
    static constexpr float PLAIN_BUTTON_FONT_GROWTH = 4;

    // One location of the map, on its own object of the template.
    class OpenVillaPositions : public engine::Component {
    public:
        void Bind(engine::Fields& fields) override;

        std::string name;
        engine::Ref<engine::Object> particles;
        engine::Ref<engine::ui::Image> group;
        engine::Ref<engine::Object> characters;
        engine::Ref<engine::Object> button;
        std::string villaSide;
        // The gem price of a priced pin, shown on the pin since the button's own price is hidden with its look.
        engine::Ref<engine::ui::Text> price;
    };

    // Makes the map of that name of the current book (else the built-in one) and lays the options out on it; none
    // when no map template could be found at all.
    static OpenVillaManager* Show(std::vector<engine::Ref<NarrativeOption>> buttons, std::vector<bool> important,
                                  std::string_view time, std::string_view tutorialFlag, std::function<void()> onLoaded,
                                  std::string_view templateName);
    // The live map, or none.
    static OpenVillaManager* Find();

    void Initialize(std::vector<engine::Ref<NarrativeOption>> buttons, const std::vector<bool>& important,
                    std::string_view time, std::string_view tutorialFlag, const std::function<void()>& onLoaded,
                    std::string_view templateName);
    // Marks the map closed, lights the chosen location up, fades and removes the map.
    void Close(int index);
    void TutorialAnimation(bool show);
    // The map's home button: the in-episode settings.
    void OnButtonClick_Home();

    // The location name of an option's text ("" when it names none), as the map keeps it: lower case.
    static std::string LocationName(std::string_view optionText);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> villaImage;
    engine::Ref<engine::Object> instancePoint;
    engine::Ref<CharacterVillaManager> characterPortrait;
    engine::Ref<engine::Object> tutorial;
    engine::Ref<DragVillaPlane> dragVilla;
    std::vector<engine::Ref<OpenVillaPositions>> openVillaPositions;
    std::vector<engine::Ref<NarrativeOption>> optionsButtons;
    std::vector<std::string> optionsNames;
    bool isClosed = false;

protected:
    void Wake() override;

private:
    // Where an option goes: a location of the map, or the row at the bottom.
    struct Placement {
        std::string name;
        engine::Object* characters = nullptr;
        engine::Object* button = nullptr;
        engine::ui::Image* group = nullptr;
        std::string villaSide;
        engine::ui::Text* price = nullptr;
    };
    Placement Place(NarrativeOption& option) const;
    void SetVillaPicture(std::string_view bookKey, std::string_view templateName, std::string_view time);
    // A character's face or a group picture by key, from the book the map takes its pictures from.
    using Navigation = std::function<engine::ui::SpritePtr(std::string_view key)>;
    void PlaceOption(int index, NarrativeOption& option, bool important, const Navigation& navigation,
                     std::vector<std::string>& sides);
    static void HideButtonLook(engine::Object& button);
    static void FillHolder(engine::Object& holder, engine::Object& button);
    void LightUp(int index);
    engine::Routine CR_Close(int index);
    engine::Routine CR_HideTutorial();

    // The whole instance, which the component may sit inside.
    engine::Ref<engine::Object> instanceRoot;
    engine::RoutineHandle hidingTutorial;

    static inline engine::Ref<OpenVillaManager> live;
};

}  // namespace core
