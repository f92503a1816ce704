#include "engine/motion/AssetText.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/assets/Assets.h"

namespace engine::motion {

std::optional<AssetText> ReadAssetText(std::string_view logical, std::string_view extension, std::string_view kind) {
    Assets* assets = Assets::CurrentOrNull();
    const auto found = assets != nullptr ? assets->Find(logical, {extension}) : std::nullopt;
    auto text = found ? assets->Read(*found) : std::nullopt;
    if (!text) {
        base::Log::Error("No " + std::string(kind) + " " + std::string(logical));
        return std::nullopt;
    }
    return AssetText{std::move(*text), found->source->Name() + "/" + found->relative};
}

int LineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace engine::motion
