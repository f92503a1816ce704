// Script assets in the game's content: one ".bytes" file per script at its logical path
// ("Books/BooksData/sunvara_5/Narrative/Narrative_S05_E003"), found through the content lookup like every other
// asset, so that the same path also reads as the file's bytes (for its digest).
#pragma once

#include <memory>
#include <string_view>

#include "dialogue/VrellProgram.h"
#include "engine/scene/Fields.h"

namespace dialogue {

// The asset at the logical path, or null when the content has none; bytes that are not a script asset raise a
// format error.
std::shared_ptr<const VrellProgram> LoadVrellProgram(std::string_view logicalPath);

}  // namespace dialogue

// A scene names a script asset by its logical path.
template <>
struct engine::FieldTraits<std::shared_ptr<const dialogue::VrellProgram>> {
    static bool Parse(std::string_view text, std::shared_ptr<const dialogue::VrellProgram>& value, FieldContext&,
                      int line);
};
