/*
 * Keeps typed values in a sorted map and mirrors them in an escaped text file. The constructor
 * loads the file through ParseLine, and Save writes it back through FormatLine, so the two must
 * agree on the format. Setters and deletions touch the map alone and raise the changed flag; a
 * successful Save lowers it, and the destructor saves when it is still raised. One malformed line
 * rejects the whole file instead of leaving part of the values in place.
 */
#include "engine/host/Preferences.h"

#include <charconv>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "base/Files.h"
#include "base/Log.h"

namespace engine {

namespace {

constexpr std::string_view HEADER = "sunvara-preferences 1";

// Each escaped byte and the letter that follows the backslash in its place.
constexpr std::pair<char, char> ESCAPES[] = {{'\\', '\\'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

// An escaped text holds no raw tab or line break, so ParseLine can cut at the first tab and Load
// at each newline: a tab inside a key becomes a backslash and t.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto* escape = std::ranges::find(ESCAPES, c, &std::pair<char, char>::first);
        if (escape != std::end(ESCAPES)) {
            out += '\\';
            out += escape->second;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last byte has no letter after it, so the text is refused.
        if (++i == text.size()) {
            return std::nullopt;
        }
        const auto* escape = std::ranges::find(ESCAPES, text[i], &std::pair<char, char>::second);
        if (escape == std::end(ESCAPES)) {
            return std::nullopt;
        }
        out += escape->first;
    }
    return out;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: for "42x" the scan stops at x and the result is nothing,
    // as it is for a value out of T's range.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct Line {
    std::string key;
    std::variant<int, float, std::string> value;
};

std::optional<Line> ParseLine(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (line.size() < 2 || line[1] != ' ' || tab == std::string_view::npos) {
        return std::nullopt;
    }
    // In "i volume", a tab and "42", the tab is at 8, so the key is the 6 bytes from index 2. A
    // tab at 0 makes the length wrap, which substr clamps, and the switch then refuses the type
    // letter.
    auto key = Unescape(line.substr(2, tab - 2));
    const std::string_view value = line.substr(tab + 1);
    if (!key) {
        return std::nullopt;
    }
    switch (line[0]) {
        case 'i':
            if (auto number = ParseNumber<int>(value)) return Line{std::move(*key), *number};
            break;
        case 'f':
            if (auto number = ParseNumber<float>(value)) return Line{std::move(*key), *number};
            break;
        case 's':
            if (auto text = Unescape(value)) return Line{std::move(*key), std::move(*text)};
            break;
    }
    return std::nullopt;
}

// "i key\t42": the type letter, the key and the value.
std::string FormatLine(const std::string& key, const std::variant<int, float, std::string>& value) {
    // A local struct cannot use the function's parameters, so the escaped key is carried as a
    // member.
    struct Formatter {
        std::string operator()(int number) const { return fmt::format("i {}\t{}", key, number); }
        std::string operator()(float number) const { return fmt::format("f {}\t{}", key, number); }
        std::string operator()(const std::string& text) const { return fmt::format("s {}\t{}", key, Escape(text)); }
        std::string key;
    };
    return std::visit(Formatter{Escape(key)}, value) + '\n';
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file(std::move(file)) {
    Load();
}

Preferences::~Preferences() {
    if (changed) {
        Save();
    }
}

void Preferences::Load() {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return;
    }
    const auto bytes = base::ReadFile(file);
    std::string_view rest = bytes ? std::string_view(*bytes) : std::string_view();
    const auto nextLine = [&rest] {
        // Without a newline, end is npos: line takes all that is left and rest becomes empty,
        // which ends the reading loop.
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return line;
    };
    // The unreadable file is kept aside rather than overwritten by the next save, so nothing is lost for good.
    const auto corrupt = [this](std::string_view why) {
        std::filesystem::path copy = file;
        copy += ".bad";
        std::string error;
        const auto aside = base::SetAside(file, copy, error);
        base::Log::Warning("The stored preferences in " + file.string() + " are unreadable (" + std::string(why) +
                           "); starting without them" +
                           (aside ? ", the file is kept as " + aside->filename().string() : std::string()));
        // Values from lines before the bad one are dropped too.
        values.clear();
    };
    if (!bytes || nextLine() != HEADER) {
        corrupt(bytes ? "unknown format" : "cannot read the file");
        return;
    }
    for (int number = 2; !rest.empty(); ++number) {
        auto line = ParseLine(nextLine());
        if (!line) {
            corrupt(fmt::format("line {}", number));
            return;
        }
        values.insert_or_assign(std::move(line->key), std::move(line->value));
    }
}

bool Preferences::Save() {
    std::string text = std::string(HEADER) + '\n';
    for (const auto& [key, value] : values) {
        text += FormatLine(key, value);
    }
    // On failure changed stays as it was, so an unsaved change is tried again by a later Save or
    // the destructor.
    if (!base::WriteFileAtomic(file, text)) {
        return false;
    }
    changed = false;
    return true;
}

template <typename T>
const T* Preferences::Find(std::string_view key) const {
    // The map's std::less<> compares string views directly, so no string is built for the search.
    // get_if gives null for a value of another type.
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const auto* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

void Preferences::Set(std::string_view key, Value value) {
    // Replaces a value of any type under the key, and marks a change even when the value is the
    // same.
    values.insert_or_assign(std::string(key), std::move(value));
    changed = true;
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
        changed = true;
    }
}

void Preferences::DeleteAll() {
    // An unsaved change stays marked even when the map is already empty, as after deleting the
    // last key.
    changed = changed || !values.empty();
    values.clear();
}

}  // namespace engine
