/*
 * Decides which of a layer's pictures are visible and loads them on demand. The enabling methods
 * compare a record's section, item number, body type or name with what is asked, then hand it to
 * LoadSprite, which fetches the sprite from the playing book's atlas, or to Clear, which drops it.
 * AddImage writes the records those tests read. Records are shared, so a change made to one here
 * is seen by every other holder of it.
 */
#include "avatars/layered/Layer.h"

#include <algorithm>
#include <array>
#include <regex>

#include "avatars/layered/ArtworkTags.h"
#include "avatars/layered/WardrobeChoices.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

constexpr std::string_view BOOKS_FOLDER = "Books/BooksData/";
constexpr std::string_view ARTWORK_FOLDER = "/Avatars/Photoshop/";
// The file that describes an atlas folder's pictures.
constexpr std::string_view ATLAS_FILE = "/atlas";
// The books whose overlays are named by a part of the picture's name; every other book names the whole picture.
constexpr std::array<std::string_view, 3> OVERLAY_BY_PART_BOOKS = {"sunvara_4", "sunvara_5", "sunvara_6"};

// Sections whose pictures show whatever item number is chosen.
bool ShowsEveryItem(ClosetSection section) {
    return section == ClosetSection::skin || section == ClosetSection::body || section == ClosetSection::unknown;
}

// Why a picture cannot be had, or nothing when it can.
std::optional<std::string> LoadFailure(const SpriteData& spriteData, engine::ui::SpritePtr& sprite) {
    // The checks go from image to atlas to picture, so the message names the first thing that is
    // lacking. The sprite is usable by the caller only when nothing is returned.
    if (!spriteData.Image) {
        return "the picture has no image to show it";
    }
    const std::string path = Layer::PicturePath(spriteData.Path);
    // The last slash parts the atlas from the picture: a path ending in "dario/figure/body" has
    // its atlas at "dario/figure" and the picture "body". A slash is always found, because
    // PicturePath puts folders in front.
    const std::size_t slash = path.rfind('/');
    const std::string atlas = path.substr(0, slash);
    if (!ResourcesEx::Find(atlas + std::string(ATLAS_FILE), ResourcesEx::Kind::Text)) {
        return "no sprite atlas at " + atlas;
    }
    sprite = ResourcesEx::LoadSprite(path);
    if (!sprite) {
        return "the atlas " + atlas + " has no picture " + path.substr(slash + 1);
    }
    return std::nullopt;
}

}  // namespace

std::string Layer::PicturePath(std::string_view recordPath) {
    // The joined path is lowered as a whole, so capitals in the folder constants or the book's
    // name do not reach the resource lookup.
    return base::ToLower(std::string(BOOKS_FOLDER) + App::Book() + std::string(ARTWORK_FOLDER) +
                         std::string(recordPath));
}

SpriteDataPtr Layer::SpriteData() const {
    return _spriteDatas.empty() ? nullptr : _spriteDatas.front();
}

// The first record speaks for the whole layer here and in Index, so the order of the records
// decides how Expression and Outfit group and pick layers.
ClosetSection Layer::Section() const {
    return _spriteDatas.empty() ? ClosetSection::unknown : _spriteDatas.front()->ClosetSection;
}

int Layer::Index() const {
    return _spriteDatas.empty() ? 0 : _spriteDatas.front()->ClosetSectionIndex;
}

bool Layer::LoadSprite(const core::SpriteData& spriteData) {
    engine::ui::SpritePtr sprite;
    if (const auto failure = LoadFailure(spriteData, sprite)) {
        base::Log::Error("Unable to load sprite " + spriteData.Path + "\ne=" + *failure);
        return false;
    }
    // LoadFailure found nothing wrong, so both the image and the sprite are present from here on.
    engine::ui::Image& image = *spriteData.Image;
    image.SetEnabled(true);
    image.SetSprite(sprite);
    // The size follows the sprite at each load, while the position stays as the import or the
    // template set it.
    image.GetTransform().SetSize(sprite->UnitSize());
    return true;
}

// Takes the sprite away as well as switching the image off, so a cleared picture has to be loaded
// again to be shown. A record whose image is gone is passed over.
void Layer::Clear(const core::SpriteData& spriteData) {
    if (engine::ui::Image* image = spriteData.Image.Get()) {
        image->SetSprite(engine::ui::SpritePtr());
        image->SetEnabled(false);
    }
}

void Layer::EnableLayer() {
    const int body = WardrobeChoices::BodyNumber();
    for (const SpriteDataPtr& sprite : _spriteDatas) {
        const std::string choice = AvatarPlayer::Choice(sprite->ClosetSection);
        // A body type of -1 fits every body. With body 1 chosen and records for bodies -1, 2 and
        // -1, the first is handled, the second ends the pass and the third is not reached.
        if (choice == WardrobeChoices::NOTHING || (sprite->BodyType != -1 && sprite->BodyType != body)) {
            // The rest of the layer keeps its state too.
            return;
        }
        // Item 0 goes with every choice. When the choice is number 3, records numbered 0 and 3 are
        // loaded, and one numbered 2 is switched off unless ShowsEveryItem names its section.
        const bool otherItem =
            sprite->ClosetSectionIndex != 0 && sprite->ClosetSectionIndex != WardrobeChoices::NumberOf(choice);
        if (otherItem && !ShowsEveryItem(sprite->ClosetSection)) {
            // Only the image is switched off; unlike Clear, this leaves its sprite in place.
            if (engine::ui::Image* image = sprite->Image.Get()) {
                image->SetEnabled(false);
            }
            continue;
        }
        LoadSprite(*sprite);
    }
}

