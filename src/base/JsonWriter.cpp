/*
 * Turns a Json value into text, appended piece by piece to a single string. Value dispatches on
 * the kind held, and the array and object overloads of Write call it again one level deeper. A
 * negative indent, as Dump passes, gives compact text without line breaks; Pretty passes zero or
 * more and gets a line for each item or member.
 */
#include <array>
#include <charconv>
#include <cmath>

#include "base/Json.h"

namespace base {

class JsonWriter {
public:
    JsonWriter(std::string& out, int indent) : out(out), indent(indent) {}

    void Value(const Json& json, int depth) {
        std::visit([&](const auto& value) { Write(value, depth); }, json.value);
    }

private:
    void Write(std::nullptr_t, int) { out += "null"; }
    void Write(bool flag, int) { out += flag ? "true" : "false"; }
    void Write(std::int64_t number, int) { Integer(number); }
    void Write(std::uint64_t number, int) { Integer(number); }
    void Write(double number, int) {
        // JSON has no notation for infinity or NaN.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        std::array<char, 32> buffer{};
        // Without a precision, to_chars gives the shortest text that reads back as the same
        // double, at most 24 characters, so the buffer suffices. 5.0 comes out as "5" and gets its
        // point below; 1e+22 stays as it is.
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
        const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
        out += text;
        // A whole double keeps a point, so that it reads back as a double.
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
    }
    void Write(const std::string& text, int) { String(text); }

    void Write(const JsonArray& items, int depth) {
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ',';
            NewLine(depth + 1);
            Value(items[i], depth + 1);
        }
        // An empty array stays "[]", with no line break inside.
        if (!items.empty()) NewLine(depth);
        out += ']';
    }

    void Write(const JsonObject& members, int depth) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first) out += ',';
            first = false;
            NewLine(depth + 1);
            String(key);
            out += indent >= 0 ? ": " : ":";
            Value(member, depth + 1);
        }
        if (!members.Empty()) NewLine(depth);
        out += '}';
    }

    template <typename T>
    void Integer(T number) {
        // Both 64-bit types need at most 20 characters, sign included.
        std::array<char, 24> buffer{};
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
        out.append(buffer.data(), end);
    }

    void NewLine(int depth) {
        // Must come before the cast below, which would turn -1 into a huge count.
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
    }

    static bool NeedsEscape(char c) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count
        // as below 0x20 and be escaped one by one.
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    }

    // Runs of plain characters go out in one piece; only the characters that need it are escaped.
    void String(std::string_view text) {
        out += '"';
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (NeedsEscape(text[i])) {
                out.append(text.data() + start, i - start);
                Escape(text[i]);
                start = i + 1;
            }
        }
        out.append(text.data() + start, text.size() - start);
        out += '"';
    }

    void Escape(char c) {
        static constexpr std::string_view HEX = "0123456789abcdef";
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const auto byte = static_cast<unsigned char>(c);
                out += "\\u00";
                out += HEX[byte >> 4];
                out += HEX[byte & 0xF];
            }
        }
    }

    std::string& out;
    int indent;
};

std::string Json::Dump() const {
    std::string out;
    JsonWriter(out, -1).Value(*this, 0);
    return out;
}

std::string Json::Pretty(int indent) const {
    std::string out;
    // Clamped so that a negative indent still breaks lines, without indentation, instead of
    // meaning compact.
    JsonWriter(out, std::max(indent, 0)).Value(*this, 0);
    return out;
}

}  // namespace base
