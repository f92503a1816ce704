// How the import reads a picture of layered artwork: which skin tone, expression, wardrobe section, item number,
// body type and draw rank its names and path stand for, by the tag tables of the character configuration.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "avatars/layered/PhotoshopToCharacterConfig.h"
#include "core/profile/ClosetSection.h"

namespace core::ArtworkTags {

// The path holds the tag of one of the entries (case counts).
bool HasTag(std::string_view path, std::span<const PhotoshopToCharacterConfig::PropData> props);
// The skin tone whose label stands between two "/" of the path, ignoring case; "" when none does. A label may be
// written with or without the slashes around it.
std::string SkinOfPath(std::string_view path, const PhotoshopToCharacterConfig& config);
// The lower-case name of the expression whose label the path holds (case counts); "" when none.
std::string ExpressionOfPath(std::string_view path, const PhotoshopToCharacterConfig& config);
// The wardrobe section of a path, ignoring case: the tag tables in turn, each overriding the one before, then
// the first section whose name the path holds; unknown when nothing matches.
ClosetSection SectionOfPath(std::string_view path, const PhotoshopToCharacterConfig& config);
// The digits of the layer name read as one number, else those of the picture's name; 1 in a section whose own
// name holds a digit.
int ItemNumber(std::string_view layerName, std::string_view name, ClosetSection section);
// The order of the first ranked tag the name holds once its digits are dropped, ignoring case; 0 when none.
int DrawRank(std::string_view name, const PhotoshopToCharacterConfig& config);
// The body type whose label the path holds (case counts); -1 when none does.
int BodyTypeOfPath(std::string_view path, const PhotoshopToCharacterConfig& config);

}  // namespace core::ArtworkTags
