// The localisation table: the interface texts by key, read from a CSV table with the columns "KEY" and "VALUE".
// A copy in downloaded content wins over the one in the data folder, which wins over the built-in one.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace core {

class Language : public engine::Component {
public:
    static constexpr std::string_view FALLBACK = "en";

    // Reads the table of that name (falling back to "en"). A table that does not parse is reported and the one
    // held before stays; a table found nowhere leaves an empty one. True when a table was read.
    bool LoadCSV(std::string_view fileCSV);
    // The text of the key; "*" + key for a key the table lacks, and the key itself before any table was read.
    std::string T(std::string_view key) const;
    bool HasTextKey(std::string_view key) const;

    const std::string& Locale() const { return locale; }

private:
    std::string locale;
    std::map<std::string, std::string, std::less<>> keys;
    bool loaded = false;
};

}  // namespace core
