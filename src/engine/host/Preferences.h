// Stored preferences: small integer, float and text values by key that outlive the process (settings, flags,
// counters, consent). They are read once at start and written on demand and when the engine quits.
//
// The file is UTF-8 text, one value a line. The first line is "sunvara-preferences 1"; each other line is a type
// letter ('i' integer, 'f' float, 's' text), a space, the key, a tab and the value. Integers are decimal; floats
// are written in their shortest exact form. In keys and texts a backslash is written "\\", a tab "\t", a newline
// "\n" and a carriage return "\r", so that neither ever holds a raw tab or line break; every other byte stands
// as it is. A file that breaks these rules is reported with a warning and the preferences start empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    // Loads the file when it exists; a missing file is an empty set of preferences.
    explicit Preferences(std::filesystem::path file);
    // Saves what has changed since the last save.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A value of another type than asked for reads as the fallback, as a missing one does.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically; false, with the reason logged, when it cannot be written.
    bool Save();

    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key) const;

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool changed = false;
};

}  // namespace engine
