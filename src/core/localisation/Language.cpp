/*
 * Loads a table of interface texts from CSV and answers lookups by key. LoadCSV takes downloaded
 * text before bundled text, checks the quoting and the columns, and replaces the held table only
 * after the parse has succeeded. T then reads that table, and what it returns for an unknown key
 * depends on whether a load has completed.
 */
#include "core/localisation/Language.h"

#include <optional>

#include "base/Csv.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<Language>("Language");

constexpr std::string_view FOLDER = "Data/Languages/";
constexpr std::string_view KEY_COLUMN = "KEY";
constexpr std::string_view VALUE_COLUMN = "VALUE";

struct Fallback {
    std::string_view key;
    std::string_view text;
};
constexpr Fallback FALLBACKS[] = {{"newVersion", "New Version!"}, {"newVersionBody", "Please update the game"}};

std::optional<std::string> ReadBuiltIn(std::string_view name) {
    Constants::LogVerbose("Loaded Build-In Text resource:" + std::string(name));
    auto text = App::LoadTextBundled(name, {"Data", "Languages"});
    return text && !text->empty() ? text : std::nullopt;
}

// An empty downloaded text counts as none, so the search goes on to the bundled table.
std::optional<std::string> ReadTable(std::string_view name) {
    if (auto downloaded = ResourcesEx::LoadText(std::string(FOLDER) + std::string(name));
        downloaded && !downloaded->empty()) {
        base::Log::Info("Loaded Text from AssetsBundles [<b>" + std::string(name) + "</b>]");
        return downloaded;
    }
    return ReadBuiltIn(name);
}

// A quoted field left open runs to the end of the text: the table was cut off or mis-quoted.
bool LeavesQuoteOpen(std::string_view text) {
    bool quoted = false;
    bool fieldStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside a quoted field is a literal quote: in "b""c" the middle
                // pair is skipped and the last quote closes the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                }
            }
            continue;
        }
        if (c == '"' && fieldStart) {
            quoted = true;
        }
        // Only a quote that begins a field opens one, so the quote in 5" wide is plain text and
        // does not make the table malformed.
        fieldStart = c == ',' || c == '\n' || c == '\r';
    }
    return quoted;
}

// The keys of the table, first text winning; nothing when the table is malformed.
std::optional<std::map<std::string, std::string, std::less<>>> Parse(std::string_view text) {
    if (LeavesQuoteOpen(text)) {
        base::Log::Error("The localisation table leaves a quoted field open");
        return std::nullopt;
    }
    const base::CsvTable table = base::ReadCsvTable(text);
    // Both columns are checked before the rows are read, because the loop below dereferences what
    // Find returns for them.
    for (std::string_view column : {KEY_COLUMN, VALUE_COLUMN}) {
        if (std::find(table.columns.begin(), table.columns.end(), column) == table.columns.end()) {
            base::Log::Error("The localisation table has no column " + std::string(column));
            return std::nullopt;
        }
    }
    std::map<std::string, std::string, std::less<>> keys;
    for (const auto& row : table.rows) {
        const std::string& key = *row.Find(std::string(KEY_COLUMN));
        if (key.empty()) {
            continue;
        }
        // emplace leaves an existing entry alone, so a repeated key is logged and its first text
        // kept.
        if (!keys.emplace(key, *row.Find(std::string(VALUE_COLUMN))).second) {
            base::Log::Error("Duplicated Language Key:" + key);
        }
    }
    return keys;
}

}  // namespace

bool Language::LoadCSV(std::string_view fileCSV) {
    std::string name(fileCSV);
    auto text = ReadTable(name);
    if (!text) {
        base::Log::Warning("NOT FOUND LANGUAGE FILE: {0}\nUSING DEFAULT 'en'", name);
        // From here the locale is "en" as well, so Locale() names the table in use and not the one
        // asked for.
        name = FALLBACK;
        text = ReadBuiltIn(name);
    }
    // With no text at all, the earlier table is dropped and still counts as loaded, so T answers
    // "*" and the key instead of the bare key.
    if (!text) {
        locale = name;
        keys.clear();
        loaded = true;
        return false;
    }
    auto parsed = Parse(*text);
    if (!parsed) {
        // The table held before stays, so the game goes on with the texts it had.
        return false;
    }
    locale = name;
    keys = std::move(*parsed);
    loaded = true;
    return true;
}

std::string Language::T(std::string_view key) const {
    if (!loaded) {
        return std::string(key);
    }
    if (const auto found = keys.find(key); found != keys.end()) {
        return found->second;
    }
    // These built-in texts serve only keys the loaded table lacks; an entry in the table wins.
    for (const Fallback& fallback : FALLBACKS) {
        if (key == fallback.key) {
            return std::string(fallback.text);
        }
    }
    return "*" + std::string(key);
}

bool Language::HasTextKey(std::string_view key) const {
    return keys.contains(key);
}

}  // namespace core
