/*
 * Builds resource paths from a book key by plain joining, without checking that the templates
 * exist.
 */
#include "home/characters/CharacterPaths.h"

#include "base/Text.h"

namespace core::CharacterPaths {

namespace {

constexpr std::string_view UNKNOWN_PHOTO = "_UNKNOWN";

std::string Prefabs(std::string_view bookKey) {
    return "books/BooksData/" + std::string(bookKey) + "/Prefabs/";
}

}  // namespace

std::string Photo(std::string_view bookKey, std::string_view key) {
    const std::string path = Prefabs(bookKey) + "Photos/" + base::ToUpper(key);
    // The suffix is compared in capitals because the key was just capitalised: "ana_unknown"
    // becomes "ANA_UNKNOWN", ends in "_UNKNOWN", and so yields the shared photo.
    return base::EndsWith(path, UNKNOWN_PHOTO) ? Prefabs(bookKey) + "Photos/" + std::string(UNKNOWN_PHOTO) : path;
}

std::string PhotosBackdrop(std::string_view bookKey) {
    return Prefabs(bookKey) + "Bg/PhotosBg";
}

std::string BioTemplate(std::string_view bookKey) {
    return Prefabs(bookKey) + "BioTemplate";
}

std::string AvatarBackdrop(std::string_view bookKey) {
    return Prefabs(bookKey) + "Bg/AvatarBg";
}

}  // namespace core::CharacterPaths
