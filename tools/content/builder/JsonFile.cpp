/*
 * Parses JSON text in one pass while recording, for the document and each member and element in
 * it, the line where it was read, keyed by JSON pointer. Parse feeds the library through an
 * iterator that counts lines, and a callback that follows the nesting turns the parser's events
 * into pointers. Typed reads then walk the finished tree, extending the same pointers step by
 * step. When one fails, it looks its pointer up in the recorded lines and throws a ContentError
 * there.
 */
#include "tools/content/builder/JsonFile.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "base/Files.h"
#include "tools/content/builder/Problem.h"

namespace content {

using Json = nlohmann::ordered_json;

namespace {

// Walks the text for the parser and notes the line of the last character that was not white space, which is the
// line of the token the parser has just finished when it reports it.
struct LinePosition {
    int line = 1;
    // Trails `line` when white space follows a token: the parser reads one character past a number
    // to find its end, and if that is a newline, `line` has already moved on while this still
    // names the number's line.
    int tokenLine = 1;
};

// The parser copies its iterators, so the count lives outside them in a shared LinePosition. Only
// one copy may be advanced through the text, since a second pass would count its newlines again.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, LinePosition* position) : at(at), position(position) {}

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        if (*at == '\n') {
            ++position->line;
        } else if (std::isspace(static_cast<unsigned char>(*at)) == 0) {
            // A comment's characters land here too, but the token after it sets the line again
            // before its event fires.
            position->tokenLine = position->line;
        }
        ++at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }

private:
    const char* at;
    LinePosition* position;
};

// Escapes a key as a JSON pointer requires, so that a "/" in a pointer is always a separator:
// "a/b" becomes "a~1b". The tracker and JsonValue must both use it, or lookups would miss the
// recorded line.
std::string EscapeKey(std::string_view key) {
    std::string escaped;
    for (const char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Follows the parser's events to know the pointer of each value as it is read.
class PointerTracker {
public:
    PointerTracker(const LinePosition& position, std::map<std::string, int, std::less<>>& lines)
        : position(position), lines(lines) {}

    // For `[5, {"b": 1}]` this records "", "/0", "/1" and "/1/b" in turn. Returning true tells the
    // parser to keep the value.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start: {
                // Must be taken before the push, because it is built from the parent's frame.
                std::string at = NextPointer();
                lines[at] = position.tokenLine;
                frames.push_back({std::move(at), event == Json::parse_event_t::array_start, 0, {}});
                break;
            }
            // A plain member keeps the line of its key. If the value is an object or array, its
            // start event overwrites that with the line of the opening bracket.
            case Json::parse_event_t::key:
                frames.back().key = parsed.get<std::string>();
                lines[NextPointer()] = position.tokenLine;
                break;
            case Json::parse_event_t::value:
                if (!frames.empty() && frames.back().isArray) {
                    lines[NextPointer()] = position.tokenLine;
                    ++frames.back().index;
                } else if (frames.empty()) {
                    // The whole document is a single plain value, with no frame around it.
                    lines[""] = position.tokenLine;
                }
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                frames.pop_back();
                // The closed container was itself an element, so the index moves on only now; its
                // own members needed the old one.
                if (!frames.empty() && frames.back().isArray) {
                    ++frames.back().index;
                }
                break;
        }
        return true;
    }

private:
    // One open object or array. `index` is the next element's position and counts only in arrays;
    // `key` is the latest key read and counts only in objects.
    struct Frame {
        std::string pointer;
        bool isArray;
        int index;
        std::string key;
    };

    std::string NextPointer() const {
        if (frames.empty()) {
            return "";
        }
        const Frame& frame = frames.back();
        return frame.pointer + "/" + (frame.isArray ? std::to_string(frame.index) : EscapeKey(frame.key));
    }

    const LinePosition& position;
    std::map<std::string, int, std::less<>>& lines;
    std::vector<Frame> frames;
};

