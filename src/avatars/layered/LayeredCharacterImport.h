// The import of one exported layered character, as the content build runs it: every picture of the description
// is sorted into the model by the character configuration, the model is finished and its images ordered, and
// what the avatar's template needs comes back as data: the model file's text and the character's image objects
// in their draw order, which is also the order the model names them by.
//
//     auto built = core::ImportLayeredCharacter(descriptionJson, configJson);
//     write built->model to ".../Avatars/Photoshop/player/Player_Character.json";
//     put built->ObjectXml("Books/BooksData/sunvara_6/Avatars/Photoshop/player/Player_Character") in the template.
//
// A picture's path is the description's picture folder (`skeleton.images`, below the book's
// "Avatars/Photoshop/" folder) joined with the picture's own path; its folders name the sprite atlas it is
// packed in. The import runs in the current world, or in a world of its own when there is none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/PhotoshopToCharacter.h"
#include "avatars/layered/PhotoshopToCharacterConfig.h"
#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"

namespace core {

struct LayeredImage {
    // The object's name: the picture's name in the artwork; several images may share one.
    std::string name;
    // Its x and y in the character, whose anchors and pivot are centred.
    engine::Vec2 position;
};

struct LayeredCharacter {
    // The model file, JSON.
    std::string model;
    // The character's children, in order.
    std::vector<LayeredImage> images;

    // The character's object as a template element: a `Character` naming the model by its logical path, and one
    // image object per picture, switched off and without a picture until the avatar dresses it.
    std::string ObjectXml(std::string_view modelPath, std::string_view objectName = "Character") const;
};

struct LayeredImportOptions {
    // Sections left out of the character, removed after the pictures are added.
    std::vector<ClosetSection> removedSections;
};

// Every picture of every skin, slot by slot, in the file's order.
LayeredCharacter ImportLayeredCharacter(const PhotoshopToCharacter& description,
                                        const PhotoshopToCharacterConfig& config,
                                        const LayeredImportOptions& options = {});
// The same from the two JSON texts; nothing, with the error logged, when either is not a JSON object.
std::optional<LayeredCharacter> ImportLayeredCharacter(std::string_view descriptionJson, std::string_view configJson,
                                                       const LayeredImportOptions& options = {});

}  // namespace core
