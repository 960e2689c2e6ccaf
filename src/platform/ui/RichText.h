#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/TextStyle.h"

namespace quorvel::ui {

// A stretch of displayed text with one set of attributes; begin/end are byte offsets into RichText::text.
struct TextSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    float fontSize = 0;
    bool bold = false;
    bool hasColor = false;  // false: the colour given when drawing
    Color color;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Text split into attributed spans. With style.rich the tags <color=#rrggbb> / <color=#rrggbbaa>, <b> and
// <size=N> (N in panel pixels) open attributes and </color>, </b>, </size> close the innermost of their kind;
// tags nest. A tag that is unknown, malformed (bad colour, size not a positive number) or closes nothing stays
// in the text as written. Without style.rich the text is shown verbatim, tags included.
struct RichText {
    std::string text;             // what is displayed, tags removed
    std::vector<TextSpan> spans;  // cover text in order; adjacent spans always differ

    static RichText Parse(std::string_view source, const TextStyle& style);
};

}  // namespace quorvel::ui
