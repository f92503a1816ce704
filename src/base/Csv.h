// Comma-separated tables as RFC 4180 has them: fields in double quotes may hold commas, line breaks and doubled
// quotes (""); lines end with CRLF or LF; a byte order mark at the start is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Maps.h"

namespace base {

using CsvRecord = std::vector<std::string>;

// Every record of the text. A line break at the very end ends the last record rather than starting an empty
// one; an empty line within is a record of one empty field. A quote left open runs to the end of the text.
std::vector<CsvRecord> ReadCsv(std::string_view text, char separator = ',');

// The records, one a line ending in CRLF; a field is quoted when it holds the separator, a quote, a line break
// or blanks at either end.
std::string WriteCsv(const std::vector<CsvRecord>& records, char separator = ',');

// A table whose first record names the columns. Each row maps every column name to its field: a short record
// gives its missing columns empty fields, a long one loses the fields past the last column. Empty lines are
// skipped.
struct CsvTable {
    std::vector<std::string> columns;
    std::vector<OrderedMap<std::string, std::string>> rows;
};
CsvTable ReadCsvTable(std::string_view text, char separator = ',');

}  // namespace base
