/*
 * Loads a list of font files into faces, from which Find picks one by family and style. Load is
 * all or nothing: one failing file means no library. The faces keep the order of the list, and
 * that order settles ties in Find.
 */
#include "engine/render/FontLibrary.h"

#include <fmt/format.h>

namespace engine::render {

std::span<const FontFile> GameFonts() {
    static const std::vector<FontFile> FILES{
        {"Quicksand", true, false, "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
        {"Inter", false, false, "/usr/share/fonts/opentype/inter/Inter-Regular.otf"},
        {"Inter", true, false, "/usr/share/fonts/opentype/inter/Inter-Bold.otf"},
        {"Inter", false, true, "/usr/share/fonts/opentype/inter/Inter-Italic.otf"},
        {"Inter", true, true, "/usr/share/fonts/opentype/inter/Inter-BoldItalic.otf"},
    };
    return FILES;
}

std::optional<FontLibrary> FontLibrary::Load(std::span<const FontFile> files, std::string& error) {
    FontLibrary library;
    for (const FontFile& file : files) {
        std::shared_ptr<const Font> font = Font::Load(file.path, error);
        if (!font) {
            // The text is formatted before it is assigned, so error can be both the reason going
            // in and the message coming out.
            error = fmt::format("cannot load the font {}{}{}: {}", file.family, file.bold ? " Bold" : "",
                                file.italic ? " Italic" : "", error);
            return std::nullopt;
        }
        library.faces.push_back({file, std::move(font)});
    }
    return library;
}

std::shared_ptr<const Font> FontLibrary::Find(std::string_view family, bool bold, bool italic) const {
    const Face* sameWeight = nullptr;
    const Face* any = nullptr;
    for (const Face& face : faces) {
        if (face.file.family != family) continue;
        if (face.file.bold == bold && face.file.italic == italic) return face.font;
        if (face.file.bold == bold && sameWeight == nullptr) sameWeight = &face;
        if (any == nullptr) any = &face;
    }
    // Quicksand is listed in bold only, so asking for its regular style leaves sameWeight null and
    // gives the bold face through any.
    const Face* nearest = sameWeight != nullptr ? sameWeight : any;
    return nearest != nullptr ? nearest->font : nullptr;
}

}  // namespace engine::render
