// The markup of rich text: the few tags a text may carry, read into plain text and runs of one style.
//
//     <b>bold</b> <i>italic</i> line<br>break <size=40>absolute</size> <size=+4>larger</size> <size=150%>half
//     again</size> <color=red>named</color> <color=#F80>short hex</color> <color=#FF8800CC>with alpha</color>
//
// Tag names and colour names take any letter case; a tag closes the latest open tag of its name, so tags may
// nest and even overlap. Anything that is not a well-formed known tag (an unknown name, a bad value, a closing
// tag with nothing open, a "<" with no ">") stays in the text as it was written. "<br>" and a line feed both break
// the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

// A stretch of the plain text in one style. Its size is `sizeScale * base + sizeOffset`, where base is the
// text's own size, so that relative sizes follow it and an absolute one has a scale of 0.
struct MarkupRun {
    std::size_t begin = 0;  // bytes of the plain text
    std::size_t end = 0;
    bool bold = false;
    bool italic = false;
    float sizeScale = 1;
    float sizeOffset = 0;
    std::optional<Color> color;

    float Size(float base) const { return sizeScale * base + sizeOffset; }
};

struct Markup {
    std::string plain;            // the text as shown: tags removed, "<br>" as a line feed
    std::vector<MarkupRun> runs;  // cover the plain text in order, without gaps
};

Markup ParseMarkup(std::string_view text);

// A colour as a colour tag writes it: a name from a small table (red, white, cyan, orange, ...), "#RGB",
// "#RRGGBB", "#RRGGBBAA", or a theme colour as "@name".
std::optional<Color> ParseTagColor(std::string_view text);

}  // namespace engine::ui
