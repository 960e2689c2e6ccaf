#pragma once

namespace quorvel::ui {

enum class TextOverflow { Clip, Ellipsis };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Everything that shapes how a piece of text is measured and laid out. Colour is not here: it is given when
// drawing (AppendText) so a colour change never invalidates a layout.
struct TextStyle {
    float fontSize = 16;  // em size in panel pixels
    bool bold = false;
    // Parses <color=#rrggbb[aa]>, <b> and <size=N> tags. Off for anything a player or server wrote.
    bool rich = false;
    bool wrap = false;  // break lines at word boundaries (and inside words too long for a line)
    TextOverflow overflow = TextOverflow::Clip;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    float lineSpacing = 1;  // multiple of the font's natural line height

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace quorvel::ui
