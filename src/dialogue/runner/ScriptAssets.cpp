/*
 * Loads script assets from the game's content and lets scene fields name them by path, turning a
 * failed load into a failed field.
 */
#include "dialogue/runner/ScriptAssets.h"

#include "engine/assets/Assets.h"

namespace dialogue {

std::shared_ptr<const VrellProgram> LoadVrellProgram(std::string_view logicalPath) {
    const engine::Assets* assets = engine::Assets::CurrentOrNull();
    if (assets == nullptr) return nullptr;
    const auto found = assets->Find(logicalPath, {".bytes"});
    if (!found) return nullptr;
    const auto bytes = assets->Read(*found);
    if (!bytes) return nullptr;
    return std::make_shared<const VrellProgram>(VrellProgram::Parse(*bytes));
}

}  // namespace dialogue

bool engine::FieldTraits<std::shared_ptr<const dialogue::VrellProgram>>::Parse(
    std::string_view text, std::shared_ptr<const dialogue::VrellProgram>& value, FieldContext&, int) {
    try {
        value = dialogue::LoadVrellProgram(text);
    } catch (const std::exception&) {
        // Malformed bytes count as an unreadable field, just like a missing asset, which arrives
        // below as null.
        return false;
    }
    return value != nullptr;
}
