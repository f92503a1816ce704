// The bio view of the characters page: a strip of the book's characters, one tile for each who has a card, and the
// chosen one's avatar sliding in over the book's backdrop, beside the card's notes (status, occupation,
// observations) and whom the character is coupled with. Avatars and tiles are kept while the view lives, so going
// from one character to another of the same book makes nothing twice.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "home/characters/CharacterCardsSource.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace core {

class AutofocusScroll;
class AvatarMarovan;

class CharactersPageBio : public engine::Component {
public:
    static constexpr float NOTES_PUNCH = -0.0625f;
    static constexpr float NOTES_PUNCH_SECONDS = 0.25f;
    static constexpr float AVATAR_OFFSTAGE_X = -1000;
    static constexpr float AVATAR_SLIDE_SECONDS = 0.5f;

    // Builds the previewed book's notes panel, tiles and avatar backdrop, dropping those of before.
    void Load();
    // Shows a character of the previewed book; the one on show already, or an empty key, changes nothing.
    void Select(const std::string& key, bool doAutoFocus, bool sound);
    // Destroys the avatars, the backdrop and the tiles.
    void ClearCache();
    // The rectangle the glow behind the character's tile takes; null when the tile has none.
    engine::Transform* ShadowRC(const std::string& key) const;

    const std::string& CurrentAvatar() const { return currentAvatar; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> photosParent;
    engine::Ref<engine::Object> avatarBgParent;
    engine::Ref<engine::Object> avatarParent;
    engine::Ref<engine::Object> notesRoot;
    engine::Ref<engine::Object> selection;
    engine::Ref<engine::Object> shadow;
    engine::Ref<AutofocusScroll> autofocus;
    engine::Ref<engine::Object> notesDefault;
    engine::Ref<engine::Object> notesCustom;
    engine::Ref<engine::ui::Text> characterName;
    engine::Ref<engine::ui::Text> occupation;
    engine::Ref<engine::ui::Text> status;
    engine::Ref<engine::ui::Text> observations;
    engine::Ref<engine::ui::Text> coupleName;
    engine::Ref<engine::Object> coupleRoot;
    engine::Ref<engine::Object> coupleRootMe;
    engine::Ref<engine::ui::Image> coupleImage;
    engine::Ref<engine::ui::Button> coupleBtt;

    // Book + key to the tile and to the avatar of that character.
    std::map<std::string, engine::Ref<engine::Object>> photos;
    std::map<std::string, engine::Ref<engine::Object>> avatars;
    engine::Ref<engine::Object> avatarBg;
    std::string book;
    CharacterCardsSource::Cards characterCards;

protected:
    void OnDisable() override;

private:
    void LoadNotesPanel();
    void LoadTiles();
    void LoadAvatarBackdrop();
    void ShowTexts(const std::string& key, const BookCharacterCard* card);
    void SlideAvatars(const std::string& key, const std::string& id);
    void ShowCouple(const LibraryCharacterCard* entry);
    const LibraryCharacterCard* Entry(const std::string& key) const;
    engine::Object* Tile(const std::string& key) const;
    // Once the tiles have their places: the glow behind the chosen tile and the ring over it.
    engine::Routine CR_PlaceMarkers(std::string key);

    std::string currentAvatar;
};

}  // namespace core
