/*
 * Fetches the text of an asset and gives XML readers a common way to open it and report faults. A
 * caller gets text and a display name from ReadAssetText, parses through Root, and gathers
 * messages that LogErrors can print.
 */
#include "engine/motion/AssetText.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/assets/Assets.h"

namespace engine::motion {

std::optional<AssetText> ReadAssetText(std::string_view logical, std::string_view extension, std::string_view kind) {
    Assets* assets = Assets::CurrentOrNull();
    // Having no current asset set is treated like a missing file.
    const auto found = assets != nullptr ? assets->Find(logical, {extension}) : std::nullopt;
    auto text = found ? assets->Read(*found) : std::nullopt;
    if (!text) {
        base::Log::Error("No " + std::string(kind) + " " + std::string(logical));
        return std::nullopt;
    }
    return AssetText{std::move(*text), found->source->Name() + "/" + found->relative};
}

void LogErrors(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) {
        base::Log::Error(error);
    }
}

pugi::xml_node XmlAssetReader::Root(pugi::xml_document& document, const char* name) {
    // The node returned points into document, so the caller must keep document alive while using
    // it.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Error(static_cast<std::ptrdiff_t>(parsed.offset), parsed.description());
        return {};
    }
    const pugi::xml_node root = document.child(name);
    if (!root) {
        Error(0, std::string("the file holds no <") + name + "> element");
    }
    return root;
}

void XmlAssetReader::Error(std::ptrdiff_t offset, const std::string& message) {
    const auto end = xml.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(xml.size()));
    errors.push_back(file + ":" + std::to_string(1 + std::count(xml.begin(), end, '\n')) + ": " + message);
}

}  // namespace engine::motion
