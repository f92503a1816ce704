/*
 * Renders SVG text into an image and gathers the sprite's metadata from the root element. The text
 * is parsed twice: pugixml reads the size and the data- attributes, then librsvg draws the
 * picture. ReadRoot has to come first, because the scale it settles decides the size of the image.
 * SpriteJson later turns the metadata into text.
 */
#include "tools/content/builder/SvgSprite.h"

#include <cmath>
#include <sstream>
#include <vector>

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <pugixml.hpp>

#include "tools/content/builder/Problem.h"

namespace content {

namespace {

constexpr double MAX_SCALE = 8;
// Bounds both a root length in reference units and a rendered side in pixels.
constexpr int MAX_SIDE = 8192;

// What ReadRoot learns from the root element. The width and height are in reference units;
// RenderSvg multiplies them by the scale to get pixels.
struct SvgRoot {
    double width = 0;
    double height = 0;
    SpriteMetadata metadata;
};

// Reads the root's attributes and reports faults at the root's line. It keeps a reference to the
// path and a handle into the parsed document, so both must outlive it.
class RootReader {
public:
    RootReader(const std::filesystem::path& file, std::string_view text, const pugi::xml_node& root)
        : file(file), line(LineAt(text, static_cast<std::size_t>(root.offset_debug()))), root(root) {}

    // Being noreturn lets SliceSides end its default case without a return value.
    [[noreturn]] void Fail(const std::string& message) const { throw ContentError(file, line, message); }

    // The attribute's numbers; none when it is absent.
    std::vector<double> Numbers(const char* name) const {
        const pugi::xml_attribute attribute = root.attribute(name);
        std::vector<double> numbers;
        if (!attribute) {
            return numbers;
        }
        std::string text = attribute.value();
        // Commas become spaces, so "4,8" and "4 8" read alike.
        for (char& c : text) c = c == ',' ? ' ' : c;
        std::istringstream in(text);
        // The classic locale keeps the decimal point a dot, whatever the global locale is.
        in.imbue(std::locale::classic());
        double number = 0;
        while (in >> number) numbers.push_back(number);
        // The loop stops at the end of the text or at something that is no number, and only the
        // first sets eof: "0.5 x" fails here. A blank attribute fails too, so an empty result
        // means that the attribute is absent.
        if (!in.eof() || numbers.empty()) {
            Fail(fmt::format("{}=\"{}\" should hold numbers", name, attribute.value()));
        }
        return numbers;
    }

    // A length in reference units: "360" or "360px".
    double Length(const char* name) const {
        std::string text = root.attribute(name).value();
        if (text.ends_with("px")) text.resize(text.size() - 2);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // An absent attribute reads as empty text and fails, as does "50%", where strtod stops
        // before the sign. Writing !(value > 0) also turns away NaN, for which every comparison is
        // false.
        if (text.empty() || *end != '\0' || !(value > 0) || value > MAX_SIDE) {
            Fail(fmt::format("the root needs {} in reference units, not \"{}\"", name, root.attribute(name).value()));
        }
        return value;
    }

private:
    const std::filesystem::path& file;
    int line;
    pugi::xml_node root;
};

// CSS order (top right bottom left, or fewer values) into left, bottom, right, top.
std::array<double, 4> SliceSides(const RootReader& reader, const std::vector<double>& values) {
    // Two values are vertical, then horizontal: "4 8" gives left 8, bottom 4, right 8, top 4. Four
    // values are reversed, so "1 2 3 4" gives 4, 3, 2, 1. Three values, though CSS allows them,
    // are refused.
    switch (values.size()) {
        case 1: return {values[0], values[0], values[0], values[0]};
        case 2: return {values[1], values[0], values[1], values[0]};
        case 4: return {values[3], values[2], values[1], values[0]};
        default: reader.Fail("data-slice takes 1, 2 or 4 lengths (top right bottom left)");
    }
}

SvgRoot ReadRoot(const std::filesystem::path& file, std::string_view text, double folderScale) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        throw ContentError(file, LineAt(text, static_cast<std::size_t>(parsed.offset)),
                           std::string("malformed SVG: ") + parsed.description());
    }
    const pugi::xml_node root = document.document_element();
    const RootReader reader(file, text, root);
    if (std::string_view(root.name()) != "svg") {
        reader.Fail("the root element should be <svg>");
    }
    SvgRoot result;
    result.width = reader.Length("width");
    result.height = reader.Length("height");

