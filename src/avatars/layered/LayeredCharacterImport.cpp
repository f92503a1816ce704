/*
 * Turns an artwork description into model text and a list of placed images by building a temporary
 * character, reading it out and destroying it. The order in Build counts: pictures are added,
 * unwanted sections removed, layers updated and ordered, and only then are the model and the
 * children read, so both describe the same finished character. The public functions parse the JSON
 * and see to it that a world exists before Build runs. ObjectXml writes the image list out as
 * template text.
 */
#include "avatars/layered/LayeredCharacterImport.h"

#include <memory>

#include <fmt/format.h>

#include "avatars/layered/Character.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/host/FakeHost.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace core {

namespace {

// The picture's path below the layered-artwork root: the folder, then the picture, without "." steps or empty
// pieces.
std::string PicturePath(std::string_view folder, std::string_view picture) {
    std::vector<std::string> kept;
    for (const std::string_view part : {folder, picture}) {
        // Folder "./player/" and picture "figure/body" give "player/figure/body". Backslashes are
        // turned into slashes before the split, so they part folders too. Only "." is dropped; a
        // ".." step is kept.
        for (std::string& piece : base::Split(base::ReplaceAll(part, "\\", "/"), '/', base::Pieces::SkipEmpty)) {
            if (piece != ".") kept.push_back(std::move(piece));
        }
    }
    return base::Join(kept, "/");
}

std::string EscapeAttribute(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // Each source character is looked at once, so the ampersand of an added entity is not
        // escaped again. Single quotes pass unchanged; ObjectXml encloses its values in double
        // quotes.
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

LayeredCharacter Build(const PhotoshopToCharacter& description, const PhotoshopToCharacterConfig& config,
                       const LayeredImportOptions& options) {
    engine::Object& root = engine::Object::Create("Character");
    auto& character = root.AddComponent<Character>();
    // A copy with shared ownership, so whoever keeps it does not depend on how long the caller's
    // configuration lives.
    const auto shared = std::make_shared<const PhotoshopToCharacterConfig>(config);
    const std::string& folder = description.skeleton.images;
    for (const auto& [skinName, slots] : description.skins) {
        for (const auto& [slotName, attachments] : slots) {
            for (const auto& [attachmentName, element] : attachments) {
                // An element without a name of its own takes the attachment's name as its picture
                // path. The image is named after the attachment in both cases.
                const std::string path = PicturePath(folder, element.name.empty() ? attachmentName : element.name);
                character.AddImage(skinName, slotName, attachmentName, path, {element.x, element.y}, folder, shared);
            }
        }
    }
    // Removal comes before the update and the ordering, so those two work only on the pictures
    // that remain.
    for (const ClosetSection section : options.removedSections) {
        character.RemoveClosetSection(section);
    }
    character.UpdateCharacter(config);
    character.OrderLayers();

    // The result is read after the ordering and before the root is destroyed. It holds text and
    // positions by value, so it outlives the objects.
    LayeredCharacter built;
    built.model = character.ModelToJson().Pretty();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        const engine::Object& image = root.Child(i);
        built.images.push_back({image.Name(), image.GetTransform().AnchoredPosition()});
    }
    engine::Destroy(root);
    return built;
}

}  // namespace

std::string LayeredCharacter::ObjectXml(std::string_view modelPath, std::string_view objectName) const {
    std::string xml = fmt::format("<object name=\"{}\">\n  <Character model=\"{}\"/>\n", EscapeAttribute(objectName),
                                  EscapeAttribute(modelPath));
    for (const LayeredImage& image : images) {
        // Size and picture are left empty because Layer::LoadSprite sets both, and switches the
        // image on, when the picture is shown.
        xml += fmt::format(
            "  <object name=\"{}\" x=\"{}\" y=\"{}\" width=\"0\" height=\"0\"><Image enabled=\"false\"/></object>\n",
            EscapeAttribute(image.name), image.position.x, image.position.y);
    }
    xml += "</object>\n";
    return xml;
}

LayeredCharacter ImportLayeredCharacter(const PhotoshopToCharacter& description,
                                        const PhotoshopToCharacterConfig& config, const LayeredImportOptions& options) {
    if (engine::World::CurrentOrNull() != nullptr) {
        return Build(description, config, options);
    }
    // The host is declared before the world that takes it, so on return the world is destroyed
    // first, while its host still exists.
    engine::FakeHost host;
    engine::World world(host);
    return Build(description, config, options);
}

std::optional<LayeredCharacter> ImportLayeredCharacter(std::string_view descriptionJson, std::string_view configJson,
                                                       const LayeredImportOptions& options) {
    // Both texts are parsed before either result is tested, so a bad description does not keep the
    // configuration from being checked.
    const auto description = PhotoshopToCharacter::FromJson(descriptionJson);
    const auto config = PhotoshopToCharacterConfig::FromJson(configJson);
    if (!description || !config) {
        return std::nullopt;
    }
    return ImportLayeredCharacter(*description, *config, options);
}

}  // namespace core
