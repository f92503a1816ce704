/*
 * Turns delimited text into records and back. CsvReader walks the text once with a single
 * position, at, that its methods share: Record calls Field until no separator follows, and Field
 * hands a quoted start to Quoted. Each step leaves at on the first character it did not consume,
 * which the next one relies on. ReadCsvTable builds on ReadCsv and takes the first record as the
 * header, while WriteCsv quotes just the fields that need it.
 */
#include "base/Csv.h"

namespace base {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

class CsvReader {
public:
    CsvReader(std::string_view text, char separator) : text(text), separator(separator) {
        if (text.starts_with(BYTE_ORDER_MARK)) at = BYTE_ORDER_MARK.size();
    }

    std::vector<CsvRecord> Records() {
        std::vector<CsvRecord> records;
        while (at < text.size()) records.push_back(Record());
        return records;
    }

private:
    CsvRecord Record() {
        CsvRecord record;
        while (true) {
            record.push_back(Field());
            // A separator promises another field even at the end of the text: "a," gives "a" and
            // an empty field. Without one, at stands on a line break or at the end, so
            // SkipLineBreak moves it on and the loop in Records comes to a finish.
            if (at < text.size() && text[at] == separator) {
                ++at;
                continue;
            }
            SkipLineBreak();
            return record;
        }
    }

    void SkipLineBreak() {
        // Takes one break at most (CRLF, LF, or a CR that ends the text), so a blank line after it
        // still becomes a record.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }

    bool AtFieldEnd() const {
        // A CR ends the field only before an LF or at the end of the text; elsewhere it is kept as
        // part of the field.
        return at >= text.size() || text[at] == separator || text[at] == '\n' ||
               (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] == '\n'));
    }

    std::string Field() {
        std::string field;
        if (at < text.size() && text[at] == '"') {
            ++at;
            Quoted(field);
        }
        // Whatever follows a closing quote up to the field's end is kept, as a lenient reader would.
        while (!AtFieldEnd()) field += text[at++];
        return field;
    }

    // Starts just past the opening quote. For "a""b" it appends a, meets the doubled quote and
    // adds one, appends b, and returns past the closing quote with a"b in the field. Separators
    // and line breaks on the way are plain text.
    void Quoted(std::string& field) {
        while (at < text.size()) {
            const std::size_t quote = text.find('"', at);
            if (quote == std::string_view::npos) {
                field.append(text.substr(at));
                at = text.size();
                return;
            }
            field.append(text.substr(at, quote - at));
            at = quote + 1;
            if (at < text.size() && text[at] == '"') {
                field += '"';
                ++at;
            } else {
                return;
            }
        }
    }

    std::string_view text;
    char separator;
    std::size_t at = 0;
};

bool NeedsQuotes(std::string_view field, char separator) {
    return field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos ||
           (!field.empty() &&
            (field.front() == ' ' || field.back() == ' ' || field.front() == '\t' || field.back() == '\t'));
}

}  // namespace

std::vector<CsvRecord> ReadCsv(std::string_view text, char separator) {
    return CsvReader(text, separator).Records();
}

std::string WriteCsv(const std::vector<CsvRecord>& records, char separator) {
    std::string out;
    for (const CsvRecord& record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i > 0) out += separator;
            const std::string& field = record[i];
            if (!NeedsQuotes(field, separator)) {
                out += field;
                continue;
            }
            out += '"';
            for (const char c : field) {
                // Doubling lets Quoted tell a quote within the field from the closing one.
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

CsvTable ReadCsvTable(std::string_view text, char separator) {
    CsvTable table;
    std::vector<CsvRecord> records = ReadCsv(text, separator);
    if (records.empty()) return table;
    table.columns = std::move(records.front());
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // ReadCsv gives a blank line as one empty field, so this is the test for it; in a
        // one-column table a row with an empty field looks the same.
        if (record.size() == 1 && record[0].empty()) continue;
        auto& row = table.rows.emplace_back();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            row.Set(table.columns[c], c < record.size() ? record[c] : std::string());
        }
    }
    return table;
}

}  // namespace base