    SpriteMetadata& metadata = result.metadata;
    // The folder's scale holds unless data-scale replaces it. This must be settled before
    // data-slice is read, because the borders are converted to pixels with it.
    metadata.pixelsPerUnit = folderScale;
    if (const std::vector<double> scale = reader.Numbers("data-scale"); !scale.empty()) {
        if (scale.size() != 1 || !(scale[0] > 0 && scale[0] <= MAX_SCALE)) {
            reader.Fail(fmt::format("data-scale should be one number above 0 and at most {}", MAX_SCALE));
        }
        metadata.pixelsPerUnit = scale[0];
    }
    if (const std::vector<double> pivot = reader.Numbers("data-pivot"); !pivot.empty()) {
        if (pivot.size() != 2) reader.Fail("data-pivot takes two fractions: x from the left, y from the bottom");
        metadata.pivot = std::array<double, 2>{pivot[0], pivot[1]};
    }
    if (const std::vector<double> slice = reader.Numbers("data-slice"); !slice.empty()) {
        const std::array<double, 4> sides = SliceSides(reader, slice);
        std::array<int, 4> border{};
        for (std::size_t i = 0; i < sides.size(); ++i) {
            if (sides[i] < 0) reader.Fail("data-slice lengths cannot be negative");
            // The border is stored in whole pixels, so 10 units at scale 1.5 become 15, while the
            // sides stay in units for the comparison with the root's size below.
            border[i] = static_cast<int>(std::lround(sides[i] * metadata.pixelsPerUnit));
        }
        // A border that leaves nothing between its sides would leave nothing to stretch.
        if (sides[0] + sides[2] >= result.width || sides[1] + sides[3] >= result.height) {
            // Sides that just meet are refused as well: 50 and 50 on a width of 100.
            reader.Fail("data-slice borders leave no middle to stretch");
        }
        metadata.border = border;
    }
    return result;
}

// Owns the error that a GLib-style call may fill in through its address, and frees it on every way
// out, exceptions included. Message copies the text, so it outlasts the error.
struct GErrorText {
    GError* error = nullptr;
    ~GErrorText() {
        if (error != nullptr) g_error_free(error);
    }
    std::string Message() const { return error != nullptr ? error->message : "unknown error"; }
};

}  // namespace

Sprite RenderSvg(const std::filesystem::path& file, std::string_view text, double folderScale) {
    const SvgRoot root = ReadRoot(file, text, folderScale);
    const double scale = root.metadata.pixelsPerUnit;
    // The small subtraction keeps floating-point noise from adding a pixel: 100 * 1.1 comes out
    // slightly above 110 and would round up to 111. A true fraction still rounds up, 100.5 to 101.
    const int width = static_cast<int>(std::ceil(root.width * scale - 1e-6));
    const int height = static_cast<int>(std::ceil(root.height * scale - 1e-6));
    // Checked again after scaling and before the image is allocated: 4000 units pass Length, but
    // at scale 3 they would need 12000 pixels.
    if (width > MAX_SIDE || height > MAX_SIDE) {
        throw ContentError(file, 1,
                           fmt::format("renders to {}x{} pixels, more than {} a side", width, height, MAX_SIDE));
    }

    GErrorText loadError;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &loadError.error);
    if (handle == nullptr) {
        throw ContentError(file, 0, "the SVG cannot be read: " + loadError.Message());
    }
    Sprite sprite{Image(width, height), root.metadata};
    // The surface draws directly into the sprite's own pixels, so the image must stay in place
    // until the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(sprite.image.Data(), CAIRO_FORMAT_ARGB32, width,
                                                                   height, sprite.image.Stride());
    cairo_t* context = cairo_create(surface);
    // The viewport keeps the unrounded size, so the picture is not stretched to fill a partly
    // covered last pixel.
    const RsvgRectangle viewport{0, 0, root.width * scale, root.height * scale};
    GErrorText renderError;
    const bool drawn = rsvg_handle_render_document(handle, context, &viewport, &renderError.error);
    // Everything is released before the result is checked, so a failed drawing frees it too. The
    // flush finishes pending writes to the pixels.
    cairo_destroy(context);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!drawn) {
        throw ContentError(file, 0, "the SVG cannot be drawn: " + renderError.Message());
    }
    return sprite;
}

std::string SpriteJson(const SpriteMetadata& metadata) {
    const std::array<int, 4> border = metadata.Border();
    const std::array<double, 2> pivot = metadata.Pivot();
    // Doubled braces print as single ones. The border goes out as left, bottom, right, top, the
    // order SliceSides produces.
    return fmt::format("{{\"border\":[{},{},{},{}],\"pivot\":[{},{}],\"pixelsPerUnit\":{}}}\n", border[0], border[1],
                       border[2], border[3], pivot[0], pivot[1], metadata.pixelsPerUnit);
}

}  // namespace content
