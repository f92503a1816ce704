// The rich-text tags that log lines and labels carry: <b>, <i>, <u>, <s>, <size=N> and <color=NAME|#RRGGBB>,
// each closed by its </tag>. Anything else between angle brackets is plain text ("a < b", "<3").
#pragma once

#include <string>
#include <string_view>

namespace base {

// The text without its tags.
std::string StripRichText(std::string_view text);

// The text for a terminal: bold, italic, underline, strike-through and colours as ANSI escapes; sizes dropped.
std::string RichTextToAnsi(std::string_view text);

}  // namespace base
