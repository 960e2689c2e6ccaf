/*
 * Turns tagged source text into plain text plus a list of styled spans. Parse finds pairs of '<'
 * and '>' and hands the text between them to a Parser, which tracks open attributes as a depth for
 * bold and one stack apiece for colours and sizes. Stretches of text go through Append, which
 * stamps them with the attributes open at that moment. A tag that Apply refuses changes no state,
 * so Parse can leave its characters in the pending text.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <optional>

namespace quorvel::ui {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseColor(std::string_view value) {
    // The length test comes first, so value[0] is not read from an empty value.
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Reads digits in pairs, with i / 2 as the channel: "#ff8000" stores 255, 128 and 0 at i = 0,
    // 2 and 4, then stops and keeps the preset alpha of 255.
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        auto high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
        if (!high || !low) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(*high * 16 + *low);
    }
    return Color::FromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<float> ParseSize(std::string_view value) {
    float size = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" is refused. Written as !(size > 0), the
    // test also refuses NaN, which from_chars can read; the upper bound refuses infinity.
    if (error != std::errc() || end != value.data() + value.size() || !(size > 0) || size > 1000) return std::nullopt;
    return size;
}

class Parser {
public:
    explicit Parser(const TextStyle& style) : baseSize_(style.fontSize), baseBold_(style.bold) {}

    // Applies a tag's inner text; false when it is not a tag we understand, so it stays as text.
    bool Apply(std::string_view tag) {
        if (tag == "b") return ++boldDepth_, true;
        if (tag == "/b") return Pop(boldDepth_);
        if (tag == "/color") return PopStack(colors_);
        if (tag == "/size") return PopStack(sizes_);
        if (tag.starts_with("color=")) {
            auto color = ParseColor(tag.substr(6));
            if (color) colors_.push_back(*color);
            return color.has_value();
        }
        if (tag.starts_with("size=")) {
            auto size = ParseSize(tag.substr(5));
            if (size) sizes_.push_back(*size);
            return size.has_value();
        }
        return false;
    }

    void Append(RichText& out, std::string_view piece) const {
        if (piece.empty()) return;
        TextSpan span;
        span.begin = static_cast<std::uint32_t>(out.text.size());
        out.text.append(piece);
        span.end = static_cast<std::uint32_t>(out.text.size());
        span.fontSize = sizes_.empty() ? baseSize_ : sizes_.back();
        span.bold = baseBold_ || boldDepth_ > 0;
        span.hasColor = !colors_.empty();
        if (span.hasColor) span.color = colors_.back();
        // Extends the last span when the attributes agree. This rejoins text cut at a refused tag,
        // and drops the boundary left by an empty pair such as "<b></b>".
        if (!out.spans.empty()) {
            TextSpan& last = out.spans.back();
            if (last.fontSize == span.fontSize && last.bold == span.bold && last.hasColor == span.hasColor &&
                last.color == span.color) {
                last.end = span.end;
                return;
            }
        }
        out.spans.push_back(span);
    }

private:
    static bool Pop(int& depth) { return depth > 0 ? (--depth, true) : false; }
    template <class T>
    static bool PopStack(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    float baseSize_;
    bool baseBold_;
    int boldDepth_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
};

}  // namespace

RichText RichText::Parse(std::string_view source, const TextStyle& style) {
    RichText out;
    Parser parser(style);
    if (!style.rich) {
        parser.Append(out, source);
        return out;
    }
    std::size_t textStart = 0, position = 0;
    while ((position = source.find('<', position)) != std::string_view::npos) {
        std::size_t close = source.find_first_of("<>", position + 1);
        if (close == std::string_view::npos) break;
        if (source[close] == '<') {  // "a < b <b>": the first '<' opens nothing
            position = close;
            continue;
        }
        // Text before the tag takes the attributes in force before it; a tag left as text joins what follows.
        parser.Append(out, source.substr(textStart, position - textStart));
        // For "a<x>b", "a" is appended and textStart moves to the '<' at 1. Apply refuses "x", so
        // textStart stays there while position goes on to 4, and the final Append adds "<x>b".
        textStart = position;
        if (parser.Apply(source.substr(position + 1, close - position - 1))) textStart = close + 1;
        position = close + 1;
    }
    parser.Append(out, source.substr(textStart));
    return out;
}

}  // namespace quorvel::ui
