/*
 * Converts a script asset between its serialized message and its fields, picks the string table
 * for a language, and loads such a table from CSV text into a map. Parse and Serialize mirror each
 * other, so a field added to one has to be added to the other.
 */
#include "dialogue/VrellProgram.h"

#include "base/Csv.h"
#include "dialogue/Errors.h"
#include "dialogue/ProgramMessages.pb.h"

namespace dialogue {

// Only the first entry for the language counts; if its text is absent or empty, the base table is
// used. The view points into this object, so it must not outlive it or a change of its tables.
std::string_view VrellProgram::StringTableFor(std::string_view language) const {
    for (const VrellTranslation& translation : localizations) {
        if (translation.languageName != language) continue;
        if (translation.text && !translation.text->empty()) return *translation.text;
        break;
    }
    return baseLocalisationStringTable ? std::string_view(*baseLocalisationStringTable) : std::string_view();
}

VrellProgram VrellProgram::Parse(std::string_view bytes) {
    messages::ScriptAsset message;
    // The parser takes its length as an int, so larger input is refused before the cast could cut
    // it.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        Fail(ErrorKind::Format, "The bytes are not a compiled script asset");
    }
    VrellProgram asset;
    asset.compiledProgram = std::move(*message.mutable_compiledprogram());
    // An absent table stays unset, which Serialize keeps apart from an empty one.
    if (message.has_baselocalisationstringtable()) {
        asset.baseLocalisationStringTable = std::move(*message.mutable_baselocalisationstringtable());
    }
    asset.baseLocalizationId = message.baselocalizationid();
    for (auto& translation : *message.mutable_localizations()) {
        VrellTranslation read{translation.languagename(), std::nullopt};
        if (translation.has_text()) read.text = std::move(*translation.mutable_text());
        asset.localizations.push_back(std::move(read));
    }
    return asset;
}

std::string VrellProgram::Serialize() const {
    messages::ScriptAsset message;
    message.set_compiledprogram(compiledProgram);
    if (baseLocalisationStringTable) message.set_baselocalisationstringtable(*baseLocalisationStringTable);
    message.set_baselocalizationid(baseLocalizationId);
    for (const VrellTranslation& translation : localizations) {
        auto* stored = message.add_localizations();
        stored->set_languagename(translation.languageName);
        if (translation.text) stored->set_text(*translation.text);
    }
    return message.SerializeAsString();
}

// Adds to the map without clearing it, so an id left from an earlier call counts as a duplicate
// too. Rows read before an error stay in the map.
void ReadStringTable(std::string_view csv, StringTable& strings) {
    const std::vector<base::CsvRecord> records = base::ReadCsv(csv);
    const auto isBlank = [](const base::CsvRecord& record) { return record.size() == 1 && record[0].empty(); };
    // Blank lines are skipped wherever they stand, before the header too.
    const auto header = std::find_if_not(records.begin(), records.end(), isBlank);
    // A table without rows returns before its columns are checked.
    if (header == records.end() || std::next(header) == records.end()) return;
    const auto column = [&](std::string_view name) -> std::size_t {
        const auto found = std::find(header->begin(), header->end(), name);
        if (found == header->end()) {
            Fail(ErrorKind::Format, "The string table has no column \"" + std::string(name) + "\"");
        }
        return static_cast<std::size_t>(found - header->begin());
    };
    // Columns are found by name, so their order is free and others are ignored. Under
    // "language,id,text" the id is field 1 and the text field 2.
    const std::size_t id = column("id");
    const std::size_t text = column("text");
    const auto field = [](const base::CsvRecord& record, std::size_t at) {
        // A record shorter than the header reads as empty text in the missing places.
        return at < record.size() ? record[at] : std::string();
    };
    for (auto at = std::next(header); at != records.end(); ++at) {
        const base::CsvRecord& record = *at;
        if (isBlank(record)) continue;
        std::string key = field(record, id);
        if (strings.contains(key)) Fail(ErrorKind::Argument, "The string table holds the id " + key + " twice");
        strings.emplace(std::move(key), field(record, text));
    }
}

}  // namespace dialogue
