/*
 * Lets one Bind list serve several purposes: a Fields object is made in a mode, and the same calls
 * then apply attributes, collect or copy fields, describe operations or invoke one. Attribute
 * texts become values through the Parse functions, which answer false for text they cannot read.
 */
#include "engine/scene/Fields.h"

#include <charconv>

namespace engine {

// Keeps the addresses of the attributes and the context, so both must outlive the returned Fields.
// Each attribute has its flag in used at the same index.
Fields Fields::ForApply(const std::vector<Attribute>& attributes, FieldContext& context) {
    Fields fields(Mode::Apply);
    fields.attributes = &attributes;
    fields.used.assign(attributes.size(), false);
    fields.context = &context;
    return fields;
}

Fields Fields::ForCollect() {
    return Fields(Mode::Collect);
}

// Only addresses are kept: the collected list and the remap must stay alive while the copy's Bind
// runs, as they do in Instantiate.
Fields Fields::ForCopy(const Fields& collected, const Remap& remap) {
    Fields fields(Mode::Copy);
    fields.source = &collected;
    fields.remap = &remap;
    return fields;
}

Fields Fields::ForDescribe() {
    return Fields(Mode::Describe);
}

Fields Fields::ForInvoke(std::string_view operation, std::string_view argument) {
    Fields fields(Mode::Invoke);
    fields.operation = operation;
    fields.argument = argument;
    return fields;
}

// The last attribute of that name wins: styles and used templates come first, the element's own last.
const Attribute* Fields::Take(std::string_view name) {
    const Attribute* found = nullptr;
    for (std::size_t i = 0; i < attributes->size(); ++i) {
        if ((*attributes)[i].name == name) {
            // Every match is marked, so that Unused does not report an overridden one: of width=1
            // and width=2 both count as used, and the second is returned.
            used[i] = true;
            found = &(*attributes)[i];
        }
    }
    return found;
}

std::vector<const Attribute*> Fields::Unused() const {
    std::vector<const Attribute*> unused;
    if (attributes != nullptr) {
        for (std::size_t i = 0; i < attributes->size(); ++i) {
            if (!used[i]) {
                unused.push_back(&(*attributes)[i]);
            }
        }
    }
    return unused;
}

Fields& Fields::Method(std::string_view name, std::function<void()> call) {
    return Method(name, [call = std::move(call)](std::string_view) { call(); });
}

Fields& Fields::Method(std::string_view name, std::function<void(std::string_view)> call) {
    // Only the first match is called. As derived kinds call their base's Bind first, a base's
    // operation goes ahead of a derived one of the same name.
    if (mode == Mode::Describe) {
        methods.emplace_back(name);
    } else if (mode == Mode::Invoke && !invoked && name == operation) {
        invoked = true;
        call(argument);
    }
    return *this;
}

namespace detail {

// std::from_chars takes neither leading blanks nor a plus sign, so both are stripped first. The
// whole text must be used up: "12px" answers false yet leaves 12 in value, so value counts only on
// true.
bool ParseNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace detail

bool FieldTraits<bool>::Parse(std::string_view text, bool& value, FieldContext&, int) {
    if (text == "true" || text == "1") {
        value = true;
        return true;
    }
    if (text == "false" || text == "0") {
        value = false;
        return true;
    }
    return false;
}

bool FieldTraits<std::string>::Parse(std::string_view text, std::string& value, FieldContext&, int) {
    value = text;
    return true;
}

namespace {

// Splits "x y" or "x,y" into numbers.
bool ParseNumbers(std::string_view text, float* out, std::size_t count) {
    std::size_t found = 0;
    std::size_t start = 0;
    while (start <= text.size() && found < count) {
        std::size_t end = text.find_first_of(" ,", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Neighbouring separators leave an empty piece, which is skipped: "1, 2" reads as 1 and 2.
        if (end > start) {
            double number = 0;
            if (!detail::ParseNumber(text.substr(start, end - start), number)) {
                return false;
            }
            out[found++] = static_cast<float>(number);
        }
        start = end + 1;
    }
    // A single number fills every place, so "2" for a Vec3 gives 2, 2, 2, while "1 2" falls short
    // and is refused.
    return found == count || (found == 1 && count > 1 && (std::fill(out + 1, out + count, out[0]), true));
}

}  // namespace

bool FieldTraits<Vec2>::Parse(std::string_view text, Vec2& value, FieldContext&, int) {
    float numbers[2];
    if (!ParseNumbers(text, numbers, 2)) {
        return false;
    }
    value = {numbers[0], numbers[1]};
    return true;
}

bool FieldTraits<Vec3>::Parse(std::string_view text, Vec3& value, FieldContext&, int) {
    float numbers[3];
    if (!ParseNumbers(text, numbers, 3)) {
        return false;
    }
    value = {numbers[0], numbers[1], numbers[2]};
    return true;
}

bool FieldTraits<Color>::Parse(std::string_view text, Color& value, FieldContext& context, int) {
    std::string_view name = text;
    std::string_view alpha;
    if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
        name = text.substr(0, blank);
        alpha = text.substr(blank + 1);
    }
    // Built apart from value, so that refused text leaves the caller's colour as it was.
    Color color;
    if (name.starts_with('#')) {
        const std::optional<Color> written = HexColor(name.substr(1));
        if (!written) {
            return false;
        }
        color = *written;
    } else if (name.starts_with('@')) {
        if (!context.ThemeColor(name.substr(1), color)) {
            return false;
        }
    } else {
        return false;
    }
    // A percentage replaces the alpha the colour came with: "50%" sets it to 0.5. Without one,
    // that alpha stays.
    if (!alpha.empty()) {
        if (!alpha.ends_with('%')) {
            return false;
        }
        double percent = 0;
        if (!detail::ParseNumber(alpha.substr(0, alpha.size() - 1), percent)) {
            return false;
        }
        color.a = static_cast<float>(percent / 100.0);
    }
    value = color;
    return true;
}

}  // namespace engine
