/*
 * Maps, compares, trims, splits and checks UTF-8 text. The case functions take a byte-wise path
 * when the text is pure ASCII and otherwise go through ICU's UTF-16 strings and back. Case-blind
 * prefix, suffix and substring tests fold both sides first, then compare bytes. Trimming, counting
 * and validation step through the bytes by code point, with the caller holding the offset. Nothing
 * is kept between calls. The trimmed views point into the caller's text, which must outlive them.
 */
#include "base/Text.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace base {

namespace {

// An empty text counts as ASCII. The cast matters where char is signed: the byte 0xC3 would
// otherwise be -61 and pass as below 0x80.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Bytes from 0x80 up lie outside A to Z whether char is signed or not, so UTF-8 sequences pass
// through unharmed.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ICU counts in int32_t and turns ill-formed bytes into U+FFFD, so a broken text does not come
// back byte for byte.
icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string MapAscii(std::string_view text, char (*map)(char)) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), map);
    return out;
}

// The code point that starts at offset, and the offset after it; an invalid byte reads as one code point.
UChar32 NextCodePoint(std::string_view text, std::size_t& offset) {
    auto i = static_cast<int32_t>(offset);
    UChar32 c = 0;
    // Needs offset below the text's size. The macro moves i on by at least one byte even on
    // ill-formed input, where it makes c negative; the loops of the callers end because of that.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
    offset = static_cast<std::size_t>(i);
    return c;
}

// The mirror of NextCodePoint: end must be above 0 and moves back to where the code point before
// it starts.
UChar32 PreviousCodePoint(std::string_view text, std::size_t& end) {
    auto i = static_cast<int32_t>(end);
    UChar32 c = 0;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, i, c);
    end = static_cast<std::size_t>(i);
    return c;
}

// A negative value marks ill-formed bytes; they are not white space, so trimming stops at them.
bool IsWhiteSpace(UChar32 c) {
    return c >= 0 && u_isUWhiteSpace(c);
}

// find(from) gives the offset of the next separator at or after from, or npos. "a,,b" yields the
// ranges 0-1, 2-2 and 3-4, so "a", "", "b", and SkipEmpty drops the middle one. An empty text
// gives one empty piece, or none with SkipEmpty.
template <typename Piece>
std::vector<std::string> SplitBy(std::string_view text, std::size_t separatorSize, Pieces pieces, Piece find) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = find(start);
        const std::size_t end = found == std::string_view::npos ? text.size() : found;
        if (pieces == Pieces::KeepEmpty || end > start) {
            out.emplace_back(text.substr(start, end - start));
        }
        if (found == std::string_view::npos) {
            return out;
        }
        // After a separator at the very end, start equals the text's size; the next round then
        // finds nothing and yields the last, empty piece.
        start = end + separatorSize;
    }
}

template <typename Piece>
std::string JoinPieces(const std::vector<Piece>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += pieces[i];
    }
    return out;
}

}  // namespace

std::string ToUpper(std::string_view text) {
    if (IsAscii(text)) {
        return MapAscii(text, AsciiUpper);
    }
    // The root locale keeps the result independent of the user's language; under Turkish rules "i"
    // would become a dotted capital.
    return Utf8(Unicode(text).toUpper(icu::Locale::getRoot()));
}

std::string ToLower(std::string_view text) {
    if (IsAscii(text)) {
        return MapAscii(text, AsciiLower);
    }
    return Utf8(Unicode(text).toLower(icu::Locale::getRoot()));
}

// Length and offsets stay those of the input, which ToLower does not promise.
std::string LowerAscii(std::string_view text) {
    return MapAscii(text, AsciiLower);
}

std::string FoldCase(std::string_view text) {
    if (IsAscii(text)) {
        // For ASCII, folding and lowering are the same, so both paths give forms that can be
        // compared with each other.
        return MapAscii(text, AsciiLower);
    }
    return Utf8(Unicode(text).foldCase(U_FOLD_CASE_DEFAULT));
}

std::string UpperFirst(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::size_t end = 0;
    // Starting from 0, this leaves end at the length of the first code point: 2 for "été", which
    // becomes "É" plus "té".
    NextCodePoint(text, end);
    return ToUpper(text.substr(0, end)) + std::string(text.substr(end));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Both sides must be ASCII for the shortcut: the Kelvin sign, three bytes long, folds to a
    // plain "k", so neither length nor bytes decide otherwise.
    if (IsAscii(a) && IsAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    }
    return CompareIgnoreCase(a, b) == 0;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const char x = AsciiLower(a[i]);
            const char y = AsciiLower(b[i]);
            if (x != y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
            }
        }
        // With the common part equal the shorter text sorts first: "ab" before "ABC".
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    const int8_t order = Unicode(a).caseCompare(Unicode(b), U_FOLD_CASE_DEFAULT);
    return order;
}

bool StartsWith(std::string_view text, std::string_view prefix, Case mode) {
    if (mode == Case::Sensitive) {
        return text.starts_with(prefix);
    }
    // Folding can change lengths, so whole texts are folded rather than a cut of equal size:
    // "Straße" folds to "strasse" and thus starts with "STRASS".
    return FoldCase(text).starts_with(FoldCase(prefix));
}

bool EndsWith(std::string_view text, std::string_view suffix, Case mode) {
    if (mode == Case::Sensitive) {
        return text.ends_with(suffix);
    }
    return FoldCase(text).ends_with(FoldCase(suffix));
}

bool Contains(std::string_view text, std::string_view part, Case mode) {
    if (mode == Case::Sensitive) {
        return text.find(part) != std::string_view::npos;
    }
    return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

std::string_view TrimStart(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // Steps a copy, so that start stays in front of the first code point that is not white
        // space.
        std::size_t next = start;
        if (!IsWhiteSpace(NextCodePoint(text, next))) {
            break;
        }
        start = next;
    }
    return text.substr(start);
}

std::string_view TrimEnd(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t previous = end;
        if (!IsWhiteSpace(PreviousCodePoint(text, previous))) {
            break;
        }
        end = previous;
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::vector<std::string> Split(std::string_view text, char separator, Pieces pieces) {
    return SplitBy(text, 1, pieces, [&](std::size_t from) { return text.find(separator, from); });
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, Pieces pieces) {
    if (separator.empty()) {
        // With a separator size of 0 the search must report npos at once, or SplitBy would never
        // move forward.
        return SplitBy(text, 0, pieces, [](std::size_t) { return std::string_view::npos; });
    }
    return SplitBy(text, separator.size(), pieces, [&](std::size_t from) { return text.find(separator, from); });
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return JoinPieces(pieces, separator);
}

std::string Join(const std::vector<std::string_view>& pieces, std::string_view separator) {
    return JoinPieces(pieces, separator);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from would be found at the same place for ever.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        out.append(text.substr(start, found - start)).append(to);
        // The search goes on behind the match in the source, so inserted text is never searched:
        // "aaa" with "aa" replaced by "a" gives "aa".
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string ZeroPadded(int number, std::size_t digits) {
    const bool negative = number < 0;
    // Widened before negating, because the lowest int has no positive counterpart in int. The sign
    // is not counted among the digits.
    std::string text = std::to_string(negative ? -static_cast<long long>(number) : static_cast<long long>(number));
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return negative ? "-" + text : text;
}

std::size_t CodePointLength(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); ++count) {
        NextCodePoint(text, offset);
    }
    return count;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        if (NextCodePoint(text, offset) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace base
