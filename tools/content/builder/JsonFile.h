// The builder's small JSON files (sound descriptions, atlas options, colour variants, its manifest), read with
// the line of every value kept, so that a bad value is reported at its line. Callers walk JsonValue, which checks
// each type as it is read; the JSON library itself stays inside JsonFile.cpp.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace content {

class JsonFile;

// One value of a JsonFile, named by its JSON pointer. Every read that finds the wrong type, a missing member or
// an unknown one throws a ContentError at the value's line.
class JsonValue {
public:
    JsonValue(const JsonFile& file, const nlohmann::ordered_json& value, std::string pointer);

    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;

    double AsNumber() const;
    double AsNumber(double lowest, double highest) const;
    std::string AsString() const;
    bool AsBool() const;
    std::vector<JsonValue> Elements() const;
    std::vector<std::pair<std::string, JsonValue>> Members() const;

    std::optional<JsonValue> Find(std::string_view key) const;
    JsonValue Get(std::string_view key) const;
    double Number(std::string_view key, double fallback, double lowest, double highest) const;
    std::string String(std::string_view key, std::string_view fallback) const;
    bool Bool(std::string_view key, bool fallback) const;

    // Fails on a member that is not among the known ones: a misspelt key is an error, not a silent default.
    void ExpectOnly(std::initializer_list<std::string_view> known) const;

    int Line() const;
    const std::string& Pointer() const { return pointer; }
    [[noreturn]] void Fail(std::string_view message) const;

private:
    std::string Describe() const;

    const JsonFile* file;
    const nlohmann::ordered_json* value;
    std::string pointer;
};

class JsonFile {
public:
    // Throws a ContentError naming the line of a syntax error. Comments (// and /* */) are allowed.
    static JsonFile Read(const std::filesystem::path& path);
    static JsonFile Parse(std::filesystem::path path, std::string_view text);

    JsonFile(JsonFile&&) noexcept;
    JsonFile& operator=(JsonFile&&) noexcept;
    ~JsonFile();

    JsonValue Root() const;
    const std::filesystem::path& Path() const { return path; }
    // The line of the value at the pointer, or of its nearest recorded parent.
    int LineOf(std::string_view pointer) const;

private:
    JsonFile();

    std::filesystem::path path;
    std::unique_ptr<nlohmann::ordered_json> root;
    std::map<std::string, int, std::less<>> lines;
};

// The text as a JSON string, quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace content