// Works from the arguments, not from the player's choices, and passes over a record that does not
// fit instead of ending the pass. Records of another section or body type keep their state. For
// item 4, fitting records numbered 0 and 4 are loaded and one numbered 5 is cleared.
SpriteList Layer::EnableIndividualLayer(ClosetSection section, int closetIndex, std::string_view bodyType) {
    const int body = WardrobeChoices::NumberOf(bodyType);
    SpriteList loaded;
    for (const SpriteDataPtr& sprite : _spriteDatas) {
        if (sprite->ClosetSection != section) {
            continue;
        }
        if (sprite->BodyType != -1 && sprite->BodyType != body) {
            continue;
        }
        if (sprite->ClosetSectionIndex != 0 && sprite->ClosetSectionIndex != closetIndex) {
            Clear(*sprite);
        } else if (LoadSprite(*sprite)) {
            // A record whose picture failed to load is left out, so the caller gets only what is
            // really shown.
            loaded.push_back(sprite);
        }
    }
    return loaded;
}

void Layer::EnableMouth(std::string_view mouthIndex) {
    // A plain substring test: the shape "1" also shows a picture named mouth10.
    const std::string shape = "mouth" + std::string(mouthIndex);
    for (const SpriteDataPtr& sprite : _spriteDatas) {
        // Only the name counts; section, item number and body type are not looked at, so the
        // caller has to pick the right layer first.
        if (base::Contains(sprite->Name, shape)) {
            LoadSprite(*sprite);
        } else {
            Clear(*sprite);
        }
    }
}

void Layer::DisableLayer() {
    for (const SpriteDataPtr& sprite : _spriteDatas) {
        Clear(*sprite);
    }
}

// Shows at most one picture and clears none, so overlays from earlier calls stay on. For the key
// "wet", the books listed above accept a name such as "overlay/wet_hair", while the others need
// the piece after the last slash to be "wet" itself, in capitals or not.
bool Layer::EnableOverlay(std::string_view key) {
    const std::string& book = App::Book();
    const bool byPart =
        std::find(OVERLAY_BY_PART_BOOKS.begin(), OVERLAY_BY_PART_BOOKS.end(), book) != OVERLAY_BY_PART_BOOKS.end();
    for (const SpriteDataPtr& sprite : _spriteDatas) {
        if (byPart) {
            if (base::Contains(sprite->Name, key, base::Case::Ignore)) {
                LoadSprite(*sprite);
                return true;
            }
            continue;
        }
        const std::size_t slash = sprite->Name.find_last_of('/');
        const std::string_view last = slash == std::string::npos ? std::string_view(sprite->Name)
                                                                 : std::string_view(sprite->Name).substr(slash + 1);
        if (base::EqualsIgnoreCase(last, key)) {
            base::Log::Info("Character.Layer.EnableOverlay(" + std::string(last) + ")");
            LoadSprite(*sprite);
            return true;
        }
    }
    return false;
}

void Layer::AddImage(std::string_view name, std::string_view layerName, std::string_view path, engine::ui::Image& image,
                     const PhotoshopToCharacterConfig& config) {
    auto record = std::make_shared<core::SpriteData>();
    record->ClosetSection = ArtworkTags::SectionOfPath(path, config);
    // The item number is read with the help of the section, so the section must be set first.
    record->ClosetSectionIndex = ArtworkTags::ItemNumber(layerName, name, record->ClosetSection);
    // The tags are read from the names as given; only the stored name and path are lowered.
    record->Name = base::ToLower(name);
    record->Path = base::ToLower(path);
    record->Image = &image;
    record->Order = ArtworkTags::DrawRank(name, config);
    record->BodyType = ArtworkTags::BodyTypeOfPath(path, config);
    _spriteDatas.push_back(std::move(record));
}

// The comparison is exact and AddImage stores lower-case names, so a name with capitals does not
// find such a record.
SpriteDataPtr Layer::FindImage(std::string_view imageName) const {
    const auto found = std::find_if(_spriteDatas.begin(), _spriteDatas.end(),
                                    [imageName](const SpriteDataPtr& sprite) { return sprite->Name == imageName; });
    return found != _spriteDatas.end() ? *found : nullptr;
}

void Layer::Update(const PhotoshopToCharacterConfig& config) {
    // A word, a number and the same word again, as a whole word: the artwork's "top2top" is the layer top2.
    static const std::regex DOUBLED(R"(\b(\w+)(\d+)\1\b)");
    for (const SpriteDataPtr& sprite : _spriteDatas) {
        // In "top2top" the first group is "top" and the second "2", which leaves "top2".
        // "left_top2top" stays as it is, since the underscore belongs to the word. The fold runs
        // inside the loop, so a layer without records keeps its name.
        _name = std::regex_replace(_name, DOUBLED, "$1$2");
        sprite->Order = ArtworkTags::DrawRank(sprite->Name, config);
    }
}

}  // namespace core
