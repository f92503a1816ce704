// The steps that make a book's avatars from its looks/cast.json and the shared kit: for a skeletal book a skeleton
// per cast member and the player's skeletons (one per body), the avatar templates that name them, and the check
// that the book's wardrobe lists only options the player's skeletons have; for a layered book the exported layered
// descriptions and their picture atlases. Both kinds get the portraits, villa-map faces and wardrobe icons.
//
// Below the output, for the book <book> and a character <key>:
//   Books/BooksData/<book>/Avatars/Avatar_<key>.xml                 the avatar's template
//   Books/BooksData/<book>/Avatars/Skeletons/<key>/<key>.json        its skeleton, the pages in SP/ beside it
//   Books/BooksData/<book>/Avatars/Skeletons/Player/Player.json      the player (Player_Body<n>.json per body)
//   Books/BooksData/<book>/Avatars/Photoshop/<key>/...               a layered character's export and atlases
//   Books/BooksData/<book>/SnapshotsHD/<key>_PIC.png                 its portrait
//   Books/BooksData/<book>/Snapshots/<key>_<EXPRESSION>_<OUTFIT>.png  its top-bar portraits, <OVERLAY>_<OUTFIT>_<key>
//   Books/BooksData/<book>/Navigation/<key>_Nav.png                  its villa-map face
//   Books/BooksData/<book>/Closet/atlas.json                         the wardrobe icons, "<section>.<id>"
// A layered book's pictures are fallbacks that pictures captured on the device replace: "_<key>_PIC", "_<key>_Nav".
// A book whose villa map shows another book's faces ("mapBook" of its cast) puts its faces in that book's folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct AvatarStep {
    std::string id;
    std::vector<std::filesystem::path> inputs;
    std::function<std::vector<std::string>()> run;  // the outputs it wrote, relative to the output folder
};

// The book's key is the name of its content folder. shared holds looks/kit.json, looks/player.json and the kit in
// art/characters. No steps for a folder without looks/cast.json. Throws a ContentError for a bad description.
std::vector<AvatarStep> PlanAvatarSteps(const std::filesystem::path& source, const std::filesystem::path& shared,
                                        const std::filesystem::path& out);

}  // namespace content
