// One banner tile of the home page: its picture, and a tap that opens a book, the store page or an address.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "home/banners/Banners.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace core {

class BannersUI : public engine::Component {
public:
    static constexpr std::string_view ANCHOR_SEASON = "season";
    static constexpr std::string_view ANCHOR_STORE = "store";
    static constexpr std::string_view BOOK_PREFIX = "sunvara_";

    // Shows the banner; false when its picture cannot be had, and the tile stays hidden.
    bool Init(const Banners::Banner& banner);

    // A picture file as a sprite of its own size; null for a missing, empty or undecodable file.
    static engine::ui::SpritePtr LoadFromDisk(const std::filesystem::path& path);
    // Switches the home runner's footer to the tab of that key.
    static void OpenStore(const std::string& anchor);
    // "season_4" opens the book "sunvara_4" through the home runner; any other anchor only logs a warning.
    static void OpenSeason(const std::string& anchor);
    // The address a tap opens for an anchorless banner: `url`, else the platform's own; empty for none.
    static std::string Address(const Banners::Banner& banner);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> banner;
    engine::Ref<engine::ui::Button> button;

private:
    static engine::ui::SpritePtr Picture(std::string_view img);
    void AnswerTap(const Banners::Banner& shown);
};

}  // namespace core
