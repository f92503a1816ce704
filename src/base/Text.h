// UTF-8 text helpers: case mapping and case-insensitive comparison (invariant, by Unicode rules), trimming,
// splitting, joining and searching. Every function takes and returns UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class Case { Sensitive, Ignore };

// Whether Split keeps the empty pieces between two separators that touch (or at either end).
enum class Pieces { KeepEmpty, SkipEmpty };

// Invariant (locale-neutral) case mapping: "ß" upper-cases to "SS", "İ" lower-cases to "i̇".
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Only A to Z lowered, every other byte where it was: for file names, paths and masks laid over the original.
std::string LowerAscii(std::string_view text);
// Unicode case folding, the form in which two texts that differ only in case are byte-equal.
std::string FoldCase(std::string_view text);
// The first code point upper-cased, the rest left as it is.
std::string UpperFirst(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Negative, zero or positive as a sorts before, with or after b when case is ignored.
int CompareIgnoreCase(std::string_view a, std::string_view b);
inline bool LessIgnoreCase(std::string_view a, std::string_view b) {
    return CompareIgnoreCase(a, b) < 0;
}

bool StartsWith(std::string_view text, std::string_view prefix, Case mode = Case::Sensitive);
bool EndsWith(std::string_view text, std::string_view suffix, Case mode = Case::Sensitive);
bool Contains(std::string_view text, std::string_view part, Case mode = Case::Sensitive);

// Trimming removes Unicode white space (blanks, tabs, line breaks, no-break spaces) from the ends.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

std::vector<std::string> Split(std::string_view text, char separator, Pieces pieces = Pieces::KeepEmpty);
// An empty separator gives the whole text as one piece.
std::vector<std::string> Split(std::string_view text, std::string_view separator, Pieces pieces = Pieces::KeepEmpty);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string Join(const std::vector<std::string_view>& pieces, std::string_view separator);
// Every occurrence of from, left to right and without overlaps; an empty from changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// The whole number in decimal with at least that many digits, zeros in front ("05", "001"; "-05" for -5).
std::string ZeroPadded(int number, std::size_t digits);

// The number of code points; an invalid byte counts as one.
std::size_t CodePointLength(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace base
