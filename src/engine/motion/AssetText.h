// What the motion assets (clips, animators) share when they are read: their text by logical path, and a reader
// base that finds the root element and writes messages as "file:line: message".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace engine::motion {

struct AssetText {
    std::string text;
    std::string file;  // the source and file, for messages
};

// The asset with that extension from the current assets; nothing, with the error logged, when there is none.
std::optional<AssetText> ReadAssetText(std::string_view logical, std::string_view extension, std::string_view kind);

// Logs each error of a read.
void LogErrors(const std::vector<std::string>& errors);

class XmlAssetReader {
protected:
    XmlAssetReader(std::string_view xml, const std::string& file, std::vector<std::string>& errors)
        : xml(xml), file(file), errors(errors) {}

    // Parses the text into document and answers its root element of that name; a null node, with the error
    // reported, when the text is no XML or has another root.
    pugi::xml_node Root(pugi::xml_document& document, const char* name);

    void Error(const pugi::xml_node& node, const std::string& message) { Error(node.offset_debug(), message); }
    void Error(std::ptrdiff_t offset, const std::string& message);

private:
    std::string_view xml;
    const std::string& file;
    std::vector<std::string>& errors;
};

}  // namespace engine::motion
