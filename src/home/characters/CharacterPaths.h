// Where a book keeps the templates of its character pages, below "books/BooksData/<book>/Prefabs/".
#pragma once

#include <string>
#include <string_view>

namespace core::CharacterPaths {

// The suffix a character key takes on the wall when the story has handed out no card for it yet.
inline constexpr std::string_view UNKNOWN_SUFFIX = "_unknown";

// The photo of a character key: "Photos/" + the key in capitals; every key that ends in "_unknown" shares the book's
// "Photos/_UNKNOWN".
std::string Photo(std::string_view bookKey, std::string_view key);
std::string PhotosBackdrop(std::string_view bookKey);
std::string BioTemplate(std::string_view bookKey);
std::string AvatarBackdrop(std::string_view bookKey);

}  // namespace core::CharacterPaths
