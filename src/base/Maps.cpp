/*
 * Hashes the folded text, so that keys differing only in case get one hash and the equality can
 * then match them.
 */
#include "base/Maps.h"

#include "base/Text.h"

namespace base {

std::size_t CaseInsensitiveHash::operator()(std::string_view text) const {
    return std::hash<std::string>{}(FoldCase(text));
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoreCase(a, b);
}

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return LessIgnoreCase(a, b);
}

}  // namespace base
