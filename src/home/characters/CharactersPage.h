// The characters page of a book's preview: a wall of photos, one for each character card the home runner holds
// for the book (a "?" for a cast member the story has not introduced yet), over the book's own backdrop. A tap
// on a photo of a known character opens the bio view on that character.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class ScrollRect;
}

namespace core {

class CharactersPageBio;

class CharactersPage : public engine::Component {
public:
    static constexpr std::string_view PHOTO_BACKDROP_NAME = "Runtime-PhotoBG";

    // Bound to each photo: opens the bio view on that character. A photo without a card only answers the tap.
    void Select(const std::string& key);
    // The bio view's way back to the wall.
    void BackToPhotos();
    // The wall's way back to the book's season page, which the preview holding the page shows.
    void BackToSeason();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> photos;
    engine::Ref<engine::Object> bio;
    engine::Ref<CharactersPageBio> charactersPageBio;
    engine::Ref<engine::Object> photosParent;
    engine::Ref<engine::Object> photoBgParent;
    engine::Ref<engine::ui::ScrollRect> myScrollRect;
    bool lockedButtons = false;
    // Book + character key to its photo.
    std::map<std::string, engine::Ref<engine::Object>> photosDict;
    std::string lastBook;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPhotosView();
    void ClearWall();
    void AddPhoto(const std::string& book, const std::string& key, int order);
    void ReplaceBackdrop(const std::string& book);
    engine::Routine CR_OpenBio(std::string key);

    // The photo keys that open a bio: those of characters with a card.
    std::set<std::string> withCard;
};

}  // namespace core
