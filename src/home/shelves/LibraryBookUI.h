// One tile of a shelf: a book's cover at the shelf's tile size, its title and tags where the tile has room for
// them, a mark for a book never opened or for new episodes since the player last looked, and a bar of the player's
// progress. A tap asks the home runner to open the book's preview.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace core {

class LibraryBookUI : public engine::Component {
public:
    static constexpr std::string_view CLICK_BOOK = "clickBook";

    // Shows the book; false, with a warning and the tile hidden, for a book the catalogue lacks.
    bool Setup(int tileSize, const std::string& bookKey);
    // Loads the cover again; a missing one leaves the tile without a picture.
    bool Reload();
    void SetProgressSlider();

    const std::string& BookKey() const { return bookKey; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> cover;
    engine::Ref<engine::Object> newIcon;
    engine::Ref<engine::Object> newChaptersIcon;
    engine::Ref<engine::ui::Slider> progress;
    // May be left out.
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> tags;

private:
    void OnClick();

    std::string bookKey;
    int tileSize = 0;
};

}  // namespace core