// The library's message less its own prefix ("[json.exception...] parse error at line 3, column 5: ").
std::string SyntaxMessage(const nlohmann::json::parse_error& error) {
    std::string_view text = error.what();
    const std::size_t start = text.find("syntax error");
    if (start != std::string_view::npos) {
        return std::string(text.substr(start));
    }
    const std::size_t bracket = text.find("] ");
    return std::string(bracket == std::string_view::npos ? text : text.substr(bracket + 2));
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete JSON type, which the header
// only forward-declares.
JsonFile::JsonFile() = default;
JsonFile::JsonFile(JsonFile&&) noexcept = default;
JsonFile& JsonFile::operator=(JsonFile&&) noexcept = default;
JsonFile::~JsonFile() = default;

JsonFile JsonFile::Read(const std::filesystem::path& path) {
    const std::optional<std::string> text = base::ReadFile(path);
    if (!text) {
        throw ContentError(path, 0, "cannot be read");
    }
    return Parse(path, *text);
}

JsonFile JsonFile::Parse(std::filesystem::path path, std::string_view text) {
    JsonFile file;
    file.path = std::move(path);
    LinePosition position;
    PointerTracker tracker(position, file.lines);
    const CountingIterator begin(text.data(), &position);
    const CountingIterator end(text.data() + text.size(), &position);
    try {
        // std::ref hands over this tracker rather than a copy. The two flags turn on exceptions,
        // which the catch below relies on, and the skipping of comments.
        file.root = std::make_unique<Json>(Json::parse(begin, end, std::ref(tracker), true, true));
    } catch (const nlohmann::json::parse_error& error) {
        // The library counts bytes from 1 and reports the end of input as size + 1, so the offset
        // may equal text.size().
        const std::size_t offset = error.byte == 0 ? 0 : error.byte - 1;
        throw ContentError(file.path, LineAt(text, offset), SyntaxMessage(error));
    }
    return file;
}

JsonValue JsonFile::Root() const {
    return JsonValue(*this, *root, "");
}

// Drops one trailing segment at a time until a line is found: "/a/3/x", then "/a/3", "/a" and "".
// Gives 0 if not even the root was recorded.
int JsonFile::LineOf(std::string_view pointer) const {
    while (true) {
        if (const auto found = lines.find(pointer); found != lines.end()) {
            return found->second;
        }
        const std::size_t slash = pointer.rfind('/');
        if (slash == std::string_view::npos) {
            return 0;
        }
        pointer = pointer.substr(0, slash);
    }
}

// Holds plain pointers to the file and into its tree, so the JsonFile must outlive the value and
// must not be moved meanwhile.
JsonValue::JsonValue(const JsonFile& file, const Json& value, std::string pointer)
    : file(&file), value(&value), pointer(std::move(pointer)) {}

bool JsonValue::IsObject() const {
    return value->is_object();
}
bool JsonValue::IsArray() const {
    return value->is_array();
}
bool JsonValue::IsString() const {
    return value->is_string();
}
bool JsonValue::IsNumber() const {
    return value->is_number();
}

double JsonValue::AsNumber() const {
    if (!value->is_number()) {
        Fail("should be a number");
    }
    return value->get<double>();
}

double JsonValue::AsNumber(double lowest, double highest) const {
    const double number = AsNumber();
    // Both bounds are allowed. The negated form also rejects a NaN, which fails every comparison.
    if (!(number >= lowest && number <= highest)) {
        Fail(fmt::format("should be between {} and {}, not {}", lowest, highest, number));
    }
    return number;
}

std::string JsonValue::AsString() const {
    if (!value->is_string()) {
        Fail("should be a string");
    }
    return value->get<std::string>();
}

bool JsonValue::AsBool() const {
    if (!value->is_boolean()) {
        Fail("should be true or false");
    }
    return value->get<bool>();
}

std::vector<JsonValue> JsonValue::Elements() const {
    if (!value->is_array()) {
        Fail("should be an array");
    }
    std::vector<JsonValue> elements;
    for (std::size_t i = 0; i < value->size(); ++i) {
        elements.emplace_back(*file, (*value)[i], pointer + "/" + std::to_string(i));
    }
    return elements;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
    if (!value->is_object()) {
        Fail("should be an object");
    }
    std::vector<std::pair<std::string, JsonValue>> members;
    // `member` refers into the tree rather than to a copy, which matters because JsonValue keeps
    // its address. Members come in the document's order.
    for (const auto& [key, member] : value->items()) {
        members.emplace_back(key, JsonValue(*file, member, pointer + "/" + EscapeKey(key)));
    }
    return members;
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    if (!value->is_object()) {
        Fail("should be an object");
    }
    const auto found = value->find(key);
    if (found == value->end()) {
        return std::nullopt;
    }
    return JsonValue(*file, *found, pointer + "/" + EscapeKey(key));
}

JsonValue JsonValue::Get(std::string_view key) const {
    std::optional<JsonValue> found = Find(key);
    if (!found) {
        // A missing member has no line, so the error names the enclosing object. Fail does not
        // return, which makes the dereference below valid.
        Fail(fmt::format("lacks \"{}\"", key));
    }
    return *found;
}

// The fallback is returned without a range check. A key that is present but null does not fall
// back: it fails as not a number.
double JsonValue::Number(std::string_view key, double fallback, double lowest, double highest) const {
    const std::optional<JsonValue> found = Find(key);
    return found ? found->AsNumber(lowest, highest) : fallback;
}

std::string JsonValue::String(std::string_view key, std::string_view fallback) const {
    const std::optional<JsonValue> found = Find(key);
    return found ? found->AsString() : std::string(fallback);
}

bool JsonValue::Bool(std::string_view key, bool fallback) const {
    const std::optional<JsonValue> found = Find(key);
    return found ? found->AsBool() : fallback;
}

void JsonValue::ExpectOnly(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, member] : Members()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            // Reported at the unknown member's own line; the first one in document order ends the
            // check.
            member.Fail(fmt::format("is not a known key here (known: {})", fmt::join(known, ", ")));
        }
    }
}

int JsonValue::Line() const {
    return file->LineOf(pointer);
}

std::string JsonValue::Describe() const {
    // Drops the leading slash, so "/a/3" reads as "a/3"; the root's pointer is empty and has none
    // to drop.
    return pointer.empty() ? std::string("the document") : "\"" + pointer.substr(1) + "\"";
}

void JsonValue::Fail(std::string_view message) const {
    throw ContentError(file->Path(), Line(), fmt::format("{} {}", Describe(), message));
}

std::string JsonQuote(std::string_view text) {
    // dump() escapes quotes, backslashes and control characters, and throws if the text is not
    // valid UTF-8.
    return Json(text).dump();
}

}  // namespace content
